/*
 * Turns coordinates, colours and style numbers into fills, pen lines and text on a device context.
 * The drawing routines hold the context in a TargetDC for the length of the call and leave the
 * larger shapes to the helpers in the unnamed namespace. Filled rectangles go through Fill, which
 * includes both corners, while pen lines stop short of their end point, hence the many + 1 terms.
 * Boxes are painted from back to front: shadow, black ground, then coloured inside.
 */
#include "charts/DrawingRoutines.h"

#include "charts/FittedPrint.h"
#include "charts/stats/ValueFormat.h"
#include "platform/draw/DrawingMessages.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/Surface.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace platform;

namespace {

constexpr int kMaxPolylinePoints = 300;
constexpr int kMaxDecimalTab = 100;

const char* const kBrushesMessage = "Brushes not ZERO .... Contact QDZ";
const char* const kNoDcMessage = "Invalid myDC in TextOut2 ... CONTACT QDZ";
const char* const kNoFontMessage = "Invalid myFont in TextOut2 ... CONTACT QDZ";
const char* const kDecimalTabMessage = "Decimal Point Tab not implemented ... CONTACT QDZ";

// The device context to draw on: the one given, or the active window's for
// the life of the call.
class TargetDC {
public:
    // With a null dc the active window's context is opened and held in m_window until this object
    // goes. It may yield none, so callers test the object before using it.
    explicit TargetDC(DeviceContext* dc) : m_dc(dc)
    {
        if (!m_dc) {
            m_window.emplace();
            m_dc = m_window->Get();
        }
    }
    explicit operator bool() const { return m_dc != nullptr; }
    DeviceContext& operator*() const { return *m_dc; }
    DeviceContext* operator->() const { return m_dc; }

private:
    std::optional<ActiveWindowDC> m_window;
    DeviceContext* m_dc;
};

bool HasShadow(int depth) { return depth >= 1 && depth <= 120; }
int FrameWidth(int depth) { return depth >= 16 ? 3 : depth >= 6 ? 2 : 1; }
bool IsBorderedStyle(int style) { return style >= 102 && style <= 112; }

// Both corners included.
void Fill(DeviceContext& dc, int left, int top, int right, int bottom, const Brush& brush)
{
    // FillRect leaves out its right and bottom edge, so one is added: a box from 10 to 10 still
    // fills one unit across.
    dc.FillRect(left, top, right + 1, bottom + 1, brush);
}
void Fill(DeviceContext& dc, int left, int top, int right, int bottom, COLORREF colour)
{
    Fill(dc, left, top, right, bottom, Brush::Solid(colour));
}

void BlackLine(DeviceContext& dc, int x1, int y1, int x2, int y2, int width)
{
    dc.Line(x1, y1, x2, y2, Pen{kBlack, width, PS_SOLID});
}

// Style -1: four black lines, then the shadow strips at the right and bottom.
void FrameBox(DeviceContext& dc, int left, int top, int right, int bottom, int depth, int penWidth,
              COLORREF shadowColour)
{
    BlackLine(dc, left, top, right + 1, top, penWidth);
    BlackLine(dc, left, bottom, right + 1, bottom, penWidth);
    BlackLine(dc, left, top, left, bottom + 1, penWidth);
    BlackLine(dc, right, top, right, bottom + 1, penWidth);
    if (!HasShadow(depth))
        return;
    // For a box 0 to 99 with depth 5 the right strip covers x 100 to 104 and y 5 to 104, the
    // bottom strip x 5 to 104 and y 100 to 104. One offset rectangle would not do, as it would
    // show inside the open frame.
    Fill(dc, right + 1, top + depth, right + depth, bottom + depth, shadowColour);
    Fill(dc, left + depth, bottom + 1, right + depth, bottom + depth, shadowColour);
}

Brush BoxBrush(int style, int hatchStyle, COLORREF colour)
{
    return style == 1 ? Brush::Hatched(hatchStyle, colour) : Brush::Solid(colour);
}

// Styles 0, 1, 2 and 102..112.
void FilledBox(DeviceContext& dc, int left, int top, int right, int bottom, int depth, COLORREF colour,
               COLORREF shadowColour, int style, int hatchStyle)
{
    // The whole rectangle is painted offset by depth, and a filled box drawn afterwards covers the
    // part beneath it. Painted later, the shadow would lie on the box's face.
    if (HasShadow(depth))
        Fill(dc, left + depth, top + depth, right + depth, bottom + depth, shadowColour);
    if (style == 2) {
        dc.InvertRect(left, top, right - left, bottom - top);
        return;
    }
    const Brush brush = BoxBrush(style, hatchStyle, colour);
    if (depth == -1) {
        Fill(dc, left, top, right, bottom, brush);
        return;
    }
    // Style 105 gives a border of 5, so a box 0 to 99 is painted black in full and then coloured
    // from 5 to 94; styles 0 and 1 get a border of 1.
    const int w = IsBorderedStyle(style) ? style - 100 : 1;
    Fill(dc, left, top, right, bottom, kBlack);
    Fill(dc, left + w, top + w, right - w, bottom - w, brush);
}

COLORREF Shade(COLORREF colour, int fifths)
{
    return RGB(GetRValue(colour) * fifths / 5, GetGValue(colour) * fifths / 5, GetBValue(colour) * fifths / 5);
}

// Style 1000 + n: a framed block with a lighter top face of n + 1 lines and
// a darker left face of n lines receding to the upper left.
void RaisedBlock(DeviceContext& dc, int left, int top, int right, int bottom, COLORREF colour, int n)
{
    Fill(dc, left, top, right, bottom, kBlack);
    Fill(dc, left + 1, top + 1, right - 1, bottom - 1, colour);
    const Pen light{Shade(colour, 4), 1, PS_SOLID}, dark{Shade(colour, 3), 1, PS_SOLID};
    // Each line lies one unit further up and left than the one before, which makes the slant. With
    // n = 3 the top face takes rows top - 1 to top - 4 and the left face columns left - 1 to left
    // - 3; the additional top line closes the corner above the outermost column.
    for (int i = 0; i <= n; ++i)
        dc.Line(left - i, top - 1 - i, right + 1 - i, top - 1 - i, light);
    for (int i = 0; i < n; ++i)
        dc.Line(left - 1 - i, top - 1 - i, left - 1 - i, bottom - 1 - i, dark);
}

bool IsBoxStyle(int style)
{
    return (style >= -1 && style <= 2) || IsBorderedStyle(style) || style > 1000;
}

// DrawBoxEx has no pass for raised blocks, so styles above 1000 are refused there with a message.
bool IsBoxExStyle(int style) { return (style >= -1 && style <= 2) || IsBorderedStyle(style); }

int FontWeightOf(int height) { return height > kBoldOffset ? FW_EXTRABOLD : FW_NORMAL; }
int FontHeightOf(int height) { return height > kBoldOffset ? height - kBoldOffset : height; }

// The number of black stripes, and equally of white ones, on a bar. It grows by one at each
// threshold: 6 gives 1, 12 gives 3, and 22 or more gives 7.
int EdgeStripes(int thickness)
{
    int k = 1;
    for (int from : {7, 10, 13, 16, 19, 22})
        k += thickness >= from;
    return k;
}

// The outline lines of a bar from thickness 11 on.
void BarOutline(DeviceContext& dc, bool vertical, int x1, int y1, int x2, int y2, int c, int t, int h)
{
    // The coordinates are those DrawBar3D has already pulled in by h, so the slanted pairs,
    // reaching h outwards, put the tips back near the ends the caller gave. The straight line at c
    // - t lies one unit beyond the last white stripe and closes that side.
    const int w1 = t >= 16 ? 2 : 1, w2 = t >= 16 ? 3 : 1;
    if (vertical) {
        BlackLine(dc, c - t, y1, c - t, y2 - 1, w1);
        BlackLine(dc, x1 - h, y2, x1, y2 + h, w2);
        BlackLine(dc, x1, y2 + h, x1 + h - 1, y2, w2);
        BlackLine(dc, x1 - h, y1, x1, y1 - h, w2);
        BlackLine(dc, x1, y1 - h, x1 + h - 1, y1, w2);
    } else {
        BlackLine(dc, x1, c - t, x2 - 1, c - t, w1);
        BlackLine(dc, x1, c - t, x1 - h, c - t + h, w2);
        BlackLine(dc, x2 - 1, c - t, x2 + h, c - t + h + 1, w2);
        BlackLine(dc, x1, c, x1 - h, c - h, w2);
        BlackLine(dc, x2 + 1, c - 1, x2 + h, c - h, w2);
    }
}

} // namespace

int FillBox(int left, int top, int right, int bottom, COLORREF colour, DeviceContext* dc)
{
    if (TargetDC target(dc); target)
        Fill(*target, left, top, right, bottom, colour);
    return 1;
}

int DrawLine(int x1, int y1, int x2, int y2, COLORREF colour, int width, int penStyle, DeviceContext* dc)
{
    if (TargetDC target(dc); target)
        target->Line(x1, y1, x2, y2, Pen{colour, width > 1000 ? width - 1000 : width, penStyle});
    return 1;
}

int DrawPolyline(int count, const int x1[], const int y1[], const int x2[], const int y2[],
                 COLORREF colour, int width, int penStyle, DeviceContext* dc)
{
    if (count < 1)
        return 1;
    TargetDC target(dc);
    if (!target)
        return 1;
    // Longer input is cut, not refused: with a count of 500 the first 299 segments are drawn and
    // the line ends at (x2[299], y2[299]).
    const int segments = std::min(count, kMaxPolylinePoints - 1);
    std::array<QPoint, kMaxPolylinePoints> points;
    for (int i = 1; i <= segments; ++i)
        points[i - 1] = QPoint(x1[i], y1[i]);
    points[segments] = QPoint(x2[segments], y2[segments]);
    target->Polyline(points.data(), segments + 1, Pen{colour, width > 1000 ? width - 1000 : width, penStyle});
    return 1;
}

int DrawBox(int left, int top, int right, int bottom, int depth, COLORREF colour, COLORREF shadowColour,
            int style, int hatchStyle, DeviceContext* dc)
{
    if (!IsBoxStyle(style)) {
        ShowDrawingMessage(kBrushesMessage);
        return 1;
    }
    TargetDC target(dc);
    if (!target)
        return 1;
    if (style == -1)
        FrameBox(*target, left, top, right, bottom, depth, FrameWidth(depth), shadowColour);
    else if (style > 1000)
        RaisedBlock(*target, left, top, right, bottom, colour, style - 1000);
    else
        FilledBox(*target, left, top, right, bottom, depth, colour, shadowColour, style, hatchStyle);
    return 1;
}

// A box's own depth decides its shadow, its border and the border's width.
int DrawBoxEx(int count, const int valid[], const int left[], const int top[], const int right[],
              const int bottom[], const int depth[], const COLORREF colour[], const COLORREF shadowColour[],
              int style, int hatchStyle, DeviceContext* dc)
{
    if (!IsBoxExStyle(style)) {
        ShowDrawingMessage(kBrushesMessage);
        return 1;
    }
    TargetDC target(dc);
    if (!target)
        return 1;
    // Runs one pass over the boxes with valid[i] above 0. Separate passes keep a box's shadow from
    // covering a neighbour's fill.
    auto each = [&](auto&& draw) {
        for (int i = 0; i < count; ++i)
            if (valid[i] > 0)
                draw(i);
    };
    // Frames are drawn box by box, not in passes, so a later box's shadow may lie over an earlier
    // frame. The pen stays at 1 whatever the depth, unlike in DrawBox.
    if (style == -1) {
        each([&](int i) { FrameBox(*target, left[i], top[i], right[i], bottom[i], depth[i], 1, shadowColour[i]); });
        return 1;
    }
    each([&](int i) {
        if (HasShadow(depth[i]))
            Fill(*target, left[i] + depth[i], top[i] + depth[i], right[i] + depth[i], bottom[i] + depth[i],
                 shadowColour[i]);
    });
    if (style == 2) {
        each([&](int i) { target->InvertRect(left[i], top[i], right[i] - left[i], bottom[i] - top[i]); });
        return 1;
    }
    each([&](int i) {
        if (depth[i] != -1)
            Fill(*target, left[i], top[i], right[i], bottom[i], kBlack);
    });
    each([&](int i) {
        // With style 0 and depth 8 the inset is 2, where DrawBox would use 1; with style 105 it is
        // 5 in both. Depth -1 gives 0, as no black was laid under that box.
        const int w = depth[i] == -1 ? 0 : IsBorderedStyle(style) ? style - 100 : FrameWidth(depth[i]);
        Fill(*target, left[i] + w, top[i] + w, right[i] - w, bottom[i] - w, BoxBrush(style, hatchStyle, colour[i]));
    });
    return 1;
}

int DrawBar3D(int x1, int y1, int x2, int y2, COLORREF colour, int thickness, int, DeviceContext* dc)
{
    TargetDC target(dc);
    if (!target)
        return 1;
    const int t = thickness, h = t / 2;
    if (t < 2) {
        target->Line(x1, y1, x2, y2, Pen{colour, t, PS_SOLID});
        return 1;
    }
    const bool vertical = x1 == x2;
    // These refer to the parameters themselves, so the swap and the shortening below also reach
    // BarOutline.
    int& start = vertical ? y1 : x1;
    int& end = vertical ? y2 : x2;
    if (start > end) // a bar given end first is the same bar
        std::swap(start, end);
    // Both ends are pulled in by h because the stripes lengthen again towards the middle: with t =
    // 11, h is 5 and the middle stripe gains 5 at either end, back to the length given. A bar of
    // zero length is left as it is.
    if (start < end) {
        start += h;
        end -= h;
    }
    const int k = EdgeStripes(t);
    const int c = vertical ? x1 + h : y1 + h;
    for (int i = 1; i <= t; ++i) {
        // With t = 12, k is 3: stripes 1 to 3 are black, 4 to 9 coloured, 10 to 12 white. The
        // reach a rises to the middle stripe and falls again, which forms the pointed ends.
        const COLORREF stripe = i >= t - k + 1 ? kWhite : i <= k ? kBlack : colour;
        const int a = std::min(i - 1, t - i), across = c - (i - 1);
        if (vertical)
            Fill(*target, across, start - a, across, end + a, stripe);
        else
            Fill(*target, start - a, across, end + a, across, stripe);
    }
    if (t >= 11)
        BarOutline(*target, vertical, x1, y1, x2, y2, c, t, h);
    return 1;
}

int TextOut2(const QString& text, int x, int y, int decimalTab, COLORREF textColour, COLORREF backColour,
             const QString& fontFace, int height, DeviceContext* dc)
{
    TargetDC target(dc);
    if (!target) {
        ShowDrawingMessage(kNoDcMessage);
        return 1;
    }
    const Font font{fontFace, FontHeightOf(height), FontWeightOf(height)};
    // Past the limit the message is shown and the text is still drawn, unshifted; 0 and 1 shift
    // nothing either.
    if (decimalTab > kMaxDecimalTab)
        ShowDrawingMessage(kDecimalTabMessage);
    else if (decimalTab >= 2) // measured as MeasureText does: weight 400, bold or not
        x -= target->TextExtent(text.left(decimalTab), Font{fontFace, font.height, FW_NORMAL}).width();
    if (!font.IsValid()) {
        ShowDrawingMessage(kNoFontMessage);
        return 1;
    }
    target->Text(x, y, text, font, textColour, backColour);
    return 1;
}

int TextOutSimple(const QString& text, int x, int y, COLORREF textColour, COLORREF backColour,
                  const QString& fontFace, int height, DeviceContext* dc)
{
    return TextOut2(text, x, y, 0, textColour, backColour, fontFace, height, dc);
}

// Without any device context the text is measured as on the screen.
int MeasureText(const QString& text, const QString& fontFace, int height, int* cx, int* cy, DeviceContext* dc,
                int weight)
{
    const Font font{fontFace, height, weight};
    TargetDC target(dc);
    const QSize extent = target ? target->TextExtent(text, font) : RecordingDC().TextExtent(text, font);
    if (cx)
        *cx = extent.width();
    if (cy)
        *cy = extent.height();
    return 1;
}

QString FittedFigure(const QString& format, double value, const std::function<bool(const QString&)>& fits)
{
    // The format's own form fits nearly always: the others are made only then.
    if (!std::isfinite(value))
        return {};
    const QString whole = QString::fromStdString(stats::FormatValue(format.toStdString(), value));
    if (fits(whole))
        return whole;
    for (const std::string& form : stats::FigureForms(format.toStdString(), value)) {
        const QString text = QString::fromStdString(form);
        if (fits(text))
            return text;
    }
    return {};
}

QString ElideText(const QString& text, const QString& fontFace, int height, int width, DeviceContext* dc)
{
    auto fits = [&](const QString& candidate) {
        int cx = 0;
        MeasureText(candidate, fontFace, height, &cx, nullptr, dc);
        return cx <= width;
    };
    return fits(text) ? text : CutText(text, fits);
}

int GetWindowOffset(const QWidget* window, int* top, int* left, int* right, int* bottom, DeviceContext*)
{
    // The viewport leaves out the scroll area's frame and visible scroll bars. A null window gives
    // no client and thus a rectangle of zeros, but the four result pointers must be valid.
    const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(window);
    const QWidget* client = scrollArea ? scrollArea->viewport() : window;
    *top = 0;
    *left = 0;
    *right = client ? client->width() : 0;
    *bottom = client ? client->height() : 0;
    return 1;
}
