// The blank data sheet on a printed page: the row labels of the built-in
// and custom forms, the subgroup numbers over the columns, the rules, and
// the non-conformity tally.
#include "charts/print/BlankDataSheet.h"
#include "tests/charts/print/PrintedPage.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>

using namespace chartprint;
using printedpage::Word;

namespace {

constexpr int kX0 = 240;   // 0.1 W: the grid's left edge
constexpr int kX1 = 2040;  // 0.85 W: its right edge

// Each test sets fields of m_In, calls Print once per form, then reads the printed page back as
// words or as an image. Labels, LabelTexts and RuleBetween look only at what was printed, so they
// mean nothing before a Print.
class BlankSheet : public printedpage::PrintedPage {
protected:
    BlankSheet()
    {
        m_In.font = "Arial";
        m_In.columns = 10;
        m_In.stored = 0;
        m_In.chartType = "X";
    }

    void Print(const QString& options = "")
    {
        // The page is always drawn under the letter X; a test that needs another form changes
        // m_In.chartType, which reaches DrawBlankForm through m_In. The layout pointer is set
        // inside the callback, before the form is drawn with it.
        Draw('X', m_In.attribute, [&](platform::DeviceContext* dc) {
            m_In.layout = &m_Layout;
            m_Rows = DrawBlankForm(m_In, options::OptionText(options.toStdString()), dc);
        });
    }

    // The texts left of the grid, one per printed line, top to bottom.
    QList<Word> Labels() const
    {
        QList<Word> lines;
        QList<Word> words = Words();
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            return std::abs(a.top - b.top) > 4 ? a.top < b.top : a.left < b.left;
        });
        for (const Word& w : words) {
            // Words that start at or beyond the grid's left edge, such as subgroup numbers and
            // "Plot", are not labels.
            if (w.left >= kX0)
                continue;
            // Words whose tops differ by less than 4 units form one line, so "SG" and "#" come
            // back as "SG #". This relies on the sort above having put the words of a line next to
            // each other. The joined line keeps the top and left of its first word and takes the
            // right edge of its last.
            if (!lines.isEmpty() && std::abs(lines.back().top - w.top) < 4)
                lines.back().text += " " + w.text, lines.back().right = w.right;
            else
                lines << w;
        }
        return lines;
    }

    QStringList LabelTexts() const
    {
        QStringList texts;
        for (const Word& w : Labels())
            texts << w.text;
        return texts;
    }

    // Whether a black rule crosses the middle of the first column between
    // two heights of the page.
    bool RuleBetween(const QImage& page, double from, double to) const
    {
        // With 10 columns this is 240 + 1800 / 10 / 2 + 75 = 405. Halfway across a column no
        // vertical grid line is in the way, so a dark pixel there means a horizontal rule. The 75
        // shifts page units to image pixels on both axes, as in the other pixel reads below.
        const int x = kX0 + (kX1 - kX0) / m_In.columns / 2 + 75;
        for (int y = int(from) + 75; y < int(to) + 75; ++y)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
        return false;
    }

    BlankFormInput m_In;
    // Starts at -1 so that a form reporting 0 rows can be told from one that was not drawn.
    int m_Rows = -1;
};

// The labels leave out the "SG #" heading, which the test puts in front itself.
struct BuiltIn {
    const char* name;
    int size;
    bool median;
    QStringList labels;
};

class BuiltInForms : public BlankSheet, public testing::WithParamInterface<BuiltIn> {};

TEST_P(BuiltInForms, ListTheirRowsUnderTheHeading)
{
    const BuiltIn& b = GetParam();
    m_In.sgSizeUsed = b.size;
    m_In.medianMode = b.median;
    Print();
    EXPECT_EQ(LabelTexts(), QStringList{"SG #"} + b.labels);
    // The returned count excludes the heading: size five gives Time, five samples and three
    // figures, so 9 rows for 10 printed labels.
    EXPECT_EQ(m_Rows, b.labels.size()) << "the charts make room for every row";
}

QStringList Samples(int n)
{
    QStringList s;
    for (int k = 1; k <= n; ++k)
        s << QStringLiteral("Sample %1").arg(k);
    return s;
}

const QString kBlank = "_________";

// Twenty expects only 16 sample rows, which makes 1 + 16 + 3 = 20 rows in all. The median form
// differs from size five only in the name of its second figure.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BuiltInForms,
    testing::Values(BuiltIn{"individuals", 1, false,
                            {"Time", kBlank, kBlank, kBlank, kBlank, "Sample 1", kBlank, "Individual", "Range"}},
                    BuiltIn{"five", 5, false, QStringList{"Time"} + Samples(5) + QStringList{"Sum", "Average", "Range"}},
                    BuiltIn{"twenty", 20, false, QStringList{"Time"} + Samples(16) + QStringList{"Sum", "Average", "Range"}},
                    BuiltIn{"median", 5, true, QStringList{"Time"} + Samples(5) + QStringList{"Sum", "Median", "Range"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlankSheet, PlotOnChartStandsRightOfTheRowsThatArePlotted)
{
    m_In.sgSizeUsed = 1;
    Print();
    QStringList plotted;
    const QList<Word> labels = Labels();
    // "Plot" stands right of the grid and so is not among the labels; each one is paired with the
    // label line at the same height.
    for (const Word& w : Words())
        if (w.text == "Plot" && w.left > kX1)
            for (const Word& l : labels)
                if (std::abs(l.top - w.top) < 4)
                    plotted << l.text;
    EXPECT_EQ(plotted, (QStringList{"Individual", "Range"}));
}

TEST_F(BlankSheet, ColumnsAreNumberedAfterTheStoredSubgroups)
{
    m_In.stored = 120;
    m_In.columns = 16;
    Print();
    // Integer division gives 1800 / 16 = 112, so the column centres run from 240 + 56 = 296 to 296
    // + 15 * 112 = 1976.
    const int c = (kX1 - kX0) / 16;
    for (int j = 0; j < 16; ++j) {
        const QString number = QString::number(121 + j);
        const std::optional<Word> w = Near(number, 16, kX0 + c / 2 + j * c);
        ASSERT_TRUE(w) << number.toStdString() << ": row reads " << RowText(16).toStdString();
        // Centred with its leading blank: the digits sit a little right.
        EXPECT_NEAR((w->left + w->right) / 2, kX0 + c / 2 + j * c + 6, 8) << number.toStdString();
    }
    // 120 is the last stored subgroup and 137 would need a seventeenth column; the sixteen end at
    // 136.
    EXPECT_FALSE(RowText(16).contains("120"));
    EXPECT_FALSE(RowText(16).contains("137"));
}

TEST_F(BlankSheet, ACustomFormPrintsItsFirstSeventeenLines)
{
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("Check %1").arg(i);
    m_In.customLines = lines;
    Print("CUSTOMBLANK");
    EXPECT_EQ(LabelTexts(), QStringList{"SG #"} + lines.mid(0, 17));
    EXPECT_EQ(m_Rows, 17);
}

TEST_F(BlankSheet, ALineEndingInAnUnderscoreHasNoRuleUnderIt)
{
    m_In.customLines = QStringList{"Operator", "Notes_", "Gauge"};
    Print();
    EXPECT_EQ(LabelTexts(), (QStringList{"SG #", "Operator", "Notes", "Gauge"}));
    const QList<Word> labels = Labels();
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    // Index 0 is the heading, so Operator is 1. Starting 20 units below a label's top leaves the
    // rule above that row out of the scan.
    EXPECT_TRUE(RuleBetween(page, labels[1].top + 20, labels[2].top)) << "under Operator";
    EXPECT_FALSE(RuleBetween(page, labels[2].top + 20, labels[3].top)) << "under Notes";
    // Gauge is the last row and has no next label to end the scan at, so a fixed stretch of 90
    // units is searched instead.
    EXPECT_TRUE(RuleBetween(page, labels[3].top + 20, labels[3].top + 90)) << "under Gauge";
}

TEST_F(BlankSheet, TheLastLineOpenStillClosesTheGrid)
{
    m_In.customLines = QStringList{"Operator", "Notes_"};
    Print();
    const QList<Word> labels = Labels();
    ASSERT_EQ(labels.size(), 3);
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(RuleBetween(page, labels[2].top + 20, labels[2].top + 90)) << "the bottom of the grid";
    // The column lines stop at the rule under Operator; the borders go on.
    const int column = kX0 + (kX1 - kX0) / 10 + 75;
    // A height inside the open Notes row, 20 units below the top of its label, where only the two
    // outer borders should be dark.
    const int mid = int(labels[2].top + 20) + 75;
    EXPECT_GE(qGray(page.pixel(column, mid)), 128) << "no column line beside the open row";
    EXPECT_LT(qGray(page.pixel(kX0 + 75, mid)), 128) << "the left border";
    EXPECT_LT(qGray(page.pixel(kX1 + 75, mid)), 128) << "the right border";
}

TEST_F(BlankSheet, AFormWithoutLinesIsTheHeadingRuleAlone)
{
    // An empty list is a custom form with no rows; it differs from leaving customLines unset,
    // which prints a built-in form.
    m_In.customLines = QStringList{};
    Print();
    EXPECT_EQ(LabelTexts(), QStringList{"SG #"});
    EXPECT_EQ(m_Rows, 0);
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    const int below = m_Layout.Row(18) + 75;
    EXPECT_GE(qGray(page.pixel(kX0 + 75, below)), 128) << "no border below the heading";
}

TEST_F(BlankSheet, TheCustomFileIsReadFromTheWorkingFolder)
{
    QFile file(m_Dir.filePath("customblank-A.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The blank line is dropped and the CR LF endings are stripped, but the trailing underscore
    // must survive reading, since it is the drawing that turns it into a row without a rule.
    file.write("Shift\r\nLine Speed_\r\n\r\nLot\r\n");
    file.close();
    EXPECT_EQ(ReadCustomBlankForm(m_Dir.path(), true), (QStringList{"Shift", "Line Speed_", "Lot"}));

    testing_support::ScriptedPrompts prompts;
    // The answer has to be queued before the call, because the reader puts up its message while it
    // runs.
    prompts.Answer(platform::IDOK);
    EXPECT_TRUE(ReadCustomBlankForm(m_Dir.path(), false).isEmpty()) << "customblank-V.txt is missing";
    EXPECT_EQ(prompts.Texts().size(), 1) << "the reader says so";
}

TEST_F(BlankSheet, AttributeFormsEndWithTheirChartsFigure)
{
    // For type N the last figure repeats the "NC pcs (np)" row, so that label is expected twice.
    const std::pair<const char*, const char*> cases[] = {
        {"P", "% NC (np/n)"}, {"U", "NC/pc (c/n)"}, {"N", "NC pcs (np)"}, {"C", "NC's (c)"}};
    for (const auto& [type, last] : cases) {
        m_In.attribute = true;
        m_In.chartType = type;
        Print();
        EXPECT_EQ(LabelTexts(), (QStringList{"SG #", "Time", "# of pcs (n)", "NC pcs (np)", "# of NCs (c)", last}))
            << type;
        // Six labels are printed, yet the count is 0, unlike the variable forms, whose count
        // matches their rows.
        EXPECT_EQ(m_Rows, 0) << "the charts keep their place";
    }
}

class Tally : public BlankSheet {
protected:
    // The names in the label column, top to bottom.
    QStringList Names(const std::vector<QString>& categories)
    {
        Draw('P', true, [&](platform::DeviceContext* dc) {
            DrawNonConformityTally(m_Layout, "Arial", 10, categories, dc);
        });
        return LabelTexts();
    }
};

TEST_F(Tally, NamesTheLargestCategoriesFirstTenAtMost)
{
    EXPECT_EQ(Names({"Scratch", "Dent", "Burr"}), (QStringList{"Scratch", "Dent", "Burr"}));
    const std::optional<Word> title = Near("Non-Conformity", 53, 1140);
    ASSERT_TRUE(title) << RowText(53).toStdString();
    // 1140 is the middle of the grid, (240 + 2040) / 2, and the title's first word may start
    // anywhere from 720 to 960.
    EXPECT_NEAR(title->left, 1140 - 300, 120) << "centred over the grid";
    const QList<Word> labels = Labels();
    ASSERT_EQ(labels.size(), 3);
    // The tally has no "SG #" line, so index 0 is already the first category, and it must fall
    // within row 55.
    EXPECT_GT(labels[0].top, m_Layout.Row(55));
    EXPECT_LT(labels[0].top, m_Layout.Row(56));

    std::vector<QString> fifteen;
    for (int k = 1; k <= 15; ++k)
        fifteen.push_back(QStringLiteral("Defect%1").arg(k));
    EXPECT_EQ(Names(fifteen), (QStringList{"Defect1", "Defect2", "Defect3", "Defect4", "Defect5", "Defect6", "Defect7",
                                           "Defect8", "Defect9", "Defect10"}));
}

// Labels and category names longer than their column: each ends before the
// grid (smaller, then cut with "..."), and no two words meet.
TEST_F(Tally, LongLabelsEndBeforeTheGrid)
{
    m_In.customLines = QStringList{"Measured outer diameter of the bearing seat (mm)", "Operator", "Notes_"};
    Print();
    QList<testing_support::WordBox> words = testing_support::WordsOf(Pdf());
    // The area is a Letter page of 612 by 792 points less 18 points on each side.
    QStringList faults = testing_support::Collisions(words, 1, QRectF(18, 18, 612 - 36, 792 - 36));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // The height limit confines the check to words from about row 17 down, leaving out whatever is
    // printed higher on the page.
    for (const Word& w : Words())
        if (w.top > m_Layout.Row(17) - 10 && w.left < kX0) {
            EXPECT_LT(w.right, kX0) << w.text.toStdString();
        }

    // This draws a new page, so the words are fetched again before the same checks run on the
    // tally.
    Names({"Scratch across the whole painted left flange", "Dent"});
    words = testing_support::WordsOf(Pdf());
    faults = testing_support::Collisions(words, 1, QRectF(18, 18, 612 - 36, 792 - 36));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (const Word& w : Words())
        if (w.top > m_Layout.Row(55) && w.left < kX0) {
            EXPECT_LT(w.right, kX0) << w.text.toStdString();
        }
}

} // namespace
