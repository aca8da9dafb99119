// main() of the test executables that need Qt.
#include "platform/ui/PlatformInit.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Settings written by the code under test stay out of the user's folders.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    platform::InitPlatform(app);
    testing_support::FailUnscriptedPrompts();
    testing_support::FailUnscriptedModals();
    return RUN_ALL_TESTS();
}
