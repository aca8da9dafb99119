// The overview picture's arithmetic: sizes of the grid for views and station
// counts, the Cpk bands and the fitting of the status text.
#include "charts/overview/OverviewLayout.h"

#include <gtest/gtest.h>

using namespace overview;

TEST(OverviewLayoutTest, SizesFollowTheViewAndTheStations)
{
    const struct {
        int width, height, stations, lines;
        bool sample;
        int step, gridTop, gridLeft, band, cell, bar, nameBox, nameCell, big, text, barBevel, boxBevel,
            bandLines;
        bool title;
    } cases[] = {
        // a full-height view: the step is capped at 5 + 27 s, the title fits
        {800, 600, 3, 3, false, 32, 161, 27, 16, 101, 67, 305, 407, 33, 16, 15, 5, 12, true},
        // one station, a low view: n counts as 5, the step rises to 10, no title
        {400, 200, 1, 3, false, 10, 71, 14, 10, 55, 36, 166, 221, 11, 10, 8, 3, 8, false},
        // 100 charts on a station: the widths fall to their minimum
        {800, 600, 2, 100, false, 32, 161, 3, 16, 7, 4, 22, 30, 33, 2, 5, 3, 12, true},
        // the sample display counts two stations more for the step
        {700, 400, 5, 6, true, 31, 160, 15, 16, 56, 37, 169, 225, 22, 16, 15, 5, 12, true},
        {700, 400, 5, 6, false, 32, 161, 14, 16, 56, 37, 168, 224, 22, 16, 15, 5, 12, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " N=" << c.stations << " L=" << c.lines);
        const OverviewLayout l = ComputeOverviewLayout(c.width, c.height, c.stations, c.lines, c.sample);
        EXPECT_EQ(l.step, c.step);
        EXPECT_EQ(l.gridTop, c.gridTop);
        EXPECT_EQ(l.gridLeft, c.gridLeft);
        EXPECT_EQ(l.bandHeight, c.band);
        EXPECT_EQ(l.cellWidth, c.cell);
        EXPECT_EQ(l.barWidth, c.bar);
        EXPECT_EQ(l.nameBoxWidth, c.nameBox);
        EXPECT_EQ(l.nameCellWidth, c.nameCell);
        EXPECT_EQ(l.bigTextHeight, c.big);
        EXPECT_EQ(l.textHeight, c.text);
        EXPECT_EQ(l.barBevel, c.barBevel);
        EXPECT_EQ(l.boxBevel, c.boxBevel);
        EXPECT_EQ(l.bandLines, c.bandLines);
        EXPECT_EQ(l.title, c.title);
    }
}

TEST(OverviewLayoutTest, CellsStepRightAndDownPerStation)
{
    const OverviewLayout l = ComputeOverviewLayout(800, 600, 3, 3, false);
    EXPECT_EQ(l.StationLeft(2), 27 + 2 * 32);
    EXPECT_EQ(l.RowLine(-1), 161 - 32 + 16);
    EXPECT_EQ(l.RowLine(1), 161 + 32 + 16);
    EXPECT_EQ(l.CellLeft(1, 2), 27 + 32 + 407 + 2 * 101);
}

TEST(OverviewLayoutTest, CpkFieldsGiveTheirBand)
{
    const struct {
        const char* field;
        Colour colour;
        int highlightedHeight; // at scale 1
    } cases[] = {
        {"1.33", kBarGreen, 36}, {" 1.329", kBarYellow, 36}, {"0.999", kBarRed, 29},
        {"-1.5", kBarRed, 40},   {"abc", kBarWhite, 10},      {"0.000000", kBarWhite, 10},
        {"1.0", kBarYellow, 30}, {"3.20", kBarGreen, 74},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const double cpk = ReadCpk(c.field);
        EXPECT_EQ(CpkColour(cpk), c.colour);
        EXPECT_EQ(BarHeight(cpk, 1.0, true), c.highlightedHeight);
        EXPECT_EQ(BarHeight(cpk, 0.5, false), 7);
    }
}

// A text wider than the view shrinks by 6/7, at most twice.
TEST(OverviewLayoutTest, StatusTextShrinksAtMostTwice)
{
    const auto tenPerUnit = [](int h) { return 10 * h; };
    EXPECT_EQ(FitTextHeight(28, 300, tenPerUnit), 28);
    EXPECT_EQ(FitTextHeight(28, 279, tenPerUnit), 24);
    EXPECT_EQ(FitTextHeight(28, 239, tenPerUnit), 20);
    EXPECT_EQ(FitTextHeight(28, 10, tenPerUnit), 20);
}
