#pragma once
// The details of one subgroup as the subgroup information window shows
// them: the fields marked "I" with their values, and the subgroup's
// statistics chosen for the pop-up window, as two texts of matching lines.
#include <QRect>
#include <QString>

struct AppState;
class CQuorinDoc;

namespace chartview {

struct SubgroupPanel {
    QString titles; // one line per entry, each ended by "\n"
    QString values;
    int count = 0;  // lines of the panel
};

// The panel of subgroup `number` (1-based, oldest first) of `doc`; the
// application gives the date style, the special options and the time form.
SubgroupPanel BuildSubgroupPanel(const CQuorinDoc& doc, int number, const AppState& app);

// Where the window of `size` goes beside the chart window `chart` within
// `client` (the area that holds the chart's frame), in screen coordinates:
// left of the chart when half the window fits there, else right of it,
// else at the client's left edge; centred on the chart vertically.
QPoint InfoWindowPosition(QSize size, const QRect& chart, const QRect& client);

} // namespace chartview
