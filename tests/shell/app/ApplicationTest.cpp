// The application object: its construction and log-off, subgroup times,
// the message pump and the centring of dialogs.
#include "document/QuorinDoc.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/QuorinApp.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(QuorinAppObject, IsReachableWhileItLives)
{
    // The pointer is null before construction, is set while the object lives and is null again
    // after the inner block destroys it. Code that runs outside that span has to expect null.
    EXPECT_EQ(QuorinApp(), nullptr);
    {
        CQuorinApp app;
        EXPECT_EQ(QuorinApp(), &app);
        EXPECT_EQ(&SharedState(), &app);
        // The document picks up the application when it is constructed, so an application has to
        // exist before it.
        CQuorinDoc doc;
        EXPECT_EQ(doc.m_pApp, &app);
    }
    EXPECT_EQ(QuorinApp(), nullptr);
}

TEST(QuorinAppObject, AFailedStatementIsOfferedForCopyingInTheDatabaseErrorDialog)
{
    CQuorinApp app;
    ASSERT_EQ(TheDocumentHost(), &app);
    const QString sql = "INSERT INTO [No Such Table] ([Date],[Time]) VALUES (#10/25/2004#,#08:00:00#)";
    QString title, label, shown;
    testing_support::ScriptedModals modals;
    // The texts are copied out while the dialog is open, because its controls can be reached only
    // in the script. Returning kIdOk ends the dialog without a button being pressed.
    modals.Then([&](QDialog& dialog) {
        title = dialog.windowTitle();
        label = platform::FindControl(&dialog, 1304)->property("text").toString();
        shown = platform::Control<QPlainTextEdit>(&dialog, 1305)->toPlainText();
        return int(platform::kIdOk);
    });
    TheDocumentHost()->ShowStatementForCopy(sql);
    EXPECT_EQ(title, "Database Error");
    EXPECT_EQ(label, "SQL (may be copied to the clipboard) :");
    EXPECT_EQ(shown, sql);
}

struct TimeCase {
    const char* options;
    const char* time;
    const char* shown;
};

TEST(QuorinAppObject, SubgroupTimesAreTrimmedAndShownOnTheTwelveHourClockWhenAsked)
{
    // The option is found in any letter case and behind other options. Hour 0 becomes 12 AM, 12
    // stays 12 PM, and later hours lose 12 and keep two digits: 17:45:10 gives 05:45:10 PM. Times
    // that already carry am or pm, and 24:00:00, which is no valid hour, are trimmed and otherwise
    // left as they are.
    const TimeCase cases[] = {
        {"", " 17:45:10 ", "17:45:10"},
        {"SGTIME=AMPM", "00:15:30", "12:15:30 AM"},
        {"sgtime=ampm", "09:05:00", "09:05:00 AM"},
        {"X,SGTIME=AMPM", "12:00:00", "12:00:00 PM"},
        {"SGTIME=AMPM", "17:45:10", "05:45:10 PM"},
        {"SGTIME=AMPM", "13:00:00", "01:00:00 PM"},
        {"SGTIME=AMPM", "23:59:59", "11:59:59 PM"},
        {"SGTIME=AMPM", "5:45:10 pm", "5:45:10 pm"},
        {"SGTIME=AMPM", " 08:00:00 AM", "08:00:00 AM"},
        {"SGTIME=AMPM", "24:00:00", "24:00:00"},
    };
    CQuorinApp app;
    for (const TimeCase& c : cases) {
        app.m_SpecialOptions = c.options;
        // Starting from a different text proves that the function writes its result in the cases
        // where the time passes through unchanged, too.
        QString shown = "old";
        FormatSubgroupTime(app, 1, c.time, &shown);
        EXPECT_EQ(shown, c.shown) << c.options << " / '" << c.time << "'";
    }
}

TEST(QuorinAppObject, PumpMessagesDispatchesThenWaitsOnTheClock)
{
    platform::ScopedManualClock clock;
    CQuorinApp app;
    int dispatched = 0;
    // Queues a call that runs only when messages are dispatched, so the counter tells whether a
    // pump really dispatched.
    auto post = [&] { QMetaObject::invokeMethod(qApp, [&] { ++dispatched; }, Qt::QueuedConnection); };

    post();
    // Without the dispatch flag the queued call stays in the queue. The next pump delivers it, and
    // its negative time counts as no wait.
    platform::PumpMessages(0, false);
    EXPECT_EQ(dispatched, 0);
    EXPECT_EQ(clock.TickMs(), 0);

    platform::PumpMessages(-5, true);
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(clock.TickMs(), 0);

    post();
    // With a positive time the pump dispatches first and then waits; the wait moves the manual
    // clock by exactly 250 ms.
    platform::PumpMessages(250, true);
    EXPECT_EQ(dispatched, 2);
    EXPECT_EQ(clock.TickMs(), 250);
}

// The log-off happens when the application object is destroyed, so each test writes a log, lets an
// application go out of scope and then reads the file. The folder is temporary, and the clock
// stands at 10/26/2004 17:30:05, the time an off-line entry must carry.
class StationLogOff : public ::testing::Test {
protected:
    QString LogPath() const { return m_Dir.filePath("DududLog.txt"); }
    QByteArray Log() const
    {
        QFile file(LogPath());
        // The marker keeps a log that was never created apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    void WriteLog(const QByteArray& bytes)
    {
        QFile file(LogPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Builds an application of `mode` started at `start`, and destroys it.
    void RunStation(const QString& mode, const QString& start)
    {
        // The fields are set after construction and read by the destructor at the closing brace,
        // so whatever the log-off needs has to be in place before then.
        CQuorinApp app;
        app.m_KenoviewMode = mode;
        app.m_StartTime = start;
        app.m_NodeId = "LINE 4";
        app.m_LogFolder = m_Dir.path();
        app.m_WorkingFolder = "/q";
    }

    QTemporaryDir m_Dir;
    testing_support::ScriptedPrompts m_Prompts;
    platform::ScopedManualClock m_Clock{{2004, 10, 26, 17, 30, 5, 0}};
};

TEST_F(StationLogOff, ADisabledStationThatNeverLoggedOnWritesNothing)
{
    RunStation("DISABLED", "NEVER");
    EXPECT_EQ(Log(), "(none)");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(StationLogOff, ADisabledStationWhoseStartUpEndedBeforeTheLogOnLeavesTheLog)
{
    const QByteArray log = "\"LINE 4\",Running,10/26/2004 08:00:00,/q\r\n";
    WriteLog(log);
    {
        // RunStation is not used here because it would set a start time. Leaving m_StartTime as
        // constructed stands for a start-up that ended before the log-on, and the existing entry
        // must survive that.
        CQuorinApp app;
        app.m_KenoviewMode = "DISABLED";
        app.m_NodeId = "LINE 4";
        app.m_LogFolder = m_Dir.path();
    }
    EXPECT_EQ(Log(), log);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(StationLogOff, AnEnabledStationGoesOffLineWithTheTimeItLeft)
{
    WriteLog("\"LINE 4\",Running,10/26/2004 08:00:00,/q\r\n\"LINE 5\",Running,10/26/2004 07:00:00,/r\r\n");
    RunStation("ENABLED", "10/26/2004 08:00:00");
    EXPECT_EQ(Log(), "\"LINE 4\",OffLine,10/26/2004 17:30:05,/q\r\n\"LINE 5\",Running,10/26/2004 07:00:00,/r\r\n");
}

TEST_F(StationLogOff, AManagerStationAndALoggedOnDisabledStationLeaveTheLog)
{
    for (const char* mode : {"MANAGER", "DISABLED"}) {
        SCOPED_TRACE(mode);
        // The log is written anew for each mode, since the run before has already blanked the
        // station's line.
        WriteLog("\"LINE 4\",Manager,10/26/2004 08:00:00,/q\r\n\"LINE 5\",Running,10/26/2004 07:00:00,/r\r\n");
        RunStation(mode, "10/26/2004 08:00:00");
        // Here the station's entry is replaced by a single blank and its line break is kept, so
        // the lines after it stay where they were.
        EXPECT_EQ(Log(), " \r\n\"LINE 5\",Running,10/26/2004 07:00:00,/r\r\n");
    }
}

} // namespace
