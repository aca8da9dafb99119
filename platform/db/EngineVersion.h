#pragma once
// The database engine's name and version, as the About box shows them.
#include <string>

namespace platform::db {

// "SQLite " and the version of the library the program runs with.
std::string EngineVersion();

} // namespace platform::db
