#pragma once
// The titles the chart view hands its drawing engine: each chart's caption
// by the first matching rule, and the subgroups line.
#include <QString>

namespace chartview {

struct TitleInput {
    QChar letter = 'X';          // the chart's type letter
    bool attribute = false;      // the document's data kind
    int sgSizeUsed = 0;
    int movingWindow = 1;
    int pickSample = 0;
    bool medianMode = false;     // MEDIAN=1
    bool piecesVary = false;     // attribute data: subgroup sizes differ
    int histogramMode = 0;       // 0 histogram, 1 quartiles, 2 scatter plot
    QString specialOptions{};    // global options, upper-cased
};

QString UpperChartTitle(const TitleInput& in);
QString LowerChartTitle(const TitleInput& in);
QString HistogramPageTitle(const TitleInput& in);
inline QString ParetoTitle() { return QStringLiteral("Pareto Chart"); }

// "none    (<selection>)" without shown subgroups, else
// "<N>: <first> - <last> (<selection>)   ".
QString SubgroupsLine(int numSgs, int firstShown, int lastShown, const QString& selectionTitle);

// The selection's title, and when a load was cut to the newest `loadLimit`
// subgroups (0: it was not), ", the newest 8,000 subgroups" after it.
QString LoadedSelectionTitle(const QString& selectionTitle, int loadLimit);

} // namespace chartview
