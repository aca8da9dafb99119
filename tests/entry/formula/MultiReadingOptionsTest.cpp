// The keywords that build one sample of several gage readings, and the
// samples of groups, pairs and lists.
#include "entry/formula/MultiReadingOptions.h"

#include <gtest/gtest.h>

namespace {

using formula::ItemGroup;
using formula::MultiReadingOptions;

TEST(MultiReadingOptions, KeywordNumbersAreReadFromTheirCharacters)
{
    // The "#G" keyword packs four numbers: one digit, then three of two digits. "#G2030203" is
    // therefore 2, 03, 02 and 03, expected in m, n, a and b. In the other keywords a number that
    // is negative or missing reads as 0, which leaves the keyword without effect.
    const struct {
        const char* formula;
        int average, range, largest, smallest;
        bool share;
        int m, n, a, b;
        bool items;
    } cases[] = {
        {"", 0, 0, 0, 0, false, 0, 0, 0, 0, false},
        {"#A05", 5, 0, 0, 0, false, 0, 0, 0, 0, true},
        {"#a5 ", 5, 0, 0, 0, false, 0, 0, 0, 0, true},
        {"#A-5", 0, 0, 0, 0, false, 0, 0, 0, 0, false},
        {"#Axx", 0, 0, 0, 0, false, 0, 0, 0, 0, false},
        {"#D03 #MAX10 #MIN02", 0, 3, 10, 2, false, 0, 0, 0, 0, true},
        {"#G2030203", 0, 0, 0, 0, true, 2, 3, 2, 3, true},
        // Each "#G" number counts as at least 1.
        {"#G1", 0, 0, 0, 0, true, 1, 1, 1, 1, true},
        {"#G0-3", 0, 0, 0, 0, true, 0, 1, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const MultiReadingOptions o = MultiReadingOptions::Read(c.formula);
        EXPECT_EQ(o.average, c.average);
        EXPECT_EQ(o.range, c.range);
        EXPECT_EQ(o.largest, c.largest);
        EXPECT_EQ(o.smallest, c.smallest);
        EXPECT_EQ(o.share, c.share);
        // Without "#G" the four numbers in the row are only placeholders, so they are not
        // compared.
        if (c.share) {
            EXPECT_EQ((std::array<int, 4>{o.shareItems, o.shareOf, o.shareFirst, o.shareSecond}),
                      (std::array<int, 4>{c.m, c.n, c.a, c.b}));
        }
        EXPECT_EQ(o.ItemOption(), c.items);
        EXPECT_FALSE(o.PairOption());
    }
}

TEST(MultiReadingOptions, PairAndListKeywords)
{
    // Bounds and "@" functions for a single value must not switch on any of the ways of combining
    // readings.
    const MultiReadingOptions none = MultiReadingOptions::Read("MIN=1 MAX=5 @ABS");
    EXPECT_FALSE(none.PairOption() || none.ListOption() || none.ItemOption());
    // The digit right after the keyword selects the kind of percentage. The keyword does not
    // contain "NETNEXTSG" in one piece, so net stays off.
    const MultiReadingOptions percent = MultiReadingOptions::Read("netpercentnextsg3");
    EXPECT_TRUE(percent.PairOption());
    EXPECT_EQ(percent.netPercentKind, 3);
    EXPECT_FALSE(percent.net || percent.ratio);
    EXPECT_EQ(MultiReadingOptions::Read("NETPERCENTNEXTSG").netPercentKind, 0);
    // The inverse keyword contains the plain one, so both flags come on, and code that reads them
    // has to look at ratioInverse as well as ratio.
    const MultiReadingOptions ratio = MultiReadingOptions::Read("RATIONEXTSGI");
    EXPECT_TRUE(ratio.ratio && ratio.ratioInverse && ratio.PairOption());
    EXPECT_TRUE(MultiReadingOptions::Read("@MAX2").ListOption());
    EXPECT_TRUE(MultiReadingOptions::Read("@MAXTRUE4").maxTrue4);
    EXPECT_FALSE(MultiReadingOptions::Read("@MAXTRUE4").max2);
}

TEST(MultiReadingOptions, ItemMarksRunFromSmallToCapitalLetters)
{
    // Marks 0 to 25 use up the small letters; 26 is the first capital.
    EXPECT_EQ(formula::ItemMark(0), "a)");
    EXPECT_EQ(formula::ItemMark(25), "z)");
    EXPECT_EQ(formula::ItemMark(26), "A)");
    EXPECT_EQ(formula::ItemMark(27), "B)");
}

// The keywords fire in the order "#A", "#D", "#MAX", "#MIN", "#G"; the
// first to fire resets the count, so a later one of the same size does not.
TEST(MultiReadingOptions, AGroupCompletesByTheFirstKeywordOfItsSize)
{
    // The "#G" rows give a share in percent. For 2, 6, 2 the captured second and third items make
    // 100 * (6 + 2) / 10 = 80; with a leading 1 only the second counts, giving 60. A total of zero
    // gives 0 instead of a division by zero. In the last two rows both keywords have size 2: the
    // average, 6, goes before the minimum, and the maximum, 8, before it too.
    const struct {
        const char* formula;
        std::vector<double> items;
        double sample;
    } cases[] = {
        {"#A05", {1, 2, 3, 4, 5}, 3},
        {"#D03", {5, 9, 7}, 4},
        {"#MAX03", {5, 9, 7}, 9},
        {"#MIN03", {5, 9, 7}, 5},
        {"#G2030203", {2, 6, 2}, 80},
        {"#G1030203", {2, 6, 2}, 60},
        {"#G1020102", {0, 0}, 0},
        {"#MIN02 #A02", {4, 8}, 6},
        {"#MAX02 #MIN02", {4, 8}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const MultiReadingOptions o = MultiReadingOptions::Read(c.formula);
        ItemGroup group;
        std::optional<double> sample;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            // Checked before each item is added: the group must not complete until its last item
            // is in.
            EXPECT_FALSE(sample.has_value());
            formula::AddItem(o, c.items[i], &group);
            sample = formula::CompleteGroup(o, &group);
        }
        ASSERT_TRUE(sample.has_value());
        EXPECT_DOUBLE_EQ(*sample, c.sample);
        // Completing a group also clears its count and sum, so the same ItemGroup can collect the
        // next sample.
        EXPECT_EQ(group.count, 0);
        EXPECT_EQ(group.sum, 0.0);
    }
}

TEST(MultiReadingOptions, ShareCapturesLookAtTheFirstTwelveItemsOnly)
{
    // The numbers read as 2, 20, 12 and 13: twenty items, with the 12th and 13th to capture. Each
    // item's value equals its position, so captured shows directly which one was taken.
    const MultiReadingOptions o = MultiReadingOptions::Read("#G2201213");
    ItemGroup group;
    for (int i = 1; i <= 20; ++i) {
        formula::AddItem(o, i, &group);
        ASSERT_EQ(formula::CompleteGroup(o, &group).has_value(), i == 20);
    }
    // The captures can still be read after completion. The 13th item lies beyond the twelve looked
    // at, so its place stays 0.
    EXPECT_DOUBLE_EQ(group.captured[0], 12);
    EXPECT_DOUBLE_EQ(group.captured[1], 0);
}

TEST(MultiReadingOptions, PairResults)
{
    // For 8 and 10 the difference is 2: kinds 1 and 2 give it as a percentage of the first or
    // second reading, 25 or 20, and kinds 3 and 4 as a fraction, 0.25 or 0.2. A zero divisor acts
    // like 0.001, so 8 / 0 gives 8000. Without a digit the percent keyword leaves the result to
    // NETNEXTSG or RATIONEXTSG, and alone it gives the second reading.
    const struct {
        const char* formula;
        double first, second, sample;
    } cases[] = {
        {"NETNEXTSG", 10.2, 10.5, 0.3},
        {"RATIONEXTSG", 0, 5, 0},
        {"RATIONEXTSG RATIONEXTSGI", 0, 5, 5000},
        {"RATIONEXTSG", 8, 0, 8000},
        {"NETPERCENTNEXTSG1", 8, 10, 25},
        {"NETPERCENTNEXTSG2", 8, 10, 20},
        {"NETPERCENTNEXTSG3", 8, 10, 0.25},
        {"NETPERCENTNEXTSG4", 8, 10, 0.2},
        {"NETPERCENTNEXTSG1", 0, 10, 1000000},
        {"NETNEXTSG NETPERCENTNEXTSG1", 8, 10, 25},
        {"NETPERCENTNEXTSG NETNEXTSG", 8, 10, 2},
        {"NETPERCENTNEXTSG RATIONEXTSG", 8, 10, 0.8},
        {"NETPERCENTNEXTSG", 8, 10, 10},
        // Of several digits the highest decides, wherever it stands.
        {"NETPERCENTNEXTSG1 NETPERCENTNEXTSG4", 8, 10, 0.2},
        {"NETPERCENTNEXTSG3 NETPERCENTNEXTSG2", 8, 10, 0.25},
    };
    // A tolerance is needed because 10.5 - 10.2 is not exactly 0.3 in doubles.
    for (const auto& c : cases)
        EXPECT_NEAR(formula::PairResult(MultiReadingOptions::Read(c.formula), c.first, c.second), c.sample, 1e-9)
            << c.formula;
}

TEST(MultiReadingOptions, ListResults)
{
    const MultiReadingOptions four = MultiReadingOptions::Read("@MAXTRUE4");
    const MultiReadingOptions two = MultiReadingOptions::Read("@MAX2");
    // The four values form two pairs. Each pair gives the root of its sum of squares and the
    // larger root is the result: 5 from 3 and 4 against about 1.41 from 1 and 1.
    EXPECT_EQ(formula::ListResult(four, {3.0, 4.0, 1.0, 1.0}), 5.0);
    EXPECT_EQ(formula::ListResult(four, {1.0, 1.0, 6.0, 8.0}), 10.0);
    // All four values have to be present; until then there is no result.
    EXPECT_EQ(formula::ListResult(four, {3.0, 4.0, 1.0, std::nullopt}), std::nullopt);
    EXPECT_EQ(formula::ListResult(two, {3.0, 7.0, std::nullopt, std::nullopt}), 7.0);
    EXPECT_EQ(formula::ListResult(two, {7.5, 3.0, std::nullopt, std::nullopt}), 7.5);
    // "@MAX2" takes exactly two values: a third one gives no result, although the first two are
    // there.
    EXPECT_EQ(formula::ListResult(two, {3.0, 7.0, 1.0, std::nullopt}), std::nullopt);
}

} // namespace
