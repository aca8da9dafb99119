#pragma once
// What the chart view lends its drawing engine: its document, its window and
// scroll bar, its two cached plot images, the per-subgroup arrays and flags
// the engine obeys, and the places where the engine writes results back.
// The chart view derives from it and hands itself to Graph::SetOwner.
#include "platform/draw/PainterDC.h"
#include "platform/draw/RecordingDC.h"

#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class CQuorinChart;
class CQuorinDoc;
class QScrollBar;
class QWidget;

struct GraphOwner {
    // The chart this is (compared with the application's linked chart).
    CQuorinChart* m_pChart = nullptr;
    CQuorinDoc* m_pDoc = nullptr;
    // The window whose client area the screen layout fills, and the chart's
    // own horizontal scroll bar, a child of it.
    QWidget* m_pWindow = nullptr;
    QScrollBar* m_pScrollBar = nullptr;

    QString m_ChartType;                   // first letter: X, R, P, U, N, C, H
    int m_HistogramMode = 0;               // 0 histogram, 1 quartiles, 2 scatter plot
    std::vector<double> m_SgUCL, m_SgLCL;  // attribute data: limits per subgroup
    std::vector<unsigned char> m_SubgroupMark;
    bool m_DataTableMode = false;          // printing with the data table under the chart
    bool m_NoLimitLabels = false;
    bool m_SideTableMode = false;          // printing with a table beside the chart

    // Cached plot images, [0] the upper and [1] the lower plot: the image,
    // the screen rectangle it covers, and its size when made. One source
    // offset, the bitmap shift, serves both.
    std::array<std::unique_ptr<platform::ImageDC>, 2> m_PlotImage;
    std::array<QRect, 2> m_PlotImageRect;
    std::array<QSize, 2> m_PlotImageSize;
    int m_BitmapShift = 0;
    // A vector picture keeps no pixels: its plot bands are recorded instead,
    // each the size of its plot, and drawn in their places by the same copy.
    std::array<std::unique_ptr<platform::RecordingDC>, 2> m_PlotBand;

    // Per plot: bottom pixel, pixels per value unit and scale minimum.
    std::array<int, 2> m_PlotBottomPixel{};
    std::array<double, 2> m_PixelsPerUnit{};
    std::array<double, 2> m_ScaleMinimum{};

    // The histogram page: its clickable mode caption and the histogram's
    // goodness-of-fit sum, written back; the scatter plot's second
    // characteristic, found for this repaint: its values, each beside the
    // value of the histogram page's list it pairs with (no value where none
    // does), its count of samples, and its tolerance limits.
    QRect m_HotRect;
    double m_ChiSquared = 0.0;
    bool m_MateFound = false;
    std::vector<double> m_MateValues;
    int m_MateSampleCount = 0;
    double m_MateUSL = 0.0, m_MateTarget = 0.0, m_MateLSL = 0.0;
    double m_MateTolerance = 0.0;          // as the chart's: -1.0 no upper, -2.0 no lower limit
};
