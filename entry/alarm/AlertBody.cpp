/*
 * Builds the HTML text of the out-of-control e-mail as one string from values the caller has
 * gathered. AlertEmailBody joins a fixed head and banner, a table that identifies the subgroup, a
 * table of limits and a fixed tail. Free texts pass through Escaped before they reach a row,
 * numbers through stats::FormatValue; the row helpers add markup only.
 */
#include "entry/alarm/AlertBody.h"

#include "charts/stats/ValueFormat.h"
#include "entry/alarm/PlainText.h"
#include "platform/text/NumberText.h"

namespace ooc {
namespace {

// The FONT and CENTER elements opened here stay open around both tables until kTail closes them,
// so the two texts must change together.
const char kHead[] =
    "<HTML><HEAD></HEAD><BODY BGCOLOR=LemonChiffon TOPMARGIN=3><FONT SIZE=3 COLOR=Black FACE=TimesNewRoman>"
    "<CENTER><HR SIZE=3 COLOR=Wheat>";
const char kBanner[] =
    "<TABLE BORDER=2 Cellpadding=5 Cellspacing=1><TR><TD BGCOLOR=YELLOW><CENTER><B>Out-of-Control Alert:"
    "<HR SIZE=1 width='60%' COLOR=Black>One of your processes has gone Out-of-Control. </B> </CENTER></TD> "
    "</TR> </TABLE><BR>";
const char kTail[] = "</FONT><HR SIZE=3 COLOR=Wheat><BR><BR></CENTER></BODY></HTML>";
const char kEnd[] = "</TABLE><BR>";
const char kCrLf[] = "\r\n";
const char kPassed[] = " &nbsp; &nbsp; ";
const char kOut[] = "<FONT COLOR=RED> <B> &nbsp; OUT! &nbsp; </B> </FONT>";
const char kUnilateral[] = " Unilat.";
const char kDeptSeparator[] = " ---- ";

// The length of the UTF-8 sequence that `lead` starts, 0 for a byte that
// starts none.
int SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF5)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 0;
    // 80 to BF are continuation bytes, and C0 and C1 could only start overlong forms, so all of
    // these give 0.
    return lead >= 0xC2 ? 2 : 0;
}

// The body is declared us-ascii: the markup characters and every character
// beyond ASCII go in as references, control characters as blanks.
std::string Escaped(const std::string& raw)
{
    const std::string text = BlankControls(raw);
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&': escaped += "&amp;"; continue;
        case '<': escaped += "&lt;"; continue;
        case '>': escaped += "&gt;"; continue;
        case '"': escaped += "&quot;"; continue;
        }
        if (c < 0x80) {
            escaped += char(c);
            continue;
        }
        const int length = SequenceLength(c);
        // The mask strips the length bits from the lead byte: 1F, 0F or 07 for lengths 2, 3 and 4.
        // For the bytes C3 A9 it leaves 3, and the loop then makes 3 * 64 + 41 = 233, the number
        // of the reference.
        unsigned long code = c & (0x7F >> length);
        int taken = 1;
        while (taken < length && i + taken < text.size() && (text[i + taken] & 0xC0) == 0x80)
            code = code << 6 | (text[i + taken++] & 0x3F);
        // A stray or cut sequence costs one question mark for its first byte; i stays there, so
        // the bytes after it are examined by themselves.
        if (length == 0 || taken < length) {
            escaped += '?';
            continue;
        }
        escaped += "&#" + std::to_string(code) + ';';
        i += std::size_t(length - 1);
    }
    return escaped;
}

std::string IdentityRow(const char* label, const std::string& value)
{
    return std::string("<TR><TD align=Right><B>") + label + "</TD> <TD> " + value + " </TD></TR>" + kCrLf;
}

std::string SpecRow(const char* label, const std::string& value)
{
    return std::string("<TR BGCOLOR=LightSkyBlue><TD>") + label + "</TD> <TD>" + value + "</TD></TR>" + kCrLf;
}

std::string LimitRow(const char* label, bool failed, const std::string& value)
{
    return std::string("<TR BGCOLOR=Yellow><TD>") + label + ": " + (failed ? kOut : kPassed) + " </TD> <TD>" +
           value + "</TD></TR>" + kCrLf;
}

std::string IdentityTable(const AlertValues& v)
{
    const std::size_t cut = v.characteristicKey.find(kDeptSeparator);
    const std::string name = v.characteristicKey.substr(0, cut);
    // sizeof counts the closing NUL, so 6 characters are skipped: "Bore ---- Mill" is cut at 4 and
    // the department starts at 10. Without a separator the whole key is the name and the
    // department stays empty.
    const std::string dept =
        cut == std::string::npos ? std::string() : v.characteristicKey.substr(cut + sizeof kDeptSeparator - 1);
    const std::string calcs = v.fmtCalcs;
    std::string table = "<TABLE BORDER=0 Cellpadding=1 Cellspacing=1>";
    table += IdentityRow("Station Name:   ", Escaped(v.stationName));
    table += IdentityRow("Part Number:    ", Escaped(v.partNumber));
    table += IdentityRow("Description:    ", Escaped(v.partDescription));
    table += IdentityRow("Characteristic: ", Escaped(name));
    table += IdentityRow("Dept / Process: ", Escaped(dept));
    table += std::string("<TR><TD align=Center ColSpan=2><HR><B>Last Subgroup Collected </TD> </TR>") + kCrLf;
    table += IdentityRow(" Average:  ", stats::FormatValue(calcs, platform::ReadNumber(v.averageText)));
    table += IdentityRow(" Range:    ", stats::FormatValue(calcs, platform::ReadNumber(v.rangeText)));
    return table + kEnd;
}

std::string LimitsTable(const AlertValues& v)
{
    // Unilateral 1 turns the spread into -2.0, which marks the lower limit as "Unilat."; 2 turns
    // it into -1.0, which marks the upper one. A target of 0.0 is then marked the same way, while
    // any other target is printed.
    double spread = v.usl - v.lsl;
    if (v.unilateral == 1)
        spread = -2.0;
    else if (v.unilateral == 2)
        spread = -1.0;
    auto spec = [&v](double value, bool unilateral) {
        return unilateral ? std::string(kUnilateral) : stats::FormatValue(v.fmtSpecs, value);
    };
    // A limit that is not set leaves its cell empty instead of showing a number.
    auto calc = [&v](const std::optional<double>& value) {
        return value ? stats::FormatValue(v.fmtCalcs, *value) : std::string();
    };
    std::string table = "<TABLE BORDER=1 Cellpadding=3 Cellspacing=1>";
    table += SpecRow("Upper Spec Limit: ", spec(v.usl, spread == -1.0));
    table += SpecRow("Target:           ", spec(v.target, spread < 0.0 && v.target == 0.0));
    table += SpecRow("Lower Spec Limit: ", spec(v.lsl, spread == -2.0));
    table += LimitRow("UCLx", v.failed[kHighAverage], calc(v.limits.uclx));
    table += LimitRow("LCLx", v.failed[kLowAverage], calc(v.limits.lclx));
    table += LimitRow("UCLr", v.failed[kHighRange], calc(v.limits.uclr));
    table += LimitRow("LCLr", v.failed[kLowRange], calc(v.limits.lclr));
    return table + kEnd;
}

} // namespace

std::string AlertEmailBody(const AlertValues& values)
{
    // One std::string is needed at the front, because two char arrays cannot be joined with +.
    return kHead + std::string(kBanner) + IdentityTable(values) + LimitsTable(values) + kTail;
}

} // namespace ooc
