#pragma once
// Another station in the middle of a save: a child process that holds an
// open write transaction on a database file, after statements run with a
// page cache of a given size, and never commits it. And a file system too
// small for a file, and the engine's check of the file afterwards.
#include <sqlite3.h>

#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>


namespace testing_support {

class WritingStation {
public:
    // `statements` run in order inside "BEGIN IMMEDIATE"; a statement with a
    // "?1" runs `repeat` times with 1, 2, ... bound there. A cache of a few
    // pages makes the writer spill its changes into the file, taking the
    // file's exclusive lock until it ends.
    WritingStation(const std::string& path, int cachePages, const std::vector<std::string>& statements, int repeat)
    {
        int ready[2], stop[2];
        if (pipe(ready) != 0 || pipe(stop) != 0)
            return;
        m_Child = fork();
        if (m_Child == 0) {
            close(ready[0]);
            close(stop[1]);
            const bool ok = Write(path, cachePages, statements, repeat);
            if (write(ready[1], ok ? "y" : "n", 1) != 1)
                _exit(2);
            char c;
            // Ends when the parent closes its end, the transaction still open.
            while (read(stop[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(stop[0]);
        m_Stop = stop[1];
        char answer = 'n';
        m_Ready = read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~WritingStation()
    {
        if (m_Stop >= 0)
            close(m_Stop);
        if (m_Child > 0)
            waitpid(m_Child, nullptr, 0);
    }
    WritingStation(const WritingStation&) = delete;
    WritingStation& operator=(const WritingStation&) = delete;

    // True once the child holds its transaction with every statement run.
    bool Ready() const { return m_Ready; }

private:
    static bool Write(const std::string& path, int cachePages, const std::vector<std::string>& statements, int repeat)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return false;
        const std::string begin = "PRAGMA cache_size=" + std::to_string(cachePages) + "; BEGIN IMMEDIATE";
        if (sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        for (const std::string& sql : statements) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
                return false;
            const bool repeated = sqlite3_bind_parameter_count(stmt) > 0;
            for (int i = 1; i <= (repeated ? repeat : 1); ++i) {
                if (repeated)
                    sqlite3_bind_int(stmt, 1, i);
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    return false;
                sqlite3_reset(stmt);
            }
            sqlite3_finalize(stmt);
        }
        return true;
    }

    pid_t m_Child = -1;
    int m_Stop = -1;
    bool m_Ready = false;
};

// The statements of a station saving a large batch: a table of its own and
// `rows` rows of about 130 bytes in it (the statement with "?1").
inline std::vector<std::string> LargeBatch()
{
    return {"CREATE TABLE [Batch] (n INTEGER, pad TEXT)", "INSERT INTO [Batch] VALUES (?1, hex(randomblob(64)))"};
}

// A file system with `bytes` left for each file, for this process. The
// program's platform set-up (as the test main runs it) makes a write past it
// fail as on a full disk (EFBIG) instead of ending the process.
inline bool LimitFileSize(rlim_t bytes)
{
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// The engine's own check of a whole database file: "ok" for a sound one.
inline std::string IntegrityCheck(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &result, nullptr);
    sqlite3_close(db);
    return result;
}

} // namespace testing_support
