/*
 * Paints an icon on demand: the resource number picks a label and colour from a fixed table, and
 * the label is centred in white on a 32 by 32 tile.
 */
#include "platform/ui/WindowIcons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <cstring>

namespace platform {

namespace {

struct IconGlyph {
    const char* label;
    QRgb colour;
};

const QHash<int, IconGlyph>& IconGlyphs()
{
    static const QHash<int, IconGlyph> glyphs = {
        {215, {"All", 0x008060}}, {223, {"C", 0x806000}}, {222, {"N", 0x806000}}, {221, {"U", 0x806000}},
        {220, {"P", 0x806000}},   {140, {"H", 0x2060c0}}, {128, {"E", 0x602080}}, {219, {"R", 0xa02020}},
        {139, {"X", 0xa02020}},   {103, {"Q", 0x404040}}, {2, {"A", 0x008080}},
    };
    return glyphs;
}

} // namespace

QIcon WindowIcon(int resource)
{
    // Entry 103 must stay in the table: without it an unknown number would yield a glyph whose
    // label is null, which strlen cannot take.
    const IconGlyph glyph = IconGlyphs().value(resource, IconGlyphs().value(103));
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor::fromRgb(glyph.colour));
    QPainter painter(&pixmap);
    QFont font("Arial");
    font.setPixelSize(std::strlen(glyph.label) > 1 ? 13 : 22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph.label);
    return QIcon(pixmap);
}

} // namespace platform
