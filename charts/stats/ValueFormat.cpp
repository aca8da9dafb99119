#include "charts/stats/ValueFormat.h"

#include "platform/text/NumberText.h"

#include <cctype>
#include <cstring>

namespace stats {
namespace {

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

} // namespace

std::string FormatValue(const std::string& format, double value)
{
    return platform::FormatText(IsOneFloatConversion(format) ? format.c_str() : "%f", value);
}

} // namespace stats
