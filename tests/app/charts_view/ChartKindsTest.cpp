// The chart kinds that need more than the control charts, opened through the
// program: the scatter plot against a second open characteristic, the
// Rainbow chart and the Pareto chart of an attribute chart.
#include "document/QuorinDoc.h"
#include "platform/draw/RecordingDC.h"
#include "tests/app/charts_view/ChartViewFixture.h"

#include <QSet>
#include <functional>

namespace {

using namespace chartviewtest;

const QString kMate = "WIDTH ---- STAMPING";
const QString kNoMate = "The Scatter-Mate was not found.";
// The scatter plot's boxes: both values within their tolerances, or not.
constexpr QRgb kPairWithin = 0xFF80FF80;
constexpr QRgb kPairOutside = 0xFFE08080;
constexpr QRgb kBlueText = 0xFF0000FF;
// The Rainbow zones on the screen.
constexpr QRgb kZoneGreen = 0xFF00C000;
constexpr QRgb kZoneRed = 0xFFE00000;

class ChartKindsTest : public ChartViewTest {
protected:
    // A characteristic of `count` subgroups that opens as `viewType` with
    // the formula text `formula`.
    CQuorinChart* Open(const QString& key, int count, const QString& viewType, const QString& formula,
                       int outlier = 0)
    {
        AddSubgroups(key, count, outlier, kAllSubgroups);
        Sql(QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = '%1', [Math Formula] = '%2' "
                    "WHERE [Characteristic ---- Dept/Process] = '%3'")
                .arg(viewType, formula, StoredTableName(key)));
        return OpenCharacteristic(key);
    }

    // The histogram page turned to the scatter plot and repainted.
    void ShowScatter(CQuorinChart* chart)
    {
        chart->m_HistogramMode = 2;
        chart->m_pDoc->UpdateAllViews(nullptr);
        Paint(chart);
    }

    static int Pixels(const QImage& image, QRgb colour, QRect area = {})
    {
        area = area.isNull() ? image.rect() : area & image.rect();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }

    // The width of the blue title over the scatter plot: the blue ink in the
    // page's top rows, right of the mode caption.
    static int TitleWidth(CQuorinChart* chart)
    {
        const QImage image = Picture(chart);
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height() / 12; ++y)
            for (int x = image.width() / 5; x < image.width(); ++x)
                if (image.pixel(x, y) == kBlueText) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right < 0 ? 0 : right - left + 1;
    }
};

TEST_F(ChartKindsTest, TheScatterPlotPlotsThePairsWithItsMate)
{
    CQuorinChart* mate = Open(kMate, 20, "XBAR", "#PABC", 3);
    ASSERT_NE(mate, nullptr);
    CQuorinDoc* mateDoc = m_Doc;
    CQuorinChart* chart = Open(kKey, 20, "HIST", "x#SWabc", 3);
    ASSERT_NE(chart, nullptr);
    ShowScatter(chart);

    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_TRUE(chart->m_MateFound);
    EXPECT_EQ(chart->m_pMateDoc, mateDoc);
    EXPECT_EQ(chart->m_pMateView, static_cast<CView*>(mate));
    const QImage image = Picture(chart);
    EXPECT_GT(Pixels(image, kPairWithin) + Pixels(image, kPairOutside), 0);
    EXPECT_EQ(chart->m_Graph.m_Text2,
              "Vertical Axis: " + kMate + "    /   Horizontal Axis: " + kKey);
    // Equal sample counts: the plain title.
    const int plain = TitleWidth(chart);
    EXPECT_GT(plain, 0);
    CloseAllWindows();
    Settle();

    // A mate of fewer samples: the title warns.
    ASSERT_NE(Open("SHORT ---- STAMPING", 15, "XBAR", "#PDEF"), nullptr);
    chart = Open("LONG ---- STAMPING", 20, "HIST", "#SWdef");
    ASSERT_NE(chart, nullptr);
    ShowScatter(chart);
    EXPECT_TRUE(chart->m_MateFound);
    EXPECT_GT(TitleWidth(chart), 2 * plain);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// A characteristic of one subgroup of five a minute at `minutes`, sample k
// of the subgroup at minute t being value(t, k).
class ScatterPairsTest : public ChartKindsTest {
protected:
    CQuorinChart* OpenWith(const QString& key, const std::vector<int>& minutes,
                           const std::function<double(int, int)>& value, const QString& viewType,
                           const QString& formula)
    {
        partfiles::Characteristic c(key);
        c.style = kAllSubgroups;
        partfiles::AddCharacteristic(m_Part + ".MDB", c);
        QStringList inserts;
        for (int t : minutes) {
            QStringList samples;
            for (int k = 0; k < 5; ++k)
                samples << QString::number(value(t, k), 'f', 4);
            inserts << partfiles::SubgroupInsert(key, "10/25/2004", QString::asprintf("08:%02d:00", t), samples, "A");
        }
        partfiles::RunSql(m_Part + ".MDB", inserts);
        Sql(QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = '%1', [Math Formula] = '%2' "
                    "WHERE [Characteristic ---- Dept/Process] = '%3'")
                .arg(viewType, formula, StoredTableName(key)));
        return OpenCharacteristic(key);
    }

    static std::vector<int> Minutes(int count, int skipped = -1)
    {
        std::vector<int> minutes;
        for (int t = 0; t < count; ++t)
            if (t != skipped)
                minutes.push_back(t);
        return minutes;
    }

    static double Ours(int t, int k) { return 10.0 + 0.1 * t + 0.01 * k; }

    std::unique_ptr<platform::RecordingDC> Scatter(CQuorinChart* chart)
    {
        ShowScatter(chart);
        auto dc = std::make_unique<platform::RecordingDC>(chart->size());
        chart->OnDraw(*dc);
        return dc;
    }
};

// The mate lacks the subgroup of 08:07: the others still pair by their
// date and time, so the exact relation of the two shows as r = 1.
TEST_F(ScatterPairsTest, AMateLackingASubgroupPairsTheRestByDateAndTime)
{
    ASSERT_NE(OpenWith(kMate, Minutes(20, 7), [](int t, int k) { return 2.0 * Ours(t, k) + 1.0; }, "XBAR", "#PABC"),
              nullptr);
    CQuorinChart* chart = OpenWith(kKey, Minutes(20), Ours, "HIST", "#SWabc");
    ASSERT_NE(chart, nullptr);
    const auto dc = Scatter(chart);
    EXPECT_TRUE(chart->m_MateFound);
    EXPECT_NEAR(chart->m_Graph.m_Correlation, 1.0, 1e-9);
    EXPECT_NE(dc->FindText(QStringLiteral("Corr Coeff:  1.0000")), nullptr);
    EXPECT_NE(dc->FindText(QStringLiteral("Scatter Plot - Warning: # of Samples Differ")), nullptr);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// A mate that never varies has no correlation with anything: r and r² are
// undefined and no regression line crosses the plot.
TEST_F(ScatterPairsTest, AConstantMateGivesNoCorrelationAndNoLine)
{
    ASSERT_NE(OpenWith(kMate, Minutes(20), [](int, int) { return 20.0; }, "XBAR", "#PABC"), nullptr);
    CQuorinChart* chart = OpenWith(kKey, Minutes(20), Ours, "HIST", "#SWabc");
    ASSERT_NE(chart, nullptr);
    const auto dc = Scatter(chart);
    EXPECT_NE(dc->FindText(QStringLiteral("Corr Coeff: undefined")), nullptr);
    EXPECT_NE(dc->FindText(QStringLiteral("R-Squared: undefined")), nullptr);
    const Graph& g = chart->m_Graph;
    for (const platform::DrawItem& line : dc->ItemsOf(platform::DrawItem::Kind::Line)) {
        const QPoint a = line.points.front(), b = line.points.back();
        const bool across = std::abs(b.x() - a.x()) > (g.m_PlotRight - g.m_PlotLeft) / 2
                            && a.y() > g.m_PlotTop && a.y() < g.m_PlotBottom;
        EXPECT_FALSE(across && line.colour == platform::kBlack) << a.x() << "," << a.y() << " " << b.x();
    }
}

TEST_F(ChartKindsTest, WithoutAMateTheScatterPageSaysSoOncePerRepaint)
{
    CQuorinChart* chart = Open(kKey, 20, "HIST", "#SWabc", 0);
    ASSERT_NE(chart, nullptr);
    m_Prompts.Answer(platform::IDOK);
    ShowScatter(chart);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{kNoMate});
    EXPECT_FALSE(chart->m_MateFound);
    const QImage image = Picture(chart);
    EXPECT_EQ(Pixels(image, kPairWithin) + Pixels(image, kPairOutside), 0);
}

// The tag after "#SW" is read upper-cased; the other side's "#P" tag is
// compared as stored. The first matching window from the active one wins,
// the chart's own among them.
TEST_F(ChartKindsTest, TheMateIsTheFirstWindowNamingTheTag)
{
    const struct {
        const char* mine;
        const char* other;
        bool found;
    } cases[] = {
        {"#SWabc", "#PABC", true},
        {"#SWabc", "#Pabc", false},
        {"#swABC", "y=1 #PABC", true},
        {"#SWABD", "#PABC", false},
        {"#SWXYZ", "", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString other = QString("OTHER%1 ---- STAMPING").arg(++n);
        const QString mine = QString("MINE%1 ---- STAMPING").arg(n);
        ASSERT_NE(Open(other, 4, "XBAR", c.other), nullptr);
        CQuorinChart* chart = Open(mine, 4, "HIST", c.mine);
        ASSERT_NE(chart, nullptr);
        for (int i = 0; i < 2; ++i)
            m_Prompts.Answer(platform::IDOK);
        ShowScatter(chart);
        EXPECT_EQ(chart->m_MateFound, c.found) << c.mine << " / " << c.other;
        EXPECT_EQ(m_Prompts.Texts(), c.found ? QStringList{} : QStringList{kNoMate}) << c.mine;
        m_Prompts.Clear();
        CloseAllWindows();
        Settle();
    }

    // Its own formula names the tag: the chart is its own mate.
    CQuorinChart* self = Open("SELF ---- STAMPING", 4, "HIST", "#SWQQQ #PQQQ");
    ASSERT_NE(self, nullptr);
    ShowScatter(self);
    EXPECT_EQ(self->m_pMateView, static_cast<CView*>(self));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// Two charts name the tag: the walk goes from the active window down the
// window order, so the one nearest the front wins.
TEST_F(ChartKindsTest, TheWindowNearestTheFrontIsTheMate)
{
    CQuorinChart* back = Open("BACK ---- STAMPING", 4, "XBAR", "#PABC");
    ASSERT_NE(back, nullptr);
    CQuorinChart* front = Open("FRONT ---- STAMPING", 4, "XBAR", "#PABC");
    ASSERT_NE(front, nullptr);
    CQuorinChart* chart = Open(kKey, 4, "HIST", "#SWabc");
    ASSERT_NE(chart, nullptr);
    ShowScatter(chart);
    EXPECT_EQ(chart->m_pMateView, static_cast<CView*>(front));

    m_Frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(back->parentWidget()));
    Settle();
    ShowScatter(chart);
    EXPECT_EQ(chart->m_pMateView, static_cast<CView*>(back));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(ChartKindsTest, TheRainbowChartComputesAsTheXChartAndColoursItsZones)
{
    CQuorinChart* plain = Open(kKey, 30, "XBAR", "", 25);
    ASSERT_NE(plain, nullptr);
    CQuorinChart* rainbow = Open(kMate, 30, "RAIN", "", 25);
    ASSERT_NE(rainbow, nullptr);
    ASSERT_EQ(rainbow->m_ChartType, "R");

    const stats::StatisticsBlock& x = plain->Statistics();
    const stats::StatisticsBlock& r = rainbow->Statistics();
    EXPECT_EQ(r.m_UCL, x.m_UCL);
    EXPECT_EQ(r.m_LCL, x.m_LCL);
    EXPECT_EQ(r.m_UCLR, x.m_UCLR);
    EXPECT_EQ(r.m_Cpk, x.m_Cpk);
    EXPECT_EQ(r.m_UpperValues, x.m_UpperValues);

    for (int band = 0; band < 2; ++band) {
        const QRect area = rainbow->m_PlotImageRect[band];
        EXPECT_GT(Pixels(Picture(rainbow), kZoneGreen, area), 0) << band;
        EXPECT_GT(Pixels(Picture(rainbow), kZoneRed, area), 0) << band;
        EXPECT_EQ(Pixels(Picture(plain), kZoneGreen, plain->m_PlotImageRect[band]), 0) << band;
    }
    // The out-of-control point makes the header red on both.
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

} // namespace

namespace {

TEST_F(ChartKindsTest, TheParetoChartGetsTheCategoriesLargestFirst)
{
    AddSubgroups(kKey, 3, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    SetAttributeSubgroups(*m_Doc, {{"Scratch", 2}, {"Dent  ", 5}, {"Scratch", 4}, {"dent", 1}});
    chart->m_ChartType = "P";
    m_Doc->UpdateAllViews(nullptr);
    Paint(chart);

    const Graph& g = chart->m_Graph;
    ASSERT_EQ(g.m_Values[0], 3.0);
    EXPECT_EQ(g.m_Labels[1], "Scratch");
    EXPECT_EQ(g.m_Values[1], 6.0);
    EXPECT_EQ(g.m_Labels[2], "Dent");
    EXPECT_EQ(g.m_Values[2], 5.0);
    EXPECT_EQ(g.m_Labels[3], "dent");
    EXPECT_EQ(g.m_Values[3], 1.0);
    EXPECT_EQ(g.m_TotalNc, 12.0);
    EXPECT_EQ(g.m_NcPieces, 12.0);
    EXPECT_EQ(g.m_Pieces, 200.0);
}

// The P chart carries its title, unless PARETO= above 10 gives its room to
// a tall Pareto chart, which keeps its own.
TEST_F(ChartKindsTest, TheAttributeChartsTitleGivesWayToATallPareto)
{
    AddSubgroups(kKey, 3, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    SetAttributeSubgroups(*m_Doc, {{"Scratch", 2}, {"Dent", 5}, {"Scratch", 4}});
    chart->m_ChartType = "P";
    for (const auto& [options, titled] : {std::pair{"", true}, std::pair{"PARETO=20", false}}) {
        m_App.m_SpecialOptions = options;
        platform::RecordingDC dc(chart->size());
        chart->OnDraw(dc);
        EXPECT_EQ(dc.FindText(QStringLiteral("P Chart (% non-conforming)")) != nullptr, titled) << options;
        const QList<platform::DrawItem> texts = dc.Texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [](const platform::DrawItem& t) { return t.text.startsWith("Pareto Chart"); }))
            << options;
    }
}

} // namespace

namespace {

// PARETO= is a number of the vocabulary: "12X" reads 12, above 10, so the
// attribute chart's plots give their room to the Pareto chart.
TEST_F(ChartKindsTest, ATallParetoKeepsTheAttributePlotsOff)
{
    AddSubgroups(kKey, 3, 0, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    SetAttributeSubgroups(*m_Doc, {{"Scratch", 2}, {"Dent", 5}, {"Scratch", 4}});
    chart->m_ChartType = "P";
    for (const auto& [options, plotted] : {std::pair{"PARETO=8", true}, std::pair{"PARETO=12X", false}}) {
        m_App.m_SpecialOptions = options;
        platform::RecordingDC dc(chart->size());
        chart->OnDraw(dc);
        EXPECT_EQ(dc.ItemsOf(platform::DrawItem::Kind::Image).isEmpty(), !plotted) << options;
    }
}

} // namespace
