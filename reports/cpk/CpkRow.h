#pragma once
// The rows of the Directory Cpk Report: the eleven texts of a
// characteristic's row, built from its capability figures, and their order.
#include "charts/stats/DirCpk.h"

#include <QList>
#include <QString>
#include <array>

enum class CpkPass { Variable, Attribute };
enum class CpkOrder { Ascending, Descending, NotSorted };

// What the texts of a row depend on beyond the figures.
struct CpkRowFormats {
    QString fmtCalcs, fmtSamps;   // the characteristic's printf formats
    bool surplus = false;          // DIRCPK=SURPLUS: column 6 shows the surplus
    double attrScale = 1.0;        // 100 under ATTR=%
};

struct CpkReportRow {
    static constexpr int kColumns = 11;
    // Sorted rows first, then those without a capability, then those
    // without valid subgroups, in both orders.
    enum Rank { Sorted, Undefined, Empty };

    std::array<QString, kColumns> texts;
    // A column that shows a figure: its printf format and value, so that a
    // narrow column can print it shorter. Empty for a text.
    std::array<QString, kColumns> formats;
    std::array<double, kColumns> values{};
    double key = 0.0;
    Rank rank = Sorted;
};

// A figure in the characteristic's printf format; "Undefined" for one that
// is not finite (samples near the limits of a double), which has no digits.
QString CpkFigure(const QString& format, double value);

// A variable characteristic without a Cpk: sigma 0, or a sigma or Cpk that
// is not finite (samples near the limits of a double).
bool CpkUndefined(const stats::CpkCharResult& r);

CpkReportRow MakeCpkRow(const stats::CpkCharResult& r, CpkPass pass, const QString& partNumber,
                        const QString& characteristic, const QString& deptProcess, const CpkRowFormats& formats);

// Orders the rows of a pass by Cpk or yield; equal keys keep the order in
// which the characteristics were read, as does "Not Sorted".
void SortCpkRows(QList<CpkReportRow>& rows, CpkOrder order);
