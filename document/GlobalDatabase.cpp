// The system database GLOBAL$$.QDZ in the working folder: the preferences
// row, the default traceability fields and the catalogue of user fields.
// Every operation opens and closes the file itself.
#include "document/QuorinDoc.h"

#include "document/AppState.h"
#include "document/DocumentSupport.h"
#include "document/GlobalFile.h"
#include "document/maintenance/MaintenancePassword.h"
#include "platform/os/PathResolver.h"
#include "platform/text/LineText.h"
#include "platform/ui/Prompt.h"

#include <QListWidget>

using platform::db::DbException;
using platform::db::DbMemoryException;
namespace db = platform::db;
using docsupport::Description;
using docsupport::Text;
using docsupport::Padded;

namespace {

// The one text column of the preferences that the old 8-column layout has.
constexpr int kOptionsColumnSize = 255;

QString AppOpenFailure(const AppState* app)
{
    return "Error Doing Open on " + app->m_WorkingFolder + "/GLOBAL$$";
}

// One step in bringing an older preferences table up to date: the column to add, and the texts
// shown when adding it fails.
struct AddedColumn {
    int missingBelow; // added when the table has fewer columns
    db::ColumnDef column;
    const char* errorName;
    const char* caption;
    const char* memoryText;
};

// The entries stand in the order in which ReadGlobalPreferences reads the columns by position, 8
// to 11. Keep that order when adding one, and raise the column count tested there as well.
const AddedColumn kAddedColumns[] = {
    {9, {"AutoTile Size", db::JetType::Short, 255, true, "4"}, "AutoTile Size", "Error Adding AutoTile field",
     "dao mem catch on insert autotile size field"},
    {10, {"STDDEV Type", db::JetType::Short, 255, true, "1"}, "STDDEV_Type", "Error Adding STDDEV_Type field",
     "dao mem catch on insert STDDEV_Type field"},
    {11, {"AutoTile Type", db::JetType::Short, 255, true, "1"}, "AutoTile Type", "Error Adding AutoTile field",
     "dao mem catch on insert autotile type field"},
    {12, {"System Options", db::JetType::Memo, 255, false, "None"}, "Systems Options",
     "Error Adding Systems Options field", "dao mem catch on insert Systems Options field"},
};

} // namespace

namespace globaldb {

QString Path(const AppState* app)
{
    return app->m_WorkingFolder + '/' + kFileName;
}

QString Connect(const AppState* app)
{
    return "DSN=Quorin Part Files;DBQ=" + Path(app) + ";FIL=RedISAM;";
}

// Does not check that the file exists; Open does so first. When this fails the user has already
// seen the box, so callers need only return.
bool OpenFile(CQuorinDoc& doc, const QString& openFailure)
{
    // Every write goes through here: the file stays its owner's alone.
    maintenance::KeepToOwner(Path(doc.m_pApp));
    if (doc.OpenPartDatabase(Connect(doc.m_pApp)))
        return true;
    platform::AfxMessageBox(openFailure, platform::MB_OK | platform::MB_ICONSTOP);
    return false;
}

bool Open(CQuorinDoc& doc, const QString& openFailure)
{
    AppState* app = doc.m_pApp;
    // Checked before opening so that a missing file gets the box about the working folder rather
    // than the general open failure.
    if (!platform::PathExists(Path(app).toStdString())) {
        ReportSystemFileError(kFileName);
        return false;
    }
    return OpenFile(doc, openFailure);
}

} // namespace globaldb

// Answers the number of columns, or -1 after the failure has been reported and the file closed, so
// a caller can return at once without cleaning up.
int CQuorinDoc::GlobalTableColumns(const char* table)
{
    try {
        return int(m_Database.Columns(table).size());
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to Open the Global Preferences table in GLOBAL$$.QDZ\n\n\tThe error was: \n\n\t'%1'.\n")
                          .arg(Description(e)),
                      "Error Opening Global Preferences Table");
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on Global Preferences Table Open");
    }
    ClosePartDatabase();
    return -1;
}

// Reads the eight columns that every layout has, then lets the column count decide. A table with
// fewer than twelve gets the missing columns and a rewritten row; a full one has its later columns
// read from the recordset that is still open. A table without a row gives built-in values.
bool CQuorinDoc::ReadGlobalPreferences()
{
    if (!globaldb::OpenFile(*this))
        return false;
    AppState& app = *m_pApp;
    if (!OpenDocRecordset("SELECT COUNT(*) as RECS FROM [Global Preferences]"))
        return false;
    // Taken out now, because the next query reuses m_Recordset; the count is needed again further
    // down.
    const int rows = m_Recordset.GetLong(0);
    if (rows >= 1) {
        if (!OpenDocRecordset("SELECT * FROM [Global Preferences]"))
            return false;
        app.m_ReportTitle = Text(m_Recordset, 0);
        app.m_ScreenFont = Text(m_Recordset, 1);
        app.m_PrinterFont = Text(m_Recordset, 2);
        app.m_BackgroundColor = m_Recordset.GetShort(3);
        app.m_FullScreen = m_Recordset.GetBool(4) ? 1 : 0;
        app.m_ShiftSubgroups = Text(m_Recordset, 5);
        app.m_TrendSubgroups = Text(m_Recordset, 6);
        app.m_SpecialOptions = Text(m_Recordset, 7);
    } else {
        app.m_ReportTitle = "Initialized";
        app.m_ScreenFont = app.m_PrinterFont = "Arial";
        app.m_BackgroundColor = 0;
        app.m_FullScreen = 0;
        app.m_ShiftSubgroups = app.m_TrendSubgroups = "7";
        app.m_SpecialOptions = "Initialized";
    }

    const int columns = GlobalTableColumns("Global Preferences");
    if (columns < 0)
        return false;
    // Both are overwritten below when the table has all twelve columns; only the upgrade path
    // keeps these values and stores them.
    app.m_AutoTileSize = 4;
    app.m_StdDevType = 0;

    if (columns < 12) {
        // An older file: the later columns are added and the row rewritten.
        m_Recordset.Close();
        for (const AddedColumn& added : kAddedColumns) {
            // `columns` stays the count from before the upgrade. A table of 8 gets all four
            // additions, while one of 10 skips the first two and gets [AutoTile Type] and [System
            // Options].
            if (columns >= added.missingBelow)
                continue;
            try {
                m_Database.AddColumn("Global Preferences", added.column);
            } catch (const DbException& e) {
                ReportDbError(QString("An error occurred trying to Add the %1 field to the\nGlobal Preference table (GLOBAL$$.QDZ)\n\n\tThe error was: \n\n\t'%2'.\n")
                                  .arg(added.errorName, Description(e)),
                              added.caption);
                ClosePartDatabase();
                return false;
            } catch (const DbMemoryException&) {
                platform::AfxMessageBox(added.memoryText);
                ClosePartDatabase();
                return false;
            }
        }
        // Called while the file is still open, so the writer uses this connection instead of
        // opening its own. Without a row to rewrite, it stores the values set above as the first
        // one.
        WriteGlobalPreferences();
        ClosePartDatabase();
        return true;
    }

    if (rows >= 1) {
        app.m_AutoTileSize = m_Recordset.GetShort(8);
        app.m_StdDevType = m_Recordset.GetShort(9);
        app.m_AutoTileType = m_Recordset.GetShort(10);
        // Replaces the text taken from column 7, which holds no more than the first 255 characters
        // of the options.
        app.m_SpecialOptions = Text(m_Recordset, 11);
        app.m_AutoTileOn = app.m_AutoTileType == 1;
    } else {
        // The table is complete but empty: these values are set in memory only, and nothing is
        // written here.
        app.m_AutoTileSize = 4;
        app.m_StdDevType = 1;
        app.m_AutoTileType = 1;
        app.m_AutoTileOn = true;
        app.m_SpecialOptions = "Initialized";
    }
    ClosePartDatabase();
    return true;
}

// Replaces the preferences row by the application's values in one
// transaction: a refused row keeps the old one.
void CQuorinDoc::WriteGlobalPreferences()
{
    // Opens the file only when the document has none open, so that ReadGlobalPreferences can call
    // this in the middle of its upgrade.
    if (!m_DbOpen && !globaldb::Open(*this))
        return;
    const AppState& app = *m_pApp;
    // [Special Options] is a text column of the older layout: it takes what
    // fits, and [System Options], which the reader takes last, the whole text.
    // A text setting stays one line of the key=value texts it is read into.
    auto text = [](const QString& value) { return "'" + Padded(platform::text::OneLine(value)) + "'"; };
    auto number = [](int value) { return QString::number(value); };
    // The twelve values must stay in the order of the twelve column names. Options of 300
    // characters go in twice: the first 255 under [Special Options] and all 300 under [System
    // Options]. The cut is made before the text is quoted, so it cannot fall inside anything that
    // quoting adds.
    const QString insert =
        "INSERT INTO [Global Preferences] ([Report Title],[Screen Font],[Printer Font],[Background Color],"
        "[Full Screen Flag],[Shift Subgroups],[Trend Subgroups],[Special Options],[AutoTile Size],"
        "[STDDEV Type],[AutoTile Type],[System Options]) VALUES (" +
        QStringList{text(app.m_ReportTitle), text(app.m_ScreenFont), text(app.m_PrinterFont),
                    number(app.m_BackgroundColor), number(app.m_FullScreen ? 1 : 0), text(app.m_ShiftSubgroups),
                    text(app.m_TrendSubgroups), text(app.m_SpecialOptions.left(kOptionsColumnSize)),
                    number(app.m_AutoTileSize), number(app.m_StdDevType), number(app.m_AutoTileType),
                    text(app.m_SpecialOptions)}
            .join(", ") +
        ")";
    try {
        // Delete and insert belong together. A failing delete throws to the handlers below, a
        // refused insert answers false, and either way Commit is not reached and the old row
        // stays.
        db::Transaction transaction(m_Database);
        m_Database.Execute("DELETE * FROM [Global Preferences] WHERE [Background Color] <> 999");
        if (ExecuteWriteSQL(insert))
            transaction.Commit();
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to write the Global Preferences.\n\nThe error was: \n\n\t'%1'.\n")
                          .arg(Description(e)),
                      "Error Writing Global Preferences");
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
    }
}

// Fills m_DefaultFields with "name\ttype\tformat" lines, where the format is the width and flags
// as stored, for example "10,PIR". `count` is set only on success; after a failure it keeps the
// caller's value.
bool CQuorinDoc::ReadDefaultFields(int* count)
{
    if (!globaldb::Open(*this))
        return false;
    const QString caption = "Error reading the default field names";
    int total = 0;
    try {
        // 'Type' in quotes is a text constant, not the column, so the count takes in rows whose
        // [Type] is null as well.
        m_Recordset.Open("SELECT Count('Type') AS [TotRecs] FROM [Default Fields]");
        total = m_Recordset.GetLong("TotRecs");
    } catch (const DbException& e) {
        m_Recordset.Close();
        ReportDbError(QString("An error occurred trying to count the records in [Default Fields].The error was: \n\n\t'%1'.\n")
                          .arg(Description(e)),
                      caption);
        return false;
    }
    int stored = 0;
    try {
        m_Recordset.Open("SELECT * FROM [Default Fields]");
        // At most 51 lines are taken, the same limit that WriteDefaultFields has: of 60 rows, 51
        // are stored and counted. The end test covers a table that yields fewer rows than were
        // counted.
        for (; stored < std::min(total, 51) && !m_Recordset.IsEOF(); ++stored, m_Recordset.MoveNext())
            m_pApp->m_DefaultFields[stored] =
                Text(m_Recordset, 0) + '\t' + Text(m_Recordset, 1) + '\t' + Text(m_Recordset, 2);
    } catch (const DbException& e) {
        m_Recordset.Close();
        ReportDbError(QString("An error occurred trying to select the field names. The error was: \n\n\t'%1'.\n")
                          .arg(Description(e)),
                      caption);
        return false;
    }
    *count = stored;
    ClosePartDatabase();
    return true;
}

namespace globaldb {

// Works on a document of its own, so no open document's recordset or connection is disturbed.
// False stands for a file that did not open as well as for a statement that failed.
bool ExecuteGlobalSQL(const QString& statement)
{
    CQuorinDoc doc;
    if (!Open(doc, AppOpenFailure(doc.m_pApp)))
        return false;
    return doc.ExecuteWriteSQL(statement);
}

// True says only that the file was opened: when the query fails, the list is not filled and the
// answer is still true.
bool ReadUserDefinedDescTable(QListWidget* list, const QString& style)
{
    CQuorinDoc doc;
    if (!Open(doc, AppOpenFailure(doc.m_pApp)))
        return false;
    if (doc.OpenDocRecordset("SELECT * FROM [User Definable Fields] ORDER BY [Field Name],[Type]"))
        doc.FillListFromRecordset(list, style);
    return true;
}

void ReportSystemFileError(const QString& fileName)
{
    // Any other file name is passed over without a box. The comparison is exact, so callers should
    // pass kFileName itself, as Open does.
    if (fileName != kFileName)
        return;
    platform::MessageBox(
        "Unable to open the Vantrel for Windows system file: \n\n\t" + SharedState().m_WorkingFolder +
            "/GLOBAL$$.QDZ\n\n"
            "This is probably due to setting the 'Startup Directory' to a\ndifferent directory than where Vantrel for "
            "Windows is installed.\n\nFor example:  If you installed Vantrel for Window in C:\\Quorin, then\nthat "
            "must be the Working Directory for the Vantrel for Windows icon.\n\nSorry, you can not create a User "
            "Defined Field at this time...",
        "Error Accessing the file GLOBAL$$.QDZ", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace globaldb
