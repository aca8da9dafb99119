// The first printed page of a chart window whole: the statistics box, the
// charts drawn by the engine with their printed titles, the histogram
// page's statistics line, the attribute chart with its Pareto chart, and
// the blank data sheet.
#include "charts/graph/GraphScale.h"
#include "tests/app/charts_view/ChartPrintFixture.h"

namespace {

using namespace chartviewtest;

// Prints or previews a chart and reads the page back as texts with their places. A test opens a
// characteristic, sets fields on the application, the document or the chart, prints, and then asks
// Has, Phrase or LineStarting what stands where. A setting that the window must take up after it
// has opened goes through UpdateAllViews and Paint before printing, as Turn does. The histogram
// tests depend on that order, because the printed chi-squared is the one the last screen drawing
// left in the chart.
class PrintedChartsTest : public ChartPrintTest {
protected:
    // The chart repainted as another kind of chart.
    void Turn(CQuorinChart* chart, const QString& type)
    {
        chart->m_ChartType = type;
        m_Doc->UpdateAllViews(nullptr);
        Paint(chart);
    }

    // Any ink leaning to green on the page: on a printed histogram page only
    // the points within the tolerance are green.
    static bool AnyGreen(const QImage& page)
    {
        // Looks at every second pixel both ways, a quarter of the page, so a green mark one pixel
        // wide can be missed; the points looked for are larger.
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2) {
                const QColor c = page.pixelColor(x, y);
                // Green must lead both other channels by more than 60: (0, 128, 0) leads by 128
                // and counts, while grey, white and yellow (255, 255, 0) lead by 0 and do not.
                if (c.green() - std::max(c.red(), c.blue()) > 60)
                    return true;
            }
        return false;
    }
};

TEST_F(PrintedChartsTest, PageOneCarriesTheStatisticsBoxAndBothCharts)
{
    CQuorinChart* chart = OpenWith(30);
    ASSERT_NE(chart, nullptr);
    Preview();
    const QStringList texts = Texts();
    for (const char* heading : {"Specifications", "Central Tendency", "Dispersion", "Distribution", "Capability",
                                "Prediction"})
        EXPECT_TRUE(Has(heading)) << heading;
    EXPECT_TRUE(Has("Averages"));
    EXPECT_TRUE(Has("Ranges"));
    const stats::StatisticsBlock& s = chart->Statistics();
    const Placed mean = LineStarting("Mean:");
    // The printed mean must be the chart's own grand centre rounded to three decimals, so page and
    // window cannot drift apart.
    EXPECT_TRUE(mean.text.contains(QString::asprintf("%.3f", s.m_GrandCentre))) << mean.text.toStdString();
    // Both plots lie below the included-subgroups block, the lower under the upper.
    const Placed upper = Phrase("Averages").value_or(Placed{});
    // A phrase not found yields an empty Placed rather than a read of an empty optional; the Has
    // checks above then report which title is missing.
    const Placed lower = Phrase("Ranges").value_or(Placed{});
    EXPECT_GT(upper.top, chart->m_PrintLayout.Row(22));
    // The 300 units of distance rule out two titles side by side or two plots drawn over each
    // other.
    EXPECT_GT(lower.top, upper.top + 300);
    EXPECT_FALSE(Has("Pareto Chart"));
}

// Without a subgroup nothing was measured: the prediction gives no share,
// in percent or in parts per million; its labels stand alone.
TEST_F(PrintedChartsTest, WithoutSubgroupsThePredictionGivesNoShare)
{
    ASSERT_NE(OpenWith(0), nullptr);
    for (const QString& options : {QString(), QString("PRED=PPM")}) {
        SCOPED_TRACE(options.toStdString());
        // Set after the chart has opened: the same document is printed twice, and the second page
        // must follow the changed option.
        m_App.m_SpecialOptions = options;
        Print();
        const bool ppm = !options.isEmpty();
        EXPECT_EQ(Has("Prediction (PPM)"), ppm);
        // The last label keeps its percent sign in both lists; only the three out-of-specification
        // labels change with the unit.
        const QStringList labels = ppm ? QStringList{"Above USL:", "Below LSL:", "Out of Spec:", "% in Spec:"}
                                       : QStringList{"% Above USL:", "% Below LSL:", "% Out of Spec:", "% in Spec:"};
        for (const QString& label : labels) {
            const Placed line = LineStarting(label);
            // Compares the whole line, not its start, so any figure printed after the label fails.
            EXPECT_EQ(line.text, label);
        }
        // 100.00 and 1000000 are the full share in percent and in parts per million, which an
        // empty count must not turn into.
        for (const QString& text : Texts())
            EXPECT_FALSE(text.contains("100.00") || text.contains("1000000")) << text.toStdString();
    }
}

struct TitleCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    QString options;
    bool median;
    int pick;
    QStringList shown;
    QStringList absent;
};

class PrintedTitles : public PrintedChartsTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(PrintedTitles, NameEachChart)
{
    const TitleCase& c = GetParam();
    // The options are in place before the chart opens, whereas the median mode and the picked
    // sample change under an open window, hence the update and repaint before printing.
    m_App.m_SpecialOptions = c.options;
    CQuorinChart* chart = OpenWith(30);
    ASSERT_NE(chart, nullptr);
    m_App.m_MedianMode = c.median;
    m_Doc->m_PickSample = c.pick;
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);
    Print();
    for (const QString& title : c.shown)
        EXPECT_TRUE(Has(title)) << title.toStdString() << " in " << Texts().join(" | ").toStdString();
    for (const QString& title : c.absent)
        EXPECT_FALSE(Has(title)) << title.toStdString();
}

// The first case sets both median mode and a picked sample, and the picked sample decides the
// title. In the last, XBARS=1 puts Std Dev where Ranges would stand.
INSTANTIATE_TEST_SUITE_P(
    Charts, PrintedTitles,
    testing::Values(TitleCase{"median_pick_2", "", true, 2, {"Averages (sample 2 only)"}, {"Medians"}},
                    TitleCase{"median", "", true, 0, {"Medians", "Ranges"}, {}},
                    TitleCase{"std_dev", "XBARS=1", false, 0, {"Averages", "Std Dev"}, {"Ranges"}}),
    [](const auto& info) { return std::string(info.param.name); });

// All samples alike: no spread, no Cp or Cpk. The window, the printed page
// and the Long Report's page say "Undefined" alike, never 0.000.
TEST_F(PrintedChartsTest, ZeroSpreadIsUndefinedInTheWindowThePageAndTheLongReport)
{
    AddSubgroups(kKey, 6, 0, kAllSubgroups);
    // Runs before the chart opens, so the chart reads the levelled values. With every sample at
    // 10, the spread is zero both within and between subgroups, and Cp and Cpk would divide by it.
    Sql("UPDATE [" + StoredTableName(kKey) + "] SET [Sample 1] = 10, [Sample 2] = 10, [Sample 3] = 10, "
        "[Sample 4] = 10, [Sample 5] = 10");
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    platform::RecordingDC window(chart->size());
    chart->OnDraw(window);
    EXPECT_NE(window.FindText("Cp = Undefined"), nullptr);
    EXPECT_NE(window.FindText("Cpk = Undefined"), nullptr);
    for (const bool longReport : {false, true}) {
        m_Doc->m_LongReport = longReport;
        Print();
        // Label and figure are separate texts on the page, so joining them shows that the figure
        // directly follows its label. "Cp: | Undefined" does not match inside "Tol/6SD(Cp): |
        // Undefined", where a bracket stands before the colon, so each figure is checked on its
        // own.
        const QString all = Texts().join(" | ");
        for (const char* figure : {"Tol/6SD(Cp): | Undefined", "Cp: | Undefined", "Cpk: | Undefined"})
            EXPECT_TRUE(all.contains(figure)) << figure << " in " << all.toStdString();
    }
}

TEST_F(PrintedChartsTest, IndividualsWithoutMovingRangesPrintTheUpperChartOnly)
{
    partfiles::Characteristic single(kKey);
    single.sgSize = 1;
    single.style = kAllSubgroups;
    partfiles::AddCharacteristic(m_Part + ".MDB", single);
    QStringList inserts;
    // The values alternate between 10.1 and 9.9, so each moving range is 0.2 and the lower chart
    // has something to plot. The minutes 01 to 20 keep the times distinct.
    for (int i = 1; i <= 20; ++i)
        inserts << partfiles::SubgroupInsert(kKey, "10/25/2004", QString::asprintf("00:%02d:00", i),
                                             {i % 2 ? "10.1" : "9.9"}, "A");
    partfiles::RunSql(m_Part + ".MDB", inserts);
    for (const auto& [options, lower] : {std::pair{"", true}, std::pair{"NOMOVINGRANGE", false}}) {
        m_App.m_SpecialOptions = options;
        CQuorinChart* chart = OpenCharacteristic();
        ASSERT_NE(chart, nullptr);
        Print();
        EXPECT_TRUE(Has("Individuals")) << options;
        EXPECT_EQ(Has("Moving Ranges"), lower) << options;
        // Closes the first pass's chart so that the second opens the characteristic anew with its
        // own option in force.
        CloseAllWindows();
        Settle();
    }
}

TEST_F(PrintedChartsTest, AnNpChartWarnsWhenSubgroupSizesVary)
{
    CQuorinChart* chart = OpenWith(3);
    ASSERT_NE(chart, nullptr);
    SetAttributeSubgroups(*m_Doc, {{"Scratch", 2}, {"Dent", 5}, {"Scratch", 4}});
    m_Doc->m_SgValues[3] = 40.0; // the second subgroup has 40 pieces
    Turn(chart, "N");
    Print();
    EXPECT_TRUE(Has("NP Chart (Warning! SG sizes vary!)")) << Texts().join(" | ").toStdString();
    EXPECT_TRUE(Has("Pareto Chart"));
}

TEST_F(PrintedChartsTest, TheAttributeChartPrintsItsPChartAndParetoChart)
{
    CQuorinChart* chart = OpenWith(3);
    ASSERT_NE(chart, nullptr);
    SetAttributeSubgroups(*m_Doc, {{"Scratch", 2}, {"Dent", 5}, {"Scratch", 4}});
    Turn(chart, "P");
    Preview();
    EXPECT_TRUE(Has("P Chart (% non-conforming)"));
    EXPECT_TRUE(Has("Pareto Chart"));
    EXPECT_TRUE(Has("Summary"));
    EXPECT_TRUE(Has("# of N.C.'s:"));
    EXPECT_TRUE(Has("N.C. pieces:")) << Texts().join(" | ").toStdString();
    EXPECT_FALSE(Has("Ranges"));
}

TEST_F(PrintedChartsTest, TheHistogramPagePrintsItsStatisticsLineWithTheLastChiSquared)
{
    CQuorinChart* chart = OpenWith(30);
    ASSERT_NE(chart, nullptr);
    Turn(chart, "H");
    // Taken before printing, as the page must repeat this value.
    const double chi = chart->m_ChiSquared;
    ASSERT_GT(chi, 0.0) << "the screen drawing found one";
    Print();
    const chartprint::PrintLayout& l = chart->m_PrintLayout;
    // 30 subgroups of 5 samples make 150.
    const Placed total = LineStarting("Total Samples: 150");
    EXPECT_NEAR(total.top, l.Row(67), 12);
    EXPECT_NEAR(total.left, 3 * l.w, 3);
    const Placed chiLabel = Phrase("Chi-squared:").value_or(Placed{});
    EXPECT_NEAR(chiLabel.left, 120 * l.w, 3);
    const Placed value = Phrase(QString::asprintf("%.1f", chi)).value_or(Placed{});
    EXPECT_NEAR(value.top, l.Row(68), 12) << "the chi-squared of the screen's drawing";
    EXPECT_TRUE(Has("0 Out of Spec"));
    EXPECT_TRUE(Has("Histogram"));
    EXPECT_TRUE(Has("Traceability"));
    EXPECT_TRUE(Has("Audit date:"));
}

TEST_F(PrintedChartsTest, AHistogramPageWithoutSamplesPrintsAChiSquaredOfNought)
{
    CQuorinChart* chart = OpenWith(1);
    ASSERT_NE(chart, nullptr);
    Turn(chart, "H");
    chart->m_ChiSquared = 5.0; // as a drawing with samples would have left it
    // Emptied after the stale 5.0 is planted, and Turn comes before both because it repaints; the
    // repaint below then has no samples, and the page must show 0.0.
    m_Doc->m_NumSgs = 0;
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);
    Print();
    const Placed chi = LineStarting("Chi-squared:");
    const Placed value = Phrase("0.0").value_or(Placed{});
    EXPECT_NEAR(value.left, 121 * chart->m_PrintLayout.w, 60) << Texts().join(" | ").toStdString();
    EXPECT_NEAR(value.top, chart->m_PrintLayout.Row(68), 12);
    EXPECT_FALSE(Has("5.0"));
}

// At 600 dpi the histogram's points are large enough for the widest printed
// border; they draw without a message.
TEST_F(PrintedChartsTest, AHistogramPreviewAt600DpiDrawsItsPoints)
{
    CQuorinChart* chart = OpenWith(30);
    ASSERT_NE(chart, nullptr);
    Turn(chart, "H");
    platform::ProgramPrinter().setResolution(600);
    Preview();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join(" | ").toStdString();
    // Rendered at 150 dpi whatever the printer's resolution, which keeps the pixel scan short.
    const QImage page = testing_support::PageImage(Pdf(), 150);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(AnyGreen(page)) << "the points within the tolerance";
}

TEST_F(PrintedChartsTest, ABlankDataSheetPreviewsItsForm)
{
    CQuorinChart* chart = OpenWith(30);
    ASSERT_NE(chart, nullptr);
    m_Doc->m_BlankSheetReport = true;
    // Room for 16 blank subgroups after the 30 stored ones numbers the form from 31 to 30 + 16 =
    // 46, the two ends checked below.
    m_Doc->m_BlankSheetRoom = 16;
    Preview();
    EXPECT_TRUE(Has("SG #"));
    EXPECT_TRUE(Has("31"));
    EXPECT_TRUE(Has("46"));
    for (const char* label : {"Time", "Sample 1", "Sample 5", "Sum", "Average", "Range"})
        EXPECT_TRUE(Has(label)) << label;
    EXPECT_FALSE(Has("Subgroups Included In Report:"));
    EXPECT_TRUE(Has("Averages"));
    EXPECT_TRUE(Has("Ranges"));
    // The charts move down under the form.
    const Placed range = LineStarting("Range");
    EXPECT_GT(Phrase("Averages").value_or(Placed{}).top, range.top);
}

TEST_F(PrintedChartsTest, AnAttributeBlankSheetHasTheTallyInPlaceOfThePareto)
{
    CQuorinChart* chart = OpenWith(3);
    ASSERT_NE(chart, nullptr);
    SetAttributeSubgroups(*m_Doc, {{"Scratch", 2}, {"Dent", 5}, {"Scratch", 4}});
    Turn(chart, "P");
    m_Doc->m_BlankSheetReport = true;
    m_Doc->m_BlankSheetRoom = 10;
    Preview();
    EXPECT_TRUE(Has("Non-Conformity Details"));
    EXPECT_FALSE(Has("Pareto Chart"));
    EXPECT_TRUE(Has("P Chart (% non-conforming)"));
    EXPECT_TRUE(Has("% NC (np/n)"));
    const Placed scratch = LineStarting("Scratch");
    const Placed dent = LineStarting("Dent");
    // Scratch totals 2 + 4 = 6 against 5 for Dent, although Dent has the largest single count, so
    // the order proves that the tally sorts by sums.
    EXPECT_LT(scratch.top, dent.top) << "largest total first";
}

} // namespace
