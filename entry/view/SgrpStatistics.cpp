// The statistics line above the toggle: minimum, maximum, average, median,
// range and standard deviation of the samples on show, as the
// characteristic's display flags select, and the inspection information in
// its panel.
#include "entry/view/SgrpView.h"

#include "charts/stats/SubgroupStatistics.h"
#include "document/QuorinDoc.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/ui/Prompt.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <vector>

namespace {

constexpr int kMaxSamples = 100;
constexpr int kInspectionFlag = 13;
const QString kNoInspectionInfo = QStringLiteral("No Inspection Info has been defined.");

// The display flags are numbered from 1.
bool FlagSet(const CQuorinDoc& doc, int flag)
{
    return doc.m_ShowFlags[flag - 1] != 0;
}

struct StatisticItem {
    int flag;
    const char* format;
    std::string stats::SubgroupStatsTexts::*text;
};

constexpr StatisticItem kItems[] = {
    {1, "Min:  %1  ", &stats::SubgroupStatsTexts::min},   {3, "Max: %1  ", &stats::SubgroupStatsTexts::max},
    {5, "Avg: %1  ", &stats::SubgroupStatsTexts::mean},   {7, "Med: %1  ", &stats::SubgroupStatsTexts::median},
    {9, "Rge: %1  ", &stats::SubgroupStatsTexts::range},  {11, "SDv: %1  ", &stats::SubgroupStatsTexts::sigma},
};

int StatisticsShown(const CQuorinDoc& doc)
{
    int shown = 0;
    for (const StatisticItem& item : kItems)
        shown += FlagSet(doc, item.flag) ? 1 : 0;
    return shown;
}

bool AnyEntryFlag(const CQuorinDoc& doc)
{
    return StatisticsShown(doc) > 0 || FlagSet(doc, kInspectionFlag);
}

// The first three items shown make line 1, the others line 2; a line that
// holds any gets two more blanks.
std::pair<QString, QString> StatisticsLines(const CQuorinDoc& doc, const stats::SubgroupStatsTexts& texts)
{
    QString lines[2];
    int shown = 0;
    for (const StatisticItem& item : kItems)
        if (FlagSet(doc, item.flag))
            lines[shown++ < 3 ? 0 : 1] += QString(item.format).arg(QString::fromStdString(texts.*item.text));
    for (QString& line : lines)
        if (!line.isEmpty())
            line += "  ";
    return {lines[0], lines[1]};
}

QString TrimmedRight(QString text)
{
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

} // namespace

void CSgrpView::ShowSubgroupStatistics(int mode, int* rows, int* panel)
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    if (mode == 1) {
        *rows = 0;
        *panel = 0;
        if (UpperOptions().contains("TAB5INHIBIT"))
            return;
        *rows = doc.m_AttributeFlag == 1 ? 0 : StatisticsShown(doc);
        *panel = FlagSet(doc, kInspectionFlag) ? 1 : 0;
        return;
    }
    if (mode != 2)
        return;
    if (m_pPaintDC) {
        DrawStatisticsLine(*m_pPaintDC);
        return;
    }
    // A field changed: too many samples are reported now, and the line's
    // rows are painted at once, with the arrows that changed, so that a
    // field that is left shows both before the next key is handled.
    CollectSamples();
    FillInspectionPanel();
    if (AnyEntryFlag(doc))
        viewport()->repaint(StatisticsBand());
}

// The trimmed texts of the sample fields, in field order; samples beyond
// the hundredth are reported and left out.
QStringList CSgrpView::CollectSamples()
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    QStringList samples;
    int overflow = 0;
    for (int i = 0; i < doc.m_NumFields; ++i) {
        if (!doc.m_FieldName.value(i).startsWith("Sample") || doc.m_FieldType.value(i) != "sample")
            continue;
        if (samples.size() == kMaxSamples) {
            ++overflow;
            continue;
        }
        const CSubgroupFieldEdit* edit = FieldEdit(i);
        samples << (edit ? edit->GetWindowText().trimmed() : QString());
    }
    // A box shown from a paint would come back with every paint it causes:
    // a paint reports only what was not reported before, after it is over.
    if (overflow == 0 || (m_pPaintDC && m_bSampleOverflowReported))
        return samples;
    m_bSampleOverflowReported = true;
    auto report = [overflow] {
        for (int i = 0; i < overflow; ++i)
            platform::AfxMessageBox("OVERFLOW SAMPLE[100] (a) - contact QDZ!");
    };
    if (m_pPaintDC)
        QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
    else
        report();
    return samples;
}

void CSgrpView::FillInspectionPanel()
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    if (!FlagSet(doc, kInspectionFlag))
        return;
    const QString info = doc.m_InspectionInfo.trimmed();
    const QString shown = info.isEmpty() ? kNoInspectionInfo : info;
    if (m_pPanel->text() != shown)
        m_pPanel->setText(shown);
}

// Drawn in the paint's device context, whose origin carries the scroll
// position: the toggle's place in the window is moved back by it.
void CSgrpView::DrawStatisticsLine(platform::DeviceContext& dc)
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    const QStringList collected = CollectSamples();
    std::vector<std::string> samples(kMaxSamples);
    for (qsizetype i = 0; i < collected.size(); ++i)
        samples[i] = collected[i].toStdString();
    const stats::SubgroupStatsTexts texts = stats::FormatSubgroupStats(
        {doc.m_SgSize, doc.m_SdRms, doc.m_FmtSamps.toStdString(), doc.m_FmtCalcs.toStdString()}, samples);
    if (!AnyEntryFlag(doc))
        return;
    const auto [line1, line2] = StatisticsLines(doc, texts);

    const QPoint scroll(std::max(horizontalScrollBar()->value(), 0), std::max(verticalScrollBar()->value(), 0));
    const int y0 = m_pToggle->y() + scroll.y() - (7 * m_FontHeight) / 4;
    const platform::Font font = DrawingFont();
    const int x = std::max((m_pPanel->width() - dc.TextExtent(TrimmedRight(line1), font).width()) / 2, 2);
    FillInspectionPanel();
    const int h = FlagSet(doc, kInspectionFlag) ? m_pPanel->height() + 4 : 0;
    if (doc.m_AttributeFlag == 1)
        return;
    const platform::COLORREF text = FormTextColour(), back = ButtonFaceColour();
    if (line2.isEmpty()) {
        dc.Text(x, y0 - h, line1, font, text, back);
    } else {
        dc.Text(x, y0 - h, line2, font, text, back);
        dc.Text(x, y0 - h - (3 * m_FontHeight) / 2, line1, font, text, back);
    }
}

// The rows the line takes above the toggle, across the window.
QRect CSgrpView::StatisticsBand() const
{
    const int h = FlagSet(*m_pQuorinDoc, kInspectionFlag) ? m_pPanel->height() + 4 : 0;
    const int bottom = m_pToggle->y() - (7 * m_FontHeight) / 4 - h + m_FontHeight + 4;
    const int top = bottom - 3 * RowHeight();
    return QRect(0, top, viewport()->width(), bottom - top);
}
