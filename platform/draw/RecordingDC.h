#pragma once
// A device context that draws nothing and keeps a display list: what was
// filled, lined, written and inverted, in order, with positions, colours and
// fonts. Tests of pictures and printed pages read it back, and a vector
// picture keeps its plot bands on one until they are placed; text is
// measured as on a screen image.
#include "platform/draw/DeviceContext.h"

#include <QList>
#include <QPoint>
#include <QRect>

namespace platform {

struct DrawItem {
    enum class Kind { Fill, Line, Text, Invert, Image };
    Kind kind = Kind::Fill;
    QRect rect;           // Fill, Invert, Image: the area; Text: its cell (position and extent)
    QList<QPoint> points; // Line: the points of the line or polyline
    QString text;         // Text
    Font font;            // Text
    COLORREF colour = 0;  // fill, pen or text colour
    COLORREF backColour = kTransparentBack; // Text
    int width = 0;        // Line: pen width
    int style = 0;        // Line: pen style; Fill: hatch style, -1 solid

    QPoint Position() const { return rect.topLeft(); }
};

class RecordingDC : public DeviceContext {
public:
    // `printing` makes it stand for a printer page of `size` at `dpi`.
    explicit RecordingDC(const QSize& size = {800, 600}, bool printing = false, int dpi = 96);

    QSize Size() const override { return m_size; }
    int DpiX() const override { return m_dpi; }
    int DpiY() const override { return m_dpi; }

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

    // Draws the list again on `target`, in order, at the recorded places;
    // recorded images are left out (their pixels are not kept).
    void ReplayOn(DeviceContext& target) const;

    const QList<DrawItem>& Items() const { return m_items; }
    QList<DrawItem> ItemsOf(DrawItem::Kind kind) const;
    QList<DrawItem> Texts() const { return ItemsOf(DrawItem::Kind::Text); }
    // The first text item with exactly this text, or nullptr.
    const DrawItem* FindText(const QString& text) const;
    void Clear() { m_items.clear(); }

private:
    QSize m_size;
    int m_dpi;
    QList<DrawItem> m_items;
};

} // namespace platform
