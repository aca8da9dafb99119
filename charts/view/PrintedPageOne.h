#pragma once
// What the chart view prints on the first page besides the header: the
// statistics summary box, the blank data form and the charts themselves,
// drawn by the view's engine on the printer from the statistics of the
// last drawing on the screen.
class CQuorinChart;

namespace chartview {

void AttachPageOneParts(CQuorinChart& chart);

} // namespace chartview
