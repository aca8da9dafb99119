/*
 * Fixed tables pin down how ReadNumber reads and FormatText prints. The later tests build on that
 * pair: RoundAsPrinted must equal printing a value and reading it back, and FormatFixed must equal
 * FormatText with the same width and places, over random draws and chosen extremes. A change in
 * FormatText or ReadNumber therefore shifts what the other two are held to. ReadStrictNumber has a
 * table of its own.
 */
#include "platform/text/NumberText.h"
#include "tests/platform/CommaLocale.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <gtest/gtest.h>

using platform::FormatText;
using platform::ReadNumber;

struct ReadCase {
    const char* text;
    double value;
    // Characters used up, leading blanks and sign included, or 0 when no number was found: the 6
    // of "  -3e2" is two blanks and four characters of number.
    std::size_t consumed;
};

TEST(ReadNumber, ReadsTheLeadingNumberAsAtofDoes)
{
    // An exponent counts only with digits after it, so "1e+" gives 1 and uses one character.
    // "0x10" stops after its first 0, and the words inf and nan are not taken as numbers.
    const ReadCase cases[] = {
        {"12.5abc", 12.5, 4},  {"  -3e2", -300.0, 6}, {"0x10", 0.0, 1},   {"inf", 0.0, 0},
        {"nan", 0.0, 0},       {"", 0.0, 0},          {".5", 0.5, 2},     {"5.", 5.0, 2},
        {"1e", 1.0, 1},        {"1e+", 1.0, 1},       {"+7", 7.0, 2},     {"-.25x", -0.25, 4},
        {".", 0.0, 0},         {"-", 0.0, 0},         {"2.5E-1", 0.25, 6}, {"\t 42,5", 42.0, 4},
    };
    for (const auto& c : cases) {
        // No case expects 99, so a call that leaves the count untouched fails, also where 0 is
        // due.
        std::size_t consumed = 99;
        EXPECT_DOUBLE_EQ(ReadNumber(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
}

TEST(ReadNumber, IgnoresTheUserLocale)
{
    testing_support::ScopedCommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no localedef on this machine";
    // The C library must really use the comma here; otherwise the checks below would pass without
    // showing anything about the locale.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    EXPECT_DOUBLE_EQ(ReadNumber("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(ReadNumber("1,5"), 1.0);
    EXPECT_EQ(FormatText("%.2f", 1.5), "1.50");
    EXPECT_EQ(FormatText("%6.3f|%g|%e", 2.0005, 0.25, 12345.0), " 2.001|0.25|1.234500e+04");
}

struct FormatCase {
    std::string got;
    const char* expected;
};

TEST(FormatText, FormatsInTheCLocaleAndRoundsTiesAway)
{
    // Ties are judged on the decimal digits as written, not on the stored binary value: 2.675 is
    // stored slightly below the tie and still gives 2.68. 0.125 is stored exactly and gives 0.13,
    // where rounding half to even would give 0.12.
    const FormatCase cases[] = {
        {FormatText("%6.3f", 2.0005), " 2.001"},
        {FormatText("%6.3f", -2.0005), "-2.001"},
        {FormatText("%7.4f", 0.12345), " 0.1235"},
        {FormatText("%.2f", 0.125), "0.13"},
        {FormatText("%.2f", 2.675), "2.68"},
        {FormatText("%.1f", 0.05), "0.1"},
        {FormatText("%.0f", 0.5), "1"},
        {FormatText("%.0f", 2.5), "3"},
        {FormatText("%.2f", 9.995), "10.00"},
        {FormatText("%.3f", 1e-9), "0.000"},
        {FormatText("%#6.2f", 3.0), "  3.00"},
        {FormatText("%#.0f", 3.0), "3."},
        {FormatText("%d", 42), "42"},
        {FormatText("%5d|%-5d|", 7, 7), "    7|7    |"},
        {FormatText("%s=%d%%", "n", 5), "n=5%"},
        {FormatText("%ld", 1234567890123L), "1234567890123"},
        {FormatText("%.*f", 2, 1.005), "1.01"},
        {FormatText("%f", 1.0), "1.000000"},
        {FormatText("%e", 12345.0), "1.234500e+04"},
        {FormatText("%g", 0.0001), "0.0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

namespace {

// The text round trip that RoundAsPrinted stands in for.
double ThroughText(double value, int places)
{
    return ReadNumber(FormatText("%.*f", places, value));
}

::testing::AssertionResult SameBits(double value, int places)
{
    double expected = ThroughText(value, places);
    double got = platform::RoundAsPrinted(value, places);
    // Bytes are compared because == would accept 0.0 for -0.0 and would reject a NaN against an
    // identical NaN.
    if (std::memcmp(&expected, &got, sizeof got) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << FormatText("%.17g", value) << " to " << places << " places: text gives "
                                         << FormatText("%.17g", expected) << ", rounding gives "
                                         << FormatText("%.17g", got);
}

} // namespace

TEST(RoundAsPrinted, EqualsThePrintedRoundTripBitForBitOnAMillionRandomValues)
{
    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_int_distribution<std::uint64_t> bits;
    // Adding 0.5 before dividing by 1e6 puts the value on a tie at six places: a draw of 1 gives
    // 0.0000015.
    std::uniform_int_distribution<int> millionths(-20000000, 20000000);
    int failures = 0;
    for (int i = 0; i < 1000000 && failures < 10; ++i) {
        // Every fourth a random bit pattern, every fourth a decimal half at
        // the sixth place, the rest spread over 24 decades.
        double value = i % 4 == 3   ? std::bit_cast<double>(bits(random))
                       : i % 4 == 2 ? (millionths(random) + 0.5) / 1e6
                                    : mantissa(random) * std::pow(10.0, exponent(random));
        if (!SameBits(value, 6)) {
            ADD_FAILURE() << SameBits(value, 6).message();
            ++failures;
        }
    }
}

TEST(RoundAsPrinted, EqualsThePrintedRoundTripOnHalvesExtremesAndZeros)
{
    // 0.0000005 is a tie at six places and 4.9999999e-7 lies just below it; 4.9e-324 is the
    // smallest subnormal and 1.7976931348623157e308 the largest finite double.
    const double values[] = {0.0, -0.0, 0.0000005, -0.0000005, 0.0000015, 1.0000005, -1.0000005, 2.5e-7,
        -2.5e-7, 4.9999999e-7, 10.1234565, 12345.6789125, 999999.9999995, 1e-7, -1e-7, 1e-300, -1e-300,
        4.9e-324, 1e300, -1e300, 1.7976931348623157e308, 123456789.1234565, 8.6e9, 1e15, 0.1, 0.7, 2.675,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
    for (double value : values)
        for (int places : {0, 2, 3, 6, 9, 15, 16})
            EXPECT_TRUE(SameBits(value, places));
}

TEST(FormatFixed, WritesWhatPrintfStyleFormattingWritesForEveryWidthAndPlaces)
{
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 16);
    // A draw of 1234 becomes the tie 1.2345 when the half is added, or the whole number 1 by
    // integer division.
    std::uniform_int_distribution<int> thousandths(-2000000, 2000000);
    std::uniform_int_distribution<int> width(0, 12), places(0, 9);
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        // A third decimal halves at the third place, as typed samples are,
        // a third whole numbers.
        const double value = i % 3 == 0   ? (thousandths(random) + 0.5) / 1e3
                             : i % 3 == 1 ? double(thousandths(random) / 1000)
                                          : mantissa(random) * std::pow(10.0, exponent(random));
        const int w = width(random), p = places(random);
        const std::string expected = FormatText("%*.*f", w, p, value), got = platform::FormatFixed(value, w, p);
        if (got != expected && ++failures)
            ADD_FAILURE() << FormatText("%.17g", value) << " " << w << "." << p << ": " << got << " not " << expected;
    }
    for (double value : {0.0, -0.0, 2.675, -2.675, 1e15, -1e300, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(platform::FormatFixed(value, 8, 2), FormatText("%8.2f", value)) << value;
}

TEST(ReadStrictNumber, TakesOnlyATextThatIsOneNumber)
{
    struct Case {
        const char* text;
        // nullopt stands for a refused text; it never equals a number, so an answer of 0.0 where a
        // refusal is due fails.
        std::optional<double> value;
    };
    // Blanks around the number and leading zeros are accepted, but anything left over refuses the
    // whole text: "1,5" is refused here although ReadNumber takes its 1.
    const Case cases[] = {
        {" +0012.5 ", 12.5}, {"-1e2", -100.0}, {".5", 0.5}, {"7", 7.0},
        {"", std::nullopt},  {"  ", std::nullopt}, {"5-", std::nullopt}, {"a)10.2", std::nullopt},
        {"1,5", std::nullopt}, {"1.5 2", std::nullopt}, {"-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ReadStrictNumber(c.text), c.value) << c.text;
}
