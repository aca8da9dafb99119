// Several stations write one Part file at the same time: each waits for the
// other's lock and nothing is lost.
#include "DbTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace platform::db;

namespace {

constexpr int kRowsPerStation = 25;

// Runs in a child process: inserts its rows one statement at a time.
int Station(const std::string& path, int station)
{
    try {
        Database db;
        db.Open(path);
        for (int i = 0; i < kRowsPerStation; ++i)
            db.Execute("INSERT INTO [Bore ---- Line 2] ([Date], [Time], [Station]) VALUES (#1/" +
                       std::to_string(station) + "/2005#, #" + std::to_string(i / 60) + ":" +
                       std::to_string(i % 60) + ":00#, " + std::to_string(station) + ")");
        return 0;
    } catch (const DbException& e) {
        std::fprintf(stderr, "station %d: %d %s\n", station, e.Number(), e.Description().c_str());
        return 1;
    }
}

TEST(ConcurrencyTest, TwoProcessesInsertingAtOnceBothSucceedAndLoseNothing)
{
    dbtest::TempFolder folder;
    std::string path = folder.File("SHARED.MDB");
    {
        Database db;
        db.Create(path);
        db.Execute("CREATE TABLE [Bore ---- Line 2] ([Date] DATETIME, [Time] DATETIME, [Station] SHORT, "
                   "CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]))");
    }
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int s = 0; s < 2; ++s) {
        children[s] = fork();
        ASSERT_GE(children[s], 0);
        if (children[s] == 0) {
            char go;
            close(start[1]);
            // Both wait for the same signal so that their writes overlap.
            _exit(read(start[0], &go, 1) == 1 ? Station(path, s + 1) : 2);
        }
    }
    close(start[0]);
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Database db;
    db.Open(path);
    EXPECT_EQ(dbtest::Rows(db, "SELECT [Station], Count(*) FROM [Bore ---- Line 2] GROUP BY [Station]"),
              (std::vector<std::string>{"1|25", "2|25"}));
}

} // namespace
