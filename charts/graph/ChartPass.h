#pragma once
// The working state of drawing one control chart: the drawn range, the
// target (cached image or page) and the run boxes to label.
#include "charts/graph/Graph.h"
#include "document/options/OptionText.h"

#include <vector>

// A box of a shift (kind 1) or trend (kind 2) run, kept to label it.
struct RunBox {
    int kind = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Graph::ChartPass {
    static constexpr platform::COLORREF kGrey = 0x808080;

    int plot = 0;              // 0 upper, 1 lower
    int before = 0;            // subgroups drawn before the first shown one
    int n = 0;                 // drawn points
    int xEnd = 0;              // right end of the drawn range, page or window coordinates
    int depth = 0;
    // A vector picture: the window's subgroups alone, drawn in place (it
    // cannot cut a wider band to the plot as the screen's copy does).
    bool vector = false;
    double band = 0.5;         // the green band's share of the way from the centre line to a limit
    double g = 0.0;            // half-width of the green band at the common limits
    double missingMark = 0.0;
    platform::DeviceContext* target = nullptr;
    options::OptionText options;
    options::OptionText special;
    std::vector<RunBox> runs;
    int highlightedSubgroup = 0;

    int Index(int i, int firstShown) const { return firstShown - 1 - before + i; }
};

// Value formats of the labels: limits and centre lines, and the value axis.
QString LimitFormat(const Graph& graph, bool attribute);
QString AxisFormat(const Graph& graph, bool attribute);

// The colour behind a plot, by the background-colour preference when printing.
platform::COLORREF PlotBackgroundColour(bool printing, int backgroundCode);
