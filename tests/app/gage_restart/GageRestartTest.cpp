// The program as a user starts it, taking FILEDATA.TXT under
// FILEDATADONE=DELETE, ended by SIGKILL or SIGTERM in the middle of the
// file and started again: every reading of the file is stored exactly once.
#include "document/QuorinDoc.h"
#include "platform/dde/DdeSampleServer.h"
#include "tests/support/PartFiles.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using testing_support::PrivateBus;
using testing_support::PumpUntil;

namespace {

const QString kKey = "Diameter ---- Stamping";
constexpr int kSgSize = 3;
// 90 readings fill exactly 30 subgroups of 3. A count that is no multiple of kSgSize would leave
// readings over that fill no subgroup, and the waits and the final comparison expect all of them
// in the table.
constexpr int kReadings = 90;

// The parameter is the signal that ends the first run. Both runs share one folder and one bus, so
// the second start finds the files as the first run left them.
class GageRestartTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_Bus.Address().isEmpty()) << "no dbus-daemon";
        for (const char* name : {"GLOBAL$$.QDZ", "MR$$97.QDZ", "MR$$2000.QDZ"})
            ASSERT_TRUE(QFile::copy(QString(QUORIN_BINARY_DIR "/defaults/") + name, m_Folder.filePath(name)));
        platform::db::Database global;
        global.Open(m_Folder.filePath("GLOBAL$$.QDZ").toStdString());
        global.Execute("UPDATE [Global Preferences] SET [Special Options]='FILETIMER=ON,FILEDATADONE=DELETE', "
                       "[System Options]='FILETIMER=ON,FILEDATADONE=DELETE'");
        global.Close();
        partfiles::CreatePartFile(PartPath(), "PN101");
        partfiles::Characteristic c(kKey);
        c.commPort = 7;
        c.sgSize = kSgSize;
        partfiles::AddCharacteristic(PartPath(), c);
        // Each line of the file is a bare number, so no gage ID is set and the value is read from
        // the first character. The longest reading, "90", fits easily in the 6 characters.
        partfiles::RunSql(PartPath(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', "
                                       "[Gage-ID] = '', [Gage-IDPos] = 0, [Gage-SPos] = 1, [Gage-SBytes] = 6"});
    }
    void TearDown() override
    {
        // A failed ASSERT can leave the program running. It is ended here, before the members go
        // and the temporary folder is removed under it.
        if (m_Program.state() != QProcess::NotRunning) {
            m_Program.kill();
            m_Program.waitForFinished(10000);
        }
    }

    // The boxes the program showed, as its prompt log has them.
    QString Prompts() const
    {
        // A log that was never written reads as an empty string, the same as no boxes shown.
        QFile log(File("prompts.txt"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QString PartPath() const { return m_Folder.filePath("pn101.mdb"); }
    QString File(const char* name) const { return m_Folder.filePath(name); }

    // Starts the program on the characteristic; true once start-up is over
    // (the sample service is on the bus).
    bool Start()
    {
        QProcessEnvironment env = m_Bus.ChildEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", m_Folder.path());
        env.insert("QUORIN_PROMPT_ANSWERS", "");
        env.insert("QUORIN_PROMPT_LOG", File("prompts.txt"));
        m_Program.setProcessEnvironment(env);
        m_Program.setWorkingDirectory(m_Folder.path());
        // One QProcess serves both runs, so the first must have finished before this is called
        // again.
        m_Program.start(QUORIN_BINARY_DIR "/app/quorin", {"/FILE=" + m_Folder.filePath("pn101") + ";Diameter;Stamping;"});
        QDBusConnection client = m_Bus.Connect();
        return PumpUntil([&] { return client.interface()->isServiceRegistered(CDdeSampleServer::kBusName).value(); },
                         testing_support::kBusWaitMs);
    }

    // The samples stored so far, oldest first; nothing while the program
    // holds the file.
    std::optional<QList<double>> Stored() const
    {
        // The file is opened anew on each call and closed on return, so polling doesn't hold it
        // against the program. A failed open or query gives nullopt, which differs from an empty
        // table.
        try {
            platform::db::Database file;
            file.Open(PartPath().toStdString());
            platform::db::Recordset rs(file);
            QString columns;
            for (int i = 1; i <= kSgSize; ++i)
                columns += QString(i > 1 ? ", " : "") + "[Sample " + QString::number(i) + "]";
            rs.Open(("SELECT " + columns + " FROM [" + StoredTableName(kKey) + "] ORDER BY [Date], [Time]").toStdString());
            QList<double> samples;
            for (; !rs.IsEOF(); rs.MoveNext())
                for (int i = 0; i < kSgSize; ++i)
                    samples << rs.GetDouble(i);
            return samples;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // Counts samples, not subgroups. A file that can't be read counts as 0, so a polling caller
    // simply tries again.
    qsizetype StoredCount() const { return Stored().value_or(QList<double>()).size(); }

    PrivateBus m_Bus;
    QTemporaryDir m_Folder;
    QProcess m_Program;
};

TEST_P(GageRestartTest, EveryReadingIsStoredExactlyOnceAcrossTheEndAndTheNextStart)
{
    const int signal = GetParam();
    ASSERT_TRUE(Start());
    QByteArray lines;
    QList<double> expected;
    // The readings 1 to 90 are all different and rising, so a lost, doubled or misplaced one shows
    // up in the comparison.
    for (int i = 1; i <= kReadings; ++i) {
        lines += QByteArray::number(i) + "\r\n";
        expected << i;
    }
    {
        QFile file(File("FILEDATA.TXT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
    }
    // Waits for 12 stored samples, that is 4 of the 30 subgroups, so that the signal lands with
    // most of the file still to be taken.
    ASSERT_TRUE(PumpUntil([&] { return StoredCount() >= 4 * kSgSize; }, testing_support::kBusWaitMs))
        << qPrintable(Prompts()) << qPrintable(QDir(m_Folder.path()).entryList().join(' ')) << "\n"
        << (m_Program.state() == QProcess::Running ? "running" : "ended") << "\n"
        << m_Program.readAllStandardError().right(4000).toStdString();
    ::kill(pid_t(m_Program.processId()), signal);
    ASSERT_TRUE(m_Program.waitForFinished(testing_support::kBusWaitMs));
    // SIGKILL can't be handled and QProcess reports it as a crash, so a normal exit is expected of
    // SIGTERM alone.
    if (signal == SIGTERM) {
        // It ended after the subgroup under way, not after the whole file.
        EXPECT_EQ(m_Program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_Program.exitCode(), 0);
        EXPECT_LT(StoredCount(), kReadings);
    }
    // Readings not yet stored must outlive the first run in this file, since the test doesn't
    // write them again.
    EXPECT_TRUE(QFile::exists(File("FILEDATA.TAKING")));

    ASSERT_TRUE(Start());
    EXPECT_TRUE(PumpUntil([&] { return !QFile::exists(File("FILEDATA.TAKING")) && StoredCount() >= kReadings; },
                          testing_support::kBusWaitMs));
    // The program is ended before the table is compared: while it holds the file, Stored() gives
    // nullopt, which never equals the expected list.
    m_Program.terminate();
    m_Program.waitForFinished(testing_support::kBusWaitMs);
    EXPECT_EQ(Stored(), expected);
    EXPECT_FALSE(QFile::exists(File("FILEDATA.TAKING")));
    EXPECT_FALSE(QFile::exists(File("FILEDATA.TAKEN")));
    EXPECT_EQ(Prompts(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, GageRestartTest, ::testing::Values(SIGKILL, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names must be unique within the suite. A third signal would also
                             // come out as "Term" and needs its own name here.
                             return std::string(info.param == SIGKILL ? "Kill" : "Term");
                         });

} // namespace
