#pragma once
// The statistics summary box of a printed chart's first page: the
// specifications, the control limits of both charts, the distribution, the
// capability indices and the predicted share out of specification of
// variable data; the summary counts and the capability of attribute data;
// the X specifications of a scatter plot or the notes of a histogram page.
// The figures are those the chart computed; the box formats and places them.
#include "charts/print/PrintLayout.h"
#include "charts/stats/StatisticsBlock.h"
#include "platform/draw/DeviceContext.h"

#include <QString>

namespace chartprint {

struct StatisticsBoxInput {
    const PrintLayout* layout = nullptr;
    const stats::StatisticsBlock* stats = nullptr;
    QString font;
    QString chartType;            // the chart's type letter
    bool process = true;          // a control chart or the Rainbow chart
    bool scatter = false;         // the histogram page as a scatter plot
    bool attribute = false;
    bool medianMode = false;
    QString fmtSpecs, fmtCalcs, fmtSamps;
    int modifiedLimits = 0;
    bool sdRms = false;
    int maxSGs = 0;               // 999: no vertical rules
    QString auditDate, inspector, container, labelCheck;
    // The scatter plot's X characteristic, as its document holds it.
    double xUSL = 0.0, xTarget = 0.0, xLSL = 0.0;
};

void DrawStatisticsBox(const StatisticsBoxInput& in, const options::OptionText& options,
                       platform::DeviceContext* dc);

// The decimal tab of a printf format "%w.df": w - d - 1, the characters
// before the decimal point; a missing width or precision counts 0.
int DecimalTabOf(const QString& format);

} // namespace chartprint
