#include "document/DocumentSupport.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"

#include <cfenv>

namespace docsupport {

QString Options(const AppState* app)
{
    return app->m_SpecialOptions.toUpper();
}

int FourDigitYear(int twoDigitYear)
{
    return (twoDigitYear >= 80 && twoDigitYear <= 99 ? 1900 : 2000) + twoDigitYear;
}

bool HasOption(const AppState* app, const char* keyword)
{
    return Options(app).contains(QLatin1String(keyword));
}

QString Description(const platform::db::DbException& e)
{
    return QString::fromStdString(e.Description());
}

QString Text(const platform::db::Recordset& rs, int index)
{
    return QString::fromStdString(rs.GetText(index));
}

QString Text(const platform::db::Recordset& rs, const char* name)
{
    return QString::fromStdString(rs.GetText(name));
}

QString Padded(const QString& text)
{
    const QString quoted = CQuorinDoc::SqlQuoteText(text);
    return quoted.isEmpty() ? QStringLiteral(" ") : quoted;
}

void ClearFloatStatus(const AppState* app)
{
    if (!HasOption(app, "NOCLEAR87"))
        std::feclearexcept(FE_ALL_EXCEPT);
}

QString StatusSql(const QString& sql)
{
    return "SQL: " + sql.left(18) + " ... " + sql.right(55) + ".   ";
}

QString DisplayStatement(const QString& sql)
{
    QString text = "<";
    for (qsizetype i = 0; i < sql.size(); ++i) {
        text += sql[i];
        if (i > 0 && i % 80 == 0)
            text += "\n ";
    }
    return text + ">";
}

} // namespace docsupport
