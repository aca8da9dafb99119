#pragma once
// Values moved between edits and members as the framework's data exchange
// moves them. A Take function that refuses a text shows the framework's
// message, puts the focus back in the edit with its text selected, and
// gives nothing; the caller then keeps its dialog or page open.
#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace platform {

class MultiLineEdit;

// A whole number; "Please enter an integer." for any other text.
std::optional<int> TakeInteger(QLineEdit* edit);
// A whole number within minimum..maximum; out of range "Please enter an
// integer between %1 and %2.".
std::optional<int> TakeInteger(QLineEdit* edit, int minimum, int maximum);
// A finite number with nothing but blanks around it; "Please enter a
// number." otherwise (an empty edit and 1E999 too).
std::optional<double> TakeDouble(QLineEdit* edit);
// The text when it has at most `maxChars` characters; "Please enter no more
// than %1 characters." otherwise.
std::optional<QString> TakeText(QLineEdit* edit, int maxChars);
std::optional<QString> TakeText(MultiLineEdit* edit, int maxChars);

// A refusal of the caller's own: shows `message` and hands the edit back.
void Refuse(QLineEdit* edit, const QString& message);

// Lets the user type no more than `maxChars` characters into the edit. Unlike
// a maximum length, a longer text set by the program is shown whole, and
// TakeText then refuses it.
void LimitText(QLineEdit* edit, int maxChars);
// The same for an edit that takes digits only.
void LimitDigits(QLineEdit* edit, int maxChars);
// Every line edit of `dialog` whose template gives it a maximum length
// limits it with LimitText instead: a maximum length counts UTF-16 units
// and cuts a character beyond them in half.
void LimitTemplateTexts(QWidget* dialog);

// A group of radio buttons with the ids first .. first + count - 1, counted
// as the choice 0, 1, ...: a choice outside the group checks none, and no
// checked button gives -1.
void ShowRadio(const QWidget* parent, int first, int count, int choice);
int TakeRadio(const QWidget* parent, int first, int count);

// A combo box by the index of its list: -1 (or any index it has not)
// selects nothing; a text typed into its edit part that is no item gives -1.
void ShowIndex(QComboBox* combo, int index);
int TakeIndex(const QComboBox* combo);
// A combo box by its text: the first item that begins with `text`, ignoring
// case, is selected, or none (an empty text too); the selected item's text,
// or empty.
void ShowString(QComboBox* combo, const QString& text);
QString TakeString(const QComboBox* combo);

void ShowInteger(QLineEdit* edit, int value);
// 15 significant digits, in the C locale.
void ShowDouble(QLineEdit* edit, double value);

} // namespace platform
