// The overview picture's arithmetic: sizes of the grid for views and station
// counts, the Cpk bands and the fitting of the status text.
#include "charts/overview/OverviewLayout.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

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
        EXPECT_EQ(BarHeight(cpk, 1.0, true, 200), c.highlightedHeight);
        EXPECT_EQ(BarHeight(cpk, 0.5, false, 200), 7);
    }
}

// However large the Cpk, or not a number at all, a bar stands in its cell;
// what is not a number is white like a field that holds none.
TEST(OverviewLayoutTest, ABarIsNoTallerThanItsCell)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double cpk;
        int height; // highlighted, scale 0.5, in a cell 177 high
        Colour colour;
    } cases[] = {
        {8.0, 85, kBarGreen},        {8.4, 89, kBarGreen},   {8.45, 89, kBarGreen}, {17.0, 175, kBarGreen},
        {17.1, 176, kBarGreen},      {17.5, 177, kBarGreen},      {1e10, 177, kBarGreen}, {1.3e15, 177, kBarGreen},
        {-1e300, 177, kBarRed},      {inf, 177, kBarGreen},  {-inf, 177, kBarRed},
        {nan, 177, kBarWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cpk);
        EXPECT_EQ(BarHeight(c.cpk, 0.5, true, 177), c.height);
        EXPECT_EQ(BarHeight(c.cpk, 0.5, false, 177), 7);
        EXPECT_EQ(BarHeight(c.cpk, 1.0, false, 4), 4);
        EXPECT_EQ(CpkColour(c.cpk), c.colour);
    }
    const OverviewLayout l = ComputeOverviewLayout(800, 600, 3, 3, false);
    EXPECT_EQ(l.CellHeight(), l.RowLine(0));
}

// A figure too wide for its cell takes a shorter form, then "...", then
// nothing; here every character is 10 wide.
TEST(OverviewLayoutTest, ACpkFigureFitsItsCell)
{
    const auto tenEach = [](const std::string& text) { return 10 * int(text.size()); };
    const struct {
        double cpk;
        int width;
        const char* figure;
    } cases[] = {
        {1.5, 60, " 1.500"},       {-1.5, 60, " 1.500"},    {1.5, 59, "1.5"},
        {1.3333, 59, "1.33"},      {1e10, 300, "10000000000.000"}, {1e10, 149, "1e+10"},
        {1.3e15, 70, "1.3e+15"},   {1.3e15, 69, "1e+15"},   {-1e300, 60, "1e+300"},
        {1e300, 59, "..."},        {1e300, 29, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cpk) + " in " + std::to_string(c.width));
        EXPECT_EQ(CpkFigure(c.cpk, c.width, tenEach), c.figure);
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
