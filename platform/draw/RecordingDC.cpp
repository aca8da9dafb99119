/*
 * Turns drawing calls into a list of DrawItem values and plays that list back on another context.
 * Calls that would leave no mark, such as empty areas, null pens or invalid fonts, are dropped as
 * they arrive, so the list holds no items for them. Coordinates are stored as given, and
 * ReplayOn() passes them on unchanged, leaving any shift or clipping to the target.
 */
#include "platform/draw/RecordingDC.h"

#include "platform/draw/FontCache.h"

#include <QImage>

namespace platform {

// `printing` changes the kind the context reports; `dpi` is just handed back by DpiX() and DpiY()
// and scales nothing.
RecordingDC::RecordingDC(const QSize& size, bool printing, int dpi)
    : DeviceContext(printing ? Kind::Printer : Kind::Recording), m_size(size), m_dpi(dpi)
{
}

void RecordingDC::FillRect(int left, int top, int right, int bottom, const Brush& brush)
{
    if (right <= left || bottom <= top)
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Fill;
    // FillRect(10, 20, 30, 25) is stored as width 20 and height 5, so QRect::right() gives 29, one
    // less than the edge passed in.
    item.rect = QRect(left, top, right - left, bottom - top);
    item.colour = brush.colour;
    item.style = brush.hatch;
    m_items << item;
}

void RecordingDC::Line(int x1, int y1, int x2, int y2, const Pen& pen)
{
    const QPoint points[2] = {{x1, y1}, {x2, y2}};
    Polyline(points, 2, pen);
}

void RecordingDC::Polyline(const QPoint* points, int count, const Pen& pen)
{
    if (count < 2 || pen.style == PS_NULL)
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    // The points are copied, so the caller's array need not outlive the call.
    item.points = QList<QPoint>(points, points + count);
    item.colour = pen.colour;
    // Widths below 1 are stored as 1, so an item shows the width that is drawn.
    item.width = pen.width < 1 ? 1 : pen.width;
    item.style = pen.style;
    m_items << item;
}

void RecordingDC::Text(int x, int y, const QString& text, const Font& font, COLORREF textColour,
                       COLORREF backColour)
{
    if (!font.IsValid())
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    // The extent is measured at recording time for readers of the list; the replay uses just the
    // position. A font that does not resolve gives an empty extent, but the position is kept.
    item.rect = QRect(QPoint(x, y), TextExtent(text, font));
    item.text = text;
    item.font = font;
    item.colour = textColour;
    item.backColour = backColour;
    m_items << item;
}

QSize RecordingDC::TextExtent(const QString& text, const Font& font)
{
    const ResolvedFont* resolved = ResolveFont(font);
    return resolved ? QSize(resolved->Advance(text), resolved->cellHeight) : QSize();
}

void RecordingDC::InvertRect(int x, int y, int width, int height)
{
    // A printing context takes no inversions, in line with PainterDC, which ignores them on paper.
    if (IsPrinting() || width <= 0 || height <= 0)
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Invert;
    item.rect = QRect(x, y, width, height);
    m_items << item;
}

void RecordingDC::CopyImage(int x, int y, int width, int height, const QImage&, int, int)
{
    if (width <= 0 || height <= 0)
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Image;
    item.rect = QRect(x, y, width, height);
    m_items << item;
}

void RecordingDC::CopyRecording(int x, int y, int width, int height, const RecordingDC&, int, int)
{
    // CopyImage() ignores its source, so a null image will do. The nested recording is kept as a
    // bare area, and its items are not replayed.
    const QImage none;
    CopyImage(x, y, width, height, none, 0, 0);
}

void RecordingDC::ReplayOn(DeviceContext& target) const
{
    // The target must be another context: replaying onto this one would append to the list while
    // it is being walked.
    for (const DrawItem& item : m_items) {
        const QRect& r = item.rect;
        switch (item.kind) {
        case DrawItem::Kind::Fill:
            // The +1 restores the exclusive edges that FillRect() takes: a stored right() of 29
            // becomes 30 again.
            target.FillRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, Brush{item.colour, item.style});
            break;
        case DrawItem::Kind::Line:
            target.Polyline(item.points.constData(), int(item.points.size()), Pen{item.colour, item.width, item.style});
            break;
        case DrawItem::Kind::Text:
            target.Text(r.left(), r.top(), item.text, item.font, item.colour, item.backColour);
            break;
        case DrawItem::Kind::Invert:
            target.InvertRect(r.left(), r.top(), r.width(), r.height());
            break;
        case DrawItem::Kind::Image:
            break;
        }
    }
}

QList<DrawItem> RecordingDC::ItemsOf(DrawItem::Kind kind) const
{
    QList<DrawItem> found;
    for (const DrawItem& item : m_items)
        if (item.kind == kind)
            found << item;
    return found;
}

const DrawItem* RecordingDC::FindText(const QString& text) const
{
    // The result points into the list, so it holds until the next recorded item or Clear().
    for (const DrawItem& item : m_items)
        if (item.kind == DrawItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

} // namespace platform
