// Loading the subgroups of the current characteristic into memory, oldest
// first, and deleting subgroups.
#include "document/QuorinDoc.h"

#include "document/AppState.h"
#include "document/DocumentSupport.h"
#include "document/SubgroupCells.h"
#include "platform/db/DateTime.h"
#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Prompt.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

using platform::db::DbException;
using platform::db::DbMemoryException;
namespace db = platform::db;
using docsupport::Description;

namespace {

// The wait cursor for the length of a load, where there is a screen.
class WaitCursor {
public:
    WaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_shown;
};

// Where the condition of a subgroup SELECT begins: behind one of the forms
// "] WHERE [", "] WHERE (", "]  WHERE (", "]  WHERE [".
struct ConditionPlace {
    qsizetype tableEnd = -1;  // just behind the "]" of the table name
    qsizetype start = -1;
};

qsizetype FirstOf(const QString& text, const char* a, const char* b)
{
    const qsizetype pa = text.indexOf(a), pb = text.indexOf(b);
    if (pa < 0 || pb < 0)
        return std::max(pa, pb);
    return std::min(pa, pb);
}

ConditionPlace FindCondition(const QString& s)
{
    qsizetype at = FirstOf(s, "] WHERE [", "] WHERE (");
    qsizetype skip = 8;
    if (at < 0) {
        at = FirstOf(s, "]  WHERE (", "]  WHERE [");
        skip = 9;
    }
    if (at <= 0)
        return {};
    return {at + 1, at + skip};
}

// The condition up to " ORDER BY [", trimmed, without one enclosing pair of
// parentheses.
QString ConditionText(const QString& s, qsizetype start)
{
    const qsizetype order = s.indexOf(" ORDER BY [", start);
    QString query = s.mid(start, order < 0 ? -1 : order - start).trimmed();
    if (query.startsWith('(') && query.endsWith(')'))
        query = query.mid(1, query.size() - 2).trimmed();
    return query;
}

// The last of the first 50 bracketed names of `query` that names no field.
QString MissingField(const QString& query, const QStringList& fieldNames)
{
    QString missing;
    qsizetype from = 0;
    for (int n = 0; n < 50; ++n) {
        const qsizetype open = query.indexOf('[', from);
        const qsizetype close = open < 0 ? -1 : query.indexOf(']', open + 1);
        if (close < 0)
            break;
        const QString name = query.mid(open + 1, close - open - 1).toUpper();
        if (std::none_of(fieldNames.begin(), fieldNames.end(),
                         [&](const QString& f) { return f.toUpper() == name; }))
            missing = name;
        from = close + 1;
    }
    return missing;
}

// A condition "[field] <> 'value'" leaves out the rows where the field is
// empty unless they are asked for.
bool IsNotEqualsText(const QString& where)
{
    if (where.count('[') != 1)
        return false;
    const qsizetype open = where.indexOf('['), close = where.indexOf(']'), lt = where.indexOf('<'),
                    gt = where.indexOf('>'), quote = where.indexOf('\'');
    return open >= 0 && open < close && close < lt && lt < gt && gt < quote;
}

QString FourDigitYear(const QString& twoDigits)
{
    return QString::number(docsupport::FourDigitYear(platform::ReadInteger(twoDigits.toStdString())));
}

// A date formatted with a two-digit year gets the century.
QString WithCentury(const QString& date, int dateStyle)
{
    if (dateStyle == 2)
        return date.indexOf('/') == 2 ? FourDigitYear(date.left(2)) + date.mid(2) : date;
    const qsizetype slash = date.lastIndexOf('/');
    if (slash >= 0 && slash == date.size() - 3)
        return date.left(slash + 1) + FourDigitYear(date.mid(slash + 1));
    return date;
}

// How one field of the characteristic is loaded.
enum class Load { Text, Time, Date, Number, None };

Load LoadOf(const QString& name, const QString& type)
{
    if (type == "text")
        return Load::Text;
    if (name == "Time")
        return Load::Time;
    if (type == "Date")
        return Load::Date;
    if (type == "number" || type == "sample")
        return Load::Number;
    return Load::None;
}

// The load takes the first `want` rows of the statement: a plain "SELECT *"
// asks the engine for only those instead of the whole table.
QString LimitedTo(const QString& statement, int want)
{
    const qsizetype star = statement.indexOf('*');
    if (star < 0 || statement.left(star).simplified().compare("SELECT", Qt::CaseInsensitive) != 0)
        return statement;
    return statement.left(star) + QString("TOP %1 ").arg(want) + statement.mid(star);
}

// Swaps the records of subgroups a and b, `size` entries each.
template <typename T>
void SwapRecords(std::vector<T>& records, int size, int a, int b)
{
    std::swap_ranges(records.begin() + std::ptrdiff_t(a) * size, records.begin() + std::ptrdiff_t(a + 1) * size,
                     records.begin() + std::ptrdiff_t(b) * size);
}

} // namespace

bool CQuorinDoc::ShowSelectionWarning(const QString& text)
{
    QString message = text + "\n\nTherefore, no subgroups will be used.";
    if (!m_pApp->m_DirReportRunning) {
        platform::AfxMessageBox(message);
    } else if (m_pApp->m_ShowFieldWarnings) {
        message += "\n\nDo you want to see warnings on the remaining files? ";
        if (platform::AfxMessageBox(message, platform::MB_YESNO) == platform::IDNO)
            m_pApp->m_ShowFieldWarnings = false;
    }
    m_NumSgs = 0;
    return true;
}

bool CQuorinDoc::Read_DataTable(const QString& sql, int count, int startingRec)
{
    QString s = sql;
    s.replace("[Time]=", "[Time] LIKE ").replace("[Time] =", "[Time] LIKE ");
    s = s.toUpper();
    const platform::LocalTime now = platform::Clock::Instance().Now();
    s.replace("[DATE]=TODAY", QString::asprintf("[DATE]=#%02d/%02d/%04d#", now.month, now.day, now.year));
    if (docsupport::HasOption(m_pApp, "SHOWSQLREADDATATABLE"))
        platform::SetStatusText("SQL: " + s + ".   ");
    WaitCursor wait;

    const bool getAll = sql == "GetAll";
    if (!getAll) {
        const ConditionPlace place = FindCondition(s);
        if (place.tableEnd > 0) {
            m_Query = ConditionText(s, place.start);
            const QString missing = MissingField(m_Query, m_FieldName);
            if (!missing.isEmpty())
                return ShowSelectionWarning(
                    QString("WARNING. There is no field named '%1' in this Part File.").arg(missing));
        }
    }
    if (getAll) {
        if (m_CurrentChar.isEmpty()) {
            platform::MessageBox("m_CurrentChar not set in Read_DataTable", "Serious Error",
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
            return false;
        }
        s = m_DataSQL;
    } else {
        m_DataSQL = s;
    }
    const QString callerText = getAll ? m_DataSQL : sql;
    if (startingRec != 1) {
        platform::MessageBox("Should handle StartingRec here, ending...", "Unfinished...");
        return false;
    }

    const QString table = StoredTableName(m_CurrentChar);
    QString where = ";";
    if (const qsizetype at = s.indexOf("WHERE"); at >= 0) {
        const qsizetype order = s.indexOf("ORDER BY", at);
        where = s.mid(at, order < 0 ? -1 : order - at);
    }
    const qsizetype tableEnd = FindCondition(callerText.toUpper()).tableEnd;
    if (IsNotEqualsText(where) && tableEnd > 0) {
        const qsizetype open = where.indexOf('['), close = where.indexOf(']');
        where += " OR (IsNULL(" + where.mid(open, close - open + 1) + "))";
        const qsizetype order = callerText.indexOf("ORDER BY");
        s = callerText.left(tableEnd) + " " + where + (order >= 0 ? " " + callerText.mid(order) : QString());
    }

    if (!OpenDocRecordset(QString("SELECT Count('Date') AS [TotRecsTempFieldName] FROM [%1] %2").arg(table, where))) {
        if (where == ";")
            return false;
        return ShowSelectionWarning("WARNING. The selection of subgroups could not be run on this Part File.");
    }
    int rows = 0;
    try {
        rows = m_Recordset.GetLong("TotRecsTempFieldName");
    } catch (const DbException& e) {
        m_Recordset.Close();
        ReportDbError(QString("An error occurred trying to count the number of records in:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                          .arg(m_CurrentChar, Description(e)),
                      "Error counting the number of records");
        return false;
    } catch (const DbMemoryException&) {
        m_Recordset.Close();
        platform::AfxMessageBox("dao mem catch on record count");
        return false;
    }

    int want = count >= 0 ? rows : std::min(rows, -count);
    want = std::min(want, kMaxSubgroups);
    if (m_SgSize > 0 && m_SgSize * want > kMaxValues)
        want = kMaxValues / m_SgSize;
    if (!OpenDocRecordset(want < rows ? LimitedTo(s, want) : s))
        return false;
    if (!LoadRows(want, startingRec))
        return false;
    m_NumSgs = m_NumSgsRead;
    m_TotalSgs = CountSubgroups();
    return true;
}

// Takes at most `want` rows, newest first, into the arrays, oldest first.
// Rows deleted by another station since they were counted are simply missing.
bool CQuorinDoc::LoadRows(int want, int startingRec)
{
    ++m_LoadCount;
    m_SgText.assign(std::size_t(want + 1) * m_NumTextFields, QString());
    m_SgValues.assign(std::size_t(want + 1) * m_NumSamples, 0.0);
    m_DataArraysAllocated = true;
    m_NumSgsRead = startingRec - 1;

    std::vector<Load> loads;
    std::vector<int> widths;
    for (int i = 0; i < m_NumFields; ++i) {
        loads.push_back(LoadOf(m_FieldName.value(i), m_FieldType.value(i)));
        widths.push_back(int(platform::ReadNumber(m_FieldFormat.value(i).toStdString())));
    }
    const db::DateOrder order = db::DateOrder(m_pApp->m_DateStyle);
    const std::string dateFormat = m_pApp->m_DateFormat.toStdString();
    SubgroupCells cells(m_FieldName, order);
    Load current = Load::None;
    int read = 0;
    try {
        for (; read < want && !m_Recordset.IsEOF(); ++read) {
            QString* text = m_SgText.data() + std::size_t(read) * m_NumTextFields;
            double* value = m_SgValues.data() + std::size_t(read) * m_NumSamples;
            int textSlot = 0, valueSlot = 0;
            for (int i = 0; i < m_NumFields; ++i) {
                current = loads[i];
                if (current == Load::None)
                    continue;
                const db::FieldValue& field = m_Recordset.GetValue(i);
                if (current == Load::Number) {
                    if (valueSlot < m_NumSamples)
                        value[valueSlot++] = cells.Number(field, i).value_or(kMissingValue);
                    continue;
                }
                QString shown;
                if (current == Load::Text) {
                    shown = cells.Text(field).trimmed().left(widths[i]);
                } else if (current == Load::Time) {
                    // An unreadable time shows as none, so that no update is keyed by a made-up time.
                    if (const std::optional<db::DateTime> time = cells.Date(field, i))
                        shown = QString::fromStdString(db::FormatDateTime(*time, "%H:%M:%S"));
                } else {
                    const db::DateTime date = cells.Date(field, i).value_or(db::DateTime::Zero());
                    if (!date.IsZero())
                        shown = WithCentury(QString::fromStdString(db::FormatDateTime(date, dateFormat)),
                                            m_pApp->m_DateStyle);
                }
                if (textSlot < m_NumTextFields)
                    text[textSlot++] = shown;
            }
            m_Recordset.MoveNext();
            ++m_NumSgsRead;
        }
    } catch (const DbException& e) {
        m_NumSgs = 0;
        if (current == Load::Date)
            ReportDbError(QString("An error occurred trying to Get the Date Field in:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                              .arg(m_CurrentChar, Description(e)),
                          "Error trying to Get the Date Field");
        else
            ReportDbError(QString("An error occurred trying to read the subgroups of:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                              .arg(m_CurrentChar, Description(e)),
                          "Error reading the subgroups");
        return false;
    } catch (const DbMemoryException&) {
        m_NumSgs = 0;
        platform::AfxMessageBox("dao mem catch on insert");
        return false;
    }
    for (int a = 0, b = read - 1; a < b; ++a, --b) {
        SwapRecords(m_SgText, m_NumTextFields, a, b);
        SwapRecords(m_SgValues, m_NumSamples, a, b);
    }
    cells.Report(m_CurrentChar);
    return true;
}

bool CQuorinDoc::DeleteSubgroups(const QString& date, const QString& time, const QString&,
                                 const QString&, int mode)
{
    // Callers pass the date month first, whatever the application's date order.
    const QStringList parts = date.split('/');
    const QString month = QString::number(platform::ReadInteger(parts.value(0).toStdString()));
    const QString year = QString::number(platform::ReadInteger(parts.value(2).toStdString()));
    const QString from = "DELETE * FROM [" + StoredTableName(m_CurrentChar) + "] WHERE ";
    QString statement;
    switch (mode) {
    case 0:
        statement = from + "(([Date] LIKE #" + date + "#) AND ([Time] LIKE #" + time + "#))";
        break;
    case 1:
        statement = from + "([Date] LIKE #" + date + "#)";
        break;
    case 2:
        statement = from + "(Month(Date) = " + month + ") AND (Year(Date) = " + year + ")";
        break;
    case 3:
        statement = from + "( Year(Date) = " + year + ")";
        break;
    }
    if (docsupport::HasOption(m_pApp, "SHOWSQLDELETESG"))
        platform::SetStatusText(docsupport::StatusSql(statement));
    try {
        m_Database.Execute(statement.toStdString());
        return true;
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to Delete a record using the following statement:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                          .arg(docsupport::DisplayStatement(statement), Description(e)),
                      "Error Deleting a Record");
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on delete record");
    }
    return false;
}
