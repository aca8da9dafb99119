#include "reports/sqlcommand/SqlCommand.h"

#include "document/DocumentSupport.h"
#include "document/QuorinDoc.h"
#include "document/StatementGates.h"
#include "document/StatementProgress.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/text/LineText.h"
#include "platform/ui/Prompt.h"

#include <QSet>

namespace db = platform::db;
using statementgates::Target;

namespace {

void ReportRefused(const QString& command, const db::DbException& e)
{
    platform::MessageBox(QString("An error occurred trying to Execute DOSQL using the following statement:\n\n\t'%1'\n\n"
                                 "The error was: \n\n\t'%2'.\n")
                             .arg(command, docsupport::Description(e)),
                         "Error Writing Variable Field Table", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// The rows stored in `table` now.
int RowsIn(db::Database& file, const std::string& table)
{
    db::Recordset count(file);
    count.Open("SELECT Count(*) FROM [" + table + "]");
    return count.GetLong(0);
}

// `n` rows of a table of `target`, named as the user knows them.
QString Held(int n, Target target)
{
    const char* plural = n == 1 ? "" : "s";
    switch (target) {
    case Target::CharDescriptions: return QString("%1 characteristic%2").arg(n).arg(plural);
    case Target::Subgroups: return QString("%1 subgroups").arg(n);
    default: return QString("%1 row%2").arg(n).arg(plural);
    }
}

// `n` rows of `table`, named so that the user knows which.
QString Rows(int n, Target target, const QString& table)
{
    if (target == Target::CharDescriptions || target == Target::Subgroups)
        return Held(n, target);
    return Held(n, target) + " of the table '" + table + "'";
}

// What a statement on a table as a whole touches, counted before it runs
// (under the write lock, so the count is what it then removes).
struct WholeTable {
    QString table;
    Target target = Target::Unknown;
    int rows = 0;
};

WholeTable Before(db::Database& file, const db::JetTranslation& t)
{
    WholeTable whole;
    whole.table = DisplayTableName(QString::fromStdString(t.table));
    whole.target = statementgates::TargetOf(t.table);
    if (t.kind == db::JetStatementKind::DropTable || t.kind == db::JetStatementKind::AlterTable)
        whole.rows = RowsIn(file, t.table);
    return whole;
}

// What the statement did to the file, in words: what it removed, the rows it
// changed, or for a statement on a table as a whole, the table and what it
// holds.
QString Consequence(const db::JetTranslation& t, const WholeTable& whole, int changed)
{
    const QString held = Held(whole.rows, whole.target);
    switch (t.kind) {
    case db::JetStatementKind::DropTable:
        return QString("This command will delete the table '%1' and the %2 it holds.").arg(whole.table, held);
    case db::JetStatementKind::AlterTable:
        if (!t.droppedColumn.empty())
            return QString("This command will delete the column %1 of %2.")
                .arg(QString::fromStdString(t.droppedColumn), Rows(whole.rows, whole.target, whole.table));
        return QString("This command will change the columns of the table '%1' and the %2 it holds.")
            .arg(whole.table, held);
    case db::JetStatementKind::CreateTable:
        return QString("This command will create the table '%1'.").arg(whole.table);
    case db::JetStatementKind::CreateIndex:
    case db::JetStatementKind::DropIndex:
        return QString("This command will change the indexes of the table '%1'.").arg(whole.table);
    case db::JetStatementKind::Delete:
        return QString("This command will delete %1.").arg(Rows(changed, whole.target, whole.table));
    default:
        return QString("This command will change %1.").arg(Rows(changed, whole.target, whole.table));
    }
}

// The names a Part file, its characteristics and its fields are known by.
struct NameColumn {
    const char* table;
    const char* column;
    const char* what;
};
constexpr NameColumn kNameColumns[] = {
    {"_QDZ2_Char Descriptions", "Characteristic ---- Dept/Process", "Characteristic"},
    {"_QDZ1_Part Description", "Part Number", "Part Number"},
    {"_QDZ3_Variable Field Descriptions", "Name", "Field Name"},
};

// The names of `column` that hold a control character; none where the table
// or the column is missing.
QSet<QString> NamesWithControls(db::Database& file, const NameColumn& column)
{
    QSet<QString> names;
    try {
        db::Recordset rows(file);
        rows.Open(std::string("SELECT [") + column.column + "] FROM [" + column.table + "]");
        for (; !rows.IsEOF(); rows.MoveNext())
            if (const QString name = QString::fromStdString(rows.GetText(0));
                platform::text::FirstControlCharacter(name))
                names.insert(name);
    } catch (const db::DbException&) {
        // An older file without the table or the column holds no such name.
    }
    return names;
}

using NamesBefore = std::vector<QSet<QString>>;

NamesBefore ControlNamesNow(db::Database& file)
{
    NamesBefore held;
    for (const NameColumn& column : kNameColumns)
        held.push_back(NamesWithControls(file, column));
    return held;
}

// A name the statement made or changed to hold a control character is
// refused as typing it is; one that was stored so before may stay.
bool RefuseNewControlNames(db::Database& file, const NamesBefore& before)
{
    for (std::size_t i = 0; i < std::size(kNameColumns); ++i)
        for (const QString& name : NamesWithControls(file, kNameColumns[i]))
            if (!before[i].contains(name))
                return RefuseControlCharacters(kNameColumns[i].what, name);
    return false;
}

bool ConfirmChange(const QString& consequence)
{
    return platform::MessageBox(consequence + "\n\nDo you want to keep this change?", "Please confirm...",
                                platform::MB_YESNO) == platform::IDYES;
}

// The statement first passes the gates of what it does, then runs once in a
// transaction; the question shows what it did there, and only Yes keeps it.
// Other stations wait for the file's lock while the user decides; this
// station's own writes to the file are refused at once meanwhile.
bool ExecuteConfirmed(db::Database& file, const QString& command)
{
    const std::string statement = command.toStdString();
    try {
        if (!statementgates::StatementAllowed(file, statement))
            return false;
        db::Transaction run(file);
        db::UserHold hold(file);
        const db::JetTranslation t = file.Translate(statement);
        const WholeTable whole = Before(file, t);
        const NamesBefore names = ControlNamesNow(file);
        const int changed = ExecuteWithProgress(file, statement);
        if (RefuseNewControlNames(file, names) || !ConfirmChange(Consequence(t, whole, changed)))
            return false;
        run.Commit();
        return true;
    } catch (const db::DbException& e) {
        // Cancelled from the progress box: the user knows, and nothing changed.
        if (e.Number() != db::JetError::kCanceled)
            ReportRefused(command, e);
    } catch (const db::DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
    }
    return false;
}

} // namespace

bool RunSqlCommand(const QString& partFilePath, const QString& command)
{
    CQuorinDoc doc;
    doc.m_PartFilePath = partFilePath;
    if (!doc.OpenPartDatabase("DSN=Quorin Part Files;DBQ=" + partFilePath + ";FIL=RedISAM;")) {
        platform::AfxMessageBox("Oops!  Couldn't open your file.");
        return false;
    }
    const bool committed = ExecuteConfirmed(doc.m_Database, command);
    doc.ClosePartDatabase();
    if (committed)
        platform::AfxMessageBox("Your command has been processed.");
    return committed;
}
