// A loaded subgroup's identity, its date and time and, where the selection
// gives it, its table row, by which windows find the subgroup they chose
// again after a reload, even beside another of the same date and time (a
// file made without the key); and the check that the characteristic's table
// still has the columns its rows are read by.
#include "document/QuorinDoc.h"

#include "document/AppState.h"
#include "platform/db/DateTime.h"
#include "platform/db/DbError.h"
#include "platform/db/TableDef.h"

namespace db = platform::db;

namespace {

// Between the texts of a date and time that do not read as such.
constexpr QChar kUnreadSeparator(0x1F);
// Before the row of a subgroup's identity.
constexpr QChar kRowSeparator(0x1E);

} // namespace

QString CQuorinDoc::KeyOf(const QString& date, const QString& time, std::int64_t row) const
{
    if (row != 0)
        return KeyOf(date, time) + kRowSeparator + QString::number(row);
    const db::DateOrder order = db::DateOrder(m_pApp ? m_pApp->m_DateStyle : 0);
    const std::optional<db::DateTime> day =
        date.trimmed().isEmpty() ? db::DateTime::Zero() : db::ParseDateText(date.toStdString(), order);
    const std::optional<db::DateTime> clock =
        time.trimmed().isEmpty() ? db::DateTime::Zero() : db::ParseDateText(time.toStdString(), order);
    if (!day || !clock)
        return date.trimmed() + kUnreadSeparator + time.trimmed();
    const db::DateTime when{day->year, day->month, day->day, clock->hour, clock->minute, clock->second};
    return QString::fromStdString(when.Canonical());
}

CQuorinDoc::KeySlots CQuorinDoc::KeyFields() const
{
    KeySlots keys;
    int slot = 0;
    for (int i = 0; i < m_NumFields; ++i) {
        const QString& type = m_FieldType.at(i);
        if (type != "text" && type != "Date")
            continue;
        if (type == "Date" && m_FieldName.at(i) == "Date")
            keys.date = slot;
        else if (type == "Date" && m_FieldName.at(i) == "Time")
            keys.time = slot;
        ++slot;
    }
    return keys;
}

QString CQuorinDoc::SgKey(int sg) const
{
    if (sg < 0 || sg >= m_NumSgs)
        return {};
    const KeySlots keys = KeyFields();
    return KeyOf(keys.date < 0 ? QString() : SgText(sg, keys.date), keys.time < 0 ? QString() : SgText(sg, keys.time),
                 SgRow(sg));
}

std::int64_t CQuorinDoc::SgRow(int sg) const
{
    return sg >= 0 && sg < m_NumSgs && std::size_t(sg) < m_SgRows.size() ? m_SgRows[std::size_t(sg)] : 0;
}

int CQuorinDoc::FindRow(std::int64_t row) const
{
    for (int sg = 0; row != 0 && sg < m_NumSgs; ++sg)
        if (SgRow(sg) == row)
            return sg;
    return -1;
}

QString CQuorinDoc::KeyAt(int sg, const KeySlots& keys) const
{
    return KeyOf(keys.date < 0 ? QString() : SgText(sg, keys.date), keys.time < 0 ? QString() : SgText(sg, keys.time));
}

int CQuorinDoc::FindSubgroup(const QString& rowKey) const
{
    const qsizetype separator = rowKey.indexOf(kRowSeparator);
    const QString key = rowKey.left(separator);
    if (key.isEmpty())
        return -1;
    const KeySlots keys = KeyFields();
    // Its own row, wherever its date and time went; else whichever subgroup
    // now stands at them.
    if (const int sg = FindRow(separator < 0 ? 0 : rowKey.mid(separator + 1).toLongLong()); sg >= 0)
        return sg;
    // A loaded time reads "%H:%M:%S" as the canonical key ends (or is
    // none): only the subgroups of the same time need their date read.
    const bool canonical = !key.contains(kUnreadSeparator) && keys.time >= 0;
    const QString time = key.right(8);
    for (int sg = m_NumSgs - 1; sg >= 0; --sg) {
        const QString loadedTime = canonical ? SgText(sg, keys.time) : QString();
        if ((loadedTime.isEmpty() || loadedTime == time) && KeyAt(sg, keys) == key)
            return sg;
    }
    return -1;
}

CQuorinDoc::TableState CQuorinDoc::CheckCharTable()
{
    const std::string table = StoredTableName(m_CurrentChar).toStdString();
    try {
        if (!m_Database.IsOpen())
            return TableState::Usable;
        if (!m_Database.HasTable(table))
            return TableState::Gone;
        // An invalid size has its own box, and no field list to compare.
        if (m_SgSize <= 0)
            return TableState::Usable;
        const std::vector<db::ColumnDef> columns = m_Database.Columns(table);
        if (int(columns.size()) < m_NumFields)
            return TableState::ColumnsChanged;
        for (int i = 0; i < m_NumFields; ++i)
            if (QString::fromStdString(columns[std::size_t(i)].name).compare(m_FieldName.value(i), Qt::CaseInsensitive) != 0)
                return TableState::ColumnsChanged;
    } catch (const db::DbMemoryException&) {
    } catch (const db::DbException&) {
        // A file that cannot be asked now is read as before; the read says what is wrong.
    }
    return TableState::Usable;
}

QString CQuorinDoc::TableStateText(TableState state) const
{
    if (state == TableState::Gone)
        return QString("The Characteristic '%1' is no longer in this Part File.").arg(m_CurrentChar);
    return QString("The columns of the Characteristic '%1' are no longer the fields of this Part File.")
        .arg(m_CurrentChar);
}
