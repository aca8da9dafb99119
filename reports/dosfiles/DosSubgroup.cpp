#include "reports/dosfiles/DosSubgroup.h"

#include "document/options/OptionText.h"
#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"
#include "reports/dosfiles/DosText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSecondsPerDay = 24 * 3600;

// A whole number of one to four digits and nothing else.
std::optional<int> Digits(std::string_view text)
{
    if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    return DosInteger(text);
}

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The text without its trailing blanks: the padding of its fixed width.
std::string Value(const std::string& bytes)
{
    std::string text = DosText(bytes);
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    return text;
}

int DaysIn(int month, int year)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The month or day at the front of `text`: one or two characters before a
// '-' or '/', which go with it. Nothing when they are no number, or when no
// separator stands there (the text is then left as it is).
std::optional<int> TakeDatePart(std::string& text)
{
    std::size_t sep = std::string::npos;
    if (text.size() > 1 && (text[1] == '-' || text[1] == '/'))
        sep = 1;
    else if (text.size() > 2 && (text[2] == '-' || text[2] == '/'))
        sep = 2;
    if (sep == std::string::npos)
        return std::nullopt;
    const std::optional<int> part = Digits(std::string_view(text).substr(0, sep));
    text.erase(0, sep + 1);
    return part;
}

// A decoded number read strictly; nothing, with the row marked, when it is
// no number or too large for a double (1E999 reads as infinite).
std::optional<double> Strict(std::string_view text, DosSubgroupRow& row)
{
    const std::optional<double> value = platform::ReadStrictNumber(text);
    if (!value || !std::isfinite(*value)) {
        row.invalidated = true;
        row.unreadable = true;
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string DosSubgroupRow::DateText() const
{
    return platform::FormatText("%02d/%02d/%04d", month, day, year);
}

std::string DosSubgroupRow::TimeText() const
{
    return platform::FormatText("%02d:%02d:%02d", hour, minute, second);
}

DosSubgroupRow DosSubgroupReader::Read(const DosRecord& record)
{
    DosSubgroupRow row;
    ReadDate(record, row);
    row.invalidated = row.invalidated || record.ShiftMarksInvalid() || (record.HasOwnYear() && record.OwnMarkInvalid());
    ReadTime(record, row);
    if (m_layout.attribute)
        ReadItems(record, row);
    else
        ReadSamples(record, row);
    // A subgroup that is not written leaves its time free.
    if (!row.empty)
        Place(row);
    row.shift = Value(record.ShiftText());
    for (const std::string& value : record.TraceValues(m_layout.traceColumns))
        row.trace.push_back(Value(value));
    return row;
}

void DosSubgroupReader::ReadDate(const DosRecord& record, DosSubgroupRow& row)
{
    std::string text = record.DateText() + (record.HasOwnYear() ? record.YearText() : "-93");
    std::erase(text, ' ');
    text = std::string(DosTrim(text)) + "/";
    const std::optional<int> month = TakeDatePart(text);
    const std::optional<int> day = TakeDatePart(text);
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    const std::optional<int> year = text.empty() ? 1993 : Digits(text);
    if (!month || !day || !year) {
        row.invalidated = true;
        row.unreadable = true;
    }
    row.month = month.value_or(m_month);
    row.day = day.value_or(m_day);
    row.year = year.value_or(1993);
    if (row.month < 1 || row.month > 12)
        row.month = 1;
    if (row.day < 1 || row.day > 31)
        row.day = 1;
    if (row.year >= 0 && row.year <= 99)
        row.year = platform::FullYear(row.year);
    // A day its month does not have (2/30) would be refused as no date.
    if (row.day > DaysIn(row.month, row.year)) {
        row.day = DaysIn(row.month, row.year);
        row.invalidated = true;
        row.unreadable = true;
    }
    m_month = row.month;
    m_day = row.day;
}

// The hour and minute of the record; a blank time, or one that cannot be
// read, takes the previous subgroup's.
void DosSubgroupReader::ReadTime(const DosRecord& record, DosSubgroupRow& row)
{
    const std::string raw = record.TimeText();
    const std::string_view text = DosTrim(raw);
    std::optional<int> hour, minute;
    const std::size_t colon = text.find(':');
    if (text.empty()) {
        hour = m_rawHour;
        minute = m_rawMinute;
    } else if (colon == std::string_view::npos) {
        if ((hour = Digits(text)))
            hour = std::min(*hour, 23);
        minute = 0;
    } else if (colon > 0) {
        hour = Digits(text.substr(0, colon));
        minute = Digits(text.substr(colon + 1));
    }
    if (!hour || !minute || *hour > 23 || *minute > 59) {
        row.invalidated = true;
        row.unreadable = true;
        hour = m_rawHour;
        minute = m_rawMinute;
    }
    int h = *hour;
    RepairAfternoon(row, h);
    row.hour = h;
    row.minute = *minute;
    m_rawHour = h;
    m_rawMinute = row.minute;
}

// Within one date, an hour before noon that is earlier than the previous
// subgroup's means the afternoon: from then on, for the rest of that date,
// hours before noon get 12 added.
void DosSubgroupReader::RepairAfternoon(const DosSubgroupRow& row, int& hour)
{
    const std::tuple<int, int, int> date{row.year, row.month, row.day};
    if (m_date != date) {
        m_afternoon = false;
    } else if (hour < 12) {
        m_afternoon = m_afternoon || hour < m_hour;
        if (m_afternoon)
            hour += 12;
    }
    m_date = date;
    m_hour = hour;
}

// A time already given in the table moves on to the next free second of its
// date; a row that finds none before midnight is not placed.
void DosSubgroupReader::Place(DosSubgroupRow& row)
{
    const int date = row.year * 10000 + row.month * 100 + row.day;
    int second = row.hour * 3600 + row.minute * 60;
    while (second < kSecondsPerDay && m_taken.contains({date, second}))
        ++second;
    if (second == kSecondsPerDay) {
        row.unplaced = true;
        return;
    }
    row.moved = second != row.hour * 3600 + row.minute * 60;
    m_taken.insert({date, second});
    row.hour = second / 3600;
    row.minute = second / 60 % 60;
    row.second = second % 60;
}

void DosSubgroupReader::ReadSamples(const DosRecord& record, DosSubgroupRow& row) const
{
    for (int k = 0; k < m_layout.size; ++k) {
        std::string text = record.Sample(k, m_layout.sampleWidth);
        std::replace(text.begin(), text.end(), ',', ' ');
        if (IsBlank(text)) {
            row.samples.push_back(std::nullopt);
            row.invalidated = true;
            continue;
        }
        if (DosTrim(text) == "-") {
            row.samples.push_back(-0.0);
            continue;
        }
        if (text.find('$') != std::string::npos) {
            std::replace(text.begin(), text.end(), '$', '.');
            text = "-" + std::string(DosTrim(text));
        }
        row.samples.push_back(Strict(text, row));
    }
}

void DosSubgroupReader::ReadItems(const DosRecord& record, DosSubgroupRow& row) const
{
    std::string pieces = options::UpperCased(record.PiecesText());
    const std::size_t millions = pieces.find('M');
    if (millions != std::string::npos)
        pieces[millions] = ' ';
    if (IsBlank(pieces)) {
        row.pieces = 0.0;
    } else if ((row.pieces = Strict(pieces, row)) && millions != std::string::npos) {
        row.pieces = std::round(*row.pieces * 1000000.0);
    }
    row.empty = row.pieces && *row.pieces <= 0.0;

    const std::string nonconforming(DosTrim(options::UpperCased(record.NonconformingText())));
    row.nonconforming = nonconforming.empty() ? 0.0 : Strict(nonconforming, row);

    for (int k = 0; k < m_layout.size; ++k) {
        const std::string count = record.AttributeCount(k);
        DosAttributeItem item{Value(record.AttributeDescription(k)), std::nullopt};
        if (!IsBlank(count))
            item.count = Strict(count, row);
        row.items.push_back(std::move(item));
    }
}
