// The report chosen in a chart window's Chart Options is the one its print
// job prints.
#include "tests/app/charts_view/ChartPrintFixture.h"

#include "platform/ui/DialogTemplate.h"
#include "setup/chartoptions/ChartOptionsDlg.h"

namespace {

using namespace chartviewtest;
using Dlg = CChartOptionsDlg;

constexpr int kChartOptions = 32806;

struct ReportCase {
    const char* name;
    // Control id of the report's radio button in the dialog, clicked before OK.
    int radio;
    int pages;
    // Counted from 1, so page 2 of a two-page job is its last.
    int page;
    QString present; // on that page
    QString absent;  // from that page
};

class ReportChoice : public ChartPrintTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportChoice, ReachesThePrintJob)
{
    const ReportCase& c = GetParam();
    // Set for every case, so the other three reports are also chosen with this option present.
    m_App.m_SpecialOptions = "LONGREPORT=YES";
    ASSERT_NE(OpenWith(41), nullptr);
    // Queued before the command is triggered, because the modal dialog has to be answered while
    // Trigger is still running.
    m_Modals.Then([&](QDialog& d) {
        platform::Control<QAbstractButton>(&d, Dlg::kYesterdayTodayId)->click();
        platform::Control<QAbstractButton>(&d, c.radio)->click();
        return testing_support::PressAndResult(d, platform::kIdOk);
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(kChartOptions));
    EXPECT_EQ(m_Modals.Titles().value(0), "Chart Options");
    // Called without a range, it prints all pages, so the page count below covers the whole
    // report.
    Print();
    EXPECT_EQ(PdfPages(), c.pages);
    EXPECT_TRUE(Has(c.present, c.page)) << Texts(c.page).join('\n').toStdString();
    EXPECT_FALSE(Has(c.absent, c.page)) << Texts(c.page).join('\n').toStdString();
}

// Standard and Long both give two pages; only the swapped texts on page 2, "Subgroup #:" against
// "Averages", tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportChoice,
    ::testing::Values(
        ReportCase{"Standard", Dlg::kStandardReportId, 2, 2, "Subgroup #:", "Averages"},
        ReportCase{"Action", Dlg::kActionReportId, 1, 1, "If the chart on the left shows an", "Page 1 of 2"},
        ReportCase{"BlankDataSheet", Dlg::kBlankSheetId, 1, 1, "Date of Report: 10/26/2004", "Subgroups Included In Report:"},
        ReportCase{"Long", Dlg::kLongReportId, 2, 2, "Averages", "Subgroup #:"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
