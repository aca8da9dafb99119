// Storing subgroups from the entry form into a real Part file under the
// day/month/year date order: what the table holds afterwards, the boxes
// shown, and the form's mode and values when a save fails.
#include "entry/subgroup/SubgroupStatement.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/document/spine/PartFiles.h"
#include "tests/entry/view/EntryFormFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;

namespace {

const QString kKey = "DIAMETER ---- STAMPING";
// Index of the Shift among the form's edit fields, after Date (0), Time (1) and the five samples
// (2 to 6).
constexpr int kShift = 7;

const QString kRetry = "The first write attempt failed. \n\nThe error was: \n\n\t%1\n\nClick OK to try again ...";

// Gives each test a Part file of its own with one characteristic and no subgroups, so the rows
// read back are only those the test put in or saved.
class EntrySaveTest : public entrytest::EntryFormTest {
protected:
    EntrySaveTest()
    {
        // Style and format have to name the same order, day first.
        m_App.m_DateStyle = 1;
        m_App.m_DateFormat = "%d/%m/%Y";
        m_App.m_UserLevel = "1";
        // The user's level "1" is in this list, so editing is allowed; the test of the refusal
        // takes it out.
        m_App.m_FunctionLevels[8] = "1,2,3";
        m_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(Path(), "PN101");
        partfiles::Characteristic c(kKey);
        partfiles::AddCharacteristic(Path(), c);
        partfiles::RunSql(Path(), {QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'")});
    }

    QString Path() const { return m_Part + ".MDB"; }

    // Opens the document under the file's path without its extension, a comma and the key, then
    // takes the last form found in the frame. Gives null if the document or the form is missing,
    // so callers check it before use.
    CSgrpView* OpenForm()
    {
        CQuorinDoc* doc = m_App.OpenDocumentByName(m_Part + "," + kKey);
        if (!doc)
            return nullptr;
        Settle();
        const QList<CSgrpView*> views = m_Frame.MdiArea()->findChildren<CSgrpView*>();
        return views.isEmpty() ? nullptr : views.last();
    }

    static void Fill(CSgrpView* view, const QStringList& texts)
    {
        // A null text leaves its field as it is, while an empty one clears it.
        for (int i = 0; i < texts.size(); ++i)
            if (!texts[i].isNull())
                view->FieldEdit(i)->SetWindowText(texts[i]);
    }

    static QStringList Texts(CSgrpView* view)
    {
        QStringList texts;
        for (int i = 0; i <= kShift; ++i)
            texts << view->FieldEdit(i)->GetWindowText();
        return texts;
    }

    // The rows of the characteristic's table, oldest first, as
    // "date time samples shift".
    QStringList Rows() const
    {
        // Reads through a database object of its own, so the rows show what the file holds and not
        // what the form believes it has saved.
        db::Database file;
        file.Open(Path().toStdString());
        db::Recordset rs(file);
        // The order by date and time makes the result independent of the order in which rows went
        // in.
        rs.Open(("SELECT * FROM [" + StoredTableName(kKey) + "] ORDER BY [Date], [Time]").toStdString());
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.GetFieldCount(); ++i)
                row << QString::fromStdString(rs.GetValue(i).AsText(db::DateOrder::DayMonthYear));
            rows << row.join(' ');
        }
        return rows;
    }

    // The checked toggle means the fields are open; only then does the flag tell a new subgroup
    // from an edited one.
    static QString Mode(CSgrpView* view)
    {
        if (!view->Toggle()->isChecked())
            return "browse";
        return view->m_bNewSubgroup ? "new" : "edit";
    }

    QTemporaryDir m_Dir;
    QString m_Part;
};

// Sample 3 is typed as "+0001.70" to show the difference between what is typed, stored (1.7) and
// shown (1.700).
const QStringList kTyped = {"25/10/2004", "14:03", "1.5", "1.6", "+0001.70", "1.8", "1.9", "B"};

TEST_F(EntrySaveTest, ANewSubgroupIsStoredAndShownAgainInBrowseMode)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Mode(view), "new");
    Fill(view, kTyped);
    // Button 1006 saves and returns to browse mode; 1010, used in the next test, saves and stays
    // in new mode.
    Button(view, 1006)->click();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
    // The N at the end is the Invalidated column, which Texts does not read from the form.
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 14:03:00 1.5 1.6 1.7 1.8 1.9 B N"});
    EXPECT_EQ(Mode(view), "browse");
    EXPECT_EQ(Texts(view), (QStringList{"25/10/2004", "14:03:00", " 1.500", " 1.600", " 1.700", " 1.800", " 1.900", "B"}));
    EXPECT_EQ(view->m_CurrentSubgroup, 0);
    EXPECT_EQ(view->m_pQuorinDoc->m_NumSgs, 1);
}

// The same date and time again goes in a second later; Save -> goes on
// to a fresh subgroup that carries the Shift.
TEST_F(EntrySaveTest, SaveAndGoOnStoresAndStartsAFreshSubgroup)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Fill(view, kTyped);
    Button(view, 1010)->click();
    EXPECT_EQ(Mode(view), "new");
    EXPECT_EQ(view->Toggle()->text(), "Enter New Subgroup");
    // Date and Shift are carried over, the samples are empty, and the time is 08:00:00 rather than
    // the one just saved.
    EXPECT_EQ(Texts(view), (QStringList{"25/10/2004", "08:00:00", "", "", "", "", "", "B"}));
    // Types the same date and time again on purpose, to run into the row already stored.
    Fill(view, kTyped);
    Button(view, 1010)->click();
    EXPECT_EQ(view->m_pQuorinDoc->m_InsertedTime, "14:03:01");
    EXPECT_EQ(Rows(), (QStringList{"25/10/2004 14:03:00 1.5 1.6 1.7 1.8 1.9 B N",
                                   "25/10/2004 14:03:01 1.5 1.6 1.7 1.8 1.9 B N"}));
    EXPECT_EQ(Mode(view), "new");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

TEST_F(EntrySaveTest, AnEditedSubgroupUpdatesItsRow)
{
    // These dates are month first, as the SQL needs them, while Rows gives them back day first.
    partfiles::RunSql(Path(), {partfiles::SubgroupInsert(kKey, "10/25/2004", "14:03:00", {"1", "2", "3", "4", "5"}, "A"),
                               partfiles::SubgroupInsert(kKey, "10/26/2004", "09:00:00", {"1", "1", "1", "1", "1"}, "A")});
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Button(view, 1009)->click(); // Cancel the new subgroup
    Button(view, 1009)->click(); // Prev: the older subgroup
    ASSERT_EQ(view->m_CurrentSubgroup, 0);
    view->Toggle()->click();
    ASSERT_EQ(Mode(view), "edit");
    EXPECT_TRUE(Button(view, 1012)->isVisibleTo(view));
    // Only two fields are changed, so the other samples of the row and the whole second row must
    // come back as they were. The quote in the name has to survive the statement.
    view->FieldEdit(2)->SetWindowText("7.25");
    view->FieldEdit(kShift)->SetWindowText("O'Neil");
    Button(view, 1006)->click();
    EXPECT_EQ(Rows(), (QStringList{"25/10/2004 14:03:00 7.25 2 3 4 5 O'Neil N",
                                   "26/10/2004 09:00:00 1 1 1 1 1 A N"}));
    EXPECT_EQ(Mode(view), "browse");
    EXPECT_EQ(view->FieldEdit(2)->GetWindowText(), " 7.250");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

TEST_F(EntrySaveTest, ARefusedSubgroupStoresNothingAndKeepsTheForm)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QStringList typed = kTyped;
    // Index 3 is Sample 2, the field that must have the focus at the end.
    typed[3] = "5-";
    Fill(view, typed);
    // One answer for each of the two save buttons pressed below; both must run the same check.
    m_Prompts.Answer({IDOK, IDOK});
    Button(view, 1006)->click();
    Button(view, 1010)->click();
    EXPECT_EQ(m_Prompts.Texts(), QStringList(2, "The field 'Sample 2' does not hold a valid number.\nThis field must be "
                                                "filled out with a number before saving this Subgroup.\n\nYou can press "
                                                "'Cancel' if you don't want to save this Subgroup."));
    EXPECT_EQ(m_Prompts.Shown().value(0).caption, "Unable to save this Subgroup...");
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(Mode(view), "new");
    // The texts are compared as typed, "+0001.70" included: a refused save must not tidy up the
    // fields.
    EXPECT_EQ(Texts(view), typed);
    EXPECT_TRUE(view->FieldEdit(3)->hasFocus());
}

// Edit SG refused: the toggle ends up and the fields stay closed.
TEST_F(EntrySaveTest, TheGateRefusingEditKeepsBrowseMode)
{
    partfiles::RunSql(Path(), {partfiles::SubgroupInsert(kKey, "10/25/2004", "14:03:00", {"1", "2", "3", "4", "5"}, "A")});
    m_App.m_FunctionLevels[8] = "2,3";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Button(view, 1009)->click();
    ASSERT_EQ(Mode(view), "browse");
    // The answer is set up before the click, because a modal box holds up the click until it is
    // closed.
    m_Modals.Press(IDCANCEL);
    view->Toggle()->click();
    EXPECT_EQ(Mode(view), "browse");
    EXPECT_FALSE(view->FieldEdit(2)->isEnabled());
    EXPECT_EQ(Button(view, 1009)->text(), "<- &Prev");
}

} // namespace
