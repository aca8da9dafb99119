#pragma once
// Statements of the password editor against the Passwords table of
// GLOBAL$$.QDZ, for CQuorinDoc::WriteGlobalPasswords. Texts are made safe
// for their quoted literals.
#include <QString>

namespace passwords {

// "Update [Passwords] set Levels='<supervisor>,<administrator>' WHERE
// Function='Passwords'". A password holding a comma would split the stored
// pair: it is refused with a message and the result is empty.
QString PasswordsUpdate(const QString& supervisor, const QString& administrator);

// "Update [Passwords] set Levels='<levels>' WHERE Function='<function>'".
QString LevelsUpdate(const QString& function, const QString& levels);

// "Update [Passwords] set Function='<newName>' WHERE Function='<oldName>'".
QString FunctionNameUpdate(const QString& newName, const QString& oldName);

// The wait before a password try is answered, after `wrongInARow` wrong
// ones: none for the first five, then one second, doubling with each further
// wrong try up to a minute.
int WaitBeforeTryMs(int wrongInARow);

} // namespace passwords
