// The sample Part file's charts in windows as tiling makes them, two and
// three across a 1280-pixel screen and at three heights, read back from a
// recording of their repaint: every text at least 7 pixels high, the value
// axes' labels a quarter of their height apart, the texts of each panel row
// clear of each other.
#include "charts/graph/GraphScale.h"
#include "document/QuorinDoc.h"
#include "platform/draw/RecordingDC.h"
#include "tests/app/charts_view/ChartViewFixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace chartviewtest;
using platform::DrawItem;
using platform::RecordingDC;

class ReadableChartsTest : public ChartViewTest {
protected:
    ReadableChartsTest()
    {
        EXPECT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/SAMPLE.MDB", m_Dir.filePath("SAMPLE.MDB")));
    }

    CQuorinChart* OpenSample(const QString& key)
    {
        m_Doc = m_App.OpenDocumentByName(m_Dir.filePath("SAMPLE") + "," + key);
        CmyMDIChildWnd* child = m_Frame.ActiveChild();
        return m_Doc && child ? dynamic_cast<CQuorinChart*>(child->widget()) : nullptr;
    }

    static void Resize(CQuorinChart* chart, QSize size)
    {
        QWidget* frame = chart->parentWidget();
        frame->resize(frame->size() + size - chart->size());
        Settle();
        Paint(chart);
    }

    static void ExpectSpacedLabels(const QList<DrawItem>& labels, const std::string& where)
    {
        for (int i = 1; i < int(labels.size()); ++i) {
            const QRect below = labels[i - 1].rect, above = labels[i].rect;
            EXPECT_GE(4 * (below.top() - above.bottom() - 1), above.height())
                << where << ": " << labels[i - 1].text.toStdString() << " and " << labels[i].text.toStdString();
        }
    }

    // Every check on one repaint of `chart` at `size`.
    void ExpectReadable(CQuorinChart* chart, QSize size, bool lowerPlot)
    {
        Resize(chart, size);
        RecordingDC dc(chart->size());
        chart->OnDraw(dc);
        const std::string where = QString("%1 at %2 x %3")
                                      .arg(chart->m_ChartType)
                                      .arg(size.width())
                                      .arg(size.height())
                                      .toStdString();
        const QList<DrawItem> texts = dc.Texts();
        ASSERT_FALSE(texts.isEmpty()) << where;
        for (const DrawItem& t : texts)
            EXPECT_GE(t.font.height, 7) << where << ": " << t.text.toStdString();

        const Graph& g = chart->m_Graph;
        const int h = size.height();
        ExpectSpacedLabels(AxisLabels(dc, g.m_PlotLeft, int(0.06 * h) - 2, int(0.42 * h) + 2), where + ", upper axis");
        if (lowerPlot)
            ExpectSpacedLabels(AxisLabels(dc, g.m_PlotLeft, int(0.5 * h) - 2, int(0.67 * h) + 2),
                               where + ", lower axis");

        QList<DrawItem> panel;
        for (const DrawItem& t : texts)
            if (t.rect.top() >= graph::PanelTop(0, h))
                panel << t;
        EXPECT_GE(panel.size(), 8) << where;
        // The rows stand closer than the texts' cells are high, as the
        // panel is laid out: texts of one row must keep apart.
        auto sameRow = [](const DrawItem& a, const DrawItem& b) {
            return std::abs(a.rect.top() - b.rect.top()) < std::min(a.rect.height(), b.rect.height()) / 2;
        };
        for (int i = 0; i < int(panel.size()); ++i)
            for (int j = i + 1; j < int(panel.size()); ++j)
                EXPECT_FALSE(sameRow(panel[i], panel[j]) && panel[i].rect.intersects(panel[j].rect))
                    << where << ": \"" << panel[i].text.toStdString() << "\" and \"" << panel[j].text.toStdString()
                    << "\"";
    }
};

const QSize kTiledSizes[] = {{426, 300}, {426, 450}, {426, 930}, {640, 300}, {640, 450}, {640, 930}};

TEST_F(ReadableChartsTest, TheVariableSampleReadsInATiledWindow)
{
    CQuorinChart* chart = OpenSample("Diameter ---- Turning");
    ASSERT_NE(chart, nullptr);
    for (const QSize& size : kTiledSizes)
        ExpectReadable(chart, size, true);
}

TEST_F(ReadableChartsTest, TheAttributeSampleReadsInATiledWindow)
{
    CQuorinChart* chart = OpenSample("Surface Defects ---- Final Inspection");
    ASSERT_NE(chart, nullptr);
    for (const QSize& size : kTiledSizes)
        ExpectReadable(chart, size, false);
}

} // namespace
