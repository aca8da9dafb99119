// Deleting subgroups from the entry form of a real Part file: the questions
// asked, the rows left in the characteristic's table and the mode the form
// ends in.
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/PartFiles.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace platform;

namespace {

const QString kDeleteKey = "BORE ---- LATHE 3";
// Asked first in the cases below. It is on record even where the period dialog is then cancelled,
// so a yes to it does not yet delete anything when that dialog is in use.
const QString kSure = "Are you sure you wish to delete this Subgroup?";
const QString kConfirm = "Please confirm...";

class EntryDeleteTest : public entrytest::EntryFormTest {
protected:
    EntryDeleteTest()
    {
        // The entries of m_FunctionLevels list the user levels that are let through. A user of
        // level 1 passes here; TheGateRefusingDeletesNothing takes level 1 out of entry 7.
        m_App.m_UserLevel = "1";
        m_App.m_FunctionLevels[7] = "1,2,3";
        m_App.m_FunctionLevels[8] = "1,2,3";
        m_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(Path(), "PN101");
        partfiles::Characteristic c(kDeleteKey);
        c.style = 2;
        partfiles::AddCharacteristic(Path(), c);
    }
    ~EntryDeleteTest() override
    {
        m_App.m_KenoviewMode = "DISABLED";
        CloseAllWindows();
        Settle();
        // Should a test have left the temporary folder as the current one, the next test would
        // start from it, and m_Dir, destroyed after this body, would have to remove the folder the
        // process is in.
        QDir::setCurrent(m_StartFolder);
    }

    QString Path() const { return m_Part + ".MDB"; }

    // Each stamp is "date time", split at the blank: "03/15/2004 14:00:00" gives the two texts of
    // one row. The samples are the same in all rows because only the stamps matter here.
    void Store(const QStringList& stamps)
    {
        QStringList inserts;
        for (const QString& stamp : stamps)
            inserts << partfiles::SubgroupInsert(kDeleteKey, stamp.section(' ', 0, 0), stamp.section(' ', 1, 1),
                                                 {"10", "10", "10", "10", "10"}, "A");
        partfiles::RunSql(Path(), inserts);
    }

    // The entry window of the characteristic, on stored subgroup `index`
    // (oldest first) opened for editing.
    CSgrpView* EditSubgroup(int index)
    {
        // Returns nullptr when the document does not open or the window in front is not an entry
        // form, so callers check the result before using it.
        if (!m_App.OpenDocumentByName(m_Part + "," + kDeleteKey))
            return nullptr;
        m_Frame.Commands().Trigger(32798);
        Settle();
        auto* view = dynamic_cast<CSgrpView*>(m_Frame.ActiveChild()->widget());
        if (!view)
            return nullptr;
        // The form opens on the newest subgroup, so it goes to the first one and then `index`
        // steps forward. `index` must be below the number of stored rows.
        m_Frame.Commands().Trigger(32800);
        for (int i = 0; i < index; ++i)
            m_Frame.Commands().Trigger(32803);
        // The toggle turns browsing into editing of the subgroup on show, which also brings the
        // delete button into view.
        view->Toggle()->click();
        Settle();
        return view;
    }

    // Date and time of each row, oldest first.
    QStringList Rows() const
    {
        // Reads the Part file through a connection of its own, so the result is what is stored and
        // not what the form still holds.
        db::Database file;
        file.Open(Path().toStdString());
        db::Recordset rs(file);
        rs.Open(("SELECT [Date], [Time] FROM [" + StoredTableName(kDeleteKey) + "] ORDER BY [Date], [Time]").toStdString());
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << QString::fromStdString(rs.GetValue(0).AsText()) + " " +
                        QString::fromStdString(rs.GetValue(1).AsText());
        return rows;
    }

    // The toggle is asked first: while it is unchecked the form is browsing, whatever
    // m_bNewSubgroup says.
    static QString Mode(CSgrpView* view)
    {
        return !view->Toggle()->isChecked() ? "browse" : view->m_bNewSubgroup ? "new" : "edit";
    }

    QTemporaryDir m_Dir;
    QString m_Part;
    // Read while the members are initialised, before the constructor body makes the Part file or a
    // test opens it.
    const QString m_StartFolder = QDir::currentPath();
};

// Chosen so that each period from the second row reaches one row further: the first two share a
// day, the third their month, the fourth their year, and the fifth is in the next year. DAY
// deletes two rows, MONTH three and YEAR four.
const QStringList kStored = {"03/15/2004 08:00:00", "03/15/2004 14:00:00", "03/20/2004 08:00:00",
                             "04/02/2004 08:00:00", "05/01/2005 08:00:00"};

// The dialog's edit gets `word` and OK is pressed.
platform::ModalHandler TypeWord(const QString& word)
{
    // The word is captured by value because the dialog opens long after this function has
    // returned.
    return [word](QDialog& dialog) {
        platform::Control<QLineEdit>(&dialog, 1256)->setText(word);
        return testing_support::PressAndResult(dialog, platform::kIdOk);
    };
}

// Without DELETEMANYSGS one yes deletes the subgroup on show. With it a dialog asks for a period:
// cancelling or an unknown word deletes nothing, an empty entry deletes the one subgroup, and a
// period word leads to a second question.
TEST_F(EntryDeleteTest, PeriodsOfTheSubgroupOnShowAndTheirQuestions)
{
    // %1 is the word in capitals and %2 the period of the subgroup on show, without leading zeros:
    // "3/15/2004" for a day, "3/2004" for a month, "2004" for a year.
    const QString many = "Are you sure you wish to delete all of the \nSubgroups from this %1 (%2) ?";
    const struct {
        const char* options;
        const char* word; // nullptr: the dialog is cancelled
        QList<int> answers;
        QStringList boxes;
        QStringList rowsLeft;
    } cases[] = {
        {"", "", {IDNO}, {kSure}, kStored},
        {"", "", {IDYES}, {kSure}, {kStored[0], kStored[2], kStored[3], kStored[4]}},
        {"DELETEMANYSGS", nullptr, {IDYES}, {kSure}, kStored},
        {"DELETEMANYSGS", "week", {IDYES, IDOK}, {kSure, "WEEK is not a valid entry!"}, kStored},
        {"DELETEMANYSGS", "", {IDYES}, {kSure}, {kStored[0], kStored[2], kStored[3], kStored[4]}},
        {"DELETEMANYSGS", "day", {IDYES, IDNO}, {kSure, many.arg("DAY", "3/15/2004")}, kStored},
        {"deletemanysgs", "Day", {IDYES, IDYES}, {kSure, many.arg("DAY", "3/15/2004")},
         {kStored[2], kStored[3], kStored[4]}},
        {"DELETEMANYSGS", "MONTH", {IDYES, IDYES}, {kSure, many.arg("MONTH", "3/2004")}, {kStored[3], kStored[4]}},
        {"DELETEMANYSGS", "year", {IDYES, IDYES}, {kSure, many.arg("YEAR", "2004")}, {kStored[4]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 / %2").arg(c.options, c.word ? c.word : "(cancel)").toStdString());
        // The cases share one Part file, so the table is emptied and filled again, whatever the
        // case before has deleted.
        partfiles::RunSql(Path(), {"DELETE FROM [" + StoredTableName(kDeleteKey) + "]"});
        Store(kStored);
        m_App.m_SpecialOptions = c.options;
        CSgrpView* view = EditSubgroup(1);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(Mode(view), "edit");
        ASSERT_TRUE(Button(view, 1012)->isVisible());
        for (int answer : c.answers)
            m_Prompts.Answer(answer);
        // Drops the boxes recorded while the form was opened, so that Texts() below holds those of
        // the deletion alone. The answers queued just above are still to be used.
        m_Prompts.Clear();
        // The dialog comes up only with this option, in capitals or not. A handler queued without
        // it would stay unused and fail the check of Pending() below.
        if (QString(c.options).toUpper().contains("DELETEMANYSGS")) {
            if (c.word)
                m_Modals.Then(TypeWord(c.word));
            else
                m_Modals.Press(platform::kIdCancel);
        }
        Button(view, 1012)->click();
        Settle();
        EXPECT_EQ(m_Prompts.Texts(), c.boxes);
        // The message about the unknown word is left out, since this check is about the caption of
        // the questions.
        for (const PromptRecord& box : m_Prompts.Shown())
            if (box.text != "WEEK is not a valid entry!") {
                EXPECT_EQ(box.caption, kConfirm);
            }
        EXPECT_EQ(Rows(), c.rowsLeft);
        // Nothing pending means that the period dialog really came up wherever a handler was
        // waiting for it.
        EXPECT_EQ(m_Modals.Pending(), 0);
        CloseAllWindows();
        Settle();
    }
}

TEST_F(EntryDeleteTest, TheSecondQuestionDefaultsToNoAndTheDialogAsksForAWord)
{
    Store(kStored);
    m_App.m_SpecialOptions = "DELETEMANYSGS";
    CSgrpView* view = EditSubgroup(1);
    ASSERT_NE(view, nullptr);
    m_Prompts.Answer({IDYES, IDNO});
    QString shownText, caption;
    // The handler runs during the click below, while shownText and caption still exist, so it may
    // capture them by reference. It copies the texts because the dialog is gone afterwards.
    m_Modals.Then([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        shownText = platform::Control<QLabel>(&dialog, 1255)->text();
        platform::Control<QLineEdit>(&dialog, 1256)->setText("month");
        return testing_support::PressAndResult(dialog, platform::kIdOk);
    });
    Button(view, 1012)->click();
    EXPECT_EQ(caption, "Delete which Subgroups?");
    EXPECT_EQ(shownText, "You may now delete 1 or more subgroups.\n\nPlease type in the word:\n\n'Day'   'Month'   or   "
                         "'Year'\n\nto delete all of the subgroups from this matching time period\nor leave blank to "
                         "delete just this one subgroup.");
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].flags, MB_YESNO | MB_ICONQUESTION);
    // No is the default button only for the question about a whole period, where a hasty Enter
    // would delete several rows.
    EXPECT_EQ(m_Prompts.Shown()[1].flags, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
}

// After the last row is deleted its index 4 no longer exists, so the form moves to index 3, shown
// as "Subgroup #4". It stays in edit mode and does not return to browsing.
TEST_F(EntryDeleteTest, AfterwardsTheSubgroupNowCurrentIsOpenForEditing)
{
    Store(kStored);
    CSgrpView* view = EditSubgroup(4);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FieldEdit(0)->GetWindowText(), "05/01/2005");
    m_Prompts.Answer(IDYES);
    Button(view, 1012)->click();
    Settle();
    EXPECT_EQ(Rows(), kStored.mid(0, 4));
    EXPECT_EQ(Mode(view), "edit");
    EXPECT_EQ(view->m_CurrentSubgroup, 3);
    EXPECT_EQ(view->FieldEdit(0)->GetWindowText(), "04/02/2004");
    EXPECT_EQ(m_Frame.SubgroupPane(), "Subgroup #4");
}

TEST_F(EntryDeleteTest, TheGateRefusingDeletesNothing)
{
    Store(kStored);
    m_App.m_FunctionLevels[7] = "3";
    CSgrpView* view = EditSubgroup(1);
    ASSERT_NE(view, nullptr);
    m_Prompts.Answer(IDYES);
    // The refusal brings up a dialog, which is cancelled. The single title recorded proves that
    // the gate asked, and the rows and the mode must be unchanged.
    m_Modals.Press(platform::kIdCancel);
    Button(view, 1012)->click();
    Settle();
    EXPECT_EQ(m_Modals.Titles().size(), 1);
    EXPECT_EQ(Rows(), kStored);
    EXPECT_EQ(Mode(view), "edit");
}

// With the table empty there is no subgroup to move to, so the form changes to a new one and the
// delete command goes off.
TEST_F(EntryDeleteTest, TheOnlySubgroupDeletedLeavesANewSubgroupAndNothingToDelete)
{
    Store({"03/15/2004 08:00:00"});
    CSgrpView* view = EditSubgroup(0);
    ASSERT_NE(view, nullptr);
    m_Prompts.Answer(IDYES);
    Button(view, 1012)->click();
    Settle();
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(Mode(view), "new");
    EXPECT_EQ(view->Toggle()->text(), "Enter New Subgroup");
    m_Frame.Commands().UpdateStates();
    EXPECT_FALSE(m_Frame.Commands().Action(32810)->isEnabled());
    m_Prompts.Clear();
    // Called directly, past the disabled menu command, so DeleteSubgroup itself must stop without
    // a question when there is no stored subgroup.
    view->DeleteSubgroup();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// A form opened on an empty table has not shown any stored subgroup, so Delete has no target.
// Trigger() returns false for the disabled command and no question appears.
TEST_F(EntryDeleteTest, DeleteIsDisabledOnAnEmptyTable)
{
    ASSERT_TRUE(m_App.OpenDocumentByName(m_Part + "," + kDeleteKey));
    m_Frame.Commands().Trigger(32798);
    Settle();
    auto* view = dynamic_cast<CSgrpView*>(m_Frame.ActiveChild()->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Mode(view), "new");
    m_Frame.Commands().UpdateStates();
    EXPECT_FALSE(m_Frame.Commands().Action(32810)->isEnabled());
    EXPECT_FALSE(m_Frame.Commands().Trigger(32810));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(EntryDeleteTest, TheMenuCommandInANewSubgroupDeletesTheOneLastShownUnderDayFirstDates)
{
    // Set before the document is opened, so that its dates are read and shown day first from the
    // start.
    m_App.m_DateStyle = 1;
    m_App.m_DateFormat = "%d/%m/%Y";
    m_App.m_SpecialOptions = "DELETEMANYSGS";
    Store(kStored);
    CSgrpView* view = EditSubgroup(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FieldEdit(0)->GetWindowText(), "15/03/2004");
    // In edit mode button 1009 is Cancel. The form stays on index 1, so the new subgroup begun by
    // 1010 leaves the row of March 15, 14:00 as the one last shown.
    Button(view, 1009)->click(); // back to browsing, then a new subgroup
    Button(view, 1010)->click();
    Settle();
    ASSERT_EQ(Mode(view), "new");
    m_Prompts.Answer({IDYES, IDYES});
    m_Modals.Then(TypeWord("DAY"));
    m_Frame.Commands().Trigger(32810);
    Settle();
    ASSERT_EQ(m_Prompts.Texts().size(), 2);
    // The period is written day first as well. DAY covers both rows of March 15, so the rows from
    // index 2 on remain, and the form leaves the new subgroup to edit a stored one.
    EXPECT_EQ(m_Prompts.Texts()[1], "Are you sure you wish to delete all of the \nSubgroups from this DAY (15/3/2004) ?");
    EXPECT_EQ(Rows(), kStored.mid(2));
    EXPECT_EQ(Mode(view), "edit");
}

} // namespace
