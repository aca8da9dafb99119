#include "entry/gage/GageMatch.h"

#include "document/options/OptionText.h"
#include "platform/text/NumberText.h"

#include <algorithm>

namespace gage {
namespace {

constexpr int kFieldPositions = 700;
const Text kMark = U"##";

bool ReadingListMode(const GageGuest& guest)
{
    const options::OptionText formula(guest.mathFormula);
    return formula.Has("@MAXTRUE4") || formula.Has("@MAX2");
}

bool StartsWith(TextView text, TextView prefix) { return text.substr(0, prefix.size()) == prefix; }

Text AsText(const std::string& ascii) { return Text(ascii.begin(), ascii.end()); }

// "A1##Operator##Smith##": the reading is the text Smith for the field
// Operator. The trace shows where the three marks were found.
void ScanTraceability(const Text& record, GuestMatch& m)
{
    const std::size_t a = record.find(kMark);
    long b = -99, c = -99;
    Text afterFirst, afterSecond;
    if (a != Text::npos) {
        afterFirst = record.substr(a + 2);
        b = Position(afterFirst.find(kMark));
        if (b >= 0) {
            afterSecond = afterFirst.substr(std::size_t(b) + 2);
            c = Position(afterSecond.find(kMark));
        }
    }
    m.trace.push_back(platform::FormatText("Traceabilty ## Scan Results = %d, %d, %d.", int(Position(a)), int(b), int(c)));
    if (a != Text::npos && b >= 0 && c >= 0) {
        m.reading.traceability = true;
        m.reading.fieldName = afterFirst.substr(0, std::size_t(b));
        m.reading.text = afterSecond.substr(0, std::size_t(c));
    }
}

// Characters outside ASCII end the number, as any other letter does.
std::string Narrow(TextView text)
{
    std::string narrow;
    for (char32_t c : text)
        narrow += c < 0x80 ? char(c) : '\x7F';
    return narrow;
}

} // namespace

Text SampleText(TextView record, int pos, int len)
{
    Text text;
    if (pos < kFieldPositions) {
        text = Piece(record, pos, len);
    } else {
        // Field n starts after the (n - 1)-th comma; with fewer commas the
        // text starts after the last one.
        text = Piece(record, 1, len);
        long comma = -1;
        for (long n = long(pos) - kFieldPositions - 1; n > 0; --n) {
            const std::size_t next = record.find(U',', std::size_t(comma + 1));
            if (next == Text::npos)
                break;
            comma = long(next);
        }
        if (comma >= 0)
            text = Piece(record, comma + 2, len);
    }
    const std::size_t first = text.find_first_not_of(U" \t\r\n\v\f");
    text.erase(0, first == Text::npos ? text.size() : first);
    // "- 3" reads -3; blanks after a sign before anything but a number stay,
    // so that no zero of them makes a reading.
    if (text.size() >= 3 && (text[0] == U'+' || text[0] == U'-')) {
        const std::size_t after = text.find_first_not_of(U' ', 1);
        const auto isDigit = [&](std::size_t i) { return i < text.size() && text[i] >= U'0' && text[i] <= U'9'; };
        if (isDigit(after) || (after < text.size() && text[after] == U'.' && isDigit(after + 1)))
            std::fill(text.begin() + 1, text.begin() + std::ptrdiff_t(after), U'0');
    }
    return text;
}

double SampleValue(TextView text)
{
    return platform::ReadNumber(Narrow(text));
}

// The same reading of the text as SampleValue's: what passes is exactly the
// number stored.
bool StartsWithNumber(TextView text)
{
    std::size_t consumed = 0;
    platform::ReadNumber(Narrow(text), &consumed);
    return consumed > 0;
}

GuestMatch MatchGuest(const Text& record, int index, const GageGuest& guest, Dp3State dp3)
{
    GuestMatch m;
    const long length = long(record.size());
    if ((guest.minLen > 0 && length < guest.minLen) || (guest.maxLen > 0 && length > guest.maxLen)) {
        m.kind = GuestMatch::WrongLength;
        m.trace.push_back(platform::FormatText("Wrong Length. Rec Length=%d, range = %d to %d", int(length),
                                               guest.minLen, guest.maxLen));
        return m;
    }
    const bool readingList = ReadingListMode(guest);
    Text piece = guest.idPos >= 1 ? Piece(record, guest.idPos, readingList ? 2 : guest.idLen) : guest.gageId;
    if (dp3.on) {
        if (StartsWith(record, U"Y03")) {
            dp3.gageId = Piece(record, 4, 2);
            piece = U"***";
            m.dp3Header = true;
        } else if (StartsWith(record, U"Y02") && piece == U"  ") {
            piece = dp3.gageId;
        }
    }
    GageReading& r = m.reading;
    r.guest = index;
    r.key = guest.key;
    r.port = guest.port;
    r.record = record;
    bool matched = false;
    // A reading list names its readings "~" and two characters each: the
    // gage ID ~A1~A2~B1~B2 takes B1 as Reading3. A piece cut short by the
    // record's end names no reading.
    if (readingList && piece.size() == 2) {
        if (const std::size_t at = guest.gageId.find(U"~" + piece); at != Text::npos) {
            matched = true;
            r.traceability = true;
            r.fieldName = AsText(platform::FormatText("Reading%d", int(at / 3 + 1)));
            r.text = Piece(record, guest.samplePos, guest.sampleLen);
        }
    }
    if (!matched && piece != guest.gageId)
        return m;
    m.kind = GuestMatch::Matched;
    const std::string id = Utf8(guest.gageId);
    m.trace.push_back(platform::FormatText("GageID (%s) Matches for Guest #%d!", id.c_str(), index + 1));
    ScanTraceability(record, m);
    if (!r.traceability) {
        r.text = SampleText(record, guest.samplePos, guest.sampleLen);
        r.value = SampleValue(r.text);
        m.trace.push_back(platform::FormatText("GageID (%s) Matches for Guest #%d!  Value = %f", id.c_str(), index + 1,
                                               r.value));
    }
    return m;
}

} // namespace gage
