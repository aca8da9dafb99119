#pragma once
// "Graphs and Layouts" (template 2006): the shift and trend subgroup counts,
// paper sizes, Pareto sizes, chart values and switches, the variable chart,
// trend checking, non-conformity units, the window title bar and the graph
// font size.
#include "setup/prefs/GlobPrfPage.h"
#include "setup/prefs/GlobalPrefValues.h"

class CGlobPrf3 : public GlobPrfPage {
    Q_OBJECT
public:
    enum Id {
        kShiftId = 2201, kTrendId, kPaperTallId, kPaperWideId, kPaperLeftId, kLinesPerPageId, kParetoSizeId,
        kParetoDirSizeId, kRainbowGreenId, kBlankSheetSizeId, kMostRecentId, kNotesFlagFieldId,
        kPrintStatsId, kOutOfSpecRedId, kNoMovingRangeId, kExtendedLineMeanId, kModifiedLineMeanId,
        kPickAndChooseId, kCustomBlankId,
        kFirstVariableChartId,             // X-Bar R, Median, X-Bar S
        kFirstTrendCheckId = 2223,         // X, R, both
        kFirstNonConformitiesId = 2226,    // decimal, percent, PPM
        kFirstTitleBarId = 2229,           // five forms
        kGraphFontId = 2234,
    };

    explicit CGlobPrf3(GlobPrfGraphs& values, QWidget* parent = nullptr);

    GlobPrfGraphs& m_Values;
};
