// Loading the subgroups of the current characteristic into memory, oldest
// first, and deleting subgroups.
#include "document/QuorinDoc.h"

#include "document/AppState.h"
#include "document/DocumentName.h"
#include "document/DocumentSupport.h"
#include "document/SubgroupCells.h"
#include "document/options/OptionKeywords.h"
#include "platform/db/DateTime.h"
#include "platform/db/RowStream.h"
#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Characters.h"
#include "platform/ui/Prompt.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>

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

// The condition without one enclosing pair of parentheses.
QString WithoutParentheses(const QString& condition)
{
    if (condition.startsWith('(') && condition.endsWith(')'))
        return condition.mid(1, condition.size() - 2).trimmed();
    return condition;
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
        const QString name = query.mid(open + 1, close - open - 1);
        if (std::none_of(fieldNames.begin(), fieldNames.end(),
                         [&](const QString& f) { return SameName(f, name); }))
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
    return QString::number(platform::FullYear(platform::ReadInteger(twoDigits.toStdString())));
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

// WithCentury can change an ASCII date: its year is two digits where that
// routine looks.
bool MayTakeCentury(std::string_view date, int dateStyle)
{
    if (dateStyle == 2)
        return date.find('/') == 2;
    const std::size_t slash = date.rfind('/');
    return slash != std::string_view::npos && slash + 3 == date.size();
}

// "%H:%M:%S" of a canonical date-time text: its digits as stored.
std::string_view TimeOfCanonical(std::string_view canonical)
{
    return canonical.size() > 11 ? canonical.substr(11) : "00:00:00";
}

// How the rows' texts, times and dates become the texts shown.
struct TextRules {
    db::DateOrder order;
    std::string dateFormat;
    int dateStyle;
};

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

// An ASCII text without the white space QString::trimmed() takes off.
std::string_view TrimmedAscii(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// How many of `rows` subgroups a selection asks for: all of them (`count`
// 0) or the `-count` newest.
int SubgroupsSelected(int rows, int count)
{
    return count >= 0 ? rows : std::min(rows, -count);
}

// How many of them a load takes, within the caps of the arrays.
int SubgroupsWanted(int rows, int count, int sgSize)
{
    int want = std::min(SubgroupsSelected(rows, count), CQuorinDoc::kMaxSubgroups);
    if (sgSize > 0 && sgSize * want > CQuorinDoc::kMaxValues)
        want = CQuorinDoc::kMaxValues / sgSize;
    return want;
}

// A selection of the newest subgroups of the whole table, newest first: a
// subgroup newer than every one loaded joins the arrays at their end.
bool IsNewestFirst(const QString& sql)
{
    const QString plain = sql.simplified();
    const qsizetype close = plain.indexOf(']');
    return plain.startsWith("SELECT * FROM [", Qt::CaseInsensitive) && close > 0
           && plain.mid(close + 1).compare(" ORDER BY [DATE] DESC,[TIME] DESC", Qt::CaseInsensitive) == 0;
}

// The row number a statement of WithRowNumbers gives after the fields.
std::int64_t RowNumber(const db::RowStream& rows)
{
    const db::StoredCell cell = rows.Stored(rows.GetFieldCount() - 1);
    return cell.kind == db::StoredCell::Kind::Number ? std::int64_t(cell.number) : 0;
}

// Reads rows of the characteristic's table into subgroups of the
// document's arrays, as the field list lays them out.
class RowLoader {
public:
    explicit RowLoader(CQuorinDoc& doc)
        : m_doc(doc), m_rules{db::DateOrder(doc.m_pApp->m_DateStyle), doc.m_pApp->m_DateFormat.toStdString(),
                              doc.m_pApp->m_DateStyle},
          m_cells(doc.m_FieldName, m_rules.order)
    {
        for (int i = 0; i < doc.m_NumFields; ++i) {
            m_loads.push_back(LoadOf(doc.m_FieldName.value(i), doc.m_FieldType.value(i)));
            m_widths.push_back(platform::ReadInteger(doc.m_FieldFormat.value(i).toStdString()));
        }
        m_lastShown.resize(m_loads.size());
    }

    // The current row into subgroup `sg`. When an exception leaves,
    // *current is the kind of field that was being read.
    void Read(const db::RowStream& rows, int sg, Load* current)
    {
        double* value = m_doc.m_SgValues.data() + std::size_t(sg) * m_doc.m_NumSamples;
        int textSlot = 0, valueSlot = 0;
        for (int i = 0; i < int(m_loads.size()); ++i) {
            *current = m_loads[i];
            if (*current == Load::None)
                continue;
            if (*current == Load::Number) {
                if (valueSlot < m_doc.m_NumSamples)
                    value[valueSlot++] = m_cells.Number(rows, i).value_or(CQuorinDoc::kMissingValue);
                continue;
            }
            if (textSlot < m_doc.m_NumTextFields)
                LoadText(rows, i, sg, textSlot++);
        }
        *current = Load::None;
    }

    // The cells met so far that could not be read.
    const SubgroupCells& Cells() const { return m_cells; }

private:
    // Field `field` of the current row into text slot `slot` of subgroup
    // `sg`: a text trimmed and cut to its width (whole when negative), a
    // time as "%H:%M:%S", a date in the date format with the century, and
    // no text for a date or time that is none.
    void LoadText(const db::RowStream& rows, int field, int sg, int slot)
    {
        const db::StoredCell cell = rows.Stored(field);
        if (m_loads[field] != Load::Text) {
            LoadWhen(rows, cell, field, sg, slot);
            return;
        }
        SubgroupTexts& texts = m_doc.m_SgTexts;
        const bool plain = cell.kind == db::StoredCell::Kind::Null
                           || (cell.kind != db::StoredCell::Kind::Number && !rows.IsDateColumn(field));
        if (plain && IsAscii(cell.text)) {
            const int width = m_widths[field];
            const std::string_view text = TrimmedAscii(cell.text);
            texts.SetUtf8(sg, slot, width < 0 ? text : text.substr(0, std::size_t(width)));
        } else {
            texts.Set(sg, slot, platform::LeftCharacters(m_cells.Text(rows, field).trimmed(), m_widths[field]));
        }
    }

    // A date or time field. The rows of a day store the same date: the
    // text shown for the last date or time stored as text in each field is
    // kept and given again for the same stored text.
    void LoadWhen(const db::RowStream& rows, const db::StoredCell& cell, int field, int sg, int slot)
    {
        Shown& last = m_lastShown[std::size_t(field)];
        const bool keyed = cell.kind == db::StoredCell::Kind::Text && rows.IsDateColumn(field);
        if (!keyed || !last.kept || cell.text != last.stored) {
            const std::optional<db::DateTime> canonical =
                keyed ? db::DateTime::FromCanonical(cell.text) : std::nullopt;
            const std::optional<db::DateTime> when = canonical ? canonical : m_cells.Date(rows, field);
            last.kept = keyed && when;
            last.stored.assign(last.kept ? cell.text : std::string_view());
            if (canonical && m_loads[field] == Load::Time)
                last.text.assign(TimeOfCanonical(cell.text));
            else
                last.text = ShownText(when, m_loads[field]);
        }
        m_doc.m_SgTexts.SetUtf8(sg, slot, last.text);
    }

    // A time as "%H:%M:%S", a date in the date format with the century,
    // and no text for one that is none or unreadable: an unreadable time
    // shows as none, so that no update is keyed by a made-up time.
    std::string ShownText(const std::optional<db::DateTime>& when, Load load) const
    {
        if (load == Load::Time)
            return when ? db::FormatDateTime(*when, "%H:%M:%S") : std::string();
        if (!when || when->IsZero())
            return {};
        std::string shown = db::FormatDateTime(*when, m_rules.dateFormat);
        if (IsAscii(shown) && !MayTakeCentury(shown, m_rules.dateStyle))
            return shown;
        return WithCentury(QString::fromStdString(shown), m_rules.dateStyle).toStdString();
    }

    // The last date or time a field showed, and its stored text when it
    // was stored as text and readable.
    struct Shown {
        bool kept = false;
        std::string stored, text;
    };

    CQuorinDoc& m_doc;
    std::vector<Load> m_loads;
    std::vector<int> m_widths;
    TextRules m_rules;
    SubgroupCells m_cells;
    std::vector<Shown> m_lastShown;
};

} // namespace

QString CQuorinDoc::WithRowNumbers(const QString& statement)
{
    // The whole rows of one table, with nothing but a condition or an order
    // after it: a column more cannot change what is selected.
    static const QRegularExpression wholeRows(
        R"(^\s*SELECT\s+(?:TOP\s+\d+\s+)?(\*)\s*FROM\s*\[[^\]]+\]\s*(?:$|;|WHERE\b|ORDER\s+BY\b))",
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = wholeRows.match(statement);
    if (!m.hasMatch())
        return statement;
    return statement.left(m.capturedEnd(1)) + ", [rowid] AS [RowNumberTempFieldName]" + statement.mid(m.capturedEnd(1));
}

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
    ++m_LoadCount;
    return true;
}

bool CQuorinDoc::Read_DataTable(const QString& sql, int count, int startingRec)
{
    UpdateAllViews(nullptr, kSubgroupsChanging);
    const int loads = m_LoadCount;
    const bool read = ReadSubgroups(sql, count, startingRec);
    if (m_LoadCount != loads)
        SubgroupsChanged();
    return read;
}

// Every view starts again from the subgroups now in memory.
void CQuorinDoc::SubgroupsChanged()
{
    UpdateAllViews(nullptr, kSubgroupsChanged);
}

bool CQuorinDoc::ReadSubgroups(const QString& sql, int count, int startingRec)
{
    QString s = sql;
    s.replace("[Time]=", "[Time] LIKE ").replace("[Time] =", "[Time] LIKE ");
    // Keywords are found whatever their case; names and texts keep theirs,
    // which the engine compares case-blind.
    const platform::LocalTime now = platform::Clock::Instance().Now();
    s.replace("[DATE]=TODAY", QString::asprintf("[DATE]=#%02d/%02d/%04d#", now.month, now.day, now.year),
              Qt::CaseInsensitive);
    if (docsupport::HasOption(m_pApp, options::keywords::kShowSqlRead))
        platform::SetStatusText("SQL: " + s + ".   ");
    WaitCursor wait;

    const bool getAll = sql == "GetAll";
    if (getAll && m_CurrentChar.isEmpty()) {
        platform::MessageBox("m_CurrentChar not set in Read_DataTable", "Serious Error",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    // The statement is the selection's from here on, failed or not: a later
    // read of the selection fails as this one, rather than read another.
    if (getAll)
        s = m_DataSQL;
    else
        m_DataSQL = s;
    if (docsupport::FindCondition(s).tableEnd > 0) {
        const QString condition = WithoutParentheses(docsupport::SelectCondition(s));
        if (!getAll)
            m_Query = condition;
        const QString missing = MissingField(condition, m_FieldName);
        if (!missing.isEmpty())
            return ShowSelectionWarning(QString("WARNING. There is no field named '%1' in this Part File.").arg(missing));
    }
    const TableState state = CheckCharTable();
    if (state == TableState::ColumnsChanged)
        return ShowSelectionWarning("WARNING. " + TableStateText(state));
    if (state == TableState::Gone) {
        // Nothing of a table that is gone stays on show; the read below
        // fails and says why.
        m_NumSgs = 0;
        ++m_LoadCount;
    }
    const QString callerText = getAll ? m_DataSQL : sql;
    if (startingRec != 1) {
        platform::MessageBox("Should handle StartingRec here, ending...", "Unfinished...");
        return false;
    }

    const QString table = StoredTableName(m_CurrentChar);
    // The condition follows the table's name, which may hold "where"; the
    // order ends the statement, after any text of the condition.
    QString where = ";";
    const qsizetype from = s.indexOf("FROM [", 0, Qt::CaseInsensitive);
    const qsizetype nameEnd = from < 0 ? 0 : std::max(s.indexOf(']', from), qsizetype(0));
    if (const qsizetype at = s.indexOf("WHERE", nameEnd, Qt::CaseInsensitive); at >= 0) {
        const qsizetype order = s.lastIndexOf("ORDER BY", -1, Qt::CaseInsensitive);
        where = s.mid(at, order < at ? -1 : order - at);
    }
    const qsizetype tableEnd = docsupport::FindCondition(callerText).tableEnd;
    if (IsNotEqualsText(where) && tableEnd > 0) {
        const qsizetype open = where.indexOf('['), close = where.indexOf(']');
        where += " OR (IsNULL(" + where.mid(open, close - open + 1) + "))";
        const qsizetype order = callerText.lastIndexOf("ORDER BY", -1, Qt::CaseInsensitive);
        s = callerText.left(tableEnd) + " " + where + (order >= 0 ? " " + callerText.mid(order) : QString());
    }

    // Taken first: a write another station commits during the load shows.
    const std::optional<LoadedFile> before = FileState();
    m_LoadedFile = {};
    if (!OpenDocRecordset(QString("SELECT Count(*) AS [TotRecsTempFieldName] FROM [%1] %2").arg(table, where))) {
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

    const int want = SubgroupsWanted(rows, count, m_SgSize);
    m_Recordset.Close();
    const int limit = want < SubgroupsSelected(rows, count) ? want : 0;
    const QString selection = want < rows ? LimitedTo(s, want) : s;
    const QString numbered = WithRowNumbers(selection);
    const std::unique_ptr<db::RowStream> stream = OpenDocRows(numbered, selection);
    if (!stream || !LoadRows(*stream, want, startingRec, numbered != selection))
        return false;
    m_NumSgs = m_NumSgsRead;
    m_LoadLimit = limit;
    m_TotalSgs = UnchangedSince(before) && where == ";" ? rows : CountSubgroups();
    m_LoadedFile = {before && IsNewestFirst(s), before ? before->version : 0, before ? before->changes : 0};
    return true;
}

// Whether no station has written the file since `before` was taken: the
// counts taken since then still hold.
bool CQuorinDoc::UnchangedSince(const std::optional<LoadedFile>& before)
{
    const std::optional<LoadedFile> now = FileState();
    return before && now && now->version == before->version && now->changes == before->changes;
}

std::optional<CQuorinDoc::LoadedFile> CQuorinDoc::FileState()
{
    try {
        return LoadedFile{true, m_Database.DataVersion(), m_Database.RowsChanged()};
    } catch (const DbException&) {
    } catch (const DbMemoryException&) {
    }
    return std::nullopt;
}

bool CQuorinDoc::TakeNewSubgroup(int count)
{
    UpdateAllViews(nullptr, kSubgroupsChanging);
    // The file must be as loaded but for this document's one new row.
    const std::optional<LoadedFile> now = FileState();
    if (!m_LoadedFile.newestFirst || !IsNewestFirst(m_DataSQL) || !now || now->version != m_LoadedFile.version
        || now->changes != m_LoadedFile.changes + 1 || m_NumSgs < 0 || m_SgTexts.Count() < m_NumSgs + 1)
        return false;
    const int sg = m_NumSgs;
    m_SgTexts.Resize(sg + 2);
    m_SgValues.resize(std::size_t(sg + 2) * m_NumSamples, 0.0);
    m_SgRows.resize(std::size_t(sg + 2), 0);
    m_SuppressDaoError = true;
    const QString newest = LimitedTo(m_DataSQL, 1);
    const QString numbered = WithRowNumbers(newest);
    const std::unique_ptr<db::RowStream> stream = OpenDocRows(numbered, newest);
    m_SuppressDaoError = false;
    try {
        Load current = Load::None;
        if (!stream || stream->IsEOF())
            return false;
        RowLoader loader(*this);
        loader.Read(*stream, sg, &current);
        m_SgRows[std::size_t(sg)] = numbered != newest ? RowNumber(*stream) : 0;
        // A cell that could not be read is told by a whole load.
        if (loader.Cells().Unreadables() > 0)
            return false;
    } catch (const DbException&) {
        return false;
    } catch (const DbMemoryException&) {
        return false;
    }
    // The newest row is still the one loaded last: the new one lies among
    // the older ones.
    if (sg > 0 && m_SgTexts.SameRecords(sg, sg - 1)
        && std::equal(m_SgValues.begin() + std::ptrdiff_t(sg) * m_NumSamples,
                      m_SgValues.begin() + std::ptrdiff_t(sg + 1) * m_NumSamples,
                      m_SgValues.begin() + std::ptrdiff_t(sg - 1) * m_NumSamples))
        return false;
    ++m_LoadCount;
    m_TotalSgs += 1;
    m_NumSgs = sg + 1;
    const int want = SubgroupsWanted(m_TotalSgs, count, m_SgSize);
    m_LoadLimit = want < SubgroupsSelected(m_TotalSgs, count) ? want : 0;
    if (m_NumSgs > want) {
        const int dropped = m_NumSgs - want;
        m_SgTexts.MoveToFront(dropped, want);
        const auto values = m_SgValues.begin();
        std::copy(values + std::ptrdiff_t(dropped) * m_NumSamples, values + std::ptrdiff_t(m_NumSgs) * m_NumSamples,
                  values);
        m_SgRows.erase(m_SgRows.begin(), m_SgRows.begin() + dropped);
        m_NumSgs = want;
    }
    m_SgTexts.Resize(m_NumSgs + 1);
    m_SgValues.resize(std::size_t(m_NumSgs + 1) * m_NumSamples);
    m_SgRows.resize(std::size_t(m_NumSgs + 1), 0);
    m_SgRows[std::size_t(m_NumSgs)] = 0;
    std::fill(m_SgValues.begin() + std::ptrdiff_t(m_NumSgs) * m_NumSamples, m_SgValues.end(), 0.0);
    m_NumSgsRead = m_NumSgs;
    m_LoadedFile.changes = now->changes;
    SubgroupsChanged();
    return true;
}

// Takes at most `want` rows, newest first, into the arrays, oldest first.
// Rows deleted by another station since they were counted are simply missing.
bool CQuorinDoc::LoadRows(db::RowStream& rows, int want, int startingRec, bool numbered)
{
    ++m_LoadCount;
    ResetSgTexts(want + 1);
    m_SgValues.assign(std::size_t(want + 1) * m_NumSamples, 0.0);
    m_SgRows.assign(std::size_t(want + 1), 0);
    m_DataArraysAllocated = true;
    m_NumSgsRead = startingRec - 1;

    RowLoader loader(*this);
    Load current = Load::None;
    int read = 0;
    try {
        // The rows come newest first: they fill the arrays from the back.
        for (; read < want && !rows.IsEOF(); ++read) {
            loader.Read(rows, want - 1 - read, &current);
            if (numbered)
                m_SgRows[std::size_t(want - 1 - read)] = RowNumber(rows);
            rows.MoveNext();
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
    if (read < want) {
        m_SgTexts.MoveToFront(want - read, read);
        const auto values = m_SgValues.begin();
        std::copy(values + std::ptrdiff_t(want - read) * m_NumSamples, values + std::ptrdiff_t(want) * m_NumSamples,
                  values);
        std::fill(values + std::ptrdiff_t(read) * m_NumSamples, m_SgValues.end(), 0.0);
        std::copy(m_SgRows.begin() + (want - read), m_SgRows.begin() + want, m_SgRows.begin());
        std::fill(m_SgRows.begin() + read, m_SgRows.end(), 0);
    }
    loader.Cells().Report(m_CurrentChar);
    return true;
}

// Into the record after the loaded ones, which is let go again: the
// subgroups in memory stay as they are.
LoadedSubgroup CQuorinDoc::ReadRecord(const db::RowStream& rows)
{
    const int scratch = m_SgTexts.Count();
    const std::size_t values = m_SgValues.size();
    auto letGo = [&] {
        m_SgTexts.Resize(scratch);
        m_SgValues.resize(values);
        m_SgRows.resize(std::min(m_SgRows.size(), std::size_t(scratch)));
    };
    m_SgTexts.Resize(scratch + 1);
    m_SgValues.resize(std::size_t(scratch + 1) * m_NumSamples, 0.0);
    m_SgRows.resize(std::size_t(scratch + 1), 0);
    try {
        Load current = Load::None;
        RowLoader(*this).Read(rows, scratch, &current);
        m_SgRows[std::size_t(scratch)] = RowNumber(rows);
    } catch (...) {
        letGo();
        throw;
    }
    const LoadedSubgroup record = LoadedRecord(scratch);
    letGo();
    return record;
}

QString CQuorinDoc::DeleteStatement(const QString& date, const QString& time, int mode) const
{
    // Callers pass the date month first, whatever the application's date order.
    const QStringList parts = date.split('/');
    const QString month = QString::number(platform::ReadInteger(parts.value(0).toStdString()));
    const QString year = QString::number(platform::ReadInteger(parts.value(2).toStdString()));
    const QString from = "DELETE * FROM [" + StoredTableName(m_CurrentChar) + "] WHERE ";
    switch (mode) {
    case 0:
        return from + SubgroupCondition(date, time);
    case 1:
        return from + "([Date] LIKE #" + date + "#)";
    case 2:
        return from + "(Month(Date) = " + month + ") AND (Year(Date) = " + year + ")";
    case 3:
        return from + "( Year(Date) = " + year + ")";
    }
    return {};
}

bool CQuorinDoc::DeleteSubgroups(const QString& date, const QString& time, const QString&,
                                 const QString&, int mode)
{
    const QString statement = DeleteStatement(date, time, mode);
    if (docsupport::HasOption(m_pApp, options::keywords::kShowSqlDelete))
        platform::SetStatusText(docsupport::StatusSql(statement));
    m_RowsWritten = 0;
    try {
        m_RowsWritten = m_Database.Execute(statement.toStdString());
        return true;
    } catch (const DbException& e) {
        ReportDeleteFailure(statement, Description(e));
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on delete record");
    }
    return false;
}

void CQuorinDoc::ReportDeleteFailure(const QString& statement, const QString& description)
{
    ReportDbError(QString("An error occurred trying to Delete a record using the following statement:\n\n\t'%1'\n\nThe "
                          "error was: \n\n\t'%2'.\n")
                      .arg(docsupport::DisplayStatement(statement), description),
                  "Error Deleting a Record");
}
