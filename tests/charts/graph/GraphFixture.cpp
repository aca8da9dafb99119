/*
 * Sets up a chart ready to draw, sends it to an image, a recorder or a printed page, and predicts
 * where a point lands. The constructor links the chart to its document, window and scroll bar and
 * sets m_PerScreen before SetValues, which derives the shown range from it. On screen the plots
 * reach the window in a second step, CopyPlots. Printing sets a flag that PointOf reads to choose
 * between window and page coordinates.
 */
#include "tests/charts/graph/GraphFixture.h"


// m_Window is the scroll bar's Qt parent and deletes it; it is declared first, so it exists when
// the bar is built.
GraphTest::GraphTest() : m_ScrollBar(new QScrollBar(Qt::Horizontal, &m_Window))
{
    m_App.m_ScreenFont = QStringLiteral("Arial");
    m_App.m_PrinterFont = QStringLiteral("Arial");
    m_App.m_ShiftSubgroups = QStringLiteral("7");
    m_App.m_TrendSubgroups = QStringLiteral("6");
    m_App.m_PaperWide = 2550;
    m_App.m_PaperTall = 3300;
    m_App.m_PrintUnit = 66;
    m_Doc.m_SgSize = 5;
    m_Doc.m_FmtCalcs = QStringLiteral("%6.3f");
    m_Window.resize(1024, 768);

    m_Owner.m_pDoc = &m_Doc;
    m_Owner.m_pWindow = &m_Window;
    m_Owner.m_pScrollBar = m_ScrollBar;
    m_Owner.m_ChartType = QStringLiteral("X");
    m_Graph.SetOwner(&m_Owner);

    m_Graph.m_Part = graph::kUpperChart;
    m_Graph.m_AutoScale = 1;
    m_Graph.m_GridLines = 11;
    m_Graph.m_PerScreen = 25;
    m_Graph.m_UCL = 13.0;
    m_Graph.m_CL = 10.0;
    m_Graph.m_LCL = 7.0;
    m_Graph.m_MeanLine = 10.0;
    m_Graph.m_Text = QStringLiteral("X-Bar Chart");
    std::vector<double> values;
    for (int i = 0; i < 40; ++i)
        values.push_back(i % 2 ? 10.5 : 9.5);
    SetValues(values);
}

void GraphTest::SetValues(const std::vector<double>& values)
{
    const int n = int(values.size());
    for (int i = 0; i < n; ++i) {
        m_Graph.m_Values[i] = values[i];
        m_Graph.m_PointFlag[i] = 1;
    }
    m_Graph.m_Count = n;
    m_Graph.m_Shown = std::min(n, m_Graph.m_PerScreen);
    // Subgroup numbers start at 1: 40 values at 25 per screen give 40 - 25 + 1 = 16, so 16 to 40
    // are shown.
    m_Graph.m_FirstShown = n - m_Graph.m_Shown + 1;
    m_Graph.m_Last = n;
}

QImage GraphTest::DrawOnScreen()
{
    platform::ImageDC window({1024, 768});
    m_Graph.Draw(&window);
    CopyPlots(window);
    return window.Snapshot();
}

void GraphTest::CopyPlots(platform::ImageDC& window)
{
    for (int i = 0; i < 2; ++i) {
        if (!m_Owner.m_PlotImage[i])
            continue;
        const QRect r = m_Owner.m_PlotImageRect[i];
        window.CopyImage(r.x(), r.y(), r.width(), r.height(), m_Owner.m_PlotImage[i]->Image(),
                         m_Owner.m_BitmapShift, 0);
    }
}

void GraphTest::DrawRecorded(platform::RecordingDC& dc)
{
    m_Graph.Draw(&dc);
}

void GraphTest::Print(platform::RecordingDC& page)
{
    // The flag stays set after printing, so later PointOf calls give page coordinates.
    m_Graph.m_Printing = 1;
    m_Graph.m_Shown = std::min(m_Graph.m_Count, m_Graph.m_PerScreen);
    m_Graph.Draw(&page);
}

QPoint GraphTest::PointOf(int subgroup) const
{
    const int i = subgroup - m_Graph.m_FirstShown;
    const int y = graph::ValueY(m_Graph.m_BaseY, m_Graph.m_Values[subgroup - 1], m_Graph.m_Min, m_Graph.m_YScale);
    if (!m_Graph.m_Printing) {
        // Drawn into the cached image from the earliest drawn subgroup, and
        // copied from the bitmap shift on.
        const int before = std::clamp(m_Graph.m_FirstShown - 1, 0, 10);
        // With m_FirstShown at 16, before is 10, so subgroup 16 lies ten steps into the image.
        const int inImage = m_Graph.m_PointSize + int((i + before) * m_Graph.m_XStep);
        return {m_Graph.m_PlotLeft + inImage - m_Owner.m_BitmapShift, y};
    }
    return {graph::PositionX(m_Graph.m_FirstPointX, i, m_Graph.m_XStep),
            y};
}
