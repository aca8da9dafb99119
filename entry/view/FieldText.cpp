/*
 * Judges characters as they are typed and rewrites texts once they are finished. KindOf sorts a
 * field by type and name, FilterChar decides on each character by that kind, and DroppedCharNotice
 * words a refusal in a number field. FormatNumberField and CompleteDate then work on the whole
 * text. Completing a date does not validate it; that is left to the subgroup check.
 */
#include "entry/view/FieldText.h"

#include "entry/subgroup/SubgroupCheck.h"
#include "entry/view/SgrpFormat.h"
#include "platform/db/DateTime.h"
#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"

namespace entryfield {
namespace {

// ASCII digits only; QChar::isDigit would also let in the digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A year of at most two digits in four.
QString FourDigitYear(const QString& digits)
{
    return QString::number(platform::FullYear(platform::ReadInteger(digits.toStdString())));
}

} // namespace

FieldKind KindOf(const QString& type, const QString& name)
{
    if (type == "sample" || type == "number")
        return FieldKind::Number;
    // Must come before the test for "Date", because the time field has the type "Date" too.
    if (name == "Time")
        return FieldKind::Time;
    if (type == "Date")
        return FieldKind::Date;
    if (type == "text")
        return FieldKind::Text;
    return FieldKind::Other;
}

CharVerdict FilterChar(FieldKind kind, const QString& text, QChar c)
{
    const auto insertIf = [](bool ok) { return ok ? CharVerdict::Insert : CharVerdict::Drop; };
    switch (kind) {
    case FieldKind::Number:
        // Only the presence of a sign is tested, not its place: a "-" typed after "15" is
        // inserted, but a "+" is not once the text holds "-5".
        if (c == u'+' || c == u'-')
            return text.contains(u'+') || text.contains(u'-') ? CharVerdict::End : CharVerdict::Insert;
        if (c == u'.')
            return text.contains(u'.') ? CharVerdict::End : CharVerdict::Insert;
        return insertIf(IsDigit(c) || c == u'\b');
    case FieldKind::Date:
        return insertIf(IsDigit(c) || c == u'/' || c == u'-' || c == u'\b');
    case FieldKind::Time:
        return insertIf(IsDigit(c) || QStringLiteral("apmAPM:.\b").contains(c));
    case FieldKind::Text:
        return insertIf(c != u'\t' && c != u'\r');
    case FieldKind::Other:
        break;
    }
    return CharVerdict::Drop;
}

QString DroppedCharNotice(const QString& character, const QString& text)
{
    // Half of a surrogate pair matches none of the signs below, so such a character reaches the
    // last message, which shows it whole.
    const QChar c = character.isEmpty() ? QChar() : character.front();
    // Tested before the plain comma: in "1.5" a comma is a second decimal point, in "15" it is the
    // wrong one.
    if ((c == u'.' || c == u',') && text.contains(u'.'))
        return QStringLiteral("'%1' was left out: the value has its decimal point").arg(c);
    if (c == u',')
        return QStringLiteral("',' is not a decimal point: use '.'");
    if ((c == u'+' || c == u'-') && (text.contains(u'+') || text.contains(u'-')))
        return QStringLiteral("'%1' was left out: the value has its sign").arg(character);
    return QStringLiteral("'%1' was left out: a value takes digits, '+', '-' and '.'").arg(character);
}

QString FormatNumberField(const QString& text, const QString& upperOptions)
{
    return sgrpformat::Formatted(sgrpformat::NumberFormat(upperOptions), platform::ReadNumber(text.toStdString()));
}

// The separator is "-" when the text has one after its first character,
// else "/"; the parts are found from the first "/" (or "-") on.
QString CompleteDate(const QString& text, bool namedDate, int dateStyle, const QString& dateFormat,
                     const platform::LocalTime& today)
{
    if (namedDate && text.size() < 3) {
        const platform::db::DateTime day{today.year, today.month, today.day};
        return QString::fromStdString(platform::db::FormatDateTime(day, dateFormat.toStdString()));
    }
    if (text.isEmpty())
        return text;
    const QChar s = text.indexOf(u'-') > 0 ? u'-' : u'/';
    qsizetype first = text.indexOf(u'/');
    if (first < 0)
        first = text.indexOf(u'-');
    const qsizetype second = first < 0 ? -1 : text.indexOf(s, first + 1);
    const QString year = QString::number(today.year);
    const bool yearFirst = dateStyle == 2;
    // The year is missing. With today in 2004, "25/10" becomes "25/10/2004", or "10/25" becomes
    // "2004/10/25" when the year comes first.
    if (second < 0) {
        if (yearFirst)
            return text.startsWith(s) ? year + text : year + s + text;
        return text.endsWith(s) ? text + year : text + s + year;
    }
    // Four characters before the separator count as a full year; otherwise at most two are read,
    // so "04/10/25" becomes "2004/10/25".
    if (yearFirst)
        return first == 4 ? text : FourDigitYear(text.left(std::min<qsizetype>(first, 2))) + text.mid(first);
    // Exactly four characters follow the second separator, as in "25/10/2004": length 10,
    // separator at 5. "25/10/04" has length 8 and goes on to get its century.
    if (second == text.size() - 5)
        return text;
    return text.left(second + 1) + FourDigitYear(text.mid(second + 1, 2));
}

} // namespace entryfield
