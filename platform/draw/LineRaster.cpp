/*
 * Supplies the dash patterns and steps through them, one pixel at a time, with the position kept
 * between calls.
 */
#include "platform/draw/LineRaster.h"

#include "platform/draw/DeviceContext.h"

namespace platform {

const std::vector<int>& DashPattern(int penStyle)
{
    static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    switch (penStyle) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    }
    return solid;
}

bool DashWalker::Next()
{
    if (m_pattern.empty())
        return true;
    // Runs with an even index are drawn, the odd ones are gaps.
    const bool on = m_run % 2 == 0;
    if (++m_done == m_pattern[m_run]) {
        m_done = 0;
        m_run = (m_run + 1) % m_pattern.size();
    }
    return on;
}

void DashWalker::Skip(long long count)
{
    if (m_pattern.empty() || count <= 0)
        return;
    long long period = 0;
    for (int run : m_pattern)
        period += run;
    // Whole periods change nothing: with runs 18 and 6, Skip(50) takes 2 steps.
    for (long long n = count % period; n > 0; --n)
        Next();
}

} // namespace platform
