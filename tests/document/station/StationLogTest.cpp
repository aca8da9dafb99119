/*
 * Exercises the log in which stations record state, time and working folder, mainly by calling
 * UpdateKenoviewLOG and comparing the log's bytes, the boxes shown and the start time left in the
 * settings. A table runs the states against missing, empty and filled logs, and further tests fix
 * box texts and quoting. For concurrency the test program starts itself twice as a child, passes
 * each its job in an environment variable and counts the lines afterwards. The last tests put
 * symbolic links where the files belong and check that nothing is written through them.
 */
#include "document/TextFiles.h"
#include "document/station/StationFiles.h"
#include "document/station/StationLog.h"
#include "platform/os/Clock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NoAccessTimeFolder.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using testing_support::ScriptedPrompts;
using testing_support::CrLfLines;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Station B logged on at 07:00; the clock stands at 08:00.
const QString kStart = "10/25/2004 07:00:00";
const QString kNow = "10/25/2004 08:00:00";
// A line holds node ID, state, time and working folder. The node ID stands in quotes even when it
// contains nothing that needs them.
const QString kA = "\"A\",Running,10/24/2004 06:00:00,/home/a";
const QString kC = "\"C\",OffLine,10/24/2004 09:00:00,/home/c";
// Constants of one source file are initialised from top to bottom, so kStart must be defined above
// the lines built from it.
const QString kBOffLine = "\"B\",OffLine," + kStart + ",/home/q";
const QString kBRunning = "\"B\",Running," + kStart + ",/home/q";
// Same node ID, but started at 07:30 instead of 07:00: the start time is what tells another run of
// B from this one.
const QString kBOtherRun = "\"B\",Running,10/25/2004 07:30:00,/home/r";
const QString kMissingCaption = "Kenoview Error.  Parameter = %1";
const QString kConflictCaption = "Possible Station Conflict";

// The logs before and after are compared whole, so a case also fixes what becomes of other lines.
// An update that rewrites the log drops blank lines; one that finds nothing to change leaves them.
struct LogCase {
    const char* name;
    std::optional<QStringList> before; // no log file when empty
    QString nodeId;
    QString state;
    QList<int> answers;
    QStringList captions;
    std::optional<QStringList> after;
    // A log-off that stamps its own line also moves the start time in the settings, from 07:00 to
    // 08:00. In the other cases it stays.
    QString startTimeAfter;
};

// Test names carry the case name, not the bytes of the case.
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class StationLog : public ::testing::TestWithParam<LogCase> {
protected:
    QTemporaryDir m_dir;
    ScopedManualClock m_clock{{2004, 10, 25, 8, 0, 0, 0}};
    ScriptedPrompts m_prompts;
};

TEST_P(StationLog, BringsTheStationsLineUpToDate)
{
    const LogCase& c = GetParam();
    StationSettings settings;
    settings.nodeId = c.nodeId;
    settings.logFolder = m_dir.path();
    settings.startTime = kStart;
    settings.workingFolder = "/home/q";
    const QString path = StationLogPath(settings);
    if (c.before)
        WriteBytes(path, CrLfLines(*c.before));
    for (int answer : c.answers)
        m_prompts.Answer(answer);

    // The result is 1 in every case, even when the user answers No or nothing is written, so it
    // does not tell whether the station got its line.
    EXPECT_EQ(UpdateKenoviewLOG(settings, c.state), 1);

    QStringList captions;
    for (const PromptRecord& box : m_prompts.Shown())
        captions << box.caption;
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(QFile::exists(path), c.after.has_value());
    if (c.after) {
        EXPECT_EQ(ReadBytes(path), CrLfLines(*c.after));
    }
    EXPECT_EQ(settings.startTime, c.startTimeAfter);
}

// S0 to S118 are 119 lines, which makes B's line the 120th.
QStringList ManyStationsThenB()
{
    QStringList lines;
    for (int i = 0; i < 119; ++i)
        lines << QString("\"S%1\",Running,10/24/2004 06:00:00,/home/s").arg(i);
    return lines << kBOffLine;
}

// Works on a copy, so the caller's list keeps its last line. The list must not be empty, since
// back() needs an element.
QStringList WithLast(QStringList lines, const QString& last)
{
    lines.back() = last;
    return lines;
}

// The outcome depends on the state and on lines with the same node ID, letter case included.
// Running replaces an OffLine line in place but asks before taking a Running one; Manager takes
// that without asking. OffLine looks for its own start time: with 07:30 and 07:00 in the log and
// 07:00 in the settings, the second line is stamped 08:00. Another run's line alone is left as it
// is, and with no line for the node one is appended. DeleteMe puts a single blank in place of the
// line.
INSTANTIATE_TEST_SUITE_P(
    States, StationLog,
    ::testing::Values(
        LogCase{"MissingLogIsCreatedWithTheLine", std::nullopt, "B", "Running", {IDOK},
                {kMissingCaption.arg("Running")}, QStringList{kBRunning}, kStart},
        LogCase{"MissingLogTakesAnOffLineLineAsGiven", std::nullopt, "B", "OffLine", {IDOK},
                {kMissingCaption.arg("OffLine")}, QStringList{kBOffLine}, kStart},
        LogCase{"MissingLogIsNotCreatedToDeleteALine", std::nullopt, "B", "DeleteMe", {}, {}, std::nullopt, kStart},
        LogCase{"EmptyLogGetsTheLineAlone", QStringList{}, "B", "Manager", {}, {},
                QStringList{"\"B\",Manager," + kStart + ",/home/q"}, kStart},
        LogCase{"OffLineLineReplacedInPlace", QStringList{kA, kBOffLine, kC}, "B", "Running", {}, {},
                QStringList{kA, kBRunning, kC}, kStart},
        LogCase{"RunningLineAsksAndNoKeepsTheLog", QStringList{kA, kBOtherRun, kC}, "B", "Running", {IDNO},
                {kConflictCaption}, QStringList{kA, kBOtherRun, kC}, kStart},
        LogCase{"RunningLineAsksAndYesTakesIt", QStringList{kA, kBOtherRun, kC}, "B", "Running", {IDYES},
                {kConflictCaption}, QStringList{kA, kBRunning, kC}, kStart},
        LogCase{"ManagerTakesARunningLineWithoutAsking", QStringList{kA, kBOtherRun}, "B", "Manager", {}, {},
                QStringList{kA, "\"B\",Manager," + kStart + ",/home/q"}, kStart},
        LogCase{"OffLineLeavesALaterRunsLine", QStringList{kA, kBOtherRun}, "B", "OffLine", {}, {},
                QStringList{kA, kBOtherRun}, kStart},
        LogCase{"OffLineStampsItsOwnLine", QStringList{kA, kBRunning}, "B", "OffLine", {}, {},
                QStringList{kA, "\"B\",OffLine," + kNow + ",/home/q"}, kNow},
        LogCase{"OffLineLooksPastOtherRuns", QStringList{kBOtherRun, kA, kBRunning}, "B", "OffLine", {}, {},
                QStringList{kBOtherRun, kA, "\"B\",OffLine," + kNow + ",/home/q"}, kNow},
        LogCase{"OffLineWithoutALineAppendsOne", QStringList{kA}, "B", "OffLine", {}, {},
                QStringList{kA, kBOffLine}, kStart},
        LogCase{"DeleteMeBlanksTheLine", QStringList{kA, kBRunning, kC}, "B", "DeleteMe", {}, {},
                QStringList{kA, " ", kC}, kStart},
        LogCase{"DeleteMeWithoutALineWritesNothing", QStringList{kA, " ", kC}, "B", "DeleteMe", {}, {},
                QStringList{kA, " ", kC}, kStart},
        LogCase{"BlankLinesAreDropped", QStringList{" ", kA, "   ", kC}, "B", "Running", {}, {},
                QStringList{kA, kC, kBRunning}, kStart},
        LogCase{"NodeIdsDifferingInCaseAreTwoStations", QStringList{kA, kBRunning}, "b", "Running", {}, {},
                QStringList{kA, kBRunning, "\"b\",Running," + kStart + ",/home/q"}, kStart},
        LogCase{"ALineBeyondTheHundredthIsStillFound", ManyStationsThenB(), "B", "Running", {}, {},
                WithLast(ManyStationsThenB(), kBRunning), kStart}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StationLogTexts, MissingLogAndConflictBoxesSayWhatHappens)
{
    QTemporaryDir dir;
    ScopedManualClock clock;
    ScriptedPrompts prompts;
    // OK goes to the missing-log box, No to the conflict. The conflict arises because the second
    // update finds the line written by the first.
    prompts.Answer({IDOK, IDNO});
    StationSettings settings;
    settings.nodeId = "Press 4";
    settings.logFolder = dir.path();
    settings.startTime = "10/25/2004 07:00:00";
    settings.workingFolder = "/home/q,1";

    UpdateKenoviewLOG(settings, "Running");
    const QString path = StationLogPath(settings);
    EXPECT_EQ(ReadBytes(path), "\"Press 4\",Running,10/25/2004 07:00:00,\"/home/q,1\"\r\n");
    // A new start time makes this a second run while the log still says Running since 07:00.
    // Answering No keeps the first run's bytes.
    settings.startTime = "10/25/2004 08:00:00";
    UpdateKenoviewLOG(settings, "Running");
    EXPECT_EQ(ReadBytes(path), "\"Press 4\",Running,10/25/2004 07:00:00,\"/home/q,1\"\r\n");

    ASSERT_EQ(prompts.Shown().size(), 2);
    const PromptRecord& missing = prompts.Shown()[0];
    EXPECT_EQ(missing.text, "It appears that the DududLog.txt file does not yet exist:\n\n   " + path
                                + "   \n\nVantrel will attempt to create it now. ");
    EXPECT_EQ(missing.caption, "Kenoview Error.  Parameter = Running");
    EXPECT_EQ(missing.flags, unsigned(MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL));
    const PromptRecord& conflict = prompts.Shown()[1];
    // The time named comes from the log line, 07:00, not from the 08:00 of the station that asks.
    EXPECT_EQ(conflict.text,
              "WARNING: Another Station with the same Node ID: \n\n\t Press 4 \n\nis currently running.  It Logged On "
              "at 10/25/2004 07:00:00.  Do you want to kick the other Station off?\n\nHINT: Be sure that no two "
              "Stations have the same Node ID defined in their Global Preferences.");
    EXPECT_EQ(conflict.caption, "Possible Station Conflict");
    EXPECT_EQ(conflict.flags, unsigned(MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL));

    // Readers see the fields, the folder's comma kept.
    QStringList lines;
    ASSERT_TRUE(GP_Text_Read(path, 100, false, lines));
    EXPECT_EQ(SplitFields(lines[0], 4), (QStringList{"Press 4", "Running", "10/25/2004 07:00:00", "/home/q,1"}));
}

TEST(StationLogTexts, ADeletedLineIsGoneForTheReaders)
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    StationSettings settings;
    settings.nodeId = "B";
    settings.logFolder = dir.path();
    WriteBytes(StationLogPath(settings), CrLfLines({kA, kBRunning}));
    // No start time is set here, so the line is found by node ID alone. It becomes a line of one
    // blank, which GP_Text_Read leaves out.
    UpdateKenoviewLOG(settings, "DeleteMe");
    QStringList lines;
    ASSERT_TRUE(GP_Text_Read(StationLogPath(settings), 100, false, lines));
    EXPECT_EQ(lines, QStringList{kA});
}

// A Node ID with a quote and a comma, in a folder with both: each update
// finds the station's one line, and every reader gets the fields back whole.
TEST(StationLogTexts, AQuotedNodeIdIsLoggedOnOffAndOnAgain)
{
    QTemporaryDir dir;
    ScopedManualClock clock{{2004, 10, 25, 8, 0, 0, 0}};
    ScriptedPrompts prompts;
    StationSettings settings;
    settings.nodeId = "Gr\"ind, 2";
    settings.logFolder = dir.path();
    settings.startTime = kStart;
    settings.workingFolder = "/home/o\"neil,1";
    const QString path = StationLogPath(settings);
    WriteBytes(path, CrLfLines({kA}));
    // A quote inside a field is doubled and the whole field quoted, so the node ID takes four more
    // characters in the log than in the settings.
    const QString running = "\"Gr\"\"ind, 2\",Running," + kStart + ",\"/home/o\"\"neil,1\"";
    const QString offLine = "\"Gr\"\"ind, 2\",OffLine," + kNow + ",\"/home/o\"\"neil,1\"";
    // The steps share one log and one settings object, so their order matters. The log-off moves
    // the start time to 08:00, and the later log-ons write that time although nothing sets it in
    // between. The log-on after DeleteMe drops the blank line and appends a new one.
    const struct {
        const char* state;
        QStringList after;
    } steps[] = {
        {"Running", {kA, running}},
        {"OffLine", {kA, offLine}},
        {"Running", {kA, "\"Gr\"\"ind, 2\",Running," + kNow + ",\"/home/o\"\"neil,1\""}},
        {"DeleteMe", {kA, " "}},
        {"Running", {kA, "\"Gr\"\"ind, 2\",Running," + kNow + ",\"/home/o\"\"neil,1\""}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        UpdateKenoviewLOG(settings, step.state);
        EXPECT_EQ(ReadBytes(path), CrLfLines(step.after));
    }
    EXPECT_TRUE(prompts.Shown().isEmpty()) << prompts.Texts().join(" | ").toStdString();
    QStringList lines;
    ASSERT_TRUE(GP_Text_Read(path, 100, false, lines));
    EXPECT_EQ(SplitFields(lines[1], 4), (QStringList{"Gr\"ind, 2", "Running", kNow, "/home/o\"neil,1"}));
}

// ---- Two stations at once --------------------------------------------------

constexpr int kStationsPerProcess = 120;
// Carries the log folder and a node ID prefix, joined by a vertical bar, from
// TwoProcessesUpdateTheLogsOf to the child.
const char* const kChildVariable = "QUORIN_STATION_LOG_CHILD";

// Run by the test below in a process of its own: logs kStationsPerProcess
// stations on, one update each, into the folder and under the prefix given,
// and logs a wrong maintenance password of each.
TEST(StationLogChild, LogsStationsOn)
{
    // In an ordinary run the variable is unset and splits into one empty piece, so the test skips.
    // The folder must not contain a vertical bar itself, or there would be more than two pieces.
    const QStringList job = qEnvironmentVariable(kChildVariable).split(u'|');
    if (job.size() != 2)
        GTEST_SKIP() << "runs only as the child of StationLogConcurrency";
    ScriptedPrompts prompts; // any box fails the child
    StationSettings settings;
    settings.logFolder = job[0];
    settings.startTime = "10/25/2004 07:00:00";
    settings.workingFolder = "/home/q";
    for (int i = 0; i < kStationsPerProcess; ++i) {
        // The prefix keeps the children apart, P0 to P119 and Q0 to Q119, so neither meets its own
        // node ID in the log and no conflict box appears.
        settings.nodeId = job[1] + QString::number(i);
        UpdateKenoviewLOG(settings, "Running");
    }
    for (int i = 0; i < kStationsPerProcess; ++i) {
        settings.nodeId = job[1] + QString::number(i);
        LogWrongMaintenancePassword(settings);
    }
}

// Checks the line count and returns the distinct node IDs, because one lost line and one doubled
// line together would leave the count right.
QSet<QString> NodesOf(const QString& path, int expectedLines)
{
    QStringList lines;
    EXPECT_TRUE(ReadAllTextLines(path, false, lines));
    EXPECT_EQ(lines.size(), expectedLines) << path.toStdString();
    QSet<QString> nodes;
    for (const QString& line : lines)
        nodes << SplitFields(line, 4).value(0);
    return nodes;
}

// Two processes of kStationsPerProcess stations each update the log and the
// password log of `folder` at once: every line of each is there.
void TwoProcessesUpdateTheLogsOf(const QString& folder)
{
    StationSettings settings;
    settings.logFolder = folder;
    // The log must exist before the children start, or the first update would show the missing-log
    // box, for which a child has no answer.
    WriteBytes(StationLogPath(settings), CrLfLines({kA}));

    QList<QProcess*> children;
    for (const char* prefix : {"P", "Q"}) {
        auto* child = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildVariable, folder + "|" + prefix);
        child->setProcessEnvironment(env);
        // Sends the child's output to the parent's, where its failed checks can be read.
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        // Without the filter the child would run the concurrency tests as well and start children
        // of its own.
        child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=StationLogChild.*"});
        children << child;
    }
    // Both children are started before the first wait. Waiting in the loop above would run them
    // one after the other, and they would never compete for the logs.
    for (QProcess* child : children) {
        EXPECT_TRUE(child->waitForFinished(60000));
        // An exit code has meaning only after a normal exit, so a crash is checked for separately.
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child->exitCode(), 0);
        // Deleting a QProcess that is still running kills it, so a child that overruns the minute
        // does not stay behind.
        delete child;
    }

    // The line of A and 120 stations from each child make 241. The password log starts without a
    // file and ends with 240 lines.
    EXPECT_EQ(NodesOf(StationLogPath(settings), 1 + 2 * kStationsPerProcess).size(), 1 + 2 * kStationsPerProcess);
    EXPECT_EQ(NodesOf(PasswordLogPath(settings), 2 * kStationsPerProcess).size(), 2 * kStationsPerProcess);
}

TEST(StationLogConcurrency, TwoProcessesUpdatingTheLogLoseNoLine)
{
    QTemporaryDir dir;
    TwoProcessesUpdateTheLogsOf(dir.path());
}

// Network folders and many local disks record no time of reading: the
// stations still take turns and neither gives up on a busy neighbour.
TEST(StationLogConcurrency, TwoProcessesOnAMountWithoutAccessTimesLoseNoLine)
{
    QTemporaryDir dir;
    // Declared after dir and therefore destroyed before it, while the temporary folder still
    // exists.
    testing_support::ScopedNoAccessTimeFolder folder(dir.path());
    if (!folder.IsMounted())
        GTEST_SKIP() << "no folder without access times could be mounted";
    TwoProcessesUpdateTheLogsOf(folder.Path());
}

// Another user of the shared folder plants links where this station's files
// stand, pointing at files of the victim's: a whole run (log on, charts
// opened, refreshed and closed, a wrong password, log off) changes nothing
// outside the folder, and every refused file is named in a box.
TEST(StationSharedFolder, PlantedLinksChangeNothingOutsideTheFolderAndAreTold)
{
    QTemporaryDir dir, outside;
    ScopedManualClock clock;
    ScriptedPrompts prompts;
    StationSettings settings;
    settings.kenoviewMode = kModeEnabled;
    settings.nodeId = "Station1";
    settings.logFolder = dir.path();
    settings.stationFile = StationFileName(settings.nodeId);
    settings.workingFolder = "/home/q";
    const QStringList names{"DududLog.txt", "Station1.txt", "PasswordLog.txt"};
    for (const QString& name : names) {
        WriteBytes(outside.filePath(name), "VICTIM " + name.toUtf8() + " DATA\n");
        // The owner may read and write these files, so it is not their permissions that keep them
        // unchanged.
        ASSERT_TRUE(QFile::setPermissions(outside.filePath(name), QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(QFile::link(outside.filePath(name), dir.filePath(name)));
    }
    // Ten answers for the seven boxes expected, so an extra box shows up in the comparison of
    // texts instead of going unanswered.
    for (int i = 0; i < 10; ++i)
        prompts.Answer(IDOK);

    // Eight calls bring seven boxes. Logging on fails reading the log, clearing and opening fail
    // writing the station file, the refresh stays silent, and the close fails reading. The wrong
    // password fails writing its log, logging off fails reading the station log, and the last
    // clear fails writing the station file.
    UpdateKenoviewLOG(settings, kStateRunning);
    ClearStationFile(settings);
    const StationChart chart{"/parts", "Gear", "PN-7", "Diameter ---- Turning"};
    bool fromOverview = false;
    StationChartOpened(settings, chart, fromOverview);
    StationRefresh(settings, chart, 1.5);
    StationChartClosed(settings, chart);
    LogWrongMaintenancePassword(settings);
    UpdateKenoviewLOG(settings, kStateOffLine);
    ClearStationFile(settings);

    for (const QString& name : names) {
        EXPECT_EQ(ReadBytes(outside.filePath(name)), "VICTIM " + name.toUtf8() + " DATA\n") << name.toStdString();
        // The link must still be a link: putting a new file in its place would leave the target
        // unchanged and pass the check above.
        EXPECT_TRUE(QFileInfo(dir.filePath(name)).isSymLink()) << name.toStdString();
    }
    const auto box = [&](const QString& name, const char* how) {
        return "The file, " + dir.filePath(name) + ", could not be opened for " + how
            + ", error code #5.\n\n Symbolic Link.";
    };
    // The refresh reads its file quietly and leaves it alone.
    EXPECT_EQ(prompts.Texts(), (QStringList{box("DududLog.txt", "reading"), box("Station1.txt", "writing"),
                                            box("Station1.txt", "writing"), box("Station1.txt", "reading"),
                                            box("PasswordLog.txt", "writing"), box("DududLog.txt", "reading"),
                                            box("Station1.txt", "writing")}));
}

// A link planted as the log that leads nowhere (yet) is no missing log: the
// station says why it is not logged on, and creates nothing where it leads.
TEST(StationSharedFolder, ADanglingLinkAsTheLogIsToldAndNothingIsCreated)
{
    QTemporaryDir dir, outside;
    ScopedManualClock clock;
    ScriptedPrompts prompts;
    StationSettings settings;
    settings.nodeId = "Station1";
    settings.logFolder = dir.path();
    settings.workingFolder = "/home/q";
    const QString target = outside.filePath("planted.txt");
    // A link can point to a name that does not exist. QFile::exists follows links and returns
    // false for this one, so existence alone cannot tell it from a missing log.
    ASSERT_TRUE(QFile::link(target, StationLogPath(settings)));
    // One answer for one box: the offer to create a missing log must not appear here.
    prompts.Answer(IDOK);

    UpdateKenoviewLOG(settings, kStateRunning);

    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QFileInfo(StationLogPath(settings)).isSymLink());
    EXPECT_EQ(prompts.Texts(), QStringList{"The file, " + StationLogPath(settings)
                                           + ", could not be opened for reading, error code #5.\n\n Symbolic Link."});
}

} // namespace
