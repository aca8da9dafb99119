// libFuzzer target: any bytes as a characteristic's formula text; the first
// eight bytes, when there are that many, are the value it is applied to.
// Applying, bounding and reading the pop-up word must not fail, and a
// formula that reports no effect must leave the value exactly as it was.
// Run with -dict=fuzz/formula/formula.dict.
#include "entry/formula/SampleFormula.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class FixedOperands : public formula::FormulaOperands {
public:
    double FieldValue(std::string_view upperName) override { return double(upperName.size()); }
    double TaggedSample(std::string_view key) override { return key.empty() ? 0.0 : double(key[0]); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double value = 2.5;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    const formula::SampleFormula f(std::string_view(reinterpret_cast<const char*>(data), size));
    FixedOperands operands;
    const formula::FormulaResult r = f.Apply(value, operands);
    if (!r.applied && std::memcmp(&r.value, &value, sizeof value) != 0)
        std::abort();
    f.IsReasonable(r.value);
    f.PopupMode();
    return 0;
}
