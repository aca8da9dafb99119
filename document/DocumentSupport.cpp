/*
 * Builds the conditions that pick a characteristic's row, cuts the condition out of a SELECT, and
 * turns statements and engine texts into what boxes and the status bar show. Row conditions come
 * from KeyCondition or KeyMatch, which first ask HasFoldedTwin whether a case-blind comparison
 * would meet two different keys. No state is kept between calls.
 */
#include "document/DocumentSupport.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/ui/Prompt.h"

#include <algorithm>
#include <cfenv>

namespace docsupport {

options::OptionText Options(const AppState* app)
{
    return options::OptionText(app->m_SpecialOptions.toStdString());
}

bool HasOption(const AppState* app, const options::OptionKeyword& keyword)
{
    return Options(app).Has(keyword);
}

QString Description(const platform::db::DbException& e)
{
    return QString::fromStdString(e.Description());
}

namespace {

qsizetype FirstOf(const QString& text, const char* a, const char* b)
{
    const qsizetype pa = text.indexOf(QLatin1String(a), 0, Qt::CaseInsensitive),
                    pb = text.indexOf(QLatin1String(b), 0, Qt::CaseInsensitive);
    // A form that is not found gives -1, so the larger value is the one that was found, or -1 when
    // neither was.
    if (pa < 0 || pb < 0)
        return std::max(pa, pb);
    return std::min(pa, pb);
}

} // namespace

ConditionPlace FindCondition(const QString& statement)
{
    // The skip is the length of "] WHERE ", so that the condition starts at its own bracket. In
    // "SELECT * FROM [T] WHERE [A]=1" the "]" is at 16, which gives a tableEnd of 17 and a start
    // of 24. The form with two blanks is one longer and is tried only when the first is absent.
    qsizetype at = FirstOf(statement, "] WHERE [", "] WHERE (");
    qsizetype skip = 8;
    if (at < 0) {
        at = FirstOf(statement, "]  WHERE (", "]  WHERE [");
        skip = 9;
    }
    if (at <= 0)
        return {};
    return {at + 1, at + skip};
}

QString SelectCondition(const QString& statement)
{
    const qsizetype start = FindCondition(statement).start;
    if (start < 0)
        return {};
    const qsizetype order = statement.indexOf(QLatin1String(" ORDER BY ["), start, Qt::CaseInsensitive);
    return statement.mid(start, order < 0 ? -1 : order - start).trimmed();
}

QString Text(const platform::db::Recordset& rs, int index)
{
    return QString::fromStdString(rs.GetText(index));
}

QString Text(const platform::db::Recordset& rs, const char* name)
{
    return QString::fromStdString(rs.GetText(name));
}

namespace {

const QString kKeyColumn = QStringLiteral("[Characteristic ---- Dept/Process]");

QString Quoted(const QString& key) { return "'" + CQuorinDoc::SqlQuoteText(key) + "'"; }

// StrComp's third argument: 0 compares as given, 1 case-blind.
QString KeyCompare(const QString& operand, bool exact)
{
    return "StrComp(" + kKeyColumn + ", " + operand + (exact ? ", 0) = 0" : ", 1) = 0");
}

} // namespace

QString KeyMatch(platform::db::Database& database, const QString& key, const QString& operand)
{
    // The twin is looked for under `key`, never under `operand`, which may be just "?".
    return KeyCompare(operand, HasFoldedTwin(database, key));
}

QString KeyCondition(platform::db::Database& database, const QString& key)
{
    return KeyMatch(database, key, Quoted(key));
}

bool HasFoldedTwin(platform::db::Database& database, const QString& key)
{
    bool exact = false, other = false;
    try {
        platform::db::Recordset rows(database);
        rows.Open(("SELECT " + kKeyColumn + " FROM [_QDZ2_Char Descriptions] WHERE " + KeyCompare(Quoted(key), false))
                      .toStdString());
        // Both kinds of row are needed for a twin: a single row, however it is spelt, sets one
        // flag only and leaves the matching case-blind.
        for (; !rows.IsEOF(); rows.MoveNext())
            (QString::fromStdString(rows.GetText(0)) == key ? exact : other) = true;
    } catch (const platform::db::DbException&) {
        return false;
    }
    return exact && other;
}

QString Padded(const QString& text)
{
    const QString quoted = CQuorinDoc::SqlQuoteText(text);
    return quoted.isEmpty() ? QStringLiteral(" ") : quoted;
}

void ClearFloatStatus(const AppState* app)
{
    if (!HasOption(app, options::keywords::kNoClear87))
        std::feclearexcept(FE_ALL_EXCEPT);
}

QString StatusSql(const QString& sql)
{
    // A statement shorter than 73 characters shows some of its text twice, since both ends are cut
    // from the whole.
    return "SQL: " + sql.left(18) + " ... " + sql.right(55) + ".   ";
}

QString DisplayStatement(const QString& sql)
{
    QString text = "<";
    for (qsizetype i = 0; i < sql.size(); ++i) {
        text += sql[i];
        // The position counts from 0, so the first break follows the 81st character and each later
        // one comes 80 further on.
        if (i > 0 && i % 80 == 0)
            text += "\n ";
    }
    return text + ">";
}

void ReportInvalidSgSize()
{
    platform::MessageBox("Error: An invalid SG size was found in the Characteristic Description Table.\n\n"
                         "You may be able to repair the file using Microsoft Access.\n\n"
                         "Contact Halvern if you need additional help.",
                         "Error during File Integrity Check", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace docsupport
