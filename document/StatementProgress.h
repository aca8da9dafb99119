#pragma once
// A statement typed by the user may run for long (a correlated UPDATE over
// thousands of subgroups): past a second a progress box shows, and its
// Cancel stops the statement.
#include <string_view>

namespace platform::db { class Database; }

// Executes `statement` on `file` as Database::Execute does, with the progress
// box; a cancel throws DbException 3059 with nothing changed by the
// statement. Run it inside the caller's transaction, so that the rows it
// changes can be shown before they are kept.
int ExecuteWithProgress(platform::db::Database& file, std::string_view statement);
