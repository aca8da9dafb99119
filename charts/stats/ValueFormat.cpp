/*
 * Turns a double into text through a document's printf format, and derives shorter forms and
 * rounded numbers from it. FormatValue checks the format first: a plain width-and-places one goes
 * to FormatFixed, the rest to FormatText, with "%f" in place of an unfit one. FigureForms starts
 * from FormatValue's text, then cuts the format apart, lowers its precision and sends each rebuilt
 * format through FormatValue again. FormattedRounding settles once, at construction, whether its
 * values can skip the text.
 */
#include "charts/stats/ValueFormat.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace stats {
namespace {

// Exactly one conversion must remain after skipping "%%". "%d", "%s", "%Lf" and a "*" width or
// precision all fail at the letter test, since each would make printf fetch something other than
// the one double passed.
bool IsOneFloatConversion(const std::string& format)
{
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        if (i < format.size() && format[i] == '%')
            continue;
        while (i < format.size() && std::strchr("-+ #0", format[i]))
            ++i;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
                ++i;
        }
        if (i < format.size() && format[i] == 'l')
            ++i;
        if (i >= format.size() || !std::strchr("fFeEgGaA", format[i]))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

// The precision of a format that is a fixed conversion and nothing else,
// or -1.
int FixedPlaces(const std::string& format)
{
    std::size_t i = 0;
    if (i >= format.size() || format[i++] != '%')
        return -1;
    while (i < format.size() && std::strchr("-+ #0", format[i]))
        ++i;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
        ++i;
    int places = 6;
    if (i < format.size() && format[i] == '.') {
        places = 0;
        // The cap keeps a long run of digits from overflowing the int while the scan still
        // consumes all of them. "%.f" has no digits and stays at 0.
        for (++i; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i)
            places = std::min(places * 10 + (format[i] - '0'), 1000);
    }
    if (i < format.size() && format[i] == 'l')
        ++i;
    // The letter must be the last character: "%7.3f" gives 3, "%7.3f mm" gives -1.
    bool fixed = i + 1 == format.size() && (format[i] == 'f' || format[i] == 'F');
    return fixed ? places : -1;
}

// A format of width and places alone ("%6.3f", "%.2f", "%f"): those two,
// the places 6 when not given.
bool IsPlainFixed(const std::string& format, int* width, int* places)
{
    std::size_t i = 1;
    // A leading 0 is the zero-padding flag and would otherwise be read as part of the width.
    if (format.size() < 2 || format[0] != '%' || format[1] == '0' || format.back() != 'f')
        return false;
    auto number = [&] {
        int n = 0;
        // Stops once n reaches 1000, so "%12345f" leaves its 5 unread, fails the end test below
        // and is left to printf.
        for (; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])) && n < 1000; ++i)
            n = n * 10 + (format[i] - '0');
        return n;
    };
    *width = number();
    *places = 6;
    if (i < format.size() && format[i] == '.') {
        ++i;
        *places = number();
    }
    return i + 1 == format.size();
}

// A format's one conversion cut into the text before it, its flags and
// width, its precision, its letter and the text after it.
struct Conversion {
    std::string before, flagsAndWidth, after;
    int places = 6;
    char letter = 'f';
};

Conversion SplitConversion(const std::string& format)
{
    // The same fallback as FormatValue's, so shorter forms match the first one; it also guarantees
    // that the search below finds a conversion.
    const std::string& f = IsOneFloatConversion(format) ? format : std::string("%f");
    std::size_t at = 0;
    while ((at = f.find('%', at)) != std::string::npos && at + 1 < f.size() && f[at + 1] == '%')
        at += 2;
    Conversion c;
    c.before = f.substr(0, at);
    std::size_t i = at + 1;
    while (i < f.size() && (std::strchr("-+ #0", f[i]) || std::isdigit(static_cast<unsigned char>(f[i]))))
        ++i;
    c.flagsAndWidth = f.substr(at + 1, i - at - 1);
    if (i < f.size() && f[i] == '.') {
        c.places = 0;
        for (++i; i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])); ++i)
            c.places = std::min(c.places * 10 + (f[i] - '0'), 1000);
    }
    if (i < f.size() && f[i] == 'l')
        ++i;
    c.letter = f[i];
    c.after = f.substr(i + 1);
    return c;
}

// The result is a format again, so the surrounding text keeps its "%%" doubled. An "l" is dropped,
// which changes nothing for a double.
std::string Rebuilt(const Conversion& c, int places, char letter)
{
    return c.before + '%' + c.flagsAndWidth + '.' + std::to_string(places) + letter + c.after;
}

} // namespace

int DigitsOf(double value)
{
    // "%.14E" shows 15 significant digits. 0.1 + 0.2 reads back from it as 0.3, so one digit is
    // enough.
    const double full = platform::ReadNumber(platform::FormatText("%.14E", value));
    for (int digits = 1; digits < 15; ++digits)
        if (platform::ReadNumber(platform::FormatText("%.*E", digits - 1, value)) == full)
            return digits;
    return 15;
}

std::vector<std::string> FigureForms(const std::string& format, double value)
{
    std::vector<std::string> forms;
    if (!std::isfinite(value))
        return forms;
    auto add = [&forms, value](const std::string& f) {
        std::string text = FormatValue(f, value);
        // Lowering the precision can leave the text unchanged, as "%.1g" and "%.0g" do; such a
        // repeat is skipped.
        if (forms.empty() || forms.back() != text)
            forms.push_back(std::move(text));
    };
    add(format);
    const Conversion c = SplitConversion(format);
    const bool exponent = std::strchr("eEaA", c.letter) != nullptr;
    for (int places = std::min(c.places, 20) - 1; places >= 0; --places)
        add(Rebuilt(c, places, exponent ? c.letter : c.letter == 'g' || c.letter == 'G' ? c.letter : 'f'));
    // 12345.678 in "%.2f" shows 7 digits and has 8, so these forms run from "1.234568E+04" to
    // "1E+04". A first form of zeros alone gives no exponent forms.
    if (!exponent)
        for (int places = std::min(SignificantDigits(forms.front()), DigitsOf(value)) - 1; places >= 0; --places)
            add(Rebuilt(c, places, 'E'));
    return forms;
}

int SignificantDigits(const std::string& form)
{
    int digits = 0;
    bool leading = true;
    for (char c : form) {
        if (c == 'e' || c == 'E')
            break;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            continue;
        // Once a nonzero digit clears the flag it stays cleared, so later zeros count.
        leading = leading && c == '0';
        digits += leading ? 0 : 1;
    }
    return digits;
}

FormattedRounding::FormattedRounding(const std::string& format) : m_Format(format), m_Places(FixedPlaces(format)) {}

double FormattedRounding::operator()(double value) const
{
    if (m_Places >= 0)
        return platform::RoundAsPrinted(value, m_Places);
    return platform::ReadNumber(FormatValue(m_Format, value));
}

std::string FormatValue(const std::string& format, double value)
{
    if (int width = 0, places = 0; IsPlainFixed(format, &width, &places))
        return platform::FormatFixed(value, width, places);
    return platform::FormatText(IsOneFloatConversion(format) ? format.c_str() : "%f", value);
}

} // namespace stats
