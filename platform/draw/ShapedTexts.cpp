/*
 * Lays out a text on first use and keeps the layout under its font and text, so that Width() and
 * Draw() share one result through Shape(). Fonts are told apart by address, so a ResolvedFont must
 * stay where it is while this store is in use.
 */
#include "platform/draw/ShapedTexts.h"

#include "platform/draw/FontCache.h"

#include <QPainter>

namespace platform {
namespace {

// Texts kept at most; a job that shows more starts the store afresh.
constexpr qsizetype kMaxShaped = 8192;

} // namespace

// The reference points into the hash; asking for a new font may move it.
const QFontMetrics& ShapedTexts::Metrics(const ResolvedFont& font)
{
    auto found = m_metrics.constFind(&font);
    if (found == m_metrics.constEnd())
        found = m_metrics.insert(&font, QFontMetrics(font.font, m_device));
    return *found;
}

ShapedTexts::Shaped& ShapedTexts::Shape(const ResolvedFont& font, const QString& text)
{
    const Key key{&font, text};
    if (auto found = m_shaped.constFind(key); found != m_shaped.constEnd())
        return **found;
    // Emptying the store ends references returned by earlier Shape() calls. It happens before the
    // insert, so the new layout survives.
    if (m_shaped.size() >= kMaxShaped)
        m_shaped.clear();
    auto shaped = std::make_shared<Shaped>(text, font.font, m_device);
    QTextLayout& layout = shaped->layout;
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // Keeps the finished layout so that drawing need not shape the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    shaped->width = line.isValid() ? qRound(line.horizontalAdvance()) : 0;
    m_shaped.insert(key, shaped);
    return *shaped;
}

int ShapedTexts::Width(const ResolvedFont& font, const QString& text)
{
    return Shape(font, text).width;
}

void ShapedTexts::Draw(QPainter& painter, int x, int y, const ResolvedFont& font, const QString& text)
{
    const Shaped& shaped = Shape(font, text);
    const QTextLine line = shaped.layout.lineAt(0);
    if (!line.isValid())
        return;
    const qreal baseline = y + Metrics(font).ascent();
    // The line is placed by its top, and its ascent can differ from the font's: y = 100, font
    // ascent 12 and line ascent 15 give baseline 112 and top 97.
    line.draw(&painter, QPointF(x, baseline - line.ascent()));
}

} // namespace platform
