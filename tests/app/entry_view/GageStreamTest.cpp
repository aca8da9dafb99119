// Gages that send faster than the station takes: a gage in a child process
// that never stops, beside FILEDATA.TXT, and a burst for two characteristics
// on one port. The station goes on serving its windows, its other input and
// the signals, and what it stores is whole and in order.
#include "entry/gage/CommManagerDlg.h"
#include "platform/ui/EndOnSignals.h"
#include "tests/app/entry_view/GageFormFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/QueuedKeys.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::PseudoTerminal;
using testing_support::PumpUntil;
using testing_support::ScopedCommDevice;

namespace {

const QString kFileKey = "LENGTH ---- STAMPING";

// A gage in a child process that sends `record` without pause until it is
// ended.
class StreamingGage {
public:
    StreamingGage(int fd, const QByteArray& record)
    {
        m_Pid = fork();
        if (m_Pid != 0)
            return;
        for (;;)
            if (write(fd, record.constData(), std::size_t(record.size())) < 0 && errno != EINTR && errno != EAGAIN)
                _exit(0);
    }
    ~StreamingGage()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    StreamingGage(const StreamingGage&) = delete;
    StreamingGage& operator=(const StreamingGage&) = delete;

private:
    pid_t m_Pid = -1;
};

// What the process may grow by over the stream: the readings stored and
// the chart's subgroups, never what the gage sent. AddressSanitizer holds
// freed memory back (256 MB by default) and shadows what is used.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kGrowthKiB = (40 + 280) * 1024;
#else
constexpr long kGrowthKiB = 40 * 1024;
#endif

// Resident memory of this process in KiB.
long ResidentKiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

class GageStreamTest : public entrytest::GageFormTest {
protected:
    GageStreamTest() : GageFormTest(1)
    {
        m_App.m_WorkingFolder = m_Dir.path();
        m_App.m_SpecialOptions = "FILETIMER=ON";
        m_App.m_KenoviewMode = "DISABLED";
    }

    // Adds a characteristic on `port` beside the first one.
    void AddCharacteristic(const QString& key, int port)
    {
        partfiles::Characteristic c(key);
        c.commPort = port;
        partfiles::AddCharacteristic(Path(), c, partfiles::kShiftOnly);
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', [Gage-ID] = '', "
                                   "[Gage-IDPos] = 0, [Gage-SPos] = 1, [Gage-SBytes] = 6, [Comm Handshaking] = 0"});
    }

    // The entry form of `key`, opened with its Part file, and a chart beside it.
    CSgrpView* OpenWithChart(const QString& key)
    {
        CQuorinDoc* doc = m_App.OpenDocumentByName(m_Dir.filePath("PN101") + "," + key);
        if (!doc)
            return nullptr;
        Settle();
        CSgrpView* form = nullptr;
        for (CView* view : doc->Views())
            if (auto* entry = dynamic_cast<CSgrpView*>(view))
                form = entry;
        OpenChart(doc);
        Settle();
        return form;
    }

    QStringList RowsOf(const QString& key) const { return StoredRows(Path(), key); }

    PseudoTerminal m_Gage;
    ScopedCommDevice m_Device{1, m_Gage.Path()};
};

// For 20 s of the clock the gage sends without a pause. A command of the
// menu by its accelerator still runs at once, FILEDATA.TXT is taken, the gage is
// told too fast with the count of what was refused, memory stays bounded,
// and SIGTERM ends the station's run.
TEST_F(GageStreamTest, AGageThatNeverStopsLeavesTheStationItsMenusItsFileAndItsEnd)
{
    AddCharacteristic(kFileKey, 7);
    CSgrpView* serialForm = OpenWithChart(kKey);
    CSgrpView* fileForm = OpenWithChart(kFileKey);
    ASSERT_TRUE(serialForm && fileForm);
    ASSERT_TRUE(serialForm->m_bNewSubgroup && fileForm->m_bNewSubgroup);
    {
        QFile file(m_Dir.filePath("FILEDATA.TXT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("1.5\r\n").repeated(10));
    }
    int refused = 0;
    QObject::connect(&m_App.m_CommManager.CommCtrl(1), &platform::CCMSCommCtrl::TooFast,
                     [&](int count, bool) { refused = std::max(refused, count); });

    constexpr int kStepMs = 100;
    const std::int64_t start = m_Clock.TickMs();
    auto now = [&] { return int(m_Clock.TickMs() - start); };
    QEventLoop run;
    int commandAt = -1, postedAt = -1, signalAt = -1, endedAt = -1;
    long residentAtStart = 0, residentMost = 0;
    // File > Open by its accelerator: its file dialog is cancelled.
    m_Modals.Then([&](QDialog& d) {
        commandAt = now();
        EXPECT_EQ(d.windowTitle(), "Select the Part File that you wish to Open ...");
        return testing_support::PressAndResult(d, 2);
    });
    const platform::EndOnSignals endOnSignals([&] {
        endedAt = now();
        m_App.m_CommManager.m_InputStopped = true;
        run.exit(0);
    });
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        m_Clock.Advance(kStepMs);
        const int t = now();
        if (t % 2000 == 0)
            m_App.m_CommManager.CommProcess(7, {});
        if (t == 2000)
            residentAtStart = ResidentKiB();
        residentMost = std::max(residentMost, ResidentKiB());
        if (t == 5000) {
            postedAt = t;
            testing_support::QueueKey(m_Frame.windowHandle(), Qt::Key_O, Qt::ControlModifier);
        }
        if (t == 20000) {
            signalAt = t;
            ::raise(SIGTERM);
        }
        if (t >= 30000)
            run.exit(1);
    });
    {
        StreamingGage gage(m_Gage.GageEnd(), "12.345\r\n");
        ticker.start();
        EXPECT_EQ(run.exec(), 0);
        ticker.stop();
    }
    ASSERT_GE(commandAt, 0);
    EXPECT_LE(commandAt - postedAt, 500);
    ASSERT_GE(endedAt, 0);
    EXPECT_LE(endedAt - signalAt, 1000);
    EXPECT_EQ(RowsOf(kFileKey).size(), 2);
    const QStringList stored = RowsOf(kKey);
    EXPECT_GT(stored.size(), 10);
    for (const QString& row : stored)
        EXPECT_TRUE(row.contains(QStringList(5, "12.345").join(' '))) << qPrintable(row);
    EXPECT_GT(refused, 0);
    EXPECT_LT(residentMost - residentAtStart, kGrowthKiB);
}

// A burst that fits what may wait, for two characteristics on one port, each
// with its chart and form: every record is stored, whole and in order.
TEST_F(GageStreamTest, ABurstForTwoFormsOnOnePortIsStoredWholeAndInOrder)
{
    const QString second = "WIDTH ---- STAMPING";
    AddCharacteristic(second, 1);
    partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [Gage-ID] = 'GAGE001', [Gage-IDPos] = 1, "
                               "[Gage-SPos] = 9, [Gage-SBytes] = 7",
                               "UPDATE [_QDZ2_Char Descriptions] SET [Gage-ID] = 'GAGE002' WHERE "
                               "[Characteristic ---- Dept/Process] = '" + second + "'"});
    CSgrpView* first = OpenWithChart(kKey);
    CSgrpView* other = OpenWithChart(second);
    ASSERT_TRUE(first && other);
    // Readings in thousandths, each one different.
    QByteArray burst;
    QList<int> expected[2];
    for (int i = 0; i < 200; ++i) {
        const int gage = i % 2;
        burst += QString::asprintf("GAGE00%d %07.3f\r\n", gage + 1, 10.0 + i * 0.001).toLatin1();
        expected[gage] << 10000 + i;
    }
    ASSERT_LT(burst.size(), platform::CCMSCommCtrl::kInBufferBytes);
    m_Gage.Send(burst);
    ASSERT_TRUE(PumpUntil([&] { return RowsOf(kKey).size() == 20 && RowsOf(second).size() == 20; }, 60000))
        << RowsOf(kKey).size() << " " << RowsOf(second).size();
    const QString keys[2] = {kKey, second};
    for (int gage = 0; gage < 2; ++gage) {
        QList<int> samples;
        for (const QString& row : RowsOf(keys[gage]))
            for (const QString& sample : row.split(' ').mid(2, 5))
                samples << qRound(sample.toDouble() * 1000);
        EXPECT_EQ(samples, expected[gage]) << gage;
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

} // namespace
