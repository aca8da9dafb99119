// The gage text file taken line by line while a writer appends to it.
#include "entry/gage/FileDataReader.h"

#include "tests/support/OtherUsers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A writer in a child process, told what to do step by step: 'O' opens the
// file to append, 'T' opens it truncated, 'W' writes what follows, 'C'
// closes it, 'R' removes it. Each step is done when its call returns. The
// child ends when the writer goes. It runs as the user given, the test's
// own by default.
class ChildWriter {
public:
    explicit ChildWriter(const std::string& path, std::optional<testing_support::TestUser> user = {},
                         mode_t mode = 0644)
    {
        int orders[2], done[2];
        if (::pipe(orders) != 0 || ::pipe(done) != 0)
            return;
        const auto serve = [&] {
            ::close(orders[1]);
            ::close(done[0]);
            Serve(path.c_str(), mode, orders[0], done[1]);
        };
        if (user)
            m_Child = testing_support::RunAs(*user, 022, serve);
        else if ((m_Child = ::fork()) == 0)
            serve();
        ::close(orders[0]);
        ::close(done[1]);
        m_Orders = orders[1];
        m_Done = done[0];
    }
    ~ChildWriter() { End(); }
    ChildWriter(const ChildWriter&) = delete;
    ChildWriter& operator=(const ChildWriter&) = delete;

    void Do(char order, const std::string& bytes = {})
    {
        const std::string message = order + bytes;
        ASSERT_EQ(::write(m_Orders, message.data(), message.size()), ssize_t(message.size()));
        char ok = 0;
        ASSERT_EQ(::read(m_Done, &ok, 1), 1);
    }
    // The child closes its file and ends.
    void End()
    {
        if (m_Child <= 0)
            return;
        ::close(m_Orders);
        ::close(m_Done);
        ::waitpid(m_Child, nullptr, 0);
        m_Child = -1;
    }

private:
    [[noreturn]] static void Serve(const char* path, mode_t mode, int orders, int done)
    {
        int fd = -1;
        char message[4096];
        for (ssize_t n; (n = ::read(orders, message, sizeof message)) > 0;) {
            if (message[0] == 'O' || message[0] == 'T') {
                if (fd >= 0)
                    ::close(fd);
                fd = ::open(path, O_WRONLY | O_CREAT | (message[0] == 'T' ? O_TRUNC : O_APPEND), mode);
            } else if (message[0] == 'Z') {
                (void)!::ftruncate(fd, 0);
            } else if (message[0] == 'W') {
                (void)!::write(fd, message + 1, std::size_t(n - 1));
            } else if (message[0] == 'C') {
                ::close(fd);
                fd = -1;
            } else if (message[0] == 'R') {
                ::unlink(path);
            }
            (void)!::write(done, "k", 1);
        }
        ::_exit(0);
    }

    pid_t m_Child = -1;
    int m_Orders = -1;
    int m_Done = -1;
};

class FileDataReading : public ::testing::Test {
public:
    void SetUp() override
    {
        std::random_device seed;
        m_Dir = fs::temp_directory_path() / ("filedata-" + std::to_string(seed()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string File() const { return (m_Dir / "FILEDATA.TXT").string(); }
    std::string Taking() const { return (m_Dir / "FILEDATA.TAKING").string(); }

    void Append(const std::string& bytes) const
    {
        std::ofstream(File(), std::ios::binary | std::ios::app) << bytes;
    }
    void Rewrite(const std::string& bytes) const
    {
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    }

    // One tick taking every ready line.
    std::vector<std::string> Tick(bool deleteWhenDone = false)
    {
        m_Reader.BeginTick(File(), Taking(), deleteWhenDone);
        std::vector<std::string> lines;
        while (std::optional<std::string> line = m_Reader.NextLine())
            lines.push_back(*line);
        return lines;
    }

    using Lines = std::vector<std::string>;
    fs::path m_Dir;
    gage::FileDataReader m_Reader;
};

TEST_F(FileDataReading, ThreeLinesAreTakenInOneTickAndAppendedLinesOnce)
{
    Append("G1 1.5\r\n\r\n  G1 2.5\r\nG1 3.5\n");
    EXPECT_EQ(Tick(), (Lines{"G1 1.5", "G1 2.5", "G1 3.5"}));
    EXPECT_EQ(Tick(), Lines{});
    Append("G1 4.5\r\nG1 5.5\r\n");
    EXPECT_EQ(Tick(), (Lines{"G1 4.5", "G1 5.5"}));
    EXPECT_EQ(m_Reader.LinesTaken(), 5);
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(FileDataReading, ALineIsTakenOneAtATimeAndWhatIsLeftWaitsForTheNextTick)
{
    Append("A\r\nB\r\nC\r\n");
    m_Reader.BeginTick(File(), Taking(), false);
    EXPECT_EQ(m_Reader.NextLine(), "A");
    // The record handling stops after a line no form took.
    EXPECT_EQ(Tick(), (Lines{"B", "C"}));
}

// Each tick reads at most a piece of the file; the next one goes on where
// it stopped.
TEST_F(FileDataReading, TwentyThousandLinesAreAllTakenInOrderAPieceAtATime)
{
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "G1 " + std::to_string(i) + "\r\n";
    Append(bytes);
    Lines lines = Tick();
    std::size_t firstBytes = 0;
    for (const std::string& line : lines)
        firstBytes += line.size() + 2;
    EXPECT_LE(firstBytes, gage::FileDataReader::kPieceBytes);
    EXPECT_GT(firstBytes, gage::FileDataReader::kPieceBytes - 10);
    int ticks = 1;
    for (Lines more; !(more = Tick()).empty(); ++ticks)
        lines.insert(lines.end(), more.begin(), more.end());
    ASSERT_EQ(lines.size(), 20000u);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(lines[std::size_t(i)], "G1 " + std::to_string(i));
    EXPECT_EQ(ticks, int(bytes.size() / gage::FileDataReader::kPieceBytes) + 1);
}

// A last line without its end is taken once the file stood still for two
// ticks; a piece written in between starts the wait again, so that a
// writer's pieces of one line stay one line.
TEST_F(FileDataReading, AnUnendedLastLineIsTakenOnceTheFileStandsStillForTwoTicks)
{
    Append("10.001\r\n10.002\r\n10.003");
    EXPECT_EQ(Tick(), (Lines{"10.001", "10.002"}));
    EXPECT_EQ(Tick(), Lines{});
    EXPECT_EQ(Tick(), Lines{"10.003"});
    EXPECT_EQ(Tick(), Lines{});

    const char* pieces[] = {"90.", "0", "02"};
    for (const char* piece : pieces) {
        Append(piece);
        ASSERT_EQ(Tick(), Lines{});
    }
    EXPECT_EQ(Tick(), Lines{});
    EXPECT_EQ(Tick(), Lines{"90.002"});
    // The line end written after the line was taken ends nothing more.
    Append("\r\n90.003\r\n");
    EXPECT_EQ(Tick(), Lines{"90.003"});
    EXPECT_EQ(m_Reader.LinesTaken(), 5);
}

// A writer that ends its lines with CR alone: each line is taken as soon as
// its CR is written, and an LF after a CR, even a tick later, is part of
// the same end.
TEST_F(FileDataReading, LinesEndAtCrLfLfOrCrAloneAndTheirEndsMayBeSplit)
{
    for (const char* value : {"1.1", "1.2", "1.3"}) {
        Append(std::string(value) + "\r");
        EXPECT_EQ(Tick(), Lines{value});
    }
    Append("\n2.1\n2.2\r\n\r2.3\r");
    EXPECT_EQ(Tick(), (Lines{"2.1", "2.2", "2.3"}));
    Append("\n");
    EXPECT_EQ(Tick(), Lines{});
    Append("3.1\r\n");
    EXPECT_EQ(Tick(), Lines{"3.1"});
    EXPECT_EQ(m_Reader.LinesTaken(), 7);
}

// Only a piece of the file is read per tick, however large it is: a file of
// several GiB (sparse: its first line, then zero bytes) gives its first line
// at the first tick without the reader's memory growing.
TEST_F(FileDataReading, AFileOfSeveralGigabytesIsReadAPieceAtATime)
{
    Append("1.1\r\n");
    fs::resize_file(File(), std::uintmax_t(6) << 30);
    rusage before {};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(Tick(), Lines{"1.1"});
    EXPECT_EQ(Tick(), Lines{});
    EXPECT_EQ(Tick(), Lines{});
    rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "KiB";
}

// A line that does not end within a piece is no gage record: it is passed
// over up to its end in one step, and the lines after it are taken.
TEST_F(FileDataReading, ALineLongerThanAPieceIsPassedOverInOneStep)
{
    const std::size_t piece = gage::FileDataReader::kPieceBytes;
    Append("1.1\r\n" + std::string(piece - 1, '7') + "\r\n" + std::string(2 * piece + 10, '8'));
    EXPECT_EQ(Tick(), Lines{"1.1"});
    EXPECT_EQ(Tick(), Lines{std::string(piece - 1, '7')});
    EXPECT_EQ(Tick(), Lines{});
    EXPECT_EQ(Tick(), Lines{});
    EXPECT_EQ(m_Reader.LinesPassedOver(), 1);
    EXPECT_EQ(Tick(), Lines{});
    Append("8\r\n1.2\r\n");
    EXPECT_EQ(Tick(), Lines{"1.2"});
    EXPECT_EQ(m_Reader.LinesTaken(), 3);
    EXPECT_EQ(m_Reader.LinesPassedOver(), 1);
}

// A line of 50 MB (sparse: zero bytes) and a reading after it: the reading
// comes at the tick after the one that took the line before.
TEST_F(FileDataReading, TheReadingAfterALineOfFiftyMegabytesComesAtTheNextTick)
{
    Append("1.1\r\n");
    fs::resize_file(File(), 5 + (std::uintmax_t(50) << 20));
    Append("\r\n1.2\r\n");
    EXPECT_EQ(Tick(), Lines{"1.1"});
    EXPECT_EQ(Tick(), Lines{"1.2"});
    EXPECT_EQ(m_Reader.LinesPassedOver(), 1);
}

// Only another file under the name, or a file shorter than what was taken,
// is read from its start; a new time alone gives nothing more.
TEST_F(FileDataReading, OnlyAShrunkOrReplacedFileIsReadFromItsStart)
{
    struct Case {
        const char* name;
        void (*change)(const FileDataReading&);
        Lines expected;
    };
    const Case cases[] = {
        {"shrunk", [](const FileDataReading& t) { t.Rewrite("X1\r\n"); }, {"X1"}},
        {"replaced", [](const FileDataReading& t) {
             fs::remove(t.File());
             t.Append("Y1\r\nY2\r\nY3\r\nY4\r\n");
         }, {"Y1", "Y2", "Y3", "Y4"}},
        {"replaced by one of the same size", [](const FileDataReading& t) {
             const fs::path other = t.m_Dir / "other";
             std::ofstream(other, std::ios::binary) << "B1\r\nB2\r\n";
             fs::rename(other, t.File());
         }, {"B1", "B2"}},
        {"touched", [](const FileDataReading& t) {
             fs::last_write_time(t.File(), fs::last_write_time(t.File()) + std::chrono::seconds(5));
         }, {}},
        {"the same bytes written over it", [](const FileDataReading& t) {
             const fs::file_time_type written = fs::last_write_time(t.File());
             t.Rewrite("A1\r\nA2\r\n");
             fs::last_write_time(t.File(), written + std::chrono::seconds(1));
         }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rewrite("A1\r\nA2\r\n");
        m_Reader.Reset();
        ASSERT_EQ(Tick(), (Lines{"A1", "A2"}));
        c.change(*this);
        EXPECT_EQ(Tick(), c.expected);
        EXPECT_EQ(Tick(), Lines{});
    }
}

TEST_F(FileDataReading, ResetStartsAtTheFirstLineAgain)
{
    Append("A1\r\nA2\r\n");
    ASSERT_EQ(Tick().size(), 2u);
    m_Reader.Reset();
    EXPECT_EQ(Tick(), (Lines{"A1", "A2"}));
}

TEST_F(FileDataReading, DeletingWhenDoneRenamesFirstSoALineAppendedMeanwhileComesLater)
{
    Append("G1 1.5\r\nG1 2.5\r\n");
    m_Reader.BeginTick(File(), Taking(), true);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(m_Reader.NextLine(), "G1 1.5");
    Append("G1 3.5\r\n"); // the writer makes a new file
    EXPECT_EQ(m_Reader.NextLine(), "G1 2.5");
    EXPECT_EQ(m_Reader.NextLine(), std::nullopt);
    EXPECT_FALSE(fs::exists(Taking()));
    EXPECT_EQ(Tick(true), Lines{"G1 3.5"});
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(Taking()));
}

// A writer that keeps its file open goes on writing into the renamed file:
// those lines are taken too, and the file goes only once the writer has
// closed it. Its unended last line waits while it holds the file.
TEST_F(FileDataReading, AWriterHoldingItsFileOpenLosesNoLineWhenDeletingWhenDone)
{
    ChildWriter writer(File());
    writer.Do('O');
    writer.Do('W', "1\r\n2\r\n3\r\n");
    Lines taken = Tick(true);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(fs::exists(Taking()));
    writer.Do('W', "4\r\n5\r\n");
    for (const Lines& more : {Tick(true), Tick(true)})
        taken.insert(taken.end(), more.begin(), more.end());
    writer.Do('W', "6");
    for (int tick = 0; tick < 4; ++tick)
        ASSERT_EQ(Tick(true), Lines{});
    EXPECT_TRUE(fs::exists(Taking()));
    writer.Do('W', "\r\n7\r\n");
    for (const Lines& more : {Tick(true), Tick(true)})
        taken.insert(taken.end(), more.begin(), more.end());
    EXPECT_TRUE(fs::exists(Taking()));
    writer.Do('W', "8");
    writer.End();
    for (int tick = 0; tick < 4; ++tick) {
        const Lines more = Tick(true);
        taken.insert(taken.end(), more.begin(), more.end());
    }
    EXPECT_EQ(taken, (Lines{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_FALSE(fs::exists(Taking()));
    EXPECT_FALSE(fs::exists(File()));
}

// A writer that opens its file truncated each time: a rewrite of the same
// length or a longer one is read from its start, and a line that is still
// being written after the truncation is taken only whole.
TEST_F(FileDataReading, AFileRewrittenInPlaceIsReadFromItsStartAndOnlyWholeLinesAreTaken)
{
    ChildWriter writer(File());
    Lines taken;
    const auto tick = [&] {
        const Lines more = Tick();
        taken.insert(taken.end(), more.begin(), more.end());
    };
    writer.Do('T', "");
    writer.Do('W', "11\r\n12\r\n13\r\n14\r\n15\r\n");
    tick();
    writer.Do('T', "");
    writer.Do('W', "21\r\n22\r\n23\r\n24\r\n25\r\n");
    tick();
    writer.Do('T', "");
    writer.Do('W', "3000");
    tick();
    writer.Do('W', "1\r\n30002\r\n30003\r\n300");
    tick();
    tick();
    tick();
    writer.Do('W', "04\r\n30005\r\n");
    tick();
    writer.Do('C');
    EXPECT_EQ(taken, (Lines{"11", "12", "13", "14", "15", "21", "22", "23", "24", "25", "30001", "30002", "30003",
                            "30004", "30005"}));
}

// A file written as UTF-16 with its byte-order mark, either way round, is
// read as the text it holds; so is UTF-8 with a mark.
TEST_F(FileDataReading, AFileWithAByteOrderMarkIsReadAsTheTextItHolds)
{
    const auto utf16 = [](const std::u16string& text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t c : text) {
            const char low = char(c & 0xFF), high = char(c >> 8);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-16LE", utf16(u"301.5\r\n302.5\n \u00b5303.5\r\n", false)},
        {"UTF-16BE", utf16(u"301.5\r\n302.5\n \u00b5303.5\r\n", true)},
        {"UTF-8", "\xEF\xBB\xBF" "301.5\r\n302.5\n \xC2\xB5" "303.5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(File());
        m_Reader.Reset();
        std::ofstream(File(), std::ios::binary) << c.bytes.substr(0, c.bytes.size() - 7);
        EXPECT_EQ(Tick(), (Lines{"301.5", "302.5"}));
        std::ofstream(File(), std::ios::binary | std::ios::app) << c.bytes.substr(c.bytes.size() - 7);
        EXPECT_EQ(Tick(), Lines{"\xC2\xB5" "303.5"});
        EXPECT_EQ(Tick(true), Lines{});
        EXPECT_FALSE(fs::exists(File()));
    }
}

// A FIFO, a folder or a link under either name holds nothing up: it is
// told, and under the renamed file's name the file waits until it is gone.
TEST_F(FileDataReading, AFifoFolderOrLinkUnderEitherNameIsNeverWaitedOn)
{
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    EXPECT_EQ(Tick(), Lines{});
    EXPECT_EQ(Tick(true), Lines{});
    EXPECT_EQ(m_Reader.NoFile(), "FILEDATA.TXT");
    fs::remove(File());
    Append("5.5\r\n");
    using Make = void (*)(const std::string&, const std::string&);
    const Make makers[] = {
        [](const std::string& taking, const std::string&) { ASSERT_EQ(::mkfifo(taking.c_str(), 0600), 0); },
        [](const std::string& taking, const std::string&) { fs::create_directory(taking); },
        [](const std::string& taking, const std::string& file) { fs::create_symlink(file, taking); },
    };
    for (const Make make : makers) {
        make(Taking(), File());
        EXPECT_EQ(Tick(true), Lines{});
        EXPECT_EQ(m_Reader.NoFile(), "FILEDATA.TAKING");
        EXPECT_TRUE(fs::exists(File()));
        fs::remove(Taking());
    }
    EXPECT_EQ(Tick(true), Lines{"5.5"});
    EXPECT_EQ(m_Reader.NoFile(), "");
}

// Another process swaps a FIFO and a file under the name without end: no
// tick waits on the FIFO, and what is taken is the file's line.
TEST_F(FileDataReading, AFifoAndAFileSwappedUnderTheNameNeverHoldATick)
{
    const std::string fifo = (m_Dir / "fifo").string(), file = (m_Dir / "file").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(file, std::ios::binary) << "7.7\r\n";
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        const std::string name = File();
        for (;;) {
            ::rename(fifo.c_str(), name.c_str());
            ::rename(name.c_str(), fifo.c_str());
            ::rename(file.c_str(), name.c_str());
            ::rename(name.c_str(), file.c_str());
        }
    }
    Lines taken;
    for (int tick = 0; tick < 2000; ++tick) {
        const Lines more = Tick();
        taken.insert(taken.end(), more.begin(), more.end());
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "7.7"), std::ptrdiff_t(taken.size()));
}

TEST_F(FileDataReading, ARenamedFileLeftByAnEarlierRunIsTakenFirst)
{
    std::ofstream(Taking(), std::ios::binary) << "OLD 1\r\n";
    Append("NEW 1\r\n");
    EXPECT_EQ(Tick(true), Lines{"OLD 1"});
    EXPECT_EQ(Tick(true), Lines{"NEW 1"});
    EXPECT_FALSE(fs::exists(File()));
}

// A file whose last line is still being written is not renamed: its whole
// lines are taken where it is, and it is renamed, finished and deleted once
// that line has its end.
TEST_F(FileDataReading, DeletingWhenDoneWaitsForTheLineBeingWrittenBeforeRenaming)
{
    Append("90.001\r\n90.0");
    EXPECT_EQ(Tick(true), Lines{"90.001"});
    EXPECT_EQ(Tick(true), Lines{});
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(Taking()));
    Append("02\r\n");
    EXPECT_EQ(Tick(true), Lines{"90.002"});
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(Taking()));
}

// Nothing can finish the last line of a renamed file by its name: once that
// file has stood still for a tick, the line is taken as it stands.
TEST_F(FileDataReading, TheLastLineOfARenamedFileIsTakenOnceItStandsStill)
{
    std::ofstream(Taking(), std::ios::binary) << "OLD 1\r\nOLD 2";
    EXPECT_EQ(Tick(true), Lines{"OLD 1"});
    EXPECT_EQ(Tick(true), Lines{});
    EXPECT_EQ(Tick(true), Lines{"OLD 2"});
    EXPECT_FALSE(fs::exists(Taking()));
}

// A file whose writer never ends its last line is still taken whole, then
// renamed and deleted.
TEST_F(FileDataReading, DeletingWhenDoneTakesAFileWithoutALastLineEndAndDeletesIt)
{
    Append("10.001\r\n10.002\r\n10.003");
    Lines lines;
    for (int tick = 0; tick < 5; ++tick) {
        const Lines more = Tick(true);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    EXPECT_EQ(lines, (Lines{"10.001", "10.002", "10.003"}));
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(Taking()));
}

// A run that ends (or is killed) while the renamed file is taken: the next
// run goes on after the last line marked taken, and a mark of another file
// counts for nothing.
TEST_F(FileDataReading, TheNextRunGoesOnAfterTheLastLineMarkedTaken)
{
    Append("A1\r\nA2\r\nA3\r\nA4\r\n");
    m_Reader.BeginTick(File(), Taking(), true);
    EXPECT_EQ(m_Reader.NextLine(), "A1");
    EXPECT_EQ(m_Reader.NextLine(), "A2");
    m_Reader.MarkTaken();
    EXPECT_EQ(m_Reader.NextLine(), "A3"); // taken, never marked
    m_Reader = gage::FileDataReader();    // the run ends: its file is closed

    gage::FileDataReader restarted;
    restarted.BeginTick(File(), Taking(), true);
    EXPECT_EQ(restarted.NextLine(), "A3");
    EXPECT_EQ(restarted.LinesTaken(), 3);
    restarted.MarkTaken();
    EXPECT_EQ(restarted.NextLine(), "A4");
    EXPECT_EQ(restarted.NextLine(), std::nullopt);
    EXPECT_FALSE(fs::exists(Taking()));
    EXPECT_FALSE(fs::exists(m_Dir / "FILEDATA.TAKEN"));

    // A mark left beside a file that is not the one it was made for.
    std::ofstream(Taking(), std::ios::binary) << "B1\r\nB2\r\n";
    std::ofstream(m_Dir / "FILEDATA.TAKEN") << "4 1 1 1 0\n";
    m_Reader = gage::FileDataReader();
    EXPECT_EQ(Tick(true), (Lines{"B1", "B2"}));
}

// A working folder copied (or restored, or moved to another disk) with its
// half-taken renamed file: the copy is a new inode, and its mark still
// knows it by the bytes taken, so the run on the copy goes on after them.
// A copy whose taken bytes differ is read from its start.
TEST_F(FileDataReading, ACopiedFolderGoesOnAfterTheLinesMarkedTaken)
{
    Append("A1\r\nA2\r\nA3\r\nA4\r\n");
    m_Reader.BeginTick(File(), Taking(), true);
    EXPECT_EQ(m_Reader.NextLine(), "A1");
    EXPECT_EQ(m_Reader.NextLine(), "A2");
    m_Reader.MarkTaken();
    m_Reader = gage::FileDataReader();
    const fs::path copy = m_Dir / "copy";
    fs::create_directories(copy);
    for (const char* name : {"FILEDATA.TAKING", "FILEDATA.TAKEN"})
        fs::copy_file(m_Dir / name, copy / name);
    const fs::path altered = m_Dir / "altered";
    fs::copy(copy, altered);
    std::ofstream(altered / "FILEDATA.TAKING", std::ios::binary) << "B1\r\nA2\r\nA3\r\nA4\r\n";

    gage::FileDataReader restarted;
    restarted.BeginTick((copy / "FILEDATA.TXT").string(), (copy / "FILEDATA.TAKING").string(), true);
    EXPECT_EQ(restarted.NextLine(), "A3");
    EXPECT_EQ(restarted.LinesTaken(), 3);
    gage::FileDataReader another;
    another.BeginTick((altered / "FILEDATA.TXT").string(), (altered / "FILEDATA.TAKING").string(), true);
    EXPECT_EQ(another.NextLine(), "B1");
}

// What lies under the mark's names in the working folder: a FIFO is not
// waited on, and a planted link is not written through.
TEST_F(FileDataReading, AMarkThatIsAFifoIsNotWaitedOnAndALinkIsNotWrittenThrough)
{
    std::ofstream(Taking(), std::ios::binary) << "C1\r\nC2\r\n";
    ASSERT_EQ(::mkfifo((m_Dir / "FILEDATA.TAKEN").c_str(), 0600), 0);
    const fs::path outside = m_Dir / "outside.txt";
    std::ofstream(outside) << "KEEP";
    fs::create_symlink(outside, m_Dir / "FILEDATA.TAKEN.new");
    m_Reader.BeginTick(File(), Taking(), true);
    EXPECT_EQ(m_Reader.NextLine(), "C1");
    m_Reader.MarkTaken();
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "KEEP");
    EXPECT_EQ(fs::status(m_Dir / "FILEDATA.TAKEN").type(), fs::file_type::fifo);
}

// A writer that keeps the renamed file open and truncates it to write it
// anew: the new lines are taken from its start, however far a store had
// marked the old ones taken, and a next run does not skip them either.
TEST_F(FileDataReading, ARenamedFileItsWriterRewritesIsTakenFromItsStartDespiteTheMark)
{
    ChildWriter writer(File());
    writer.Do('O');
    writer.Do('W', "1\r\n2\r\n3\r\n4\r\n5\r\n");
    ASSERT_EQ(Tick(true), (Lines{"1", "2", "3", "4", "5"}));
    m_Reader.MarkTaken();
    writer.Do('Z');
    writer.Do('W', "21\r\n22\r\n23\r\n24\r\n25\r\n");
    EXPECT_EQ(Tick(true), (Lines{"21", "22", "23", "24", "25"}));

    // Killed before a store marked any of the new lines taken.
    gage::FileDataReader restarted;
    restarted.BeginTick(File(), Taking(), true);
    EXPECT_EQ(restarted.NextLine(), "21");
}

// Whatever lies under the name the mark is written through first, a FIFO
// or a hard link to a file outside, is neither waited on nor written into:
// the mark is still written, and the next run goes on after it.
TEST_F(FileDataReading, TheMarkIsWrittenWithoutWaitingOnOrWritingIntoWhatLiesBesideIt)
{
    const fs::path victim = m_Dir / "victim.txt";
    const fs::path beside = m_Dir / "FILEDATA.TAKEN.new";
    using Plant = void (*)(const fs::path& name, const fs::path& victim);
    const Plant plants[] = {
        [](const fs::path& name, const fs::path&) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); },
        [](const fs::path& name, const fs::path& victim) { fs::create_hard_link(victim, name); },
    };
    for (const Plant plant : plants) {
        std::ofstream(victim, std::ios::binary) << "KEEP";
        std::ofstream(Taking(), std::ios::binary) << "C1\r\nC2\r\n";
        plant(beside, victim);
        m_Reader = gage::FileDataReader();
        m_Reader.BeginTick(File(), Taking(), true);
        ASSERT_EQ(m_Reader.NextLine(), "C1");
        ::alarm(10); // a wait on the FIFO ends the test instead of holding it
        m_Reader.MarkTaken();
        ::alarm(0);
        m_Reader = gage::FileDataReader();
        std::ifstream kept(victim, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "KEEP");
        gage::FileDataReader restarted;
        restarted.BeginTick(File(), Taking(), true);
        EXPECT_EQ(restarted.NextLine(), "C2");
        fs::remove(beside);
        fs::remove(Taking());
        fs::remove(m_Dir / "FILEDATA.TAKEN");
    }
}

} // namespace

// The station and the gage program are different users of one group on a
// shared folder: no lease tells the station of the writer's open file.
class OtherUsersFileData : public ::testing::Test {
public:
    using Lines = std::vector<std::string>;

    std::string File() const { return m_Folder / "FILEDATA.TXT"; }
    std::string Taking() const { return m_Folder / "FILEDATA.TAKING"; }

    // One tick of the station, taking every ready line.
    Lines Tick(gage::FileDataReader& reader, bool deleteWhenDone = true)
    {
        const testing_support::ScopedUser station(testing_support::kStationUser);
        reader.BeginTick(File(), Taking(), deleteWhenDone);
        Lines lines;
        while (std::optional<std::string> line = reader.NextLine())
            lines.push_back(*line);
        return lines;
    }
    Lines Ticks(int count, bool deleteWhenDone = true)
    {
        Lines lines;
        for (int tick = 0; tick < count; ++tick) {
            const Lines more = Tick(m_Reader, deleteWhenDone);
            lines.insert(lines.end(), more.begin(), more.end());
        }
        return lines;
    }
    bool Exists(const std::string& path) const { return fs::exists(path); }
    // The station marks what it took, as its own user.
    static bool Mark(const gage::FileDataReader& reader)
    {
        const testing_support::ScopedUser station(testing_support::kStationUser);
        return reader.MarkTaken();
    }

    testing_support::SharedFolder m_Folder{02775};
    gage::FileDataReader m_Reader;
};

// The writer opens the file once and appends a line now and then: under
// "delete when done" every line is taken once, in order, whether it comes
// while the renamed file stands, after a pause long enough for the file to
// be removed (read on through the descriptor kept), or before the close.
TEST_F(OtherUsersFileData, AnAppendingWriterThatKeepsTheFileOpenLosesNoLine)
{
    ChildWriter writer(File(), testing_support::kWriterUser);
    writer.Do('O');
    Lines taken;
    for (int line = 1; line <= 6; ++line) {
        writer.Do('W', std::to_string(line) + "\r\n");
        const Lines more = Ticks(3);
        taken.insert(taken.end(), more.begin(), more.end());
        ASSERT_TRUE(Exists(Taking())) << line;
    }
    EXPECT_EQ(Ticks(gage::FileDataReader::kIdleTicks + 1), Lines{});
    // Only where users differ is the file removed while its writer holds it.
    const bool twoUsers = testing_support::CanSwitchUsers();
    EXPECT_EQ(Exists(Taking()), !twoUsers);
    writer.Do('W', "7\r\n8");
    writer.Do('W', "\r\n9\r\n");
    EXPECT_TRUE(m_Reader.HasUntaken(File(), Taking(), true));
    // A new file made meanwhile under the name waits for none of it.
    std::ofstream(File(), std::ios::binary) << "NEW\r\n";
    const Lines more = Ticks(3);
    taken.insert(taken.end(), more.begin(), more.end());
    writer.Do('W', "10\r\n");
    writer.End();
    const Lines last = Ticks(3 + gage::FileDataReader::kIdleTicks);
    taken.insert(taken.end(), last.begin(), last.end());
    const Lines expected = twoUsers ? Lines{"1", "2", "3", "4", "5", "6", "7", "8", "9", "NEW", "10"}
                                    : Lines{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "NEW"};
    EXPECT_EQ(taken, expected);
    EXPECT_FALSE(Exists(Taking()));
    EXPECT_FALSE(Exists(File()));
}

// The writer writes each line in two halves, a while apart, to the file it
// keeps: no half is taken as a reading. A last half is taken once the
// writer closed the file.
TEST_F(OtherUsersFileData, ALineWrittenInHalvesIsTakenWhole)
{
    for (const bool deleteWhenDone : {false, true}) {
        SCOPED_TRACE(deleteWhenDone);
        fs::remove(File());
        gage::FileDataReader reader;
        ChildWriter writer(File(), testing_support::kWriterUser);
        writer.Do('O');
        Lines taken;
        const auto ticks = [&](int count) {
            for (int tick = 0; tick < count; ++tick) {
                const Lines more = Tick(reader, deleteWhenDone);
                taken.insert(taken.end(), more.begin(), more.end());
            }
        };
        for (const char* line : {"10.011", "10.012"}) {
            writer.Do('W', std::string(line, 4));
            ticks(10);
            writer.Do('W', std::string(line + 4) + "\r\n");
            ticks(2);
        }
        writer.Do('W', "10.013");
        ticks(10);
        EXPECT_EQ(taken, (Lines{"10.011", "10.012"}));
        writer.End();
        ticks(3);
        EXPECT_EQ(taken, (Lines{"10.011", "10.012", "10.013"}));
    }
}

// In a sticky folder the station may neither rename nor delete the
// writer's file: it is read where it stands, said so, and the next run
// takes none of its lines again.
TEST_F(OtherUsersFileData, AFileThatMayNotBeRenamedIsReadInPlaceAndNeverTwice)
{
    if (!testing_support::CanSwitchUsers())
        GTEST_SKIP() << "a file of another user needs two users, and only root makes them";
    fs::permissions(m_Folder.Path(), fs::perms(01777));
    ChildWriter writer(File(), testing_support::kWriterUser);
    writer.Do('O');
    writer.Do('W', "1\r\n2\r\n");
    EXPECT_EQ(Ticks(3), (Lines{"1", "2"}));
    EXPECT_TRUE(m_Reader.KeptInPlace());
    EXPECT_TRUE(Exists(File()));
    ASSERT_TRUE(Mark(m_Reader));
    writer.Do('W', "3\r\n");
    m_Reader = gage::FileDataReader(); // the run ends, the line taken never marked

    gage::FileDataReader restarted;
    Lines taken = Tick(restarted);
    ASSERT_TRUE(Mark(restarted));
    writer.Do('W', "4\r\n");
    writer.End();
    const Lines more = Tick(restarted);
    taken.insert(taken.end(), more.begin(), more.end());
    EXPECT_EQ(taken, (Lines{"3", "4"}));
}

// A mark another user's station left in a sticky folder, which this
// station may not replace: one open to the group is written in place, and
// the next run goes on after it; one only its maker may write is told as
// not written.
TEST_F(OtherUsersFileData, AMarkOfAnotherUserInAStickyFolderIsWrittenInPlaceOrToldNotWritten)
{
    if (!testing_support::CanSwitchUsers())
        GTEST_SKIP() << "a mark of another user needs two users, and only root makes them";
    fs::permissions(m_Folder.Path(), fs::perms(01777));
    for (const mode_t mode : {0664, 0644}) {
        SCOPED_TRACE(mode);
        fs::remove(m_Folder / "FILEDATA.TAKEN");
        fs::remove(File());
        const pid_t maker = testing_support::RunAs(testing_support::kWriterUser, 0, [&] {
            const int fd = ::open((m_Folder / "FILEDATA.TAKEN").c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
            ::_exit(fd >= 0 && ::write(fd, "0 0 0 0 0\n", 10) == 10 ? 0 : 1);
        });
        ASSERT_EQ(testing_support::WaitForChild(maker), 0);
        m_Reader = gage::FileDataReader();
        ChildWriter writer(File(), testing_support::kWriterUser);
        writer.Do('O');
        writer.Do('W', "1\r\n2\r\n");
        EXPECT_EQ(Ticks(3), (Lines{"1", "2"}));
        EXPECT_EQ(Mark(m_Reader), mode == 0664);
        writer.Do('W', "3\r\n");
        m_Reader = gage::FileDataReader();
        EXPECT_EQ(Ticks(3), (mode == 0664 ? Lines{"3"} : Lines{"1", "2", "3"}));
    }
}

// The writer's file read in place is done with: its writer removes it and
// starts a new one that begins with the very readings taken before. The
// mark of the old file does not pass over them, neither in the same run
// nor in the next.
TEST_F(OtherUsersFileData, ANewFileBeginningLikeTheOneTakenInPlaceIsTakenWhole)
{
    if (!testing_support::CanSwitchUsers())
        GTEST_SKIP() << "a file of another user needs two users, and only root makes them";
    fs::permissions(m_Folder.Path(), fs::perms(01777));
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart);
        fs::remove(File());
        fs::remove(m_Folder / "FILEDATA.TAKEN");
        m_Reader = gage::FileDataReader();
        ChildWriter writer(File(), testing_support::kWriterUser);
        writer.Do('O');
        writer.Do('W', "1\r\n2\r\n");
        EXPECT_EQ(Ticks(3), (Lines{"1", "2"}));
        ASSERT_TRUE(Mark(m_Reader));
        writer.Do('C');
        writer.Do('R');
        writer.Do('O');
        writer.Do('W', "1\r\n2\r\n3\r\n");
        if (restart)
            m_Reader = gage::FileDataReader();
        EXPECT_EQ(Ticks(3), (Lines{"1", "2", "3"}));
    }
}

// A file the station may not read waits, and is told as such.
TEST_F(OtherUsersFileData, AFileTheStationMayNotReadIsToldAsUnreadable)
{
    if (!testing_support::CanSwitchUsers())
        GTEST_SKIP() << "a file of another user needs two users, and only root makes them";
    ChildWriter writer(File(), testing_support::kWriterUser, 0600);
    writer.Do('O');
    writer.Do('W', "1\r\n");
    EXPECT_EQ(Ticks(3), Lines{});
    EXPECT_EQ(m_Reader.NoFile(), "FILEDATA.TXT");
    EXPECT_TRUE(m_Reader.Unreadable());
    EXPECT_TRUE(Exists(File()));
}

// A writer that opens the file, writes one reading and closes it, again
// and again, faster than the station looks: each reading comes within a
// tick or two, in order, though no close was seen by the station.
TEST_F(OtherUsersFileData, AWriterOpeningTheFileForEachReadingIsNotHeldBack)
{
    Lines taken, written;
    for (int reading = 1; reading <= 3 * gage::FileDataReader::kMaxOrphans; ++reading) {
        written.push_back(std::to_string(reading));
        const pid_t writer = testing_support::RunAs(testing_support::kWriterUser, 022, [&] {
            const int fd = ::open(File().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            const std::string line = written.back() + "\r\n";
            ::_exit(fd >= 0 && ::write(fd, line.data(), line.size()) == ssize_t(line.size()) ? 0 : 1);
        });
        ASSERT_EQ(testing_support::WaitForChild(writer), 0);
        const Lines more = Ticks(2);
        taken.insert(taken.end(), more.begin(), more.end());
        ASSERT_EQ(taken, written);
    }
}
