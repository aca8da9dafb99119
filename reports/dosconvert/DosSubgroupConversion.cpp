/*
 * Copies the records of one DOS data file into the table of its characteristic.
 * ConvertDosSubgroups opens the file, prepares one INSERT with a marker for each column, then
 * reads, counts and inserts record by record. Columns and RowValues describe the same row from two
 * sides and are matched by position alone, so a change of order in one needs the same change in
 * the other. The first refused row, short read or stop request ends the run, and the tally then
 * holds the counts reached so far.
 */
#include "reports/dosconvert/DosSubgroupConversion.h"

#include "charts/DrawingRoutines.h"
#include "document/QuorinDoc.h"
#include "platform/db/Database.h"
#include "platform/db/NumberFormat.h"
#include "platform/draw/Surface.h"
#include "platform/ui/Prompt.h"
#include "reports/dosfiles/FieldFile.h"
#include "reports/dosfiles/FieldFilePrompt.h"

namespace db = platform::db;

namespace {

// The table's columns, in the order the values are bound.
QStringList Columns(const DosSubgroupJob& job)
{
    QStringList columns{"Date", "Time"};
    if (job.layout.attribute)
        columns << "# of pcs" << "NC pcs";
    // Attribute subgroups take two columns for each item, variable ones a single column for each
    // sample. With size 2 and one traceability column an attribute table has 2 + 2 + 4 + 1 + 1 + 1
    // = 11 columns; a variable one of size 5 without traceability has 2 + 5 + 1 + 1 = 9.
    for (int k = 1; k <= job.layout.size; ++k) {
        if (job.layout.attribute)
            columns << QString("Desc_#%1").arg(k) << QString("Count_#%1").arg(k);
        else
            columns << QString("Sample %1").arg(k);
    }
    return columns << "Shift" << job.traceColumns << "Invalidated";
}

// The statement up to its values.
QString InsertHead(const DosSubgroupJob& job)
{
    return "INSERT INTO [" + StoredTableName(job.key) + "] ([" + Columns(job).join("], [") + "]) VALUES (";
}

// A missing number becomes a null value, so that it stays distinct from a real 0.
db::FieldValue Number(const std::optional<double>& value)
{
    return value ? db::FieldValue::Real(*value) : db::FieldValue();
}

db::FieldValue TextValue(const std::string& text) { return db::FieldValue::Text(text); }

// The values of a row in the order of the statement's columns.
std::vector<db::FieldValue> RowValues(const DosSubgroupRow& row, bool attribute)
{
    std::vector<db::FieldValue> values;
    values.push_back(db::FieldValue::Date({row.year, row.month, row.day, 0, 0, 0}));
    // The time goes into a date field of its own, on 30 December 1899, day zero of Jet dates; only
    // the time of day then counts.
    values.push_back(db::FieldValue::Date({1899, 12, 30, row.hour, row.minute, row.second}));
    if (attribute) {
        values.push_back(Number(row.pieces));
        values.push_back(Number(row.nonconforming));
        for (const DosAttributeItem& item : row.items) {
            values.push_back(TextValue(item.description));
            values.push_back(Number(item.count));
        }
    }
    // Binding goes by position, so the row must bring as many items or samples as the layout's
    // size, and as many trace values as there are trace columns; otherwise the values after them
    // shift to other columns.
    for (const std::optional<double>& sample : row.samples)
        values.push_back(Number(sample));
    values.push_back(TextValue(row.shift));
    for (const std::string& value : row.trace)
        values.push_back(TextValue(value));
    values.push_back(TextValue(row.invalidated ? "Y" : "N"));
    return values;
}

// The statement with its values written in, as the user reads it.
QString StatementText(const QString& head, const DosSubgroupRow& row, bool attribute)
{
    QStringList shown{"'" + QString::fromStdString(row.DateText()) + "'",
                      "'" + QString::fromStdString(row.TimeText()) + "'"};
    const std::vector<db::FieldValue> values = RowValues(row, attribute);
    // Starts at 2 because date and time, values 0 and 1, are already in the list in the row's own
    // text form. Quotes within text are doubled, O'Neil becoming 'O''Neil'. The result is only
    // displayed; the database gets the bound values.
    for (std::size_t i = 2; i < values.size(); ++i) {
        const db::FieldValue& v = values[i];
        if (v.IsNull())
            shown << "Null";
        else if (v.GetKind() == db::FieldValue::Kind::Double)
            shown << QString::fromStdString(db::JetNumberText(v.AsDouble()));
        else
            shown << "'" + QString::fromStdString(v.AsText()).replace("'", "''") + "'";
    }
    return head + shown.join(',') + ")";
}

// CONVERTDEBUG: the statement in six lines of 90 characters on the active view.
void DrawStatement(const QString& statement)
{
    platform::ActiveWindowDC dc;
    if (!dc.Get())
        return;
    // A statement of 200 characters takes three lines, at heights 70, 88 and 106; whatever exceeds
    // 540 characters is not drawn.
    for (int line = 0; line < 6 && line * 90 < statement.size(); ++line)
        TextOutSimple(statement.mid(line * 90, 90), 10, 70 + 18 * line, platform::kBlack, platform::kWhite, "Arial", 14, dc.Get());
}

// The flags are counted independently, so one row can add to several counts.
void Tally(const DosSubgroupRow& row, DosSubgroupTally& tally)
{
    tally.unreadable += row.unreadable ? 1 : 0;
    tally.moved += row.moved ? 1 : 0;
    tally.unplaced += row.unplaced ? 1 : 0;
    tally.empty += row.empty ? 1 : 0;
}

// A refused row is reported here with its full statement, so the caller only has to stop. Only
// database exceptions are caught.
bool Insert(db::BoundStatement& insert, const QString& head, const DosSubgroupRow& row, bool attribute)
{
    try {
        const std::vector<db::FieldValue> values = RowValues(row, attribute);
        for (std::size_t i = 0; i < values.size(); ++i)
            insert.Bind(int(i), values[i]);
        insert.Execute();
        return true;
    } catch (const db::DbException& e) {
        platform::MessageBox(QString("An error occurred trying to Insert data using the following statement:\n\n%1"
                                     "\n\nThe error was: \n\n\t%2\n")
                                 .arg(StatementText(head, row, attribute), QString::fromStdString(e.Description())),
                             "Error Inserting the data", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    return false;
}

} // namespace

// Opens the data file before preparing the statement, so a missing file ends the call without
// touching the database. It neither begins nor commits a transaction; that is left to the caller,
// whatever the result. A count of 0 skips the loop and returns Done.
DosSubgroupResult ConvertDosSubgroups(const DosSubgroupJob& job, db::Database& db, const DosConversionHooks& hooks,
                                      DosSubgroupTally& tally)
{
    CFieldFile data(PromptMessages());
    if (!data.OpenWithMessage(job.dataPath))
        return DosSubgroupResult::Unread;
    const QString head = InsertHead(job);
    const bool attribute = job.layout.attribute;
    std::optional<db::BoundStatement> insert;
    try {
        QStringList marks;
        for (qsizetype i = 0; i < Columns(job).size(); ++i)
            marks << "?";
        // The statement is an optional so that it can be built inside the try block and still be
        // used by the loop after it.
        insert.emplace(db.Prepare((head + marks.join(", ") + ")").toStdString()));
    } catch (const db::DbException& e) {
        platform::MessageBox(QString::fromStdString(e.Description()), "Error Inserting the data",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return DosSubgroupResult::Refused;
    }
    DosSubgroupReader reader(job.layout);
    for (int i = 1; i <= job.count; ++i) {
        if (hooks.showLine)
            hooks.showLine(kSubgroupBar, QString("Now copying subgroup %1 of %2. (DOS File # %3)")
                                             .arg(i)
                                             .arg(job.count)
                                             .arg(job.fileNumber));
        // The bar runs to 1000: record 1 of 3 gives 333, the last one 1000. The product is formed
        // in 64 bits because it would overflow an int beyond about two million records. Inside the
        // loop the count is at least 1, so the division is defined.
        if (hooks.moveBar)
            hooks.moveBar(kSubgroupBar, int(i * 1000LL / job.count));
        std::string value;
        // A file shorter than the header announced ends here, before the count goes up, so
        // tally.read covers whole records only.
        if (!data.ReadField(value, kDosRecordBytes))
            return DosSubgroupResult::Unread;
        ++tally.read;
        const DosSubgroupRow row = reader.Read(DosRecord(value));
        Tally(row, tally);
        if (job.debug)
            DrawStatement(StatementText(head, row, attribute));
        // A row that is not to be written still counts as read and in the tally of its flags, but
        // not as converted.
        if (row.Written()) {
            if (!Insert(*insert, head, row, attribute))
                return DosSubgroupResult::Refused;
            ++tally.converted;
        }
        // Asked only after the row is finished, so a stop falls between two rows. A stop confirmed
        // after the last record also returns Stopped.
        if (hooks.stopRequested && hooks.stopRequested())
            return DosSubgroupResult::Stopped;
    }
    return DosSubgroupResult::Done;
}
