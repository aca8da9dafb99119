// The fixed-field reader: values of fields, the one-byte and rest-of-file
// reads, and the boxes of failed opens and reads.
#include "DosFixtures.h"

#include <sys/stat.h>

namespace {

using dostest::Box;
using dostest::DosField;

const std::string kReadCaption = "File read error...";
const std::string kOpenCaption = "An error occurred opening the file...";

// The leading blank belongs to the text of this box; the short-read box below has none. The
// comparisons are exact, so both helpers must keep every blank and line break.
std::string OpenBox(const std::string& path, const std::string& cause)
{
    return " The file '" + path + "' could not be opened.\n\nThe cause was: '" + cause + "'.";
}

std::string ShortReadBox(const std::string& path, int wanted, int got)
{
    return "An error occured reading the file '" + path + "'.\n\nIn attempting to read " + std::to_string(wanted)
        + " bytes, only " + std::to_string(got) + " were read.";
}

struct FieldCase {
    const char* name;
    // Its length is also the number of bytes the test asks for, so a case can have any field
    // width.
    std::string bytes; // the whole field
    std::string value;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldValueTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldValueTest, ValueOfOneField)
{
    const FieldCase& c = GetParam();
    dostest::DosFolder folder;
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    // "NEXT" follows directly, to show that the reader moves on by the full width and not just to
    // where the value ended.
    ASSERT_TRUE(file.OpenWithMessage(folder.Write("HEADR1", c.bytes + "NEXT")));
    // An old value makes the cases that expect an empty result meaningful: the reader has to
    // overwrite it.
    std::string value = "old";
    ASSERT_TRUE(file.ReadField(value, unsigned(c.bytes.size())));
    EXPECT_EQ(value, c.value);
    // The next field starts right after this one, whatever the value held.
    ASSERT_TRUE(file.ReadField(value, 4));
    EXPECT_EQ(value, "NEXT");
    EXPECT_TRUE(boxes.shown.empty());
}

using namespace std::string_literals;

// An opening quote takes the text up to the closing one, past any carriage return. Otherwise the
// value ends at a carriage return or NUL, and with neither it is trimmed on the right only. Bytes
// are not converted here. The "s" suffix keeps NULs inside a literal, and the literal around DF is
// split because the "e" after it would count as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldValueTest,
    ::testing::Values(
        FieldCase{"EndsAtCarriageReturn", DosField("ABC"), "ABC"},
        FieldCase{"QuotedText", "\"Quoted, text\"    "s, "Quoted, text"},
        FieldCase{"QuoteWithoutItsClosingQuote", "\"Open quote  \t  "s, "Open quote"},
        FieldCase{"QuoteBeatsCarriageReturn", "\"A\rB\"  "s, "A\rB"},
        FieldCase{"NoTerminatorTrimmedOnTheRight", "No terminator \t \r\n   "s, "No terminator"},
        FieldCase{"LeadingBlanksStay", "  Lead\r  "s, "  Lead"},
        FieldCase{"OnlyBlanks", std::string(110, ' '), ""},
        FieldCase{"FirstByteNul", "\0ABC\r   "s, ""},
        FieldCase{"EndsAtNul", "AB\0CD\r  "s, "AB"},
        FieldCase{"OneCharacterThenNulsUntrimmed", " \0\0\0"s, " "},
        FieldCase{"LoneQuoteKept", "\"\0\0\0"s, "\""},
        FieldCase{"CarriageReturnAtOnce", "\r\n      "s, ""},
        FieldCase{"BytesKeptAsRead", "Stra\xDF" "e\r\n  "s, "Stra\xDF" "e"}));

TEST(FieldFileTest, AdjacentFieldsSkippedAsOne)
{
    dostest::DosFolder folder;
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    const std::string fields = DosField("0") + DosField("1") + DosField("2") + DosField("3");
    ASSERT_TRUE(file.OpenWithMessage(folder.Write("HEADR1", fields)));
    std::string value;
    // One read of 330 bytes passes three fields, and its value ends at the first carriage return,
    // so it holds just "0". The next read therefore starts at the fourth field.
    ASSERT_TRUE(file.ReadField(value, 3 * kDosFieldBytes));
    EXPECT_EQ(value, "0");
    ASSERT_TRUE(file.ReadField(value, kDosFieldBytes));
    EXPECT_EQ(value, "3");
}

TEST(FieldFileTest, ShortFieldIsReportedWithTheNameAsPassed)
{
    dostest::DosFolder folder;
    folder.Write("headr7", std::string(40, 'x'));
    // The file on disk is in small letters, but the box must show the name the caller used,
    // capitals and backslash included.
    const std::string name = folder.Path() + "\\HEADR7";
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    ASSERT_TRUE(file.OpenWithMessage(name));
    std::string value;
    EXPECT_FALSE(file.ReadField(value, 110));
    EXPECT_EQ(boxes.shown, (std::vector<Box>{{ShortReadBox(name, 110, 40), kReadCaption}}));
    // The end of the file is short too: nothing is left to read.
    EXPECT_FALSE(file.ReadField(value, 5));
    EXPECT_EQ(boxes.shown.back().text, ShortReadBox(name, 5, 0));
}

TEST(FieldFileTest, OneByteAtATimeEndsSilently)
{
    dostest::DosFolder folder;
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    ASSERT_TRUE(file.OpenWithMessage(folder.Write("LAYOUT.LA2", "A\0\r"s)));
    std::string bytes, value;
    // One-byte reads return the NUL and the carriage return as data, and reaching the end gives
    // false without a box, so the call can serve as a loop condition.
    while (file.ReadField(value, CFieldFile::kOneByte))
        bytes += value;
    EXPECT_EQ(bytes, "A\0\r"s);
    // The last successful read left a carriage return in `value`; it is empty now because the
    // failing read cleared it.
    EXPECT_TRUE(value.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(FieldFileTest, RestOfFileInPiecesOf999Bytes)
{
    dostest::DosFolder folder;
    std::string content(1500, ' ');
    // A quote, a carriage return and a NUL at the start would each change the value of an ordinary
    // field. The blanks after them would be trimmed.
    content.replace(0, 4, "\"Q\r\0"s);
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    ASSERT_TRUE(file.OpenWithMessage(folder.Write("DATA1", content)));
    std::string first, second, third;
    // The 1500 bytes arrive as 999 and then 501. A caller has to repeat the read until it gives
    // false, which here means the end and shows no box.
    ASSERT_TRUE(file.ReadField(first, CFieldFile::kRestOfFile));
    ASSERT_TRUE(file.ReadField(second, CFieldFile::kRestOfFile));
    EXPECT_FALSE(file.ReadField(third, CFieldFile::kRestOfFile));
    // As read: no quote, terminator or trimming rules.
    EXPECT_EQ(first, content.substr(0, 999));
    EXPECT_EQ(second, content.substr(999));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(FieldFileTest, FoundWhateverTheLetterCaseAndSeparators)
{
    dostest::DosFolder folder;
    folder.Write("headr12", DosField("PN-1"));
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    const std::string name = folder.Path() + "\\HEADR12";
    ASSERT_TRUE(file.OpenWithMessage(name));
    // The path is kept as passed, not as the name found on disk, and messages are built from it.
    EXPECT_EQ(file.m_Path, name);
    std::string value;
    ASSERT_TRUE(file.ReadField(value, kDosFieldBytes));
    EXPECT_EQ(value, "PN-1");
}

// Each case is a path that cannot be opened and the sentence the box must give as the cause.
struct OpenFailureCase {
    const char* name;
    std::string path; // below the test's folder
    std::string cause;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.name; }

class OpenFailureTest : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailureTest, BoxNamesTheCause)
{
    const OpenFailureCase& c = GetParam();
    dostest::DosFolder folder;
    std::filesystem::create_directory(folder.Path() + "/HEADR9");
    // The folder and the pipe are made for every case, though each uses one path at most. Mode
    // 0600 lets the owner read the pipe, so the refusal is due to its type and not to its
    // permissions.
    mkfifo((folder.Path() + "/HEADR8").c_str(), 0600);
    const std::string path = folder.Path() + c.path;
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    EXPECT_FALSE(file.OpenWithMessage(path));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(boxes.shown, (std::vector<Box>{{OpenBox(path, c.cause), kOpenCaption}}));
}

// A missing file and a missing folder on the way to it are told apart, while a folder or a pipe in
// the file's place counts as no access.
INSTANTIATE_TEST_SUITE_P(
    Opens, OpenFailureTest,
    ::testing::Values(OpenFailureCase{"MissingFile", "/HEADR5", "The file could not be located."},
                      OpenFailureCase{"MissingFolder", "/NOFOLDER/HEADR5", "All or part of the path is invalid."},
                      OpenFailureCase{"Folder", "/HEADR9", "The file could not be accessed."},
                      // A pipe is refused at once instead of waiting for a writer.
                      OpenFailureCase{"Pipe", "/HEADR8", "The file could not be accessed."}));

TEST(FieldFileTest, ReadingWithoutAnOpenFileIsReported)
{
    dostest::DosFolder folder;
    const std::string path = folder.Path() + "/HEADR5";
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    // Even a failed open records the path, which is how the read errors below can name the file.
    EXPECT_FALSE(file.OpenWithMessage(path));
    boxes.shown.clear();
    std::string value;
    // The one-byte read is silent at the end of a file, but without an open file it reports the
    // invalid handle just like a fixed-width read.
    EXPECT_FALSE(file.ReadField(value, CFieldFile::kOneByte));
    EXPECT_FALSE(file.ReadField(value, kDosFieldBytes));
    const Box invalid{" An error occured reading the file '" + path
                          + "'.\n\nThe cause was: 'There was an attempt to use an invalid file handle.'.",
                      kReadCaption};
    EXPECT_EQ(boxes.shown, (std::vector<Box>{invalid, invalid}));
}

TEST(FieldFileTest, ReopeningClosesTheFirstFile)
{
    dostest::DosFolder folder;
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    ASSERT_TRUE(file.OpenWithMessage(folder.Write("HEADR1", "first")));
    ASSERT_TRUE(file.OpenWithMessage(folder.Write("HEADR2", "second")));
    std::string value;
    // Six bytes are the whole of "second", while the first file has only five, so a reader still
    // on the old file would fail here.
    ASSERT_TRUE(file.ReadField(value, 6));
    EXPECT_EQ(value, "second");
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

// A cause without a sentence, including numbers such as 15 and -1, gives an empty text rather than
// a failure.
TEST(FieldFileTest, CausesWithoutWords)
{
    EXPECT_EQ(FileExceptionText(FileCause::None), "");
    EXPECT_EQ(FileExceptionText(FileCause(15)), "");
    EXPECT_EQ(FileExceptionText(FileCause(-1)), "");
    EXPECT_EQ(FileExceptionText(FileCause::EndOfFile), "The end of file was reached.");
}

} // namespace
