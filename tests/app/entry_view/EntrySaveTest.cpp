// Storing subgroups from the entry form into a real Part file under the
// day/month/year date order: what the table holds afterwards, the boxes
// shown, and the form's mode and values when a save fails.
#include "entry/subgroup/SubgroupStatement.h"
#include "setup/selection/SubgroupSelect.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/PartFiles.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;

namespace {

const QString kKey = "DIAMETER ---- STAMPING";
const char* const kChildVariable = "QUORIN_ENTRY_SAVE_CHILD";
constexpr int kShift = 7;

const QString kRetry = "The first write attempt failed. \n\nThe error was: \n\n\t%1\n\nClick OK to try again ...";

class EntrySaveTest : public entrytest::EntryFormTest {
protected:
    // Opening a Part file moves into its folder; the next test starts where
    // this one did.
    ~EntrySaveTest() override { QDir::setCurrent(m_StartFolder); }

    EntrySaveTest()
    {
        m_App.m_DateStyle = 1;
        m_App.m_DateFormat = "%d/%m/%Y";
        m_App.m_UserLevel = "1";
        m_App.m_FunctionLevels[8] = "1,2,3";
        // A child process works on its parent's Part file.
        if (const QString job = qEnvironmentVariable(kChildVariable); !job.isEmpty()) {
            m_Part = s_Part = job.section('|', 0, 0);
            return;
        }
        m_Part = s_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(Path(), "PN101");
        partfiles::Characteristic c(kKey);
        partfiles::AddCharacteristic(Path(), c);
        partfiles::RunSql(Path(), {QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'")});
    }

    QString Path() const { return m_Part + ".MDB"; }
    static QString Path0() { return s_Part + ".MDB"; }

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
    QStringList Rows() const { return StoredRows(Path(), kKey); }

    static QString Mode(CSgrpView* view)
    {
        if (!view->Toggle()->isChecked())
            return "browse";
        return view->m_bNewSubgroup ? "new" : "edit";
    }

    QString m_StartFolder = QDir::currentPath();
    QTemporaryDir m_Dir;
    QString m_Part;
    static inline QString s_Part;
};

const QStringList kTyped = {"25/10/2004", "14:03", "1.5", "1.6", "+0001.70", "1.8", "1.9", "B"};

TEST_F(EntrySaveTest, ANewSubgroupIsStoredAndShownAgainInBrowseMode)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Mode(view), "new");
    Fill(view, kTyped);
    Button(view, 1006)->click();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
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
    EXPECT_EQ(Texts(view), (QStringList{"25/10/2004", "08:00:00", "", "", "", "", "", "B"}));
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
    view->FieldEdit(2)->SetWindowText("7.25");
    view->FieldEdit(kShift)->SetWindowText("O'Neil");
    Button(view, 1006)->click();
    EXPECT_EQ(Rows(), (QStringList{"25/10/2004 14:03:00 7.25 2 3 4 5 O'Neil N",
                                   "26/10/2004 09:00:00 1 1 1 1 1 A N"}));
    EXPECT_EQ(Mode(view), "browse");
    EXPECT_EQ(view->FieldEdit(2)->GetWindowText(), " 7.250");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

// A text dropped or pasted into a field passes its character filter as
// typing does: the apostrophes and the plus of "1/1/04'+'" stay out.
TEST_F(EntrySaveTest, ADroppedOrPastedTextPassesTheFieldsFilter)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Fill(view, kTyped);
    CSubgroupFieldEdit* date = view->FieldEdit(0);
    date->SetWindowText("");
    QMimeData dropped;
    dropped.setText("1/1/04'+'");
    const QPoint at = date->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(date->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(date->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(date->viewport(), &drop);
    EXPECT_EQ(date->GetWindowText(), "1/1/04");

    CSubgroupFieldEdit* sample = view->FieldEdit(2);
    sample->SetWindowText("");
    QGuiApplication::clipboard()->setText("-1.5'+'");
    sample->paste();
    EXPECT_EQ(sample->GetWindowText(), "-1.5");

    Button(view, 1006)->click();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
    EXPECT_EQ(Rows(), QStringList{"01/01/2004 14:03:00 -1.5 1.6 1.7 1.8 1.9 B N"});
}

// Traceability fields count characters as their columns do: a character
// beyond the Basic Multilingual Plane at the limit goes in whole, one past
// it stays out whole, typed or pasted.
TEST_F(EntrySaveTest, TraceabilityFieldsTakeWholeCharactersUpToTheirWidth)
{
    const QList<partfiles::Field> fields = {{"Shift", "text", "3,PIR"}, {"Operator", "text", "10,PIR"}};
    m_Part = m_Dir.filePath("PN202");
    partfiles::CreatePartFile(Path(), "PN202", fields);
    partfiles::AddCharacteristic(Path(), partfiles::Characteristic(kKey), fields);
    partfiles::RunSql(Path(), {QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'")});
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Fill(view, kTyped.mid(0, 7));
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    auto type = [](CSubgroupFieldEdit* field, const QStringList& keys) {
        field->setFocus();
        for (const QString& text : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QCoreApplication::sendEvent(field, &press);
        }
    };
    CSubgroupFieldEdit* shift = view->FieldEdit(kShift);
    CSubgroupFieldEdit* operatorField = view->FieldEdit(kShift + 1);
    shift->SetWindowText("");
    type(shift, {"A", "B", smile, smile, "C"});
    EXPECT_EQ(shift->GetWindowText(), "AB" + smile);
    operatorField->SetWindowText("");
    type(operatorField, {"O", "P", "C", smile, smile, smile, smile, smile, smile, smile, smile});
    EXPECT_EQ(operatorField->GetWindowText(), "OPC" + smile.repeated(7));

    // A paste into a field with room for two takes two whole characters.
    operatorField->SetWindowText("OPC" + smile.repeated(5));
    QGuiApplication::clipboard()->setText(smile + "X" + smile);
    operatorField->setFocus();
    operatorField->moveCursor(QTextCursor::End);
    operatorField->paste();
    EXPECT_EQ(operatorField->GetWindowText(), "OPC" + smile.repeated(6) + "X");

    Button(view, 1006)->click();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 14:03:00 1.5 1.6 1.7 1.8 1.9 AB" + smile + " OPC" + smile.repeated(6)
                                  + "X N"});
}

// A text stored in Latin-1 by another program ("Müller" and a ÿ) shows as
// such, and an edit of a sample leaves its bytes as they were.
TEST_F(EntrySaveTest, AnEditKeepsTheBytesOfAFieldItLeftAlone)
{
    partfiles::RunSql(Path(), {partfiles::SubgroupInsert(kKey, "10/25/2004", "14:03:00", {"1.23456", "2", "3", "4", "5"}, "A")});
    partfiles::RunRawSql(Path(), "UPDATE \"" + StoredTableName(kKey) + "\" SET \"Shift\" = CAST(X'4dfc6c6c6572ff' AS TEXT)");
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Button(view, 1009)->click(); // Cancel the new subgroup
    EXPECT_EQ(view->FieldEdit(kShift)->GetWindowText(), QString::fromLatin1("M\xfcller\xff"));
    view->Toggle()->click();
    ASSERT_EQ(Mode(view), "edit");
    view->FieldEdit(3)->SetWindowText("2.5");
    Button(view, 1006)->click();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(Path().toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, ("SELECT hex(\"Shift\"), \"Sample 1\", \"Sample 2\" FROM \"" + StoredTableName(kKey) + "\"").toUtf8().constData(), -1, &select, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), "4DFC6C6C6572FF");
    // The first sample, shown with three places, keeps its five.
    EXPECT_EQ(sqlite3_column_double(select, 1), 1.23456);
    EXPECT_EQ(sqlite3_column_double(select, 2), 2.5);
    sqlite3_finalize(select);
    sqlite3_close(raw);
}

TEST_F(EntrySaveTest, ARefusedSubgroupStoresNothingAndKeepsTheForm)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QStringList typed = kTyped;
    typed[3] = "5-";
    Fill(view, typed);
    m_Prompts.Answer({IDOK, IDOK});
    Button(view, 1006)->click();
    Button(view, 1010)->click();
    EXPECT_EQ(m_Prompts.Texts(), QStringList(2, "The field 'Sample 2' does not hold a valid number.\nThis field must be "
                                                "filled out with a number before saving this Subgroup.\n\nYou can press "
                                                "'Cancel' if you don't want to save this Subgroup."));
    EXPECT_EQ(m_Prompts.Shown().value(0).caption, "Unable to save this Subgroup...");
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(Mode(view), "new");
    // The focus went from Sample 1 to Sample 2, which formats Sample 1.
    QStringList shown = typed;
    shown[2] = " 1.500";
    EXPECT_EQ(Texts(view), shown);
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
    m_Modals.Press(IDCANCEL);
    view->Toggle()->click();
    EXPECT_EQ(Mode(view), "browse");
    EXPECT_FALSE(view->FieldEdit(2)->isEnabled());
    EXPECT_EQ(Button(view, 1009)->text(), "<- &Prev");
}

// The alarm's hook runs once for each new subgroup that went in, with the
// texts written; an edited or refused subgroup does not call it.
TEST_F(EntrySaveTest, TheAlarmRunsOnlyForANewSubgroupThatWentIn)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QStringList calls;
    view->m_OutOfControlAlarm = [&calls](CQuorinDoc& doc, const entry::SavedSubgroup& saved) {
        calls << saved.date + " " + saved.time + " " + saved.fields[2].text + " " + doc.m_InsertedTime +
                     QString(" rows %1").arg(partfiles::RowCount(Path0(), kKey));
        return true;
    };
    Fill(view, kTyped);
    Button(view, 1010)->click();
    Fill(view, kTyped);
    Button(view, 1006)->click();
    EXPECT_EQ(calls, (QStringList{"25/10/2004 14:03:00 1.5  rows 1", "25/10/2004 14:03:00 1.5 14:03:01 rows 2"}));

    m_App.m_UserLevel = "1";
    view->Toggle()->click();
    ASSERT_EQ(Mode(view), "edit");
    Button(view, 1006)->click();
    Button(view, 1010)->click();
    QStringList typed = kTyped;
    typed[2] = "";
    Fill(view, typed);
    m_Prompts.Answer(IDOK);
    Button(view, 1006)->click();
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(Rows().size(), 2);
}

// "Save ->" on the newest stored subgroup stores it and opens it again.
TEST_F(EntrySaveTest, SaveAndGoOnFromTheNewestStoredSubgroupReopensIt)
{
    partfiles::RunSql(Path(), {partfiles::SubgroupInsert(kKey, "10/25/2004", "14:03:00", {"1", "2", "3", "4", "5"}, "A")});
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Button(view, 1009)->click();
    view->Toggle()->click();
    view->FieldEdit(kShift)->SetWindowText("C");
    Button(view, 1010)->click();
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 14:03:00 1 2 3 4 5 C N"});
    EXPECT_EQ(Mode(view), "edit");
    EXPECT_EQ(view->m_CurrentSubgroup, 0);
    EXPECT_EQ(view->FieldEdit(kShift)->GetWindowText(), "C");
}

// STAMPWHENSAVED: a time left as it was stamped becomes the moment of
// saving; a typed one stays.
TEST_F(EntrySaveTest, StampWhenSavedTakesTheMomentOfSaving)
{
    m_App.m_SpecialOptions = "STAMPWHENSAVED";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QStringList typed = kTyped;
    typed[0] = typed[1] = QString(); // left as stamped: 25/10/2004 08:00:00
    Fill(view, typed);
    m_Clock.Set({2004, 10, 26, 9, 15, 30, 0});
    Button(view, 1010)->click();
    Fill(view, kTyped);
    Button(view, 1006)->click();
    EXPECT_EQ(Rows(), (QStringList{"25/10/2004 14:03:00 1.5 1.6 1.7 1.8 1.9 B N",
                                   "26/10/2004 09:15:30 1.5 1.6 1.7 1.8 1.9 B N"}));
}

// The row went in but the reload fails: its box is shown and the form
// still leaves New mode, so the subgroup cannot be stored twice.
TEST_F(EntrySaveTest, AFailedReloadAfterTheInsertStillLeavesNewMode)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    view->m_pQuorinDoc->m_DataSQL = "SELECT * FROM [No Such Table]";
    Fill(view, kTyped);
    m_Prompts.Answer({IDOK, IDOK});
    Button(view, 1006)->click();
    ASSERT_FALSE(m_Prompts.Shown().isEmpty());
    EXPECT_EQ(m_Prompts.Texts().last(), "Doing Read_DataTable, Got SQL Error: ") << qPrintable(m_Prompts.Texts().join("\n----\n"));
    EXPECT_EQ(m_Prompts.Shown().last().Icon(), unsigned(MB_ICONSTOP));
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 14:03:00 1.5 1.6 1.7 1.8 1.9 B N"});
    EXPECT_EQ(m_Prompts.Shown().size(), 2);
    // A fresh subgroup: the stored one is not in the form any more.
    EXPECT_EQ(Mode(view), "new");
    EXPECT_EQ(Texts(view), (QStringList{"25/10/2004", "08:00:00", "", "", "", "", "", ""}));
}

// Fifty saves, newest ones joining the loaded subgroups and older ones
// (back-dated, or one second on from a taken time) read again: the arrays
// afterwards are those a fresh read of the selection gives, field by field,
// with the most recent 25 and without a limit.
TEST_F(EntrySaveTest, ArraysAfterFiftySavesAreThoseOfAFreshRead)
{
    for (const int style : {1, 4}) {
        SCOPED_TRACE(style == 1 ? "most recent 25" : "no limit");
        partfiles::RunSql(Path(), {"DELETE FROM [" + StoredTableName(kKey) + "]",
                                   QString("UPDATE [_QDZ2_Char Descriptions] SET [ChOpt Style] = %1").arg(style)});
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        CQuorinDoc& doc = *view->m_pQuorinDoc;
        // Mostly a later time each; every tenth back-dated, and some at
        // the time of the one before.
        auto when = [](int i) {
            const bool older = i % 10 == 7;
            return QStringList{QString("%1/11/2004").arg(older ? 1 + i / 10 : 5 + i / 2),
                               QString("%1:%2").arg(8 + i % 2).arg(i % 4 == 1 ? "00" : "30")};
        };
        for (int i = 0; i < 50; ++i) {
            const QStringList at = when(i % 10 == 3 ? i - 1 : i);
            const QString shift = i % 9 == 4 ? "Łódź" : QString("S%1").arg(i % 3);
            Fill(view, {at[0], at[1], QString::number(1 + i * 0.01), "1.5", "1.75", "1.8", "1.9", shift});
            ASSERT_TRUE(view->SaveSubgroup()) << i;
            view->NewSubgroup();
        }
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
        const int count = doc.m_SelMostRecent ? -doc.m_MostRecentCount : 0;
        const int numSgs = doc.m_NumSgs, totalSgs = doc.m_TotalSgs;
        std::vector<QStringList> texts;
        for (int sg = 0; sg <= numSgs; ++sg) {
            texts.emplace_back();
            for (int slot = 0; slot < doc.m_NumTextFields; ++slot)
                texts.back() << doc.SgText(sg, slot);
        }
        const std::vector<double> values = doc.m_SgValues;
        const std::span<const char> records = doc.m_SgTexts.Records(numSgs + 1);
        const std::vector<char> bytes(records.begin(), records.end());

        ASSERT_TRUE(doc.Read_DataTable(doc.m_DataSQL, count, 1));
        EXPECT_EQ(numSgs, style == 1 ? 25 : 50);
        EXPECT_EQ(doc.m_NumSgs, numSgs);
        EXPECT_EQ(doc.m_TotalSgs, totalSgs);
        EXPECT_EQ(totalSgs, 50);
        for (int sg = 0; sg <= numSgs; ++sg)
            for (int slot = 0; slot < doc.m_NumTextFields; ++slot)
                EXPECT_EQ(doc.SgText(sg, slot), texts[std::size_t(sg)].value(slot)) << sg << " " << slot;
        ASSERT_EQ(doc.m_SgValues.size(), values.size());
        for (std::size_t k = 0; k < values.size(); ++k)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(doc.m_SgValues[k]), std::bit_cast<std::uint64_t>(values[k])) << k;
        const std::span<const char> fresh = doc.m_SgTexts.Records(numSgs + 1);
        EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), bytes.begin(), bytes.end()));
        CloseAllWindows();
        Settle();
    }
}

// A statement the engine refuses: the boxes of the write, the statement
// offered for copying, the rows as before, the form in its mode with its
// values.
TEST_F(EntrySaveTest, AFailedWriteLeavesRowsAndFormAsTheyWere)
{
    struct Case {
        const char* what;
        bool edit;
        std::function<void(EntrySaveTest*)> spoil;
        QStringList rowsAfter;
        QString firstBox;
    };
    const QStringList stored = {"25/10/2004 14:03:00 1 2 3 4 5 A N"};
    const Case cases[] = {
        {"an INSERT into a dropped table", false,
         [](EntrySaveTest*) { partfiles::RunSql(Path0(), {"DROP TABLE [" + StoredTableName(kKey) + "]"}); },
         {"no table"},
         kRetry.arg("The database engine cannot find the input table or query '" + StoredTableName(kKey) +
                    "'. Make sure it exists and that its name is spelled correctly.")},
        {"a read-only Part file", false, nullptr, stored,
         kRetry.arg("Cannot update. Database or object is read-only: '" + Path0() + "'.")},
        {"an UPDATE in a read-only Part file", true, nullptr, stored,
         kRetry.arg("Cannot update. Database or object is read-only: '" + Path0() + "'.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        partfiles::RunSql(Path(), {"DELETE FROM [" + StoredTableName(kKey) + "]",
                                   partfiles::SubgroupInsert(kKey, "10/25/2004", "14:03:00", {"1", "2", "3", "4", "5"}, "A")});
        if (!c.spoil)
            QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        if (c.edit) {
            Button(view, 1009)->click();
            view->Toggle()->click();
        }
        const QString mode = Mode(view);
        Fill(view, kTyped);
        if (c.spoil)
            c.spoil(this);
        m_Prompts.Clear();
        m_Prompts.Answer({IDOK, IDOK});
        m_Modals.Press(IDOK);
        Button(view, 1006)->click();
        EXPECT_EQ(m_Prompts.Texts().value(0), c.firstBox);
        EXPECT_EQ(m_Prompts.Shown().value(1).caption, "Error Inserting the data on the second try.");
        EXPECT_EQ(m_Modals.Pending(), 0);
        EXPECT_EQ(Rows(), c.rowsAfter);
        EXPECT_EQ(Mode(view), mode);
        EXPECT_EQ(Texts(view), kTyped);
        CloseAllWindows();
        Settle();
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
        if (c.spoil && !c.edit)
            partfiles::AddCharTable(Path(), kKey, 5);
    }
}

// The fields from the 127th on go in a second statement; when the engine
// refuses it, the first one's change is undone too.
TEST_F(EntrySaveTest, ARefusedSecondUpdateStatementUndoesTheFirst)
{
    QList<partfiles::Field> many;
    for (int i = 0; i < 125; ++i)
        many.append({QString("T%1").arg(i), "text", "4,IR"});
    m_Part = s_Part = m_Dir.filePath("PN102");
    partfiles::CreatePartFile(Path(), "PN102", many);
    partfiles::AddCharacteristic(Path(), partfiles::Characteristic(kKey), many);
    const QString table = StoredTableName(kKey);
    partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'",
                               "INSERT INTO [" + table + "] ([Date], [Time], [Sample 1], [Sample 2], [Sample 3], [Sample 4], "
                               "[Sample 5], [T0], [T124]) VALUES (#10/25/2004#, #14:03:00#, 1, 2, 3, 4, 5, 'a', 'z')"});
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(Path().toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, ("CREATE TRIGGER refuse BEFORE UPDATE OF T124 ON \"" + table +
                                 "\" BEGIN SELECT RAISE(ABORT, 'refused'); END").toUtf8().constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Button(view, 1009)->click();
    view->Toggle()->click();
    ASSERT_EQ(Mode(view), "edit");
    view->FieldEdit(2)->SetWindowText("7.25");
    view->FieldEdit(131)->SetWindowText("y");
    m_Prompts.Answer({IDOK, IDOK});
    m_Modals.Press(IDOK);
    Button(view, 1006)->click();
    ASSERT_EQ(m_Prompts.Shown().size(), 2) << qPrintable(m_Prompts.Texts().join("\n"));
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Error Inserting the data on the second try.");
    // Only the changed fields go into the statements: the second holds T124 alone.
    EXPECT_TRUE(m_Prompts.Texts()[1].contains("SET [T124]='y' WHERE")) << qPrintable(m_Prompts.Texts()[1]);
    EXPECT_TRUE(Rows().value(0).startsWith("25/10/2004 14:03:00 1 2 3 4 5 a  ")) << qPrintable(Rows().value(0));
    EXPECT_TRUE(Rows().value(0).endsWith(" z ")) << qPrintable(Rows().value(0));
    EXPECT_EQ(Mode(view), "edit");
    EXPECT_EQ(view->FieldEdit(2)->GetWindowText(), "7.25");

    // Without the refusal both statements go in, and the box says so.
    partfiles::RunSql(Path(), {});
    ASSERT_EQ(sqlite3_open(Path().toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    m_Prompts.Clear();
    m_Prompts.Answer(IDOK);
    Button(view, 1006)->click();
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"This Subgroup was Updated in 2 parts\n\ndue to the large number of Fields."});
    EXPECT_EQ(m_Prompts.Shown().value(0).caption, "Two-Part Update");
    EXPECT_TRUE(Rows().value(0).startsWith("25/10/2004 14:03:00 7.25 2 3 4 5 a  ")) << qPrintable(Rows().value(0));
    // Invalidated, never set and left alone, stays empty.
    EXPECT_TRUE(Rows().value(0).endsWith(" y ")) << qPrintable(Rows().value(0));
    EXPECT_EQ(Mode(view), "browse");
}

// Another station holds the Part file's write lock: the save reports it
// after the busy wait and keeps New mode and the typed values; once the
// lock goes, Save stores the row once.
TEST_F(EntrySaveTest, AHeldWriteLockIsReportedAndTheSaveCanBeRepeated)
{
    db::Database::SetDefaultBusyTimeout(50);
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Fill(view, kTyped);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    m_Prompts.Answer({IDOK, IDOK});
    m_Modals.Press(IDOK);
    Button(view, 1006)->click();
    const QString locked = "Could not update; currently locked by another station: '" + Path() + "'.";
    EXPECT_EQ(m_Prompts.Texts().value(0), kRetry.arg(locked));
    EXPECT_TRUE(m_Prompts.Texts().value(1).endsWith("The error was: \n\n\t" + locked + "\n"))
        << qPrintable(m_Prompts.Texts().value(1));
    EXPECT_EQ(Mode(view), "new");
    EXPECT_EQ(Texts(view), kTyped);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    m_Prompts.Clear();
    Button(view, 1006)->click();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 14:03:00 1.5 1.6 1.7 1.8 1.9 B N"});
    EXPECT_EQ(Mode(view), "browse");
    db::Database::SetDefaultBusyTimeout(10000);
}

// ---- Other processes ---------------------------------------------------

// The job of a child process: "<part>|save50" or "<part>|full".
QString ChildJob()
{
    return qEnvironmentVariable(kChildVariable).section('|', 1);
}

// Runs this test binary again on `test` with `job` for the Part file of
// `part`; true when the child's test passed.
bool RunChild(const QString& part, const QString& job, const QString& test, QProcess* child)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVariable, part + "|" + job);
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->setWorkingDirectory(QFileInfo(part).path());
    child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=EntrySaveTest." + test});
    return child->waitForStarted();
}

TEST_F(EntrySaveTest, ChildSavesFiftySubgroupsAtOneTime)
{
    if (ChildJob() != "save50")
        GTEST_SKIP() << "runs only as a child of TwoStationsSavingAtOnceStoreEveryRowOnce";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 50; ++i) {
        Fill(view, kTyped);
        Button(view, 1010)->click();
        ASSERT_EQ(Mode(view), "new");
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

TEST_F(EntrySaveTest, TwoStationsSavingAtOnceStoreEveryRowOnce)
{
    if (!ChildJob().isEmpty())
        GTEST_SKIP();
    QProcess first, second;
    ASSERT_TRUE(RunChild(m_Part, "save50", "ChildSavesFiftySubgroupsAtOneTime", &first));
    ASSERT_TRUE(RunChild(m_Part, "save50", "ChildSavesFiftySubgroupsAtOneTime", &second));
    for (QProcess* child : {&first, &second}) {
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitCode(), 0);
    }
    const QStringList rows = Rows();
    QStringList expected;
    for (int i = 0; i < 100; ++i)
        expected << QString("25/10/2004 14:%1:%2 1.5 1.6 1.7 1.8 1.9 B N")
                        .arg(3 + i / 60, 2, 10, QChar('0'))
                        .arg(i % 60, 2, 10, QChar('0'));
    EXPECT_EQ(rows, expected);
}

// Under a file-size limit below the Part file's pages the write runs out of
// room: reported as a full disk, nothing stored, the form as it was.
TEST_F(EntrySaveTest, ChildRunsOutOfRoom)
{
    if (ChildJob() != "full")
        GTEST_SKIP() << "runs only as a child of AWriteThatRunsOutOfRoomStoresNothing";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Fill(view, kTyped);
    const rlimit limit{1024, 1024};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    m_Prompts.Answer({IDOK, IDOK});
    m_Modals.Press(IDOK);
    Button(view, 1006)->click();
    ASSERT_EQ(m_Prompts.Shown().size(), 2) << qPrintable(m_Prompts.Texts().join("\n"));
    const QString full = "Not enough space on disk for '" + Path() + "'.";
    EXPECT_EQ(m_Prompts.Texts()[0], kRetry.arg(full));
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Error Inserting the data on the second try.");
    EXPECT_EQ(Mode(view), "new");
    EXPECT_EQ(Texts(view), kTyped);
}

TEST_F(EntrySaveTest, AWriteThatRunsOutOfRoomStoresNothing)
{
    if (!ChildJob().isEmpty())
        GTEST_SKIP();
    partfiles::RunSql(Path(), {partfiles::SubgroupInsert(kKey, "10/24/2004", "07:00:00", {"1", "2", "3", "4", "5"}, "A")});
    QProcess child;
    ASSERT_TRUE(RunChild(m_Part, "full", "ChildRunsOutOfRoom", &child));
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(Path() + "-journal")) << "a hot journal left after the exit";
    EXPECT_EQ(Rows(), QStringList{"24/10/2004 07:00:00 1 2 3 4 5 A N"});
}


// A selection fixed when chosen leaves out a subgroup saved later: Today's
// chosen before midnight and saved after it, the two most recent after the
// clock went back an hour. The form shows the subgroup saved and the chart
// draws it among the selection's.
TEST_F(EntrySaveTest, TheSubgroupSavedJoinsASelectionFixedWhenChosen)
{
    struct Case {
        const char* name;
        int style; // the stored choice: 1 most recent, 2 today
        QStringList stored; // "date time", saved before the choice
        platform::LocalTime chosen, saved;
        QStringList loaded; // after the save, oldest first
    };
    const Case cases[] = {
        {"today across midnight", 2, {"31/12/2026 23:40:00", "31/12/2026 23:58:51"},
         {2026, 12, 31, 23, 59, 0, 0}, {2027, 1, 1, 0, 0, 10, 0}, {"01/01/2027 00:00:10"}},
        {"most recent 2 after the clock went back", 1,
         {"14/12/2026 08:30:00", "14/12/2026 10:00:00", "14/12/2026 10:00:27"},
         {2026, 12, 14, 10, 1, 0, 0}, {2026, 12, 14, 9, 1, 0, 0},
         {"14/12/2026 09:01:00", "14/12/2026 10:00:00", "14/12/2026 10:00:27"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        partfiles::RunSql(Path(), {"DELETE FROM [" + StoredTableName(kKey) + "]",
                                   QString("UPDATE [_QDZ2_Char Descriptions] SET [ChOpt Style] = %1, "
                                           "[ChOpt Most Recent] = 2").arg(c.style)});
        m_Clock.Set(c.chosen);
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        CQuorinDoc& doc = *view->m_pQuorinDoc;
        const auto startNew = [&] {
            if (Mode(view) == "browse")
                Button(view, 1010)->click();
        };
        for (const QString& when : c.stored) {
            startNew();
            Fill(view, {when.section(' ', 0, 0), when.section(' ', 1), "1.5", "1.6", "1.7", "1.8", "1.9", "A"});
            ASSERT_TRUE(view->SaveSubgroup());
        }
        // Chosen as Chart Options' OK does.
        const SubgroupSelect select = BuildSubgroupSelect(doc);
        ASSERT_TRUE(doc.Read_DataTable(NewestFirst(select), select.loadCount, 1));
        m_Clock.Set(c.saved);
        startNew();
        const QStringList at = c.loaded.filter(QString::asprintf("%02d:%02d:%02d", c.saved.hour, c.saved.minute, c.saved.second));
        ASSERT_EQ(at.size(), 1);
        Fill(view, {at[0].section(' ', 0, 0), at[0].section(' ', 1), "1.5", "1.6", "1.7", "1.8", "1.9", "B"});
        Button(view, 1006)->click();
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
        EXPECT_EQ(Rows().size(), c.stored.size() + 1);
        EXPECT_EQ(Mode(view), "browse");
        EXPECT_EQ(Texts(view).mid(0, 2), at[0].split(' '));
        QStringList loaded;
        for (int sg = 0; sg < doc.m_NumSgs; ++sg)
            loaded << doc.SgText(sg, 0) + " " + doc.SgText(sg, 1);
        EXPECT_EQ(loaded, c.loaded);
        CloseAllWindows();
        Settle();
    }
}

} // namespace
