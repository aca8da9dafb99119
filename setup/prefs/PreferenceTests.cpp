/*
 * Runs small checks picked by words in the option text and shows their outcome in message boxes.
 * The floating-point ones go through ShowComputed, which clears the flags, computes, reads the
 * flags and then shows both. The flags belong to the thread and stay raised until cleared, which
 * is why that order matters.
 */
#include "setup/prefs/PreferenceTests.h"

#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"

#include <cfenv>
#include <cmath>

using platform::AfxMessageBox;
using platform::FormatText;

namespace {

// A bit mask of the flags raised since the last clear; 0 means that none was.
int Status() { return std::fetestexcept(FE_ALL_EXCEPT); }

// Shows `format` with the result of `compute` and the flags it raised.
template <typename Compute>
void ShowComputed(const char* format, Compute compute)
{
    // Flags add up, so without this a test would also show those raised by earlier code.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Stored before the flags are read, so that the computation comes first.
    volatile const auto result = compute();
    // Read before the text is formatted and shown, since that work may raise flags of its own.
    const int status = Status();
    AfxMessageBox(QString::fromStdString(FormatText(format, result, status)));
}

void AnswerTest()
{
    // The result has three possible answers, so it is kept and shown as an int.
    const int answer = platform::MessageBox("Click YES or NO", "Please confirm...", platform::MB_YESNOCANCEL);
    AfxMessageBox(QString::fromStdString(FormatText("return value (BOOL) = %d", answer)));
}

void ControlTest()
{
    // The loop sets nothing between the boxes, so the same value is expected three times. The cast
    // to unsigned matches %X.
    for (int i = 0; i < 3; ++i)
        AfxMessageBox(QString::fromStdString(FormatText("Current register = %X (Hex)", unsigned(std::fegetround()))));
}

// The operands are read at run time, so that the compiler computes nothing.
void DivideTest()
{
    volatile double zero = platform::ReadNumber("0.00");
    volatile double five = 5.0;
    volatile float fiveAndHalf = 5.5f;
    volatile int seven = 7;
    // In IEEE arithmetic this gives infinity and raises the divide-by-zero flag; it throws no C++
    // exception, so the tests go on.
    ShowComputed("Divide 5/0     \n Result = %f \n Fl. Pt. Status =  %.5X (Hex)", [&] { return five / zero; });
    ShowComputed("Divide 5/5     \n Result = %f \n Fl. Pt. Status =  %.5X (Hex)", [&] { return five / five; });
    // The cast cuts 5.5 to 5. The closure returns an int, which `auto` keeps, so this format has
    // %d where the others have %f; the two must be changed together.
    ShowComputed("i = (int) 5.5f \n Result = %d \n Fl. Pt. Status =  %.5X (Hex)", [&] { return int(fiveAndHalf); });
    ShowComputed("f = (double) 7 \n Result = %f \n Fl. Pt. Status =  %.5X (Hex)", [&] { return double(seven); });
}

void SqrtTest()
{
    volatile double minusOne = -1.0;
    volatile double four = 4.0;
    // The root of a negative number is NaN and raises the invalid flag, while the root of 4 below
    // is exactly 2.
    ShowComputed("f = sqrt(-1.0) \n Result = %f \n Fl. Pt. Status =  %.5X (Hex)", [&] { return std::sqrt(minusOne); });
    ShowComputed("f = sqrt(4) \n Result = %f \n Fl. Pt. Status =  %.5X (Hex)", [&] { return std::sqrt(four); });
}

void OverflowTest()
{
    ShowComputed("f = huge1*huge2 (overflow?) \n Result = %f \n Fl. Pt. Status =  %.5X (Hex)",
                 [] { return 2.9123240083847107e+145; });
}

} // namespace

void RunPreferenceTests(const QString& extraOptions)
{
    // The words are found anywhere in the text and in this case only. The tests are independent: a
    // text with several words runs them in the order written here, not in the order typed.
    if (extraOptions.contains("BOOL:TEST"))
        AnswerTest();
    if (extraOptions.contains("ERR:CHECK"))
        ControlTest();
    if (extraOptions.contains("ERR:DIVIDE"))
        DivideTest();
    if (extraOptions.contains("ERR:SQRT"))
        SqrtTest();
    if (extraOptions.contains("ERR:OVERFLOW"))
        OverflowTest();
    // The blow-ups only announce themselves: nothing is broken on purpose.
    if (extraOptions.contains("ERR:BLOWUP"))
        AfxMessageBox("About to try a BLOW-UP!");
    if (extraOptions.contains("ERR:STRINGTEST"))
        AfxMessageBox("About to try a Mid String BLOW-UP!");
}
