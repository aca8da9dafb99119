// Part files lie in folders other users write. What they plant beside a
// database (a journal naming a file elsewhere, a link or a FIFO under the
// database's or its journal's name) changes nothing outside the folder and
// never holds the station; a journal this program's own killed station left
// still rolls the file back.
#include "DbTestSupport.h"

#include "tests/support/FolderRights.h"
#include "tests/support/OtherUsers.h"
#include "tests/support/PlantedJournal.h"

#include <filesystem>
#include <sys/stat.h>
#include <sys/xattr.h>

using namespace platform::db;

namespace {

class GuardedVfsTest : public ::testing::Test {
protected:
    GuardedVfsTest()
    {
        Database::SetDefaultBusyTimeout(300);
        {
            Database db;
            db.Create(m_Part);
            db.Execute("CREATE TABLE [Bore ---- Line 2] ([N] LONG, [Note] TEXT(255))");
            for (int i = 1; i <= 60; ++i)
                db.Execute("INSERT INTO [Bore ---- Line 2] VALUES (" + std::to_string(i) + ", '" +
                           std::string(200, 'a') + "')");
        }
        m_Before = dbtest::FileBytes(m_Part);
        std::filesystem::create_directory(m_Elsewhere);
        dbtest::WriteFile(m_Victim, "configuration of another user\n");
    }
    ~GuardedVfsTest() override { Database::SetDefaultBusyTimeout(10000); }

    // The hot journal of a station killed while it changed a copy of the
    // Part file, whose notes it had set to 'planted' before: played into the
    // Part file, it would write the copy's pages there.
    std::string JournalOfAChangedCopy()
    {
        const std::string copy = m_Folder.File("COPY.MDB");
        std::filesystem::copy_file(m_Part, copy);
        {
            Database db;
            db.Open(copy);
            db.Execute("UPDATE [Bore ---- Line 2] SET [Note] = 'planted'");
        }
        return testing_support::KillStationWhileChanging(copy) ? copy + "-journal" : std::string();
    }

    std::vector<std::string> Notes(const std::string& path)
    {
        Database db;
        db.Open(path);
        return dbtest::Rows(db, "SELECT DISTINCT [Note] FROM [Bore ---- Line 2]");
    }

    dbtest::TempFolder m_Folder;
    std::string m_Part = m_Folder.File("SAMPLE.MDB");
    std::string m_Elsewhere = m_Folder.File("elsewhere");
    std::string m_Victim = m_Elsewhere + "/settings.conf";
    std::string m_Before;
};

TEST_F(GuardedVfsTest, AKilledStationsJournalStillRollsTheFileBack)
{
    ASSERT_TRUE(testing_support::KillStationWhileChanging(m_Part));
    ASSERT_TRUE(std::filesystem::exists(m_Part + "-journal"));
    ASSERT_NE(dbtest::FileBytes(m_Part), m_Before) << "the station had not spilled its change";

    EXPECT_EQ(Notes(m_Part), std::vector<std::string>{std::string(200, 'a')});
    EXPECT_FALSE(std::filesystem::exists(m_Part + "-journal"));
    EXPECT_EQ(testing_support::IntegrityCheck(m_Part), "ok");
    Database db;
    db.Open(m_Part);
    EXPECT_THROW(db.Execute("SELECT * FROM [Batch]"), DbException) << "the killed station's table stayed";
}

// A journal is planted beside each kind of database file this program opens
// (a Part file, the global database): it names a file outside the folder.
// The file it names stays, byte for byte; the database is read as it was.
TEST_F(GuardedVfsTest, APlantedJournalNamingAFileElsewhereDeletesNothing)
{
    for (const std::string name : {"SAMPLE.MDB", "GLOBAL$$.QDZ"}) {
        SCOPED_TRACE(name);
        const std::string target = m_Folder.File(name);
        if (name != "SAMPLE.MDB")
            std::filesystem::copy_file(m_Part, target);
        const std::string before = dbtest::FileBytes(target);
        ASSERT_TRUE(testing_support::PlantJournalNaming(target, m_Victim));
        {
            testing_support::ScopedModeBitsHold asAnyUser;
            EXPECT_EQ(Notes(target), std::vector<std::string>{std::string(200, 'a')});
        }
        EXPECT_EQ(dbtest::FileBytes(m_Victim), "configuration of another user\n");
        EXPECT_EQ(dbtest::FileBytes(target), before);
    }
}

// Another user, who may only read the Part file, plants the hot journal of
// a changed copy of it: played back, it would write that user's pages into
// the file. It is not played: the file is refused while it stands there and
// keeps its bytes.
TEST_F(GuardedVfsTest, AJournalOfAUserWhoMayNotWriteTheFileIsNotPlayed)
{
    if (!testing_support::CanSwitchUsers())
        GTEST_SKIP() << "a journal of another user needs two users, and only root makes them";
    namespace fs = std::filesystem;
    const std::string journal = JournalOfAChangedCopy();
    ASSERT_FALSE(journal.empty());
    fs::copy_file(journal, m_Part + "-journal");
    ASSERT_EQ(::chmod(m_Part.c_str(), 0644), 0);
    ASSERT_EQ(::chown((m_Part + "-journal").c_str(), 65534, 65534), 0);
    {
        testing_support::ScopedModeBitsHold asAnyUser;
        try {
            Notes(m_Part);
            ADD_FAILURE() << "the file was opened";
        } catch (const DbException& e) {
            EXPECT_STREQ(e.what(), ("The database engine cannot open the file '" + m_Part + "': its journal '"
                                    + m_Part + "-journal' was left by the user nobody, who may not change it. "
                                    "Do not delete the journal: if nobody changed the file, it is whole only "
                                    "with it. Ask the administrator to let nobody change the file, then open it "
                                    "again.")
                                       .c_str());
        }
    }
    EXPECT_EQ(dbtest::FileBytes(m_Part), m_Before);
    fs::remove(m_Part + "-journal");
    EXPECT_EQ(Notes(m_Part), std::vector<std::string>{std::string(200, 'a')});
}

// A user whose right to write the Part file comes from its access list
// alone is killed in the middle of a change: the station of the file's
// owner plays the journal back, and the file is whole.
TEST_F(GuardedVfsTest, AJournalOfAUserWhoMayWriteByTheAccessListIsPlayedBack)
{
    if (!testing_support::CanSwitchUsers())
        GTEST_SKIP() << "a journal of another user needs two users, and only root makes them";
    const testing_support::TestUser writer{41203, 41203};
    ASSERT_TRUE(testing_support::KillStationWhileChanging(m_Part));
    const std::string folder = std::filesystem::path(m_Part).parent_path().string();
    ASSERT_EQ(::chown(folder.c_str(), 0, testing_support::kSharedGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    // The station's own file, of a group the writer is not in.
    ASSERT_EQ(::chown(m_Part.c_str(), testing_support::kStationUser.uid, 41209), 0);
    ASSERT_EQ(::chmod(m_Part.c_str(), 0644), 0);
    ASSERT_TRUE(testing_support::GrantByAccessList(m_Part, writer.uid, 6)) << "no access lists here";
    // As the writer left it in the setgid folder, with umask 002.
    ASSERT_EQ(::chown((m_Part + "-journal").c_str(), writer.uid, testing_support::kSharedGroup), 0);
    ASSERT_EQ(::chmod((m_Part + "-journal").c_str(), 0664), 0);
    {
        const testing_support::ScopedUser station(testing_support::kStationUser);
        EXPECT_EQ(Notes(m_Part), std::vector<std::string>{std::string(200, 'a')});
    }
    EXPECT_FALSE(std::filesystem::exists(m_Part + "-journal"));
    EXPECT_EQ(testing_support::IntegrityCheck(m_Part), "ok");
}

// Users who may only read the Part file leave a journal beside it: a
// member of its group when its access list gives that group reading alone
// (the mode's group bits then show the list's mask), and a user of no group
// of the file whose journal took the file's group from a setgid folder.
// Neither journal is played: the file keeps its bytes.
TEST_F(GuardedVfsTest, AJournalOfAReaderIsNotPlayedWhateverItsGroupOrTheMaskShow)
{
    if (!testing_support::CanSwitchUsers())
        GTEST_SKIP() << "a journal of another user needs two users, and only root makes them";
    namespace fs = std::filesystem;
    const std::string folder = fs::path(m_Part).parent_path().string();
    const std::string journal = JournalOfAChangedCopy();
    ASSERT_FALSE(journal.empty());
    ASSERT_EQ(::chown(folder.c_str(), 0, testing_support::kSharedGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02777), 0);
    ASSERT_EQ(::chown(m_Part.c_str(), testing_support::kStationUser.uid, testing_support::kSharedGroup), 0);
    struct Case {
        const char* name;
        mode_t mode;
        bool accessList;
        uid_t uid;
    };
    for (const Case& c : {Case{"group member, group may only read", 0644, true, 41204},
                          Case{"no member, group taken from the folder", 0664, false, 41205}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(m_Part.c_str(), c.mode), 0);
        if (c.accessList) {
            ASSERT_TRUE(testing_support::GrantByAccessList(m_Part, 41203, 6)) << "no access lists here";
        }
        const pid_t planter = testing_support::RunAs({c.uid, c.accessList ? testing_support::kSharedGroup : c.uid},
                                                     002, [&] {
                                                         std::error_code error;
                                                         fs::copy_file(journal, m_Part + "-journal", error);
                                                         ::chmod((m_Part + "-journal").c_str(), 0666);
                                                         ::_exit(error ? 1 : 0);
                                                     });
        ASSERT_EQ(testing_support::WaitForChild(planter), 0);
        {
            const testing_support::ScopedUser station(testing_support::kStationUser);
            EXPECT_THROW(Notes(m_Part), DbException);
        }
        EXPECT_TRUE(dbtest::FileBytes(m_Part) == m_Before);
        fs::remove(m_Part + "-journal");
        ::removexattr(m_Part.c_str(), "system.posix_acl_access");
    }
}

// A link or a FIFO under the database's name or its journal's is refused at
// once, and the link's target is left as it was.
TEST_F(GuardedVfsTest, ALinkOrAFifoUnderTheFileOrItsJournalIsRefused)
{
    const std::string link = m_Folder.File("LINKED.MDB");
    std::filesystem::create_symlink(m_Part, link);
    EXPECT_THROW(Notes(link), DbException);

    const std::string fifo = m_Folder.File("FIFO.MDB");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    EXPECT_THROW(Notes(fifo), DbException);

    // The journal's name: a link to a file elsewhere, then a FIFO. The file
    // is not read past what stands there (it could be a journal to roll back).
    std::filesystem::create_symlink(m_Victim, m_Part + "-journal");
    EXPECT_THROW(Notes(m_Part), DbException);
    EXPECT_EQ(dbtest::FileBytes(m_Victim), "configuration of another user\n");
    std::filesystem::remove(m_Part + "-journal");
    ASSERT_EQ(::mkfifo((m_Part + "-journal").c_str(), 0666), 0);
    EXPECT_THROW(Notes(m_Part), DbException);
    std::filesystem::remove(m_Part + "-journal");
    EXPECT_EQ(dbtest::FileBytes(m_Part), m_Before);
    EXPECT_EQ(Notes(m_Part), std::vector<std::string>{std::string(200, 'a')});
}

} // namespace
