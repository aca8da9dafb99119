// The Passwords table of GLOBAL$$.QDZ: the two passwords that raise the user
// level and the levels allowed to run each numbered function.
#include "document/Passwords.h"

#include "document/AppState.h"
#include "document/DocumentSupport.h"
#include "document/GlobalFile.h"
#include "document/PasswordDefaults.h"
#include "document/QuorinDoc.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <algorithm>

using platform::db::DbException;
using platform::db::DbMemoryException;
namespace db = platform::db;
using docsupport::Description;
using docsupport::Text;

namespace {

// Reads, creates and updates the table that holds the two passwords and the levels allowed for
// each function. ReadGlobalPasswords first makes sure the table exists, then counts its rows,
// loads them into AppState by stored position and closes the file again. The editor works the
// other way: the functions in namespace passwords build an UPDATE text, and WriteGlobalPasswords
// runs it on a document of its own. The stored pair is split at its first comma, so reader and
// builder must agree on that separator.
constexpr int kMaxEntries = 100; // the password row and 99 functions

QString WithoutTrailingSpace(QString text)
{
    // Stops at the first character from the end that is not a space, so blanks inside or at the
    // front of the text stay. A text of blanks becomes empty.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Adds the Passwords table with its default rows when the file has none (a
// table of that name in any letter case counts). False after a message.
bool EnsurePasswordsTable(CQuorinDoc& doc, const QString& path)
{
    // A database object local to this check. The document opens the file for itself only after
    // this function has returned.
    db::Database global;
    try {
        global.Open(platform::ResolvePath(path.toStdString()));
        // Finding the table ends the function here, so existing rows are never replaced by the
        // defaults.
        for (const std::string& name : global.TableNames())
            if (QString::fromStdString(name).toUpper() == "PASSWORDS")
                return true;
    } catch (const DbException& e) {
        doc.m_DaoErrorText = QString("An error occurred trying to open the Global Preferences Password File.\n\n"
                                     "Please check that the file exists and isn't corrupted and try again. "
                                     "The error was: \n\n'%1'.\n")
                                 .arg(Description(e));
        platform::MessageBox(doc.m_DaoErrorText, "Error Opening the Global File for Table Checking",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on table check open");
        return false;
    }
    platform::AfxMessageBox("About to add a [PASSWORDS] Table in the Global$$.qdz file ...");
    try {
        // The new table and its 26 rows are committed together. Otherwise a failed INSERT could
        // leave a table that the name check accepts on the next start although rows are missing.
        db::Transaction transaction(global);
        global.Execute(passwords::kCreateTable);
        for (const std::string& insert : passwords::DefaultRowStatements())
            global.Execute(insert);
        transaction.Commit();
    } catch (const DbException& e) {
        doc.m_DaoErrorText = QString("An error occurred trying to add the [PASSWORDS] Table to the Global$$.qdz file.\n\n"
                                     "The error was: \n\n'%1'.\n")
                                 .arg(Description(e));
        platform::MessageBox(doc.m_DaoErrorText, "Error Adding the Passwords Table",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

} // namespace

// Loads the Passwords table into the application, creating it first when
// the file has none. Rows count in the order they were stored: the first is
// the password row, the k-th after it function k.
bool CQuorinDoc::ReadGlobalPasswords()
{
    AppState& app = *m_pApp;
    const QString path = globaldb::Path(&app);
    // Has to come before the file is opened for reading, since the count and the table recordset
    // below both need the table to exist.
    if (!EnsurePasswordsTable(*this, path))
        return false;
    if (!globaldb::OpenFile(*this) || GlobalTableColumns("Passwords") < 0)
        return false;
    int total = 0;
    try {
        // 'Function' in single quotes is a text constant, not the column. It is never Null, so the
        // count covers every row, including one whose Function is empty.
        m_Recordset.Open("SELECT Count('Function') AS [TotRecs] FROM [Passwords]");
        total = m_Recordset.GetLong("TotRecs");
    } catch (const DbException& e) {
        m_Recordset.Close();
        ReportDbError(QString("An error occurred trying to count the records in [Passwords].The error was: \n\n\t'%1'.\n")
                          .arg(Description(e)),
                      "Error reading the password info");
        return false;
    }
    // The table-type recordset gives the rows in the order they were stored.
    try {
        m_Recordset.OpenTable("[Passwords]");
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to Select data using the following statement:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                          .arg("SELECT * FROM [Passwords]", Description(e)),
                      platform::kAppName);
        return false;
    }

    // The application's values are reset before any row is read. If the password row is absent or
    // holds no usable pair, the two values set here remain in force.
    app.m_FunctionCount = 0;
    app.m_SupervisorPassword = "KD5";
    app.m_AdministratorPassword = "KD6";
    // A default table has 26 rows and is read in full, giving 25 functions. A table of 120 rows is
    // cut to 100, so the highest index used is 99.
    const int rows = std::min(total, kMaxEntries);
    try {
        ReadPasswordRows(app, rows);
    } catch (const DbException& e) {
        // A table of another layout: the rows cannot be read as passwords.
        ReportDbError(QString("An error occurred trying to Select data using the following statement:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                          .arg("SELECT * FROM [Passwords]", Description(e)),
                      platform::kAppName);
        ClosePartDatabase();
        return false;
    }
    // The file is closed after success as well as after a failed read. ClosePartDatabase also
    // frees the document's data and field arrays, so nothing read from a Part file survives this
    // call in them.
    ClosePartDatabase();
    return true;
}

// The password row first, then one row per protected function.
void CQuorinDoc::ReadPasswordRows(AppState& app, int rows)
{
    // Expects the recordset on its first row, as OpenTable leaves it, because the row number alone
    // decides what a row means.
    for (int row = 0; row < rows && !m_Recordset.IsEOF(); ++row, m_Recordset.MoveNext()) {
        const QString function = Text(m_Recordset, 0), levels = Text(m_Recordset, 1);
        // Index k of both arrays belongs to function k and index 0 to the password row. That row
        // is not counted, so m_FunctionCount is also the highest function index filled.
        if (row > 0) {
            ++app.m_FunctionCount;
            app.m_FunctionNames[row] = function;
            app.m_FunctionLevels[row] = levels;
            continue;
        }
        app.m_FunctionNames[0] = function;
        app.m_FunctionLevels[0] = levels;
        // Both passwords are held in upper case and without padding at the end: "abc,def  "
        // becomes ABC and DEF. The copy in m_FunctionLevels[0] keeps the stored spelling.
        const QString pair = WithoutTrailingSpace(levels.toUpper());
        const qsizetype comma = pair.indexOf(',');
        // The comma must follow at least one character. A text without a comma gives -1 and one
        // that starts with a comma gives 0; both leave the preset values alone.
        if (comma >= 1) {
            app.m_SupervisorPassword = pair.left(comma);
            app.m_AdministratorPassword = pair.mid(comma + 1);
        }
    }
}

// Runs one statement of the password editor on GLOBAL$$.QDZ.
bool CQuorinDoc::WriteGlobalPasswords(const QString& statement)
{
    const QString path = globaldb::Path(m_pApp);
    // Checked first so that a missing file gets its own message with the path, and no open is
    // attempted.
    if (!platform::PathExists(path.toStdString())) {
        platform::AfxMessageBox("File not found: " + path + "\n\nPassword Changes Not Saved.",
                                platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    // A second document carries the connection, so the Part file and recordset of this one stay as
    // they are. Its destructor closes the database on every way out.
    CQuorinDoc global;
    if (!globaldb::OpenFile(global))
        return false;
    try {
        global.m_Database.Execute(statement.toStdString());
        // True means that the statement ran without an error. It does not tell whether a row
        // matched its WHERE clause.
        return true;
    } catch (const DbException& e) {
        // Stored in this document, not in the temporary one, which is gone when the function
        // returns.
        m_DaoErrorText = QString("An error occurred trying to Execute a SQL using the following statement:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                             .arg(statement, Description(e));
        platform::MessageBox(m_DaoErrorText, "Error Writing Global Passwords Table",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on Writing Global Passwords Table");
    }
    return false;
}

namespace passwords {

QString PasswordsUpdate(const QString& supervisor, const QString& administrator)
{
    for (const QString& password : {supervisor, administrator}) {
        if (password.contains(',')) {
            platform::MessageBox("A password may not contain a comma.\n\nPassword Changes Not Saved.", "Invalid Password",
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
            // The caller must test for the empty text, since WriteGlobalPasswords executes
            // whatever statement it receives.
            return {};
        }
    }
    // The pair is joined before it is quoted, so the comma becomes part of one literal and an
    // apostrophe in either password is covered.
    return "Update [Passwords] set Levels='" + CQuorinDoc::SqlQuoteText(supervisor + "," + administrator) +
           "' WHERE Function='Passwords'";
}

QString LevelsUpdate(const QString& function, const QString& levels)
{
    // The row is found by its function name, not by number. After a rename with
    // FunctionNameUpdate, a levels change has to use the new name.
    return "Update [Passwords] set Levels='" + CQuorinDoc::SqlQuoteText(levels) + "' WHERE Function='" +
           CQuorinDoc::SqlQuoteText(function) + "'";
}

QString FunctionNameUpdate(const QString& newName, const QString& oldName)
{
    return "Update [Passwords] set Function='" + CQuorinDoc::SqlQuoteText(newName) + "' WHERE Function='" +
           CQuorinDoc::SqlQuoteText(oldName) + "'";
}

int WaitBeforeTryMs(int wrongInARow)
{
    constexpr int kFreeTries = 5, kFirstWaitMs = 1000, kLongestWaitMs = 60000;
    if (wrongInARow < kFreeTries)
        return 0;
    int wait = kFirstWaitMs;
    // Five wrong tries give 1000 ms, six give 2000 and ten give 32000. Eleven reach 64000, which
    // the final min cuts to 60000. The test on wait ends the doubling there, so a very large count
    // can neither overflow the int nor lengthen the loop.
    for (int n = kFreeTries; n < wrongInARow && wait < kLongestWaitMs; ++n)
        wait *= 2;
    return std::min(wait, kLongestWaitMs);
}

} // namespace passwords
