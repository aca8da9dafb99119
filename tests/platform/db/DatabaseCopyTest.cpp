// A copy of a database file is one committed state of it, whatever another
// station is writing; what cannot be copied leaves nothing behind.
#include "DbTestSupport.h"

#include "platform/db/DatabaseCopy.h"
#include "tests/support/WritingStation.h"

#include <csignal>
#include <filesystem>

using namespace platform::db;

namespace {

class DatabaseCopyTest : public ::testing::Test {
protected:
    DatabaseCopyTest()
    {
        Database::SetDefaultBusyTimeout(300);
        Database db;
        db.Create(m_Source);
        db.Execute("CREATE TABLE [Bore ---- Line 2] ([Date] DATETIME, [Time] DATETIME, [Sample 1] DOUBLE)");
        db.Execute("INSERT INTO [Bore ---- Line 2] VALUES (#1/5/2005#, #08:00:00#, 10.25)");
    }
    ~DatabaseCopyTest() override { Database::SetDefaultBusyTimeout(10000); }

    bool TargetLeft() const
    {
        return std::filesystem::exists(m_Target) || std::filesystem::exists(m_Target + "-journal");
    }

    dbtest::TempFolder m_Folder;
    std::string m_Source = m_Folder.File("SAMPLE.MDB");
    std::string m_Target = m_Folder.File("Cloning 1.QDZ");
};

// A station that has not spilled its changes leaves the committed state
// readable: that is what the copy holds. One that has spilled them holds the
// file locked past the wait: the copy is refused and leaves nothing.
TEST_F(DatabaseCopyTest, ACopyDuringAnotherStationsOpenWriteIsTheCommittedStateOrNothing)
{
    struct Case {
        int cachePages;
        int rows;
        bool copied;
    } cases[] = {{2000, 50, true}, {10, 20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        testing_support::WritingStation writer(m_Source, c.cachePages, testing_support::LargeBatch(), c.rows);
        ASSERT_TRUE(writer.Ready());
        const std::optional<CopyFailure> failure = CopyDatabaseFile(m_Source, m_Target);
        if (!c.copied) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->number, JetError::kLocked);
            EXPECT_EQ(failure->description, "Could not use '" + m_Source + "'; currently locked by another station.");
            EXPECT_FALSE(TargetLeft());
            continue;
        }
        ASSERT_FALSE(failure) << failure->description;
        EXPECT_EQ(testing_support::IntegrityCheck(m_Target), "ok");
        Database copy;
        copy.Open(m_Target);
        EXPECT_EQ(copy.TableNames(), std::vector<std::string>{"Bore ---- Line 2"});
        EXPECT_EQ(dbtest::Rows(copy, "SELECT [Sample 1] FROM [Bore ---- Line 2]"), std::vector<std::string>{"10.25"});
        copy.Close();
        RemoveDatabaseFile(m_Target);
    }
}

// Under a file-size limit smaller than the source the copy fails with the
// system's error of the write (EFBIG: the file system is full for this file)
// and removes what it wrote.
TEST_F(DatabaseCopyTest, ACopyThatRunsOutOfRoomLeavesNothing)
{
    {
        Database db;
        db.Open(m_Source);
        db.Execute("CREATE TABLE [Pad] ([Text] MEMO)");
        for (int i = 0; i < 40; ++i)
            db.Execute("INSERT INTO [Pad] VALUES ('" + std::string(1000, char('a' + i % 26)) + "')");
    }
    ASSERT_GT(std::filesystem::file_size(m_Source), 40960u);
    EXPECT_EXIT(
        {
            // As the program's platform set-up does, which this layer's tests do not run.
            std::signal(SIGXFSZ, SIG_IGN);
            testing_support::LimitFileSize(40960);
            const std::optional<CopyFailure> failure = CopyDatabaseFile(m_Source, m_Target);
            _exit(failure && (failure->systemError == EFBIG || failure->number == JetError::kDiskFull) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(TargetLeft());
    EXPECT_EQ(testing_support::IntegrityCheck(m_Source), "ok");
}

TEST_F(DatabaseCopyTest, AMissingOrDamagedSourceLeavesTheTargetAsItWas)
{
    dbtest::WriteFile(m_Folder.File("NOTES.MDB"), "plain text, no database");
    dbtest::WriteFile(m_Target, "an older file");
    struct Case {
        std::string source;
        int number;
    } cases[] = {{m_Folder.File("NOSUCH.MDB"), JetError::kFileNotFound},
                 {m_Folder.File("NOTES.MDB"), JetError::kUnrecognizedFormat}};
    for (const Case& c : cases) {
        const std::optional<CopyFailure> failure = CopyDatabaseFile(c.source, m_Target);
        ASSERT_TRUE(failure) << c.source;
        EXPECT_EQ(failure->number, c.number) << c.source;
        std::ifstream kept(m_Target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an older file") << c.source;
    }
}

} // namespace
