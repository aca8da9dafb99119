// The texts of a Directory Cpk Report row and the order of the rows.
#include "reports/cpk/CpkRow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using stats::CpkCharResult;

// A subgroup result with ordinary figures, which the cases below alter one or a few fields at a
// time. The figures carry more digits than the row prints, so rounding shows: cp 1.5506 must come
// out as 1.551 and cpk 1.3372 as 1.337.
CpkCharResult Variable()
{
    CpkCharResult r;
    r.validCount = 12;
    r.totalInFile = 14;
    r.average = 10.01234;
    r.rBar = 0.05;
    r.sigma = 0.021496;
    r.cp = 1.5506;
    r.cpk = 1.3372;
    r.surplus = 3.25;
    return r;
}

// The figures agree with each other: 3 nonconforming of 200 pieces is 0.015, which leaves a
// capability of 0.985. The two defect counts differ, 4 and 3, so that swapped columns would be
// noticed.
CpkCharResult Attribute()
{
    CpkCharResult r;
    r.validCount = 2;
    r.totalInFile = 2;
    r.average = 0.015;
    r.cpk = 0.985;
    r.totalPieces = 200;
    r.totalNonconforming = 3;
    r.totalNonconformities = 4;
    return r;
}

// Copies the texts into a QStringList, so that a whole row is compared at once with its expected
// columns.
QStringList Texts(const CpkReportRow& row)
{
    return QStringList(row.texts.begin(), row.texts.end());
}

TEST(CpkRowTest, EachColumnInItsFormat)
{
    // The first format prints average, R-bar and sigma; the second prints the surplus, which takes
    // the place of R-bar when the flag is true. The last value is the scale of attribute figures,
    // 1 for fractions and 100 for percent.
    const CpkRowFormats formats{"%7.4f", "%6.2f", false, 1.0};
    const auto row = [&](const CpkCharResult& r, CpkPass pass, CpkRowFormats f) {
        return Texts(MakeCpkRow(r, pass, "P-1", "Bore", "Turning", f));
    };
    CpkCharResult rms = Variable();
    // The flag changes two columns together: the type from R/d2 to RMS and the label of the
    // capability from Cpk to Ppk.
    rms.sigmaByRd2 = false;
    CpkCharResult upper = Variable();
    upper.oneSided = true;
    CpkCharResult flat = Variable();
    // cpk keeps its 1.3372 here, yet the row must say Undefined: a sigma of zero decides, not the
    // stored capability.
    flat.sigma = 0.0;
    flat.cp = 0.0;
    CpkCharResult failedCount = Variable();
    // A negative count stands for a count that failed and prints as ERROR; the other columns are
    // unaffected.
    failedCount.totalInFile = -1;
    CpkCharResult empty = Variable();
    // Back to a default result, so only the count in the file is known. With no valid subgroups
    // the figures print as a single blank, not as zeros, while the Cp column still says Undef.
    empty = {};
    empty.totalInFile = 3;
    CpkCharResult noPieces = Attribute();
    // cpk stays at 0.985, so the Undefined in both the average and the capability column must come
    // from the piece count.
    noPieces.totalPieces = 0;
    noPieces.average = 0;
    const CpkRowFormats surplus{"%7.4f", "%6.2f", true, 1.0};
    const CpkRowFormats percent{"%7.4f", "%6.2f", false, 100.0};
    CpkCharResult attributePercent = Attribute();
    // The average arrives already in percent, 1.5 printing as 1.5000%, while cpk remains a
    // fraction that the row multiplies by 100: 0.985 prints as 98.50%.
    attributePercent.average = 1.5;
    // Samples of 1e308 and -1e308: sums and ranges overflow.
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    CpkCharResult overflow = Variable();
    overflow.average = nan;
    overflow.rBar = inf;
    overflow.sigma = inf;
    // Cp is finite here, but with an infinite sigma it must still print as Undef.
    overflow.cp = 0.0;
    overflow.cpk = nan;
    CpkCharResult nanCp = Variable();
    // Only Cp is lost: the capability beside it is finite and still prints.
    nanCp.cp = nan;
    CpkCharResult attributeOverflow = Attribute();
    attributeOverflow.totalPieces = inf;
    attributeOverflow.average = 0.0;
    attributeOverflow.cpk = nan;

    const struct {
        const char* name;
        QStringList texts;
        QStringList expected;
    } cases[] = {
        {"by ranges", row(Variable(), CpkPass::Variable, formats),
         {"P-1", "Bore", "Turning", "14", "12", "10.0123", " 0.0500", " 0.0215", "R/d2", "1.551", "Cpk: 1.337"}},
        {"by RMS", row(rms, CpkPass::Variable, formats),
         {"P-1", "Bore", "Turning", "14", "12", "10.0123", " 0.0500", " 0.0215", "RMS", "1.551", "Ppk: 1.337"}},
        {"surplus", row(Variable(), CpkPass::Variable, surplus),
         {"P-1", "Bore", "Turning", "14", "12", "10.0123", "  3.25", " 0.0215", "R/d2", "1.551", "Cpk: 1.337"}},
        {"one-sided", row(upper, CpkPass::Variable, formats),
         {"P-1", "Bore", "Turning", "14", "12", "10.0123", " 0.0500", " 0.0215", "R/d2", "Unilat.", "Cpk: 1.337"}},
        {"sigma 0", row(flat, CpkPass::Variable, formats),
         {"P-1", "Bore", "Turning", "14", "12", "10.0123", " 0.0500", " 0.0000", "R/d2", "Undef.", "Undefined"}},
        {"count failed", row(failedCount, CpkPass::Variable, formats),
         {"P-1", "Bore", "Turning", "ERROR", "12", "10.0123", " 0.0500", " 0.0215", "R/d2", "1.551", "Cpk: 1.337"}},
        {"empty", row(empty, CpkPass::Variable, formats),
         {"P-1", "Bore", "Turning", "3", "0", " ", " ", " ", " ", "Undef.", " "}},
        {"attribute", row(Attribute(), CpkPass::Attribute, formats),
         {"P-1", "Bore", "Turning", "2", "2", "0.015000", "200", "4", "3", "", "0.985 "}},
        {"attribute in percent", row(attributePercent, CpkPass::Attribute, percent),
         {"P-1", "Bore", "Turning", "2", "2", "1.5000%", "200", "4", "3", "", "98.50%"}},
        {"no pieces", row(noPieces, CpkPass::Attribute, formats),
         {"P-1", "Bore", "Turning", "2", "2", "Undefined", "0", "4", "3", "", "Undefined"}},
        {"overflowed", row(overflow, CpkPass::Variable, formats),
         {"P-1", "Bore", "Turning", "14", "12", "Undefined", "Undefined", "Undefined", "R/d2", "Undef.",
          "Undefined"}},
        {"Cp not finite", row(nanCp, CpkPass::Variable, formats),
         {"P-1", "Bore", "Turning", "14", "12", "10.0123", " 0.0500", " 0.0215", "R/d2", "Undef.", "Cpk: 1.337"}},
        {"attribute overflowed", row(attributeOverflow, CpkPass::Attribute, percent),
         {"P-1", "Bore", "Turning", "2", "2", "0.0000%", "Undefined", "4", "3", "", "Undefined"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.texts, c.expected) << c.name;
}

// Rows without a capability follow the sorted rows, and rows without valid
// subgroups follow them, whichever the order; equal keys keep their order.
TEST(CpkRowTest, OrderOfTheRows)
{
    // The name goes in as the characteristic, the second text of the row, which is where the names
    // lambda below finds it again.
    const auto make = [](const char* name, double cpk, int valid, double sigma) {
        CpkCharResult r = Variable();
        r.cpk = cpk;
        r.validCount = valid;
        r.sigma = sigma;
        return MakeCpkRow(r, CpkPass::Variable, "P", name, "D", {"%6.3f", "%6.3f", false, 1.0});
    };
    // "high" and "same" share the key 2.0 to show that ties keep their order. "flat" and
    // "overflowed" have no capability, through a zero sigma and a NaN, and "empty" has no valid
    // subgroups; it is read first so that sorting has to move it to the end.
    const QList<CpkReportRow> read = {make("empty", 0, 0, 0),   make("high", 2.0, 5, 1),  make("flat", 0, 5, 0),
                                      make("low", 0.8, 5, 1),   make("same", 2.0, 5, 1),  make("998", 998, 5, 1),
                                      make("negative", -0.5, 5, 1), make("overflowed", NAN, 5, INFINITY)};
    const auto names = [](const QList<CpkReportRow>& rows) {
        QStringList n;
        for (const CpkReportRow& row : rows)
            n << row.texts[1];
        return n;
    };
    // Descending is not the reverse of ascending: "high" stays before "same", and the three rows
    // without a usable key stay last in the same order. NotSorted leaves even those where they
    // were read.
    const struct {
        CpkOrder order;
        QStringList expected;
    } cases[] = {
        {CpkOrder::Ascending, {"negative", "low", "high", "same", "998", "flat", "overflowed", "empty"}},
        {CpkOrder::Descending, {"998", "high", "same", "low", "negative", "flat", "overflowed", "empty"}},
        {CpkOrder::NotSorted, {"empty", "high", "flat", "low", "same", "998", "negative", "overflowed"}},
    };
    for (const auto& c : cases) {
        // The sort works in place, so each order starts from a fresh copy in reading order.
        QList<CpkReportRow> rows = read;
        SortCpkRows(rows, c.order);
        EXPECT_EQ(names(rows), c.expected) << int(c.order);
    }
}

} // namespace
