// A station taking a serial gage on the program's own clock, two
// characteristics on one port (gage IDs GAGE001 and GAGE002), each with its
// chart and entry form open:
// - records a second: a burst of 200 records (40 subgroups of 5) from the
//   gage, taken until the last subgroup is stored; the time per stored
//   subgroup with none stored before and with 8,000 stored, whose times run
//   ahead of the clock as a fast gage leaves them;
// - the File menu's opening (Alt+F) 1 s after the gage began to send at the
//   line rate of 9600 baud (17-byte records, 56 a second, for 6 s), with
//   none and with 8,000 subgroups stored.
#include "bench/shell/BenchFrame.h"
#include "bench/support/Peers.h"
#include "document/QuorinDoc.h"
#include "entry/gage/GageDeliveryImpl.h"
#include "platform/os/Clock.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"
#include "tests/support/PartFiles.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/QueuedKeys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

const QString kKeys[2] = {"Bore ---- Gage", "Width ---- Gage"};
constexpr int kBurstRecords = 200;
constexpr int kSgSize = 5;

QByteArray Record(int i)
{
    return QString::asprintf("GAGE00%d %07.3f\r\n", i % 2 + 1, 10.0 + (i % 997) * 0.001).toLatin1();
}

// A pseudo-terminal whose far end a child process may write.
struct Line {
    Line()
    {
        openpty(&far, &near, nullptr, nullptr, nullptr);
        termios raw{};
        tcgetattr(near, &raw);
        cfmakeraw(&raw);
        tcsetattr(near, TCSANOW, &raw);
        path = QString::fromLocal8Bit(ttyname(near));
    }
    ~Line()
    {
        close(far);
        close(near);
    }
    int far = -1, near = -1;
    QString path;
};

// A gage at 9600 baud for `seconds`, in a child process that only writes.
pid_t SendAtLineRate(int fd, int seconds)
{
    const int records = seconds * 56;
    QByteArray stream;
    for (int i = 0; i < records; ++i)
        stream += Record(i);
    const std::size_t length = std::size_t(Record(0).size());
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (int i = 0; i < records; ++i) {
        if (write(fd, stream.constData() + std::size_t(i) * length, length) < 0)
            break;
        const timespec gap{0, 17'700'000};
        nanosleep(&gap, nullptr);
    }
    _exit(0);
}

// The station: a Part file with both characteristics on port 1, `stored`
// subgroups of each in consecutive seconds from now on, and both opened
// with a chart beside the entry form.
class Station {
public:
    explicit Station(int stored)
    {
        m_App.m_CommManager.SetGageDelivery(&m_Delivery);
        m_Bench.Show();
        const QString file = m_Dir.filePath("GAGE.MDB");
        partfiles::CreatePartFile(file, "G-1");
        QStringList sql;
        const platform::LocalTime now = platform::Clock::Instance().Now();
        for (int k = 0; k < 2; ++k) {
            partfiles::Characteristic c{kKeys[k]};
            c.commPort = 1;
            c.style = 4;
            partfiles::AddCharacteristic(file, c);
            sql << QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', [Gage-ID] = 'GAGE00%1', "
                           "[Gage-IDPos] = 1, [Gage-SPos] = 9, [Gage-SBytes] = 7, [Comm Handshaking] = 0, "
                           "[Comm Parms] = '9600,n,8,1' WHERE [Characteristic ---- Dept/Process] = '%2'")
                       .arg(k + 1)
                       .arg(kKeys[k]);
            for (int i = 0; i < stored; ++i) {
                const int second = now.hour * 3600 + now.minute * 60 + now.second + i;
                sql << partfiles::SubgroupInsert(
                    kKeys[k], QString::asprintf("%d/%d/%d", now.month, now.day, now.year),
                    QString::asprintf("%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60),
                    {"10.1", "10.2", "10.3", "10.4", "10.5"}, "A");
            }
        }
        partfiles::RunSql(file, sql);
        for (int k = 0; k < 2; ++k) {
            m_Docs[k] = m_App.OpenDocumentByName(m_Dir.filePath("GAGE") + "," + kKeys[k]);
            QCoreApplication::processEvents();
            if (CmyMDIChildWnd* chart = m_Docs[k] ? m_Frame.CreateChildFrame(&m_Bench.chart, m_Docs[k]) : nullptr)
                m_Frame.InitialUpdateFrame(chart, true);
            QCoreApplication::processEvents();
        }
    }
    ~Station()
    {
        m_Frame.MdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool Ready() const { return m_Docs[0] && m_Docs[1]; }
    int Stored() const { return m_Docs[0]->m_TotalSgs + m_Docs[1]->m_TotalSgs; }

    // Runs the event loop until `done` or `ms` went by: false on the latter.
    static bool RunUntil(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    QMenu* FileMenu() const { return m_Frame.menuBar()->actions().value(0) ? m_Frame.menuBar()->actions()[0]->menu() : nullptr; }

    Line m_Line;
    testing_support::ScopedCommDevice m_Device{1, m_Line.path};
    QTemporaryDir m_Dir;
    BenchFrame m_Bench;
    CQuorinApp& m_App = m_Bench.app;
    CInitFrame& m_Frame = m_Bench.frame;
    GageDeliveryImpl m_Delivery{m_App.m_CommManager};
    CQuorinDoc* m_Docs[2] = {nullptr, nullptr};
};

void BM_GageBurstTwoChartsTwoForms(benchmark::State& state)
{
    Station station(int(state.range(0)));
    if (!station.Ready()) {
        state.SkipWithError("the characteristics did not open");
        return;
    }
    QByteArray burst;
    for (int i = 0; i < kBurstRecords; ++i)
        burst += Record(i);
    double seconds = 0.0;
    for (auto _ : state) {
        const int target = station.Stored() + kBurstRecords / kSgSize;
        QElapsedTimer took;
        took.start();
        if (write(station.m_Line.far, burst.constData(), std::size_t(burst.size())) != burst.size()
            || !Station::RunUntil([&] { return station.Stored() >= target; }, 120000)) {
            state.SkipWithError("the burst was not stored");
            return;
        }
        seconds += took.nsecsElapsed() / 1e9;
    }
    state.counters["records_per_s"] = double(state.iterations()) * kBurstRecords / seconds;
    state.counters["ms_per_subgroup"] = seconds * 1000.0 / (double(state.iterations()) * kBurstRecords / kSgSize);
}
BENCHMARK(BM_GageBurstTwoChartsTwoForms)->Arg(0)->Arg(8000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileMenuWhileAGageSendsAtLineRate(benchmark::State& state)
{
    Station station(int(state.range(0)));
    QMenu* file = station.FileMenu();
    if (!station.Ready() || !file) {
        state.SkipWithError("the station did not open");
        return;
    }
    double most = 0.0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const pid_t gage = SendAtLineRate(station.m_Line.far, 6);
        // The user presses Alt+F 1 s into the stream, whatever the station
        // is doing then: the window system queues the key from its own thread.
        std::atomic<qint64> pressedAt{-1};
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            pressedAt = clock.nsecsElapsed();
            testing_support::QueueKey(station.m_Frame.windowHandle(), Qt::Key_F, Qt::AltModifier);
        });
        const bool opened = Station::RunUntil([&] { return pressedAt >= 0 && file->isVisible(); }, 300000);
        user.join();
        const double ms = (clock.nsecsElapsed() - pressedAt) / 1e6;
        most = std::max(most, ms);
        file->hide();
        waitpid(gage, nullptr, 0);
        Station::RunUntil([] { return false; }, 500);
        if (!opened) {
            state.SkipWithError("the File menu did not open within 300 s");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["most_ms"] = most;
}
BENCHMARK(BM_FileMenuWhileAGageSendsAtLineRate)
    ->Arg(0)
    ->Arg(8000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

const bool kCeiling = benchpeers::Ceiling("File menu opening while a gage sends at 9600 baud, 8,000 stored",
                                          "BM_FileMenuWhileAGageSendsAtLineRate/8000", 500.0);

} // namespace
