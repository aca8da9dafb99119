#pragma once
// Values moved between edits and members as the framework's data exchange
// moves them. A Take function that refuses a text shows the framework's
// message, puts the focus back in the edit with its text selected, and
// gives nothing; the caller then keeps its dialog or page open.
#include <QString>
#include <optional>

class QLineEdit;

namespace platform {

class MultiLineEdit;

// A whole number; "Please enter an integer." for any other text.
std::optional<int> TakeInteger(QLineEdit* edit);
// A whole number within minimum..maximum; out of range "Please enter an
// integer between %1 and %2.".
std::optional<int> TakeInteger(QLineEdit* edit, int minimum, int maximum);
// A number with nothing but blanks around it; "Please enter a number."
// otherwise (an empty edit too).
std::optional<double> TakeDouble(QLineEdit* edit);
// The text when it has at most `maxChars` characters; "Please enter no more
// than %1 characters." otherwise.
std::optional<QString> TakeText(QLineEdit* edit, int maxChars);
std::optional<QString> TakeText(MultiLineEdit* edit, int maxChars);

// Lets the user type no more than `maxChars` characters into the edit. Unlike
// a maximum length, a longer text set by the program is shown whole, and
// TakeText then refuses it.
void LimitText(QLineEdit* edit, int maxChars);

void ShowInteger(QLineEdit* edit, int value);
// 15 significant digits, in the C locale.
void ShowDouble(QLineEdit* edit, double value);

} // namespace platform
