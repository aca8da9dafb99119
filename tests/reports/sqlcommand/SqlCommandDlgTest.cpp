// The SQL command tool: a typed statement runs on the Part file only after
// the gate and the user's Yes to the number of rows it changes; refused
// statements change nothing; the dialog stays open with its text.
#include "reports/sqlcommand/SqlCommandDlg.h"

#include "document/QuorinDoc.h"

#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "platform/ui/ProgressBox.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/SpineFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace platform;
using namespace partfiles;
using testing_support::FrameStandIn;
using testing_support::ScriptedModals;

namespace {

const QString kKey = "Bore ---- Lathe";
const QString kRefusedCaption = "Error Writing Variable Field Table";
const QString kProcessed = "Your command has been processed.";
const QString kUpdateShiftB = "UPDATE [Bore ---- Lathe] SET [Sample 1] = [Sample 1] * 10 WHERE ( [Shift] = 'B' ) ;";

QString Question(int rows)
{
    return QString("This command will change %1 subgroups.\n\nDo you want to keep this change?").arg(rows);
}

QString DeleteQuestion(int rows)
{
    return QString("This command will delete %1 subgroups.\n\nDo you want to keep this change?").arg(rows);
}

// The box that reports `command` refused with the engine's `description`.
QString Refused(const QString& command, const QString& description)
{
    return "An error occurred trying to Execute DOSQL using the following statement:\n\n\t'" + command +
           "'\n\nThe error was: \n\n\t'" + description + "'.\n";
}

class SqlCommand : public SpineFixture {
protected:
    SqlCommand()
    {
        CreatePartFile(Path("P1.MDB"), "123");
        AddCharTable(Path("P1.MDB"), kKey, 2);
        const QString shifts = "ABABA";
        QStringList rows;
        for (int i = 0; i < shifts.size(); ++i)
            rows << SubgroupInsert(kKey, QString("03/0%1/2004").arg(i + 1), "08:00:00", {QString::number(i + 1), "1"},
                                   shifts.mid(i, 1));
        RunSql(Path("P1.MDB"), rows);
    }

    // Opens the dialog on `path`, executes each command in turn and closes it.
    void Execute(const QStringList& commands, const QString& path)
    {
        ScriptedModals modals;
        modals.Then([&](QDialog& d) {
            m_Caption = d.windowTitle();
            auto* box = Control<MultiLineEdit>(&d, CSqlCommandDlg::kCommandId);
            for (const QString& command : commands) {
                box->SetText(command);
                EXPECT_TRUE(PressButton(&d, kIdOk));
                m_KeptText << box->Text();
            }
            return testing_support::PressAndResult(d, kIdCancel);
        });
        CSqlCommandDlg dlg;
        dlg.m_PartFilePath = path;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        m_CommandsRun = dlg.m_CommandsRun;
    }
    void Execute(const QStringList& commands) { Execute(commands, Path("P1.MDB")); }

    // The first sample of each stored subgroup, in date order.
    QStringList StoredSamples() const
    {
        return ColumnTexts(Path("P1.MDB"), "SELECT [Sample 1] FROM [Bore ---- Lathe] ORDER BY [Date]");
    }

    const QStringList kUnchanged = {"1", "2", "3", "4", "5"};
    FrameStandIn m_Frame;
    QString m_Caption;
    QStringList m_KeptText;
    int m_CommandsRun = 0;
};

TEST_F(SqlCommand, NoCommandOpensNoFile)
{
    m_Prompts.Answer(IDOK);
    Execute({"  \r\n"}, Path("MISSING.MDB"));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Sorry, no command was entered.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Unable to complete your request...");
    EXPECT_TRUE(m_Frame.m_GateAsked.isEmpty());
}

TEST_F(SqlCommand, YesChangesExactlyTheRowsCountedAndSaysProcessed)
{
    m_Prompts.Answer({IDYES, IDOK});
    Execute({kUpdateShiftB});
    EXPECT_EQ(StoredSamples(), (QStringList{"1", "20", "3", "40", "5"}));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    const PromptRecord& question = m_Prompts.Shown()[0];
    EXPECT_EQ(question.text, Question(2));
    EXPECT_EQ(question.caption, "Please confirm...");
    EXPECT_EQ(question.Buttons(), unsigned(MB_YESNO));
    EXPECT_EQ(m_Prompts.Shown()[1].text, kProcessed);
    EXPECT_EQ(m_Frame.m_GateAsked, QList<int>{8});
    EXPECT_EQ(m_CommandsRun, 1);
}

// A statement that would put a control character into a name the Part
// file is known by is refused as typing the name is, and nothing changes;
// a name that already held one does not stop a statement on other rows.
TEST_F(SqlCommand, ANameGivenAControlCharacterIsRefusedAndNothingChanges)
{
    const struct {
        QString command;
        QString select;
        QString box;
    } cases[] = {
        {"INSERT INTO [_QDZ2_Char Descriptions] ([Characteristic ---- Dept/Process]) VALUES ('Len\r\nX ---- Lathe')",
         "SELECT [Characteristic ---- Dept/Process] FROM [_QDZ2_Char Descriptions]", "U+000D) in the Characteristic"},
        {"UPDATE [_QDZ1_Part Description] SET [Part Number] = 'PN\x1b[31mRED'",
         "SELECT [Part Number] FROM [_QDZ1_Part Description]", "U+001B) in the Part Number"},
        {"INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name],[Type],[Format]) VALUES ('Lot\tNo','Text','10')",
         "SELECT [Name] FROM [_QDZ3_Variable Field Descriptions]", "U+0009) in the Field Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        const QStringList before = ColumnTexts(Path("P1.MDB"), c.select);
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        Execute({c.command});
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, "You entered a control character (" + c.box +
                                                 ".\nLine breaks, tabs and other characters that cannot be seen are "
                                                 "not allowed.");
        EXPECT_EQ(ColumnTexts(Path("P1.MDB"), c.select), before);
        EXPECT_EQ(m_CommandsRun, 0);
    }
    // Stored so before, the name stays and other rows may change.
    RunSql(Path("P1.MDB"), {"UPDATE [_QDZ1_Part Description] SET [Part Number] = 'PN\nX'"});
    m_Prompts.Clear();
    m_Prompts.Answer({IDYES, IDOK});
    Execute({kUpdateShiftB});
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{Question(2), kProcessed}));
}

TEST_F(SqlCommand, NoKeepsEveryRowAndNothingFollows)
{
    m_Prompts.Answer(IDNO);
    Execute({"DELETE * FROM [Bore ---- Lathe] WHERE  ( [Shift] = 'A' ) ;"});
    EXPECT_EQ(StoredSamples(), kUnchanged);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{DeleteQuestion(3)});
    EXPECT_EQ(m_CommandsRun, 0);
}

// The statement runs once and holds the file while the user decides: a
// subgroup another station writes meanwhile waits for the lock (here it
// gives up at once), so it is neither counted nor deleted, and once written
// after the answer it stays.
TEST_F(SqlCommand, AnotherStationsSubgroupWhileTheUserDecidesIsNeitherCountedNorDeleted)
{
    const std::string reading =
        SubgroupInsert(kKey, "03/06/2004", "08:00:00", {"9", "1"}, "A").toStdString();
    int lockedOut = 0;
    SetPromptHandler([&](const PromptRecord& box) {
        if (box.text == kProcessed)
            return int(IDOK);
        EXPECT_EQ(box.text, DeleteQuestion(3));
        lockedOut = WriteWithoutWaiting(Path("P1.MDB"), reading);
        return int(IDYES);
    });
    Execute({"DELETE FROM [Bore ---- Lathe] WHERE [Sample 1] > 2"});
    EXPECT_EQ(lockedOut, db::JetError::kLockedByUser);
    EXPECT_EQ(StoredSamples(), (QStringList{"1", "2"}));
    RunSql(Path("P1.MDB"), {QString::fromStdString(reading)});
    EXPECT_EQ(StoredSamples(), (QStringList{"1", "2", "9"}));
    EXPECT_EQ(m_CommandsRun, 1);
}

// This station's own document on the file (a gage's subgroup saved while
// the question is open) cannot wait for the lock its own command holds: the
// save is refused at once with a box that says why, nothing is lost from
// the file, and once the user has answered the same save goes in.
TEST_F(SqlCommand, ThisStationsOwnSaveWhileTheUserDecidesIsRefusedAtOnceAndGoesInAfter)
{
    const QString reading = SubgroupInsert(kKey, "03/06/2004", "08:00:00", {"9", "1"}, "A");
    CQuorinDoc station;
    station.m_PartFilePath = Path("P1.MDB");
    ASSERT_TRUE(station.OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + Path("P1.MDB") + ";FIL=RedISAM;"));
    bool savedMeanwhile = true;
    QStringList refusals;
    SetPromptHandler([&](const PromptRecord& box) {
        if (box.text == kProcessed)
            return int(IDOK);
        if (box.text != DeleteQuestion(3)) {
            refusals << box.caption + "|" + box.text;
            return int(IDOK);
        }
        savedMeanwhile = station.ExecuteWriteSQL(reading);
        return int(IDYES);
    });
    Execute({"DELETE FROM [Bore ---- Lathe] WHERE [Sample 1] > 2"});
    EXPECT_FALSE(savedMeanwhile);
    const QString locked = "Could not update; currently locked by a command of this station that waits for your "
                           "answer: '" + Path("P1.MDB") + "'. Answer it, then try again.";
    ASSERT_EQ(refusals.size(), 1) << qPrintable(refusals.join("\n"));
    EXPECT_TRUE(refusals[0].startsWith("Error Inserting the data on the second try.|")) << qPrintable(refusals[0]);
    EXPECT_TRUE(refusals[0].endsWith("The error was: \n\n\t" + locked + "\n")) << qPrintable(refusals[0]);
    EXPECT_EQ(StoredSamples(), (QStringList{"1", "2"}));
    EXPECT_EQ(m_CommandsRun, 1);

    EXPECT_TRUE(station.ExecuteWriteSQL(reading));
    EXPECT_EQ(StoredSamples(), (QStringList{"1", "2", "9"}));
    station.ClosePartDatabase();
}

TEST_F(SqlCommand, ASyntaxErrorGivesTheEnginesTextAndNoProcessed)
{
    m_Prompts.Answer(IDOK);
    const QString command = "UPDATE [Bore ---- Lathe] SETT [Sample 1] = 0";
    Execute({command});
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    const PromptRecord& box = m_Prompts.Shown()[0];
    EXPECT_EQ(box.caption, kRefusedCaption);
    EXPECT_EQ(box.Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(box.text.startsWith("An error occurred trying to Execute DOSQL using the following statement:\n\n\t'" +
                                    command + "'\n\nThe error was: \n\n\t'"))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith("'.\n"));
    EXPECT_GT(box.text.size(), 120);
    EXPECT_EQ(StoredSamples(), kUnchanged);
}

TEST_F(SqlCommand, ASecondStatementAfterASemicolonIsRefusedWhole)
{
    m_Prompts.Answer(IDOK);
    Execute({"UPDATE [Bore ---- Lathe] SET [Sample 1] = 0; DELETE * FROM [Bore ---- Lathe]"});
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kRefusedCaption);
    EXPECT_EQ(StoredSamples(), kUnchanged);
}

TEST_F(SqlCommand, TheGateRefusingChangesNothing)
{
    m_Frame.m_GateAllows = false;
    Execute({kUpdateShiftB});
    EXPECT_EQ(StoredSamples(), kUnchanged);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    EXPECT_EQ(m_Frame.m_GateAsked, QList<int>{8});
}

TEST_F(SqlCommand, APathWithoutItsExtensionOpensTheSameFile)
{
    m_Prompts.Answer({IDYES, IDOK});
    Execute({kUpdateShiftB}, Path("P1"));
    EXPECT_EQ(StoredSamples(), (QStringList{"1", "20", "3", "40", "5"}));
    EXPECT_EQ(m_Caption, "SQL command execution for part file: " + Path("P1"));
}

TEST_F(SqlCommand, AFileThatDoesNotOpenIsReported)
{
    m_Prompts.Answer({IDOK, IDOK});
    Execute({kUpdateShiftB}, Path("MISSING.MDB"));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Oops!  Couldn't open your file.");
}

TEST_F(SqlCommand, TheDialogStaysOpenWithItsTextForTheNextStatement)
{
    m_Prompts.Answer({IDYES, IDOK, IDYES, IDOK});
    Execute({kUpdateShiftB, kUpdateShiftB});
    EXPECT_EQ(StoredSamples(), (QStringList{"1", "200", "3", "400", "5"}));
    EXPECT_EQ(m_KeptText, (QStringList{kUpdateShiftB, kUpdateShiftB}));
    EXPECT_EQ(m_CommandsRun, 2);
}

// The page's own example of a condition: the date without its year is one
// of this year.
TEST_F(SqlCommand, TheExamplePagesConditionRunsWithThisYear)
{
    ScopedManualClock clock(LocalTime{2004, 6, 1, 9, 0, 0, 0});
    RunSql(Path("P1.MDB"), {SubgroupInsert(kKey, "12/31/2004", "09:00:00", {"1.5", "1"}, "A"),
                            SubgroupInsert(kKey, "12/31/2004", "18:00:00", {"1.5", "1"}, "A"),
                            SubgroupInsert(kKey, "12/31/2003", "09:00:00", {"1.5", "1"}, "A")});
    m_Prompts.Answer({IDYES, IDOK});
    Execute({"DELETE * FROM [Bore ---- Lathe] WHERE ( [Date] = #12/31# AND [Time] > #8:00# AND [Time] < #17:00#  "
             "AND [Sample 1] > 1.40 )"});
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{DeleteQuestion(1), kProcessed}));
    EXPECT_EQ(ColumnTexts(Path("P1.MDB"), "SELECT [Date], [Time] FROM [Bore ---- Lathe] WHERE [Sample 1] = 1.5 "
                                          "ORDER BY [Date], [Time]"),
              (QStringList{"12/31/2003", "12/31/2004"}));
}

// What the engine refuses, the tool reports before any question, with the
// engine's words; the file keeps every row.
TEST_F(SqlCommand, StatementsTheEngineRefusesAskNothingAndChangeNothing)
{
    struct Case {
        QString command;
        QString description;
    };
    const Case cases[] = {
        {"DELETE * FROM [Bore ---- Lathe] WHERE  ( [Shift]  > 2 ) ;", "Data type mismatch in criteria expression."},
        {"UPDATE [Bore ---- Lathe] SET [Sample 1] = 10 / ([Sample 1] - 3)", "Division by zero"},
        {"UPDATE [Bore ---- Lathe] SET [Sample 1] = 1E999", "Overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        Execute({c.command});
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, Refused(c.command, c.description));
        EXPECT_EQ(m_Prompts.Shown()[0].caption, kRefusedCaption);
        EXPECT_EQ(StoredSamples(), kUnchanged);
    }
}

// Shifts that read as numbers and shifts that do not: only the former go
// into a sample, and a statement that meets the latter changes nothing.
class SqlCommandShifts : public SqlCommand {
protected:
    SqlCommandShifts()
    {
        const QStringList shifts = {"Afternoon", "1", "Morning", "3", "Night"};
        QStringList updates;
        for (int i = 0; i < shifts.size(); ++i)
            updates << QString("UPDATE [Bore ---- Lathe] SET [Shift] = '%1', [Sample 2] = 0 WHERE [Sample 1] = %2")
                           .arg(shifts[i])
                           .arg(i + 1);
        RunSql(Path("P1.MDB"), updates);
    }

    QStringList SecondSamples() const
    {
        return ColumnTexts(Path("P1.MDB"), "SELECT [Sample 2] FROM [Bore ---- Lathe] ORDER BY [Date]");
    }
};

TEST_F(SqlCommandShifts, AShiftThatIsNoNumberIsRefusedForASampleAndNothingChanges)
{
    const QByteArray before = testing_support::ReadBytes(Path("P1.MDB"));
    const QString command = "UPDATE [Bore ---- Lathe] SET [Sample 2] = [Shift]";
    m_Prompts.Answer(IDOK);
    Execute({command});
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, Refused(command, "Data type conversion error."));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kRefusedCaption);
    EXPECT_EQ(testing_support::ReadBytes(Path("P1.MDB")), before);
    EXPECT_EQ(m_CommandsRun, 0);
}

TEST_F(SqlCommandShifts, ShiftsThatReadAsNumbersAreStoredAsNumbers)
{
    m_Prompts.Answer({IDYES, IDOK});
    Execute({"UPDATE [Bore ---- Lathe] SET [Sample 2] = [Shift] WHERE [Shift] IN ('1', '3')"});
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{Question(2), kProcessed}));
    EXPECT_EQ(SecondSamples(), (QStringList{"0", "1", "0", "3", "0"}));
}

// "+" between texts joins them, and the joined shifts are stored.
TEST_F(SqlCommand, AShiftPlusATextStoresTheJoinedText)
{
    m_Prompts.Answer({IDYES, IDOK});
    Execute({"UPDATE [Bore ---- Lathe] SET [Shift] = [Shift] + '1'"});
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{Question(5), kProcessed}));
    EXPECT_EQ(ColumnTexts(Path("P1.MDB"), "SELECT [Shift] FROM [Bore ---- Lathe] ORDER BY [Date]"),
              (QStringList{"A1", "B1", "A1", "B1", "A1"}));
    EXPECT_EQ(StoredSamples(), kUnchanged);
}

// A statement on a table as a whole names the table and the subgroups it
// holds; No keeps them, Yes makes the change.
TEST_F(SqlCommand, AStatementOnTheWholeTableNamesWhatItHolds)
{
    struct Case {
        QString command;
        QString question;
        int answer;
        QStringList tables;  // the Part file's tables afterwards
    };
    const QStringList every = {"_QDZ1_Part Description", "_QDZ2_Char Descriptions", "_QDZ3_Variable Field Descriptions",
                               "_QDZ4_Attribute Field Descriptions", "Bore ---- Lathe"};
    const Case cases[] = {
        {"DROP TABLE [Bore ---- Lathe]",
         "This command will delete the table 'Bore ---- Lathe' and the 5 subgroups it holds.", IDNO, every},
        {"ALTER TABLE [bore ---- lathe] DROP COLUMN [Shift]", "This command will delete the column Shift of 5 subgroups.",
         IDNO, every},
        {"ALTER TABLE [bore ---- lathe] ADD COLUMN [Lot] TEXT(5)",
         "This command will change the columns of the table 'Bore ---- Lathe' and the 5 subgroups it holds.", IDNO,
         every},
        {"DROP TABLE [Bore ---- Lathe];",
         "This command will delete the table 'Bore ---- Lathe' and the 5 subgroups it holds.", IDYES,
         every.mid(0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        m_Prompts.Clear();
        if (c.answer == IDYES)
            m_Prompts.Answer({IDYES, IDOK});
        else
            m_Prompts.Answer(IDNO);
        Execute({c.command});
        ASSERT_FALSE(m_Prompts.Shown().isEmpty());
        EXPECT_EQ(m_Prompts.Shown()[0].text, c.question + "\n\nDo you want to keep this change?");
        db::Database file;
        file.Open(Path("P1.MDB").toStdString());
        QStringList tables;
        for (const std::string& name : file.TableNames())
            tables << QString::fromStdString(name);
        EXPECT_EQ(tables, c.tables);
        if (c.answer == IDNO) {
            EXPECT_EQ(StoredSamples(), kUnchanged);
        }
    }
}

// A clock that moves on 50 ms each time it is read, as time passes while
// the engine works.
class RunningClock : public ManualClock {
public:
    std::int64_t TickMs() override
    {
        Advance(50);
        return ManualClock::TickMs();
    }
};

// A statement that runs past a second shows the progress box; its Cancel
// stops the statement, no question follows and the file stays as it was.
TEST_F(SqlCommand, ALongStatementCancelledFromItsProgressBoxChangesNothing)
{
    QStringList rows;
    for (int i = 0; i < 400; ++i)
        rows << SubgroupInsert(kKey, "04/01/2004", QString::asprintf("%02d:%02d:00", i / 60, i % 60),
                               {QString::number(i % 13), "1"}, i % 2 ? "A" : "B");
    RunSql(Path("P1.MDB"), rows);
    const QByteArray before = testing_support::ReadBytes(Path("P1.MDB"));

    // Cancel is pressed once the box is up; until then each pass of the
    // event loop looks again.
    QString caption, text;
    int passes = 0;
    QObject looking;  // ends the looking with the test
    std::function<void()> cancelWhenShown = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == ProgressBox::kObjectName && w->isVisible()) {
                caption = w->windowTitle();
                text = w->findChild<QLabel*>()->text();
                EXPECT_TRUE(PressButton(w, kIdCancel));
                return;
            }
        }
        if (++passes < 100000)
            QTimer::singleShot(0, &looking, cancelWhenShown);
    };
    QTimer::singleShot(0, &looking, cancelWhenShown);
    RunningClock clock;
    Clock* previous = &Clock::Instance();
    Clock::Install(&clock);
    Execute({"UPDATE [Bore ---- Lathe] SET [Sample 2] = (SELECT Count(*) FROM [Bore ---- Lathe] AS [Other] "
             "WHERE [Other].[Shift] = [Bore ---- Lathe].[Shift] AND [Other].[Sample 1] <= [Bore ---- Lathe].[Sample 1])"});
    Clock::Install(previous);
    EXPECT_EQ(caption, "Please wait...");
    EXPECT_EQ(text, "The command is running.\nCancel stops it and changes nothing.");
    EXPECT_EQ(m_Prompts.Texts(), QStringList{});
    EXPECT_EQ(m_CommandsRun, 0);
    EXPECT_EQ(testing_support::ReadBytes(Path("P1.MDB")), before);
}

} // namespace
