// Boxes: every style of DrawBox and DrawBoxEx, pixel by pixel.
#include "charts/DrawingRoutines.h"
#include "platform/draw/PainterDC.h"
#include "tests/support/PixelTesting.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <functional>

using namespace platform;
using namespace testing_support;

namespace {

constexpr COLORREF kFill = RGB(200, 100, 50);
constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80);
// Both corners belong to the box, so it is 21 pixels wide and 16 high.
constexpr int L = 10, T = 10, R = 30, B = 25; // the box of every case

struct BoxCase {
    const char* name;
    int depth;
    int style;
    // Receives a white canvas of 50 by 40, the same size as the picture DrawBox draws on, and must
    // paint each pixel that is to differ from white.
    std::function<void(QImage&)> expect; // paints the expected picture on white
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages in place of the raw bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class DrawBoxPicture : public testing::TestWithParam<BoxCase> {};

TEST_P(DrawBoxPicture, IsExact)
{
    const BoxCase& c = GetParam();
    ImageDC dc({50, 40});
    EXPECT_EQ(DrawBox(L, T, R, B, c.depth, kFill, kShadow, c.style, HS_CROSS, &dc), 1);
    QImage expected = Canvas(50, 40);
    c.expect(expected);
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

// Fills the whole box with black and then covers all but a rim of `width` pixels. With width 4 the
// inside runs from 14 to 26 across and 14 to 21 down.
void Frame(QImage& image, int width, COLORREF inside)
{
    Paint(image, L, T, R, B, kBlack);
    Paint(image, L + width, T + width, R - width, B - width, inside);
}

// Depth -1 takes the black border off the filled styles 0 and 112, while the outline style -1
// keeps its line at depth 0 and -1 alike.
INSTANTIATE_TEST_SUITE_P(Styles, DrawBoxPicture, testing::Values(
    BoxCase{"outline_depth0", 0, -1, [](QImage& e) { Frame(e, 1, kWhite); }},
    BoxCase{"outline_no_depth", -1, -1, [](QImage& e) { Frame(e, 1, kWhite); }},
    BoxCase{"solid_without_border", -1, 0, [](QImage& e) { Paint(e, L, T, R, B, kFill); }},
    BoxCase{"solid_with_border", 0, 0, [](QImage& e) { Frame(e, 1, kFill); }},
    BoxCase{"border_4", 0, 104, [](QImage& e) { Frame(e, 4, kFill); }},
    BoxCase{"border_12_without_border", -1, 112, [](QImage& e) { Paint(e, L, T, R, B, kFill); }},
    BoxCase{"solid_with_shadow", 5, 0, [](QImage& e) {
        // The shadow is the box moved by the depth, here to 15..35 by 15..30. It is painted first
        // so that the box hides all but its right and bottom strips.
        Paint(e, L + 5, T + 5, R + 5, B + 5, kShadow);
        Frame(e, 1, kFill);
    }},
    BoxCase{"border_2_with_shadow", 120, 102, [](QImage& e) { Frame(e, 2, kFill); }},
    BoxCase{"raised_3", 0, 1003, [](QImage& e) {
        Frame(e, 1, kFill);
        // Each line sits one pixel higher and further left than the last: row 9 spans 10..30, row
        // 6 spans 7..27. The colour is kFill at 80 percent.
        for (int i = 0; i <= 3; ++i) // top face: 4 lines, light
            Paint(e, L - i, T - 1 - i, R - i, T - 1 - i, RGB(160, 80, 40));
        // Column 9 covers rows 9..23 and column 7 covers rows 7..21, at 60 percent of kFill. Each
        // column starts just below the left end of a top line, so the top face needs one line more
        // and the faces never overlap.
        for (int i = 0; i < 3; ++i) // left face: 3 lines, dark
            Paint(e, L - 1 - i, T - 1 - i, L - 1 - i, B - 2 - i, RGB(120, 60, 30));
    }}),
    [](const auto& info) { return std::string(info.param.name); });

// How many black pixels cross the frame's edges half-way along them.
int TopEdgeWidth(const QImage& image) { return CountPixels(image, kBlack, QRect((L + R) / 2, 0, 1, (T + B) / 2)); }
// Counts along row 17 from x 0 to 19, stopping short of the middle so that the right edge is not
// counted.
int LeftEdgeWidth(const QImage& image) { return CountPixels(image, kBlack, QRect(0, (T + B) / 2, (L + R) / 2, 1)); }

TEST(DrawBox, OutlineOfDepth6HasTwoUnitLinesAndSixUnitShadowStrips)
{
    ImageDC dc({50, 40});
    DrawBox(L, T, R, B, 6, kFill, kShadow, -1, 0, &dc);
    const QImage& image = dc.Image();
    EXPECT_EQ(TopEdgeWidth(image), 2);
    EXPECT_EQ(LeftEdgeWidth(image), 2);
    // Right strip (R+1..R+6, T+6..B+6) and bottom strip (L+6..R+6, B+1..B+6).
    EXPECT_EQ(CountPixels(image, kShadow), 6 * (B - T + 1) + (R - L - 5) * 6);
    // The two strips share a corner of 6 by 6 pixels, so 96 here and 126 below make 186 in total,
    // not 222.
    EXPECT_EQ(CountPixels(image, kShadow, QRect(R + 1, T + 6, 6, B - T + 1)), 6 * (B - T + 1));
    EXPECT_EQ(CountPixels(image, kShadow, QRect(L + 6, B + 1, R - L + 1, 6)), (R - L + 1) * 6);
    EXPECT_EQ(CountPixels(image, kFill), 0);
    EXPECT_EQ(PixelAt(image, (L + R) / 2, (T + B) / 2), kWhite);
}

TEST(DrawBox, OutlineOfDepth121HasThreeUnitLinesAndNoShadow)
{
    ImageDC dc({50, 40});
    DrawBox(L, T, R, B, 121, kFill, kShadow, -1, 0, &dc);
    EXPECT_EQ(TopEdgeWidth(dc.Image()), 3);
    EXPECT_EQ(LeftEdgeWidth(dc.Image()), 3);
    EXPECT_EQ(CountPixels(dc.Image(), kShadow), 0);
}

TEST(DrawBox, OutlineOfDepth16HasThreeUnitLinesAndAShadow)
{
    // The shadow reaches x 46 and y 41, too low for the 40 rows used elsewhere.
    ImageDC dc({60, 50});
    DrawBox(L, T, R, B, 16, kFill, kShadow, -1, 0, &dc);
    EXPECT_EQ(TopEdgeWidth(dc.Image()), 3);
    EXPECT_EQ(CountPixels(dc.Image(), kShadow, QRect(R + 2, T + 16, 15, B - T + 1)), 15 * (B - T + 1));
}

TEST(DrawBox, HatchedFillShowsTheHatchInsideTheBorder)
{
    // The canvas starts grey so that white between the hatch lines can only come from DrawBox. On
    // a white canvas, gaps left unpainted would pass too.
    ImageDC dc({50, 40}, kShadow);
    DrawBox(L, T, R, B, 0, kFill, kShadow, 1, HS_CROSS, &dc);
    const QRect inside(L + 1, T + 1, R - L - 1, B - T - 1);
    const int colour = CountPixels(dc.Image(), kFill, inside), white = CountPixels(dc.Image(), kWhite, inside);
    EXPECT_GT(colour, 0);
    EXPECT_GT(white, colour);
    EXPECT_EQ(colour + white, inside.width() * inside.height());
    // The one-pixel border has two full rows of 21 and two columns of 14 between them, 70 pixels
    // in all.
    EXPECT_EQ(CountPixels(dc.Image(), kBlack), 2 * (R - L + 1) + 2 * (B - T - 1));
}

TEST(DrawBox, Style2InvertsTheBoxWithoutItsRightAndBottomEdge)
{
    ImageDC dc({50, 40}, RGB(0x10, 0x20, 0x30));
    DrawBox(L, T, R, B, 3, kFill, kBlack, 2, 0, &dc);
    QImage expected = Canvas(50, 40, RGB(0x10, 0x20, 0x30));
    Paint(expected, L + 3, T + 3, R + 3, B + 3, kBlack);
    // The shadow is already there when the box is inverted, so its black turns white within 10..29
    // by 10..24. The XOR mask leaves the alpha byte alone.
    for (int y = T; y < B; ++y)
        for (int x = L; x < R; ++x)
            expected.setPixel(x, y, expected.pixel(x, y) ^ 0x00FFFFFF);
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

TEST(DrawBox, UnknownStyleDrawsNothingAndSaysSo)
{
    // These values lie just outside the accepted ones: 3 follows style 2, and 101 and 113 enclose
    // 102 to 112. The return value is 1 even so.
    for (int style : {3, 101, 113, 1000}) {
        ScriptedPrompts prompts;
        prompts.Answer(IDOK);
        ImageDC dc({50, 40});
        EXPECT_EQ(DrawBox(L, T, R, B, 5, kFill, kShadow, style, 0, &dc), 1);
        ASSERT_EQ(prompts.Shown().size(), 1) << style;
        EXPECT_EQ(prompts.Shown()[0].text, "Brushes not ZERO .... Contact QDZ");
        EXPECT_EQ(prompts.Shown()[0].caption, "Quorin");
        EXPECT_EQ(CountPixels(dc.Image(), kWhite), 50 * 40) << style;
    }
}

TEST(FillBox, OfOnePointFillsOnePixel)
{
    ImageDC dc({20, 20});
    FillBox(10, 10, 10, 10, kFill, &dc);
    QImage expected = Canvas(20, 20);
    Paint(expected, 10, 10, 10, 10, kFill);
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

// Two boxes, the second's shadow reaching under the first.
struct TwoBoxes {
    int valid[2] = {1, 1};
    // The second box's shadow covers 11..32 by 11..26 and so crosses columns 30 to 32 of the first
    // box. Moving either box apart would leave the drawing order untested.
    int left[2] = {30, 5}, top[2] = {5, 5}, right[2] = {45, 26}, bottom[2] = {20, 20};
    int depth[2] = {6, 6};
    COLORREF colour[2] = {kFill, RGB(0, 0, 255)};
    COLORREF shadow[2] = {kShadow, kShadow};

    int Draw(int style, DeviceContext* dc)
    {
        return DrawBoxEx(2, valid, left, top, right, bottom, depth, colour, shadow, style, HS_CROSS, dc);
    }
};

// The bordered styles 102 to 112 fill inside a black border of style - 100
// units, as DrawBox does.
TEST(DrawBoxEx, EveryShadowLiesUnderEveryBox)
{
    for (int style : {104, 110, 112}) {
        ScriptedPrompts prompts;
        TwoBoxes boxes;
        ImageDC dc({60, 40});
        boxes.Draw(style, &dc);
        const int w = style - 100;
        QImage expected = Canvas(60, 40);
        // All shadows come before any box; a single loop would put the second shadow on top of the
        // first box.
        for (int i : {0, 1})
            Paint(expected, boxes.left[i] + 6, boxes.top[i] + 6, boxes.right[i] + 6, boxes.bottom[i] + 6, kShadow);
        for (int i : {0, 1}) {
            Paint(expected, boxes.left[i], boxes.top[i], boxes.right[i], boxes.bottom[i], kBlack);
            // Widths 10 and 12 exceed half of a 16-pixel box, so the corners cross: for the first
            // box 30 + 10 = 40 lies right of 45 - 10 = 35.
            Paint(expected, boxes.left[i] + w, boxes.top[i] + w, boxes.right[i] - w, boxes.bottom[i] - w,
                  boxes.colour[i]);
        }
        EXPECT_EQ(Differences(dc.Image(), expected), "") << style;
        EXPECT_TRUE(prompts.Texts().isEmpty()) << style;
    }
}

TEST(DrawBoxEx, SolidBorderGrowsWithTheDepth)
{
    TwoBoxes boxes;
    boxes.depth[0] = boxes.depth[1] = 16;
    boxes.valid[1] = 0; // skipped
    ImageDC dc({70, 50});
    boxes.Draw(0, &dc);
    QImage expected = Canvas(70, 50);
    // Depth 16 moves the shadow from 30..45 to 46..61 and widens the border to 3, which leaves
    // 33..42 for the fill.
    Paint(expected, 46, 21, 61, 36, kShadow);
    Paint(expected, 30, 5, 45, 20, kBlack);
    Paint(expected, 33, 8, 42, 17, kFill);
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

TEST(DrawBoxEx, OutlinesStayOneUnitWide)
{
    TwoBoxes boxes;
    ImageDC dc({60, 40});
    boxes.Draw(-1, &dc);
    QImage expected = Canvas(60, 40);
    // One loop draws each box whole, so unlike the filled styles the second shadow strip, x
    // 27..32, covers the first box's left line from y 11 to 20.
    for (int i : {0, 1}) {
        const int l = boxes.left[i], t = boxes.top[i], r = boxes.right[i], b = boxes.bottom[i];
        Paint(expected, l, t, r, t, kBlack);
        Paint(expected, l, b, r, b, kBlack);
        Paint(expected, l, t, l, b, kBlack);
        Paint(expected, r, t, r, b, kBlack);
        Paint(expected, r + 1, t + 6, r + 6, b + 6, kShadow);
        Paint(expected, l + 6, b + 1, r + 6, b + 6, kShadow);
    }
    EXPECT_EQ(Differences(dc.Image(), expected), "");
}

TEST(DrawBoxEx, StyleWithoutABrushDrawsNothingAndSaysSo)
{
    // Style 1003 is a raised box in DrawBox, but DrawBoxEx has no brush for it and reports it like
    // 101 and 113.
    for (int style : {101, 113, 1003}) {
        ScriptedPrompts prompts;
        prompts.Answer(IDOK);
        TwoBoxes boxes;
        ImageDC dc({60, 40});
        boxes.Draw(style, &dc);
        EXPECT_EQ(prompts.Texts(), QStringList{"Brushes not ZERO .... Contact QDZ"}) << style;
        EXPECT_EQ(CountPixels(dc.Image(), kWhite), 60 * 40);
    }
}

} // namespace
