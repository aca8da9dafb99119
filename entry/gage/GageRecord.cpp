/*
 * Turns a port's character buffer into records and into the texts that messages show. CutRecord
 * changes the caller's buffer in place and hands out at most one record per call, so a buffer
 * holding several needs repeated calls. On overflow it has the report built from the buffer before
 * emptying it. The other functions only read their input and return new strings.
 */
#include "entry/gage/GageRecord.h"

#include "platform/text/NumberText.h"

#include <algorithm>

namespace gage {
namespace {

constexpr char32_t kCr = U'\r';
constexpr char32_t kLf = U'\n';
constexpr char32_t kDc2 = 18;

// The search resumes behind the inserted text, so a replacement is not scanned again; `from` must
// not be empty. ";;;" becomes CR LF and one ";".
void ReplaceAll(Text& text, TextView from, TextView to)
{
    for (std::size_t at = text.find(from); at != Text::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::array<std::string, 3> OverflowBoxes(const Text& buffer, int port)
{
    std::array<std::string, 3> boxes;
    // Under crLfOnly a lone CR or LF ends nothing, so these positions can be other than -1 here.
    boxes[0] = platform::FormatText(
        "WARNING!\n\n More than 200 characters were received without a [CR] or [LF]. \n\n Comm Port = %d, ncr = %d, nlf = %d, nterm = %d",
        port, int(Position(buffer.find(kCr))), int(Position(buffer.find(kLf))), -1);
    boxes[1] = "Input Buffer:";
    for (long part = 0; part < 4; ++part)
        boxes[1] += "\n" + Utf8(Piece(buffer, part * 50 + 1, 50));
    boxes[2] = "Last 200 Character Codes (hex): \n";
    const std::size_t shown = std::min(buffer.size(), kMaxWaiting);
    for (std::size_t i = 0; i < shown; ++i) {
        // The code as a signed byte: 0x80 and above show as FFFFFF80 and on.
        const int code = static_cast<signed char>(buffer[i] & 0xFF);
        boxes[2] += " " + platform::FormatText(" %2X", unsigned(code));
        if ((i + 1) % 25 == 0 && i + 1 < kMaxWaiting)
            boxes[2] += "\n";
    }
    return boxes;
}

} // namespace

Cut CutRecord(Text& buffer, int port, const RecordEnd& end)
{
    Cut cut;
    if (end.semicolonPairs)
        ReplaceAll(buffer, U";;", U"\r\n");
    std::size_t at;
    if (end.crLfOnly) {
        at = buffer.find(U"\r\n");
        // The emptied buffer then falls through to the Waiting result below.
        if (at == Text::npos && buffer.find(Text{kCr, kDc2}) != Text::npos)
            buffer.clear();
    } else {
        at = buffer.find_first_of(U"\r\n");
    }
    if (at == Text::npos) {
        // Exactly 200 characters still wait; the 201st overflows.
        if (buffer.size() > kMaxWaiting) {
            cut.kind = Cut::Overflow;
            cut.overflow = OverflowBoxes(buffer, port);
            buffer.clear();
        }
        return cut;
    }
    cut.kind = Cut::Record;
    cut.record = buffer.substr(0, at);
    // "12.5\r\n" yields "12.5" and leaves "\n"; without crLfOnly, the next call cuts an empty
    // record from that.
    buffer.erase(0, at + 1);
    return cut;
}

Text Piece(TextView text, long first, long count)
{
    const long start = std::max(first, 1L) - 1;
    // substr throws for a start beyond the end, but shortens a count that is too long by itself.
    if (count < 1 || start >= long(text.size()))
        return {};
    return Text(text.substr(std::size_t(start), std::size_t(count)));
}

std::string Utf8(TextView text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Surrogates and values above 0x10FFFF have no valid UTF-8 form.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // 0xE9 becomes the bytes C3 A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string ShownBlanks(TextView text)
{
    Text shown(text);
    std::replace(shown.begin(), shown.end(), U' ', U'^');
    return Utf8(shown);
}

std::string EchoLine(TextView buffer)
{
    std::string shown = Utf8(buffer);
    // Cutting at the CR first also drops an LF behind it: "12\r\n" shows as "12[CR]".
    if (const auto cr = shown.find('\r'); cr != std::string::npos)
        shown = shown.substr(0, cr) + "[CR]";
    if (const auto lf = shown.find('\n'); lf != std::string::npos)
        shown = shown.substr(0, lf) + "[LF]";
    // Trailing blanks wipe what a longer buffer left on the screen.
    return " Comm Buffer: " + shown + (shown.empty() ? "" : "    ");
}

} // namespace gage
