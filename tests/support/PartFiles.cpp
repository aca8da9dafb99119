/*
 * Builds part files through the database layer and sets up a document's field list to match.
 * CreatePartFile comes first, because it makes the file and its description tables; the
 * characteristic tables are then added to that file, and the text from SubgroupInsert fills them
 * when it is run. The field order is shared by all of these steps: Date, Time, samples, the
 * caller's fields, Invalidated. Inserts without column names depend on it. Except for RunRawSql,
 * the database helpers open a connection of their own through the layer for each call.
 */
#include "tests/support/PartFiles.h"

#include "document/QuorinDoc.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <sqlite3.h>
#include <filesystem>
#include <stdexcept>

namespace partfiles {
namespace {

// The characteristic description columns in their order, with their types.
const char* const kCharColumns[] = {
    "[Characteristic ---- Dept/Process] TEXT(64)", "[Attribute/Variable] TEXT(10)", "[Unilateral] SHORT",
    "[SG Size] SHORT", "[USL] DOUBLE", "[Target] DOUBLE", "[LSL] DOUBLE", "[StartupViewType] TEXT(20)",
    "[Special Inst] TEXT(255)", "[Inspection Info] TEXT(255)", "[Cad Filename] TEXT(255)", "[AutoSave] SHORT",
    "[Modified Limits] SHORT", "[AutoMod] DOUBLE", "[Max SGs] SHORT", "[UCLx] DOUBLE", "[LCLx] DOUBLE",
    "[UCLr] DOUBLE", "[LCLr] DOUBLE", "[VSXL] DOUBLE", "[VSXI] DOUBLE", "[VSRI] DOUBLE", "[VSHL] DOUBLE",
    "[VSHI] DOUBLE", "[Histogram Sigmas] SHORT", "[MAWS] SHORT", "[Gage-ID] TEXT(50)", "[Gage-IDPos] SHORT",
    "[Gage-SPos] SHORT", "[Gage-SBytes] SHORT", "[Min Gage Rec Len] SHORT", "[Max Gage Rec Len] SHORT",
    "[Gage Options] TEXT(255)", "[Comm Port] SHORT", "[Comm Handshaking] SHORT", "[Comm Parms] TEXT(50)",
    "[ApplyToGage] SHORT", "[ApplyToKeyboard] SHORT", "[Math Formula] TEXT(255)", "[KBSamplePrefix] TEXT(255)",
    "[Setup Options] TEXT(255)", "[Secondary ID] TEXT(255)", "[Special Functions] TEXT(255)",
    "[FMTscale_Left] SHORT", "[FMTscale_Right] SHORT", "[FMTspecs_Left] SHORT", "[FMTspecs_Right] SHORT",
    "[FMTcalcs_Left] SHORT", "[FMTcalcs_Right] SHORT", "[FMTsamps_Left] SHORT", "[FMTsamps_Right] SHORT",
    "[Version] TEXT(20)", "[ChOpt Style] SHORT", "[ChOpt Most Recent] SHORT", "[ChOpt Chart Width] SHORT",
    "[ChOpt SD Type] TEXT(20)", "[Spare1] TEXT(255)", "[Spare2] TEXT(255)", "[QUERY] TEXT(255)",
};

// The width is the part of the format before the comma: a text field with "10,IR" becomes
// TEXT(10). A number field ignores its format.
QString ColumnType(const Field& f)
{
    return f.type == "number" ? "NUMBER" : "TEXT(" + f.format.section(',', 0, 0) + ")";
}

QString Quoted(const QString& text)
{
    return "'" + CQuorinDoc::SqlQuoteText(text) + "'";
}

} // namespace

QString Connect(const QString& path)
{
    return "DSN=Quorin Part Files;DBQ=" + path + ";FIL=RedISAM;";
}

// The statements run in order inside one transaction, and the commit is reached only when none of
// them has thrown.
void RunSql(const QString& path, const QStringList& statements)
{
    platform::db::Database db;
    db.Open(path.toStdString());
    platform::db::Transaction transaction(db);
    for (const QString& statement : statements)
        db.Execute(statement.toStdString());
    transaction.Commit();
}

// Returns 0 when the statement ran, else the number of the database error. With a busy timeout of
// 0, a lock held by another connection is reported at once instead of being waited out. Opening
// stands outside the try block, so a failure there reaches the caller as an exception.
int WriteWithoutWaiting(const QString& path, const std::string& statement)
{
    platform::db::Database station;
    station.SetBusyTimeout(0);
    station.Open(path.toStdString());
    try {
        station.Execute(statement);
    } catch (const platform::db::DbException& e) {
        return e.Number();
    }
    return 0;
}

// The new name is taken as plain bytes and never passes through QString, so it need not be valid
// UTF-8. The file is moved, not copied: the old path no longer exists afterwards, and the
// destructor deletes the file instead of moving it back.
BytesNamedFile::BytesNamedFile(const QString& path, const std::string& name)
{
    const std::filesystem::path from = path.toStdString();
    m_Path = (from.parent_path() / name).string();
    std::filesystem::rename(from, m_Path);
}

BytesNamedFile::~BytesNamedFile()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(m_Path, ignored);
}

// Goes straight to SQLite, so the statement must be in SQLite's own dialect. The database layer
// neither sees nor changes it.
void RunRawSql(const QString& path, const QString& statement)
{
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    char* error = nullptr;
    const int rc = opened ? sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &error) : SQLITE_CANTOPEN;
    // The message belongs to SQLite and must be copied before it is freed. It stays null when
    // opening failed, which gives an empty text here.
    const std::string text = error ? error : "";
    sqlite3_free(error);
    // SQLite hands out a handle even when opening fails, so the close is unconditional and comes
    // before the throw.
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("raw SQL failed: " + statement.toStdString() + ": " + text);
}

void CreatePartFile(const QString& path, const QString& partNumber, const QList<Field>& fields)
{
    {
        // The inner block closes this connection before RunSql opens the file again.
        platform::db::Database db;
        db.Create(path.toStdString());
    }
    QStringList charColumns;
    for (const char* column : kCharColumns)
        charColumns << column;
    QStringList statements = {
        "CREATE TABLE [_QDZ1_Part Description] ([Part Number] TEXT(35), [Description] TEXT(25), "
        "[Customer Name] TEXT(35), [Customer Code] TEXT(20), [Revision] TEXT(20), [Creation Date] DATETIME)",
        "CREATE TABLE [_QDZ2_Char Descriptions] (" + charColumns.join(", ") + ")",
        "CREATE TABLE [_QDZ3_Variable Field Descriptions] ([Name] TEXT(50), [Type] TEXT(20), [Format] TEXT(20))",
        "CREATE TABLE [_QDZ4_Attribute Field Descriptions] ([Name] TEXT(50), [Type] TEXT(20), [Format] TEXT(20))",
        "INSERT INTO [_QDZ1_Part Description] ([Part Number], [Description], [Customer Name], [Customer Code], "
        "[Revision], [Creation Date]) VALUES (" + Quoted(partNumber) + ", 'Gear', 'ACME', 'A1', 'R2', '10/25/2004 8:00:00')",
        "INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name],[Type],[Format]) VALUES ('Date','Date','10,IR')",
        "INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name],[Type],[Format]) VALUES ('Time','Date','11,IR')",
    };
    // These rows stand between Date and Time above and Invalidated below, the same order in which
    // CreateCharTable lays out the columns.
    for (const Field& f : fields)
        statements << "INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name],[Type],[Format]) VALUES (" +
                          Quoted(f.name) + "," + Quoted(f.type) + "," + Quoted(f.format) + ")";
    statements << "INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name],[Type],[Format]) VALUES "
                  "('Invalidated','text','1,IR')";
    RunSql(path, statements);
}

namespace {

// The columns of the subgroup table: samples, or the attribute counts with
// their description slots.
QString SampleColumns(int sgSize, bool attribute)
{
    if (!attribute) {
        QString columns;
        for (int i = 1; i <= sgSize; ++i)
            columns += QString("[Sample %1] NUMBER, ").arg(i);
        return columns;
    }
    // A size of 2 gives six columns: the two counts, then Desc_#1, Count_#1, Desc_#2 and Count_#2.
    // As with the samples, the text ends in a comma because the caller appends more columns.
    QString columns = "[# of pcs] NUMBER, [NC pcs] NUMBER, ";
    for (int i = 1; i <= sgSize; ++i)
        columns += QString("[Desc_#%1] TEXT(17), [Count_#%1] NUMBER, ").arg(i);
    return columns;
}

// Date and Time form the primary key, so a second subgroup with the same date and time is refused.
void CreateCharTable(const QString& path, const QString& key, const QString& samples, const QList<Field>& fields)
{
    QString create = "CREATE TABLE [" + StoredTableName(key) + "] ([Date] DATETIME, [Time] DATETIME, " + samples;
    for (const Field& f : fields)
        create += "[" + f.name + "] " + ColumnType(f) + ", ";
    create += "[Invalidated] TEXT(1), CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]))";
    RunSql(path, {create});
}

} // namespace

// Makes only the table. No row goes into the characteristic descriptions, unlike with
// AddCharacteristic.
void AddCharTable(const QString& path, const QString& key, int sampleCount, const QList<Field>& fields)
{
    CreateCharTable(path, key, SampleColumns(sampleCount, false), fields);
}

void AddCharacteristic(const QString& path, const Characteristic& c, const QList<Field>& fields)
{
    CreateCharTable(path, c.key, SampleColumns(c.sgSize, c.attribute), fields);
    // The insert names no columns, so its values must match kCharColumns one for one; a column
    // added there needs a value at the same place here. Each arg call fills the lowest marker
    // still left, which is why the attribute letter for %7 comes last although it stands second in
    // the row.
    const QString row =
        QString("INSERT INTO [_QDZ2_Char Descriptions] VALUES (%1, '%7', 0, %2, 10.5, 10.0, 9.5, 'XBAR', 'inst', "
                "'info', '', 0, 0, 0.0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 3, 0, 'G1', 1, 9, 7, 0, 80, "
                "'', %3, 2, '9600,N,8,1', 0, 0, '', '', '', '', '', 2, 3, 2, 3, 2, 4, 2, 3, '7/2/96', %4, %5, 25, "
                "'R/d2', 'Spare1', '**00000000000000xxxxxxxxxx,0050,0080,0300,0200', %6)")
            .arg(Quoted(StoredTableName(c.key)))
            .arg(c.sgSize)
            .arg(c.commPort)
            .arg(c.style)
            .arg(c.mostRecent)
            .arg(c.query.isEmpty() ? QString("Null") : Quoted(c.query))
            .arg(c.attribute ? "A" : "V");
    RunSql(path, {row});
}

// The values go by position, so `samples` must fill every column between Time and the caller's
// fields, and the table must have exactly one such field, which takes `shift`. Samples are
// inserted unquoted, and empty ones become Null: "10.1" and "" with an empty shift give 10.1,
// Null, Null, 'N' after the date and time.
QString SubgroupInsert(const QString& key, const QString& date, const QString& time,
                       const QStringList& samples, const QString& shift)
{
    QStringList values = {"#" + date + "#", "#" + time + "#"};
    for (const QString& s : samples)
        values << (s.isEmpty() ? QString("Null") : s);
    values << (shift.isEmpty() ? QString("Null") : Quoted(shift)) << "'N'";
    return "INSERT INTO [" + StoredTableName(key) + "] VALUES (" + values.join(", ") + ")";
}

// Replaces the document's field list without reading a file. The name, type and format lists run
// in parallel, one entry per field. With three samples and no further fields there are 6 fields, 3
// of them text, and a text record length of 11 + 12 + 2 = 25.
void SetFieldList(CQuorinDoc& doc, int sgSize, const QList<Field>& fields)
{
    struct Entry {
        QString name, type, format;
    };
    QList<Entry> entries = {{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}};
    for (int i = 1; i <= sgSize; ++i)
        entries.append({QString("Sample %1").arg(i), "sample", "10,IR"});
    for (const Field& f : fields)
        entries.append({f.name, f.type, f.format});
    entries.append({"Invalidated", "text", "1,IR"});

    doc.m_SgSize = sgSize;
    doc.m_FieldName.clear();
    doc.m_FieldType.clear();
    doc.m_FieldFormat.clear();
    doc.m_NumTextFields = doc.m_NumSamples = doc.m_TextRecLen = 0;
    for (const Entry& e : entries) {
        doc.m_FieldName << e.name;
        doc.m_FieldType << e.type;
        doc.m_FieldFormat << e.format;
        // Dates count as text. Whatever is neither text nor Date counts as a sample, so a field of
        // type "number" raises m_NumSamples above the subgroup size.
        if (e.type == "text" || e.type == "Date") {
            ++doc.m_NumTextFields;
            // The width from the format plus one more for each text field: "10,IR" adds 11.
            doc.m_TextRecLen += e.format.section(',', 0, 0).toInt() + 1;
        } else {
            ++doc.m_NumSamples;
        }
    }
    doc.m_NumFields = int(entries.size());
    // One zero flag per field, so this has to follow the field count.
    doc.m_FieldFlags = QByteArray(doc.m_NumFields, '\0');
    doc.m_FieldArraysAllocated = true;
}

int RowCount(const QString& path, const QString& key)
{
    platform::db::Database db;
    db.Open(path.toStdString());
    platform::db::Recordset rs(db);
    rs.Open(("SELECT Count(*) AS N FROM [" + StoredTableName(key) + "]").toStdString());
    return rs.GetLong("N");
}

// Keeps only the first column of each row; a row without columns yields an empty text.
QStringList ColumnTexts(const QString& path, const QString& select)
{
    QStringList texts;
    for (const QStringList& row : Rows(path, select))
        texts << row.value(0);
    return texts;
}

} // namespace partfiles
