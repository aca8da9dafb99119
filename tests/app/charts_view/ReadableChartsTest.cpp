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

// Six windows tiled in an 800 x 600 main window give each chart 192 x 250
// pixels.
const QSize kTile(192, 250);

class SmallTileTest : public ReadableChartsTest {
protected:
    // One repaint of the chart as `chartType` in the tile, recorded. Every
    // text stands whole in the window and clear of the plots copied over
    // it, at 7 pixels or more; the upper value axis keeps its labels, and
    // the upper and lower plots one left edge.
    void ExpectWhole(CQuorinChart* chart, const char* chartType, int plots, const QStringList& wholeTexts)
    {
        chart->m_ChartType = chartType;
        Resize(chart, kTile);
        RecordingDC dc(chart->size());
        chart->OnDraw(dc);
        const std::string where = chartType;
        ASSERT_EQ(chart->size(), kTile) << where;

        const QList<DrawItem> texts = dc.Texts();
        for (const DrawItem& t : texts) {
            const std::string text = where + ": " + t.text.toStdString();
            EXPECT_TRUE(QRect(QPoint(0, 0), kTile).contains(t.rect)) << text;
            EXPECT_GE(t.font.height, 7) << text;
            for (int plot = 0; plot < plots; ++plot)
                EXPECT_FALSE(t.rect.intersects(chart->m_PlotImageRect[plot])) << text;
        }
        for (const QString& whole : wholeTexts)
            EXPECT_NE(dc.FindText(whole), nullptr) << where << ": " << whole.toStdString();

        if (plots > 0) {
            const QRect upper = chart->m_PlotImageRect[0];
            const QList<DrawItem> labels = AxisLabels(dc, upper.left(), upper.top() - 2, upper.bottom() + 2);
            EXPECT_GE(labels.size(), 2) << where;
            for (const DrawItem& label : labels) {
                bool number = false;
                label.text.toDouble(&number);
                EXPECT_TRUE(number) << where << ": " << label.text.toStdString();
            }
        }
        if (plots == 2) {
            EXPECT_EQ(chart->m_PlotImageRect[0].left(), chart->m_PlotImageRect[1].left()) << where;
        }
        // The panel: four header lines and four statistics rows.
        int panelTexts = 0;
        for (const DrawItem& t : texts)
            panelTexts += t.rect.top() >= graph::PanelTop(0, kTile.height());
        EXPECT_EQ(panelTexts, 8) << where;
    }
};

TEST_F(SmallTileTest, EveryTextStandsWhole)
{
    CQuorinChart* chart = OpenSample("Diameter ---- Turning");
    ASSERT_NE(chart, nullptr);
    ExpectWhole(chart, "XBAR", 2, {"Averages", "Ranges", "Control Limits", "10.022", "9.974", "0.080", "10.0163"});
    ExpectWhole(chart, "RAIN", 2, {"Averages", "Ranges"});
    ExpectWhole(chart, "HIST", 0, {"Histo / B-W", "Specs", "Distrib"});
    chart = OpenSample("Surface Defects ---- Final Inspection");
    ASSERT_NE(chart, nullptr);
    ExpectWhole(chart, "P", 1, {"Scratch: ", "Dent: ", "Burr: ", "Porosity: ", "Control Limits", "0.120"});
}

// Four decimals on the value axis, as the Formats page may ask: the plots
// narrow so that "10.0220" keeps its leading digit.
TEST_F(SmallTileTest, FourDecimalAxisKeepsItsLeadingDigits)
{
    partfiles::RunSql(m_Dir.filePath("SAMPLE.MDB"),
                      {"UPDATE [_QDZ2_Char Descriptions] SET [FMTscale_Right] = 4 "
                       "WHERE [Characteristic ---- Dept/Process] = 'Diameter ---- Turning'"});
    CQuorinChart* chart = OpenSample("Diameter ---- Turning");
    ASSERT_NE(chart, nullptr);
    ExpectWhole(chart, "XBAR", 2, {"10.0220", "9.9740", "0.0800", "0.0000"});
    EXPECT_GT(chart->m_PlotImageRect[0].left(), int(0.15 * kTile.width()));
}

} // namespace
