/*
 * Ties the graph page's controls to the GlobPrfGraphs it refers to; loading and storing are left
 * to the base class, which works through the bindings. The values must outlive the page.
 */
#include "setup/prefs/CGlobPrf3.h"

#include "ui_dlg2006.h"

CGlobPrf3::CGlobPrf3(GlobPrfGraphs& values, QWidget* parent)
    : GlobPrfPage("Graphs and Layouts", parent), m_Values(values)
{
    Ui::dlg2006 ui;
    ui.setupUi(this);
    GlobPrfGraphs& v = m_Values;
    PageBindings& b = m_Bindings;
    // These two counts are kept in fields of the application state; the page's other values travel
    // as keywords of the special options.
    b.String(kShiftId, v.m_ShiftSubgroups);
    b.String(kTrendId, v.m_TrendSubgroups);
    b.Digits(kPaperTallId, v.m_PaperTall, 5);
    b.Digits(kPaperWideId, v.m_PaperWide, 5);
    b.Digits(kPaperLeftId, v.m_PaperLeft, 5);
    b.Digits(kLinesPerPageId, v.m_LinesPerPage, 5);
    b.Digits(kParetoSizeId, v.m_ParetoSize, 5);
    b.Digits(kParetoDirSizeId, v.m_ParetoDirSize, 5);
    b.Text(kRainbowGreenId, v.m_RainbowGreen, 5);
    b.Digits(kBlankSheetSizeId, v.m_BlankSheetSize, 5);
    b.Text(kMostRecentId, v.m_MostRecent, 5);
    b.Text(kNotesFlagFieldId, v.m_NotesFlagField, 20);
    b.Flag(kPrintStatsId, v.m_PrintStats);
    b.Flag(kOutOfSpecRedId, v.m_OutOfSpecRed);
    b.Flag(kNoMovingRangeId, v.m_NoMovingRange);
    b.Flag(kExtendedLineMeanId, v.m_ExtendedLineMean);
    b.Flag(kModifiedLineMeanId, v.m_ModifiedLineMean);
    b.Flag(kPickAndChooseId, v.m_PickAndChoose);
    b.Flag(kCustomBlankId, v.m_CustomBlank);
    b.Radio(kFirstVariableChartId, 3, v.m_VariableChart);
    b.Radio(kFirstTrendCheckId, 3, v.m_TrendCheck);
    b.Radio(kFirstNonConformitiesId, 3, v.m_NonConformities);
    // Five buttons from 2229 to 2233; the font list follows at 2234, so another form would need
    // the numbers moved.
    b.Radio(kFirstTitleBarId, 5, v.m_TitleBar);
    b.Index(kGraphFontId, v.m_GraphFont);
}
