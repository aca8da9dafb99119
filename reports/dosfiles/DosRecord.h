#pragma once
// One subgroup record of a DOS data file: 256 bytes, read as one field with
// CFieldFile::ReadField (so a carriage return ends it) and then padded with
// blanks, so that every position of the layout exists. Texts are the bytes
// at fixed positions; a text that runs past the record comes out padded
// with blanks to its full width, so nothing is ever read outside it.
#include <string>
#include <string_view>
#include <vector>

inline constexpr unsigned kDosRecordBytes = 256;

// The samples of a record lie from position 97 to 246.
inline constexpr int kDosSampleStart = 97;
inline constexpr int kDosSampleEnd = 247;

// The most samples a record holds at a sample width.
constexpr int DosMaxSamples(int sampleWidth) { return (kDosSampleEnd - kDosSampleStart) / sampleWidth; }

// An attribute record holds ten count and description items.
inline constexpr int kDosAttributeItems = 10;

class DosRecord {
public:
    // `value` as ReadField gave it.
    explicit DosRecord(std::string_view value);

    // `width` bytes from `pos`, blank-padded past the record's end.
    std::string Text(std::size_t pos, std::size_t width) const;

    std::string DateText() const { return Text(0, 5); }  // month and day
    std::string ShiftText() const { return Text(5, 3); }
    std::string TimeText() const { return Text(8, 5); }
    // "INV" (any case) as the shift.
    bool ShiftMarksInvalid() const;

    // The traceability values from position 13, one per column: widths 5,
    // 5, 5, 10, 5 and 10 for the rest, or 15 for the sixth (the notes) when
    // there are exactly six columns. At most ten columns.
    std::vector<std::string> TraceValues(int columns) const;

    // "F1" at 95: the record carries its own year text and invalid mark.
    bool HasOwnYear() const { return Text(95, 2) == "F1"; }
    std::string YearText() const { return Text(247, 3); }
    bool OwnMarkInvalid() const { return Text(250, 1) == "I"; }

    // Variable data: sample k (from 0) of `sampleWidth` characters.
    std::string Sample(int k, int sampleWidth) const
    {
        return Text(kDosSampleStart + std::size_t(k) * sampleWidth, sampleWidth);
    }

    // Attribute data: '2' at 94 selects the wide layout.
    bool WideAttributeLayout() const { return Text(94, 1) == "2"; }
    std::string AttributeCount(int k) const;       // 3 characters, 4 wide
    std::string AttributeDescription(int k) const; // the 10 after the count
    std::string PiecesText() const;        // 3 characters at 227, 5 at 237 wide
    std::string NonconformingText() const; // 3 characters at 230, 5 at 242 wide

private:
    std::string m_value;
};
