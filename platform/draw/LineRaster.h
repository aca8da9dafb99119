#pragma once
// The pixels of a one-unit GDI line: from the start point up to, but not
// including, the end point; with the on/off pattern of a dashed pen style.
// Lines are walked in 64-bit steps within a box of pixels, so that a line
// of any length and position costs what the box holds.
#include <cstddef>
#include <vector>

namespace platform {

// The dash pattern of a one-unit pen: lengths of alternating on and off runs
// in pixels; empty for a solid pen.
const std::vector<int>& DashPattern(int penStyle);

// Walks a dash pattern pixel by pixel; its phase runs on from one segment of
// a polyline to the next.
class DashWalker {
public:
    explicit DashWalker(const std::vector<int>& pattern) : m_pattern(pattern) {}
    // Whether the next pixel is drawn.
    bool Next();
    // Passes by `count` pixels, drawn or not, in steps of at most one pattern.
    void Skip(long long count);

private:
    const std::vector<int>& m_pattern;
    std::size_t m_run = 0;
    int m_done = 0;
};

// The pixels a line may touch: left <= x < right, top <= y < bottom.
struct PixelBox {
    long long left, top, right, bottom;
};

// Walks the pixels of the line from (x1, y1) towards (x2, y2), the end pixel
// excluded; nothing for a line of no length. Only the stretch whose major
// coordinate (x for a flat line, y for a steep one) lies in `box` is walked,
// so a line of any length costs no more than the box is wide or tall: each
// pixel of that stretch goes to plot(x, y, inside), inside telling whether
// it lies in the box; passed(n) is told of the n pixels before and after
// the stretch, so that a dash pattern keeps its phase.
template <class Plot, class Passed>
void RasterLine(int x1, int y1, int x2, int y2, const PixelBox& box, Plot&& plot, Passed&& passed)
{
    const long long dx = (long long)x2 - x1, dy = (long long)y2 - y1;
    const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const long long steps = adx > ady ? adx : ady;
    if (steps == 0)
        return;
    const bool alongX = adx >= ady;
    const long long major0 = alongX ? x1 : y1, minor0 = alongX ? y1 : x1;
    const long long majorDelta = alongX ? dx : dy, minorDelta = alongX ? dy : dx;
    const long long dir = majorDelta < 0 ? -1 : 1;
    const long long low = alongX ? box.left : box.top, high = (alongX ? box.right : box.bottom) - 1;
    const long long minorLow = alongX ? box.top : box.left, minorHigh = alongX ? box.bottom : box.right;
    // Pixel i lies at major0 + dir * i: the i whose major coordinate is in the box.
    long long first = dir > 0 ? low - major0 : major0 - high;
    long long last = dir > 0 ? high - major0 : major0 - low;
    first = first < 0 ? 0 : first;
    last = last > steps - 1 ? steps - 1 : last;
    if (first > last) {
        passed(steps);
        return;
    }
    // Minor coordinate by rounding the exact position, halves away from zero.
    auto offset = [steps, minorDelta](long long i) {
        const __int128 num = (__int128)2 * i * minorDelta;
        return (long long)(num >= 0 ? (num + steps) / (2 * (__int128)steps) : -((-num + steps) / (2 * (__int128)steps)));
    };
    passed(first);
    for (long long i = first; i <= last; ++i) {
        const long long major = major0 + dir * i, minor = minor0 + offset(i);
        const bool inside = minor >= minorLow && minor < minorHigh;
        plot(int(alongX ? major : minor), int(alongX ? minor : major), inside);
    }
    passed(steps - 1 - last);
}

} // namespace platform
