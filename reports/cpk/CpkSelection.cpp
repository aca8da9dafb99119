/*
 * Presets the temporary document behind the subgroup choice, and edits two strings of the run: the
 * query title for the page header and the SELECT for each table.
 */
#include "reports/cpk/CpkSelection.h"

#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "document/options/OptionText.h"
#include "platform/os/Clock.h"

namespace {
constexpr int kDefaultMostRecent = 25;
constexpr qsizetype kLongCondition = 110;
constexpr qsizetype kKeptCondition = 105;
} // namespace

void PresetCpkSelection(CQuorinDoc& doc, const options::OptionText& options)
{
    doc.m_NumFields = -1;
    const int count = int(options.Number(options::keywords::kMostRecent).value_or(kDefaultMostRecent));
    doc.m_MostRecentCount = count;
    doc.m_ChartWidth = count;
    doc.m_SelMostRecent = true;
    doc.m_YearsText = QString::number(platform::Clock::Instance().Now().year);
    doc.m_MonthText = "Jan";
    doc.m_MonthIndex = 1;
    doc.m_QuarterText = "xxx";
    doc.m_QuarterIndex = 1;
    doc.m_BlankSheetRoom = 16;
    doc.m_PickSample = -1;
}

QString CpkQueryTitle(const QString& title, const QString& query)
{
    if (title != "User Query")
        return title;
    // Skipping six characters drops "WHERE " but keeps the parenthesis: "... WHERE ([Shift] = 2)"
    // gives "([Shift] = 2)".
    const qsizetype where = query.indexOf("WHERE (");
    QString condition = where >= 1 ? query.mid(where + 6) : QString();
    if (condition.size() >= kLongCondition)
        condition = condition.left(kKeptCondition) + " ...";
    return title + ": " + condition;
}

QString CharacteristicSelect(const QString& select, const QString& table)
{
    QString statement = select;
    // The table goes into the first bracket pair, so "SELECT * FROM []" with "Bore" becomes
    // "SELECT * FROM [Bore]". Bracketed fields such as [Date] must come after it.
    const qsizetype bracket = statement.indexOf('[');
    if (bracket >= 1)
        statement.insert(bracket + 1, table);
    return statement;
}
