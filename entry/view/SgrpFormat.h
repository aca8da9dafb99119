#pragma once
// How the form writes stored values into its fields.
#include "charts/stats/ValueFormat.h"

#include <QString>

namespace sgrpformat {

// "%.2f", or "%.0f" .. "%.4f" by the last TRACEPLACES= present in the
// upper-cased `options`: the format of "number" fields.
inline QString NumberFormat(const QString& options)
{
    QString format = QStringLiteral("%.2f");
    for (int places = 0; places <= 4; ++places)
        if (options.contains(QStringLiteral("TRACEPLACES=%1").arg(places)))
            format = QStringLiteral("%.%1f").arg(places);
    return format;
}

inline QString Formatted(const QString& format, double value)
{
    return QString::fromStdString(stats::FormatValue(format.toStdString(), value));
}

} // namespace sgrpformat
