// The out-of-control log: its line, its file and the file's failures.
#include "entry/alarm/OocLogFile.h"
#include "entry/alarm/OocParts.h"
#include "platform/os/Clock.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Path and note are the parts the cases vary; the other fields are fixed so that the expected
// lines differ in nothing else.
ooc::OocLogEntry Entry(const std::string& path, const std::string& note)
{
    return {"10/25/2004", "14:03:00", "HiAvg", "P-100", "Bore ---- Line 2", path, note};
}

struct LineCase {
    const char* name;
    ooc::OocLogEntry entry;
    std::string line;
};

class LogLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLines, Bytes) { EXPECT_EQ(ooc::OocLogLine(GetParam().entry), GetParam().line); }

// The path comes to 5 + 990 + 4 = 999 characters, and the line must carry it uncut.
const std::string kLongPath = "/srv/" + std::string(990, 'p') + ".MDB";

// The note is quoted when it holds a comma or a quote, and a quote inside it is doubled. A plain
// note stays bare, while the part number and characteristic are quoted in each line.
INSTANTIATE_TEST_SUITE_P(
    OocLog, LogLines,
    ::testing::Values(
        LineCase{"Blank", Entry("/data/P-100", "(blank)"),
                 "10/25/2004,14:03:00,HiAvg,\"PN: P-100\",\"CH: Bore ---- Line 2\",FILE: /data/P-100,(blank)\r\n"},
        LineCase{"NoteWithAComma", Entry("/data/P-100", "worn, replaced"),
                 "10/25/2004,14:03:00,HiAvg,\"PN: P-100\",\"CH: Bore ---- Line 2\",FILE: /data/P-100,"
                 "\"worn, replaced\"\r\n"},
        LineCase{"NoteWithAQuote", Entry("/data/P-100", "the \"B\" gage"),
                 "10/25/2004,14:03:00,HiAvg,\"PN: P-100\",\"CH: Bore ---- Line 2\",FILE: /data/P-100,"
                 "\"the \"\"B\"\" gage\"\r\n"},
        LineCase{"PathOfAThousandCharacters", Entry(kLongPath, "(blank)"),
                 "10/25/2004,14:03:00,HiAvg,\"PN: P-100\",\"CH: Bore ---- Line 2\",FILE: " + kLongPath +
                     ",(blank)\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class LogFile : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_Dir.filePath(name).toStdString(); }
    // "<missing>" keeps a file that can't be opened apart from one that is there but empty, which
    // the lock test relies on.
    static QByteArray Read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_Dir;
    // The program's clock is replaced for each test, so the wait for a lock is measured on this
    // clock.
    platform::ScopedManualClock m_Clock;
};

TEST_F(LogFile, IsCreatedAndThenAppendedTo)
{
    EXPECT_EQ(ooc::AppendOocLogLine(Path("ooclog.txt"), "a\r\n"), ooc::kLogWritten);
    EXPECT_EQ(ooc::AppendOocLogLine(Path("ooclog.txt"), "b\r\n"), ooc::kLogWritten);
    EXPECT_EQ(Read(Path("ooclog.txt")), "a\r\nb\r\n");
}

TEST_F(LogFile, AMissingFolderIsCause3)
{
    // The folder is not created on the way; its absence is reported to the caller.
    EXPECT_EQ(ooc::AppendOocLogLine(Path("no-such-folder/ooclog.txt"), "a\r\n"), 3);
}

TEST_F(LogFile, AFolderThatRefusesNewFilesIsCause5)
{
    // sysfs refuses a new file to every user, root included.
    EXPECT_EQ(ooc::AppendOocLogLine("/sys/ooclog.txt", "a\r\n"), 5);
}

TEST_F(LogFile, AFullDiskIsCause13AndLeavesNoPartOfTheLine)
{
    const std::string path = Path("ooclog.txt");
    ASSERT_EQ(ooc::AppendOocLogLine(path, "a\r\n"), ooc::kLogWritten);
    {
        // Room for one more byte of the line, not for all of it.
        testing_support::ScopedFileSizeLimit limit(4);
        ASSERT_TRUE(limit.IsSet());
        // The file already holds 3 bytes, so under the limit of 4 the "b" fits and its line end
        // does not. That one byte has to be taken back, or the next line would be joined to a
        // fragment.
        EXPECT_EQ(ooc::AppendOocLogLine(path, "b\r\n"), 13);
    }
    EXPECT_EQ(Read(path), "a\r\n");
}

// The log's folder may be one that other users write: a link planted under
// the log's name is refused and its target keeps its bytes and mode; a FIFO
// there is refused at once.
TEST_F(LogFile, ALinkOrAFifoUnderTheLogsNameIsCause5AndChangesNothing)
{
    const std::string target = Path("settings.conf");
    {
        // The inner block closes the file, so its bytes are on disk before the links to it are
        // tried.
        QFile file(QString::fromStdString(target));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("another user's file\n");
    }
    // The mode is set explicitly so that the check below would notice if the append changed it
    // through the link.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(symlink(target.c_str(), Path("ooclog.txt").c_str()), 0);
    EXPECT_EQ(ooc::AppendOocLogLine(Path("ooclog.txt"), "a\r\n"), 5);
    EXPECT_EQ(Read(target), "another user's file\n");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Nobody reads this FIFO, and a plain blocking open for writing would wait for a reader
    // forever. A hang here means the refusal came too late.
    ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0600), 0);
    EXPECT_EQ(ooc::AppendOocLogLine(Path("fifo.txt"), "a\r\n"), 5);

    // A hard link names the file elsewhere as surely.
    ASSERT_EQ(link(target.c_str(), Path("hard.txt").c_str()), 0);
    // A hard link opens as an ordinary file, so a check for symbolic links does not catch it. What
    // gives it away is the link count, now 2.
    EXPECT_EQ(ooc::AppendOocLogLine(Path("hard.txt"), "a\r\n"), 5);
    EXPECT_EQ(Read(target), "another user's file\n");
}

TEST_F(LogFile, ALockHeldByAnotherProcessIsCause11AfterTheBoundedWait)
{
    const std::string path = Path("ooclog.txt");
    // Through `ready` the child reports whether it got the lock; through `release` the parent
    // tells it to end.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child creates the file, which is why the parent later reads an empty log and not
        // "<missing>".
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // _exit skips destructors and the test framework's shutdown, so the child doesn't remove
        // the parent's temporary folder. Ending the process also drops the lock.
        _exit(0);
    }
    char c = 0;
    // This read blocks until the child has tried for the lock, so the append below can't get there
    // first.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const std::int64_t start = m_Clock.TickMs();
    EXPECT_EQ(ooc::AppendOocLogLine(path, "a\r\n"), 11);
    EXPECT_GE(m_Clock.TickMs() - start, ooc::kLogLockWaitMs);
    EXPECT_EQ(Read(path), "");
    (void)!write(release[1], "x", 1);
    int status = 0;
    // The lock is certain to be gone once the child has ended; appending before that could run
    // into it again.
    waitpid(child, &status, 0);
    EXPECT_EQ(ooc::AppendOocLogLine(path, "a\r\n"), ooc::kLogWritten);
    EXPECT_EQ(Read(path), "a\r\n");
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

struct PathCase {
    const char* name;
    const char* options;
    const char* driveTable;
    const char* file; // relative to the test folder
};

class LogPaths : public LogFile, public ::testing::WithParamInterface<PathCase> {};

TEST_P(LogPaths, Name)
{
    const PathCase& c = GetParam();
    // The folder is made as "Shared" while the options say "shared", so the expected paths show
    // that an existing folder is found whatever its case.
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir("Shared"));
    ooc::OocSettings settings;
    settings.workingFolder = m_Dir.path() + "/work";
    // The temporary folder's name is known at run time only, so the cases carry "<dir>" in its
    // place.
    settings.specialOptions = QString(c.options).replace("<dir>", m_Dir.path());
    settings.driveTable = QString(c.driveTable).replace("<dir>", m_Dir.path());
    EXPECT_EQ(ooc::OocLogPath(settings), m_Dir.path() + "/" + c.file);
}

// The folder part takes the spelling found on disk, and the name of the file, which doesn't exist
// yet, comes out in capitals. L:\shared goes through the drive table to the same place. A name not
// ending in .txt, or with nothing before it, falls back to ooclog.txt in the working folder.
INSTANTIATE_TEST_SUITE_P(
    OocLog, LogPaths,
    ::testing::Values(PathCase{"WorkingFolder", "FASTEXIT,OOCLOG", "", "work/ooclog.txt"},
                      PathCase{"NamedFileInCapitals", "OOCLOG=<dir>/shared/line2.txt,FASTEXIT", "",
                               "Shared/LINE2.TXT"},
                      PathCase{"ThroughTheDriveTable", "ooclog=L:\\shared\\line2.txt", "L:=<dir>",
                               "Shared/LINE2.TXT"},
                      PathCase{"WithoutTxtTheWorkingFolder", "OOCLOG=<dir>/shared/line2.log", "",
                               "work/ooclog.txt"},
                      PathCase{"TxtFirstIsNoName", "OOCLOG=.TXT", "", "work/ooclog.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
