/*
 * Checks how the splash panel is chosen and painted, without opening a window. Paint() draws the
 * panel into a memory image under a manual clock and returns the image, the number of presents and
 * the time that passed; the tests compare these with the untouched picture. The text lines are
 * located by fixed pixel rows, so moving a line in the panel means changing the constants here
 * too.
 */
#include "platform/draw/PainterDC.h"
#include "platform/os/Clock.h"
#include "shell/SplashPanel.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

// Top rows of the version and contact lines. Searched 20 rows deep, they cover 326 to 345 and 348
// to 367, so the two bands do not overlap.
constexpr int kVersionTop = 326;
constexpr int kContactTop = 348;

// Whether any pixel of rows top..top+19 differs from the picture.
bool RowsDiffer(const QImage& drawn, const QImage& picture, int top)
{
    for (int y = top; y < top + 20; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (drawn.pixel(x, y) != picture.pixel(x, y))
                return true;
    return false;
}

// The mask drops the alpha byte, so an opaque white pixel, 0xFFFFFFFF, counts as white. It shows
// that text was really written, where RowsDiffer alone would accept any change.
bool HasWhite(const QImage& drawn, int top)
{
    for (int y = top; y < top + 20; ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if ((drawn.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                return true;
    return false;
}

// What one run of the painter left behind. firstPaint goes in as the caller's choice and holds the
// painter's own update afterwards.
struct Painted {
    QImage image;
    int presents = 0;
    std::int64_t elapsedMs = 0;
    bool firstPaint = true;
};

Painted Paint(const QImage& picture, PanelMode mode, bool firstPaint)
{
    // The painter's pauses move this clock instead of taking real time, so TickMs() at the end is
    // the length of the whole paint, and a test of several seconds runs at once.
    platform::ScopedManualClock clock;
    platform::ImageDC dc(picture.size(), platform::kBlack);
    Painted result;
    result.firstPaint = firstPaint;
    PaintSplashPanel(dc, picture, &result.firstPaint, mode, [&] { ++result.presents; });
    // The pictures are converted to the same format in the tests, so the comparisons see
    // differences in colour and not in storage.
    result.image = dc.Snapshot().convertToFormat(QImage::Format_RGB32);
    result.elapsedMs = clock.TickMs();
    return result;
}

} // namespace

TEST(SplashPanel, PictureAndVideoAdviceFollowTheDisplay)
{
    // The cases sit on both sides of the limits: 5 bits still get picture 156 while 4 bits get 188
    // and the advice, and a width of 800 passes while 799 brings the advice. The option videoimp
    // brings it on a display that needs none.
    const struct {
        int bits, width;
        const char* options;
        int bitmap;
        bool advice;
    } cases[] = {
        {32, 1024, "", 156, false}, {24, 800, "MEDIAN=1", 156, false}, {8, 1280, "", 156, false},
        {5, 1024, "", 156, false},  {4, 1024, "", 188, true},           {1, 1024, "", 188, true},
        {32, 799, "", 156, true},   {32, 1920, "median=1 videoimp", 156, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " wide, " << c.options);
        EXPECT_EQ(PanelBitmapId(c.bits), c.bitmap);
        EXPECT_EQ(WantsVideoImprovements(c.bits, c.width, c.options), c.advice);
    }
}

TEST(SplashPanel, TheSixteenColourPictureHasSixteenColoursAtMost)
{
    const QImage full = LoadPanelBitmap(kPanelBitmapFull);
    const QImage sixteen = LoadPanelBitmap(kPanelBitmapSixteen);
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(sixteen.size(), full.size());
    EXPECT_LE(sixteen.colorCount(), 16);
    // RowsDiffer and HasWhite read rows by number, so the picture has to reach at least row 367
    // for the contact line.
    EXPECT_GE(full.height(), kContactTop + 20);
    EXPECT_TRUE(LoadPanelBitmap(157).isNull());
}

TEST(SplashPanel, TheFirstPaintWipesThePictureInOverAboutOneAndAHalfSeconds)
{
    const QImage picture = LoadPanelBitmap(kPanelBitmapFull).convertToFormat(QImage::Format_RGB32);
    const Painted splash = Paint(picture, PanelMode::Splash, true);
    // Many presents mean that the picture came in steps; a single one would be a jump.
    EXPECT_GT(splash.presents, 10);
    EXPECT_GE(splash.elapsedMs, 1400);
    EXPECT_LE(splash.elapsedMs, 1600);
    EXPECT_FALSE(splash.firstPaint);
    // The whole picture stands, with the version line written over it and no contact line.
    EXPECT_EQ(splash.image.copy(0, 0, picture.width(), kVersionTop - 2), picture.copy(0, 0, picture.width(), kVersionTop - 2));
    // The version line shows as a difference from the picture, with white in it. The rows above,
    // up to 323, are compared exactly, and the contact rows must match because the splash mode
    // writes none.
    EXPECT_TRUE(RowsDiffer(splash.image, picture, kVersionTop));
    EXPECT_TRUE(HasWhite(splash.image, kVersionTop));
    EXPECT_FALSE(RowsDiffer(splash.image, picture, kContactTop + 2));
}

TEST(SplashPanel, TheAboutPanelAddsTheContactLineAndItsPauses)
{
    testing_support::ScriptedPrompts prompts;
    const QImage picture = LoadPanelBitmap(kPanelBitmapFull).convertToFormat(QImage::Format_RGB32);
    const Painted about = Paint(picture, PanelMode::About, true);
    // The About panel takes the same wipe of 1400 to 1600 ms and adds 1800 ms of pauses, so it
    // ends between 3200 and 3400 ms.
    EXPECT_GE(about.elapsedMs, 1400 + 1800);
    EXPECT_LE(about.elapsedMs, 1600 + 1800);
    EXPECT_TRUE(RowsDiffer(about.image, picture, kContactTop + 2));
    EXPECT_TRUE(prompts.Shown().isEmpty());
}

TEST(SplashPanel, LaterPaintsShowTheWholePictureAtOnce)
{
    const QImage picture = LoadPanelBitmap(kPanelBitmapFull).convertToFormat(QImage::Format_RGB32);
    const Painted first = Paint(picture, PanelMode::About, true);
    const Painted again = Paint(picture, PanelMode::About, false);
    // With firstPaint false there is no wipe and no pause: one present, no time passed, and an
    // image equal to the one the wipe ended with. A repaint must not replay the show.
    EXPECT_EQ(again.presents, 1);
    EXPECT_EQ(again.elapsedMs, 0);
    EXPECT_EQ(again.image, first.image);
}

TEST(SplashPanel, APictureThatCannotBeDrawnIsReportedAndNothingIsPainted)
{
    testing_support::ScriptedPrompts prompts;
    prompts.Answer(platform::IDOK);
    // A null image stands for a picture that failed to load. The painter reports it in a box and
    // returns before anything is presented.
    const Painted painted = Paint(QImage(), PanelMode::Splash, true);
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text, "CreateCompDC failed!");
    EXPECT_EQ(prompts.Shown()[0].caption, platform::kAppName); // a box without a title
    EXPECT_EQ(prompts.Shown()[0].Icon(), platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(painted.presents, 0);
}
