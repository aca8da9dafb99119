#include "platform/text/NumberText.h"

#include <cctype>
#include <cmath>
#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <locale.h>

namespace platform {
namespace {

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the leading number of `s` after `start`, in atof's grammar
// without hexadecimal and infinities; 0 when there is none.
std::size_t NumberSpan(std::string_view s, std::size_t start)
{
    std::size_t i = start;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) { ++i; ++digits; }
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            i = j;
        }
    }
    return i - start;
}

// Rounds the decimal text of `value` (its shortest round-trip form) to
// `precision` places, a tie going away from zero, and gives the double
// nearest that decimal. Printing the result with the same precision then
// shows the decimally rounded digits.
double RoundDecimal(double value, int precision)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc() || precision > 30)
        return value;
    std::string_view sci(buf, res.ptr - buf);
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (IsDigit(c)) digits += c;
    int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    // digits d0 d1 d2 ... stand for d0.d1d2... x 10^exponent; keep the
    // digits up to 10^-precision.
    long keep = static_cast<long>(exponent) + 1 + precision;
    if (keep >= static_cast<long>(digits.size()))
        return value;  // nothing to round away
    if (keep < 0)
        return negative ? -0.0 : 0.0;
    bool up = digits[keep] >= '5';
    std::string kept = digits.substr(0, keep);
    if (up) {
        long i = keep - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) ++kept[i];
        else { kept.insert(kept.begin(), '1'); ++exponent; ++keep; }
    }
    if (kept.empty())
        kept = "0";
    std::string text = (negative ? "-0." : "0.") + kept + "e" + std::to_string(exponent + 1);
    return strtod_l(text.c_str(), nullptr, CLocale());
}

// Formats one `conversion` (from "%" to its letter) with the next argument.
void FormatOne(std::string& out, const std::string& conversion, char conv, char length, va_list& args)
{
    char buf[512];
    locale_t old = uselocale(CLocale());
    int n = 0;
    switch (conv) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
        if (length == 'L')
            n = std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, long long));
        else if (length == 'l')
            n = std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, long));
        else
            n = std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, int));
        break;
    case 'f': case 'F': {
        double v = va_arg(args, double);
        std::size_t dot = conversion.find('.');
        int precision = dot == std::string::npos ? 6 : std::atoi(conversion.c_str() + dot + 1);
        n = std::snprintf(buf, sizeof buf, conversion.c_str(), RoundDecimal(v, precision));
        break;
    }
    case 'e': case 'E': case 'g': case 'G':
        n = std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, double));
        break;
    case 's': {
        const char* s = va_arg(args, const char*);
        int size = std::snprintf(nullptr, 0, conversion.c_str(), s ? s : "(null)");
        std::string big(static_cast<std::size_t>(size) + 1, '\0');
        std::snprintf(big.data(), big.size(), conversion.c_str(), s ? s : "(null)");
        big.resize(static_cast<std::size_t>(size));
        out += big;
        uselocale(old);
        return;
    }
    case 'p':
        n = std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, void*));
        break;
    default:
        out += conversion;
        uselocale(old);
        return;
    }
    uselocale(old);
    if (n > 0)
        out.append(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

// The printed round trip of `value`, through the text.
double RoundThroughText(double value, int places)
{
    return ReadNumber(FormatText("%.*f", places, value));
}

} // namespace

double RoundAsPrinted(double value, int places)
{
    // value * 10^places is rounded to the nearest integer directly when it
    // lies clearly away from a half: the product's error and the distance
    // between the double and its shortest decimal form (which FormatText
    // rounds) are both far below the margin. Near a half, for large or
    // non-finite values, and for many places, the text decides.
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
                                        1e13, 1e14, 1e15};
    if (places < 0 || places > 15 || !std::isfinite(value))
        return RoundThroughText(value, places);
    const double scale = kScale[places];
    const double scaled = value * scale;
    const double magnitude = std::fabs(scaled);
    if (!(magnitude < 0x1p50))
        return RoundThroughText(value, places);
    const double margin = magnitude * 0x1p-48 + 0x1p-1000;
    // Below 2^50, adding and taking away 2^52 rounds to the nearest integer
    // exactly, without a call into the maths library.
    const double nearest = (magnitude + 0x1p52) - 0x1p52;
    if (0.5 - std::fabs(magnitude - nearest) <= margin)
        return RoundThroughText(value, places);
    const double whole = std::copysign(nearest, scaled);
    return whole == 0.0 ? std::copysign(0.0, value) : whole / scale;
}

double ReadNumber(std::string_view text, std::size_t* consumed)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    std::size_t len = NumberSpan(text, start);
    if (consumed)
        *consumed = len ? start + len : 0;
    if (len == 0)
        return 0.0;
    std::string number(text.substr(start, len));
    return strtod_l(number.c_str(), nullptr, CLocale());
}

std::string FormatText(const char* format, ...)
{
    std::string out;
    va_list args;
    va_start(args, format);
    for (const char* p = format; *p; ++p) {
        if (*p != '%') { out += *p; continue; }
        if (p[1] == '%') { out += '%'; ++p; continue; }
        std::string conversion = "%";
        const char* q = p + 1;
        while (*q && std::strchr("-+ #0", *q)) conversion += *q++;
        auto number = [&] {
            if (*q == '*') { conversion += std::to_string(va_arg(args, int)); ++q; return; }
            while (IsDigit(*q)) conversion += *q++;
        };
        number();
        if (*q == '.') { conversion += *q++; number(); }
        char length = 0;
        while (*q == 'l' || *q == 'h' || *q == 'z') {
            length = (*q == 'l' && length == 'l') ? 'L' : (*q == 'h' ? length : 'l');
            conversion += *q++;
        }
        if (!*q) { out += conversion; break; }
        conversion += *q;
        FormatOne(out, conversion, *q, length, args);
        p = q;
    }
    va_end(args);
    return out;
}

int ReadInteger(std::string_view text)
{
    const double value = ReadNumber(text);
    return int(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

std::string FormatFixed(double value, int width, int places)
{
    if (!std::isfinite(value) || places < 0 || places > 17 || width < 0 || width > 64)
        return FormatText("%*.*f", width, places, value);
    // The shortest digits d0 d1 ... of d0.d1... x 10^exponent, rounded half
    // up at the last place kept as FormatText rounds them.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    std::string_view sci(buf, std::size_t(end - buf));
    const bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    const std::size_t e = sci.find('e');
    std::string_view power = sci.substr(e + 1);
    if (!power.empty() && power.front() == '+')
        power.remove_prefix(1);
    int exponent = 0;
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    char digits[24];
    int count = 0;
    for (char c : sci.substr(0, e))
        if (IsDigit(c))
            digits[count++] = c;
    int keep = exponent + 1 + places;
    // A double holds 15 decimal digits whatever their value: with more,
    // printf of the rounded number decides.
    if (keep > 15)
        return FormatText("%*.*f", width, places, value);
    if (keep < 0) {
        count = 0;
    } else if (keep < count) {
        const bool up = digits[keep] >= '5';
        count = keep;
        int i = count - 1;
        for (; up && i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        if (up && i >= 0) {
            ++digits[i];
        } else if (up) {
            std::memmove(digits + 1, digits, std::size_t(count));
            digits[0] = '1';
            ++count;
            ++exponent;
        }
    }
    const int point = exponent + 1;  // digits before the decimal point
    auto digit = [&](int at) { return at >= 0 && at < count ? digits[at] : '0'; };
    std::string number = negative ? "-" : "";
    if (point <= 0)
        number += '0';
    for (int at = 0; at < point; ++at)
        number += digit(at);
    if (places > 0)
        number += '.';
    for (int at = point; at < point + places; ++at)
        number += digit(at);
    return std::string(width > int(number.size()) ? std::size_t(width) - number.size() : 0, ' ') + number;
}

std::optional<double> ReadStrictNumber(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::size_t consumed = 0;
    const double value = ReadNumber(text, &consumed);
    if (text.empty() || consumed != text.size())
        return std::nullopt;
    return value;
}

} // namespace platform
