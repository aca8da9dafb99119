// DOS subgroup records as rows of a characteristic table: dates and times
// repaired into a unique place, samples and attribute items read strictly,
// texts kept as typed.
#include "reports/dosfiles/DosSubgroup.h"

#include "DosFixtures.h"
#include "platform/os/Clock.h"

#include <cmath>

namespace {

using dostest::DosRecordBytes;
using Texts = std::map<std::size_t, std::string>;

// Skips the field reader, so the record keeps all 256 bytes, with its CR LF at 254 and 255.
DosRecord Record(const Texts& texts) { return DosRecord(DosRecordBytes(texts)); }

// The rows of `records` read in order by one reader, as "date time" with
// "!" for an invalidated row, "?" for a row with an unreadable value,
// "+" for a moved one and "no place" for one that was not placed.
std::vector<std::string> Placed(const std::vector<Texts>& records)
{
    // The settings are: not attribute data, one sample, six characters per sample, ten trace
    // columns. One reader serves the whole list because it carries the previous date and time and
    // the times already taken from row to row.
    DosSubgroupReader reader({false, 1, 6, 10});
    std::vector<std::string> rows;
    for (const Texts& texts : records) {
        const DosSubgroupRow row = reader.Read(Record(texts));
        // A row without a place still adds an entry, so the results keep the same indexes as the
        // records.
        if (row.unplaced) {
            rows.push_back("no place");
            continue;
        }
        // The marks come in the fixed order "!", "?", "+", which the expected strings have to
        // follow.
        rows.push_back(row.DateText() + " " + row.TimeText() + (row.invalidated ? "!" : "") +
                       (row.unreadable ? "?" : "") + (row.moved ? "+" : ""));
    }
    return rows;
}

// The readable sample at 97 is needed: a blank one would invalidate the row, and a "!" could then
// no longer be put down to the date or the time.
Texts At(const std::string& date, const std::string& time) { return {{0, date}, {8, time}, {97, "  10.0"}}; }

TEST(DosSubgroupTest, Dates)
{
    // A two-digit year is the year of its century nearest the clock's.
    const platform::ScopedManualClock clock({2026, 12, 14, 9, 0, 0, 0});
    // Seen from 2026, year 75 is 49 years ahead and gives 2075, while 76 is 50 years away on both
    // sides and goes to the earlier one, 1976. Month 13 and day 32 become 1 without a mark, but an
    // unreadable part or 2/30 marks the row both invalidated and unreadable.
    const struct {
        Texts record;
        const char* row;
    } cases[] = {
        {At("3/7", "9:05"), "03/07/1993 09:05:00"},
        {{{0, "12-31"}, {8, "7"}, {95, "F1"}, {247, "-99"}, {97, "  10.0"}}, "12/31/1999 07:00:00"},
        {{{0, "12-31"}, {8, "7"}, {95, "F1"}, {247, "-05"}, {97, "  10.0"}}, "12/31/2005 07:00:00"},
        {{{0, "12-31"}, {8, "7"}, {95, "F1"}, {247, "-50"}, {97, "  10.0"}}, "12/31/2050 07:00:00"},
        {{{0, "12-31"}, {8, "7"}, {95, "F1"}, {247, "-75"}, {97, "  10.0"}}, "12/31/2075 07:00:00"},
        {{{0, "12-31"}, {8, "7"}, {95, "F1"}, {247, "-76"}, {97, "  10.0"}}, "12/31/1976 07:00:00"},
        {{{0, "12-31"}, {8, "7"}, {95, "F1"}, {247, "/49"}, {97, "  10.0"}}, "12/31/2049 07:00:00"},
        // The record's own year with no year text: 1993.
        {{{0, "1/2"}, {8, "7"}, {95, "F1"}, {97, "  10.0"}}, "01/02/1993 07:00:00"},
        {At("13/7", "9:05"), "01/07/1993 09:05:00"},
        {At("3/32", "9:05"), "03/01/1993 09:05:00"},
        // Unreadable month or day: the previous subgroup's (1 at the start), invalidated.
        {At("x/7", "9:05"), "01/07/1993 09:05:00!?"},
        {At("", "9:05"), "01/01/1993 09:05:00!?"},
        {At("3/x", "9:05"), "03/01/1993 09:05:00!?"},
        // A day its month does not have.
        {At("2/30", "9:05"), "02/28/1993 09:05:00!?"},
    };
    // Each call to Placed makes a new reader, so no case inherits a date from the one before it.
    for (const auto& c : cases)
        EXPECT_EQ(Placed({c.record}), std::vector<std::string>{c.row}) << c.row;
    // Only the missing part is borrowed. "x/9" keeps its own day and takes month 3; "4-" keeps its
    // month and takes day 9 from the row before, although that row was itself invalidated.
    EXPECT_EQ(Placed({At("3/7", "9:05"), At("x/9", "9:05"), At("4-", "9:05")}),
              (std::vector<std::string>{"03/07/1993 09:05:00", "03/09/1993 09:05:00!?", "04/09/1993 09:05:00!?"}));
}

TEST(DosSubgroupTest, Times)
{
    // A number alone is an hour, and one that is too large is cut to 23 without a mark. Minutes
    // out of range are treated differently: "9:75" loses its hour too and becomes a marked
    // midnight. A blank time at the start is midnight but not an error.
    const struct {
        const char* time;
        const char* row;
    } cases[] = {
        {"", "03/07/1993 00:00:00"},        {"7", "03/07/1993 07:00:00"},
        {" 7   ", "03/07/1993 07:00:00"},   {"30", "03/07/1993 23:00:00"},
        {"9:05", "03/07/1993 09:05:00"},    {" 9:05", "03/07/1993 09:05:00"},
        {"14:30", "03/07/1993 14:30:00"},   {"9:75", "03/07/1993 00:00:00!?"},
        {"ab", "03/07/1993 00:00:00!?"},    {":30", "03/07/1993 00:00:00!?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Placed({At("3/7", c.time)}), std::vector<std::string>{c.row}) << c.time;
    // A blank time takes the previous subgroup's, and the next free second.
    EXPECT_EQ(Placed({At("3/7", "9:05"), At("3/7", ""), At("3/8", "")}),
              (std::vector<std::string>{"03/07/1993 09:05:00", "03/07/1993 09:05:01+", "03/08/1993 09:05:00"}));
}

// No two rows may share a date and time. A time that falls before the previous row's on the same
// day is first read as afternoon, so 1:15 after 11:30 becomes 13:15 without a "+". Only then does
// a row that meets a taken time move on by seconds. On a new day 3:00 stays in the morning.
TEST(DosSubgroupTest, EveryRowGetsATimeOfItsOwn)
{
    EXPECT_EQ(Placed({At("3/7", "10:00"), At("3/7", "10:00"), At("3/7", "10:00")}),
              (std::vector<std::string>{"03/07/1993 10:00:00", "03/07/1993 10:00:01+", "03/07/1993 10:00:02+"}));
    // The afternoon repair comes first; the moved row follows it.
    EXPECT_EQ(Placed({At("3/7", "11:30"), At("3/7", "1:15"), At("3/7", "1:15"), At("3/7", "3:00"),
                      At("3/8", "3:00")}),
              (std::vector<std::string>{"03/07/1993 11:30:00", "03/07/1993 13:15:00", "03/07/1993 13:15:01+",
                                        "03/07/1993 15:00:00", "03/08/1993 03:00:00"}));
    // A time taken by a repaired row moves too.
    EXPECT_EQ(Placed({At("3/7", "13:15"), At("3/7", "1:15")}),
              (std::vector<std::string>{"03/07/1993 13:15:00", "03/07/1993 13:15:01+"}));
    // Sixty rows fill the last minute; the next finds no second before midnight.
    const std::vector<Texts> late(61, At("3/7", "23:59"));
    // Row n gets second n, from 23:59:00 for row 0 to 23:59:59 for row 59. Row 60 is not carried
    // over to the next day, since that would change its date.
    const std::vector<std::string> rows = Placed(late);
    EXPECT_EQ(rows[59], "03/07/1993 23:59:59+");
    EXPECT_EQ(rows[60], "no place");
}

TEST(DosSubgroupTest, Samples)
{
    // "$" stands for a minus sign and a decimal point, so "$125" is -0.125, and a lone "-" is a
    // negative zero. Blanks or commas alone mean no sample: the row is invalidated but not called
    // unreadable. "1E999" is too large for a double and is refused rather than stored as infinity.
    const struct {
        const char* text;
        std::optional<double> sample;
        bool invalidated, unreadable;
    } cases[] = {
        {"  10.5", 10.5, false, false},   {"  $125", -0.125, false, false}, {"-     ", -0.0, false, false},
        {"      ", std::nullopt, true, false}, {"  12,5", std::nullopt, true, true},
        {" ,,,, ", std::nullopt, true, false}, {"1.2.3 ", std::nullopt, true, true},
        {"-1.5  ", -1.5, false, false},   {"1E999 ", std::nullopt, true, true},
        {"-1e999", std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DosSubgroupReader reader({false, 1, 6, 10});
        const DosSubgroupRow row = reader.Read(Record({{0, "3/7"}, {8, "9:05"}, {97, c.text}}));
        // A missing sample still has its entry, held as an empty optional, so the size is 1 in
        // every case. The check is fatal because the entry is used below.
        ASSERT_EQ(row.samples.size(), 1u);
        EXPECT_EQ(row.samples[0], c.sample);
        // Negative zero compares equal to zero, so only the sign bit can show that the "-" was
        // kept.
        if (c.sample) {
            EXPECT_EQ(std::signbit(*row.samples[0]), std::signbit(*c.sample));
        }
        EXPECT_EQ(row.invalidated, c.invalidated);
        EXPECT_EQ(row.unreadable, c.unreadable);
    }
    // Eight-character samples, as many as the size.
    DosSubgroupReader wide({false, 3, 8, 10});
    // The three texts are eight characters each and stand without gaps, so a width of six would
    // split them in the wrong places. The time is left out, which does not affect the samples.
    const DosSubgroupRow row = wide.Read(Record({{0, "3/7"}, {97, "12.34567$1234567    1.25"}}));
    EXPECT_EQ(row.samples, (std::vector<std::optional<double>>{12.34567, -0.1234567, 1.25}));
}

TEST(DosSubgroupTest, AttributeItems)
{
    DosSubgroupReader narrow({true, 10, 6, 10});
    // The three items show a good count, a description without a count, and a count with a stray
    // letter. Eight-column gaps do not occur: each item starts 13 characters after the last.
    const DosSubgroupRow row = narrow.Read(Record({{0, "3/7"},
                                                   {97, "  3O'Neil    "},
                                                   {97 + 13, "   Blank     "},
                                                   {97 + 26, " 1xScratch   "},
                                                   {227, " 2m"},
                                                   {230, "  4"}}));
    // The "m" multiplies by a million in either letter case, so " 2m" is 2,000,000.
    EXPECT_EQ(row.pieces, 2000000.0);
    EXPECT_EQ(row.nonconforming, 4.0);
    ASSERT_EQ(row.items.size(), 10u);
    EXPECT_EQ(row.items[0].description, "O'Neil");
    EXPECT_EQ(row.items[0].count, 3.0);
    EXPECT_EQ(row.items[1].description, "Blank");
    EXPECT_EQ(row.items[1].count, std::nullopt);
    // " 1x" is not read as 1: a count must be a number as a whole, or it is left empty.
    EXPECT_EQ(row.items[2].count, std::nullopt);
    // Both flags belong to the whole row, not to the item that caused them. An invalidated row is
    // still written, as the check of Written shows.
    EXPECT_TRUE(row.invalidated);
    EXPECT_TRUE(row.unreadable);
    EXPECT_TRUE(row.Written());

    DosSubgroupReader wideLayout({true, 10, 6, 10});
    // The "2" at 94 selects four-character counts and the piece counts at 237 and 242. A blank
    // nonconforming count is 0, and neither that nor the eight wholly blank items invalidates the
    // row.
    const DosSubgroupRow wide = wideLayout.Read(
        Record({{0, "3/7"}, {94, "2"}, {97, "  12Flash     "}, {97 + 14, "   7Void      "}, {237, "  500"}, {242, "     "}}));
    EXPECT_EQ(wide.pieces, 500.0);
    EXPECT_EQ(wide.nonconforming, 0.0);
    EXPECT_EQ(wide.items[0].count, 12.0);
    EXPECT_EQ(wide.items[1].description, "Void");
    EXPECT_EQ(wide.items[1].count, 7.0);
    EXPECT_FALSE(wide.invalidated);

    // No pieces: the subgroup is empty and not written, and takes no time.
    DosSubgroupReader empty({true, 10, 6, 10});
    // A zero and a blank piece count are treated alike.
    EXPECT_FALSE(empty.Read(Record({{0, "3/7"}, {8, "9:05"}, {227, "  0"}})).Written());
    EXPECT_FALSE(empty.Read(Record({{0, "3/7"}, {8, "9:05"}})).Written());
    // This third record has the date and time of the two empty ones. It keeps second 00 because
    // rows that are not written do not reserve their time; otherwise it would have moved to
    // 09:05:01.
    const DosSubgroupRow next = empty.Read(Record({{0, "3/7"}, {8, "9:05"}, {227, "  5"}}));
    EXPECT_TRUE(next.Written());
    EXPECT_EQ(next.TimeText(), "09:05:00");
}

TEST(DosSubgroupTest, ShiftTraceValuesAndInvalidation)
{
    DosSubgroupReader reader({false, 1, 6, 10});
    // The "inv" in the shift invalidates the row without making it unreadable, and it stays as the
    // shift's text. Trace values lose their padding but keep quotes, bars and semicolons, and
    // there is one entry per column even when it is blank.
    const DosSubgroupRow inv = reader.Read(Record({{0, "3/7"}, {5, "inv"}, {13, "O'NeiM|12;A"}, {97, "  10.0"}}));
    EXPECT_TRUE(inv.invalidated);
    EXPECT_FALSE(inv.unreadable);
    EXPECT_EQ(inv.shift, "inv");
    EXPECT_EQ(inv.trace, (std::vector<std::string>{"O'Nei", "M|12;", "A", "", "", "", "", "", "", ""}));
    // The "I" at 250 comes with the "F1" mark at 95 and invalidates the row although its shift is
    // blank.
    const DosSubgroupRow own = reader.Read(Record({{0, "3/7"}, {95, "F1"}, {250, "I"}, {97, "  10.0"}}));
    EXPECT_TRUE(own.invalidated);
    // Read by the same reader right after two invalidated rows, this one shows that the flag is
    // not carried over as dates and times are.
    const DosSubgroupRow plain = reader.Read(Record({{0, "3/7"}, {5, "A"}, {97, "  10.0"}}));
    EXPECT_FALSE(plain.invalidated);
    EXPECT_EQ(plain.shift, "A");

    // The last setting is the number of trace columns. With six, the final column takes up to 15
    // characters, so the whole note of 14 fits.
    DosSubgroupReader notes({false, 1, 6, 6});
    const DosSubgroupRow row =
        notes.Read(Record({{0, "3/7"}, {13, "AAAAABBBBBCCCCCDDDDDDDDDDEEEEEO'Neil said hi"}, {97, "  10.0"}}));
    EXPECT_EQ(row.trace, (std::vector<std::string>{"AAAAA", "BBBBB", "CCCCC", "DDDDDDDDDD", "EEEEE", "O'Neil said hi"}));
}

} // namespace
