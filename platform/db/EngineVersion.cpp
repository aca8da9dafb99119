/*
 * Names the engine by asking the loaded SQLite library itself.
 */
#include "platform/db/EngineVersion.h"

#include <sqlite3.h>

namespace platform::db {

std::string EngineVersion()
{
    return std::string("SQLite ") + sqlite3_libversion();
}

} // namespace platform::db
