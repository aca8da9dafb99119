#pragma once
// Another station in the middle of a save: a child process that holds an
// open write transaction on a database file, after statements run with a
// page cache of a given size, and never commits it.
#include <sqlite3.h>

#include <string>
#include <vector>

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

} // namespace testing_support
