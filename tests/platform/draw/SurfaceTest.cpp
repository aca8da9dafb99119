// View surfaces, the active window's device context, and messages held
// back while painting.
#include "platform/draw/DrawingMessages.h"
#include "platform/draw/Surface.h"
#include "tests/support/PixelTesting.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// The tests draw on a view's Surface through its device context and read the surface's image, or
// grab the widget to see what its paint event copies. ActiveWindowDC is tested with a view named
// by the provider, with one found above the focus widget, and with a widget that has no surface.
// The message tests hold DeferDrawingMessages objects in nested scopes and run the event loop by
// hand, to pin down when a held message appears.
constexpr COLORREF kGreen = RGB(0, 0xC0, 0);

// A view as the program builds them: it draws on its surface, and its paint
// event only copies.
class SurfaceView : public QWidget {
public:
    SurfaceView() : surface(this) { resize(120, 80); }
    void paintEvent(QPaintEvent* event) override { surface.Paint(event); }
    Surface surface;
};

// Handling one event may post another, hence several rounds. The time is checked only between
// rounds, so a single long round can run past the two seconds.
void PumpEvents(int rounds = 20)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds && timer.elapsed() < 2000; ++i)
        QCoreApplication::processEvents();
}

// Clears the provider even when an ASSERT leaves the test early. Otherwise the lambda, which
// refers to a local of the finished test, would stay installed for the next one.
struct ProviderReset {
    ~ProviderReset() { SetActiveViewProvider({}); }
};

TEST(Surface, FollowsTheViewsSizeAndKeepsItsPicture)
{
    SurfaceView view;
    EXPECT_EQ(view.surface.Dc().Image().size(), QSize(120, 80));
    view.surface.Dc().FillRect(0, 0, 10, 10, Brush::Solid(kGreen));
    // The view is never shown, and Qt holds back the resize event of a hidden widget, yet the
    // surface must already have the new size when it is next asked for.
    view.resize(200, 150);
    EXPECT_EQ(view.surface.Dc().Image().size(), QSize(200, 150));
    EXPECT_EQ(PixelAt(view.surface.Dc().Image(), 9, 9), kGreen);
    EXPECT_EQ(PixelAt(view.surface.Dc().Image(), 150, 100), kWhite);
    EXPECT_EQ(Surface::Of(&view), &view.surface);
}

TEST(Surface, PaintEventShowsTheSurface)
{
    SurfaceView view;
    view.surface.Dc().FillRect(20, 10, 60, 40, Brush::Solid(kGreen));
    // grab() runs the paint event without showing the window. The conversion brings the picture to
    // a fixed pixel format before it is compared.
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Differences(shown, view.surface.Dc().Image()), "");
}

TEST(ActiveWindowDC, DrawsOnTheActiveViewsSurface)
{
    ProviderReset reset;
    SurfaceView view;
    SetActiveViewProvider([&] { return &view; });
    {
        ActiveWindowDC dc;
        // The same object is expected, not a copy, so drawing through it reaches the surface
        // directly.
        ASSERT_EQ(dc.Get(), &view.surface.Dc());
        dc.Get()->FillRect(1, 1, 3, 3, Brush::Solid(kGreen));
    }
    EXPECT_EQ(PixelAt(view.surface.Dc().Image(), 2, 2), kGreen);
}

TEST(ActiveWindowDC, FindsTheSurfaceAboveTheFocusWidget)
{
    ProviderReset reset;
    SurfaceView view;
    // The child has no surface of its own and no provider is set, so the context can only be found
    // by going from the focus widget up to its parent.
    QWidget* child = new QWidget(&view);
    view.show();
    view.activateWindow();
    child->setFocusPolicy(Qt::StrongFocus);
    child->setFocus();
    PumpEvents();
    if (QApplication::focusWidget() != child)
        GTEST_SKIP() << "the platform gives no focus";
    ActiveWindowDC dc;
    EXPECT_EQ(dc.Get(), &view.surface.Dc());
}

TEST(ActiveWindowDC, NoneWithoutASurface)
{
    ProviderReset reset;
    QWidget plain;
    SetActiveViewProvider([&] { return &plain; });
    ActiveWindowDC dc;
    // Get() gives null when the active widget has no surface, so callers have to check it before
    // drawing.
    EXPECT_EQ(dc.Get(), nullptr);
}

TEST(DrawingMessages, ShownAtOnceOutsideAPaint)
{
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    // No deferral is alive and no events are pumped afterwards, so the prompt must have been shown
    // by the time this call returns.
    ShowDrawingMessage("Brushes not ZERO .... Contact QDZ");
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].caption, "Quorin");
    EXPECT_EQ(prompts.Shown()[0].Buttons(), unsigned(MB_OK));
}

TEST(DrawingMessages, HeldBackUntilThePaintIsOverAndShownOnceEach)
{
    ScriptedPrompts prompts;
    prompts.Answer({IDOK, IDOK});
    {
        DeferDrawingMessages paint;
        {
            DeferDrawingMessages nested;
            ShowDrawingMessage("first");
        }
        // The inner scope has ended, but the outer one still holds messages back. The repeated
        // "first" is dropped although it was raised at another nesting depth.
        ShowDrawingMessage("second");
        ShowDrawingMessage("first");
        PumpEvents();
        EXPECT_TRUE(prompts.Shown().isEmpty());
    }
    // Ending the outermost scope shows nothing by itself; the messages appear once the event loop
    // runs, in the order they were first raised.
    EXPECT_TRUE(prompts.Shown().isEmpty());
    PumpEvents();
    EXPECT_EQ(prompts.Texts(), (QStringList{"first", "second"}));
}

} // namespace
