#include "platform/text/NumberText.h"
#include "platform/ui/PlatformInit.h"
#include "tests/platform/CommaLocale.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

// Qt puts the user's locale into LC_NUMERIC when the application object is
// built; the platform set-up takes it back to "C" so that every printf and
// strtod of the program and its libraries writes and reads a decimal point.
TEST(PlatformInit, PutsNumbersBackIntoTheCLocale)
{
    testing_support::ScopedCommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no localedef on this machine";
    char before[16];
    std::snprintf(before, sizeof before, "%.1f", 1.5);
    ASSERT_STREQ(before, "1,5");

    platform::InitPlatform(*qApp);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char after[16];
    std::snprintf(after, sizeof after, "%.1f", 1.5);
    EXPECT_STREQ(after, "1.5");
}
