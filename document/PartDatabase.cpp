// The document's way into its database file: opening, listing the
// characteristic tables, selecting, counting and writing.
#include "document/QuorinDoc.h"

#include "document/AppState.h"
#include "document/DocumentHost.h"
#include "document/DocumentName.h"
#include "document/DocumentSupport.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowStream.h"
#include "document/options/OptionKeywords.h"
#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"
#include "platform/sound/Sound.h"
#include "platform/text/NumberText.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Prompt.h"

#include <algorithm>

using platform::db::DbException;
using platform::db::DbMemoryException;
namespace db = platform::db;
using docsupport::Description;

namespace {

const char* const kDescriptionTables[] = {
    "_QDZ1_Part Description",
    "_QDZ2_Char Descriptions",
    "_QDZ3_Variable Field Descriptions",
    "_QDZ4_Attribute Field Descriptions",
};

const QString kOpenErrorText =
    "An error occurred trying to open the following Data File:\n\n\t'%1'\n\nPlease check that the file "
    "exists and isn't corrupted and try again. The error was: \n\n'%2'.\n";

// The path after "DBQ=". A path may hold ";" itself, so it runs to the
// last ";FIL=" (the part every connect text ends with) or, without one, to
// the last ";"; empty without any ";" after it.
QString ConnectPath(const QString& connect)
{
    const qsizetype start = connect.indexOf("DBQ=");
    if (start < 0)
        return {};
    qsizetype end = connect.lastIndexOf(";FIL=");
    if (end < start)
        end = connect.lastIndexOf(';');
    return end < start + 4 ? QString() : connect.mid(start + 4, end - start - 4);
}

// A database without the part's own description tables is another
// program's: its tables are no characteristics.
bool HasPartTables(db::Database& database)
{
    const std::vector<std::string> names = database.TableNames();
    return std::all_of(kDescriptionTables, kDescriptionTables + 2, [&](const char* table) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return QString::fromStdString(name).compare(QLatin1String(table), Qt::CaseInsensitive) == 0;
        });
    });
}

// The one box that refuses another program's database.
bool IsPartFileElseSay(db::Database& database, const QString& path)
{
    if (HasPartTables(database))
        return true;
    platform::MessageBox(QStringLiteral("The file\n\n\t'%1'\n\nis not a Part File: it holds none of the "
                                        "tables of a Part File.").arg(path),
                         "Error Opening the Part File", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

bool IsDescriptionTable(const std::string& name)
{
    for (const char* table : kDescriptionTables)
        if (name == table)
            return true;
    return false;
}

} // namespace

bool CQuorinDoc::OpenPartDatabase(const QString& connect)
{
    if (m_DbOpen)
        return true;
    m_DataArraysAllocated = false;
    m_TableNamesAllocated = false;
    m_FieldArraysAllocated = false;
    if (connect.isEmpty()) {
        platform::MessageBox("Should ask for filename here, ending...", "Unfinished...");
        return false;
    }
    m_DbPath = WithPartExtension(ConnectPath(connect));
    try {
        m_Database.SetDateOrder(db::DateOrder(m_pApp->m_DateStyle));
        m_Database.Open(platform::ResolvePath(m_DbPath.toStdString()));
    } catch (const DbException& e) {
        ReportDbError(kOpenErrorText.arg(connect, Description(e)), "Error Opening the Part File");
        return false;
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on open");
        return false;
    }
    docsupport::ClearFloatStatus(m_pApp);
    m_DbOpen = true;
    m_Connect = connect;
    return true;
}

bool CQuorinDoc::IsPartFile()
{
    try {
        return IsPartFileElseSay(m_Database, WithPartExtension(m_PartFilePath));
    } catch (const DbException&) {
        // A file that cannot be asked now is read as before: the read says what is wrong.
        return true;
    }
}

bool CQuorinDoc::ListCharTables()
{
    m_CharTableNames.clear();
    m_TableNamesAllocated = true;
    const QString path = WithPartExtension(m_PartFilePath);
    int count = 0;
    try {
        db::Database partFile;
        partFile.Open(platform::ResolvePath(path.toStdString()));
        if (!IsPartFileElseSay(partFile, path))
            return false;
        for (const std::string& name : partFile.TableNames()) {
            if (IsDescriptionTable(name))
                continue;
            if (count == kMaxCharTables)
                break;
            m_CharTableNames.append(DisplayTableName(QString::fromStdString(name)));
            ++count;
        }
    } catch (const DbException& e) {
        ReportDbError(kOpenErrorText.arg(m_PartFilePath, Description(e)),
                      "Error Opening the Part File for Table Checking");
        return false;
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on table check open");
        return false;
    }
    m_NumCharTables = count;
    return true;
}

bool CQuorinDoc::OpenDocRecordset(const QString& sql)
{
    try {
        m_Recordset.Close();
        m_Recordset.Open(sql.toStdString());
        return true;
    } catch (const DbException& e) {
        return ReportSelectError(sql, e);
    } catch (const DbMemoryException&) {
        m_SuppressDaoError = false;
        platform::AfxMessageBox("dao mem catch on select");
    }
    return false;
}

std::unique_ptr<db::RowStream> CQuorinDoc::OpenDocRows(const QString& sql, const QString& told)
{
    try {
        return std::make_unique<db::RowStream>(m_Database, sql.toStdString());
    } catch (const DbException& e) {
        ReportSelectError(told.isEmpty() ? sql : told, e);
    } catch (const DbMemoryException&) {
        m_SuppressDaoError = false;
        platform::AfxMessageBox("dao mem catch on select");
    }
    return nullptr;
}

bool CQuorinDoc::ReportSelectError(const QString& sql, const DbException& e)
{
    if (m_SuppressDaoError) {
        m_SuppressDaoError = false;
        return false;
    }
    QString text = QString("An error occurred trying to Select data using the following statement:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                       .arg(sql, Description(e));
    if (m_pApp->m_DirReportRunning) {
        text += "\n\nYou may Cancel the Directory Report.";
        m_DaoErrorText = text;
        if (platform::AfxMessageBox(text, platform::MB_RETRYCANCEL | platform::MB_ICONEXCLAMATION) == platform::IDCANCEL)
            m_pApp->m_DirReportCancel = true;
    } else {
        m_DaoErrorText = text;
        platform::AfxMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    return false;
}

// The rows are counted by the engine rather than read.
int CQuorinDoc::CountSubgroups()
{
    db::Recordset count(m_Database);
    try {
        count.Open("SELECT Count(*) AS [Rows] FROM [" + StoredTableName(m_CurrentChar).toStdString() + "]");
        const int rows = count.GetLong(0);
        count.Close();
        return rows;
    } catch (const DbException& e) {
        count.Close();
        ReportDbError(QString("An error occurred trying to count the total number of subgroups in:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                          .arg(m_CurrentChar, Description(e)),
                      "Error counting the total number of subgroups");
    } catch (const DbMemoryException&) {
        count.Close();
        platform::AfxMessageBox("dao mem catch on record count");
    }
    return -1;
}

namespace {

enum class TimeRepair { Moved, NoTime, Midnight };

constexpr int kSecondsOfDay = 24 * 60 * 60;

// The values of "VALUES (...)" in a statement, each as written: a quoted
// text with its apostrophes, a #...# literal, or a bare word or number.
QStringList InsertedValues(const QString& statement, qsizetype values)
{
    QStringList list;
    qsizetype i = values + 8;
    while (i < statement.size() && statement[i] != ')') {
        while (i < statement.size() && statement[i] == ' ')
            ++i;
        const qsizetype from = i;
        if (i < statement.size() && statement[i] == '\'') {
            // A doubled apostrophe stands for one inside the text.
            for (++i; i < statement.size(); ++i)
                if (statement[i] == '\'' && !(i + 1 < statement.size() && statement[++i] == '\''))
                    break;
        } else if (i < statement.size() && statement[i] == '#') {
            i = statement.indexOf('#', i + 1);
            i = i < 0 ? statement.size() : i + 1;
        }
        while (i < statement.size() && statement[i] != ',' && statement[i] != ')')
            ++i;
        list << statement.mid(from, i - from).trimmed();
        if (i < statement.size() && statement[i] == ',')
            ++i;
    }
    return list;
}

// The [Date] value of a subgroup INSERT as a #m/d/y# literal; empty when the
// statement names no date that can be read.
QString InsertedDate(const QString& statement, qsizetype values, db::DateOrder order)
{
    const qsizetype open = statement.indexOf('(');
    if (open < 0 || open > values)
        return {};
    const QStringList columns = statement.mid(open + 1, values - open - 1).section(')', 0, 0).split(',');
    const qsizetype at = std::find_if(columns.begin(), columns.end(),
                                      [](const QString& c) { return c.trimmed().compare("[Date]", Qt::CaseInsensitive) == 0; })
                         - columns.begin();
    const QString value = InsertedValues(statement, values).value(at);
    if (value.startsWith('#'))
        return value;
    const std::optional<db::DateTime> date =
        db::ParseDateText(value.startsWith('\'') ? value.mid(1, value.size() - 2).toStdString() : value.toStdString(), order);
    return date ? QString::fromStdString(db::FormatDateTime(*date, "#%m/%d/%Y#")) : QString();
}

// The first second from `tried` on that is free in the subgroup table on the
// statement's date, found with one query: the seconds taken from `tried` on
// are counted with the newest of them; when they run without a gap, the
// free one follows the newest. A gap among them (or no answer) gives the
// next second, tried in turn.
int FreeSecondFrom(db::Database& database, const QString& statement, qsizetype values, int tried)
{
    const QString date = InsertedDate(statement, values, database.GetDateOrder());
    const qsizetype into = statement.indexOf('[');
    const qsizetype named = statement.indexOf(']', into);
    if (date.isEmpty() || into < 0 || named < 0)
        return tried + 1;
    const QString table = statement.mid(into, named - into + 1);
    db::Recordset taken(database);
    try {
        taken.Open(("SELECT Max([Time]) AS [Newest], Count(*) AS [Taken] FROM " + table + " WHERE [Date] = " + date
                    + " AND [Time] >= #" + QString::asprintf("%02d:%02d:%02d", tried / 3600, tried / 60 % 60, tried % 60)
                    + "#")
                       .toStdString());
        const db::DateTime newest = taken.GetDateTime(0);
        const int count = taken.GetLong(1);
        taken.Close();
        const int last = newest.hour * 3600 + newest.minute * 60 + newest.second;
        return count > 0 && last - tried + 1 == count ? last + 1 : tried + 1;
    } catch (const std::exception&) {
        taken.Close();
    }
    return tried + 1;
}

// Moves the time after the first ":" behind "VALUES (" of a duplicate-key
// INSERT to the next free second of its table and date, in place. No second
// is left before midnight: the user is told.
TimeRepair NextSecond(db::Database& database, QString& statement, QString& newTime)
{
    const qsizetype values = statement.indexOf("VALUES (");
    if (values < 0)
        return TimeRepair::NoTime;
    const qsizetype colon = statement.indexOf(':', values);
    if (colon < 0 || colon - values <= 3)
        return TimeRepair::NoTime;
    auto number = [&](qsizetype from) { return platform::ReadInteger(statement.mid(from, 2).toStdString()); };
    const int tried = number(colon - 2) * 3600 + number(colon + 1) * 60 + number(colon + 4);
    const int next = FreeSecondFrom(database, statement, values, tried);
    if (next >= kSecondsOfDay) {
        platform::MessageBox("UNFIXABLE ERROR! \n\nThere is a duplicate TimeStamp at 23:59:59",
                             "Duplicate Time at 23:59:59");
        return TimeRepair::Midnight;
    }
    newTime = QString::asprintf("%02d:%02d:%02d", next / 3600, next / 60 % 60, next % 60);
    statement.replace(colon - 2, 8, newTime);
    return TimeRepair::Moved;
}

bool IsSubgroupInsert(const QString& statement, const DbException& e)
{
    return statement.startsWith("INSERT INTO") && statement.contains("[Date]") &&
           statement.contains("[Time]") && e.Number() == db::JetError::kDuplicateKey;
}

} // namespace

// A subgroup whose date and time are taken already goes in at the next free
// second, however many are taken; any other failure is tried once more
// after the user has seen it. False whenever nothing was written, after a
// message.
bool CQuorinDoc::ExecuteWriteSQL(const QString& sql)
{
    docsupport::ClearFloatStatus(m_pApp);
    if (docsupport::HasOption(m_pApp, options::keywords::kShowSqlWrite))
        platform::SetStatusText(docsupport::StatusSql(sql));
    QString statement = sql;
    m_InsertedTime.clear();
    m_RowsWritten = 0;
    try {
        for (;;) {
            QString description;
            try {
                m_RowsWritten = m_Database.Execute(statement.toStdString());
                return true;
            } catch (const DbException& e) {
                description = Description(e);
                if (!IsSubgroupInsert(statement, e))
                    return RetryWrite(statement, description);
            }
            QString newTime;
            const TimeRepair repair = NextSecond(m_Database, statement, newTime);
            if (repair == TimeRepair::Midnight)
                return false;
            if (repair == TimeRepair::NoTime) {
                ReportWriteFailure(statement, description);
                return false;
            }
            m_InsertedTime = newTime;
        }
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
    }
    return false;
}

bool CQuorinDoc::TellFirstWriteFailed(const QString& description)
{
    // Held by this station's own command until the user answers it: a second
    // try now could only fail the same way.
    if (m_Database.HeldForUserElsewhere())
        return false;
    platform::PlaySound("uh-oh.wav", platform::SND_ASYNC);
    platform::MessageBox(QString("The first write attempt failed. \n\nThe error was: \n\n\t%1\n\nClick OK to try again ...")
                             .arg(description),
                         "Error");
    docsupport::ClearFloatStatus(m_pApp);
    return true;
}

bool CQuorinDoc::RetryWrite(const QString& statement, const QString& description)
{
    // The write that waited for the lock held the program still: what was
    // typed meanwhile waits behind the boxes, for the flow after them.
    const platform::PauseScope blocked;
    if (!TellFirstWriteFailed(description)) {
        ReportWriteFailure(statement, description);
        return false;
    }
    try {
        m_RowsWritten = m_Database.Execute(statement.toStdString());
        return true;
    } catch (const DbException& e) {
        ReportWriteFailure(statement, Description(e));
    }
    return false;
}

void CQuorinDoc::ReportWriteFailure(const QString& statement, const QString& description)
{
    m_DaoErrorText = QString("An error occurred trying to Insert data using the following statement:\n\n%1\n\nThe error was: \n\n\t%2\n")
                         .arg(docsupport::DisplayStatement(statement), description);
    platform::MessageBox(m_DaoErrorText, "Error Inserting the data on the second try.",
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
    if (DocumentHost* host = TheDocumentHost())
        host->ShowStatementForCopy(statement);
}

QString CQuorinDoc::SqlQuoteText(const QString& text)
{
    if (!text.contains('\'') && !text.contains('|'))
        return text;
    QString quoted = text;
    quoted.replace('|', '/');
    quoted.replace("'", "''");
    return quoted;
}
