#pragma once
// Part files for tests, made through the database layer: the four
// description tables, one part row, the field rows, characteristics with
// their description rows and subgroup tables, and subgroup rows.
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

class CQuorinDoc;

namespace partfiles {

// A traceability field as the field description table holds it.
struct Field {
    QString name;
    QString type = "text";  // "text" or "number"
    QString format = "10,PIR";
};

inline const QList<Field> kShiftOnly = {{"Shift", "text", "10,PIR"}};

// A characteristic's description row; what the tests here care about.
struct Characteristic {
    Characteristic(const QString& k) : key(k) {}

    QString key;                 // display form, "." allowed
    bool attribute = false;      // attribute data: sgSize description slots
    int sgSize = 5;
    int commPort = 0;
    int style = 1;               // [ChOpt Style]: 1 most recent
    int mostRecent = 25;
    QString query;               // written into [QUERY] when not empty
};

// The connect string of a Part file path.
QString Connect(const QString& path);

// Makes `path` (with its extension) holding the description tables, one part
// row with `partNumber` and the field rows Date, Time, `fields`, Invalidated.
void CreatePartFile(const QString& path, const QString& partNumber,
                    const QList<Field>& fields = kShiftOnly);

// Adds the description row and the subgroup table of a characteristic.
void AddCharacteristic(const QString& path, const Characteristic& c,
                       const QList<Field>& fields = kShiftOnly);

// Adds only a subgroup table (no description row) for key with
// `sampleCount` sample columns.
void AddCharTable(const QString& path, const QString& key, int sampleCount,
                  const QList<Field>& fields = kShiftOnly);

// Runs the statements on the file in one transaction.
void RunSql(const QString& path, const QStringList& statements);

// Runs the statement as another station that does not wait for a lock:
// the error number it was refused with, or 0 when it was written.
int WriteWithoutWaiting(const QString& path, const std::string& statement);

// Runs one statement of the engine's own SQL on the file, past the database
// layer: how another program may have written it.
void RunRawSql(const QString& path, const QString& statement);

// The file `path` renamed to `name` in its folder: bytes that need not be
// UTF-8, as an older system may have named it. Qt sees no such name, so it
// could not remove the file with its temporary folder: it goes with this.
class BytesNamedFile {
public:
    BytesNamedFile(const QString& path, const std::string& name);
    ~BytesNamedFile();
    BytesNamedFile(const BytesNamedFile&) = delete;
    BytesNamedFile& operator=(const BytesNamedFile&) = delete;

private:
    std::string m_Path;
};

// "INSERT INTO [table] VALUES (#date#, #time#, samples..., 'shift', 'N')";
// an empty sample text is Null, shift "" is Null.
QString SubgroupInsert(const QString& key, const QString& date, const QString& time,
                       const QStringList& samples, const QString& shift);

// The field list a characteristic of `sgSize` samples and `fields` gets,
// set on the document as the field description reader sets it.
void SetFieldList(CQuorinDoc& doc, int sgSize, const QList<Field>& fields = kShiftOnly);

// The rows of a SELECT on the file, each column as text (here, so that the
// fixtures use it without this folder's sources).
inline QList<QStringList> Rows(const QString& path, const QString& select)
{
    platform::db::Database db;
    db.Open(path.toStdString());
    platform::db::Recordset rs(db);
    rs.Open(select.toStdString());
    QList<QStringList> rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.GetFieldCount(); ++i)
            row << QString::fromStdString(rs.GetText(i));
        rows << row;
    }
    return rows;
}

// Rows of the table, counted directly.
int RowCount(const QString& path, const QString& key);

// The first column of the rows `select` gives on the file, as texts.
QStringList ColumnTexts(const QString& path, const QString& select);

} // namespace partfiles
