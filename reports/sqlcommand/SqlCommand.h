#pragma once
// One SQL statement typed by the user, run on one Part file. The statement
// goes to the engine as typed; before it changes anything the user sees what
// it changes (the rows, or the table and the subgroups it holds) and decides.
#include <QString>

// Opens the Part file at `partFilePath` (".MDB" added when missing), runs
// `command` in a transaction that is rolled back, to find what it changes,
// and asks whether to keep that change; on Yes runs it again for
// good and says so. A file that does not open, a refused statement (one with
// a second statement after ";" among them) and No change nothing. True when
// the statement was committed.
bool RunSqlCommand(const QString& partFilePath, const QString& command);
