#pragma once
// Device contexts that draw through QPainter: on an image the program owns
// (a view's surface, a cached plot image) and on a printer or PDF page.
#include "platform/draw/DeviceContext.h"

#include <QImage>
#include <QPainter>

#include <memory>

class QPagedPaintDevice;
class QWidget;

namespace platform {

class DashWalker;
struct PixelBox;
class ShapedTexts;
struct ResolvedFont;

class PainterDC : public DeviceContext {
public:
    QSize Size() const override;
    int DpiX() const override;
    int DpiY() const override;

    void FillRect(int left, int top, int right, int bottom, const Brush& brush) override;
    void Line(int x1, int y1, int x2, int y2, const Pen& pen) override;
    void Polyline(const QPoint* points, int count, const Pen& pen) override;
    void Text(int x, int y, const QString& text, const Font& font, COLORREF textColour,
              COLORREF backColour) override;
    QSize TextExtent(const QString& text, const Font& font) override;
    void InvertRect(int x, int y, int width, int height) override;
    void CopyImage(int x, int y, int width, int height, const QImage& source, int sx,
                   int sy) override;
    void CopyRecording(int x, int y, int width, int height, const RecordingDC& source, int sx,
                       int sy) override;

protected:
    PainterDC(Kind kind, QPaintDevice* device);
    ~PainterDC() override;
    // Begins painting on the device when not yet begun; false when it cannot.
    bool Begin();
    // Ends painting; false when the device could not finish its work.
    bool End();
    bool IsPainting() const { return m_painter.isActive(); }
    // The painter, begun on an image at its first drawing; null when inactive.
    QPainter* Painter();

private:
    // Lines as geometry (paper, vector pictures) rather than screen pixels.
    bool DrawsGeometry() const { return GetKind() == Kind::Printer || GetKind() == Kind::Vector; }
    void ThinLine(int x1, int y1, int x2, int y2, const Pen& pen, DashWalker& dashes);
    void WideLines(const QPoint* points, int count, const Pen& pen);
    // The device's pixels in the painter's coordinates.
    PixelBox VisibleBox() const;
    QFontMetrics MetricsOf(const ResolvedFont& font) const;
    // The text's advance on the device.
    int AdvanceOf(const ResolvedFont& font, const QString& text) const;
    // On a printer, texts without control characters are shaped once.
    ShapedTexts* Shaped(const QString& text) const;

    QPaintDevice* m_device;
    QPainter m_painter;
    std::unique_ptr<ShapedTexts> m_shaped;
};

// A memory device context with its own image (RGB32), created filled.
class ImageDC : public PainterDC {
public:
    explicit ImageDC(const QSize& size, COLORREF fill = kWhite);
    ~ImageDC() override;

    // The image as drawn so far. Copies share its pixels while drawing goes
    // on: take Snapshot() to keep a picture.
    const QImage& Image() const { return m_image; }
    QImage Snapshot() const { return m_image.copy(); }
    // A new image of `size` filled with `fill`, in place of the old one.
    void Recreate(const QSize& size, COLORREF fill = kWhite);
    // The same keeping the picture so far at the top left: the old image is
    // let go as the new one is drawn, not copied first.
    void Resize(const QSize& size, COLORREF fill);
    // Fills the whole image.
    void Clear(COLORREF fill);

private:
    QImage m_image;
};

// A widget in its paint event, with the origin at `origin` of the widget
// (a scroll view's content origin); painting ends with the object.
class WidgetDC : public PainterDC {
public:
    WidgetDC(QWidget* widget, QPoint origin);
    ~WidgetDC() override;
};

// A printer or PDF page (QPrinter, QPdfWriter): device units are the
// device's dots; painting begins at construction and ends with End() or the
// destructor.
class PrinterDC : public PainterDC {
public:
    explicit PrinterDC(QPagedPaintDevice& device);
    ~PrinterDC() override;

    bool IsActive() const;
    // Ends the page and starts the next, with the origin back at the top
    // left of the printable area; false when the device refused the page.
    bool NewPage();
    // Whether the device refused a page of this document.
    bool PageFailed() const { return m_PageFailed; }
    // Moves the origin of the page's coordinates by (dx, dy) device units.
    void OffsetViewportOrg(int dx, int dy);
    // Ends the last page and the document; false when the device failed.
    bool End() { return PainterDC::End(); }

private:
    QPagedPaintDevice& m_paged;
    bool m_PageFailed = false;
};

} // namespace platform
