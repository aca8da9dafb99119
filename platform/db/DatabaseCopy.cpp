#include "platform/db/DatabaseCopy.h"

#include "platform/db/Database.h"
#include "platform/db/EngineSupport.h"
#include "platform/db/GuardedVfs.h"
#include "platform/os/RegularFile.h"

#include <sqlite3.h>

#include <memory>

namespace platform::db {
namespace {

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// The engine's page copy from `from` (inside its read transaction) into the
// file `target`; throws the engine's error, with the system's error of a
// failed write of the target in `systemError`.
void BackUp(sqlite3* from, const std::string& source, const std::string& target, int& systemError)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(target.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       GuardedVfsName());
    Connection to(raw);
    const auto fail = [&](int rc) {
        systemError = raw ? SystemErrorOf(raw) : 0;
        ThrowEngineError(raw, rc, EngineAction::Write, target, "");
    };
    if (opened != SQLITE_OK)
        fail(raw ? sqlite3_extended_errcode(raw) : opened);
    sqlite3_extended_result_codes(to.get(), 1);
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from, "main");
    if (!backup)
        fail(sqlite3_extended_errcode(raw));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED)
        ThrowEngineError(nullptr, stepped, EngineAction::Read, source, "");
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        fail(sqlite3_extended_errcode(raw));
    // Closing writes nothing more: the copy is whole once its commit is.
}

} // namespace

void RemoveDatabaseFile(const std::string& path)
{
    platform::RemoveMadeFile(path);
    platform::RemoveMadeFile(path + "-journal");
}

std::optional<CopyFailure> CopyDatabaseFile(const std::string& source, const std::string& target)
{
    Database from;
    int systemError = 0;
    bool writing = false;
    try {
        from.Open(source);
        // One read transaction over the whole copy: a second station's
        // commit in between cannot mix two states into it.
        Statement begin(from.Handle(), "BEGIN", EngineAction::Read, source, "");
        begin.Step();
        Statement read(from.Handle(), "SELECT count(*) FROM sqlite_master", EngineAction::Read, source, "");
        read.Step();
        writing = true;
        RemoveDatabaseFile(target);
        BackUp(from.Handle(), source, target, systemError);
        return std::nullopt;
    } catch (const DbException& e) {
        from.Close();
        if (writing)
            RemoveDatabaseFile(target);
        return CopyFailure{e.Number(), systemError, e.Description()};
    }
}

} // namespace platform::db
