/*
 * Turns one subgroup into two texts whose lines face each other, and works out where the window
 * showing them goes. BuildSubgroupPanel reads the option texts first, then walks the field list
 * with two running slot counters, adding a line for each marked field. The sample texts gathered
 * on the way feed AddStatistics, so the statistics rest on the scaled and formatted samples, not
 * on the stored values.
 */
#include "charts/view/SubgroupDetail.h"

#include "charts/stats/SubgroupStatistics.h"
#include "charts/stats/ValueFormat.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"

#include <QStringList>
#include <vector>

namespace chartview {

namespace {

constexpr double kMissingSample = -987654321.0;
constexpr int kMaxSampleTexts = 100;

// Add keeps titles and values level; code that writes to `out` directly must keep the lines
// matched itself.
struct Panel {
    SubgroupPanel out;
    void Add(const QString& title, const QString& value)
    {
        out.titles += title + ":\n";
        out.values += value + "\n";
        ++out.count;
    }
};

// The number in the five characters after `keyword` of `upper`, if present.
bool NumberAfter(const QString& upper, const QString& keyword, double* value)
{
    // A missing keyword leaves *value alone, so the caller's default stands.
    const qsizetype at = upper.indexOf(keyword);
    if (at < 0)
        return false;
    *value = platform::ReadNumber(upper.mid(at + keyword.size(), 5).toStdString());
    return true;
}

// The name a SAMPLE1= value gives a field: "Sample 1" takes a value without
// "##"; with "##" every "Sample n" takes the value with n in place of "##".
QString SampleName(const QString& name, const QString& rename, bool renaming)
{
    if (!renaming)
        return name;
    if (!rename.contains("##"))
        return name == "Sample 1" ? rename : name;
    if (!name.startsWith("Sample "))
        return name;
    // The text after "Sample " replaces the marks: "Cavity ##" turns "Sample 12" into "Cavity 12".
    QString renamed = rename;
    return renamed.replace("##", name.mid(7));
}

QString DateTitle(const QString& name, int dateStyle)
{
    static const char* const kStyles[] = {"Date (m/d/y)", "Date (d/m/y)", "Date (y/m/d)"};
    if (name != "Date" || dateStyle < 0 || dateStyle > 2)
        return name;
    return kStyles[dateStyle];
}

QString NumberFormat(const QString& options)
{
    QString format = "%.2f";
    // The loop runs on after a match, so the highest of several settings wins; TRACEPLACES=3 gives
    // "%.3f".
    for (int places = 0; places <= 4; ++places)
        if (options.contains(QString("TRACEPLACES=%1").arg(places)))
            format = QString("%.%1f").arg(places);
    return format;
}

void AddStatistics(Panel& panel, const CQuorinDoc& doc, const std::vector<std::string>& samples)
{
    std::vector<std::string> all(samples);
    // Pads with empty texts up to the subgroup size; a negative size counts as zero.
    all.resize(std::max<std::size_t>(all.size(), std::size_t(std::max(doc.m_SgSize, 0))));
    const stats::SubgroupStatsTexts t = stats::FormatSubgroupStats(
        {doc.m_SgSize, doc.m_SdRms, doc.m_FmtSamps.toStdString(), doc.m_FmtCalcs.toStdString()}, all);
    // The order here is tied to the flags: entry i is governed by flag 2 * i + 1, so " Avg" at 2
    // reads flag 5.
    const std::pair<const char*, const std::string*> lines[] = {
        {" Min", &t.min}, {" Max", &t.max}, {" Avg", &t.mean}, {" Med", &t.median}, {" Rge", &t.range},
        {" Sdv", &t.sigma}};
    // The pop-up flags stand after each entry-view flag.
    for (int i = 0; i < 6; ++i)
        if (doc.m_ShowFlags[2 * i + 1])
            panel.Add(lines[i].first, QString::fromStdString(*lines[i].second));
}

} // namespace

SubgroupPanel BuildSubgroupPanel(const CQuorinDoc& doc, int number, const AppState& app)
{
    Panel panel;
    const int s = number - 1;
    const bool attribute = doc.m_AttributeFlag != 0;
    const QString inst = doc.m_SpecialInst.toUpper();
    const QString options = app.m_SpecialOptions.toUpper();

    QString rename;
    const qsizetype renameAt = inst.indexOf("SAMPLE1=");
    // The new name must end in a comma, otherwise no renaming takes place. It is cut from the
    // original text, not the upper-cased one, to keep its case: "SAMPLE1=Bore ##," yields "Bore
    // ##".
    const qsizetype renameEnd = renameAt < 0 ? -1 : inst.indexOf(',', renameAt + 8);
    const bool renaming = renameEnd >= 0;
    if (renaming)
        rename = doc.m_SpecialInst.mid(renameAt + 8, renameEnd - renameAt - 8);

    // The metric factor is only a starting value; a DISPLAYMULTIPLY= read next replaces it.
    double factor = inst.contains("DISPLAYMETRIC") ? 25.4 : 1.0;
    double offset = 0.0;
    NumberAfter(inst, "DISPLAYMULTIPLY=", &factor);
    NumberAfter(inst, "DISPLAYADD=", &offset);
    const std::string sampleFormat = doc.m_FmtSamps.isEmpty() ? "%f" : doc.m_FmtSamps.toStdString();
    const QString numberFormat = NumberFormat(options);

    // A number outside the loaded subgroups gives empty texts and missing values instead of
    // reading out of range.
    const bool loaded = s >= 0 && s < doc.m_NumSgs;
    auto text = [&](int slot) {
        return loaded && slot < doc.m_NumTextFields ? doc.SgText(s, slot) : QString();
    };
    auto value = [&](int slot) {
        return loaded && slot < doc.m_NumSamples ? doc.SgValue(s, slot) : kMissingSample;
    };

    // Unmarked fields advance these counters too, or later fields would read the wrong slot.
    // Samples and numbers share one counter: Date, sample, number, sample use text slot 0 and
    // value slots 0, 1 and 2.
    int textSlot = 0, valueSlot = 0;
    bool anyMarked = false;
    std::vector<std::string> samples;
    for (int f = 0; f < doc.m_NumFields; ++f) {
        const QString type = doc.m_FieldType.value(f);
        const QString format = doc.m_FieldFormat.value(f);
        const bool marked = format.contains('I');
        const QString name = SampleName(doc.m_FieldName.value(f), rename, renaming);
        anyMarked = anyMarked || marked;
        if (type == "Date" || type == "text") {
            if (marked && type == "Date") {
                QString shown = text(textSlot);
                if (name == "Time")
                    FormatSubgroupTime(app, 1, shown, &shown);
                panel.Add(DateTitle(name, app.m_DateStyle), shown);
            } else if (marked && attribute && name.contains("Desc_#")) {
                // On attribute charts the description text is itself the title, and a marked
                // Count_# field supplies the value of that line. Only the description raises the
                // count, as the two make one line.
                panel.out.titles += text(textSlot) + ":\n";
                ++panel.out.count;
            } else if (marked) {
                panel.Add(name, text(textSlot));
            }
            ++textSlot;
        } else if (type == "sample") {
            if (marked) {
                const double v = value(valueSlot);
                // The missing mark is tested before scaling, which would change it. With factor
                // 25.4 and offset 1, a stored 2 is shown as 51.8.
                const QString shown = v == kMissingSample
                                          ? QStringLiteral("   ")
                                          : QString::fromStdString(stats::FormatValue(sampleFormat, factor * v + offset));
                if (attribute && name.contains("Count_#")) {
                    panel.out.values += shown + "\n";
                } else {
                    panel.Add(name, shown);
                    // Samples beyond the hundredth still get a panel line but stay out of the
                    // statistics.
                    if (int(samples.size()) < kMaxSampleTexts)
                        samples.push_back(shown.toStdString());
                    else
                        platform::AfxMessageBox("OVERFLOW SAMPLE[100] (b) - contact QDZ!");
                }
            }
            ++valueSlot;
        } else if (type == "number") {
            if (marked) {
                const double v = value(valueSlot);
                panel.Add(name, v == kMissingSample ? QStringLiteral("< Blank >")
                                                    : QString::asprintf(numberFormat.toLatin1().constData(), v));
            }
            ++valueSlot;
        }
    }
    if (!anyMarked) {
        panel.out.titles += "Nothing was chosen\nusing 'I' flags.\n";
        // The notice is one title entry that spans two lines.
        panel.out.count = 2;
    }
    if (!options.contains("TAB5INHIBIT") && !attribute)
        AddStatistics(panel, doc, samples);
    return panel.out;
}

QPoint InfoWindowPosition(QSize size, const QRect& chart, const QRect& client)
{
    const int w = size.width(), h = size.height();
    // Right and bottom edges as the window system counts them (one past).
    const int chartRight = chart.right() + 1, clientRight = client.right() + 1;
    // Half the window may overlap the chart. With the client at 0, the chart's left edge at 300
    // and a width of 400, 300 >= 200 holds and the window starts at 100.
    int left = client.left() + 3;
    if (chart.left() - client.left() >= w / 2)
        left = chart.left() - w / 2;
    else if (clientRight - chartRight >= w / 2)
        left = chartRight - w / 2;
    // For a chart from 100 to 499 and a height of 200 the top is 200; a window taller than the
    // chart is held 3 pixels below the client's top.
    const int top = std::max((chart.top() + chart.bottom() + 1 - h) / 2, client.top() + 3);
    return {left, top};
}

} // namespace chartview
