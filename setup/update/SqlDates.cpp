#include "setup/update/SqlDates.h"

#include "platform/os/Clock.h"
#include "setup/selection/SelectionDates.h"

#include <QRegularExpression>

namespace {

// Only a month and day get a year: a time (#8:00#) or a date that has its
// year (#1/1/4#) would be made unreadable by one.
bool IsMonthAndDay(const QString& literal)
{
    static const QRegularExpression monthDay(R"(^\d{1,2}/\d{1,2}$)");
    return monthDay.match(literal).hasMatch();
}

} // namespace

QString RewriteSqlDates(const QString& text)
{
    if (text.isEmpty())
        return text;
    const int year = platform::Clock::Instance().Now().year;
    const QString completion = "/" + QString::fromStdString(selection::LiteralYear(year, 1));
    QString s = text.trimmed();
    qsizetype from = 0;
    for (;;) {
        const qsizetype date = s.indexOf("DATE", from, Qt::CaseInsensitive);
        if (date < 0)
            break;
        const qsizetype open = s.indexOf('#', date + 4);
        if (open < 0)
            break;
        qsizetype close = s.indexOf('#', open + 1);
        if (close < 0)
            break;
        if (IsMonthAndDay(s.mid(open + 1, close - open - 1))) {
            s.insert(close, completion);
            close += completion.size();
        }
        from = close + 1;
    }
    return s;
}
