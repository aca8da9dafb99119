#pragma once
// Fonts by GDI cell height. A GDI height names the cell (ascent + descent),
// Qt's pixel size the em: the font is the largest pixel size whose metrics
// height fits in the cell, found once per face, height and weight.
#include "platform/draw/DeviceContext.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>

namespace platform {

struct ResolvedFont {
    ResolvedFont(const QFont& font, int cellHeight) : font(font), metrics(font), cellHeight(cellHeight) {}

    // metrics.horizontalAdvance(text), kept: a picture measures most of its
    // texts more than once (to fit, to centre or align, to draw), and every
    // repaint measures them again.
    int Advance(const QString& text) const;

    QFont font;
    QFontMetrics metrics; // on a raster device; pixel sizes do not depend on its resolution
    int cellHeight;       // the requested height: the cell the text occupies

private:
    mutable QHash<QString, int> m_advances;
};

// The font for `font`, or nullptr when it cannot be made (no height).
const ResolvedFont* ResolveFont(const Font& font);

} // namespace platform
