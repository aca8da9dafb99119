// Chart windows as a new user meets them, read back from the picture and
// from a recording of the same repaint: the titles over the plots, the
// scale lines of each value axis, the histogram page scaled to its data, an
// empty characteristic, the subgroups line after a step, the subgroup
// notices, and the quartile page by sample number.
#include "document/QuorinDoc.h"
#include "platform/draw/RecordingDC.h"
#include "tests/app/charts_view/ChartViewFixture.h"
#include "tests/support/PixelTesting.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

using namespace chartviewtest;
using platform::DrawItem;
using platform::RecordingDC;
using testing_support::InkPixels;
using testing_support::PixelAt;

constexpr platform::COLORREF kBlueTextRef = 0xFF0000;
constexpr platform::COLORREF kPlotGrey = 0xC0C0C0;
constexpr platform::COLORREF kInsideClass = 0x00C000;

class ChartPicturesTest : public ChartViewTest {
protected:
    // A characteristic of `rows` subgroups (samples as texts, "" missing),
    // all loaded, opening as `viewType`; `set` adds columns to its row.
    CQuorinChart* Open(const QString& key, const std::vector<QStringList>& rows, const QString& viewType = "XBAR",
                       const QString& set = {})
    {
        partfiles::Characteristic c(key);
        c.style = kAllSubgroups;
        c.sgSize = rows.empty() ? 5 : int(rows.front().size());
        partfiles::AddCharacteristic(m_Part + ".MDB", c);
        QStringList inserts;
        for (std::size_t i = 0; i < rows.size(); ++i)
            inserts << partfiles::SubgroupInsert(key, "10/25/2004",
                                                 QString::asprintf("%02d:%02d:00", int(i / 60), int(i % 60)), rows[i],
                                                 "A");
        partfiles::RunSql(m_Part + ".MDB", inserts);
        Sql(QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = '%1'%2 "
                    "WHERE [Characteristic ---- Dept/Process] = '%3'")
                .arg(viewType, set.isEmpty() ? QString() : ", " + set, StoredTableName(key)));
        return OpenCharacteristic(key);
    }

    // The chart's client area made `size`, painted.
    static void Resize(CQuorinChart* chart, QSize size)
    {
        QWidget* frame = chart->parentWidget();
        frame->resize(frame->size() + size - chart->size());
        Settle();
        Paint(chart);
    }

    // The repaint recorded at the chart's size.
    static std::unique_ptr<RecordingDC> Record(CQuorinChart* chart)
    {
        auto dc = std::make_unique<RecordingDC>(chart->size());
        chart->OnDraw(*dc);
        return dc;
    }

    static QStringList Texts(const RecordingDC& dc)
    {
        QStringList texts;
        for (const DrawItem& t : dc.Texts())
            texts << t.text;
        return texts;
    }

    // The texts drawn left of the plot between two heights: a value axis.
    static QStringList AxisTexts(const RecordingDC& dc, int plotLeft, int top, int bottom)
    {
        QStringList texts;
        for (const DrawItem& t : AxisLabels(dc, plotLeft, top, bottom))
            texts << t.text;
        return texts;
    }
};

// Ten subgroups whose means rise from 9.86 to 10.28, each of range 0.07.
std::vector<QStringList> TenSubgroups()
{
    std::vector<QStringList> rows;
    for (int i = 0; i < 10; ++i) {
        const double m = 9.86 + 0.42 * i / 9;
        QStringList samples;
        for (double d : {-0.03, 0.02, 0.0, 0.04, -0.03})
            samples << QString::number(m + d, 'f', 3);
        rows.push_back(samples);
    }
    return rows;
}

TEST_F(ChartPicturesTest, TheValueAxesHaveTheChartsNumberOfScaleLines)
{
    CQuorinChart* chart = Open(kKey, TenSubgroups(), "XBAR", "[USL] = 11, [Target] = 10, [LSL] = 9");
    ASSERT_NE(chart, nullptr);
    Resize(chart, {1000, 700});
    const auto dc = Record(chart);
    const Graph& g = chart->m_Graph;

    // The upper plot: 27 lines, 9.7 pixels apart. Every second one may carry
    // a label, but labels 25 pixels high keep a gap of a quarter of that to
    // the one below: every fourth line is labelled, the top one not.
    QStringList expected;
    for (int k = 0; k <= 24; k += 4)
        expected << QString::asprintf("%.3f", 9.8 + 0.02 * k);
    EXPECT_EQ(AxisTexts(*dc, g.m_PlotLeft, int(0.06 * 700) - 5, int(0.42 * 700) + 5), expected);

    // The lower plot: 11 lines from 0, the last at the plot's top, 11.9
    // pixels apart: labels on every fourth.
    const double step = g.m_Step;
    QStringList lower;
    for (int k = 0; k <= 8; k += 4)
        lower << QString::asprintf("%.3f", k * step);
    EXPECT_EQ(AxisTexts(*dc, g.m_PlotLeft, int(0.5 * 700) - 5, int(0.67 * 700) + 5), lower);
    EXPECT_GE(10 * step, chart->Statistics().m_UCLR);
    EXPECT_LT(8 * step, chart->Statistics().m_UCLR * 1.0001 + step);
}

TEST_F(ChartPicturesTest, EveryPlotCarriesItsTitle)
{
    const struct {
        const char* options;
        int sgSize;
        int maws;  // the stored moving-window index
        const char* upper;
        const char* lower;
    } cases[] = {
        {"", 5, 0, "Averages", "Ranges"},
        {"XBARS=1", 5, 0, "Averages", "Std Dev"},
        {"MEDIAN=1", 5, 0, "Medians", "Ranges"},
        {"", 1, 0, "Individuals", "Moving Ranges"},
        {"", 1, 2, "Moving Averages (3)", "Moving Ranges (3)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        const QString key = QString("T%1 ---- STAMPING").arg(++n);
        std::vector<QStringList> rows;
        for (int i = 0; i < 12; ++i) {
            QStringList samples;
            for (int j = 0; j < c.sgSize; ++j)
                samples << QString::number(10.0 + 0.1 * ((i * 7 + j * 3) % 5), 'f', 2);
            rows.push_back(samples);
        }
        CQuorinChart* chart = Open(key, rows, "XBAR", QString("[MAWS] = %1").arg(c.maws));
        ASSERT_NE(chart, nullptr) << key.toStdString();
        const auto dc = Record(chart);
        const DrawItem* upper = dc->FindText(QString::fromLatin1(c.upper));
        const DrawItem* lower = dc->FindText(QString::fromLatin1(c.lower));
        ASSERT_NE(upper, nullptr) << c.upper << " | " << Texts(*dc).join("|").toStdString();
        ASSERT_NE(lower, nullptr) << c.lower << " | " << Texts(*dc).join("|").toStdString();
        // Each stands over its own plot.
        EXPECT_LT(upper->rect.bottom(), chart->height() * 6 / 100 + 1) << c.upper;
        EXPECT_GT(lower->rect.top(), chart->height() * 42 / 100) << c.lower;
        EXPECT_LT(lower->rect.bottom(), chart->height() * 50 / 100 + 1) << c.lower;
    }
}

// Sixty subgroups of five around 10.07: the histogram page's scale follows
// the data, every sample falls into a class and the classes spread.
TEST_F(ChartPicturesTest, TheHistogramPageIsScaledToItsData)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < 60; ++i) {
        QStringList samples;
        for (int j = 0; j < 5; ++j)
            samples << QString::number(10.07 + 0.25 * std::sin(i * 1.3 + j * 2.1) + 0.1 * ((i + j) % 3 - 1), 'f', 3);
        rows.push_back(samples);
    }
    // Tolerance 9.5 to 10.5, the distribution drawn at +-3 sigma.
    CQuorinChart* chart = Open(kKey, rows, "HIST", "[Histogram Sigmas] = 1");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->m_ChartType, "H");
    const stats::StatisticsBlock& s = chart->Statistics();
    const auto dc = Record(chart);
    const Graph& g = chart->m_Graph;
    const double top = g.m_Min + (g.m_GridLines - 1) * g.m_Step;
    EXPECT_GE(g.m_Min, s.m_GrandCentre - 5 * s.m_Sigma) << g.m_Min << " sigma " << s.m_Sigma;
    EXPECT_LE(top, s.m_GrandCentre + 5 * s.m_Sigma) << top;
    EXPECT_LE(g.m_Min, 9.9);
    EXPECT_GE(top, 10.2);

    // One box per sample, in the colour of a value within the tolerance.
    int boxes = 0;
    QSet<int> rowsUsed;
    for (const DrawItem& f : dc->ItemsOf(DrawItem::Kind::Fill))
        if (f.colour == kInsideClass) {
            ++boxes;
            rowsUsed.insert(f.rect.center().y());
        }
    EXPECT_EQ(boxes, 300);
    EXPECT_GE(rowsUsed.size(), 4);
    // The curve is drawn over the classes.
    EXPECT_NE(dc->FindText(QStringLiteral("Mean: ")), nullptr);
}

// A characteristic without subgroups: frame and titles, the text in the
// plot, the panel in its neutral colour, no limits and no figures.
TEST_F(ChartPicturesTest, AnEmptyCharacteristicSaysSo)
{
    CQuorinChart* chart = Open(kKey, {});
    ASSERT_NE(chart, nullptr);
    Resize(chart, {900, 600});
    const QImage image = Picture(chart);
    const QRect plot = chart->m_PlotImageRect[0];
    const QRect middle(plot.left(), plot.center().y() - 12, plot.width(), 24);
    EXPECT_GT(InkPixels(image, kBlueTextRef, kPlotGrey, middle), 50);
    // The panel's fill, beside its first text row.
    EXPECT_EQ(PixelAt(image, 450, int(0.8 * 600) + 3), kPlotGrey);

    const auto dc = Record(chart);
    const QStringList texts = Texts(*dc);
    for (const char* shown : {"Averages", "Ranges", "Std Dev = ", "Cp = ", "Cpk = ", "SD type = R/d2"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << shown << " | " << texts.join("|").toStdString();
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains(QRegularExpression("\\d\\.\\d"))) << t.toStdString();
    EXPECT_FALSE(texts.contains("Control Limits"));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// After "-" the panel is not drawn again, only its subgroups line: on the
// panel's colour, with nothing of the wider box before it left over; and
// the charts' texts are not drawn over themselves. The picture is the one a
// full repaint gives.
TEST_F(ChartPicturesTest, TheSubgroupsLineKeepsItsPanelAfterAStep)
{
    AddSubgroups(kKey, 100, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->m_LastShown, 100);
    Type(chart, '-');
    Paint(chart);
    ASSERT_EQ(chart->m_LastShown, 99);
    const QImage stepped = Picture(chart);
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);
    ASSERT_EQ(chart->m_LastShown, 99);
    EXPECT_EQ(testing_support::Differences(stepped, Picture(chart)), "");
}

// The first paint at a size resolves its fonts and measures its texts; the
// repaints after it take both as they were kept, and must draw the same
// picture: at the default size, in tiles, and back at the first size.
TEST_F(ChartPicturesTest, RepaintsDrawThePictureOfTheFirstPaint)
{
    AddSubgroups(kKey, 300, 280, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    const QImage first = Picture(chart);
    const QSize firstSize = chart->size();
    for (const QSize size : {QSize(420, 300), QSize(260, 180), QSize(1200, 820)}) {
        Resize(chart, size);
        const QImage painted = Picture(chart);
        m_Doc->UpdateAllViews(nullptr);
        Paint(chart);
        EXPECT_EQ(testing_support::Differences(painted, Picture(chart)), "") << size.width() << " x " << size.height();
    }
    Resize(chart, firstSize);
    EXPECT_EQ(testing_support::Differences(first, Picture(chart)), "");
}

// A characteristic whose subgroups hold more samples than its size: the
// two boxes come after the load, not again with each step, and again after
// the subgroups are read anew.
TEST_F(ChartPicturesTest, SubgroupNoticesComeOncePerLoad)
{
    AddSubgroups(kKey, 40, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    for (int i = 0; i < 4; ++i)
        m_Prompts.Answer(platform::IDOK);
    m_Doc->m_SgSize = 4;
    m_App.m_SpecialOptions = "RIGHTCLICKREDRAW";
    chart->OnRButtonDown(0, QPoint(5, 5));
    Paint(chart);
    const QStringList twice = {"Subgroup sizes don't match.", "Subgroup sizes don't match."};
    EXPECT_EQ(m_Prompts.Texts(), twice);
    EXPECT_EQ(m_Prompts.Shown().value(1).caption, "SEVERE ERROR!");
    for (char key : {'-', '-', '+'}) {
        Type(chart, key);
        Paint(chart);
    }
    EXPECT_EQ(chart->m_LastShown, 39);
    EXPECT_EQ(m_Prompts.Texts(), twice);

    chart->OnRButtonDown(0, QPoint(5, 5));
    Paint(chart);
    EXPECT_EQ(m_Prompts.Texts(), twice + twice);
}

// The quartile page takes sample j of each subgroup by its position: a
// missing second sample of the first subgroup leaves the third column as
// it was.
TEST_F(ChartPicturesTest, TheQuartilePageReadsSamplesByPosition)
{
    auto rows = [](bool missing) {
        std::vector<QStringList> r;
        for (int i = 0; i < 8; ++i) {
            QStringList samples;
            for (int j = 0; j < 5; ++j)
                samples << QString::number(9.7 + 0.12 * j + 0.01 * (i % 4), 'f', 2);
            r.push_back(samples);
        }
        if (missing)
            r[0][1] = "";
        return r;
    };
    QImage pictures[2];
    for (int missing = 0; missing < 2; ++missing) {
        const QString key = QString("Q%1 ---- STAMPING").arg(missing);
        CQuorinChart* chart = Open(key, rows(missing), "HIST");
        ASSERT_NE(chart, nullptr);
        chart->m_HistogramMode = 1;
        m_Doc->UpdateAllViews(nullptr);
        Paint(chart);
        const Graph& g = chart->m_Graph;
        const int s = (g.m_PlotRight - g.m_PlotLeft) / 5;
        const QRect column3(g.m_FirstPointX + 2 * s, g.m_PlotTop, s, g.m_PlotBottom - g.m_PlotTop);
        pictures[missing] = Picture(chart).copy(column3);
        EXPECT_GT(testing_support::CountPixels(pictures[missing], 0xFF8080), 20);
    }
    EXPECT_EQ(testing_support::Differences(pictures[1], pictures[0]), "");
}

} // namespace
