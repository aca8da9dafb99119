// Reading the line settings text of a serial port.
#include "platform/serial/CommSettings.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Valid {
    const char* text;
    CommSettings expected;
};

// Each parity, each length from 5 to 8 data bits and each of the three stop bit settings appears
// at least once. The parity letter is taken in either case ("n" and " N " both give None), and
// blanks around a field are dropped.
TEST(CommSettings, ValidTextsGiveTheirLineSettings)
{
    const Valid cases[] = {
        {"9600,n,8,1", {9600, CommParity::None, 8, CommStopBits::One}},
        {"4800,E,7,2", {4800, CommParity::Even, 7, CommStopBits::Two}},
        {"1200,o,7,1", {1200, CommParity::Odd, 7, CommStopBits::One}},
        {"300,M,5,1.5", {300, CommParity::Mark, 5, CommStopBits::OneAndHalf}},
        {"19200,s,6,1", {19200, CommParity::Space, 6, CommStopBits::One}},
        {" 2400 , N , 8 , 1 ", {2400, CommParity::None, 8, CommStopBits::One}},
        {"115200,n,8,1", {115200, CommParity::None, 8, CommStopBits::One}},
    };
    for (const Valid& c : cases) {
        const auto parsed = ParseCommSettings(c.text);
        // ASSERT, not EXPECT: the next line dereferences the optional, which must hold a value by
        // then.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(CommSettings, MalformedTextsAreRefused)
{
    // Nearly every text departs from a valid one in a single way: too few or too many fields, a
    // parity field that is unknown or longer than one letter, data bits just outside 5 to 8, stop
    // bits of 0 or 3. The rates include zero, a negative, a fraction, letters O for zeros and a
    // number too large for 32 bits.
    const char* cases[] = {
        "", "9600", "9600,n,8", "9600,n,8,1,x", "9600,x,8,1", "9600,no,8,1", "9600,n,9,1",
        "9600,n,4,1", "9600,n,8,3", "9600,n,8,0", "0,n,8,1", "-9600,n,8,1", "96OO,n,8,1",
        "9600.5,n,8,1", "9600;n;8;1", "99999999999,n,8,1",
    };
    for (const char* text : cases)
        EXPECT_FALSE(ParseCommSettings(text).has_value()) << '"' << text << '"';
}

// The text written back reads as the same settings, in the stored form.
TEST(CommSettings, SettingsAreWrittenAsTheyAreRead)
{
    const std::pair<const char*, const char*> cases[] = {
        {"4800,e,7,1", "4800,E,7,1"},       {" 19200 , N , 8 , 2 ", "19200,N,8,2"},
        {"300,m,5,1.5", "300,M,5,1.5"},     {"115200,o,6,1", "115200,O,6,1"},
        {"1200,S,8,1", "1200,S,8,1"},
    };
    for (const auto& [text, written] : cases) {
        const auto parsed = ParseCommSettings(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(FormatCommSettings(*parsed), written) << text;
    }
}

} // namespace
