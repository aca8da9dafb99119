#pragma once
// The statistics input of one repaint, read from the chart's document: the
// field list, and the subgroup values and text records borrowed as they are.
#include "charts/stats/StatisticsInput.h"

#include <QString>

class CQuorinDoc;

namespace chartview {

struct ChartInput {
    stats::StatisticsInput in;
};

// `letter` is the chart's type letter; `specialOptions` and `medianMode`
// are the application's. The document must outlive the result.
void FillChartInput(const CQuorinDoc& doc, QChar letter, const QString& specialOptions, bool medianMode,
                    ChartInput& out);

// The limit choice and d2 of a computation, back into the document.
void StoreLimitMode(CQuorinDoc& doc, const stats::LimitMode& mode, double d2);

// The limit choice the next computation would make, made now: limits just
// written judge a subgroup saved before any chart is computed again.
void FollowEnteredLimits(CQuorinDoc& doc, bool medianMode);

} // namespace chartview
