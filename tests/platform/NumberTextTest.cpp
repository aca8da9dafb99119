#include "platform/text/NumberText.h"
#include "tests/platform/CommaLocale.h"

#include <clocale>
#include <string>
#include <gtest/gtest.h>

using platform::FormatText;
using platform::ReadNumber;

struct ReadCase {
    const char* text;
    double value;
    std::size_t consumed;
};

TEST(ReadNumber, ReadsTheLeadingNumberAsAtofDoes)
{
    const ReadCase cases[] = {
        {"12.5abc", 12.5, 4},  {"  -3e2", -300.0, 6}, {"0x10", 0.0, 1},   {"inf", 0.0, 0},
        {"nan", 0.0, 0},       {"", 0.0, 0},          {".5", 0.5, 2},     {"5.", 5.0, 2},
        {"1e", 1.0, 1},        {"1e+", 1.0, 1},       {"+7", 7.0, 2},     {"-.25x", -0.25, 4},
        {".", 0.0, 0},         {"-", 0.0, 0},         {"2.5E-1", 0.25, 6}, {"\t 42,5", 42.0, 4},
    };
    for (const auto& c : cases) {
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
