// Subgroup records of DOS data files: every position of the layout, also
// in records that end early.
#include "DosFixtures.h"

namespace {

using dostest::DosRecordBytes;

// A record as the conversion reads it from its data file.
DosRecord ReadRecord(const std::string& bytes)
{
    // The folder and its file exist only during this call; the destructor removes them when the
    // record is returned.
    dostest::DosFolder folder;
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    std::string value;
    // These checks are not fatal because GoogleTest's ASSERT macros return without a value and so
    // cannot be used in a function that returns one.
    EXPECT_TRUE(file.OpenWithMessage(folder.Write("DATA1", bytes)));
    // Going through ReadField matters: it ends the value at the first carriage return, so the
    // record's closing CR LF never reaches DosRecord.
    EXPECT_TRUE(file.ReadField(value, kDosRecordBytes));
    EXPECT_TRUE(boxes.shown.empty());
    return DosRecord(value);
}

TEST(DosRecordTest, VariableRecord)
{
    // Positions are byte offsets: date at 0, shift at 5, time at 8, trace values from 13 and
    // samples from 97. The trace values are 5, 5, 5, 10 and 5 wide and then 10 each, so the fourth
    // takes "12345678LO" and leaves "T1" to the fifth.
    const DosRecord r = ReadRecord(DosRecordBytes({{0, "3/7"},
                                                   {5, "inv"},
                                                   {8, " 9:05"},
                                                   {13, "SMITHM-12 STEEL12345678LOT1 "},
                                                   {97, "12.345  -1.5  $125-     "},
                                                   {97 + 4 * 6, "12,5"}}));
    EXPECT_EQ(r.DateText(), "3/7  ");
    EXPECT_EQ(r.ShiftText(), "inv");
    EXPECT_TRUE(r.ShiftMarksInvalid());
    EXPECT_EQ(r.TimeText(), " 9:05");
    EXPECT_EQ(r.TraceValues(10), (std::vector<std::string>{"SMITH", "M-12 ", "STEEL", "12345678LO", "T1   ",
                                                            std::string(10, ' '), std::string(10, ' '),
                                                            std::string(10, ' '), std::string(10, ' '),
                                                            std::string(10, ' ')}));
    // Sample k starts at 97 + 6k and is returned as typed, padded to its width. Signs, "$" and
    // commas are left for the subgroup reader to judge.
    EXPECT_EQ(r.Sample(0, 6), "12.345");
    EXPECT_EQ(r.Sample(1, 6), "  -1.5");
    EXPECT_EQ(r.Sample(2, 6), "  $125");
    EXPECT_EQ(r.Sample(3, 6), "-     ");
    EXPECT_EQ(r.Sample(4, 6), "12,5  ");
    EXPECT_EQ(r.Sample(5, 6), "      ");
    EXPECT_FALSE(r.HasOwnYear());
}

TEST(DosRecordTest, RecordWithItsOwnYear)
{
    // "F1" at 95 marks a record that carries its own year. The year text takes three characters
    // from 247, separator included, and the invalid mark follows at 250. That mark is independent
    // of an "inv" in the shift.
    const DosRecord r = ReadRecord(DosRecordBytes({{0, "12-31"}, {95, "F1"}, {247, "-99I"}}));
    EXPECT_EQ(r.DateText(), "12-31");
    EXPECT_TRUE(r.HasOwnYear());
    EXPECT_EQ(r.YearText(), "-99");
    EXPECT_TRUE(r.OwnMarkInvalid());
    EXPECT_FALSE(r.ShiftMarksInvalid());
}

// The carriage return at 60 lies before the "F1" mark, the samples and the year. All of them are
// in the file, yet they must read as blank or unset.
TEST(DosRecordTest, CarriageReturnEndsTheRecord)
{
    const DosRecord r =
        ReadRecord(DosRecordBytes({{0, "3/7"}, {60, "\r"}, {95, "F1"}, {97, "12.345"}, {247, "-99I"}}));
    EXPECT_EQ(r.DateText(), "3/7  ");
    // The limit covers every sample the layout can hold, so none may pick up the "12.345" behind
    // the carriage return.
    for (int k = 0; k < DosMaxSamples(6); ++k)
        EXPECT_EQ(r.Sample(k, 6), "      ") << k;
    EXPECT_FALSE(r.HasOwnYear());
    EXPECT_FALSE(r.OwnMarkInvalid());
}

// The record is built from three characters without a file. Each getter must still return its full
// width in blanks rather than fail or give a shorter text.
TEST(DosRecordTest, NothingIsReadOutsideTheRecord)
{
    const DosRecord r("3/7");
    // Samples run from 97 up to the year text at 247, which is 150 characters: 25 samples of six
    // fill them exactly, and 18 of eight use 144.
    EXPECT_EQ(DosMaxSamples(6), 25);
    EXPECT_EQ(DosMaxSamples(8), 18);
    EXPECT_EQ(r.Sample(30, 8), std::string(8, ' '));
    EXPECT_EQ(r.Text(250, 20), std::string(20, ' '));
    EXPECT_EQ(r.Text(100000, 3), "   ");
}

TEST(DosRecordTest, SixColumnsEndWithFifteenCharacterNotes)
{
    // With exactly six columns the last one is 15 wide and starts at 43, so the 16 characters
    // typed there lose their final "n". With seven columns the same place is an ordinary
    // ten-character value.
    const DosRecord r = ReadRecord(DosRecordBytes({{13, "AAAAABBBBBCCCCCDDDDDDDDDDEEEEENotes of fifteen"}}));
    EXPECT_EQ(r.TraceValues(6),
              (std::vector<std::string>{"AAAAA", "BBBBB", "CCCCC", "DDDDDDDDDD", "EEEEE", "Notes of fiftee"}));
    EXPECT_EQ(r.TraceValues(7)[5], "Notes of f");
}

TEST(DosRecordTest, AttributeLayouts)
{
    // Item k of the narrow layout at 97 + 13k: a count of 3, a description of 10.
    const DosRecord narrow = ReadRecord(DosRecordBytes({{97, "  2Scratch     "},
                                                        {97 + 13, "   Dent`s    "},
                                                        {227, " 2M"},
                                                        {230, "  4"}}));
    // The layout is chosen by the "2" at 94, which this record lacks. Ten items of 13 characters
    // end at 227, where the piece count begins.
    EXPECT_FALSE(narrow.WideAttributeLayout());
    EXPECT_EQ(narrow.AttributeCount(0), "  2");
    EXPECT_EQ(narrow.AttributeDescription(0), "Scratch   ");
    EXPECT_EQ(narrow.AttributeCount(1), "   ");
    EXPECT_EQ(narrow.AttributeDescription(1), "Dent`s    ");
    // The count stays text here, its "M" included; DosSubgroupReader turns it into a number.
    EXPECT_EQ(narrow.PiecesText(), " 2M");
    EXPECT_EQ(narrow.NonconformingText(), "  4");

    // The wide layout: counts of 4 at 97 + 14k, five-digit piece counts.
    const DosRecord wide = ReadRecord(DosRecordBytes({{94, "2"},
                                                      {97 + 9 * 14, "1234Burr      "},
                                                      {237, "12000"},
                                                      {242, "   15"}}));
    // Items of 14 characters push the piece counts to 97 + 10 * 14 = 237, and both counts are five
    // wide. The getters pick these places themselves from the mark at 94.
    EXPECT_TRUE(wide.WideAttributeLayout());
    EXPECT_EQ(wide.AttributeCount(9), "1234");
    EXPECT_EQ(wide.AttributeDescription(9), "Burr      ");
    EXPECT_EQ(wide.PiecesText(), "12000");
    EXPECT_EQ(wide.NonconformingText(), "   15");
}

TEST(DosRecordTest, RecordsFollowOneAnotherUntilTheFileEnds)
{
    dostest::DosFolder folder;
    const std::string path =
        folder.Write("DATA2", DosRecordBytes({{0, "1/2"}}) + DosRecordBytes({{0, "1/3"}}) + std::string(100, ' '));
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    ASSERT_TRUE(file.OpenWithMessage(path));
    std::vector<std::string> dates;
    std::string value;
    // The loop ends on the first failed read. The last 100 bytes are not a whole record, so they
    // yield no date, only a box.
    while (file.ReadField(value, kDosRecordBytes))
        dates.push_back(DosRecord(value).DateText());
    EXPECT_EQ(dates, (std::vector<std::string>{"1/2  ", "1/3  "}));
    const dostest::Box shortRecord{"An error occured reading the file '" + path
                                       + "'.\n\nIn attempting to read 256 bytes, only 100 were read.",
                                   "File read error..."};
    EXPECT_EQ(boxes.shown, (std::vector<dostest::Box>{shortRecord}));
}

} // namespace
