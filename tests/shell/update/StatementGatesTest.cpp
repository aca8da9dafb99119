// A statement typed into the SQL tool or Run an Update passes the password
// gate of each protected function it stands in for, before the count
// question; a refused gate runs nothing and the tool keeps the statement.
#include "tests/shell/copy/ChartWindowFixture.h"

#include "document/StatementGates.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "reports/sqlcommand/SqlCommandDlg.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

using namespace platform;
using testing_support::PressAndResult;
using testing_support::ReadBytes;

constexpr int kPasswordLabel = 1201;
constexpr int kPasswordEdit = 1200;
constexpr int kRunUpdateCommand = 32813;
const QString kProcessed = "Your command has been processed.";

// The expected prompt of one gate: GateText(7) begins "Function 7 is not allowed". The tests
// compare the whole text, so wording and line breaks must match the prompt exactly.
QString GateText(int function)
{
    return QString("Function %1 is not allowed at this level.\nHowever, you may override this restriction\n"
                   "if you know the Password.")
        .arg(function);
}

// The same cases drive the cancel test and the password test. A new one must therefore also work
// on a Part file with a single subgroup at 08:12:00, and must change the file's bytes when it
// runs.
struct StatementCase {
    const char* statement;
    // The order counts: {6, 7} means that gate 6 is asked first, and gate 7 only once 6 is passed.
    QList<int> functions;  // the gates asked, in order
};

// Every kind of statement, on the subgroups, the characteristic's table,
// the characteristic descriptions and the part's own tables: each asks the
// gate of every function whose work it does, the strictest first.
const StatementCase kCases[] = {
    {"DELETE FROM [DIAMETER ---- STAMPING]", {7}},
    {"DELETE * FROM [DIAMETER ---- STAMPING] WHERE [Time] = #8:12:00#", {7}},
    {"DeLeTe [DIAMETER ---- STAMPING].* FROM [diameter ---- stamping] WHERE [Time] = #8:12:00#", {7}},
    {"UPDATE [DIAMETER ---- STAMPING] SET [Sample 5] = 11", {8}},
    {"INSERT INTO [DIAMETER ---- STAMPING] ([Date], [Time]) VALUES (#1/1/2005#, #8:00#)", {8}},
    {"DROP TABLE [DIAMETER ---- STAMPING]", {5}},
    {"ALTER TABLE [DIAMETER ---- STAMPING] ADD COLUMN [Extra] TEXT(5)", {6}},
    {"ALTER TABLE [DIAMETER ---- STAMPING] DROP COLUMN [Sample 1]", {6, 7}},
    {"CREATE TABLE [GROOVE ---- STAMPING] ([Date] DATETIME, [Time] DATETIME)", {6}},
    {"CREATE INDEX [ByShift] ON [DIAMETER ---- STAMPING] ([Shift])", {6}},
    {"UPDATE [_QDZ2_Char Descriptions] SET [Spare1] = 'x'", {6}},
    {"DELETE FROM [_qdz2_char descriptions]", {5}},
    {"DELETE FROM [_QDZ2_Char Descriptions] WHERE [Characteristic ---- Dept/Process] = 'DIAMETER ---- STAMPING'", {5}},
    {"DROP TABLE [_QDZ2_Char Descriptions]", {3, 5}},
    {"UPDATE [_QDZ1_Part Description] SET [Customer Name] = 'Other'", {4}},
    {"DELETE FROM [_QDZ3_Variable Field Descriptions]", {3}},
    {"DROP TABLE [_QDZ1_Part Description]", {3}},
};

// Keeps the order of `functions`, so comparing the result with m_GateTexts finds a missing, an
// extra or a swapped gate.
QStringList GateTexts(const QList<int>& functions)
{
    QStringList texts;
    for (int function : functions)
        texts << GateText(function);
    return texts;
}

// An operator at level 1 where functions 3 to 8 need level 3.
class StatementGates : public ChartWindowFixture {
protected:
    // Level "1" does not occur in "3", so each function from 3 to 8 asks for a password until a
    // test calls RestrictEditing again.
    StatementGates()
    {
        m_App.m_UserLevel = "1";
        m_App.m_AdministratorPassword = "CHIEF";
        m_App.m_SupervisorPassword = "BOSS";
        RestrictEditing("3");
    }

    // `levels` lists the levels that may use the functions: "3" shuts this operator out, and "123"
    // lets the operator in without a prompt.
    void RestrictEditing(const QString& levels)
    {
        for (int function = 3; function <= 8; ++function)
            m_App.m_FunctionLevels[function] = levels;
    }

    QString File() const { return m_Part + ".MDB"; }

    // The gate's prompt: its text is kept, then `password` is typed and OK
    // pressed, or Cancel when there is none.
    void AnswerGate(const QString& password)
    {
        // The password is captured by value because the prompt opens only after this method has
        // returned. The texts add up over several runs, so a test that loops clears m_GateTexts
        // first.
        m_Modals.Then([this, password](QDialog& d) {
            m_GateTexts << Control<QLabel>(&d, kPasswordLabel)->text();
            // An empty password stands for Cancel, so this helper cannot be used to press OK on an
            // empty box.
            if (password.isEmpty())
                return PressAndResult(d, kIdCancel);
            Control<QLineEdit>(&d, kPasswordEdit)->setText(password);
            return PressAndResult(d, kIdOk);
        });
    }

    // The SQL tool on the Part file: `statement` executed once, then closed;
    // each gate answered in turn with `passwords` (an empty one cancels).
    void RunTool(const QString& statement, const QStringList& passwords)
    {
        // Queued before the gates because the tool opens first. The gates open while the OK press
        // below is still under way, so their answers are taken from the queue before this function
        // has finished.
        m_Modals.Then([this, statement](QDialog& d) {
            auto* box = Control<MultiLineEdit>(&d, CSqlCommandDlg::kCommandId);
            box->SetText(statement);
            EXPECT_TRUE(PressButton(&d, kIdOk));
            // Read between OK and Cancel, while the tool is still open, to see whether the
            // statement stayed in its box.
            m_KeptText = box->Text();
            return PressAndResult(d, kIdCancel);
        });
        for (const QString& password : passwords)
            AnswerGate(password);
        // The tool is made directly rather than through the main frame, so no chart window is
        // needed. The path has to be set before DoModal, and the count is read once the tool has
        // closed.
        CSqlCommandDlg dlg;
        dlg.m_PartFilePath = File();
        dlg.DoModal();
        m_CommandsRun = dlg.m_CommandsRun;
    }

    testing_support::ScriptedPrompts m_Prompts;
    testing_support::ScriptedModals m_Modals;
    QStringList m_GateTexts;
    QString m_KeptText;
    int m_CommandsRun = 0;
};

// Cancel at each gate of a statement in turn, the gates before it passed:
// each prompt names its function, and nothing runs.
TEST_F(StatementGates, CancelAtTheGateOfEachKindChangesNothingAndKeepsTheStatement)
{
    for (const StatementCase& c : kCases) {
        // Takes the cancelled gate one further each time. For {6, 7} the first pass cancels at 6
        // and expects one prompt; the second gives the password at 6, cancels at 7 and expects
        // both.
        for (int cancelled = 0; cancelled < c.functions.size(); ++cancelled) {
            SCOPED_TRACE(std::string(c.statement) + " cancelled at gate " + std::to_string(c.functions[cancelled]));
            const QByteArray before = ReadBytes(File());
            m_GateTexts.clear();
            m_Prompts.Clear();
            // As many passwords as there are gates to pass, then an empty entry that cancels the
            // next one. At the first gate the list holds just the empty entry.
            QStringList answers(cancelled, "chief");
            answers << QString();
            RunTool(c.statement, answers);
            EXPECT_EQ(m_GateTexts, GateTexts(c.functions.mid(0, cancelled + 1)));
            EXPECT_EQ(m_Prompts.Texts(), QStringList{});
            // No answer may be left over: one still pending would mean that a gate was skipped.
            EXPECT_EQ(m_Modals.Pending(), 0);
            EXPECT_EQ(m_KeptText, c.statement);
            EXPECT_EQ(m_CommandsRun, 0);
            EXPECT_EQ(ReadBytes(File()), before);
        }
    }
}

TEST_F(StatementGates, TheRightPasswordLetsEachKindRun)
{
    for (const StatementCase& c : kCases) {
        SCOPED_TRACE(c.statement);
        // A fresh file for each: some statements take what the next needs.
        ASSERT_TRUE(QFile::remove(File()));
        partfiles::CreatePartFile(File(), "PN101");
        partfiles::AddCharacteristic(File(), partfiles::Characteristic(kKey));
        // The time 08:12:00 gives the statements with that criterion a row to work on. Without it
        // they would change nothing, and the byte comparison at the end would fail.
        partfiles::RunSql(File(), {partfiles::SubgroupInsert(kKey, "10/25/2004", "08:12:00", {"9.9", "10", "10.1", "10", "10"}, "A")});
        const QByteArray before = ReadBytes(File());
        m_GateTexts.clear();
        m_Prompts.Clear();
        m_Prompts.Answer({IDYES, IDOK});
        RunTool(c.statement, QStringList(c.functions.size(), "chief"));
        EXPECT_EQ(m_GateTexts, GateTexts(c.functions));
        // Both boxes are read by index below, so the test has to stop here if either is missing.
        ASSERT_EQ(m_Prompts.Texts().size(), 2);
        // Only the opening words are compared, since the rest differs with the kind of statement.
        EXPECT_TRUE(m_Prompts.Texts()[0].startsWith("This command will ")) << m_Prompts.Texts()[0].toStdString();
        EXPECT_EQ(m_Prompts.Texts()[1], kProcessed);
        EXPECT_EQ(m_CommandsRun, 1);
        EXPECT_NE(ReadBytes(File()), before);
    }
}

// The question names what a statement removes, counted where it ran.
TEST_F(StatementGates, TheQuestionNamesWhatIsRemoved)
{
    // Lifts the gates, so RunTool needs no passwords and the question is the first thing to
    // appear.
    RestrictEditing("123");
    struct Case {
        const char* statement;
        QString question;
    };
    // The counts come from the fixture's 20 subgroups, one a minute from 08:01 to 08:20. Later
    // than 8:17 are 08:18, 08:19 and 08:20, hence 3 subgroups.
    const Case cases[] = {
        {"ALTER TABLE [Diameter ---- Stamping] DROP COLUMN [Sample 1]",
         "This command will delete the column Sample 1 of 20 subgroups."},
        {"DELETE FROM [_QDZ2_Char Descriptions] WHERE [Characteristic ---- Dept/Process] = 'DIAMETER ---- STAMPING'",
         "This command will delete 1 characteristic."},
        {"UPDATE [_QDZ2_Char Descriptions] SET [Spare1] = 'x'", "This command will change 1 characteristic."},
        {"DELETE FROM [DIAMETER ---- STAMPING] WHERE [Time] > #8:17:00#", "This command will delete 3 subgroups."},
        {"UPDATE [_QDZ1_Part Description] SET [Customer Name] = 'Other'",
         "This command will change 1 row of the table '_QDZ1_Part Description'."},
        {"DROP TABLE [_QDZ2_Char Descriptions]",
         "This command will delete the table '_QDZ2_Char Descriptions' and the 1 characteristic it holds."},
    };
    // Read once for all cases, since No must leave the file byte for byte as it was, even after a
    // question about dropping a table.
    const QByteArray before = ReadBytes(File());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        m_Prompts.Clear();
        m_Prompts.Answer(IDNO);
        RunTool(c.statement, QStringList());
        EXPECT_EQ(m_Prompts.Texts(), QStringList{c.question + "\n\nDo you want to keep this change?"});
        EXPECT_EQ(m_CommandsRun, 0);
        EXPECT_EQ(ReadBytes(File()), before);
    }
}

TEST_F(StatementGates, AWrongPasswordIsDeniedAndNothingRuns)
{
    const QByteArray before = ReadBytes(File());
    m_Prompts.Answer(IDOK);
    // This is the supervisor's password in lower case. It does not open function 7, whereas the
    // administrator's, also in lower case, opens each gate in the tests above.
    RunTool("DELETE FROM [DIAMETER ---- STAMPING]", QStringList{"boss"});
    EXPECT_EQ(m_GateTexts, QStringList{GateText(7)});
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"The Password that you entered was incorrect.\n\nThe action that you requested has been denied."});
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(StatementGates, WithEveryFunctionAllowedNothingPrompts)
{
    RestrictEditing("123");
    // The three run on the same file one after the other, so DROP TABLE comes last: the first
    // statement still needs that table.
    for (const char* statement : {"DELETE FROM [DIAMETER ---- STAMPING] WHERE [Time] = #8:12:00#",
                                  "UPDATE [_QDZ1_Part Description] SET [Customer Name] = 'Other'",
                                  "DROP TABLE [DIAMETER ---- STAMPING]"}) {
        SCOPED_TRACE(statement);
        m_Prompts.Clear();
        m_Prompts.Answer({IDYES, IDOK});
        RunTool(statement, QStringList());
        EXPECT_EQ(m_GateTexts, QStringList{});
        // value(1) gives an empty text when there was only one box, so the check fails instead of
        // reading out of range.
        EXPECT_EQ(m_Prompts.Texts().value(1), kProcessed);
        EXPECT_EQ(m_CommandsRun, 1);
    }
}

TEST_F(StatementGates, ASelectAsksOnlyTheToolsOwnGate)
{
    const QByteArray before = ReadBytes(File());
    // The empty password cancels the one gate expected. Function 8 is asked although a SELECT
    // changes no rows.
    RunTool("SELECT * FROM [DIAMETER ---- STAMPING] WHERE [Shift] = 'A'", QStringList{QString()});
    EXPECT_EQ(m_GateTexts, QStringList{GateText(8)});
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(StatementGates, AStatementWhoseTargetCannotBeToldNeedsEveryFunction)
{
    // Only the kind is filled in, with no table named. The answer must then be the whole range
    // from 3 to 8, in ascending order.
    platform::db::JetTranslation unknown;
    unknown.kind = platform::db::JetStatementKind::Update;
    EXPECT_EQ(statementgates::ProtectedFunctionsOf(unknown), (std::vector<int>{3, 4, 5, 6, 7, 8}));
}

TEST_F(StatementGates, RunAnUpdateAsksEditSubgroupsBeforeItsQuestion)
{
    ASSERT_NE(OpenChartWindow(), nullptr);
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    const auto fillUpdate = [](QDialog& d) {
        Control<QLineEdit>(&d, 1038)->setText("[Time] = #8:12:00#");
        Control<QLineEdit>(&d, 1040)->setText("[Sample 5] = 10");
        return PressAndResult(d, kIdOk);
    };
    // Taken after the chart window has opened, so that only the command itself can account for a
    // difference.
    const QByteArray before = ReadBytes(File());
    m_Modals.Then(fillUpdate);
    // Second in the queue, because the gate comes up after the update fields have been filled in.
    // Cancelling here must also keep the confirmation question from appearing.
    AnswerGate(QString());
    EXPECT_TRUE(m_Frame.Commands().Trigger(kRunUpdateCommand));
    Settle();
    EXPECT_EQ(m_GateTexts, QStringList{GateText(8)});
    EXPECT_EQ(m_Prompts.Texts(), QStringList{});
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(doc->SgValue(11, 4), 10.4);

    m_Modals.Then(fillUpdate);
    AnswerGate("Chief");
    m_Prompts.Answer(IDYES);
    // The update works on the active chart window, so the chart is made active again before the
    // second run.
    m_Frame.MdiArea()->setActiveSubWindow(m_Frame.MdiArea()->subWindowList().value(0));
    EXPECT_TRUE(m_Frame.Commands().Trigger(kRunUpdateCommand));
    Settle();
    // Neither the gate texts nor the prompts were cleared between the runs: two gates were shown
    // in all, but only one question, from the second run.
    EXPECT_EQ(m_GateTexts, (QStringList{GateText(8), GateText(8)}));
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"This Update will change 1 subgroups of 'DIAMETER ---- STAMPING'.\n\nDo you want to make this change?"});
    EXPECT_EQ(doc->SgValue(11, 4), 10.0);
}

} // namespace
