// The e-mail body against golden files.
#include "entry/alarm/AlertBody.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the line ends byte for byte. A golden file that can't be opened yields an
// empty string, so the comparison fails instead of passing unnoticed.
std::string Golden(const char* name)
{
    std::ifstream in(std::string(ALARM_GOLDEN_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(AlertBody, EscapedNamesWholeNumbersAndTheFailedLimitsMarked)
{
    ooc::AlertValues v;
    v.stationName = "Line & Cell 2";
    v.partNumber = "P-100";
    v.partDescription = "Gear <B> & \"Co\"";
    v.characteristicKey = "Bore ---- Line 2";
    v.averageText = "1.7325";
    v.rangeText = "0.100";
    v.usl = 10.5;
    v.target = 10.0;
    v.lsl = 9.5;
    // With "%.4f" the first limit prints 301 digits before the decimal point, so the body must
    // hold far longer numbers than usual.
    v.limits = {1e300, 1.4, 0.05, 0.0};
    v.fmtSpecs = "%.3f";
    v.fmtCalcs = "%.4f";
    // The flags have their own order, not that of the limits, and are taken as given: low average
    // is set although 1.7325 lies above 1.4.
    v.failed = {true, false, false, true}; // high range, low average
    EXPECT_EQ(ooc::AlertEmailBody(v), Golden("alert-body.html"));
}

TEST(AlertBody, AnUpperOnlyCharacteristicShowsUnilateralLowerLimitAndTarget)
{
    ooc::AlertValues v;
    v.stationName = "S1";
    v.partNumber = "P-7";
    v.partDescription = "Shaft";
    v.characteristicKey = "Runout";
    v.averageText = "0.02";
    v.rangeText = "0.01";
    v.usl = 0.05;
    v.unilateral = 1;
    v.limits = {0.015, 0.0, 0.03, 0.0};
    v.fmtSpecs = "%.3f";
    v.fmtCalcs = "%.4f";
    v.failed = {false, false, true, false};
    EXPECT_EQ(ooc::AlertEmailBody(v), Golden("alert-body-upper-only.html"));
}

TEST(AlertBody, ALowerOnlyCharacteristicShowsUnilateralUpperLimit)
{
    ooc::AlertValues v;
    v.lsl = 2.0;
    // Unlike the upper-only case, a lower-only characteristic still shows its target.
    v.target = 3.0;
    v.unilateral = 2;
    v.fmtSpecs = "%.1f";
    v.fmtCalcs = "%.1f";
    const std::string body = ooc::AlertEmailBody(v);
    EXPECT_NE(body.find("<TD>Upper Spec Limit: </TD> <TD> Unilat.</TD>"), std::string::npos);
    EXPECT_NE(body.find("<TD>Target:           </TD> <TD>3.0</TD>"), std::string::npos);
    EXPECT_NE(body.find("<TD>Lower Spec Limit: </TD> <TD>2.0</TD>"), std::string::npos);
}

TEST(AlertBody, CharactersBeyondAsciiGoInAsReferences)
{
    ooc::AlertValues v;
    // The UTF-8 sequences decode to U+00D8, U+2013 and U+1F527, decimal 216, 8211 and 128295. The
    // byte FF can't occur in UTF-8 and becomes a question mark.
    v.partDescription = "Zahnrad \xC3\x98 12 \xE2\x80\x93 \xF0\x9F\x94\xA7 \xFF";
    v.fmtSpecs = v.fmtCalcs = "%.1f";
    EXPECT_NE(ooc::AlertEmailBody(v).find("<TD> Zahnrad &#216; 12 &#8211; &#128295; ? </TD>"), std::string::npos);
}

} // namespace
