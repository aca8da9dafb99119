// Gage records through the record handling: a serial control whose receive
// buffer holds a burst of 500 records of 8 characters ("12.345" CR LF) is
// emptied into recorded readings by as many calls of CommProcess as its
// turns take, trace off. The figure
// that matters is characters per second; 115,200 keeps up with the fastest
// line setting.
#include "document/AppState.h"
#include "entry/gage/CommManagerDlg.h"
#include "entry/gage/GageDelivery.h"
#include "tests/support/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 500;

class CountingDelivery : public GageDelivery {
public:
    gage::Delivery Deliver(CommGuest&, const gage::GageReading& reading) override
    {
        m_Sum += reading.value;
        ++m_Readings;
        return gage::Delivery::Delivered;
    }
    void ReportRecord(const gage::RecordOutcome&) override {}
    double m_Sum = 0.0;
    int m_Readings = 0;
};

void BM_CommProcessFromAFilledBuffer(benchmark::State& state)
{
    AppState app;
    InstallSharedState(&app);
    testing_support::PseudoTerminal gage;
    testing_support::ScopedCommDevice device(1, gage.Path());
    CountingDelivery delivery;
    {
        CCommManagerDlg manager;
        manager.SetGageDelivery(&delivery);
        manager.CommSignup(nullptr, 1, "115200,n,8,1", 0, "", 0, 0, 1, 6, 0, 0, "");
        // The control's events are kept out: the benchmark calls the
        // record handling itself once the buffer holds the whole burst.
        manager.m_Busy = true;
        QByteArray burst;
        for (int i = 0; i < kRecords; ++i)
            burst += "12.345\r\n";
        for (auto _ : state) {
            state.PauseTiming();
            gage.Send(burst);
            QDeadlineTimer deadline(5000);
            while (manager.CommCtrl(1).GetInBufferCount() < burst.size() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            manager.m_Busy = false;
            state.ResumeTiming();
            while (manager.CommCtrl(1).GetInBufferCount() > 0)
                manager.CommProcess(1, {});
            state.PauseTiming();
            manager.m_Busy = true;
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * burst.size());
        state.counters["readings"] = delivery.m_Readings;
        manager.m_Busy = false;
        manager.CommSignout(nullptr, 1);
    }
    InstallSharedState(nullptr);
    if (delivery.m_Readings != int(state.iterations()) * kRecords)
        state.SkipWithError("readings were lost");
}
BENCHMARK(BM_CommProcessFromAFilledBuffer)->Unit(benchmark::kMillisecond);

} // namespace
