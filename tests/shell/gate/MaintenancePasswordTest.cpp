// The maintenance password of an installation: made from the secret its
// GLOBAL$$.QDZ keeps, the same in the program and in the support staff's
// tool, and a secret given once to every working folder.
#include "document/QuorinDoc.h"
#include "document/maintenance/MaintenancePassword.h"
#include "tests/support/GlobalFixture.h"

#include <QProcess>
#include <sys/stat.h>

namespace {

using global_test::GlobalFixture;

// HMAC-SHA-256 of the date under the secret 00 01 .. 0f, in base32, cut to
// ten characters, as any HMAC tool computes it.
TEST(DayPassword, IsTheBase32FormOfTheHmacOfTheDate)
{
    QByteArray secret;
    for (char b = 0; b < 16; ++b)
        secret += b;
    const struct {
        platform::LocalTime date;
        const char* password;
    } cases[] = {
        {{2026, 3, 9}, "LI2IIFOBIH"},
        {{2026, 3, 10}, "QISNCTTKLJ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maintenance::DayPassword(secret, c.date), c.password) << c.date.day;
}

class InstallationSecret : public GlobalFixture {
protected:
    InstallationSecret() { CopyDefaultGlobal(); }

    // What the support staff's tool prints for the working folder's file.
    QString ToolOutput(const QStringList& args, int* exitCode = nullptr) const
    {
        QProcess tool;
        tool.start(QUORIN_BINARY_DIR "/app/quorin-daypass", args);
        EXPECT_TRUE(tool.waitForFinished(10000));
        if (exitCode)
            *exitCode = tool.exitCode();
        return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    }
};

TEST_F(InstallationSecret, TheShippedFileHasNoneAndEachFolderGetsItsOwn)
{
    EXPECT_TRUE(maintenance::ReadSecret(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ").isEmpty());
    const QList<QStringList> passwordRows = Rows("SELECT * FROM [Passwords]");
    ASSERT_TRUE(maintenance::EnsureSecret(m_Path));
    const QByteArray secret = maintenance::ReadSecret(m_Path);
    EXPECT_EQ(secret.size(), 16);
    // A second call keeps it; another folder's copy gets another.
    ASSERT_TRUE(maintenance::EnsureSecret(m_Path));
    EXPECT_EQ(maintenance::ReadSecret(m_Path), secret);
    const QString other = m_Dir.filePath("other.QDZ");
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", other));
    ASSERT_TRUE(maintenance::EnsureSecret(other));
    EXPECT_NE(maintenance::ReadSecret(other), secret);
    // The rows of [Passwords], functions by position, stay as they were.
    EXPECT_EQ(Rows("SELECT * FROM [Passwords]"), passwordRows);
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

// The file holds the secret: its owner's alone from the first start on and
// after every save of the preferences, whatever mode a copy came with.
TEST_F(InstallationSecret, TheFileIsItsOwnersAloneOnceItHoldsTheSecret)
{
    const auto everyoneReads = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(m_Path, everyoneReads));
    ASSERT_TRUE(maintenance::EnsureSecret(m_Path));
    EXPECT_EQ(ModeOf(m_Path), 0600u);
    ASSERT_TRUE(QFile::setPermissions(m_Path, everyoneReads));
    CQuorinDoc doc;
    doc.WriteGlobalPreferences();
    EXPECT_EQ(ModeOf(m_Path), 0600u);
    EXPECT_EQ(maintenance::ReadSecret(m_Path).size(), 16);
}

// A first row that does not decode gave no password and one row more at
// every start: it is replaced in place, once.
TEST_F(InstallationSecret, ASecretThatDoesNotDecodeIsReplacedOnce)
{
    for (const char* stored : {"zz", "", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdeg"}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(maintenance::EnsureSecret(m_Path));
        Run({QString("UPDATE [Installation Secret] SET [Secret] = '%1'").arg(stored)});
        EXPECT_TRUE(maintenance::ReadSecret(m_Path).isEmpty());
        for (int start = 0; start < 3; ++start)
            ASSERT_TRUE(maintenance::EnsureSecret(m_Path));
        const QList<QStringList> rows = Rows("SELECT [Secret] FROM [Installation Secret]");
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(maintenance::ReadSecret(m_Path).toHex(), rows[0][0].toLatin1());
        EXPECT_EQ(maintenance::ReadSecret(m_Path).size(), 16);
    }
}

TEST_F(InstallationSecret, TheToolPrintsTheProgramsPasswordOfTheDay)
{
    ASSERT_TRUE(maintenance::EnsureSecret(m_Path));
    const QByteArray secret = maintenance::ReadSecret(m_Path);
    EXPECT_EQ(ToolOutput({m_Path, "2026-03-09"}), maintenance::DayPassword(secret, {2026, 3, 9}) + "\n");
    EXPECT_EQ(ToolOutput({m_Path, "2026-03-10"}), maintenance::DayPassword(secret, {2026, 3, 10}) + "\n");
    const QDate today = QDate::currentDate();
    EXPECT_EQ(ToolOutput({m_Path}),
              maintenance::DayPassword(secret, {today.year(), today.month(), today.day()}) + "\n");
}

TEST_F(InstallationSecret, TheToolSaysWhatIsWrong)
{
    const QString fresh = m_Dir.filePath("fresh.QDZ");
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", fresh));
    const struct {
        QStringList args;
        QString output;
    } cases[] = {
        {{}, "usage: quorin-daypass <path to GLOBAL$$.QDZ> [YYYY-MM-DD]\n"},
        {{m_Path, "9/3/2026"}, "usage: quorin-daypass <path to GLOBAL$$.QDZ> [YYYY-MM-DD]\n"},
        {{m_Dir.filePath("none.QDZ")}, "No such file: " + m_Dir.filePath("none.QDZ") + "\n"},
        {{fresh}, fresh + " has no installation secret yet: start Quorin once in its working folder.\n"},
    };
    for (const auto& c : cases) {
        int exitCode = 0;
        EXPECT_EQ(ToolOutput(c.args, &exitCode), c.output) << c.args.join(' ').toStdString();
        EXPECT_NE(exitCode, 0);
    }
}

} // namespace
