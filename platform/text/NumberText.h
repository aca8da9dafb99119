#pragma once
// The one way numbers are read from and written to text: files, fields, SQL
// and the wire. Both ignore the user's locale (the decimal point is always ".").
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads the number at the start of `text` as the C library's atof does:
// leading white space, an optional sign, digits with an optional ".", an
// optional exponent. Stops at the first character that does not belong;
// no hexadecimal, no "inf" or "nan". Gives 0 when no number starts the text.
// `consumed`, when given, receives the number of characters read (0 for none).
double ReadNumber(std::string_view text, std::size_t* consumed = nullptr);

// ReadNumber's number as an int, cut toward zero and held within the int
// range: a count or a date part read from any text, however long its
// digits, converts safely.
int ReadInteger(std::string_view text);

// The whole text, blanks around it aside, read as one number by ReadNumber's
// rules; nothing for an empty text or one with anything else in it ("5-",
// "a)10.2").
std::optional<double> ReadStrictNumber(std::string_view text);

// printf-style formatting in the C locale ("%6.3f", "%d", "%#6.2f", "%s" ...).
// Fixed-point conversions round a tie half away from zero on the number's
// shortest decimal form, so 2.675 with "%.2f" gives "2.68" as the user typed it.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// FormatText("%*.*f", width, places, value), without printf for the finite
// values a page lists by the thousand.
std::string FormatFixed(double value, int width, int places);

// The number that FormatText("%.<places>f") writes and ReadNumber reads back,
// bit for bit (signed zeros, infinities read back as 0), without the text:
// statistics round every sample this way, as the display does.
double RoundAsPrinted(double value, int places);

} // namespace platform
