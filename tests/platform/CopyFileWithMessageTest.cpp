/*
 * Copies master files inside a temporary folder and checks the error code, its words and the files
 * left behind. The fixture makes small tagged databases, so a test can tell by the tag whose
 * contents a file holds. Copy stores its outcome in the fixture's error and text members, which
 * the tests read straight after each call. Failures are provoked for real, with missing paths, a
 * locked master, a file that is no database and a limit on file size, while the mapping from
 * system errors is checked directly.
 */
#include "platform/os/CopyFileWithMessage.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/support/WritingStation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

class CopyFileWithMessageTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A database file holding `tag` in its one row.
    void MakeDatabase(const QString& name, const QString& tag) const
    {
        platform::db::Database db;
        db.Create(Path(name).toStdString());
        db.Execute("CREATE TABLE [Tag] ([Text] TEXT(50))");
        db.Execute("INSERT INTO [Tag] VALUES ('" + tag.toStdString() + "')");
    }
    // The tag of a database file made by MakeDatabase.
    QString Tag(const QString& name) const
    {
        platform::db::Database db;
        db.Open(Path(name).toStdString());
        platform::db::Recordset rs(db);
        rs.Open("SELECT [Text] FROM [Tag]");
        return QString::fromStdString(rs.GetText(0));
    }
    // Sorted by name, so that a test can compare the whole folder with a fixed list and notice a
    // file left behind.
    QStringList Files() const { return QDir(m_Dir.path()).entryList(QDir::Files, QDir::Name); }
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Copy(const QString& from, const QString& to)
    {
        CopyFileWithMessage(Path(from), Path(to), &m_Error, &m_Text);
    }
    QTemporaryDir m_Dir;
    // Neither starting value is a result of success, so a copy that forgets to set the code or the
    // text is noticed.
    unsigned long m_Error = 99;
    QString m_Text = "untouched";
};

TEST_F(CopyFileWithMessageTest, AReadOnlyMasterGivesAWritableCopyReplacingTheOldFile)
{
    MakeDatabase("MR$$97.QDZ", "master");
    // The copy must not inherit this mode, or the new Part file could not be written to.
    QFile::setPermissions(Path("MR$$97.QDZ"), QFile::ReadOwner | QFile::ReadGroup);
    Write("Part.MDB", "older and longer contents");

    Copy("MR$$97.QDZ", "Part.MDB");

    EXPECT_EQ(m_Error, 0u);
    EXPECT_TRUE(m_Text.isEmpty());
    EXPECT_EQ(Tag("Part.MDB"), "master");
    EXPECT_TRUE(QFile::permissions(Path("Part.MDB")) & QFile::WriteOwner);
}

TEST_F(CopyFileWithMessageTest, TheSourceIsFoundWhateverTheCaseOfItsName)
{
    MakeDatabase("MR$$2000.QDZ", "master 2000");
    Copy("mr$$2000.qdz", "New.MDB");
    EXPECT_EQ(m_Error, 0u);
    EXPECT_EQ(Tag("New.MDB"), "master 2000");
}

TEST_F(CopyFileWithMessageTest, RealFailuresComeBackInTheirWords)
{
    MakeDatabase("MR$$97.QDZ", "master");
    Write("plain-file", "x");
    // Code 2 is for a missing source and code 3 for a target folder that cannot be reached,
    // whether it is absent or a plain file stands in its place.
    struct Case {
        QString from, to;
        unsigned long code;
        QString text;
    } cases[] = {
        {"missing.QDZ", "Part.MDB", 2, "File not found"},
        {"MR$$97.QDZ", "no such folder/Part.MDB", 3, "Path not found"},
        {"MR$$97.QDZ", "plain-file/Part.MDB", 3, "Path not found"},
    };
    for (const Case& c : cases) {
        Copy(c.from, c.to);
        EXPECT_EQ(m_Error, c.code) << c.from.toStdString() << " -> " << c.to.toStdString();
        EXPECT_EQ(m_Text, c.text) << c.from.toStdString() << " -> " << c.to.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("Part.MDB")));
}

// A master another station holds locked past the wait, a full disk and a
// file that is no database: each named, nothing left at the target.
TEST_F(CopyFileWithMessageTest, ALockedMasterAFullDiskAndADamagedMasterLeaveNoCopy)
{
    // The default applies to the whole process. It is lowered so that the copy gives up while the
    // writer still holds the master, and put back before the checks so that later opens wait as
    // usual.
    platform::db::Database::SetDefaultBusyTimeout(300);
    MakeDatabase("MR$$97.QDZ", "master");
    {
        testing_support::WritingStation writer(Path("MR$$97.QDZ").toStdString(), 10,
                                               testing_support::LargeBatch(), 20000);
        // Copying before the writer is ready could find the master unlocked and succeed.
        ASSERT_TRUE(writer.Ready());
        Copy("MR$$97.QDZ", "Part.MDB");
    }
    platform::db::Database::SetDefaultBusyTimeout(10000);
    EXPECT_EQ(m_Error, 33u);
    EXPECT_EQ(m_Text, "Locking Violation");
    // The writer's unfinished save is rolled back by the next open.
    EXPECT_EQ(Tag("MR$$97.QDZ"), "master");
    EXPECT_EQ(Files(), QStringList{"MR$$97.QDZ"});

    Write("NOTES.QDZ", "plain text, no database");
    Copy("NOTES.QDZ", "Part.MDB");
    EXPECT_EQ(m_Error, 3343u);
    EXPECT_EQ(m_Text, "Unrecognized database format '" + Path("NOTES.QDZ") + "'.");
    EXPECT_EQ(Files(), (QStringList{"MR$$97.QDZ", "NOTES.QDZ"}));

    MakeDatabase("BIG.QDZ", QString(40, 'x'));
    {
        platform::db::Database db;
        db.Open(Path("BIG.QDZ").toStdString());
        db.Execute("CREATE TABLE [Pad] ([Text] MEMO)");
        // The padding alone is 40 * 1000 = 40000 bytes; with the rest of the database the file is
        // meant to pass the 40960-byte limit set below.
        for (int i = 0; i < 40; ++i)
            db.Execute("INSERT INTO [Pad] VALUES ('" + std::string(1000, 'p') + "')");
    }
    const QString results = Path("results.txt");
    // The statement runs in a child process, so the size limit ends with it and does not touch the
    // later tests. The child's m_Error and m_Text are lost to this process too, which is why they
    // come back through results.txt.
    EXPECT_EXIT(
        {
            testing_support::LimitFileSize(40960);
            Copy("BIG.QDZ", "Part.MDB");
            QFile out(results);
            _exit(out.open(QIODevice::WriteOnly) && out.write(QString("%1 %2").arg(m_Error).arg(m_Text).toUtf8()) > 0 && out.flush()
                      ? 0
                      : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Read("results.txt"), "112 Disk Full");
    EXPECT_EQ(Files(), (QStringList{"BIG.QDZ", "MR$$97.QDZ", "NOTES.QDZ", "results.txt"}));
}

TEST_F(CopyFileWithMessageTest, SystemErrorsMapToTheNumberedCodesAndTheirWords)
{
    // Several system errors may share one code, as EACCES and EPERM do with 5. One without a code
    // of its own keeps its number and is worded by it: EMFILE is 24 and gives "Number 24".
    struct Case {
        int errnoValue;
        unsigned long code;
        const char* text;
    } cases[] = {
        {ENOENT, 2, "File not found"},   {ENOTDIR, 3, "Path not found"},
        {EACCES, 5, "Access was denied"}, {EPERM, 5, "Access was denied"},
        {EROFS, 19, "Write Protected"},  {EIO, 29, "Write Fault"},
        {ENOSPC, 112, "Disk Full"},      {EMFILE, EMFILE, "Number 24"},
        {ENAMETOOLONG, 206, "File name too long"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CopyErrorCode(c.errnoValue), c.code) << c.errnoValue;
        EXPECT_EQ(platform::CopyErrorText(c.code), QString(c.text)) << c.errnoValue;
    }
    EXPECT_EQ(platform::CopyErrorText(32), QString("Sharing Violation"));
    EXPECT_EQ(platform::CopyErrorText(54), QString("Network Busy"));
}

} // namespace
