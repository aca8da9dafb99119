// The long report on PDF pages: a table line per subgroup (w = 18 units)
// with the range plot from 1440 to 1800 and the average plot from 1872 to
// 2352 beside it.
#include "charts/print/LongReport.h"
#include "tests/charts/print/TablePages.h"

#include <cmath>
#include <map>

using namespace tablepages;

namespace {

constexpr int w = 18;
constexpr int kRangeLeft = 1440, kRangeRight = 1800, kAverageLeft = 1872, kAverageRight = 2352;

class LongReport : public TablePage {
protected:
    void SetUp() override
    {
        TablePage::SetUp();
        Fields({{"Date", "Date", "10,IR"},
                {"Time", "Date", "11,IR"},
                {"Sample 1", "sample", "10,IR"},
                {"Lot Ctrl #", "text", "10,PR"},
                {"Notes", "text", "30,R"},
                {"Other 2", "text", "30,R"},
                {"Invalidated", "text", "1,IR"}});
        m_Stats.m_SgSizeUsed = 5;
        m_Stats.m_MovingWindow = 1;
        m_Stats.m_UCL = 10.3;
        m_Stats.m_CentreLine = 10.0;
        m_Stats.m_LCL = 9.7;
        m_Stats.m_UCLR = 0.5;
        m_Stats.m_CentreLineR = 0.2;
        m_Stats.m_LCLR = 0.0;
    }

    // A subgroup with its plotted values; `valid` false invalidates it.
    void Add(double upper, double lower, bool valid = true, const QString& notes = "")
    {
        const int n = m_Doc.m_NumSgs + 1;
        Subgroup({"10/25/2004", QString::asprintf("%02d:%02d:00", n / 60, n % 60), QString("L%1").arg(n), notes,
                  "Shift B", valid ? "N" : "Y"},
                 {upper});
        m_Stats.m_UpperValues.push_back(upper);
        m_Stats.m_LowerValues.push_back(lower);
        m_Stats.m_SgValid.push_back(valid);
        m_Stats.m_NumSgs = m_Doc.m_NumSgs;
    }

    void AddMany(int count)
    {
        for (int i = 0; i < count; ++i)
            Add(10.0, 0.2);
    }

    void PrintReport(const QList<int>& pages, QChar letter = 'X')
    {
        Print(pages, [&](int page, const chartprint::PrintLayout& layout, platform::DeviceContext* dc) {
            chartprint::LongReportInput in;
            in.layout = &layout;
            in.font = "Arial";
            in.page = page;
            in.numSgs = m_Doc.m_NumSgs;
            in.chartLetter = letter;
            in.doc = &m_Doc;
            in.stats = &m_Stats;
            in.app = &m_App;
            chartprint::DrawLongReportPage(in, dc);
        });
    }

    // The subgroup numbers on a page by their row.
    std::map<int, int> NumberRows(int pdfPage) const
    {
        std::map<int, int> rows;
        for (int k = 1; k <= 70; ++k)
            for (const QString& word : RowWords(pdfPage, k, 0, 5 * w + 2))
                if (bool ok = false; word.toInt(&ok), ok)
                    rows[word.toInt()] = k;
        return rows;
    }

    // The centres of the plotted points (black runs at least 9 units wide)
    // on the line of table row k, within left..right.
    static QList<int> PointsOn(const QImage& page, int y, int left, int right)
    {
        QList<int> centres;
        int run = 0;
        for (int x = left; x <= right + 1; ++x) {
            if (x <= right && Ink(page, x, y)) {
                ++run;
                continue;
            }
            if (run >= 9)
                centres << x - 1 - (run - 1) / 2;
            run = 0;
        }
        return centres;
    }

    // Half-way between the rows of line k of a table whose headings stand on row s + 1.
    static int PointY(int s, int k) { return (Row(s + 2 + k) + Row(s + 3 + k)) / 2; }

    static int Expected(double v, double low, double high, int left, int right)
    {
        return int((v - low) / (high - low) * (right - left) + left);
    }
};

TEST_F(LongReport, FortyLinesOnThePageOneThenFiftyOnEach)
{
    AddMany(95);
    PrintReport({1, 2, 3});
    const std::map<int, int> page1 = NumberRows(1), page2 = NumberRows(2), page3 = NumberRows(3);
    ASSERT_EQ(page1.size(), 40u);
    EXPECT_EQ(page1.begin()->first, 1);
    EXPECT_EQ(page1.begin()->second, 27);
    EXPECT_EQ(page1.rbegin()->first, 40);
    EXPECT_EQ(page1.rbegin()->second, 66);
    ASSERT_EQ(page2.size(), 50u);
    EXPECT_EQ(page2.begin()->first, 41);
    EXPECT_EQ(page2.begin()->second, 17);
    EXPECT_EQ(page2.rbegin()->first, 90);
    EXPECT_EQ(page2.rbegin()->second, 66);
    EXPECT_EQ(page3, (std::map<int, int>{{91, 17}, {92, 18}, {93, 19}, {94, 20}, {95, 21}}));

    // The number ends at 5w, the date, time and lot number in their columns.
    const Placed first = Phrase("91", 3).value_or(Placed{});
    EXPECT_NEAR(first.right, 5 * w, 3);
    EXPECT_EQ(RowWords(3, 17, 8 * w - 2, 48 * w - 2),
              (QStringList{"10/25/2004", "01:31:00", "0.200", "10.000"}));
    EXPECT_EQ(RowWords(3, 16, 0, 75 * w), (QStringList{"SG", "Date", "Time", "Range", "Average", "c", "LCN", "Notes"}));
    EXPECT_EQ(RowWords(3, 17, 50 * w - 2, 61 * w - 2), QStringList{"L91"});
}

TEST_F(LongReport, WithoutSubgroupsThePageHasItsHeadingsAndFlatFrames)
{
    PrintReport({1});
    EXPECT_EQ(RowWords(1, 26, 0, 75 * w), (QStringList{"SG", "Date", "Time", "Range", "Average", "c", "LCN", "Notes"}));
    EXPECT_EQ(RowWords(1, 25, 80 * w, 2400), (QStringList{"Ranges", "Averages"}));
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    for (int x : {1600, 2100})
        EXPECT_FALSE(Ink(page, x, Row(28))) << "no frame below the headings at " << x;
}

TEST_F(LongReport, MovingWindowOfThree)
{
    m_Stats.m_SgSizeUsed = 1;
    m_Stats.m_MovingWindow = 3;
    Add(stats::kNoUpperPoint, stats::kNoLowerPoint);
    Add(stats::kNoUpperPoint, stats::kNoLowerPoint);
    Add(10.1, 0.3);
    Add(10.0, 0.2);
    PrintReport({1});
    // The two headings run into each other at this font size.
    EXPECT_EQ(RowWords(1, 26, 25 * w, 47 * w).join(""), "MovingRgeMovingAvg");
    EXPECT_NEAR(Phrase("Moving").value_or(Placed{}).left, 30 * w, 3);
    const Placed ranges = Phrase("Moving Ranges (3)").value_or(Placed{});
    const Placed averages = Phrase("Moving Averages (3)").value_or(Placed{});
    EXPECT_NEAR(ranges.left, 83 * w, 3);
    EXPECT_NEAR(averages.left, 109 * w, 3);
    EXPECT_NEAR(ranges.top, Row(25), 4);

    for (int k : {0, 1})
        EXPECT_TRUE(RowWords(1, 27 + k, 25 * w, 47 * w).isEmpty()) << "no figure on line " << k;
    EXPECT_EQ(RowWords(1, 29, 25 * w, 47 * w), (QStringList{"0.300", "10.100"}));
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    for (int k : {0, 1}) {
        EXPECT_TRUE(PointsOn(page, PointY(25, k), kRangeLeft, kRangeRight).isEmpty()) << k;
        EXPECT_TRUE(PointsOn(page, PointY(25, k), kAverageLeft, kAverageRight).isEmpty()) << k;
    }
    EXPECT_EQ(PointsOn(page, PointY(25, 2), kAverageLeft, kAverageRight).size(), 1);
}

TEST_F(LongReport, MarksInvalidatedSubgroupsNotesAndJoins)
{
    Add(10.0, 0.2, true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    Add(10.5, 0.2);  // above the UCL
    Add(10.1, 0.7);  // range above its UCL
    Add(10.4, 0.6);  // both: the average's mark wins
    Add(9.85, 0.3, false);
    Add(10.1, 0.2);
    PrintReport({1});
    const struct {
        int line;
        QStringList number, mark;
    } lines[] = {
        {0, {"1"}, {}}, {1, {"2"}, {"X"}}, {2, {"3"}, {"R"}}, {3, {"4"}, {"X"}}, {4, {"5", "inv"}, {}}, {5, {"6"}, {}},
    };
    for (const auto& l : lines) {
        EXPECT_EQ(RowWords(1, 27 + l.line, 0, 8 * w - 2), l.number) << l.line;
        EXPECT_EQ(RowWords(1, 27 + l.line, 48 * w - 2, 50 * w - 2), l.mark) << l.line;
    }
    // The notes, cut at 20 characters, take smaller type and then end in
    // "..." before the next column.
    const QStringList notes = RowWords(1, 27, 61 * w - 2, 71 * w - 2);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].endsWith("...")) << notes[0].toStdString();
    EXPECT_TRUE(QString("ABCDEFGHIJKLMNOPQRST").startsWith(notes[0].chopped(3))) << notes[0].toStdString();
    EXPECT_GT(notes[0].size(), QString("ABCDEFG...").size()) << "smaller type keeps more";
    EXPECT_EQ(RowWords(1, 27, 71 * w - 2, 80 * w), (QStringList{"Shift", "B"}));

    // Averages 9.7 to 10.5 with the limits: step 0.04 (> 0.8 / 24), the
    // scale from 9.56 (239 steps) over 26 steps to 10.60.
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    const double averages[] = {10.0, 10.5, 10.1, 10.4, 9.85, 10.1};
    int x[6];
    for (int k = 0; k < 6; ++k) {
        x[k] = Expected(averages[k], 9.56, 10.60, kAverageLeft, kAverageRight);
        const QList<int> points = PointsOn(page, PointY(25, k), kAverageLeft, kAverageRight);
        ASSERT_EQ(points.size(), 1) << k;
        EXPECT_NEAR(points[0], x[k], 1) << k;
    }
    // Ranges to 0.7: step 0.1, the scale 0 to 1.
    const QList<int> range = PointsOn(page, PointY(25, 2), kRangeLeft, kRangeRight);
    ASSERT_EQ(range.size(), 1);
    EXPECT_NEAR(range[0], Expected(0.7, 0, 1.0, kRangeLeft, kRangeRight), 1);

    // The join passes the invalidated point by: from line 3 to line 5.
    const int y4 = PointY(25, 4);
    EXPECT_TRUE(Ink(page, (x[3] + x[5]) / 2, y4) || Ink(page, (x[3] + x[5]) / 2 + 1, y4)) << "the join 4 to 6";
    const int between = (PointY(25, 4) + PointY(25, 5)) / 2;
    for (int dx = -2; dx <= 2; ++dx)
        EXPECT_FALSE(Ink(page, (x[4] + x[5]) / 2 + dx, between)) << "no join from the invalidated point";
}

// Traceability texts at their full width (a lot number of 20 characters,
// notes of 40, another text of 30), in wide capitals: on every line each
// ends before the next column and the last before the range plot, cut
// there or ending in "...", and no word stands on a plot.
TEST_F(LongReport, FullWidthTextsEndBeforeTheNextColumnAndThePlots)
{
    const QString lot = "LOT-W2004-MM10-25-WA", notes = "WORN INSERT MM-4411 REPLACED, W GAUGE OK",
                  other = "MAXIMILIAN WOLFENBERG, SHIFT W";
    ASSERT_EQ(lot.size(), 20);
    ASSERT_EQ(notes.size(), 40);
    ASSERT_EQ(other.size(), 30);
    for (int i = 1; i <= 3; ++i) {
        Subgroup({"10/25/2004", QString::asprintf("00:%02d:00", i), lot, notes, other, "N"}, {10.0});
        m_Stats.m_UpperValues.push_back(10.0 + i / 10.0 - 0.2);
        m_Stats.m_LowerValues.push_back(0.2 * i);
        m_Stats.m_SgValid.push_back(true);
    }
    m_Stats.m_NumSgs = m_Doc.m_NumSgs;
    PrintReport({1});
    const struct {
        int left, right;
        QString text;
    } columns[] = {{50 * w, 61 * w, lot}, {61 * w, 71 * w, notes}, {71 * w, kRangeLeft, other}};
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        const int top = Row(27 + line) - 6, bottom = Row(28 + line) - 6;
        for (const auto& column : columns) {
            QStringList shown;
            for (const testing_support::WordBox& word : Words(1)) {
                if (Unit(word.yMin) < top || Unit(word.yMin) >= bottom || Unit(word.xMin) < column.left - 2 ||
                    Unit(word.xMin) >= column.right - 2)
                    continue;
                EXPECT_LT(Unit(word.xMax), column.right) << word.word.toStdString();
                shown << word.word;
            }
            const QString text = shown.join(' ');
            ASSERT_FALSE(text.isEmpty()) << column.text.toStdString();
            EXPECT_TRUE(text.endsWith("...")) << text.toStdString();
            EXPECT_TRUE(column.text.startsWith(text.chopped(3))) << text.toStdString();
        }
        EXPECT_EQ(WordsIn(1, kRangeLeft - 2, top, kAverageRight + 2, bottom), QStringList{}) << "on the plots";
    }
}

TEST_F(LongReport, AttributeDataHasNoRangeFiguresNorRangePlot)
{
    m_Doc.m_AttributeFlag = 1;
    m_Stats.m_UCL = 0.2;
    m_Stats.m_CentreLine = 0.1;
    m_Stats.m_LCL = 0.0;
    Add(0.12, 0.5);
    Add(0.25, 0.5);
    PrintReport({1}, 'P');
    EXPECT_EQ(RowWords(1, 26, 0, 75 * w), (QStringList{"SG", "Date", "Time", "Average", "c", "LCN", "Notes"}));
    EXPECT_EQ(RowWords(1, 27, 25 * w, 50 * w - 2), QStringList{"0.120"});
    EXPECT_EQ(RowWords(1, 28, 25 * w, 50 * w - 2), (QStringList{"0.250", "X"}));
    const Placed title = Phrase("P Chart").value_or(Placed{});
    EXPECT_NEAR(title.left, 114 * w, 3);
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    for (int x = kRangeLeft + 60; x < kRangeRight + 20; ++x)
        ASSERT_FALSE(Ink(page, x, PointY(25, 0))) << x;
    EXPECT_EQ(PointsOn(page, PointY(25, 1), kAverageLeft, kAverageRight).size(), 1);
}

// Attribute subgroups of different sizes, each by the limits drawn at it:
// 0.105 above its own 0.0793 (n 200) takes the "X" though under the last
// subgroup's 0.1438 (n 30); 0.100 under its own 0.1183 (n 30) takes none
// though above the last subgroup's 0.0630.
TEST_F(LongReport, AnAttributeSubgroupIsMarkedByItsOwnLimits)
{
    const struct {
        std::vector<double> p, ucl;
        int marked;  // 0-based line, -1 none
    } cases[] = {
        {{0.02, 0.03, 0.025, 0.105, 0.0333}, {0.0793, 0.0793, 0.0793, 0.0793, 0.1438}, 3},
        {{0.02, 0.03, 0.100, 0.025, 0.035}, {0.0630, 0.0630, 0.1183, 0.0630, 0.0630}, -1},
    };
    for (const auto& c : cases) {
        m_Stats = stats::StatisticsBlock{};
        SetUp();
        m_Doc.m_AttributeFlag = 1;
        m_Stats.m_CentreLine = 0.038;
        m_Stats.m_LCL = 0.0;
        for (double p : c.p)
            Add(p, 0.5);
        m_Stats.m_SgUCL = c.ucl;
        m_Stats.m_SgLCL.assign(c.ucl.size(), 0.0);
        m_Stats.m_UCL = c.ucl.back();
        PrintReport({1}, 'P');
        for (int line = 0; line < int(c.p.size()); ++line)
            EXPECT_EQ(RowWords(1, 27 + line, 48 * w - 2, 50 * w - 2).contains("X"), line == c.marked) << line;
    }
}

// Steps past the largest of the table go on tenfold; the range plot starts
// from its upper limit, so it has a scale without any range.
TEST(LongReportScale, EveryRangeGetsAStep)
{
    const struct {
        std::vector<double> lower;
        double uclR;
        double step;
    } cases[] = {
        {{600000.0}, 0.0, 100000.0},
        {{2500000.0, 10.0}, 0.0, 400000.0},
        {{stats::kNoLowerPoint}, 3.0, 0.4},
        {{stats::kNoLowerPoint}, -1.0, 1e-5},
        {{0.7, stats::kNoLowerPoint}, 0.5, 0.1},
    };
    for (const auto& c : cases) {
        stats::StatisticsBlock s;
        s.m_LowerValues = c.lower;
        s.m_UCLR = c.uclR;
        const chartprint::MiniScale scale = chartprint::RangeScale(s, int(c.lower.size()), 11);
        EXPECT_EQ(scale.low, 0.0);
        EXPECT_EQ(scale.intervals, 10);
        EXPECT_NEAR(scale.step, c.step, c.step * 1e-6) << c.lower[0];
    }
    stats::StatisticsBlock s;
    s.m_UpperValues = {0.0, 3000000.0};
    const chartprint::MiniScale wide = chartprint::AverageScale(s, 2, 27, false);
    EXPECT_NEAR(wide.step, 200000.0, 1e-3) << "3,000,000 over 24 intervals";
    EXPECT_LE(wide.low, 0.0);
    EXPECT_GE(wide.High(), 3000000.0);
}

// Averages and ranges near 1E300 in "%f": the figures and the scale ends
// keep to their columns in exponent form of three digits or more, and no
// two words meet.
TEST_F(LongReport, FiguresNear1E300KeepToTheirColumns)
{
    m_Doc.m_FmtCalcs = m_Doc.m_FmtScale = "%f";
    m_Stats.m_UCL = 1.0593e300;
    m_Stats.m_CentreLine = 1.0298e300;
    m_Stats.m_LCL = 1.0002e300;
    m_Stats.m_UCLR = 2.1e298;
    m_Stats.m_CentreLineR = 1e298;
    for (double v : {1.0002e300, 1.0298e300, 1.0593e300, 1.0301e300})
        Add(v, 1.2345e298);
    PrintReport({1});
    const QRectF area(18, 18, 612 - 36, 792 - 36);
    // The heading "ooc" stands letter above letter half a line apart: the
    // boxes of those letters overlap in their empty ascent, not in ink.
    QList<testing_support::WordBox> words = testing_support::WordsOf(Pdf());
    words.removeIf([](const testing_support::WordBox& w) { return w.word == "o" || w.word == "c"; });
    const QStringList faults = testing_support::Collisions(words, 1, area);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // Each average and range reads to three digits at least.
    for (double v : {1.0002e300, 1.0298e300, 1.0593e300, 1.0301e300, 1.2345e298}) {
        bool found = false;
        for (const testing_support::WordBox& word : Words(1))
            found = found || (word.word.contains("E+") && std::fabs(word.word.toDouble() / v - 1) < 5e-3);
        EXPECT_TRUE(found) << v;
    }
}

} // namespace
