#pragma once
// What a field of the entry form accepts while it is typed into, and how
// its text is completed when it is left: the character filter by field
// kind, the format of numeric traceability values and the completion of a
// date. No widgets: the field edit and the form's browsing use them.
#include "platform/os/Clock.h"

#include <QChar>
#include <QString>

namespace entryfield {

enum class FieldKind { Number, Date, Time, Text, Other };

// A sample or number, the field named "Time", another date, text, or none
// of these.
FieldKind KindOf(const QString& type, const QString& name);

enum class CharVerdict {
    Insert, // the character goes into the field
    Drop,   // left out; the field's accepted flag is still looked at
    End,    // a second sign or point: nothing more happens for it
};

// Whether `c` may be typed into a field of `kind` now holding `text`;
// backspace is '\b'.
CharVerdict FilterChar(FieldKind kind, const QString& text, QChar c);

// The status bar's word on `character` (one character, maybe two UTF-16
// units), which a sample or number field left out of `text`.
QString DroppedCharNotice(const QString& character, const QString& text);

// A typed number rewritten in the format of "number" fields.
QString FormatNumberField(const QString& text, const QString& upperOptions);

// A date as typed, completed when it is left. The field named "Date" with
// fewer than 3 characters becomes `today` in `dateFormat`; a missing year
// becomes today's, and a two-digit year is read as 19yy above 80 and as
// 20yy up to 80. The year is the last part, or the first under year/month/day
// (`dateStyle` 2). An empty date of another field stays empty.
QString CompleteDate(const QString& text, bool namedDate, int dateStyle, const QString& dateFormat,
                     const platform::LocalTime& today);

} // namespace entryfield
