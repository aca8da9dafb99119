/*
 * Turns stored cells into numbers, dates and texts for a load that must go on past bad values.
 * Number and Date hand back nothing for a cell they cannot read and pass it to Unreadable, which
 * counts it and describes the first one. Report then shows that tally, so it belongs after the
 * last row is read.
 */
#include "document/SubgroupCells.h"

#include "document/TextFiles.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"

#include <cmath>

namespace db = platform::db;

namespace {

// Room for a stored value in the report.
constexpr qsizetype kShownLength = 40;

} // namespace

SubgroupCells::SubgroupCells(const QStringList& fieldNames, db::DateOrder order)
    : m_FieldNames(fieldNames), m_Order(order), m_DateField(int(fieldNames.indexOf("Date"))),
      m_TimeField(int(fieldNames.indexOf("Time")))
{
}

std::optional<double> SubgroupCells::Number(const db::RowStream& rows, int field)
{
    // A stored number is taken as it is; an infinite or NaN one falls through to Unreadable. Other
    // kinds are converted below, where a null is merely missing and is not counted.
    if (const db::StoredCell cell = rows.Stored(field); cell.kind == db::StoredCell::Kind::Number) {
        if (std::isfinite(cell.number))
            return cell.number;
    } else {
        const db::FieldValue value = rows.GetValue(field);
        if (value.IsNull())
            return std::nullopt;
        try {
            if (const double number = value.AsDouble(); std::isfinite(number))
                return number;
        } catch (const db::DbException&) {
        }
    }
    Unreadable(rows, field);
    return std::nullopt;
}

std::optional<db::DateTime> SubgroupCells::Date(const db::RowStream& rows, int field)
{
    const db::StoredCell cell = rows.Stored(field);
    if (cell.kind == db::StoredCell::Kind::Null)
        return db::DateTime::Zero();
    // Canonical text in a date column is read without regard to the date order; other cells are
    // interpreted by m_Order, and a failed conversion counts as unreadable.
    if (cell.kind == db::StoredCell::Kind::Text && rows.IsDateColumn(field))
        if (const std::optional<db::DateTime> canonical = db::DateTime::FromCanonical(cell.text))
            return canonical;
    try {
        return rows.GetValue(field).AsDateTime(m_Order);
    } catch (const db::DbException&) {
    }
    Unreadable(rows, field);
    return std::nullopt;
}

QString SubgroupCells::Text(const db::RowStream& rows, int field) const
{
    return Text(rows.GetValue(field));
}

QString SubgroupCells::Text(const db::FieldValue& cell) const
{
    return DecodeText(QByteArray::fromStdString(cell.AsText(m_Order)));
}

void SubgroupCells::Unreadable(const db::RowStream& rows, int field)
{
    // Only the first bad cell is described, while the row it stands in is still current; later
    // ones just raise the count.
    if (m_Count++ > 0)
        return;
    // A field list without "Date" or "Time" leaves its index at -1, which gives an empty text
    // here.
    auto stored = [&](int at) { return at < 0 || at >= rows.GetFieldCount() ? QString() : Text(rows.GetValue(at)); };
    const QString when = (stored(m_DateField) + ' ' + stored(m_TimeField)).trimmed();
    m_First = QString("The first is the value '%1' of the field '%2' in the subgroup of %3.")
                  .arg(Text(rows.GetValue(field)).left(kShownLength), m_FieldNames.value(field),
                       when.isEmpty() ? QStringLiteral("no date") : when);
}

void SubgroupCells::Report(const QString& characteristic) const
{
    if (m_Count == 0)
        return;
    // The two texts go in by one arg call, so a "%3" inside the characteristic's name is not taken
    // for a placeholder.
    platform::MessageBox(QString("%1 value(s) of the characteristic '%2' could not be read and are treated as "
                                 "missing.\n\n%3\n\nA value typed over it in the data-entry window replaces it.")
                             .arg(m_Count)
                             .arg(characteristic, m_First),
                         "Unreadable Values", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}
