#include "entry/subgroup/SubgroupStatement.h"

#include "document/QuorinDoc.h"
#include "platform/text/NumberText.h"

namespace entry {
namespace {

QString Quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A number as the statement carries it: the shortest text of the value.
QString NumberValue(const QString& text)
{
    const std::optional<double> value = platform::ReadStrictNumber(text.toStdString());
    if (!value)
        return QStringLiteral("Null");
    return QString::fromStdString(platform::FormatText("%.15g", *value));
}

// Every text goes in through SqlQuoteText; the date and time go in only in
// the forms the check reads, so nothing typed or dropped is spliced in.
QString Value(const SubgroupField& f, const SubgroupRow& row, SubgroupStatements* out)
{
    if (f.type == "Date" && f.name == "Time") {
        out->time = NormalisedTime(f.text);
        return Quoted(out->time);
    }
    if (f.type == "Date" && f.name == "Date") {
        out->date = CheckedDate(f.text, row.dateStyle);
        return out->date.isEmpty() ? QStringLiteral("Null") : Quoted(out->date);
    }
    if (f.name == "Invalidated")
        return Quoted(row.invalidated ? QStringLiteral("Y") : QStringLiteral("N"));
    if (f.type == "number" || f.type == "sample")
        return NumberValue(f.text);
    if (f.type == "Date" && f.text.size() < 3)
        return QStringLiteral("Null");
    return f.text.isEmpty() ? QStringLiteral("Null") : Quoted(CQuorinDoc::SqlQuoteText(f.text));
}

// "m/d/y" of a date CheckedDate wrote in the date order.
QString MonthFirst(const QString& date, int dateStyle)
{
    const QStringList p = date.split(QLatin1Char('/'));
    if (p.size() != 3 || dateStyle == 0)
        return date;
    return dateStyle == 1 ? p[1] + '/' + p[0] + '/' + p[2] : p[1] + '/' + p[2] + '/' + p[0];
}

} // namespace

QString NormalisedTime(const QString& time)
{
    const TimeParts t = ReadTime(time).value_or(TimeParts{});
    return QString::asprintf("%02d:%02d:%02d", t.hour, t.minute, t.second);
}

SubgroupStatements ComposeSubgroupStatements(const SubgroupRow& row)
{
    SubgroupStatements out;
    const QString table = StoredTableName(row.table);
    if (row.newSubgroup) {
        QStringList columns, values;
        for (const SubgroupField& f : row.fields) {
            columns << QLatin1Char('[') + f.name + QLatin1Char(']');
            values << Value(f, row, &out);
        }
        out.statements << QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                              .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
        return out;
    }
    // Every field is read, so that the date and time written stand in the
    // result whether they changed or not; only changed fields are set.
    QStringList lists[2];
    bool keyMoved = false;
    for (int i = 0; i < int(row.fields.size()); ++i) {
        const SubgroupField& f = row.fields[i];
        const QString value = Value(f, row, &out);
        if (i < int(row.kept.size()) && row.kept[i])
            continue;
        lists[i < kFirstUpdateFields ? 0 : 1] << QStringLiteral("[%1]=%2").arg(f.name, value);
        keyMoved = keyMoved || (i < kFirstUpdateFields && f.type == "Date" && (f.name == "Date" || f.name == "Time"));
    }
    const QString keyDate = QStringLiteral("%1/%2/%3").arg(row.keyMonth).arg(row.keyDay).arg(row.keyYear);
    if (keyMoved)
        out.movedTo = CQuorinDoc::SubgroupCondition(MonthFirst(out.date, row.dateStyle), out.time);
    // The second part finds the row where the first one put it.
    const QString wheres[2] = {CQuorinDoc::SubgroupCondition(keyDate, row.keyTime),
                               keyMoved ? out.movedTo : CQuorinDoc::SubgroupCondition(keyDate, row.keyTime)};
    for (int part = 0; part < 2; ++part)
        if (!lists[part].isEmpty())
            out.statements << QStringLiteral("UPDATE DISTINCTROW[%1] SET ").arg(table) +
                                  lists[part].join(QStringLiteral(", ")) + " WHERE " + wheres[part];
    return out;
}

} // namespace entry
