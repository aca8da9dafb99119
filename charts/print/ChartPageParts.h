#pragma once
// The parts of a printed chart page that have code of their own: the
// statistics summary box of page 1, the subgroup listing of the pages after
// it, the blank data form, the data table of the long report and the charts.
// The chart view calls each at its place on the page; a part left empty
// draws nothing.
#include "platform/draw/DeviceContext.h"

#include <functional>

namespace chartprint {

struct ChartPageParts {
    using Part = std::function<void(platform::DeviceContext* dc)>;
    Part statisticsBox;
    Part subgroupListing;
    Part blankForm;
    // The long report's table of the page being printed.
    std::function<void(platform::DeviceContext* dc, int page)> dataTable;
    Part charts;
};

} // namespace chartprint
