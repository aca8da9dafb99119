#pragma once
// The control-chart constants: the X-bar/R factors with E2 for individual
// values, d2, the median-chart factors and the S-chart factors.

namespace stats {

// A2 (E2 when n = 1), D3 and D4 as held in single precision and widened;
// d2 as a double.
struct ControlChartFactors {
    double A2 = 0.0;
    double D3 = 0.0;
    double D4 = 0.0;
    double d2 = 0.0;
};

// Row of subgroup size n (n >= 1). n = 1 gives E2 with the n = 2 values of
// D3, D4 and d2 (a moving range spans two values); above 25 the A2, D3 and
// D4 of n = 25 with d2 of n up to 50 and 4.498 beyond.
ControlChartFactors LookupControlChartFactors(int n);

// d2 of the D2Table for n = 1 .. 50 (n = 1 takes the n = 2 value), 4.498 above.
double D2Table(int n);

// d2 as the subgroup statistics routine holds it: n = 2 .. 40, 4.322 above
// 40, 0 for n <= 1 (no d2).
double SubgroupStatsD2(int n);

struct MedianFactors {
    double A2 = 0.0;  // A2~ of the median chart
    double D3 = 0.0;  // D3~ of its range chart
    double D4 = 0.0;  // D4~
};

// MedianFactorTable row of n for 2 <= n <= 10, the n = 2 row otherwise.
MedianFactors LookupMedianFactors(int n);

// Textbook S-chart factors from c4 = sqrt(2/(n-1)) G(n/2) / G((n-1)/2):
// A3 = 3 / (c4 sqrt(n)), B3 = max(0, 1 - 3 sqrt(1 - c4^2) / c4),
// B4 = 1 + 3 sqrt(1 - c4^2) / c4. Sizes below 2 take n = 2.
struct StdDevChartFactors {
    double c4 = 0.0;
    double A3 = 0.0;
    double B3 = 0.0;
    double B4 = 0.0;
};
StdDevChartFactors LookupStdDevChartFactors(int n);

} // namespace stats
