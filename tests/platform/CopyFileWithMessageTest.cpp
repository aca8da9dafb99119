#include "platform/os/CopyFileWithMessage.h"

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
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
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
    unsigned long m_Error = 99;
    QString m_Text = "untouched";
};

TEST_F(CopyFileWithMessageTest, AReadOnlyMasterGivesAWritableCopyReplacingTheOldFile)
{
    Write("MR$$97.QDZ", "master");
    QFile::setPermissions(Path("MR$$97.QDZ"), QFile::ReadOwner | QFile::ReadGroup);
    Write("Part.MDB", "older and longer contents");

    Copy("MR$$97.QDZ", "Part.MDB");

    EXPECT_EQ(m_Error, 0u);
    EXPECT_TRUE(m_Text.isEmpty());
    EXPECT_EQ(Read("Part.MDB"), QByteArray("master"));
    EXPECT_TRUE(QFile::permissions(Path("Part.MDB")) & QFile::WriteOwner);
}

TEST_F(CopyFileWithMessageTest, TheSourceIsFoundWhateverTheCaseOfItsName)
{
    Write("MR$$2000.QDZ", "master 2000");
    Copy("mr$$2000.qdz", "New.MDB");
    EXPECT_EQ(m_Error, 0u);
    EXPECT_EQ(Read("New.MDB"), QByteArray("master 2000"));
}

TEST_F(CopyFileWithMessageTest, RealFailuresComeBackInTheirWords)
{
    Write("MR$$97.QDZ", "master");
    Write("plain-file", "x");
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

TEST_F(CopyFileWithMessageTest, SystemErrorsMapToTheNumberedCodesAndTheirWords)
{
    struct Case {
        int errnoValue;
        unsigned long code;
        const char* text;
    } cases[] = {
        {ENOENT, 2, "File not found"},   {ENOTDIR, 3, "Path not found"},
        {EACCES, 5, "Access was denied"}, {EPERM, 5, "Access was denied"},
        {EROFS, 19, "Write Protected"},  {EIO, 29, "Write Fault"},
        {ENOSPC, 112, "Disk Full"},      {EMFILE, EMFILE, "Number 24"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CopyErrorCode(c.errnoValue), c.code) << c.errnoValue;
        EXPECT_EQ(platform::CopyErrorText(c.code), QString(c.text)) << c.errnoValue;
    }
    EXPECT_EQ(platform::CopyErrorText(32), QString("Sharing Violation"));
    EXPECT_EQ(platform::CopyErrorText(54), QString("Network Busy"));
}

} // namespace
