// The statistics line above the toggle as the form draws it: its texts and
// lines by the display flags, its place, its colours, the inspection panel,
// the rows it takes in the form, and sample fields beyond the hundredth.
#include "platform/draw/RecordingDC.h"
#include "tests/app/entry_view/EntryFormFixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

using namespace entrytest;

// Each test opens an entry form on a small document, lets it draw and compares the outcome with
// figures worked out beside it. StatsDoc builds the document, Drawn hands the view a recording
// device in place of the screen and picks out the statistic texts, and BaseY and CentredX rebuild
// the expected place from the live widgets. Flags and options are set before the form is opened,
// because its height is read straight after opening. The last test compares pixels instead: what
// the screen holds against a fresh picture of the view.
const QString kNoInfo = "No Inspection Info has been defined.";
// Drawn keeps a text that starts with one of these, so a line is found whichever item the flags
// put first.
const QStringList kStarts = {"Min:", "Max:", "Avg:", "Med:", "Rge:", "SDv:"};

class StatisticsLineTest : public EntryFormTest {
protected:
    // One stored subgroup 10 .. 14, the display flags (numbered from 1) set.
    CQuorinDoc* StatsDoc(const QList<int>& flags, int attribute = 0)
    {
        // The three numbers go with the three sample fields of AttributeFields, the four texts
        // with its other four.
        CQuorinDoc* doc = attribute ? Doc(AttributeFields(), {{{"3/1/2004", "08:00:00", "Burr", "N"}, {50, 3, 2}}}, 1)
                                    : Doc(VariableFields(5), {{{"3/1/2004", "08:00:00"}, {10, 11, 12, 13, 14}}});
        // Flag 1 lands at index 0, so the list must not hold a 0.
        for (int flag : flags)
            doc->m_ShowFlags[flag - 1] = 1;
        return doc;
    }

    static QList<FieldDef> AttributeFields()
    {
        return {{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"},  {"# of pcs", "sample", "5"},
                {"NC pcs", "sample", "5"}, {"Desc_#1", "text", "15,P"}, {"Count_#1", "sample", "5"},
                {"Invalidated", "text", "1"}};
    }

    // The statistic texts the form draws, by text.
    static QMap<QString, platform::DrawItem> Drawn(CSgrpView* view)
    {
        // OnDraw is called directly, outside a paint event, so a test can read the line as it
        // stands after a change. The map sorts by text and holds one entry for equal texts.
        platform::RecordingDC dc;
        view->OnDraw(&dc);
        QMap<QString, platform::DrawItem> drawn;
        for (const platform::DrawItem& item : dc.Texts())
            for (const QString& start : kStarts)
                if (item.text.startsWith(start))
                    drawn.insert(item.text, item);
        return drawn;
    }

    // findChild gives null when no label has this name, so CentredX, and BaseY with the panel,
    // need the label to exist even while it is hidden.
    static QLabel* Panel(CSgrpView* view) { return view->viewport()->findChild<QLabel*>("id1193"); }

    // The line's lowest row: above the toggle, and above the panel when it shows.
    static int BaseY(CSgrpView* view, bool panel)
    {
        // Multiplying before dividing truncates once: a font height of 15 gives 105 / 4 = 26
        // pixels. A visible panel lifts the row by its height and a gap of 4.
        return view->Toggle()->y() - 7 * view->m_FontHeight / 4 - (panel ? Panel(view)->height() + 4 : 0);
    }

    static int CentredX(CSgrpView* view, const QString& line1, const platform::Font& font)
    {
        // Trailing blanks are cut before measuring, or they would push the line to the left. A
        // panel 300 wide and a text 200 wide give x = 50; a text wider than the panel starts at 2.
        platform::RecordingDC dc;
        return std::max((Panel(view)->width() - dc.TextExtent(line1.trimmed(), font).width()) / 2, 2);
    }
};

const QString kLine1 = "Min:  10.000  Max: 14.000  Avg: 12.000    ";
// For the samples 10 to 14 the 1.720 agrees with the range over the usual factor for five samples,
// 4 / 2.326, and not with the n - 1 standard deviation, which would be 1.581.
const QString kLine2 = "Med: 12.000  Rge: 4.000  SDv:  1.720    ";

TEST_F(StatisticsLineTest, AllSixStatisticsStandOnTwoLinesAboveTheToggle)
{
    CSgrpView* view = OpenEntry(StatsDoc({1, 3, 5, 7, 9, 11}), {600, 500});
    const QMap<QString, platform::DrawItem> drawn = Drawn(view);
    // The map returns its keys in text order, and "Med" sorts before "Min", so the lower line
    // comes first.
    ASSERT_EQ(drawn.keys(), QStringList({kLine2, kLine1}));
    const platform::DrawItem &one = drawn[kLine1], &two = drawn[kLine2];
    // Both lines share the x that centres the upper one; the lower line is not centred by its own
    // width.
    const int x = CentredX(view, kLine1, one.font);
    EXPECT_EQ(two.Position(), QPoint(x, BaseY(view, false)));
    EXPECT_EQ(one.Position(), QPoint(x, BaseY(view, false) - 21));
    // Navy on the button face, opaque.
    for (const platform::DrawItem* item : {&one, &two}) {
        // A colour value of this kind keeps blue in its high byte, so 0x800000 is blue 128 and not
        // dark red.
        EXPECT_EQ(item->colour, 0x800000u);
        EXPECT_EQ(item->backColour, platform::ToColorRef(view->palette().color(QPalette::Button)));
        EXPECT_EQ(item->font.height, view->m_FontHeight);
    }
}

TEST_F(StatisticsLineTest, TheFlagsChooseTheItemsAndTheFirstThreeMakeTheUpperLine)
{
    // The odd flags 1 to 11 each bring one item and the even ones none. With 3, 5, 7 and 9 set,
    // Max, Avg and Med fill the upper line and Rge drops to the lower.
    const struct {
        QList<int> flags;
        QStringList lines; // lower line first
    } cases[] = {
        {{5, 11}, {"Avg: 12.000  SDv:  1.720    "}},
        {{1}, {"Min:  10.000    "}},
        {{3, 5, 7, 9}, {"Rge: 4.000    ", "Max: 14.000  Avg: 12.000  Med: 12.000    "}},
        {{}, {}},
        {{2, 4, 6, 8, 10, 12}, {}},
    };
    for (const auto& c : cases) {
        CSgrpView* view = OpenEntry(StatsDoc(c.flags), {600, 500});
        const QMap<QString, platform::DrawItem> drawn = Drawn(view);
        QStringList expected = c.lines;
        // The cases list the lower line first, while the map keys are in text order, so both sides
        // must be sorted to compare.
        expected.sort();
        EXPECT_EQ(QStringList(drawn.keys()), expected) << c.lines.join('|').toStdString();
        // Index 0 is the lower line at the base and index 1 stands 21 pixels above it. A single
        // line therefore takes the lower place.
        for (int i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(drawn.value(c.lines[i]).Position().y(), BaseY(view, false) - 21 * i) << c.lines[i].toStdString();
        CloseAllWindows();
        Settle();
    }
}

TEST_F(StatisticsLineTest, TheInspectionPanelShowsTheInformationAndLiftsTheLine)
{
    // Blanks around the information are trimmed, and a text of blanks alone counts as none and
    // brings up the default sentence.
    const struct {
        const char* info;
        QString shown;
    } cases[] = {{"  Check the bore with gage G-12  ", "Check the bore with gage G-12"}, {"   ", kNoInfo}};
    for (const auto& c : cases) {
        CQuorinDoc* doc = StatsDoc({5, 13});
        doc->m_InspectionInfo = c.info;
        CSgrpView* view = OpenEntry(doc, {600, 500});
        const QMap<QString, platform::DrawItem> drawn = Drawn(view);
        EXPECT_TRUE(Panel(view)->isVisible());
        EXPECT_EQ(Panel(view)->text(), c.shown);
        ASSERT_TRUE(drawn.contains("Avg: 12.000    "));
        EXPECT_EQ(drawn["Avg: 12.000    "].Position().y(), BaseY(view, true));
        CloseAllWindows();
        Settle();
    }
    CSgrpView* view = OpenEntry(StatsDoc({5}), {600, 500});
    // The view draws once before the check, so the panel must also stay hidden after a draw.
    Drawn(view);
    EXPECT_FALSE(Panel(view)->isVisible());
}

TEST_F(StatisticsLineTest, AttributeDataDrawsNoLineButFillsThePanel)
{
    CQuorinDoc* doc = StatsDoc({1, 3, 5, 7, 9, 11, 13}, 1);
    doc->m_InspectionInfo = "Count every scratch";
    CSgrpView* view = OpenEntry(doc, {600, 500});
    EXPECT_TRUE(Drawn(view).isEmpty());
    EXPECT_EQ(Panel(view)->text(), "Count every scratch");
    // Starting at -1 shows that the call really wrote both results, since 0 is a valid answer for
    // either.
    int rows = -1, panel = -1;
    view->ShowSubgroupStatistics(1, &rows, &panel);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(panel, 1);
}

TEST_F(StatisticsLineTest, TheLineIsWhiteOnADarkBlueFace)
{
    CSgrpView* view = OpenEntry(StatsDoc({5}), {600, 500});
    QPalette palette = view->palette();
    // The palette changes after the form is open, so the colours must be chosen at each draw and
    // not kept from opening.
    palette.setColor(QPalette::Button, QColor(10, 10, 128));
    view->setPalette(palette);
    const platform::DrawItem item = Drawn(view).value("Avg: 12.000    ");
    EXPECT_EQ(item.colour, 0xffffffu);
    EXPECT_EQ(item.backColour, platform::RGB(10, 10, 128));
}

// Each row the line takes makes the form one row taller; TAB5INHIBIT
// takes none and still draws the line.
TEST_F(StatisticsLineTest, TheLinesRowsMakeTheFormTaller)
{
    const int r = 21;
    // The height with no flag set is the base that the later heights are measured against.
    const int base = OpenEntry(StatsDoc({}), {600, 500})->m_NeededFrameHeight;
    const struct {
        QList<int> flags;
        const char* options;
        int rows;
    } cases[] = {
        {{11}, "", 1}, {{1, 3, 5}, "", 1}, {{1, 3, 5, 7}, "", 2}, {{1, 3, 5, 7, 9, 11}, "", 2},
        {{2, 4, 6}, "", 0}, {{1, 3, 5, 7, 9, 11}, "X,TAB5INHIBIT", 0},
    };
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        CSgrpView* view = OpenEntry(StatsDoc(c.flags), {600, 500});
        EXPECT_EQ(view->m_NeededFrameHeight, base + c.rows * r) << c.options << " " << c.flags.size();
        if (QString(c.options).contains("TAB5INHIBIT")) {
            int rows = -1, panel = -1;
            view->ShowSubgroupStatistics(1, &rows, &panel);
            EXPECT_EQ(rows, 0);
            EXPECT_TRUE(Drawn(view).contains(kLine1));
        }
    }
    // The last case left TAB5INHIBIT set; it is cleared so that the panel's height is measured
    // under plain options.
    m_App.m_SpecialOptions.clear();
    CQuorinDoc* doc = StatsDoc({13});
    CSgrpView* view = OpenEntry(doc, {600, 500});
    EXPECT_EQ(view->m_NeededFrameHeight, base + Panel(view)->height() + 4);
}

// A field list with more than 100 samples: each sample beyond the hundredth
// is reported and left out of the line.
TEST_F(StatisticsLineTest, SamplesBeyondTheHundredthAreReportedAndLeftOut)
{
    QList<double> values;
    for (int i = 0; i < 100; ++i)
        values << 10 + i % 5;
    // Either value would show if it were counted: Min would fall to 1 and Max would rise to 99.
    values << 1.0 << 99.0;
    CQuorinDoc* doc = Doc(VariableFields(102), {{{"3/1/2004", "08:00:00"}, values}});
    doc->m_SgSize = 102;
    doc->m_ShowFlags[0] = doc->m_ShowFlags[2] = 1;
    const QString overflow = "OVERFLOW SAMPLE[100] (a) - contact QDZ!";
    // One answer is queued for each of the two samples beyond the limit. Both reports carry the
    // index 100, so their texts are equal.
    m_Prompts.Answer({platform::IDOK, platform::IDOK});
    CSgrpView* view = OpenEntry(doc, {600, 500});
    view->viewport()->repaint();
    Settle();
    // The paint reports once, after it is over; painting again adds nothing.
    EXPECT_EQ(m_Prompts.Texts(), QStringList({overflow, overflow}));
    EXPECT_TRUE(Drawn(view).contains("Min:  10.000  Max: 14.000    "));
    Settle();
    EXPECT_EQ(m_Prompts.Texts(), QStringList({overflow, overflow}));
    // A field that is left reports them again.
    m_Prompts.Answer({platform::IDOK, platform::IDOK});
    // Null is accepted for both results when the caller wants just the reports.
    view->ShowSubgroupStatistics(2, nullptr, nullptr);
    EXPECT_EQ(m_Prompts.Texts(), QStringList({overflow, overflow, overflow, overflow}));
}

} // namespace

namespace {

// What the screen holds of the window now, without painting it again.
QImage OnScreen(CSgrpView* view)
{
    // The grab takes screen coordinates, so the viewport's corner is mapped first. Both pictures
    // are brought to one pixel format before they are compared.
    const QPoint at = view->viewport()->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), view->viewport()->width(), view->viewport()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Next and Prev leave on the screen the line of the subgroup they show,
// arrows that change on the way included.
TEST_F(StatisticsLineTest, TheScreenShowsTheLineOfTheSubgroupShown)
{
    // The limits 9.5 and 11 put one sample of each subgroup outside: 9.0 is too low in the first,
    // 12.0 too high in the second.
    CQuorinDoc* doc = Doc(VariableFields(5), {{{"3/1/2004", "08:00:00"}, {10.0, 10.1, 9.0, 10.2, 10.3}},
                                              {{"3/2/2004", "08:00:00"}, {10.0, 12.0, 10.4, 10.5, 10.6}}});
    doc->m_LSL = 9.5;
    doc->m_USL = 11;
    for (int flag : {1, 3, 5, 7, 9, 11})
        doc->m_ShowFlags[flag - 1] = 1;
    CSgrpView* view = OpenEntry(doc, {600, 500});
    for (int button : {1009, 1006, 1009}) {
        Button(view, button)->click();
        Settle();
        // The screen is read before grab() has the view paint itself again, so remains of the
        // previous subgroup would still be in the picture.
        const QImage screen = OnScreen(view);
        const QImage fresh = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(screen.size(), fresh.size());
        const int line = view->Toggle()->y() - 7 * view->m_FontHeight / 4;
        // The band runs from the top of the upper line to the foot of the lower: with a font
        // height of 16 it is 37 pixels high.
        const QRect band(0, line - 21, fresh.width(), view->m_FontHeight + 21);
        EXPECT_EQ(screen.copy(band), fresh.copy(band)) << "after " << button;
    }
}

} // namespace
