/*
 * Draws GDI-style calls, with whole-number coordinates and exclusive right and bottom edges,
 * through one QPainter on an image, a widget or a printer. The drawing calls ask Painter() first,
 * which starts painting on an image when needed, and do nothing when it returns null. Lines then
 * part by pen width and device into wide strokes, geometry or single pixels, while text on a
 * printer goes through the shaped layouts. The derived classes own the order of events: painting
 * must end before an image is replaced or destroyed, and a printer starts its job at construction.
 */
#include "platform/draw/PainterDC.h"

#include "platform/draw/FontCache.h"
#include "platform/draw/LineRaster.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/ShapedTexts.h"

#include <QLineF>
#include <QPagedPaintDevice>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {
namespace {

Qt::BrushStyle HatchPattern(int hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    }
    // A hatch value outside the six cases is drawn as a cross pattern.
    return Qt::CrossPattern;
}

int PenWidth(const Pen& pen) { return pen.width < 1 ? 1 : pen.width; }

// The part of the rectangle left <= x < right, top <= y < bottom in `box`.
QRect Clipped(const PixelBox& box, long long left, long long top, long long right, long long bottom)
{
    // The edges are compared as long long and clamped to the box first, so the narrowing to int
    // below happens on values already within the box.
    left = std::max(left, box.left);
    top = std::max(top, box.top);
    right = std::min(right, box.right);
    bottom = std::min(bottom, box.bottom);
    if (right <= left || bottom <= top)
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

bool Contains(const PixelBox& box, QPointF p)
{
    return p.x() >= box.left && p.x() < box.right && p.y() >= box.top && p.y() < box.bottom;
}

// The part of the segment a-b within `box` (Liang-Barsky), or nothing.
std::optional<QLineF> ClippedSegment(QPointF a, QPointF b, const PixelBox& box)
{
    // t0 and t1 bound the kept part as fractions of a-b. For a = (0, 0), b = (10, 0) and a box
    // with x from 2 to 6 around y = 0, the left edge raises t0 to 0.2 and the right edge lowers t1
    // to 0.6, which leaves the part from x = 2 to x = 6.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left, box.right - a.x(), a.y() - box.top, box.bottom - a.y()};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this edge, so a division has no meaning: it lies wholly on
        // the outer side (q < 0) or the edge does not limit it.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return std::nullopt;
    return QLineF(a + t0 * QPointF(dx, dy), a + t1 * QPointF(dx, dy));
}

// GDI draws styled lines with one-unit pens only.
int EffectiveStyle(const Pen& pen) { return PenWidth(pen) > 1 ? PS_SOLID : pen.style; }

} // namespace

// The constructor just stores the device pointer and must not use the device: ImageDC passes the
// address of a member that is constructed after this base.
PainterDC::PainterDC(Kind kind, QPaintDevice* device)
    : DeviceContext(kind), m_device(device),
      m_shaped(kind == Kind::Printer ? std::make_unique<ShapedTexts>(device) : nullptr)
{
}

PainterDC::~PainterDC() = default;

bool PainterDC::Begin()
{
    if (m_painter.isActive())
        return true;
    // A null image has width 0 and is refused here, before the painter is asked to begin.
    if (m_device->width() < 1 || m_device->height() < 1 || !m_painter.begin(m_device))
        return false;
    // Lines, boxes and points stay pixel-exact; text is smoothed so that a
    // small label keeps its decimal point.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    return true;
}

bool PainterDC::End()
{
    // Nothing to end counts as success, so End() may be called repeatedly.
    return !m_painter.isActive() || m_painter.end();
}

// An image begins painting at its first drawing; a printer only at its
// construction, since beginning again would start a new print job.
QPainter* PainterDC::Painter()
{
    if (GetKind() == Kind::Image)
        Begin();
    return m_painter.isActive() ? &m_painter : nullptr;
}

QSize PainterDC::Size() const { return {m_device->width(), m_device->height()}; }
int PainterDC::DpiX() const { return m_device->logicalDpiX(); }
int PainterDC::DpiY() const { return m_device->logicalDpiY(); }

void PainterDC::FillRect(int left, int top, int right, int bottom, const Brush& brush)
{
    QPainter* painter = Painter();
    // The rectangle is cut to the device as seen through the current transform, so large
    // coordinates do not reach the painter.
    const QRect rect = painter ? Clipped(VisibleBox(), left, top, right, bottom) : QRect();
    if (rect.isEmpty())
        return;
    if (!brush.IsHatched()) {
        painter->fillRect(rect, ToQColor(brush.colour));
        return;
    }
    // A hatch brush paints its lines and leaves the gaps untouched, so the white ground has to go
    // down first.
    painter->fillRect(rect, Qt::white);
    painter->fillRect(rect, QBrush(ToQColor(brush.colour), HatchPattern(brush.hatch)));
}

void PainterDC::Line(int x1, int y1, int x2, int y2, const Pen& pen)
{
    const QPoint points[2] = {{x1, y1}, {x2, y2}};
    Polyline(points, 2, pen);
}

void PainterDC::Polyline(const QPoint* points, int count, const Pen& pen)
{
    QPainter* painter = Painter();
    if (!painter || count < 2 || pen.style == PS_NULL)
        return;
    // Wide pens branch off before the style is looked at, on printers too: they are drawn solid
    // whatever their style.
    if (PenWidth(pen) > 1) {
        WideLines(points, count, pen);
        return;
    }
    const std::vector<int>& pattern = DashPattern(EffectiveStyle(pen));
    if (DrawsGeometry()) {
        // On paper the end pixel is a dot of the printer, and a vector
        // picture has no pixels: draw the geometry.
        QPen qpen(ToQColor(pen.colour), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt measures dash lengths in pen widths; with width 1 the entries of the pattern are
        // plain units.
        if (!pattern.empty())
            qpen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
        painter->setPen(qpen);
        QPolygonF line;
        // The half unit moves a point from the corner of its cell to the centre: (3, 7) becomes
        // (3.5, 7.5).
        for (int i = 0; i < count; ++i)
            line << QPointF(points[i]) + QPointF(0.5, 0.5);
        painter->drawPolyline(line);
        return;
    }
    // One walker serves the whole polyline, so the dashes run on around the corners and do not
    // restart at each point.
    DashWalker dashes(pattern);
    for (int i = 0; i + 1 < count; ++i)
        ThinLine(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y(), pen, dashes);
}

// A one-unit line on an image, pixel by pixel as GDI sets them; solid lines
// along an axis are one rectangle. Only the pixels on the image are kept.
void PainterDC::ThinLine(int x1, int y1, int x2, int y2, const Pen& pen, DashWalker& dashes)
{
    // Uses m_painter directly and so relies on Polyline having called Painter() first.
    const QColor colour = ToQColor(pen.colour);
    const PixelBox box = VisibleBox();
    if (EffectiveStyle(pen) == PS_SOLID && (x1 == x2 || y1 == y2)) {
        // The end pixel of a segment is left out, so a segment of no length sets no pixel.
        if (x1 == x2 && y1 == y2)
            return;
        // The start pixel is included and the end pixel is not, in both directions. From x = 2 to
        // 5 the span is 2 to 5 exclusive, pixels 2, 3, 4; from 5 to 2 it is 3 to 6 exclusive,
        // pixels 3, 4, 5. The long long arithmetic keeps extreme coordinates from overflowing.
        const long long left = x1 == x2 ? x1 : x2 > x1 ? x1 : x2 + 1LL;
        const long long top = y1 == y2 ? y1 : y2 > y1 ? y1 : y2 + 1LL;
        const long long right = x1 == x2 ? x1 + 1LL : left + std::abs((long long)x2 - x1);
        const long long bottom = y1 == y2 ? y1 + 1LL : top + std::abs((long long)y2 - y1);
        if (const QRect visible = Clipped(box, left, top, right, bottom); !visible.isEmpty())
            m_painter.fillRect(visible, colour);
        return;
    }
    QList<QPoint> pixels;
    RasterLine(
        x1, y1, x2, y2, box,
        [&](int x, int y, bool inside) {
            // Next() must stay on the left of &&: it advances the pattern for pixels outside the
            // box as well, otherwise the visible dashes would shift.
            if (dashes.Next() && inside)
                pixels << QPoint(x, y);
        },
        [&](long long count) { dashes.Skip(count); });
    m_painter.setPen(QPen(colour, 1));
    m_painter.drawPoints(pixels.constData(), int(pixels.size()));
}

// Wide lines far beyond the image are cut to its neighbourhood first, so
// that the painter never strokes a path of millions of pixels.
void PainterDC::WideLines(const QPoint* points, int count, const Pen& pen)
{
    const int width = PenWidth(pen);
    m_painter.setPen(QPen(ToQColor(pen.colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    PixelBox near = VisibleBox();
    // The margin exceeds the pen width, so the round caps at cut ends stay out of sight; a pen of
    // width 5 gives 4101.
    const long long margin = 4096 + width;
    near = {near.left - margin, near.top - margin, near.right + margin, near.bottom + margin};
    if (std::all_of(points, points + count, [&](QPoint p) { return Contains(near, p); })) {
        m_painter.drawPolyline(points, count);
        return;
    }
    // The segments are stroked singly here, and the round caps at a shared point take the place of
    // the round join.
    for (int i = 0; i + 1 < count; ++i)
        if (const std::optional<QLineF> part = ClippedSegment(points[i], points[i + 1], near))
            m_painter.drawLine(*part);
}

PixelBox PainterDC::VisibleBox() const
{
    const QRect device(0, 0, m_device->width(), m_device->height());
    // The inverse transform turns the device area into the coordinates callers use: on an 800 x
    // 600 device translated by (100, 50) the box runs from (-100, -50) to (700, 550).
    const QRect visible = m_painter.isActive() ? m_painter.worldTransform().inverted().mapRect(device) : device;
    // Left plus width gives the exclusive edge; QRect::right() would be one less.
    return {visible.left(), visible.top(), visible.left() + (long long)visible.width(),
            visible.top() + (long long)visible.height()};
}

QFontMetrics PainterDC::MetricsOf(const ResolvedFont& font) const
{
    return m_shaped ? m_shaped->Metrics(font) : font.metrics;
}

int PainterDC::AdvanceOf(const ResolvedFont& font, const QString& text) const
{
    return m_shaped ? m_shaped->Metrics(font).horizontalAdvance(text) : font.Advance(text);
}

ShapedTexts* PainterDC::Shaped(const QString& text) const
{
    if (!m_shaped)
        return nullptr;
    // A tab or line break sends the text to the plain drawText path; an empty text counts as
    // plain.
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
    return plain ? m_shaped.get() : nullptr;
}

void PainterDC::Text(int x, int y, const QString& text, const Font& font, COLORREF textColour,
                     COLORREF backColour)
{
    const ResolvedFont* resolved = ResolveFont(font);
    QPainter* painter = Painter();
    if (!resolved || !painter)
        return;
    if (ShapedTexts* shaped = Shaped(text)) {
        // The background takes its width from the same layout that is drawn next, so it fits the
        // text, and it must be painted first.
        if (backColour != kTransparentBack)
            painter->fillRect(x, y, shaped->Width(*resolved, text), resolved->cellHeight, ToQColor(backColour));
        painter->setPen(ToQColor(textColour));
        shaped->Draw(*painter, x, y, *resolved, text);
        return;
    }
    const QFontMetrics metrics = MetricsOf(*resolved);
    if (backColour != kTransparentBack)
        painter->fillRect(x, y, AdvanceOf(*resolved, text), resolved->cellHeight, ToQColor(backColour));
    painter->setFont(resolved->font);
    painter->setPen(ToQColor(textColour));
    // y is the top of the text cell while drawText wants the baseline: y = 100 with an ascent of
    // 12 draws at 112.
    painter->drawText(QPoint(x, y + metrics.ascent()), text);
}

QSize PainterDC::TextExtent(const QString& text, const Font& font)
{
    const ResolvedFont* resolved = ResolveFont(font);
    if (!resolved)
        return {};
    // Makes the same choice as Text(), so the measured size equals the background Text() fills. No
    // painter is needed to measure.
    if (ShapedTexts* shaped = Shaped(text))
        return {shaped->Width(*resolved, text), resolved->cellHeight};
    return {AdvanceOf(*resolved, text), resolved->cellHeight};
}

void PainterDC::InvertRect(int x, int y, int width, int height)
{
    QPainter* painter = Painter();
    // Paper and vector pictures have no pixels to invert.
    if (!painter || DrawsGeometry() || width <= 0 || height <= 0)
        return;
    // |white - d| = 255 - d in every channel.
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
    painter->fillRect(x, y, width, height, Qt::white);
    // The painter lives on between calls, so the normal mode must come back or later drawing would
    // be blended as differences.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PainterDC::CopyImage(int x, int y, int width, int height, const QImage& source, int sx, int sy)
{
    QPainter* painter = Painter();
    if (!painter || width <= 0 || height <= 0)
        return;
    // Both rectangles have the same size, so the pixels are copied unscaled.
    painter->drawImage(QRect(x, y, width, height), source, QRect(sx, sy, width, height));
}

void PainterDC::CopyRecording(int x, int y, int width, int height, const RecordingDC& source, int sx, int sy)
{
    QPainter* painter = Painter();
    if (!painter || width <= 0 || height <= 0)
        return;
    painter->save();
    // The clip is given in target coordinates and so must be set before the translation.
    painter->setClipRect(QRect(x, y, width, height), Qt::IntersectClip);
    // Recorded point (sx, sy) lands on (x, y): with x = 100 and sx = 30 the shift is 70, and a
    // recorded x of 30 is drawn at 100.
    painter->translate(x - sx, y - sy);
    // Hatches stay lined up with the device, as when drawn in place.
    painter->setBrushOrigin(sx - x, sy - y);
    // The replay calls back into this object's own drawing methods, which pick up the shifted
    // transform through Painter() and VisibleBox().
    source.ReplayOn(*this);
    painter->restore();
}

ImageDC::ImageDC(const QSize& size, COLORREF fill) : PainterDC(Kind::Image, &m_image)
{
    Recreate(size, fill);
}

// m_image is destroyed before the painter in the base class, so painting has to end here.
ImageDC::~ImageDC() { End(); }

void ImageDC::Recreate(const QSize& size, COLORREF fill)
{
    // The painter must let go of the image before it is replaced. Ending also drops its transform
    // and other state.
    End();
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(ToQColor(fill));
}

void ImageDC::Resize(const QSize& size, COLORREF fill)
{
    End();
    const QImage old = std::exchange(m_image, QImage(size, QImage::Format_RGB32));
    m_image.fill(ToQColor(fill));
    // The old image is null when the context was made with an empty size. When the new size is
    // smaller, the copy is cut at the right and bottom.
    if (!old.isNull())
        CopyImage(0, 0, old.width(), old.height(), old, 0, 0);
    End();
}

void ImageDC::Clear(COLORREF fill)
{
    // The fill goes straight to the image, not through the painter; the next drawing begins with a
    // fresh painter.
    End();
    m_image.fill(ToQColor(fill));
}

PrinterDC::PrinterDC(QPagedPaintDevice& device) : PainterDC(Kind::Printer, &device), m_paged(device)
{
    // If this fails, IsActive() is false and later drawing calls do nothing. The device is held by
    // reference and must outlive this object.
    Begin();
}

// The result is dropped here; a caller who needs to know whether the document was finished calls
// End() first.
PrinterDC::~PrinterDC() { PainterDC::End(); }

bool PrinterDC::IsActive() const { return IsPainting(); }

bool PrinterDC::NewPage()
{
    if (!IsActive())
        return false;
    if (!m_paged.newPage()) {
        // The flag stays set for the life of the object, even if a later page succeeds.
        m_PageFailed = true;
        return false;
    }
    // The painter keeps its transform across pages, so offsets from the last page would otherwise
    // carry over.
    Painter()->resetTransform();
    return true;
}

void PrinterDC::OffsetViewportOrg(int dx, int dy)
{
    // Offsets add up within a page: two calls with dx = 10 move the origin by 20.
    if (QPainter* painter = Painter())
        painter->translate(dx, dy);
}

WidgetDC::WidgetDC(QWidget* widget, QPoint origin) : PainterDC(Kind::Image, widget)
{
    // Painter() begins painting on the widget, since the kind is Image, and the origin is then set
    // once for the object's life.
    if (QPainter* painter = Painter())
        painter->translate(origin);
}

WidgetDC::~WidgetDC() { End(); }

} // namespace platform
