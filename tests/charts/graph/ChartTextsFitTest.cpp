// The texts around a control chart in a small window, as six tiled windows
// make them: every text stands whole inside the window and clear of the
// plot copied over it, or is left out; none is under 7 pixels.
#include "tests/charts/graph/GraphFixture.h"

#include "charts/DrawingRoutines.h"

#include <optional>

namespace {

using platform::DrawItem;
using platform::RecordingDC;

// Six windows tiled in an 800 x 600 main window.
const QSize kTile(192, 250);

int Width(const QString& text, int height)
{
    int cx = 0;
    MeasureText(text, QStringLiteral("Arial"), height, &cx, nullptr, nullptr);
    return cx;
}

class ChartTextsFit : public GraphTest {
protected:
    ChartTextsFit() { m_Window.resize(kTile); }

    QList<DrawItem> Draw()
    {
        m_Dc->Clear();
        m_Graph.Draw(&*m_Dc);
        return m_Dc->Texts();
    }
    // The window and the recording at another size.
    void Resize(QSize size)
    {
        m_Window.resize(size);
        m_Dc.emplace(size);
    }
    // Whole in the window, and not where the plot's cached image is copied.
    void ExpectWhole(const DrawItem& t) const
    {
        const std::string text = t.text.toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), kTile).contains(t.rect)) << text;
        EXPECT_FALSE(t.rect.intersects(m_Owner.m_PlotImageRect[0])) << text;
        EXPECT_GE(t.font.height, 7) << text;
    }
    // The value axis: the texts left of the plot, from the bottom up.
    QStringList AxisTexts() const
    {
        QList<DrawItem> labels;
        for (const DrawItem& t : m_Dc->Texts())
            if (t.rect.right() < m_Graph.m_PlotLeft && t.rect.top() >= m_Graph.m_PlotTop - t.rect.height())
                labels << t;
        std::sort(labels.begin(), labels.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.rect.top() > b.rect.top(); });
        QStringList texts;
        for (const DrawItem& t : labels)
            texts << t.text;
        return texts;
    }

    std::optional<RecordingDC> m_Dc{std::in_place, kTile};
};

struct AxisCase {
    const char* name;
    QSize window;
    const char* fmtScale;
    double centre;           // limits 3 apart around it
    QStringList labels;      // bottom up
    int plotLeft;            // -1: as wide as the widest label needs
};

void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class ValueAxis : public ChartTextsFit, public testing::WithParamInterface<AxisCase> {};

// The plot gives up its left margin's pixels until the widest label fits,
// so that no label loses its leading digits at the window's edge.
TEST_P(ValueAxis, LabelsStandWholeLeftOfThePlot)
{
    const AxisCase& c = GetParam();
    Resize(c.window);
    m_Doc.m_FmtScale = QString::fromLatin1(c.fmtScale);
    m_Graph.m_UCL = c.centre + 3.0;
    m_Graph.m_CL = m_Graph.m_MeanLine = c.centre;
    m_Graph.m_LCL = c.centre - 3.0;
    std::vector<double> values;
    for (int i = 0; i < 40; ++i)
        values.push_back(c.centre + (i % 2 ? 0.5 : -0.5));
    SetValues(values);
    Draw();
    EXPECT_EQ(AxisTexts(), c.labels);

    const int tick = int(0.03 * c.window.width());
    if (c.plotLeft >= 0) {
        EXPECT_EQ(m_Graph.m_PlotLeft, c.plotLeft);
    } else {
        int widest = 0;
        for (const QString& label : c.labels)
            widest = std::max(widest, Width(label, 7));
        EXPECT_EQ(m_Graph.m_PlotLeft, std::max(int(0.15 * c.window.width()), widest + 2 + tick));
    }
    for (const DrawItem& t : m_Dc->Texts())
        if (t.rect.right() < m_Graph.m_PlotLeft && c.labels.contains(t.text)) {
            EXPECT_GE(t.rect.left(), 0) << t.text.toStdString();
            EXPECT_EQ(t.rect.right() + 1, m_Graph.m_PlotLeft - tick - 2) << t.text.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Table, ValueAxis, testing::Values(
    // Steps of 1 from 5; a 250-high window labels every fourth line.
    AxisCase{"tile_four_decimals", kTile, "%7.4f", 10.0, {"5.0000", "9.0000", "13.0000"}, -1},
    AxisCase{"tile_negative", kTile, "%9.3f", -1000.0, {"-1005.000", "-1001.000", "-997.000"}, -1},
    // Room enough: the plot keeps 0.15 of the width.
    AxisCase{"tile_one_decimal", kTile, "", 10.0, {"5.0", "9.0", "13.0"}, 28},
    AxisCase{"large_window", QSize(1024, 768), "%7.4f", 10.0,
             {"5.0000", "7.0000", "9.0000", "11.0000", "13.0000", "15.0000"}, 153},
    // Wider than a third of the window: the plot stops there, and labels
    // that still do not fit are left out whole.
    AxisCase{"labels_wider_than_a_third", kTile, "%.12f", 1000000.0, {}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

// The lower chart's axis may need more room than the upper one's: the chart
// hands the wider room to both, and they keep one left edge.
TEST_F(ChartTextsFit, AxisRoomFromTheChartWidensThePlotsMargin)
{
    m_Doc.m_FmtScale = QStringLiteral("%7.4f");
    Draw();
    const int own = m_Graph.m_PlotLeft;
    EXPECT_EQ(m_Graph.m_AxisNeed, own);
    m_Graph.m_AxisRoom = own + 9;
    Draw();
    EXPECT_EQ(m_Graph.m_PlotLeft, own + 9);
    EXPECT_EQ(m_Graph.m_AxisNeed, own);
}

// Limit labels are centred on their column, moved in to end inside the
// window; the mean's wider label is left out where it would reach the plot.
TEST_F(ChartTextsFit, LimitLabelsEndInsideTheWindow)
{
    m_Graph.m_ExtendedLimits = true;
    m_Graph.m_MeanLine = 10.25;
    Draw();
    for (const char* text : {"13.000", "10.000", "7.000"}) {
        const DrawItem* label = m_Dc->FindText(QString::fromLatin1(text));
        ASSERT_NE(label, nullptr) << text;
        ExpectWhole(*label);
        EXPECT_GT(label->rect.left(), m_Graph.m_PlotRight + 1) << text;
    }
    const DrawItem* mean = m_Dc->FindText(QStringLiteral("XDB: 10.250"));
    const int meanWidth = Width(QStringLiteral("XDB: 10.250"), 7);
    if (kTile.width() - meanWidth > m_Graph.m_PlotRight + 1) {
        ASSERT_NE(mean, nullptr);
        EXPECT_EQ(mean->rect.right(), kTile.width() - 1);
    } else {
        EXPECT_EQ(mean, nullptr);
    }
    for (const DrawItem& t : m_Dc->Texts())
        ExpectWhole(t);
}

// Titles stay within the window and left of the limit caption; one too
// long for its room ends in "...".
TEST_F(ChartTextsFit, TitleKeepsClearOfTheLimitCaption)
{
    struct {
        const char* title;
        bool whole;
    } cases[] = {{"Averages", true},
                 // Moved left of its centre to stay clear.
                 {"NP Chart (Warning! SG sizes vary!)", true},
                 {"NP Chart (Warning! SG sizes vary!) for the Second Shift", false}};
    for (const auto& c : cases) {
        m_Graph.m_Text = QString::fromLatin1(c.title);
        Draw();
        const DrawItem* caption = m_Dc->FindText(QStringLiteral("Control Limits"));
        ASSERT_NE(caption, nullptr);
        const QList<DrawItem> texts = m_Dc->Texts();
        const DrawItem* title = nullptr;
        for (const DrawItem& t : texts)
            if (t.rect.bottom() + 1 == m_Graph.m_PlotTop - 1 && t.text != caption->text)
                title = &t;
        ASSERT_NE(title, nullptr) << c.title;
        if (c.whole) {
            EXPECT_EQ(title->text, m_Graph.m_Text);
        } else {
            EXPECT_TRUE(title->text.endsWith("...")) << title->text.toStdString();
            EXPECT_TRUE(m_Graph.m_Text.startsWith(title->text.chopped(3))) << title->text.toStdString();
        }
        EXPECT_LT(title->rect.right(), caption->rect.left()) << c.title;
        EXPECT_GE(title->rect.left(), 0) << c.title;
        ExpectWhole(*caption);
    }
}

} // namespace
