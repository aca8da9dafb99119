#pragma once
// The cells of a characteristic's subgroup rows as a load reads them. Any
// program may have written the Part file: a sample that is no finite number
// ('abc', 'NaN', a blob, 9e999) and a date or time that is none
// ('25:99:99') read as missing instead of ending the load, and the load
// reports them once, naming the first with its row's date and time and its
// column. Texts are read as the program reads old text files: UTF-8, or
// Latin-1 where the bytes are not valid UTF-8.
#include "platform/db/FieldValue.h"
#include "platform/db/RowStream.h"

#include <QString>
#include <QStringList>
#include <optional>

class SubgroupCells {
public:
    // `fieldNames` by field index; the fields named "Date" and "Time" give
    // the row's date and time in the report.
    SubgroupCells(const QStringList& fieldNames, platform::db::DateOrder order);

    // A sample or number of the current row; nothing when the cell is empty
    // or unreadable.
    std::optional<double> Number(const platform::db::RowStream& rows, int field);
    // A date or time of the current row; the zero date for an empty cell,
    // nothing for an unreadable one.
    std::optional<platform::db::DateTime> Date(const platform::db::RowStream& rows, int field);
    // A text of the current row that is not plain ASCII as stored.
    QString Text(const platform::db::RowStream& rows, int field) const;

    int Unreadables() const { return m_Count; }
    // One message box when cells of the load could not be read.
    void Report(const QString& characteristic) const;

private:
    QString Text(const platform::db::FieldValue& cell) const;
    void Unreadable(const platform::db::RowStream& rows, int field);

    QStringList m_FieldNames;
    platform::db::DateOrder m_Order;
    int m_DateField, m_TimeField;
    int m_Count = 0;
    QString m_First;
};
