// The band limits of CPKGROUPS=, the counting of characteristics by band,
// and the printed summary, customer groups and Pareto chart of a pass.
#include "tests/reports/ReportPdf.h"

#include "document/options/OptionText.h"
#include "reports/cpk/CpkPage.h"
#include "reports/dirreport/ReportPrintJob.h"

#include <functional>
#include <limits>

namespace {

using reportpdf::Placed;

// 6300 / 70 = 90 device units, matching the LINESPERPAGE=070 that the fixture sets.
constexpr int kReportLine = reportpdf::kTall / 70;

// The name is found in any letter case and after other options. Without the closing comma, or with
// one slash instead of two, none of the given numbers is used and all three limits return to 1.0,
// 1.33 and 2.0.
TEST(CpkBandsTest, CpkGroupsWithTwoSlashesAndAComma)
{
    const struct {
        const char* options;
        double low, middle, high;
    } cases[] = {
        {"CPKGROUPS=1.25/1.50/2.50, ", 1.25, 1.50, 2.50},
        {"X, cpkgroups=1.25/1.50/2.50,Y", 1.25, 1.50, 2.50},
        {"CPKGROUPS=1.25/1.50/2.50", 1.0, 1.33, 2.0},
        {"CPKGROUPS=1.25/2.50, ", 1.0, 1.33, 2.0},
        {"CPKGROUPS=1/2, ", 1.0, 1.33, 2.0},
        {"", 1.0, 1.33, 2.0},
    };
    for (const auto& c : cases) {
        const CpkBands b = ReadCpkBands(options::OptionText(c.options));
        EXPECT_DOUBLE_EQ(b.low, c.low) << c.options;
        EXPECT_DOUBLE_EQ(b.middle, c.middle) << c.options;
        EXPECT_DOUBLE_EQ(b.high, c.high) << c.options;
    }
}

// Valid count and sigma are non-zero, so that cp and cpk alone decide the band unless a test
// changes more.
stats::CpkCharResult Variable(double cp, double cpk, bool oneSided = false)
{
    stats::CpkCharResult r;
    r.validCount = 5;
    r.sigma = 0.1;
    r.cp = cp;
    r.cpk = cpk;
    r.oneSided = oneSided;
    return r;
}

TEST(CpkCountersTest, EachCharacteristicInOneBand)
{
    // The slots run from the highest band down: above high, middle to high, low to middle, below
    // low, undefined. A value on the middle or low limit belongs to the band above it: 1.33 goes
    // to slot 1 and 1.00 to slot 2.
    CpkCounters c;
    const CpkBands bands;
    c.Count(Variable(1.33, 1.33), false, bands);
    c.Count(Variable(1.00, 1.00), false, bands);
    c.Count(Variable(2.00, 2.00), false, bands);   // the high limit: the middle band
    // With a single limit there is no Cp, so the 2.50 is counted as undefined, while the cpk of
    // 0.90 falls below the low limit.
    c.Count(Variable(2.50, 0.90, true), false, bands);
    stats::CpkCharResult flat = Variable(0, 0);
    flat.sigma = 0;
    flat.undefined = true;
    c.Count(flat, false, bands);
    EXPECT_EQ(c.reported, 5);
    EXPECT_EQ(c.cp, (std::array<int, 5>{0, 2, 1, 0, 2}));
    EXPECT_EQ(c.cpk, (std::array<int, 5>{0, 2, 1, 1, 1}));

    CpkCounters a;
    stats::CpkCharResult y;
    y.validCount = 3;
    y.totalPieces = 200;
    // The yield slots have fixed limits and ignore the bands: 0.999 is above 99.5%, 0.995 and 0.98
    // both fall in the second slot, 0.97 in the third and 0.5 in the last.
    for (double yield : {0.999, 0.995, 0.98, 0.97, 0.5}) {
        y.cpk = yield;
        a.Count(y, true, bands);
    }
    // The copy still holds the last yield, 0.5, but must not be counted as one. The yield array
    // has no slot for undefined, so the count goes to the cpk array, and the characteristic still
    // counts as reported.
    stats::CpkCharResult none = y;
    none.totalPieces = 0;
    none.undefined = true;
    a.Count(none, true, bands);
    EXPECT_EQ(a.reported, 6);
    EXPECT_EQ(a.yield, (std::array<int, 4>{1, 2, 1, 1}));
    EXPECT_EQ(a.cpk[CpkCounters::Undefined], 1);
}

// Samples near the limits of a double overflow the sums: a figure that is
// not finite has no band.
TEST(CpkCountersTest, AFigureThatIsNotFiniteCountsAsUndefined)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    CpkCounters c;
    const CpkBands bands;
    stats::CpkCharResult overflowed = Variable(0.0, nan);
    overflowed.sigma = inf;
    c.Count(overflowed, false, bands);
    // A NaN in cp does not spoil cpk: 1.5 still counts in the band from 1.33 to 2.0.
    c.Count(Variable(nan, 1.5), false, bands);
    // The reverse does not hold: an infinite cpk makes the finite cp of 1.5 count as undefined
    // too, which brings that slot to 3.
    c.Count(Variable(1.5, -inf), false, bands);
    EXPECT_EQ(c.reported, 3);
    EXPECT_EQ(c.cp, (std::array<int, 5>{0, 0, 0, 0, 3}));
    EXPECT_EQ(c.cpk, (std::array<int, 5>{0, 1, 0, 0, 2}));

    CpkCounters a;
    stats::CpkCharResult y;
    y.validCount = 3;
    y.totalPieces = inf;
    y.cpk = nan;
    a.Count(y, true, bands);
    EXPECT_EQ(a.yield, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(a.cpk[CpkCounters::Undefined], 1);
}

TEST(CpkParetoTest, TopCountFromPareto2)
{
    // Without the option the count is 10. Zero is a value of its own and does not mean the
    // default; 75 is still accepted, and 76 falls back to 10.
    const struct {
        const char* options;
        int top;
    } cases[] = {{"", 10}, {"PARETO2=000", 0}, {"PARETO2=003", 3}, {"PARETO2=075", 75}, {"PARETO2=076", 10}};
    for (const auto& c : cases)
        EXPECT_EQ(ParetoTopCount(options::OptionText(c.options)), c.top) << c.options;
}

class CpkSummaryPdfTest : public reportpdf::ReportPdfTest {
protected:
    // Prints a page with the header, an empty table and whatever draw adds. The word list is
    // cleared first because Words() reads the PDF only while the list is empty; without that a
    // second print would be checked against the words of the first. The job must end before the
    // words are read.
    void Print(CpkPass pass, const std::function<void(CpkPage&)>& draw)
    {
        m_Words.clear();
        reports::ReportPrintJob job;
        ASSERT_TRUE(job.Start("QDZ DIR Report"));
        const options::OptionText options(m_App.m_SpecialOptions.toStdString());
        CpkPage page(job.Dc(), m_App.m_PrinterFont, reports::ReadReportMetrics(job.PrintableSize(), options),
                     {m_App.m_ReportTitle, "/srv/parts/", "All Subgroups"}, {"%6.3f", "%6.3f", false, 1.0});
        page.PrintDirReportHeader(pass);
        page.PrintRows({}, pass);
        draw(page);
        job.End();
    }

    // The word printed on the line of `label`, starting from x to 60 units
    // right of it.
    QString On(const QString& label, int x) const
    {
        const double top = Top(label);
        for (const reportpdf::WordBox& w : Words()) {
            // The boxes from the PDF are converted to device units first, the unit of the column
            // positions and of Top().
            const double left = testing_support::DeviceUnit(w.xMin);
            if (std::abs(testing_support::DeviceUnit(w.yMin) - top) < 2 && left >= x - 1 && left < x + 60)
                return w.word;
        }
        return {};
    }

    static constexpr int kCpX = 2724;            // column 5
    // Halfway between columns 5 and 6: (2724 + 3107) / 2 = 2915 in whole units.
    static constexpr int kCpkX = (2724 + 3107) / 2;
};

TEST_F(CpkSummaryPdfTest, TheVariableSummaryCountsByCpAndCpk)
{
    // Limits other than the defaults show that counting and labels both follow them. The upper end
    // of a label is the next limit less 0.01, so 2.50 gives "1.50 through 2.49". Cp 2.40 and 1.40
    // fall in the second and third bands, cpk 2.10 and 1.10 in the second and the lowest.
    const CpkBands bands{1.25, 1.50, 2.50};
    CpkCounters c;
    c.Count(Variable(1.40, 1.10), false, bands);
    c.Count(Variable(2.40, 2.10), false, bands);
    Print(CpkPass::Variable, [&](CpkPage& page) { page.PrintSummary(CpkPass::Variable, c, bands); });
    const struct {
        const char* label;
        const char* cp;
        const char* cpk;
    } lines[] = {{"Total Reported:", "2", "2"},     {"Greater than 2.50:", "0", "0"}, {"1.50 through 2.49:", "1", "1"},
                 {"1.25 through 1.49:", "1", "0"}, {"Below 1.25:", "0", "1"},         {"Undefined:", "0", "0"}};
    // Starting one line below the heading puts the first label two lines under it; each later
    // label is one line below the one before.
    double previous = Top("Capability Summary") + kReportLine;
    for (const auto& line : lines) {
        EXPECT_NEAR(Top(line.label) - previous, kReportLine, 2) << line.label;
        previous = Top(line.label);
        EXPECT_EQ(On(line.label, kCpX), line.cp) << line.label;
        EXPECT_EQ(On(line.label, kCpkX), line.cpk) << line.label;
    }
    EXPECT_EQ(On("Capability Summary", kCpX), "Cp");
    EXPECT_EQ(On("Capability Summary", kCpkX), "Cpk");
    EXPECT_NEAR(Phrase("Total Reported:").value_or(Placed{}).left, (1476 + 2051) / 2, 1);
}

TEST_F(CpkSummaryPdfTest, TheAttributeSummaryAndTheParetoChart)
{
    CpkCounters c;
    stats::CpkCharResult y;
    y.validCount = 2;
    y.totalPieces = 200;
    y.cpk = 0.985;
    c.Count(y, true, {});
    stats::DefectTally tally;
    // Added with the smaller count first, so that Scratch above Dent on the page proves sorting by
    // count and not by order of entry.
    tally.Add("Dent", 1);
    tally.Add("Scratch", 2);
    Print(CpkPass::Attribute, [&](CpkPage& page) {
        page.PrintSummary(CpkPass::Attribute, c, {});
        // The 3 is the total the shares are taken from: 2 / 3 gives 66.7% and 1 / 3 gives 33.3%.
        // The 10 is the limit named in the heading, even though only two descriptions exist.
        page.PrintPareto(tally, 3, 10);
    });
    const struct {
        const char* label;
        const char* count;
    } lines[] = {{"Total Capabilities reported:", "1"}, {"Greater than 99.5%", "0"}, {"98.0% through 99.5%:", "1"},
                 {"95.0% through 98.0%:", "0"},         {"Below 95.0%:", "0"},       {"Undefined:", "0"}};
    for (const auto& line : lines)
        EXPECT_EQ(On(line.label, kCpX), line.count) << line.label;
    EXPECT_TRUE(Has("Pareto Chart (Top 10 Non-Conformities)"));
    EXPECT_FALSE(Has("Cpk"));
    const Placed scratch = Phrase("Scratch:").value_or(Placed{});
    const Placed dent = Phrase("Dent:").value_or(Placed{});
    EXPECT_LT(scratch.top, dent.top);
    EXPECT_NEAR(scratch.right, 803, 2) << "the description ends at the characteristic column";
    EXPECT_NEAR(Top("2 (66.7%)"), scratch.top, 2);
    EXPECT_NEAR(Top("1 (33.3%)"), dent.top, 2);
    EXPECT_GT(Phrase("2 (66.7%)").value_or(Placed{}).left, Phrase("1 (33.3%)").value_or(Placed{}).left)
        << "the longer bar pushes its count further right";
}

TEST_F(CpkSummaryPdfTest, ADescriptionWithEveryNonConformityShowsAHundred)
{
    stats::DefectTally tally;
    tally.Add("Burr", 4);
    // 4 of 4 prints as 100%, without the decimal that other shares carry.
    Print(CpkPass::Attribute, [&](CpkPage& page) { page.PrintPareto(tally, 4, 3); });
    EXPECT_TRUE(Has("Pareto Chart (Top 3 Non-Conformities)"));
    EXPECT_TRUE(Has("4 (100%)"));
}

TEST_F(CpkSummaryPdfTest, TheCustomerGroups)
{
    std::array<stats::CustomerGroup, stats::kCustomerGroupCount> groups{};
    // Count, sum and sum of squares of the samples 1.0, 1.2, 1.1 and 1.3. The average is 4.6 / 4 =
    // 1.15; the deviation is the root of (5.34 - 4.6 * 4.6 / 4) / 3, or 0.1291. The nearer limit
    // is 2.0, so the capability is 0.85 / (3 * 0.1291) = 2.195.
    groups[0] = {4, 4.6, 1.0 + 1.44 + 1.21 + 1.69, 2.0, 0.0, 2.0, "%7.4f", "%5.2f"};
    Print(CpkPass::Variable, [&](CpkPage& page) { page.PrintCustomerGroups(groups); });
    for (const char* text : {"ID", "OD", "Saw Cut >150", "Saw Cut", "Trim Length", "Wall", "Other",
                             "Total Number of Samples:", "Grand Average:", "Overall Std. Dev.(RMS):",
                             "Specifications (USL):", "Specifications (LSL):", "Overall CPK:", "1.1500",
                             "0.1291", "2.00", "2.195"})
        EXPECT_TRUE(Has(text)) << text << "\n" << Texts().join('|').toStdString();
    EXPECT_NEAR(Phrase("1.1500").value_or(Placed{}).left, 35 * 36, 30);
}

} // namespace
