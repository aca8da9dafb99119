// Browsing the stored subgroups: what the fields show, the menu commands'
// enabling by mode, First, Last, Next and Prev with the status pane, and the
// linked chart following each move.
#include "charts/view/Quorinch.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/PartFiles.h"

#include <QMenu>
#include <QTemporaryDir>

namespace {

using namespace entrytest;

// With stored rows the form opens in browse mode on the last one. The two rows differ in every
// field, so a mix-up of rows would show in the texts, in the check box and in the pane.
TEST_F(EntryFormTest, TheNewestSubgroupIsShownReadOnly)
{
    const QList<FieldDef> fields = VariableFields(2, {{"Lot", "number", "8"}, {"Operator", "text", "10,P"}});
    const double missing = CQuorinDoc::kMissingValue;
    // Samples are shown to three decimals, 10.25 as "10.250", and the number field Lot to two,
    // 41.456 as "41.46". A sample holding kMissingValue is shown as an empty field.
    CSgrpView* view = OpenEntry(Doc(fields, {{{"3/13/2004", "07:00:00", "Al", "N"}, {1, 2, 5}},
                                             {{"3/14/2004", "14:03:00", "Bo", "Y"}, {10.25, missing, 41.456}}}));
    EXPECT_EQ(FieldTexts(view, 7), (QStringList{"3/14/2004", "14:03:00", "10.250", "", "41.46", "Bo", "-"}));
    // The check box follows the row's last text: "Y" checks it here, while the "N" of the older
    // row would leave it clear.
    EXPECT_TRUE(view->Toggle()->parentWidget()->findChild<QCheckBox*>("id1037")->isChecked());
    EXPECT_FALSE(view->Toggle()->isChecked());
    EXPECT_EQ(view->Toggle()->text(), "&Edit this Subgroup");
    // The three buttons keep their ids in both modes but change caption and action: 1009 is Prev
    // or Cancel, 1006 is Next or Save, and 1010 is New or Save and go on. A click by id therefore
    // depends on the mode the form is in.
    EXPECT_EQ(Button(view, 1009)->text(), "<- &Prev");
    EXPECT_EQ(Button(view, 1006)->text(), "&Next ->");
    EXPECT_EQ(Button(view, 1010)->text(), "Ne&w");
    EXPECT_FALSE(Button(view, 1012)->isVisible());
    EXPECT_FALSE(view->FieldEdit(5)->isEnabled());
    EXPECT_EQ(m_Frame.SubgroupPane(), "Subgroup #2");
}

// m_DateStyle gives the order in which the stored date is read: 0 month first, 1 day first, 2 year
// first. The three good spellings of March 14 must all give month 3, day 14 and year 2004.
TEST_F(EntryFormTest, ShowingASubgroupReadsItsDateByTheDateOrderAndItsTimeByTheClock)
{
    // "/3/14" has an empty first part and gives 0 for month, day and year, though its text is
    // still shown. With SGTIME=AMPM, 14:03 becomes 02:03 PM and half past midnight 12:30 AM.
    const struct {
        int style;
        const char* options;
        const char* date;
        const char* time;
        int month, day, year;
        const char* shownTime;
    } cases[] = {
        {0, "", "3/14/2004", "14:03:00", 3, 14, 2004, "14:03:00"},
        {1, "", "14/3/2004", "08:00:00", 3, 14, 2004, "08:00:00"},
        {2, "", "2004-3-14", "08:00:00", 3, 14, 2004, "08:00:00"},
        {0, "", "/3/14", "08:00:00", 0, 0, 0, "08:00:00"},
        {0, "SGTIME=AMPM", "3/14/2004", "14:03:00", 3, 14, 2004, "02:03:00 PM"},
        {0, "sgtime=ampm", "3/14/2004", "00:30:00", 3, 14, 2004, "12:30:00 AM"},
    };
    for (const auto& c : cases) {
        m_App.m_DateStyle = c.style;
        m_App.m_SpecialOptions = c.options;
        CSgrpView* view = OpenEntry(Doc(VariableFields(1), {{{c.date, c.time, "N"}, {1.5}}}));
        EXPECT_EQ(view->m_ShownMonth, c.month) << c.date;
        EXPECT_EQ(view->m_ShownDay, c.day) << c.date;
        EXPECT_EQ(view->m_ShownYear, c.year) << c.date;
        EXPECT_EQ(view->m_ShownDate, c.date);
        // m_ShownTime keeps the stored 24-hour text; only the text in the field is turned into the
        // AM/PM form.
        EXPECT_EQ(view->m_ShownTime, c.time);
        EXPECT_EQ(view->FieldEdit(0)->GetWindowText(), c.date);
        EXPECT_EQ(view->FieldEdit(1)->GetWindowText(), c.shownTime) << c.options;
        CloseAllWindows();
        Settle();
    }
}

// With no rows to browse, the form goes straight into a new subgroup: the toggle is checked, the
// buttons carry their saving captions and the pane announces number 1.
TEST_F(EntryFormTest, AnEmptyTableOpensANewSubgroupWithOnlyTheMomentFilledIn)
{
    CSgrpView* view = OpenEntry(Doc(VariableFields(3)));
    EXPECT_TRUE(view->Toggle()->isChecked());
    EXPECT_EQ(view->Toggle()->text(), "Enter New Subgroup");
    EXPECT_EQ(Button(view, 1009)->text(), "&Cancel");
    EXPECT_EQ(Button(view, 1006)->text(), "Sa&ve");
    EXPECT_EQ(Button(view, 1010)->text(), "&Save ->");
    // Button 1012 deletes. It is hidden here as well as when browsing, and comes into view when a
    // stored subgroup is opened for editing.
    EXPECT_FALSE(Button(view, 1012)->isVisible());
    // A literal date and time can match only because the clock the form reads stands still at that
    // moment under test. The samples stay empty rather than showing a zero.
    EXPECT_EQ(FieldTexts(view, 5), QStringList({"10/25/2004", "08:00:00", "", "", ""}));
    EXPECT_TRUE(view->FieldEdit(2)->isEnabled());
    EXPECT_FALSE(view->Toggle()->parentWidget()->findChild<QCheckBox*>("id1037")->isChecked());
    EXPECT_TRUE(view->m_bNewSubgroup);
    EXPECT_EQ(m_Frame.SubgroupPane(), "New Subgroup: 1");
}

// The enabled state of the go-to and the save and delete commands, as the
// Edit menu shows them.
QList<bool> Enabled(CInitFrame& frame)
{
    // The enabled state is worked out on request, so without this call the actions would still
    // show the state of an earlier moment.
    frame.Commands().UpdateStates();
    QList<bool> enabled;
    // The ids are not in numerical order: Previous and Next (32802, 32803) stand between First
    // (32800) and Last (32801), to match the order of the expected lists.
    for (int id : {32800, 32802, 32803, 32801, 32808, 32809, 32810})
        enabled << frame.Commands().Action(id)->isEnabled();
    return enabled;
}

// First and Previous need an earlier subgroup, Next and Last a later one, and all four are off
// while a new subgroup is being entered. Saving is the reverse: it is off when browsing.
TEST_F(EntryFormTest, TheGoToCommandsAreEnabledByPositionAndMode)
{
    // The form opens on the newest of five, so there is nothing later to go to. The commands then
    // lead over subgroups 1, 2 and 5 to 4, touching both ends and the middle.
    CSgrpView* five = OpenEntry(Doc(VariableFields(2), Days(5)));
    // First, Previous, Next, Last, Save, Save and next, Delete.
    EXPECT_EQ(Enabled(m_Frame), (QList<bool>{true, true, false, false, false, false, false}));
    m_Frame.Commands().Trigger(32800);
    EXPECT_EQ(five->FieldEdit(0)->GetWindowText(), "3/1/2004");
    EXPECT_EQ(m_Frame.SubgroupPane(), "Subgroup #1");
    EXPECT_EQ(Enabled(m_Frame), (QList<bool>{false, false, true, true, false, false, false}));
    m_Frame.Commands().Trigger(32803);
    EXPECT_EQ(five->FieldEdit(0)->GetWindowText(), "3/2/2004");
    EXPECT_EQ(Enabled(m_Frame), (QList<bool>{true, true, true, true, false, false, false}));
    m_Frame.Commands().Trigger(32801);
    EXPECT_EQ(five->FieldEdit(0)->GetWindowText(), "3/5/2004");
    EXPECT_EQ(m_Frame.SubgroupPane(), "Subgroup #5");
    m_Frame.Commands().Trigger(32802);
    EXPECT_EQ(five->FieldEdit(0)->GetWindowText(), "3/4/2004");
    EXPECT_EQ(five->FieldEdit(2)->GetWindowText(), "13.000");

    // A single subgroup is the first and the last at once, so no go-to command has a target.
    OpenEntry(Doc(VariableFields(2), Days(1)));
    EXPECT_EQ(Enabled(m_Frame), (QList<bool>{false, false, false, false, false, false, false}));

    CSgrpView* fresh = OpenEntry(Doc(VariableFields(2), Days(3)));
    Button(fresh, 1010)->click();
    // Delete is on although the new subgroup is not stored yet, because it applies to the stored
    // subgroup last shown.
    EXPECT_EQ(Enabled(m_Frame), (QList<bool>{false, false, false, false, true, true, true}));
    // Cancel goes back to the subgroup on show.
    Button(fresh, 1009)->click();
    Settle();
    EXPECT_FALSE(fresh->Toggle()->isChecked());
    EXPECT_EQ(fresh->FieldEdit(0)->GetWindowText(), "3/3/2004");
    EXPECT_EQ(Enabled(m_Frame), (QList<bool>{true, true, false, false, false, false, false}));
}

// m_CurrentSubgroup counts from 0 and the pane from 1. With two subgroups, Next at index 1 stays
// at 1, and the second of the two Prev clicks finds index 0 and stays there.
TEST_F(EntryFormTest, NextAndPrevStopAtTheEnds)
{
    CSgrpView* view = OpenEntry(Doc(VariableFields(1), Days(2)));
    Button(view, 1006)->click();
    EXPECT_EQ(view->m_CurrentSubgroup, 1);
    Button(view, 1009)->click();
    Button(view, 1009)->click();
    EXPECT_EQ(view->m_CurrentSubgroup, 0);
    EXPECT_EQ(view->FieldEdit(0)->GetWindowText(), "3/1/2004");
    EXPECT_EQ(m_Frame.SubgroupPane(), "Subgroup #1");
}

// A characteristic read from its Part file, with its chart and an entry
// window beside it.
class LinkedChartTest : public EntryFormTest {
protected:
    // Builds the Part file in steps that depend on each other: the file, then the characteristic
    // with its table, then six subgroups dated March 1 to 6 with five samples each.
    LinkedChartTest()
    {
        m_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(m_Part + ".MDB", "PN101");
        partfiles::Characteristic c(kKey);
        c.style = 2;
        partfiles::AddCharacteristic(m_Part + ".MDB", c);
        QStringList inserts;
        for (int i = 1; i <= 6; ++i)
            inserts << partfiles::SubgroupInsert(kKey, QString("3/%1/2004").arg(i), "08:00:00",
                                                 {"10", "10", "10", "10", "10"}, "A");
        partfiles::RunSql(m_Part + ".MDB", inserts);
    }
    // The windows are closed here because m_Dir, destroyed after this body, removes the folder
    // with the Part file they use.
    ~LinkedChartTest() override
    {
        m_App.m_KenoviewMode = "DISABLED";
        CloseAllWindows();
        Settle();
    }

    const QString kKey = "BORE ---- LATHE 3";
    QTemporaryDir m_Dir;
    QString m_Part;
};

// The form and the chart share one document. Each move in the form must bring the chart's
// highlight to the subgroup now on show, whether it comes from a button or from a menu command.
TEST_F(LinkedChartTest, EachMoveShiftsTheLinkedChartsHighlight)
{
    // A document is named by its Part file and characteristic, joined by a comma. Opening it
    // brings its chart to the front, which is why ActiveChild() is the chart here and the entry
    // form after command 32798.
    CQuorinDoc* doc = m_App.OpenDocumentByName(m_Part + "," + kKey);
    ASSERT_NE(doc, nullptr);
    auto* chart = dynamic_cast<CQuorinChart*>(m_Frame.ActiveChild()->widget());
    ASSERT_NE(chart, nullptr);
    m_Frame.Commands().Trigger(32798);
    Settle();
    auto* view = dynamic_cast<CSgrpView*>(m_Frame.ActiveChild()->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FieldEdit(0)->GetWindowText(), "03/06/2004");
    // As a click on the chart links it.
    m_App.m_pLinkedChart = chart;
    // Subgroup 6 is the newest and the one the form has on show, so Prev must lead to 5 and First
    // to 1.
    m_App.m_HighlightedSubgroup = 6;
    Button(view, 1009)->click();
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 5);
    EXPECT_EQ(m_App.m_HighlightScrollPending, -1);
    m_Frame.Commands().Trigger(32800);
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 1);
    EXPECT_EQ(view->FieldEdit(0)->GetWindowText(), "03/01/2004");
    // A new subgroup takes the highlight away.
    Button(view, 1010)->click();
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 0);
    // The entry window going leaves no link to its document's chart.
    m_Frame.ActiveChild()->close();
    // Closing is finished only once pending events have run, so the link is looked at after that.
    Settle();
    EXPECT_EQ(m_App.m_pLinkedChart, nullptr);
}

} // namespace
