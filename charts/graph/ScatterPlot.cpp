// The scatter plot of the histogram page: this characteristic's samples
// across, its scatter-mate's up, both tolerances as bars, the points
// coloured by whether both values are within tolerance, and the
// least-squares line with the correlation it gives the statistics box.
#include "charts/graph/HistogramPage.h"

#include "charts/DrawingRoutines.h"
#include "charts/graph/ChartPass.h"
#include "charts/graph/GraphOwner.h"
#include "platform/draw/DrawingMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using namespace histogram_page;
using platform::COLORREF;
using platform::DeviceContext;

namespace {

constexpr COLORREF kWithin = 0x80FF80;
constexpr COLORREF kOutside = 0x8080E0;

// One axis: the range of its own values and tolerance limits, with 5 %
// room on each side, over `extent` pixels.
struct Axis {
    double min = 0.0;
    double scale = 0.0;  // pixels per unit

    Axis(const std::vector<double>& values, const SpecLimits& limits, int extent)
    {
        double low = values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
        double high = values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
        if (limits.hasUpper) {
            low = std::min(low, limits.usl);
            high = std::max(high, limits.usl);
        }
        if (limits.hasLower) {
            low = std::min(low, limits.lsl);
            high = std::max(high, limits.lsl);
        }
        if (high == low) {
            // All values equal and no limits: centre them on the axis.
            const double pad = low != 0.0 ? std::fabs(low) * 0.1 : 1.0;
            low -= pad;
            high += pad;
        }
        const double room = 0.05 * (high - low);
        min = low - room;
        scale = extent / (high + room - min);
    }
    int Offset(double v) const { return graph::PixelOffset((v - min) * scale); }
    double ValueAt(int offset) const { return min + offset / scale; }
};

struct Pair {
    double x, y;
};

// The least-squares line of y on x and the correlation r. When either side
// does not vary, r is undefined (NaN) and there is no line.
struct Regression {
    bool line = false;
    double slope = 0.0, intercept = 0.0, r = std::numeric_limits<double>::quiet_NaN();

    explicit Regression(const std::vector<Pair>& pairs)
    {
        if (pairs.empty())
            return;
        double mx = 0.0, my = 0.0;
        for (const Pair& p : pairs) {
            mx += p.x;
            my += p.y;
        }
        mx /= pairs.size();
        my /= pairs.size();
        double sxx = 0.0, syy = 0.0, sxy = 0.0;
        for (const Pair& p : pairs) {
            sxx += (p.x - mx) * (p.x - mx);
            syy += (p.y - my) * (p.y - my);
            sxy += (p.x - mx) * (p.y - my);
        }
        line = sxx > 0.0 && syy > 0.0;
        if (!line)
            return;
        r = sxy / std::sqrt(sxx * syy);
        slope = sxy / sxx;
        intercept = my - slope * mx;
    }
};

// The target is a line of the plot when there is a tolerance or it was entered.
bool HasTarget(double tolerance, double target)
{
    return tolerance > 0.0 || target != 0.0;
}

} // namespace

void Graph::DrawScatterPlot(DeviceContext* dc)
{
    if (!m_pOwner || !m_pOwner->m_MateFound) {
        platform::ShowDrawingMessage(QStringLiteral("The Scatter-Mate was not found."));
        return;
    }
    const GraphOwner& owner = *m_pOwner;
    const COLORREF colour = TextColour();
    const int shown = std::clamp(m_Shown, 0, kMaxSubgroups);

    // The title over the plot.
    const int titleHeight = TextHeight(20, 20, 6, 18);
    const std::vector<double> xs = PresentValues(m_Values.data(), shown);
    const QString title = owner.m_MateSampleCount != int(xs.size())
                              ? QStringLiteral("Scatter Plot - Warning: # of Samples Differ")
                              : QStringLiteral("Scatter Plot");
    int tw = 0, th = 0;
    MeasureText(title, Font(), titleHeight, &tw, &th, dc);
    TextOutSimple(title, (m_PlotLeft + m_PlotRight) / 2 - tw / 2, m_PlotTop - th - 1, TextColour(),
                  platform::kTransparentBack, Font(), titleHeight, dc);

    const SpecLimits limits(m_USL, m_LSL, m_SpecKind);
    const SpecLimits mateLimits(owner.m_MateUSL, owner.m_MateLSL, owner.m_MateTolerance);
    const std::vector<double> ys = PresentValues(owner.m_MateValues.data(), int(owner.m_MateValues.size()));
    const Axis across(xs, limits, m_PlotRight - m_PlotLeft);
    const Axis up(ys, mateLimits, m_PlotBottom - m_PlotTop);
    auto px = [&](double v) { return m_FirstPointX + across.Offset(v); };
    auto py = [&](double w) { return m_BaseY - up.Offset(w); };
    auto inside = [this](int x, int y) {
        return x >= m_PlotLeft && x <= m_PlotRight && y >= m_PlotTop && y <= m_PlotBottom;
    };

    // Tolerance bars: this characteristic's upright with their values
    // under the plot, the mate's across with their names beside it.
    const int h = TextHeight(28, 32, 7, 12);
    MeasureText(QStringLiteral("0"), Font(), h, &tw, &th, dc);
    const int labelHeight = th;
    const QString format = LimitFormat(*this, false);
    struct Line { bool drawn; double value; const char* name; };
    const Line ours[] = {{limits.hasUpper, m_USL, ""}, {HasTarget(m_SpecKind, m_Target), m_Target, ""},
                         {limits.hasLower, m_LSL, ""}};
    const Line mates[] = {{mateLimits.hasUpper, owner.m_MateUSL, " USL"},
                          {HasTarget(owner.m_MateTolerance, owner.m_MateTarget), owner.m_MateTarget, " Target"},
                          {mateLimits.hasLower, owner.m_MateLSL, " LSL"}};
    bool valueLabels = false;
    for (const Line& l : ours) {
        const int x = px(l.value);
        if (!l.drawn || x < m_PlotLeft || x > m_PlotRight)
            continue;
        DrawBar3D(x, m_PlotTop, x, m_PlotBottom, kSpecColour, m_LimitBarWidth, 0, dc);
        DrawLine(x, m_PlotBottom + 1, x, m_PlotBottom + 6, 0, 1, 0, dc);
        const QString text = Formatted(format, l.value);
        MeasureText(text, Font(), h, &tw, &th, dc);
        TextOutSimple(text, x - tw / 2, m_PlotBottom + 6, colour, platform::kTransparentBack, Font(), h, dc);
        valueLabels = true;
    }
    for (const Line& l : mates) {
        const int y = py(l.value);
        if (!l.drawn || y < m_PlotTop || y > m_PlotBottom)
            continue;
        DrawBar3D(m_PlotLeft, y, m_PlotRight, y, kSpecColour, m_LimitBarWidth, 0, dc);
        const QString text = QString::fromLatin1(l.name);
        MeasureText(text, Font(), h, &tw, &th, dc);
        TextOutSimple(text, m_PlotRight + 2, y - th / 2, colour, platform::kTransparentBack, Font(), h, dc);
    }

    // The pairs: one box per place, labelled with its count when shared.
    const int pairs = std::min<int>(shown, int(owner.m_MateValues.size()));
    std::map<std::pair<int, int>, std::pair<int, COLORREF>> places;
    std::vector<Pair> drawn;
    for (int i = 0; i < pairs; ++i) {
        const double v = m_Values[i], w = owner.m_MateValues[i];
        if (graph::IsNoValue(v) || graph::IsNoValue(w))
            continue;
        auto& place = places[{px(v), py(w)}];
        ++place.first;
        place.second = limits.Within(v) && mateLimits.Within(w) ? kWithin : kOutside;
        drawn.push_back({v, w});
    }
    const int p = 4 * m_PointSize / 3;
    const int countHeight = TextHeight(35, 35, 7, 14);
    for (const auto& [at, place] : places) {
        const auto [x, y] = at;
        DrawBox(x - p, y - p, x + p, y + p, std::max(p / 2, 1), place.second, m_Printing ? 0 : 0x808080, 0, 0, dc);
        if (place.first > 1)
            TextOutSimple(QString::asprintf("%d", place.first), x + p + 2, y - p, colour,
                          platform::kTransparentBack, Font(), countHeight, dc);
    }

    // The least-squares line of y on x across the plot, and r.
    const Regression fit(drawn);
    m_Correlation = fit.r;
    m_RSquared = fit.r * fit.r; // NaN with r
    if (fit.line) {
        std::vector<QPoint> line;
        for (int x = m_PlotLeft; x <= m_PlotRight; ++x) {
            const int y = py(fit.intercept + fit.slope * across.ValueAt(x - m_FirstPointX));
            if (inside(x, y))
                line.emplace_back(x, y);
        }
        if (line.size() >= 2)
            DrawLine(line.front().x(), line.front().y(), line.back().x(), line.back().y(), 0,
                     std::max(m_CurveWidth, 1), 0, dc);
    }

    // Captions under the plot: the mate's, and on paper the correlation.
    int captionY = m_PlotBottom + 6 + (valueLabels ? labelHeight + 2 : 0) + 2;
    auto caption = [&](const QString& text) {
        if (text.isEmpty())
            return;
        MeasureText(text, Font(), h, &tw, &th, dc);
        TextOutSimple(text, (m_PlotLeft + m_PlotRight) / 2 - tw / 2, captionY, colour, platform::kTransparentBack,
                      Font(), h, dc);
        captionY += th + 2;
    };
    caption(m_Text2);
    if (m_Printing)
        caption(QStringLiteral("Correlation Coefficient (r): %1  R-Squared: %2")
                    .arg(CorrelationText(m_Correlation), CorrelationText(m_RSquared)));
}
