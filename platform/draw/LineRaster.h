#pragma once
// The pixels of a one-unit GDI line: from the start point up to, but not
// including, the end point; with the on/off pattern of a dashed pen style.
#include <cstddef>
#include <vector>

namespace platform {

struct LinePixel {
    int x;
    int y;
};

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

private:
    const std::vector<int>& m_pattern;
    std::size_t m_run = 0;
    int m_done = 0;
};

// Calls plot(x, y) for each pixel of the line from (x1, y1) towards (x2, y2),
// the end pixel excluded; nothing for a line of no length.
template <class Plot>
void RasterLine(int x1, int y1, int x2, int y2, Plot&& plot)
{
    const int dx = x2 - x1, dy = y2 - y1;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int steps = adx > ady ? adx : ady;
    // Minor coordinate by rounding the exact position, halves away from zero.
    auto offset = [steps](int i, int delta) {
        long long num = 2LL * i * delta;
        return int(num >= 0 ? (num + steps) / (2LL * steps) : -((-num + steps) / (2LL * steps)));
    };
    for (int i = 0; i < steps; ++i)
        plot(adx >= ady ? x1 + (dx < 0 ? -i : i) : x1 + offset(i, dx),
             adx >= ady ? y1 + offset(i, dy) : y1 + (dy < 0 ? -i : i));
}

} // namespace platform
