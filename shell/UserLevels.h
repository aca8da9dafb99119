#pragma once
// User levels and the protected functions: "1" User, "2" Supervisor, "3"
// System Administrator. Each protected function has a level list in the
// Passwords table; the gate (CheckFunctionAllowed, shell/ShellCommands.h) lets it run at
// a listed level, or once for a password that a listed level opens.
#include "document/StatementGates.h"

#include <QString>

namespace shell {

// Protected functions of the Part-file commands, which typed statements may
// also stand in for (document/StatementGates.h).
inline constexpr int kDeletePartFileFunction = statementgates::kDeletePartFileFunction;

// Opening a text file from the Open Layout dialog: no row and no list of its
// own; only the administrator password opens it, at every level.
inline constexpr int kOpenLayoutTextFunction = 9003;

// "User", "Supervisor" or "System Administrator".
QString UserLevelName(const QString& level);

// Whether the level list admits `level`: its digit anywhere in the text, so
// "2,3", "23" and "3 2" all admit levels 2 and 3.
bool LevelAdmits(const QString& levels, const QString& level);

// The answer to a password try, `right` or not, given only after the wait
// that the wrong tries in a row before it earned (on the platform clock);
// the try is counted.
bool AnswerPasswordTry(bool right);

} // namespace shell
