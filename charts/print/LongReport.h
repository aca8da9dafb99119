#pragma once
// The long report: every subgroup of the chart as one line of a table with
// its number, date, time, range, average, out-of-control mark, lot control
// number and notes, and beside the figures two sideways mini-charts of the
// ranges and the averages (or the plotted attribute values), each point on
// the line of its subgroup. 40 subgroups on page 1, 50 on each page after.
#include "charts/print/PrintLayout.h"
#include "platform/draw/DeviceContext.h"

#include <QString>

class CQuorinDoc;
struct AppState;
namespace stats { struct StatisticsBlock; }

namespace chartprint {

// The lines of one page: subgroups first .. first + count - 1 (0-based),
// their headings on grid row topRow + 1.
struct LongReportPage {
    int first = 0;
    int count = 0;
    int topRow = 25;
};
LongReportPage LongReportLines(int page, int numSgs);

// A mini-chart's value axis: `intervals` steps from `low`.
struct MiniScale {
    double low = 0.0;
    double step = 1.0;
    int intervals = 1;
    double High() const { return low + intervals * step; }
};
// The range plot's scale from 0, over all subgroups; its top reaches the
// upper range limit even when no subgroup has a range.
MiniScale RangeScale(const stats::StatisticsBlock& stats, int numSgs, int gridLines);
// The average plot's scale over all subgroups and the limits: centred for
// variable data, from 0 for attribute data.
MiniScale AverageScale(const stats::StatisticsBlock& stats, int numSgs, int gridLines, bool attribute);
// The x of `v` on a plot from `left` to `right`.
int MiniX(double v, const MiniScale& scale, int left, int right);

struct LongReportInput {
    const PrintLayout* layout = nullptr;
    QString font;
    int page = 1;
    int numSgs = 0;            // subgroups in memory
    QChar chartLetter;
    const CQuorinDoc* doc = nullptr;
    const stats::StatisticsBlock* stats = nullptr;
    const AppState* app = nullptr;  // time form
};

void DrawLongReportPage(const LongReportInput& in, platform::DeviceContext* dc);

} // namespace chartprint
