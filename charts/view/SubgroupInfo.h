#pragma once
// What the chart view asks of the floating "Subgroup Information" window
// that the main frame holds (platform::FrameServices::SubgroupInfoWindow); that window
// implements it.
#include "charts/view/SubgroupDetail.h"

class SubgroupInfoTarget {
public:
    virtual ~SubgroupInfoTarget() = default;
    // Fills the titles and values, grows the window by the panel's lines,
    // places it beside `chart` within `client` (chartview::InfoWindowPosition)
    // and shows it topmost.
    virtual void ShowPanel(const chartview::SubgroupPanel& panel, const QRect& chart, const QRect& client) = 0;
    // The window's Close: hides it, clears the highlighted subgroup and
    // redraws the linked chart.
    virtual void OnCancel() = 0;
};
