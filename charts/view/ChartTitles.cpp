/*
 * Builds the chart captions and selection texts from the values passed in, with no state kept
 * between calls. The title functions for the upper and lower chart test their cases in order of
 * precedence, so moving a test changes which caption wins when several apply.
 */
#include "charts/view/ChartTitles.h"

namespace chartview {

namespace {

// Expects a capital letter; anything but U, N or C falls to the P chart, whose wording depends on
// the ATTR=PPM option.
QString AttributeTitle(const TitleInput& in)
{
    switch (in.letter.unicode()) {
    case 'U':
        return QStringLiteral("U Chart (non-conformities per unit)");
    case 'N':
        return in.piecesVary ? QStringLiteral("NP Chart (Warning! SG sizes vary!)")
                             : QStringLiteral("NP Chart (nonconforming units)");
    case 'C':
        return QStringLiteral("C Chart (# of nonconformities)");
    default:
        return in.specialOptions.contains("ATTR=PPM") ? QStringLiteral("P Chart (PPM non-conforming)")
                                                      : QStringLiteral("P Chart (% non-conforming)");
    }
}

} // namespace

QString UpperChartTitle(const TitleInput& in)
{
    if (in.attribute)
        return AttributeTitle(in);
    // The moving window is tested before the picked sample: subgroup size 1, window 3 and sample 2
    // give "Moving Averages (3)".
    if (in.sgSizeUsed == 1 && in.movingWindow > 1)
        return QStringLiteral("Moving Averages (%1)").arg(in.movingWindow);
    if (in.sgSizeUsed == 1 && in.pickSample > 0)
        return QStringLiteral("Individuals (sample %1 only)").arg(in.pickSample);
    if (in.sgSizeUsed == 1)
        return QStringLiteral("Individuals");
    if (in.pickSample > 0)
        return QStringLiteral("Averages (sample %1 only)").arg(in.pickSample);
    return in.medianMode ? QStringLiteral("Medians") : QStringLiteral("Averages");
}

QString LowerChartTitle(const TitleInput& in)
{
    if (in.sgSizeUsed == 1 && in.movingWindow > 1)
        return QStringLiteral("Moving Ranges (%1)").arg(in.movingWindow);
    if (in.sgSizeUsed == 1)
        return QStringLiteral("Moving Ranges");
    // Reached only for subgroup sizes other than 1, so XBARS=1 does not change the moving range
    // titles.
    if (in.specialOptions.contains("XBARS=1"))
        return QStringLiteral("Std Dev");
    return QStringLiteral("Ranges");
}

QString HistogramPageTitle(const TitleInput& in)
{
    const bool pick = in.pickSample > 0;
    const QString sample = QString::number(in.pickSample);
    switch (in.histogramMode) {
    case 1:
        return pick ? QStringLiteral("Quartile Distribution (sample %1 only)").arg(sample)
                    : QStringLiteral("Quartile Distribution by Sample Number");
    case 2:
        return pick ? QStringLiteral("Scatter Plot (sample %1 only)").arg(sample) : QStringLiteral("Scatter Plot");
    default:
        return pick ? QStringLiteral("Histogram (sample %1 only)").arg(sample) : QStringLiteral("Histogram");
    }
}

QString SubgroupsLine(int numSgs, int firstShown, int lastShown, const QString& selectionTitle)
{
    if (firstShown > lastShown)
        return QStringLiteral("none    (%1)").arg(selectionTitle);
    // The title is put in last, so a %1 inside it is not taken for a place to fill.
    return QStringLiteral("%1: %2 - %3 (%4)   ").arg(numSgs).arg(firstShown).arg(lastShown).arg(selectionTitle);
}

QString LoadedSelectionTitle(const QString& selectionTitle, int loadLimit)
{
    if (loadLimit <= 0)
        return selectionTitle;
    QString count = QString::number(loadLimit);
    // Works from the right so that the places still to come do not shift: 1234567 becomes 1234,567
    // and then 1,234,567, while 100 gets no comma.
    for (qsizetype at = count.size() - 3; at > 0; at -= 3)
        count.insert(at, ',');
    return selectionTitle + QStringLiteral(", the newest %1 subgroups").arg(count);
}

} // namespace chartview
