#pragma once
// What the keyboard finds in a dialog as it opens: Enter presses the button
// the dialog is for, and the focus waits on the first thing to fill in or
// choose rather than on a button.
class QDialog;
class QWidget;

namespace platform {

// The first control of `within`'s Tab order that takes a value (an edit, a
// list, a box to tick), shown and enabled; nullptr when there is none.
QWidget* FirstInput(QWidget* within);

// A form that marks no default button presses its OK (control 1) on Enter,
// as the system the forms were drawn for does; a dialog that put the focus
// nowhere starts on its first input.
void PrepareDialogKeys(QDialog& dialog);

} // namespace platform
