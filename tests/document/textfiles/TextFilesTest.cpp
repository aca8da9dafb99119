/*
 * Exercises the text file helpers and the lock that guards shared files, using real files in
 * temporary folders and scripted message boxes. Reading, writing, splitting and path mapping run
 * through tables of cases; the remaining tests are single scenarios. The lock tests put a
 * QLockFile, a FIFO, a link or a folder under the data file's name plus '.lock' and check that the
 * lock is refused in bounded time. Refused writes must leave the old bytes in place, so those
 * tests compare the file afterwards.
 */
#include "document/SharedFileLock.h"
#include "document/TextFiles.h"
#include "platform/os/Clock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FolderRights.h"
#include "tests/support/OtherUsers.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace platform;
using testing_support::ScopedFileSizeLimit;
using testing_support::ScopedModeBitsHold;
using testing_support::ScriptedPrompts;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Numbering starts at 1 and the line ends are CR LF, so the text of the last line read tells how
// far a reader came.
QByteArray NumberedLines(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "line " + QByteArray::number(i) + "\r\n";
    return bytes;
}

// Gives a test its own folder and its own record of boxes. A test that expects a box queues an
// answer first; the others check that the record stays empty.
class TextFiles : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
};

// ---- GP_Text_Read ----------------------------------------------------------

struct ReadCase {
    const char* name;
    QByteArray content;
    QStringList lines;
};

// Test names carry the case name, not the bytes of the case.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Joins the folder and prompts of TextFiles with a case parameter, so one test body serves the
// whole table.
class ReadLines : public TextFiles, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLines, GiveTheNonEmptyLinesOfTheFile)
{
    const ReadCase& c = GetParam();
    WriteBytes(PathOf("in.txt"), c.content);
    // The list starts with a line and the status with -1, so a reader that appends to the list or
    // leaves the status unset fails even on an empty file.
    QStringList lines{"stale"};
    int status = -1;
    EXPECT_TRUE(GP_Text_Read(PathOf("in.txt"), 100, false, lines, &status));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(m_prompts.Shown().isEmpty());
}

// White space after a line end depends on what follows. Leading blanks go, as in '   b c', but a
// lone tab before text stays, as in '\tb'. After a line of blanks the following line ends and tab
// go too, so 'b' comes back bare. The very first line keeps its blanks. The case with a NUL gives
// its length because QByteArray would otherwise stop at that byte itself. Bytes that are not valid
// UTF-8 are taken as Latin-1, so FC DF and C3 BC C3 9F give the same two letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLines,
    ::testing::Values(
        ReadCase{"NoFinalLineEnd", "a\r\nb\r\nc", {"a", "b", "c"}},
        ReadCase{"BlankLinesBetween", "a\r\n\r\n\r\nb\r\n\r\n", {"a", "b"}},
        ReadCase{"LeadingBlanksDropped", "a\r\n   b c\r\nd", {"a", "b c", "d"}},
        ReadCase{"BlankLineTakesFollowingWhiteSpace", "a\r\n   \r\n\r\n\tb\r\n", {"a", "b"}},
        ReadCase{"TabLedLineKept", "a\r\n\tb\r\n", {"a", "\tb"}},
        ReadCase{"FirstLineKeepsItsBlanks", "  a\r\nb", {"  a", "b"}},
        ReadCase{"OnlyTheLastLineLosesTrailingBlanks", "a  \r\nb  \r\n  \r\n", {"a  ", "b"}},
        ReadCase{"TextEndsAtNul", QByteArray("a\r\nb\0c\r\nd", 10), {"a", "b"}},
        ReadCase{"LineFeedOnlyLines", "a\nb\n", {"a", "b"}},
        ReadCase{"EmptyFile", "", {}},
        ReadCase{"Utf8", "Gr\xc3\xbc\xc3\x9f\r\n", {QString::fromUtf8("Gr\xc3\xbc\xc3\x9f")}},
        ReadCase{"Latin1WhenNotUtf8", "Gr\xfc\xdf\r\n", {QString::fromUtf8("Gr\xc3\xbc\xc3\x9f")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFiles, MoreLinesThanTheLimitGiveTheFirstOnesStatusOneAndANotice)
{
    const QString path = PathOf("long.txt");
    WriteBytes(path, NumberedLines(120));
    m_prompts.Answer(IDOK);
    QStringList lines;
    int status = 0;
    EXPECT_TRUE(GP_Text_Read(path, 100, false, lines, &status));
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines.front(), "line 1");
    EXPECT_EQ(lines.back(), "line 100");
    EXPECT_EQ(status, 1);
    ASSERT_EQ(m_prompts.Shown().size(), 1);
    EXPECT_EQ(m_prompts.Shown()[0].text, "The file, " + path + ", exceeded 100 records.");
    EXPECT_EQ(m_prompts.Shown()[0].caption, "General Purpose File Read Info");
    EXPECT_EQ(m_prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));

    m_prompts.Clear();
    // The third argument silences the box. The status still has to report the cut, since nothing
    // else does in a quiet read.
    EXPECT_TRUE(GP_Text_Read(path, 100, true, lines, &status));
    EXPECT_EQ(lines.size(), 100);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(m_prompts.Shown().isEmpty());
}

struct MissingCase {
    const char* name;
    const char* relative;
    // Serves both as the status handed back and as the number in the box, so the two cannot drift
    // apart.
    int cause;
    const char* causeText;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingFile : public TextFiles, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingFile, FailsWithItsCauseQuietlyOrWithABox)
{
    const MissingCase& c = GetParam();
    // For the case '.' this is the temporary folder itself, which exists but cannot be read as
    // text.
    const QString path = PathOf(c.relative);
    QStringList lines{"stale"};
    int status = 0;
    // The quiet call comes first with no answer queued. It must empty the stale list and give the
    // cause without a box; the same call made aloud then differs by the box alone.
    EXPECT_FALSE(GP_Text_Read(path, 10, true, lines, &status));
    EXPECT_EQ(status, c.cause);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(m_prompts.Shown().isEmpty());

    m_prompts.Answer(IDOK);
    EXPECT_FALSE(GP_Text_Read(path, 10, false, lines, &status));
    ASSERT_EQ(m_prompts.Shown().size(), 1);
    EXPECT_EQ(m_prompts.Shown()[0].text, QStringLiteral("The file, %1, could not be opened for reading, error code #%2.")
                                                 .arg(path)
                                                 .arg(c.cause)
                                             + c.causeText);
    EXPECT_EQ(m_prompts.Shown()[0].caption, "General Purpose File Read Info");
    EXPECT_EQ(m_prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingFile,
                         ::testing::Values(MissingCase{"NoFile", "none.txt", 2, "\n\n File Not Found."},
                                           MissingCase{"NoFolder", "nowhere/none.txt", 3, "\n\n Invalid Path."},
                                           MissingCase{"Folder", ".", 5, "\n\n Write Protected."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFiles, OnlyTheFirst15000CharactersAreRead)
{
    // 99 characters and CR LF a line: 148 whole lines fill 14,948 characters,
    // the 149th is cut after 52.
    QByteArray bytes;
    // The letter changes from line to line, so the checks below can tell which line they got: line
    // index 147 is made of 'R' and index 148 of 'S'.
    for (int i = 0; i < 200; ++i)
        bytes += QByteArray(99, char('A' + i % 26)) + "\r\n";
    WriteBytes(PathOf("big.txt"), bytes);
    QStringList lines;
    EXPECT_TRUE(GP_Text_Read(PathOf("big.txt"), 1000, false, lines));
    // 148 whole lines and the cut one: 15,000 - 148 * 101 = 52 characters are left for the last.
    ASSERT_EQ(lines.size(), 149);
    EXPECT_EQ(lines[147], QString(99, QChar('A' + 147 % 26)));
    EXPECT_EQ(lines[148], QString(52, QChar('A' + 148 % 26)));

    // The whole-file reader of the rewriters is not cut.
    EXPECT_TRUE(ReadAllTextLines(PathOf("big.txt"), false, lines));
    EXPECT_EQ(lines.size(), 200);
}

TEST_F(TextFiles, FileNamesAreFoundWhateverTheirCase)
{
    WriteBytes(PathOf("DududLog.txt"), "x\r\n");
    QStringList lines;
    EXPECT_TRUE(GP_Text_Read(PathOf("DUDUDLOG.TXT"), 10, false, lines));
    EXPECT_EQ(lines, QStringList{"x"});
    // Writing under another spelling must find the existing file. On a case-sensitive file system
    // a plain open would create a second one, which the folder listing below would show.
    EXPECT_TRUE(GP_Text_Write(PathOf("dududlog.txt"), 1, {"y"}));
    EXPECT_EQ(ReadBytes(PathOf("DududLog.txt")), "y\r\n");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"DududLog.txt"});
}

// ---- GP_Text_Write ---------------------------------------------------------

struct WriteCase {
    const char* name;
    // No value means that the file does not exist before the call, which is different from an
    // empty file.
    std::optional<QByteArray> before;
    // Either the number of records to write or kAppendLine, which adds one line at the end instead
    // of replacing the content.
    int n;
    QStringList lines;
    QByteArray after;
    int written;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteLines : public TextFiles, public ::testing::WithParamInterface<WriteCase> {};

// The written count starts at -1, so a writer that never sets it is noticed. The bytes are
// compared whole, which also catches remains of a longer old file.
TEST_P(WriteLines, LeaveExactlyTheRecordsWritten)
{
    const WriteCase& c = GetParam();
    const QString path = PathOf("out.txt");
    if (c.before)
        WriteBytes(path, *c.before);
    int written = -1;
    EXPECT_TRUE(GP_Text_Write(path, c.n, c.lines, &written));
    EXPECT_EQ(ReadBytes(path), c.after);
    EXPECT_EQ(written, c.written);
    EXPECT_TRUE(m_prompts.Shown().isEmpty());
}

// The count rules over the list. With 2 and three lines the third is left out; with 1 and an empty
// list one bare line end is written. An append takes the first line alone, so 'c' is added and 'd'
// is not. ReplaceAndCut goes from ten lines to three and must leave nothing of the other seven.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteLines,
    ::testing::Values(
        WriteCase{"ReplaceAndCut", NumberedLines(10), 3, {"x", "y", "z"}, "x\r\ny\r\nz\r\n", 3},
        WriteCase{"FirstNOfTheList", std::nullopt, 2, {"x", "y", "z"}, "x\r\ny\r\n", 2},
        WriteCase{"EmptyLinesAsBareLineEnds", std::nullopt, 3, {"a", "", "b"}, "a\r\n\r\nb\r\n", 3},
        WriteCase{"OneEmptyLine", NumberedLines(4), 1, {}, "\r\n", 1},
        WriteCase{"AppendCreatesTheFile", std::nullopt, kAppendLine, {"only"}, "only\r\n", 1},
        WriteCase{"AppendAddsTheFirstLineOnly", "a\r\nb\r\n", kAppendLine, {"c", "d"}, "a\r\nb\r\nc\r\n", 1},
        WriteCase{"Utf8", std::nullopt, 1, {QString::fromUtf8("\xc2\xb7")}, "\xc2\xb7\r\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFiles, LongRecordsAreWrittenWholeAfterAWarning)
{
    const QString path = PathOf("long.txt");
    // The limit is tested from both sides and counts the line end: 498 + 2 = 500 passes quietly,
    // 499 + 2 = 501 brings the warning. Its file position of 500 is where the second record
    // starts, right after the first.
    const QString fits(498, 'a');   // 500 with CR LF
    const QString over(499, 'b');   // 501 with CR LF
    m_prompts.Answer(IDOK);
    EXPECT_TRUE(GP_Text_Write(path, 2, {fits, over}));
    EXPECT_EQ(m_prompts.Texts(), QStringList{"WARNING! Record Length is 501 bytes and file position = 500 \n\n Contact QDZ."});
    EXPECT_EQ(ReadBytes(path), (fits + "\r\n" + over + "\r\n").toLatin1());

    m_prompts.Clear();
    // Here the position brings the warning, not the length: the record 'z' has 3 bytes but would
    // start at 64001. The warning does not stop the write, so the file ends with 64001 + 3 = 64004
    // bytes.
    WriteBytes(path, QByteArray(64001, 'x'));
    m_prompts.Answer(IDOK);
    EXPECT_TRUE(GP_Text_Write(path, kAppendLine, {"z"}));
    EXPECT_EQ(m_prompts.Texts(), QStringList{"WARNING! Record Length is 3 bytes and file position = 64001 \n\n Contact QDZ."});
    EXPECT_EQ(ReadBytes(path).size(), 64004);
}

TEST_F(TextFiles, ACountBelowOneIsReportedAndLeavesTheFileAlone)
{
    const QString path = PathOf("keep.txt");
    WriteBytes(path, "keep\r\n");
    // The value -1 is refused like 0, so kAppendLine can be neither of them. The message says
    // nmax=0 in both cases.
    for (int n : {0, -1}) {
        m_prompts.Clear();
        m_prompts.Answer(IDOK);
        int written = -1;
        EXPECT_FALSE(GP_Text_Write(path, n, {"x"}, &written));
        EXPECT_EQ(written, 0);
        EXPECT_EQ(m_prompts.Texts(), QStringList{"ERROR!! nmax=0 in GP_Text_Write.\n\n Contact QDZ!"});
        EXPECT_EQ(ReadBytes(path), "keep\r\n");
    }
}

TEST_F(TextFiles, AFileThatCannotBeWrittenIsReported)
{
    // An append creates a missing file but not a missing folder, so it fails here with the same
    // code as a rewrite.
    for (int n : {1, kAppendLine}) {
        m_prompts.Clear();
        m_prompts.Answer(IDOK);
        const QString path = PathOf("nowhere/out.txt");
        EXPECT_FALSE(GP_Text_Write(path, n, {"x"}));
        ASSERT_EQ(m_prompts.Shown().size(), 1);
        EXPECT_EQ(m_prompts.Shown()[0].text,
                  "The file, " + path + ", could not be opened for writing, error code #3.\n\n Invalid Path.");
        EXPECT_EQ(m_prompts.Shown()[0].caption, "General Purpose File Write Info");
        EXPECT_EQ(m_prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    }
}

TEST_F(TextFiles, ARewriteLeavesNoTemporaryFileAndKeepsThePermissions)
{
    const QString path = PathOf("shared.txt");
    WriteBytes(path, NumberedLines(5));
    // Group read without group write is a mode that the check below can recognise after the file
    // has been rewritten.
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    EXPECT_TRUE(GP_Text_Write(path, 2, {"a", "b"}));
    // Hidden entries are listed too, because on Unix a temporary file whose name starts with a dot
    // would otherwise go unseen.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shared.txt"});
    // Owner, group and others; the "user" bits depend on who runs the test.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, mode & 0x7077);
}

// ---- SplitFields -----------------------------------------------------------

struct SplitCase {
    const char* name;
    QString line;
    // Fields beyond this number are dropped, not joined to the last one: '1,2,3,4,5' with a limit
    // of 4 ends at '4'.
    int maxFields;
    QChar delimiter;
    QStringList fields;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Split : public TextFiles, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(Split, CutsTheLineIntoTrimmedFields)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(SplitFields(c.line, c.maxFields, c.delimiter), c.fields);
    EXPECT_TRUE(m_prompts.Shown().isEmpty());
}

// A closing quote ends its field, and the next character is used up as if it were the delimiter.
// So '"x" y,z' loses the blank and gives three fields, x, y and z. Inside quotes a doubled quote
// stands for one, while a quote in the middle of a bare field is ordinary text. A delimiter at the
// very end adds no empty field, but two in a row do give one between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Split,
    ::testing::Values(SplitCase{"EmptyFieldBetween", "a,,b", 10, u',', {"a", "", "b"}},
                      SplitCase{"TrailingDelimiter", "a,b,", 10, u',', {"a", "b"}},
                      SplitCase{"EmptyLine", "", 10, u',', {}},
                      SplitCase{"QuotedFieldKeepsItsComma", "\"x, y\",z", 10, u',', {"x, y", "z"}},
                      SplitCase{"QuotedLastField", "\"A\",Running,\"/q,r\"", 10, u',', {"A", "Running", "/q,r"}},
                      SplitCase{"MoreFieldsThanTheLimit", "1,2,3,4,5", 4, u',', {"1", "2", "3", "4"}},
                      SplitCase{"FieldsAreTrimmed", " a ,\t b ", 10, u',', {"a", "b"}},
                      SplitCase{"CharacterAfterAQuoteIsLost", "\"x\" y,z", 10, u',', {"x", "y", "z"}},
                      SplitCase{"OtherDelimiter", "a;b,c", 10, u';', {"a", "b,c"}},
                      SplitCase{"DoubledQuoteIsOneQuote", "\"Gr\"\"ind, 2\",Running", 10, u',',
                                {"Gr\"ind, 2", "Running"}},
                      SplitCase{"QuotesOnlyField", "\"\"\"\"\"\",x", 10, u',', {"\"\"", "x"}},
                      SplitCase{"EmptyQuotedField", "\"\",x", 10, u',', {"", "x"}},
                      SplitCase{"QuoteInsideABareField", "o\"neil,x", 10, u',', {"o\"neil", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What QuotedField writes, SplitFields gives back whole.
TEST_F(TextFiles, AQuotedFieldIsReadBackWhole)
{
    // The texts hold what could break the round trip: a quote beside a comma, a quote alone,
    // doubled quotes, and a quote, comma, quote sequence that looks like the border of two fields.
    // The added ',next' shows that the split goes on at the right place.
    for (const QString& text : {QString("Gr\"ind, 2"), QString("\""), QString("a\"\",b"), QString("\",\"")}) {
        const QString line = QuotedField(text) + ",next";
        EXPECT_EQ(SplitFields(line, 10), (QStringList{text, "next"})) << line.toStdString();
    }
    // Pins the written form itself, since a writer and a reader that changed together would still
    // pass the loop above.
    EXPECT_EQ(QuotedField("Gr\"ind"), "\"Gr\"\"ind\"");
}

TEST_F(TextFiles, AnUnclosedQuoteStopsTheSplitWithAMessage)
{
    m_prompts.Answer(IDOK);
    // The fields completed before the open quote are kept; the unfinished one is left out,
    // together with the rest of the line.
    EXPECT_EQ(SplitFields("a,\"b,c", 10), QStringList{"a"});
    EXPECT_EQ(m_prompts.Texts(), QStringList{"Parse Error: No Matching quote."});
}

// ---- MapDrivePath ----------------------------------------------------------

struct MapCase {
    const char* name;
    QString path;
    // Entries are separated by commas. Each is a prefix, one separator character and the
    // replacement, so 'F:=X:' turns 'F:' into 'X:'.
    QString table;
    QString out;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

// Needs neither folder nor prompts, because the mapping works on the text of the path and the
// table alone.
class MapDrive : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapDrive, TranslatesTheLongestMatchingPrefix)
{
    const MapCase& c = GetParam();
    EXPECT_EQ(MapDrivePath(c.path, c.table), c.out);
}

// A mapped path comes back in capitals, while one without a match is returned exactly as passed.
// The longest prefix wins in either order, and among equal ones the later entry. A long prefix
// must end at a folder border, so '/mnt/f' does not match '/mnt/foo/x'. Quotes keep a comma inside
// an entry. The tenth entry is not looked at, so 'Z:' stays unmapped in the last case.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapDrive,
    ::testing::Values(
        MapCase{"TwoCharacterDrive", "f:\\parts\\gear", "F:=\\\\SRV\\DATA,G:=\\\\SRV2\\X", "\\\\SRV\\DATA\\PARTS\\GEAR"},
        MapCase{"SecondEntry", "g:\\a", "F:=\\\\SRV\\DATA,G:=\\\\SRV2\\X", "\\\\SRV2\\X\\A"},
        MapCase{"AnySeparatorCharacter", "F:\\A", "F:>\\\\SRV", "\\\\SRV\\A"},
        MapCase{"NoMatchKeepsThePathAsPassed", "c:\\Parts", "F:=\\\\SRV\\DATA,G:=\\\\SRV2\\X", "c:\\Parts"},
        MapCase{"EmptyTable", "f:\\Parts", "", "f:\\Parts"},
        MapCase{"LongPrefix", "/mnt/f/parts/gear", "/mnt/f=//srv/data", "//SRV/DATA/PARTS/GEAR"},
        MapCase{"LongPrefixWholePath", "/mnt/f", "/mnt/f=/srv/data", "/SRV/DATA"},
        MapCase{"LongestPrefixWins", "/mnt/f/x", "/mnt/f=/b,/mnt=/a", "/B/X"},
        MapCase{"LongestPrefixWinsInEitherOrder", "/mnt/f/x", "/mnt=/a,/mnt/f=/b", "/B/X"},
        MapCase{"LaterEntryOfEqualLength", "f:\\a", "F:=X:,F:=Y:", "Y:\\A"},
        MapCase{"LongPrefixEndsAtAFolder", "/mnt/foo/x", "/mnt/f=/b", "/mnt/foo/x"},
        MapCase{"MixedForms", "/mnt/g/x", "F:=\\\\S\\D,/mnt/g=/srv/g", "/SRV/G/X"},
        MapCase{"QuotedEntryWithComma", "/mnt/h/x", "\"/mnt/h=/srv/a,b\"", "/SRV/A,B/X"},
        MapCase{"OnlyNineEntries", "z:\\a", "A:=1,B:=2,C:=3,D:=4,E:=5,F:=6,G:=7,H:=8,I:=9,Z:=/z", "z:\\a"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- SharedFileLock --------------------------------------------------------

TEST_F(TextFiles, ALockTakenAgainInsideTheSameUpdateDoesNotWaitForItself)
{
    const QString path = PathOf("DududLog.txt");
    QElapsedTimer timer;
    timer.start();
    {
        SharedFileLock outer(path);
        ASSERT_TRUE(outer.IsLocked());
        EXPECT_TRUE(QFile::exists(path + ".lock"));
        // A second lock object on the same path while the first is held, as when an update calls a
        // helper that locks too. It has to succeed at once.
        SharedFileLock inner(path);
        EXPECT_TRUE(inner.IsLocked());
    }
    // This test runs on real time, and the bound is wide enough for a slow machine while still
    // catching a lock that waits for itself.
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_FALSE(QFile::exists(path + ".lock"));
    // Taking it once more shows that the nested use left no count behind that would block or
    // confuse a later update.
    SharedFileLock again(path);
    EXPECT_TRUE(again.IsLocked());
}

TEST_F(TextFiles, ALockInAMissingFolderGivesUpAtOnceWithTheWritersBox)
{
    ScopedManualClock clock;
    m_prompts.Answer(IDOK);
    const QString path = PathOf("nowhere/DududLog.txt");
    SharedFileLock lock(path);
    EXPECT_FALSE(lock.IsLocked());
    // No time has passed on the manual clock: waiting cannot make a missing folder appear, so the
    // lock must not retry.
    EXPECT_EQ(clock.TickMs(), 0);
    EXPECT_EQ(m_prompts.Texts(),
              QStringList{"The file, " + path + ", could not be opened for writing, error code #3.\n\n Invalid Path."});
}

// Another station's lock that stays fresh: the wait ends within half a
// second of the clock, handling no event, and the update is a failed write.
TEST_F(TextFiles, ALockHeldElsewhereIsAFailedWriteAfterAShortWait)
{
    ScopedManualClock clock;
    const QString path = PathOf("DududLog.txt");
    WriteBytes(path, "kept\r\n");
    // The planted lock belongs to this same process but comes from a QLockFile, so it stands for a
    // holder that SharedFileLock does not know as its own.
    QLockFile planted(path + ".lock");
    ASSERT_TRUE(planted.tryLock(0));
    m_prompts.Answer(IDOK);
    {
        SharedFileLock lock(path);
        // The lock object goes out of scope before the checks, so its destructor is tested as
        // well: a lock that was never taken must not remove the other holder's file.
        EXPECT_FALSE(lock.IsLocked());
    }
    // The lower bound shows that the lock did wait for a holder that might finish; the upper one
    // leaves 10 ms for the last step past the half second.
    EXPECT_GE(clock.TickMs(), 500);
    EXPECT_LE(clock.TickMs(), 510);
    ASSERT_EQ(m_prompts.Shown().size(), 1);
    EXPECT_EQ(m_prompts.Shown()[0].text,
              "The file, " + path + ", could not be opened for writing, error code #12.\n\n Locking Violation.");
    EXPECT_EQ(m_prompts.Shown()[0].caption, "General Purpose File Write Info");
    EXPECT_EQ(ReadBytes(path), "kept\r\n");
    // The planted lock is the other station's: left as it was.
    EXPECT_TRUE(QFile::exists(path + ".lock"));
}

// Something planted under the lock's name that no station makes (a FIFO
// would hold any read of it until a writer came): the update is a failed
// write at once, and what was planted stays.
TEST_F(TextFiles, ALockNameHoldingNoRegularFileIsAFailedWriteAtOnce)
{
    const QString path = PathOf("DududLog.txt");
    const QString lockPath = path + ".lock";
    const QString fifo = PathOf("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Three things that can stand under the lock's name: a FIFO, a link to a FIFO and a folder.
    // The functions run one at a time in the loop, each after the name has been cleared.
    const std::function<bool()> plants[] = {
        [&] { return mkfifo(QFile::encodeName(lockPath).constData(), 0600) == 0; },
        [&] { return QFile::link(fifo, lockPath); },
        [&] { return QDir().mkdir(lockPath); },
    };
    for (const auto& plant : plants) {
        // Both calls are needed to clear the last round: remove takes away a FIFO or a link, rmdir
        // a folder. The one that does not apply simply fails, and the ASSERT on the next plant
        // catches a name that is still taken.
        QFile::remove(lockPath);
        QDir().rmdir(lockPath);
        ASSERT_TRUE(plant());
        ScopedManualClock clock;
        m_prompts.Clear();
        m_prompts.Answer(IDOK);
        {
            SharedFileLock lock(path);
            EXPECT_FALSE(lock.IsLocked());
        }
        EXPECT_EQ(clock.TickMs(), 0);
        EXPECT_EQ(m_prompts.Texts(), QStringList{"The file, " + path
                                                 + ", could not be opened for writing, error code #12.\n\n Locking Violation."});
        // The link test is there because exists() looks at the target of a link, not at the link
        // itself.
        EXPECT_TRUE(QFileInfo(lockPath).exists() || QFileInfo(lockPath).isSymLink());
    }
}

// Stations still running on Qt's own lock file and this station's lock keep
// each other out of the shared file, both ways.
TEST_F(TextFiles, ALockHeldHereKeepsOutAStationOfQtsOwnLockFile)
{
    const QString path = PathOf("DududLog.txt");
    {
        SharedFileLock lock(path);
        ASSERT_TRUE(lock.IsLocked());
        QLockFile other(path + ".lock");
        // With 15 seconds before a lock counts as stale, the lock just taken is fresh, so Qt's
        // class has to respect it and not break it.
        other.setStaleLockTime(15000);
        EXPECT_FALSE(other.tryLock(0));
        // The reason matters: LockFailedError means that somebody else holds the lock, not that
        // its file could not be created or read.
        EXPECT_EQ(other.error(), QLockFile::LockFailedError);
    }
    // The other direction of the hand-over: once SharedFileLock is gone, Qt's class must find
    // nothing in its way.
    QLockFile other(path + ".lock");
    EXPECT_TRUE(other.tryLock(0));
}

// A full disk under the lock (here the file-size limit, which leaves no room
// for the lock's few bytes) is told as a full disk, as for the file itself.
TEST_F(TextFiles, ALockTheDiskRefusesSaysDiskFull)
{
    const QString path = PathOf("N2.txt");
    WriteBytes(path, "kept\r\n");
    m_prompts.Answer(IDOK);
    {
        // The limit is set after the data file is written, because its 6 bytes would not fit
        // either. The block lifts it again before the checks.
        testing_support::ScopedFileSizeLimit limit(3);
        ASSERT_TRUE(limit.IsSet());
        SharedFileLock lock(path);
        EXPECT_FALSE(lock.IsLocked());
    }
    EXPECT_EQ(m_prompts.Texts(),
              QStringList{"The file, " + path + ", could not be opened for writing, error code #13.\n\n Disk Full."});
    EXPECT_EQ(ReadBytes(path), "kept\r\n");
    // The lock file could be created but not filled, so it has to be removed again, or it would
    // stand in the way of the next update.
    EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
}

// Another user swaps the lock's name between nothing, a FIFO and a link to
// one while the station takes the lock again and again: every take ends at
// once, taken or refused, and never waits on the FIFO.
TEST_F(TextFiles, ALockNameSwappedWithAFifoNeverHoldsTheStation)
{
    // A folder every user writes, as a shared station-log folder is.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("shared"));
    // Others may pass through the temporary folder but not list it; the shared folder inside is
    // open to all, with the sticky bit, so that users cannot remove each other's files.
    ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0711), 0);
    ASSERT_EQ(chmod(QFile::encodeName(PathOf("shared")).constData(), 01777), 0);
    const QString path = PathOf("shared/DududLog.txt");
    const QByteArray lockPath = QFile::encodeName(path + ".lock");
    const QByteArray fifo = QFile::encodeName(PathOf("shared/fifo"));
    std::atomic<bool> done{false};
    // On Linux these two system calls change the file access identity of the calling thread alone,
    // so the station's thread keeps its own user. Results are ignored on purpose: a call fails
    // whenever the name is already taken or already gone.
    std::thread swapper([&] {
        // Another user where the kernel lets this thread act as one.
        ::syscall(SYS_setfsgid, 65534);
        ::syscall(SYS_setfsuid, 65534);
        (void)!mkfifo(fifo.constData(), 0600);
        // Runs until the main thread sets the flag, which is atomic because the two threads share
        // it without a lock.
        for (unsigned i = 0; !done; ++i) {
            if (i % 3 == 1)
                (void)!mkfifo(lockPath.constData(), 0600);
            else if (i % 3 == 2)
                (void)!symlink(fifo.constData(), lockPath.constData());
            else
                (void)!unlink(lockPath.constData());
        }
    });
    ScopedManualClock clock;
    int taken = 0;
    {
        ScopedModeBitsHold asAnyUser;
        // Many rounds are needed because the outcome depends on where the other thread happens to
        // be. An answer is queued for each, as any of them may be refused.
        for (int i = 0; i < 2000; ++i) {
            m_prompts.Answer(IDOK);
            SharedFileLock lock(path);
            taken += lock.IsLocked();
        }
    }
    // The flag has to be set before join, which would otherwise wait for ever. For the same reason
    // no ASSERT may stand between the start of the thread and this point: it would leave the
    // function with the thread still joinable, and that ends the program.
    done = true;
    swapper.join();
    const QStringList refused = m_prompts.Texts();
    // Each round must end in exactly one of two ways, a taken lock or one box, and the next check
    // wants the same text in all the boxes.
    EXPECT_EQ(refused.size() + taken, 2000);
    EXPECT_EQ(refused.count("The file, " + path + ", could not be opened for writing, error code #12.\n\n "
                            "Locking Violation."),
              refused.size());
}

// ---- What is no regular file -------------------------------------------------

struct OddName {
    const char* name;
    // Makes what stands under `path`; `outside` is a regular file elsewhere.
    std::function<bool(const QString& path, const QString& outside)> make;
    // Whether the reader may go through a link at this name; the cases pair the same odd file with
    // both settings.
    platform::Links links;
    const char* words; // of the reader's box, after "error code #5."
};

void PrintTo(const OddName& c, std::ostream* os) { *os << c.name; }

bool Fifo(const QString& path, const QString&) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }
// An endless source of zero bytes: a reader that asks for the whole file would never reach its
// end.
bool LinkToZero(const QString& path, const QString&) { return QFile::link("/dev/zero", path); }
bool LinkOut(const QString& path, const QString& outside) { return QFile::link(outside, path); }
bool Folder(const QString& path, const QString&) { return QDir().mkdir(path); }

class OddNames : public TextFiles, public ::testing::WithParamInterface<OddName> {};

// A FIFO would hold the open until a writer came, /dev/zero would fill the
// memory: both fail at once with the reader's box, as a folder does; a link
// in a folder others write is not followed.
TEST_P(OddNames, FailAtOnceWithTheReadersBox)
{
    const OddName& c = GetParam();
    QTemporaryDir outsideDir;
    // Lies in a second temporary folder, so the link in the LinkOut case really leaves the folder
    // being read.
    const QString outside = outsideDir.filePath("victim.txt");
    WriteBytes(outside, "VICTIM\r\n");
    const QString path = PathOf("Station1.txt");
    ASSERT_TRUE(c.make(path, outside));
    const QString text = "The file, " + path + ", could not be opened for reading, error code #5.\n\n " + c.words;
    QStringList lines{"stale"};
    int status = 0;
    m_prompts.Answer(IDOK);
    // Called aloud, so that one call shows the return value, the status, the emptied list and the
    // words of the box.
    EXPECT_FALSE(GP_Text_Read(path, 50, false, lines, &status, c.links));
    EXPECT_EQ(status, 5);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(m_prompts.Texts(), QStringList{text});
    EXPECT_EQ(ReadBytes(outside), "VICTIM\r\n");
}

// The code is 5 throughout; the words tell the causes apart. A FIFO is no link, so both settings
// say 'Write Protected.'. A link to /dev/zero says so only when followed, because its target is no
// regular file; when links are refused, the link itself is the reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddNames,
    ::testing::Values(OddName{"Fifo", Fifo, platform::Links::Follow, "Write Protected."},
                      OddName{"FifoInASharedFolder", Fifo, platform::Links::Refuse, "Write Protected."},
                      OddName{"LinkToDevZero", LinkToZero, platform::Links::Follow, "Write Protected."},
                      OddName{"LinkToDevZeroInASharedFolder", LinkToZero, platform::Links::Refuse, "Symbolic Link."},
                      OddName{"LinkOutOfASharedFolder", LinkOut, platform::Links::Refuse, "Symbolic Link."},
                      OddName{"Folder", Folder, platform::Links::Follow, "Write Protected."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFiles, ALinkIsFollowedWhereTheFolderIsTheUsersOwn)
{
    WriteBytes(PathOf("real.txt"), "a\r\nb\r\n");
    ASSERT_TRUE(QFile::link(PathOf("real.txt"), PathOf("InitialPosition.txt")));
    QStringList lines;
    // The links argument is left out here, so this also fixes its default: a link to a regular
    // file is followed.
    EXPECT_TRUE(GP_Text_Read(PathOf("InitialPosition.txt"), 4, false, lines));
    EXPECT_EQ(lines, QStringList({"a", "b"}));
}

// A file of `size` bytes holding one line, sparse: no disk used.
bool WriteSparseFile(const QString& path, qint64 size)
{
    QFile file(path);
    // The resize extends the file with zero bytes after the 3 written ones. Since the reader ends
    // its text at a NUL, such a file reads as the single line 'a' whatever its size.
    return file.open(QIODevice::WriteOnly) && file.write("a\r\n") == 3 && file.resize(size);
}

// The read half of an update takes the whole file or nothing: a file far
// beyond any station's is refused, not cut (and never read into memory).
TEST_F(TextFiles, AWholeReadRefusesAFileBeyondItsBound)
{
    const QString path = PathOf("Station1.txt");
    // One GiB. The cast comes before the shift so that the arithmetic is done in 64 bits.
    ASSERT_TRUE(WriteSparseFile(path, qint64(1) << 30));
    QStringList lines;
    int status = 0;
    m_prompts.Answer(IDOK);
    EXPECT_FALSE(ReadAllTextLines(path, false, lines, &status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(m_prompts.Texts(),
              QStringList{"The file, " + path + ", could not be opened for reading, error code #1.\n\n File Too Large."});
    // The bounded reader takes its first 15,000 characters as ever.
    EXPECT_TRUE(GP_Text_Read(path, 50, false, lines, &status));
    EXPECT_EQ(lines, QStringList{"a"});
}

// An append rewrites the whole file: one beyond the bound is refused as
// too large (the disk has room), and left as it was.
TEST_F(TextFiles, AnAppendToAFileBeyondTheBoundSaysItIsTooLarge)
{
    const QString path = PathOf("PasswordLog.txt");
    // Two MiB is already beyond the bound of an append, far less than the file in the test above.
    ASSERT_TRUE(WriteSparseFile(path, qint64(2) << 20));
    m_prompts.Answer(IDOK);
    EXPECT_FALSE(GP_Text_Write(path, kAppendLine, {"\"Station1\",Wrong maintenance password"}));
    EXPECT_EQ(m_prompts.Texts(),
              QStringList{"The file, " + path + ", could not be opened for writing, error code #1.\n\n File Too Large."});
    EXPECT_EQ(QFileInfo(path).size(), qint64(2) << 20);
}

// ---- Writes that cannot be made --------------------------------------------

TEST_F(TextFiles, NothingIsWrittenThroughALink)
{
    QTemporaryDir outsideDir;
    const QString victim = outsideDir.filePath("victim.txt");
    const QByteArray victimBytes = "VICTIM LOG DATA\n";
    const QString path = PathOf("DududLog.txt");
    for (int n : {1, kAppendLine}) {
        WriteBytes(victim, victimBytes);
        // The target is plainly writable for this user, so the refusal must come from the link and
        // not from missing permissions.
        ASSERT_TRUE(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner));
        // Removes the link left by the last round, not its target; creating a link fails if the
        // name is taken.
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(victim, path));
        m_prompts.Clear();
        m_prompts.Answer(IDOK);
        int written = -1;
        EXPECT_FALSE(GP_Text_Write(path, n, {"\"Station1\",Running"}, &written));
        EXPECT_EQ(written, 0);
        EXPECT_EQ(m_prompts.Texts(), QStringList{"The file, " + path
                                                 + ", could not be opened for writing, error code #5.\n\n Symbolic Link."});
        EXPECT_EQ(ReadBytes(victim), victimBytes);
        // The link must still be there and point to the same file: a writer that replaced it with
        // a new regular file would also leave the target untouched.
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), victim);
    }
}

struct WriteRefusal {
    const char* name;
    // The rewrite asks for 200 records and the append for one, and both must fail in the same way.
    int n;
    bool fullDisk;  // else a folder that takes no new file
    const char* words;
};

void PrintTo(const WriteRefusal& c, std::ostream* os) { *os << c.name; }

class WriteRefusals : public TextFiles, public ::testing::WithParamInterface<WriteRefusal> {};

// The old file stays whole, the box gives the real reason, and nothing is
// left beside the file.
TEST_P(WriteRefusals, LeaveTheOldFileWholeAndSayWhy)
{
    const WriteRefusal& c = GetParam();
    const QString path = PathOf("Station1.txt");
    const QByteArray old = NumberedLines(40);
    WriteBytes(path, old);
    // With CR LF each line has 62 bytes. The old file has 9 * 8 + 31 * 9 = 351 bytes, so the limit
    // set below is 361. The rewrite needs 12,400 bytes and the append 351 + 62 = 413, so neither
    // fits, while the old content does.
    const QStringList lines(200, QString(60, u'x'));
    m_prompts.Answer(IDOK);
    {
        const QFile::Permissions folderMode = QFile::permissions(m_dir.path());
        // Set in both kinds of case to keep one path through the test; without a full disk the
        // limit is infinite.
        ScopedFileSizeLimit limit(c.fullDisk ? old.size() + 10 : RLIM_INFINITY);
        ScopedModeBitsHold hold;
        if (!c.fullDisk) {
            // Reading and entering the folder stay allowed, but without the write bit no new file
            // can be created in it. The old file's own permissions are not touched.
            ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        EXPECT_FALSE(GP_Text_Write(path, c.n, lines));
        // The mode has to be given back here, since the temporary folder could not be emptied at
        // the end of the test without it.
        QFile::setPermissions(m_dir.path(), folderMode);
    }
    EXPECT_EQ(m_prompts.Texts(),
              QStringList{"The file, " + path + ", could not be opened for writing, error code #" + c.words});
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Station1.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteRefusals,
    ::testing::Values(WriteRefusal{"RewriteOnAFullDisk", 200, true, "13.\n\n Disk Full."},
                      WriteRefusal{"AppendOnAFullDisk", kAppendLine, true, "13.\n\n Disk Full."},
                      WriteRefusal{"RewriteInAReadOnlyFolder", 200, false, "5.\n\n Write Protected."},
                      WriteRefusal{"AppendInAReadOnlyFolder", kAppendLine, false, "5.\n\n Write Protected."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// One station's update of a shared file: its line appended under the lock.
bool AppendUnderLock(const QString& path, const QString& line)
{
    // The lock lives until the function returns, so it covers the whole write. When it is refused,
    // the && skips the write and the result is false.
    SharedFileLock lock(path);
    return lock.IsLocked() && GP_Text_Write(path, kAppendLine, {line});
}

struct SharedCase {
    const char* name;
    // Octal modes: the leading 2 makes new files take the folder's group, 1 is the sticky bit,
    // which keeps users from removing or renaming each other's files, and 3 sets both.
    mode_t folder;
    mode_t umask;
};

class SharedLogFolders : public ::testing::TestWithParam<SharedCase> {
protected:
    ScriptedPrompts m_prompts;
};

// Two stations of two users take turns on one log, in a group folder and in
// sticky ones, whatever umask the first had: both lines are written, and no
// box is shown.
TEST_P(SharedLogFolders, TwoStationsOfTwoUsersBothWriteTheLog)
{
    const testing_support::SharedFolder folder(GetParam().folder);
    const QString path = QString::fromStdString(folder / "DududLog.txt");
    for (const char* line : {"B first", "B again"}) {
        // The writer is a child process with its own user and umask. It leaves through _exit, so
        // none of the parent's test objects are destroyed or reported twice, and its exit code
        // carries the result back.
        const pid_t writer = testing_support::RunAs(testing_support::kWriterUser, GetParam().umask,
                                                    [&] { ::_exit(AppendUnderLock(path, line) ? 0 : 1); });
        // Waiting for the child before the station writes puts the turns in a fixed order, which
        // the exact bytes below rely on.
        ASSERT_EQ(testing_support::WaitForChild(writer), 0) << line;
        // Lasts to the end of the round, so the next child is started under the original user
        // again.
        const testing_support::ScopedUser station(testing_support::kStationUser);
        EXPECT_TRUE(AppendUnderLock(path, "A"));
    }
    // Two rounds are needed: in the second, each user updates a log that the other one wrote last,
    // which fails if the file's owner or mode shuts somebody out.
    EXPECT_EQ(ReadBytes(path), "B first\r\nA\r\nB again\r\nA\r\n");
    // Boxes of the child stay in its own process, so this covers the station's side; a failure of
    // the child shows in its exit code.
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Folders, SharedLogFolders,
                         ::testing::Values(SharedCase{"GroupFolderUmask022", 02775, 022},
                                           SharedCase{"StickyFolderUmask002", 01777, 002},
                                           SharedCase{"StickyGroupFolderUmask022", 03775, 022}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box about a shared file waits until its lock is let go: another station
// updates the file while the box stands unanswered.
TEST_F(TextFiles, ABoxAboutASharedFileHoldsNoLockWhileItWaits)
{
    const QString path = PathOf("N2.txt");
    // A folder under the data file's name lets the lock be taken but makes the write fail, which
    // brings up the box.
    ASSERT_TRUE(QDir().mkdir(path));
    bool lockFreeAtTheBox = false;
    // The handler runs at the moment the box is shown. It tries the lock with Qt's class as
    // another station would, notes the result, and then hands the box on to the scripted prompts.
    // The lock it took is released when the handler returns.
    platform::SetPromptHandler([&](const platform::PromptRecord& record) {
        QLockFile other(path + ".lock");
        lockFreeAtTheBox = other.tryLock(0);
        return m_prompts.Take(record);
    });
    m_prompts.Answer(IDOK);
    EXPECT_FALSE(AppendUnderLock(path, "A"));
    // Checked on its own because a box shown too early would still have the right caption and the
    // same false result.
    EXPECT_TRUE(lockFreeAtTheBox);
    ASSERT_EQ(m_prompts.Shown().size(), 1);
    EXPECT_EQ(m_prompts.Shown()[0].caption, "General Purpose File Write Info");
}

} // namespace
