// DOS header files: the summary of the selection tree and the fields that
// describe the characteristic.
#include "DosFixtures.h"

namespace {

using dostest::Box;
using dostest::DosHeaderBytes;

// The `kind` and `count` strings are the raw field texts that go into the file. The `summary`
// holds what must come out of them, so `kind` "S5," stands beside an expected "V".
struct SummaryCase {
    const char* name;
    std::string kind;  // field 10
    std::string count; // field 19
    DosHeaderSummary summary;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name instead
// of a dump of the struct's bytes.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class HeaderSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(HeaderSummaryTest, ReadsPartCharacteristicKindAndCount)
{
    const SummaryCase& c = GetParam();
    dostest::DosFolder folder;
    // Only four fields are filled. The others are still written as blank fields of full width,
    // because a field is found by its position in the file.
    const std::string path = folder.Write("HEADR3", DosHeaderBytes({{kDosPartNumber, "PN-1"},
                                                                    {kDosCharacteristic, "Dia"},
                                                                    {kDosDataKind, c.kind},
                                                                    {kDosSubgroupCount, c.count}}));
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    DosHeaderSummary summary;
    // A fatal check, since the comparisons below mean nothing when the read failed.
    ASSERT_TRUE(file.ReadDosHeader(path, summary));
    EXPECT_EQ(summary.partNumber, c.summary.partNumber);
    EXPECT_EQ(summary.characteristic, c.summary.characteristic);
    EXPECT_EQ(summary.kind, c.summary.kind);
    EXPECT_EQ(summary.subgroupCount, c.summary.subgroupCount);
    // Silence is part of the result, so a case here needs a kind with a defined subgroup size. A
    // field such as "VAR" would bring up the warning tested further down and fail this line.
    EXPECT_TRUE(boxes.shown.empty());
    // ReadDosHeader closes the file itself, so a caller has nothing to close after a successful
    // read.
    EXPECT_FALSE(file.IsOpen());
}

// The count is forced into a range: "12000" is cut to 9000 and "-3" becomes 0. Reading stops at a
// comma, so "12,000" gives 12 and not twelve thousand. "S5,ATTR" counts as "V" here, while
// ParseDosDataKind finds ATTR later in the text too, as its "VARIABLE,ATTR" case shows.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderSummaryTest,
    ::testing::Values(SummaryCase{"Variable", "S5,", "12", {"PN-1", "Dia", "V", 12}},
                      SummaryCase{"Attribute", "ATTRIBUTE", "3", {"PN-1", "Dia", "A", 3}},
                      // The tree's simpler test looks at the first letter only.
                      SummaryCase{"AttributeWordNotFirst", "S5,ATTR", "3", {"PN-1", "Dia", "V", 3}},
                      SummaryCase{"CountWrittenWithoutItsComma", "S5", "12000", {"PN-1", "Dia", "V", 9000}},
                      SummaryCase{"CountWithAComma", "S5", "12,000", {"PN-1", "Dia", "V", 12}},
                      SummaryCase{"NegativeCount", "S5", "-3", {"PN-1", "Dia", "V", 0}},
                      SummaryCase{"NoCount", "S5", "", {"PN-1", "Dia", "V", 0}}));

// "VAR" gives neither a size nor the word for attribute data, which is what makes the size
// undefined. The header is still accepted and its summary filled; the box only informs the user.
TEST(DosHeaderTest, UndefinedSubgroupSizeIsWarnedAndListed)
{
    dostest::DosFolder folder;
    const std::string path = folder.Write(
        "HEADR4", DosHeaderBytes({{kDosPartNumber, "PN-1"}, {kDosCharacteristic, "Dia"}, {kDosDataKind, "VAR"},
                                  {kDosSubgroupCount, "7"}}));
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    DosHeaderSummary summary;
    ASSERT_TRUE(file.ReadDosHeader(path, summary));
    EXPECT_EQ(summary.kind, "V");
    EXPECT_EQ(summary.subgroupCount, 7);
    // The whole box is compared, including the three blanks before the line break and the path
    // exactly as it was passed in.
    EXPECT_EQ(boxes.shown,
              (std::vector<Box>{{"Warning! Subgroup Size is not defined for this DOS Data File!\n\nFile Name: " + path
                                     + "\nPart Number: PN-1\nCharacteristic: Dia\n\nPlease run 'Vantrel for DOS' and "
                                       "correct this problem   \nbefore continuing the database Conversion.",
                                 "WARNING!"}}));
}

// Fields are numbered from 0, so the subgroup count, field 19, is the last of the twenty. A file
// one field shorter has lost exactly that one.
TEST(DosHeaderTest, TwentyFieldsAreEnoughToList)
{
    dostest::DosFolder folder;
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    DosHeaderSummary summary;
    // The data kind is left blank on purpose: a blank kind does not count as an undefined size, so
    // no warning mixes with the read error expected below.
    const std::map<int, std::string> fields = {{kDosPartNumber, "PN-1"}, {kDosSubgroupCount, "5"}};
    EXPECT_TRUE(file.ReadDosHeader(folder.Write("HEADR1", DosHeaderBytes(fields, kDosFieldsToList)), summary));
    EXPECT_EQ(summary.subgroupCount, 5);

    // Nineteen whole fields make 19 * 110 = 2090 bytes. The twentieth read starts exactly at the
    // end of the file, hence "only 0 were read".
    const std::string shorter = folder.Write("HEADR2", DosHeaderBytes(fields, kDosFieldsToList - 1));
    EXPECT_FALSE(file.ReadDosHeader(shorter, summary));
    // The same summary held 5 after the first read, so 0 shows that a failed read does not leave
    // the previous header's count behind.
    EXPECT_EQ(summary.subgroupCount, 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(boxes.shown, (std::vector<Box>{{"An error occured reading the file '" + shorter
                                                   + "'.\n\nIn attempting to read 110 bytes, only 0 were read.",
                                               "File read error..."}}));
}

TEST(DosHeaderTest, MissingHeaderIsReported)
{
    dostest::DosFolder folder;
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    // Filled beforehand so that the check for 0 can tell a cleared count from one that was never
    // touched.
    DosHeaderSummary summary{"old", "old", "A", 4};
    EXPECT_FALSE(file.ReadDosHeader(folder.Path() + "/HEADR6", summary));
    EXPECT_EQ(summary.subgroupCount, 0);
    // Must be fatal, because the next line indexes the first box. The text of the box is checked
    // with the other open failures in the field reader's tests.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "An error occurred opening the file...");
}

TEST(DosHeaderTest, Latin1TextsBecomeUtf8)
{
    dostest::DosFolder folder;
    const std::string path = folder.Write(
        "HEADR5", DosHeaderBytes({{kDosPartNumber, "M\xFCller-1"}, {kDosCharacteristic, "\xD8 10"}}));
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    DosHeaderSummary summary;
    ASSERT_TRUE(file.ReadDosHeader(path, summary));
    EXPECT_EQ(summary.partNumber, "M\xC3\xBCller-1");
    EXPECT_EQ(summary.characteristic, "\xC3\x98 10");
}

// The list gives the number of fields taken by each read. A read of one field stores its value at
// that field's index; a read of several only moves past them and leaves their entries empty.
TEST(DosHeaderTest, FieldsReadInBlocksKeepTheSingleOnes)
{
    dostest::DosFolder folder;
    std::map<int, std::string> values;
    // Every field gets a text of its own, so an empty entry in the result means the field was
    // skipped and not that it was blank in the file.
    for (int i = 0; i < kDosFieldsToConvert; ++i)
        values[i] = "F" + std::to_string(i);
    const std::string path = folder.Write("HEADR9", DosHeaderBytes(values));
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    DosHeaderFields fields;
    // The reads cover field 0, field 1, fields 2 to 4, field 5 and fields 6 to 20, which is why 5
    // has a value and 4 and 6 have none.
    ASSERT_TRUE(file.ReadDosFields(path, {1, 1, 3, 1, 15}, fields));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(fields[0], "F0");
    EXPECT_EQ(fields[1], "F1");
    EXPECT_EQ(fields[2], "");  // read within a block of three
    EXPECT_EQ(fields[4], "");
    EXPECT_EQ(fields[5], "F5");
    EXPECT_EQ(fields[6], "");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(DosHeaderTest, HeaderCutInsideABlockIsReportedWithTheBlocksWidth)
{
    dostest::DosFolder folder;
    // The file ends 40 bytes into field 12, at byte 1360. The ninth read covers fields 11 and 12
    // and starts at 11 * 110 = 1210, so it wants 220 bytes and gets 150. The box reports the width
    // of the whole block, not of the field that was cut.
    const std::string path =
        folder.Write("HEADR9", DosHeaderBytes({{kDosPartNumber, "PN-1"}}, 13).substr(0, 12 * 110 + 40));
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    DosHeaderFields fields;
    EXPECT_FALSE(file.ReadDosFields(path, {1, 1, 1, 1, 1, 4, 1, 1, 2, 1}, fields));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(boxes.shown, (std::vector<Box>{{"An error occured reading the file '" + path
                                                   + "'.\n\nIn attempting to read 220 bytes, only 150 were read.",
                                               "File read error..."}}));
}

// The size is the number after the S, with blanks before it allowed. "VAR", "S", "S," and "S0"
// fall back to 5 and are flagged as undefined, whereas an empty field gives 5 without the flag.
// Attribute data gets 10. The sample width is 6 unless PLACES= names another.
TEST(DosHeaderTest, DataKinds)
{
    struct Case {
        const char* field;
        bool attribute;
        int size;
        bool undefined;
        int width;
    };
    const std::vector<Case> cases = {
        {"S10", false, 10, false, 6},         {"S5,", false, 5, false, 6},
        {"S5,PLACES=8", false, 5, false, 8},  {"VAR", false, 5, true, 6},
        {"ATTRIBUTE", true, 10, false, 6},    {"", false, 5, false, 6},
        {"S 7", false, 7, false, 6},          {"VARIABLE,ATTR", true, 10, false, 6},
        {"S", false, 5, true, 6},             {"S,", false, 5, true, 6},
        {"S0", false, 5, true, 6},
    };
    // The field text is streamed into each check so that a failure names its row of the table.
    for (const Case& c : cases) {
        const DosDataKind kind = ParseDosDataKind(c.field);
        EXPECT_EQ(kind.attribute, c.attribute) << c.field;
        EXPECT_EQ(kind.subgroupSize, c.size) << c.field;
        EXPECT_EQ(kind.sizeUndefined, c.undefined) << c.field;
        EXPECT_EQ(kind.sampleWidth, c.width) << c.field;
    }
}

// Names stand in columns of ten characters and keep their padding. The count is 5 or 10, not the
// number of names found: four names still give 5, and the unused ones are blank.
TEST(DosHeaderTest, TraceabilityNames)
{
    const DosTraceNames four = ParseDosTraceNames("Inspector Machine   Material  Lot       ");
    EXPECT_EQ(four.count, 5);
    EXPECT_EQ(four.names[0], "Inspector ");
    EXPECT_EQ(four.names[3], "Lot       ");
    EXPECT_EQ(four.names[4], std::string(10, ' '));

    // Fifty characters fill five columns exactly and stay at 5. Any text beyond them switches to
    // ten, and the short "Gage" is padded to the full width.
    EXPECT_EQ(ParseDosTraceNames(std::string(50, 'N')).count, 5);
    const DosTraceNames ten = ParseDosTraceNames(std::string(50, 'N') + "Gage");
    EXPECT_EQ(ten.count, 10);
    EXPECT_EQ(ten.names[5], "Gage      ");
    EXPECT_EQ(ten.names[9], std::string(10, ' '));
}

TEST(DosHeaderTest, OptionsText)
{
    // The text is raised to capitals before its parts are taken, so the prefix typed as "#a" comes
    // out as "#A". Square brackets hold the chart's low value, its interval and the range
    // interval; braces hold the histogram's low value and interval.
    const DosOptions variable = ParseDosOptions("kb data(#a) [1.5,0.25,0.1] {10,2}", false);
    EXPECT_EQ(variable.text, "KB DATA(#A) [1.5,0.25,0.1] {10,2}");
    EXPECT_EQ(variable.keyboardPrefix, "#A");
    EXPECT_EQ(variable.chartLow, 1.5);
    EXPECT_EQ(variable.chartInterval, 0.25);
    EXPECT_EQ(variable.rangeInterval, 0.1);
    EXPECT_EQ(variable.histogramLow, 10.0);
    EXPECT_EQ(variable.histogramInterval, 2.0);

    // For attribute data the prefix and the range interval stay empty and 0 even though the text
    // contains both.
    const DosOptions attribute = ParseDosOptions("KB DATA(#A) [1.5,0.25,0.1]", true);
    EXPECT_EQ(attribute.keyboardPrefix, "");
    EXPECT_EQ(attribute.chartInterval, 0.25);
    EXPECT_EQ(attribute.rangeInterval, 0.0);

    // A group counts only when it is complete. The parenthesis is not closed, the brackets hold
    // two numbers where variable data needs three, and the braces hold one of two. So even the
    // readable 1.5 and 3 are dropped.
    const DosOptions broken = ParseDosOptions("KB DATA(#A [1.5,0.25] {3}", false);
    EXPECT_EQ(broken.keyboardPrefix, "");
    EXPECT_EQ(broken.chartLow, 0.0);
    EXPECT_EQ(broken.chartInterval, 0.0);
    EXPECT_EQ(broken.histogramLow, 0.0);
}

TEST(DosHeaderTest, ModifiedLimitsNeedThirtyFiveCharacters)
{
    // The line is laid out as four characters and then columns of ten, so the limits end at
    // characters 14, 24, 34 and 44.
    const DosModifiedLimits limits = ParseDosModifiedLimits("MOD       10.5       9.5       2.0       0.1");
    EXPECT_EQ(limits.upperX, 10.5);
    EXPECT_EQ(limits.lowerX, 9.5);
    EXPECT_EQ(limits.upperR, 2.0);
    EXPECT_EQ(limits.lowerR, 0.1);
    // The blank after 2.0 brings this line to 35 characters, with the fourth limit absent and read
    // as 0. Without that blank the line has 34 and is refused as a whole, so even its complete
    // first limit comes back as 0.
    EXPECT_EQ(ParseDosModifiedLimits("MOD       10.5       9.5       2.0 ").lowerR, 0.0);
    EXPECT_EQ(ParseDosModifiedLimits("MOD       10.5       9.5       2.0").upperX, 0.0);
}

// Letter case does not matter, but the word must begin at the first character: one leading blank
// makes the field an ordinary one.
TEST(DosHeaderTest, UnilateralLimits)
{
    EXPECT_TRUE(IsDosUnilateral("UNILAT"));
    EXPECT_TRUE(IsDosUnilateral("unilateral"));
    EXPECT_FALSE(IsDosUnilateral(" UNILAT"));
    EXPECT_FALSE(IsDosUnilateral("12.5"));
}

} // namespace
