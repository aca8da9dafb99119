#include "reports/cpk/CpkSummary.h"

#include "document/options/OptionKeywords.h"
#include "document/options/OptionText.h"
#include "platform/text/NumberText.h"
#include "reports/cpk/CpkRow.h"

#include <cmath>
#include <string>

namespace {

namespace kw = options::keywords;

// A value exactly at the high limit counts in the middle band, so that the
// bands add up to the characteristics reported; one that is not finite has
// no band.
CpkCounters::Band BandOf(double value, const CpkBands& b)
{
    if (!std::isfinite(value))
        return CpkCounters::Undefined;
    if (value > b.high)
        return CpkCounters::AboveHigh;
    if (value >= b.middle)
        return CpkCounters::MiddleToHigh;
    if (value >= b.low)
        return CpkCounters::LowToMiddle;
    return CpkCounters::BelowLow;
}

int YieldBand(double yield)
{
    if (yield > 0.995)
        return 0;
    if (yield >= 0.98)
        return 1;
    if (yield >= 0.95)
        return 2;
    return 3;
}

} // namespace

CpkBands ReadCpkBands(const options::OptionText& options)
{
    CpkBands bands;
    const std::optional<std::string> value = options.Text(kw::kCpkGroups);
    if (!value)
        return bands;
    // The value counts only when a comma ends it, after five characters or more.
    const std::string& upper = options.Upper();
    const std::size_t end = upper.find(kw::kCpkGroups.text) + kw::kCpkGroups.text.size() + value->size();
    if (value->size() < 5 || end >= upper.size() || upper[end] != ',')
        return bands;
    const std::size_t first = value->find('/');
    const std::size_t second = first == std::string::npos ? first : value->find('/', first + 1);
    if (second == std::string::npos)
        return bands;
    bands.low = platform::ReadNumber(value->substr(0, first));
    bands.middle = platform::ReadNumber(value->substr(first + 1, second - first - 1));
    bands.high = platform::ReadNumber(value->substr(second + 1));
    return bands;
}

void CpkCounters::Count(const stats::CpkCharResult& r, bool attribute, const CpkBands& bands)
{
    ++reported;
    if (attribute) {
        const bool noYield = r.totalPieces > 0.0 && !std::isfinite(r.cpk);
        if (r.undefined || noYield)
            ++cpk[Undefined];
        if (r.totalPieces > 0.0 && !noYield)
            ++yield[std::size_t(YieldBand(r.cpk))];
        return;
    }
    if (r.undefined || CpkUndefined(r)) {
        ++cp[Undefined];
        ++cpk[Undefined];
        return;
    }
    ++cp[r.oneSided ? Undefined : BandOf(r.cp, bands)];
    ++cpk[BandOf(r.cpk, bands)];
}
