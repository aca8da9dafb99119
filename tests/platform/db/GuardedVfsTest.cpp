// Part files lie in folders other users write. What they plant beside a
// database (a journal naming a file elsewhere, a link or a FIFO under the
// database's or its journal's name) changes nothing outside the folder and
// never holds the station; a journal this program's own killed station left
// still rolls the file back.
#include "DbTestSupport.h"

#include "tests/support/FolderRights.h"
#include "tests/support/WritingStation.h"

#include <filesystem>
#include <sys/stat.h>

using namespace platform::db;

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

std::string BigEndian(std::uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The record by which a journal names the list of a multi-file commit: the
// engine, rolling the journal back, deletes the file it names.
std::string SuperJournalRecord(const std::string& name)
{
    std::uint32_t sum = 0;
    for (char c : name)
        sum += std::uint32_t(c);
    return BigEndian(0) + name + BigEndian(std::uint32_t(name.size())) + BigEndian(sum)
           + std::string(reinterpret_cast<const char*>(kJournalMagic), 8);
}

class GuardedVfsTest : public ::testing::Test {
protected:
    GuardedVfsTest()
    {
        Database::SetDefaultBusyTimeout(300);
        for (const std::string& path : {m_Part, m_Spare}) {
            Database db;
            db.Create(path);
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

    // Leaves the hot journal of a station killed in the middle of a change
    // that it had already spilled into `path`.
    static void KillStationWhileChanging(const std::string& path)
    {
        testing_support::WritingStation station(path, 2, {"UPDATE [Bore ---- Line 2] SET [Note] = 'changed'"}, 1);
        ASSERT_TRUE(station.Ready());
    }

    std::vector<std::string> Notes(const std::string& path)
    {
        Database db;
        db.Open(path);
        return dbtest::Rows(db, "SELECT DISTINCT [Note] FROM [Bore ---- Line 2]");
    }

    dbtest::TempFolder m_Folder;
    std::string m_Part = m_Folder.File("SAMPLE.MDB");
    std::string m_Spare = m_Folder.File("SPARE.MDB");
    std::string m_Elsewhere = m_Folder.File("elsewhere");
    std::string m_Victim = m_Elsewhere + "/settings.conf";
    std::string m_Before;
};

TEST_F(GuardedVfsTest, AKilledStationsJournalStillRollsTheFileBack)
{
    KillStationWhileChanging(m_Part);
    ASSERT_TRUE(std::filesystem::exists(m_Part + "-journal"));
    ASSERT_NE(dbtest::FileBytes(m_Part), m_Before) << "the station had not spilled its change";

    EXPECT_EQ(Notes(m_Part), std::vector<std::string>{std::string(200, 'a')});
    EXPECT_FALSE(std::filesystem::exists(m_Part + "-journal"));
}

// A journal is planted beside each kind of database file this program opens
// (a Part file, the global database): it names a file outside the folder.
TEST_F(GuardedVfsTest, APlantedJournalNamingAFileElsewhereDeletesNothing)
{
    for (const std::string name : {"SAMPLE.MDB", "GLOBAL$$.QDZ"}) {
        SCOPED_TRACE(name);
        const std::string target = m_Folder.File(name);
        if (name != "SAMPLE.MDB")
            std::filesystem::copy_file(m_Part, target);
        // A genuine hot journal of another copy of the same file, with the record added.
        std::filesystem::copy_file(m_Part, m_Spare + ".copy", std::filesystem::copy_options::overwrite_existing);
        KillStationWhileChanging(m_Spare + ".copy");
        const std::string journal = dbtest::FileBytes(m_Spare + ".copy-journal");
        ASSERT_FALSE(journal.empty());
        std::filesystem::remove(m_Spare + ".copy-journal");
        dbtest::WriteFile(target + "-journal", journal + SuperJournalRecord(m_Victim));

        {
            testing_support::ScopedModeBitsHold asAnyUser;
            EXPECT_EQ(Notes(target), std::vector<std::string>{std::string(200, 'a')});
        }
        EXPECT_EQ(dbtest::FileBytes(m_Victim), "configuration of another user\n");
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

    // The journal's name: a link to a file elsewhere, then a FIFO.
    std::filesystem::create_symlink(m_Victim, m_Part + "-journal");
    {
        Database db;
        db.Open(m_Part);
        EXPECT_THROW(db.Execute("UPDATE [Bore ---- Line 2] SET [Note] = 'changed'"), DbException);
    }
    EXPECT_EQ(dbtest::FileBytes(m_Victim), "configuration of another user\n");
    std::filesystem::remove(m_Part + "-journal");
    ASSERT_EQ(::mkfifo((m_Part + "-journal").c_str(), 0666), 0);
    {
        Database db;
        db.Open(m_Part);
        EXPECT_THROW(db.Execute("UPDATE [Bore ---- Line 2] SET [Note] = 'changed'"), DbException);
    }
    std::filesystem::remove(m_Part + "-journal");
    EXPECT_EQ(dbtest::FileBytes(m_Part), m_Before);
}

} // namespace
