// The tests the Extra Options text asks for: their boxes in order, with the
// floating-point environment's flags and rounding mode.
#include "platform/text/NumberText.h"
#include "setup/prefs/PreferenceTests.h"
#include "tests/support/ScriptedPrompts.h"

#include <cfenv>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// RunPreferenceTests runs against scripted answers in place of a user, and the texts of the boxes
// it raised are compared with a list built here. Status puts <cfenv> values into that list, since
// their numbers differ between platforms and cannot be spelled out. The second test checks that a
// text without one of the exact words raises no box.
QString Status(const char* format, int flags) { return QString::fromStdString(FormatText(format, flags)); }

TEST(PreferenceTestBoxesTest, EveryTestInItsOrder)
{
    testing_support::ScriptedPrompts prompts;
    prompts.Answer({IDNO, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK});
    // BOOL:TEST stands last here, yet its boxes come first: the order is fixed by the code, not by
    // the text.
    RunPreferenceTests("ERR:STRINGTEST ERR:BLOWUP ERR:OVERFLOW ERR:SQRT ERR:DIVIDE ERR:CHECK BOOL:TEST");
    const QString control = Status("Current register = %X (Hex)", std::fegetround());
    // The first answer, IDNO, comes back as its value 7. Each status holds the flags of its own
    // operation alone: 5/5 shows 00000 although 5/0 raised FE_DIVBYZERO just before it.
    const QStringList expected = {
        "Click YES or NO",
        "return value (BOOL) = 7",
        control,
        control,
        control,
        Status("Divide 5/0     \n Result = inf \n Fl. Pt. Status =  %.5X (Hex)", FE_DIVBYZERO),
        "Divide 5/5     \n Result = 1.000000 \n Fl. Pt. Status =  00000 (Hex)",
        Status("i = (int) 5.5f \n Result = 5 \n Fl. Pt. Status =  %.5X (Hex)", FE_INEXACT),
        "f = (double) 7 \n Result = 7.000000 \n Fl. Pt. Status =  00000 (Hex)",
        Status("f = sqrt(-1.0) \n Result = -nan \n Fl. Pt. Status =  %.5X (Hex)", FE_INVALID),
        "f = sqrt(4) \n Result = 2.000000 \n Fl. Pt. Status =  00000 (Hex)",
        "f = huge1*huge2 (overflow?) \n Result = "
        "29123240083847106543611808468244353966449418241770067386815503712299212785210292574678188121577278966"
        "800685070208865033278183550163009381590892544.000000 \n Fl. Pt. Status =  00000 (Hex)",
        "About to try a BLOW-UP!",
        "About to try a Mid String BLOW-UP!",
    };
    EXPECT_EQ(prompts.Texts(), expected);
    EXPECT_EQ(prompts.Shown()[0].caption, "Please confirm...");
    EXPECT_EQ(prompts.Shown()[0].Buttons(), unsigned(MB_YESNOCANCEL));
    EXPECT_EQ(prompts.Shown()[1].caption, kAppName);
}

// The words count only as typed; nothing else is shown.
TEST(PreferenceTestBoxesTest, OtherTextsShowNothing)
{
    testing_support::ScriptedPrompts prompts;
    RunPreferenceTests("err:blowup, bool:test, ERR:OTHER, QUICKTOUR");
    EXPECT_TRUE(prompts.Shown().isEmpty());
}

} // namespace
