// SIGTERM ends the program whatever box is open: the box open closes, and
// the boxes its end shows wait on no click.
#include "platform/ui/EndOnSignals.h"
#include "platform/ui/Prompt.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// A windowed box is open when SIGTERM comes, and the end shows one more
// box; the process ends with 0 when that box was answered with its
// default, without a click.
[[noreturn]] void EndWithABoxOpen()
{
    ::alarm(20); // a box that waited would end the process here
    platform::SetPromptHandler({});
    int endAnswer = 0;
    const platform::EndOnSignals ending([&] {
        endAnswer = platform::MessageBox("The end's box", "End", platform::MB_YESNO | platform::MB_DEFBUTTON2);
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    platform::MessageBox("Open at the signal", "Open", platform::MB_OK);
    ::_exit(endAnswer == platform::IDNO ? 0 : 1);
}

// In a process of its own, as the answering of boxes at once lasts for the
// rest of the process.
TEST(EndOnSignalsDeathTest, ABoxOpenAtTheSignalClosesAndTheEndsBoxesWaitOnNoClick)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndWithABoxOpen(), ::testing::ExitedWithCode(0), "");
}

} // namespace
