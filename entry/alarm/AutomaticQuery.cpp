/*
 * Narrows the chart's selection to rows that share the new subgroup's value in the field named by
 * AUTOQUERY. QueryKey finds the field name, ConditionValue writes the typed text as an SQL
 * literal, and AutomaticQuery sets the document's selection and loads it. Without a name, a
 * matching field or a usable value the selection stays as it was and the result is true.
 */
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "entry/alarm/OocParts.h"
#include "platform/db/NumberFormat.h"
#include "platform/ui/Prompt.h"

namespace ooc {
namespace {

// "[NAME]" of AUTOQUERY=[name] in the upper-cased text; empty when there is
// no name or no closing bracket.
QString QueryKey(const QString& specialInst)
{
    const options::OptionText text(specialInst.toStdString());
    const auto name = text.Text(options::keywords::kAutoQuery);
    const std::size_t open = text.Upper().find(options::keywords::kAutoQuery.text);
    if (!name || name->empty() || text.Upper().find(']', open) == std::string::npos)
        return {};
    // Upper-cased and bracketed, the name serves both for a match that ignores letter case and as
    // the column in the condition.
    return '[' + QString::fromStdString(options::UpperCased(*name)) + ']';
}

// The value as the condition takes it: quoted text, a month-first date, a
// canonical number; empty when the form's text is no value of its type.
QString ConditionValue(const QString& type, const QString& text, int dateStyle)
{
    if (type == QLatin1String("TEXT"))
        return '\'' + CQuorinDoc::SqlQuoteText(text) + '\'';
    if (type == QLatin1String("DATE")) {
        const QString key = RowKeyDate(text, dateStyle);
        return key.isEmpty() ? key : '#' + key + '#';
    }
    // Any type other than TEXT and DATE is read as a number.
    const auto number = platform::db::ReadJetNumber(text.toStdString());
    return number ? QString::fromStdString(platform::db::JetNumberText(*number)) : QString();
}

} // namespace

bool AutomaticQuery(CQuorinDoc& doc, const std::vector<entry::SubgroupField>& fields, int dateStyle)
{
    const QString key = QueryKey(doc.m_SpecialInst);
    if (key.isEmpty())
        return true;
    const entry::SubgroupField* field = nullptr;
    // The loop runs to the end, so the last of several fields with the same name is used.
    for (const entry::SubgroupField& f : fields)
        if ('[' + QString::fromStdString(options::UpperCased(f.name.toStdString())) + ']' == key)
            field = &f;
    if (!field)
        return true;
    const QString value = field->text;
    const QString conditionValue = ConditionValue(field->type.toUpper(), value, dateStyle);
    if (conditionValue.isEmpty())
        return true;

    doc.m_SelMostRecent = doc.m_SelToday = doc.m_SelYesterdayToday = false;
    doc.m_SelThisYear = doc.m_SelThisQuarter = doc.m_SelThisMonth = doc.m_SelThisWeek = false;
    doc.m_SelUserQuery = true;
    // A TEXT field LOT holding A7 gives [LOT] = 'A7'.
    const QString condition = key + " = " + conditionValue;
    doc.m_Query = condition;
    doc.m_SelectionTitle = "Auto Query: " + value;
    const QString statement = "SELECT * FROM [" + StoredTableName(doc.m_CurrentChar) + "]  WHERE ( " + condition +
                              " ) ORDER BY [Date] DESC,[Time] DESC ; ";
    // A failed load is the one case that returns false.
    if (!doc.Read_DataTable(statement, 0, 1)) {
        platform::AfxMessageBox("Doing Read_DataTable, Got SQL Error: ", platform::MB_ICONSTOP);
        return false;
    }
    return true;
}

} // namespace ooc
