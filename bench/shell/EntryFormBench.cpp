// Opening the entry window of a characteristic of 250 fields: the field
// edits built, the form laid out and placed, the newest subgroup shown; and
// leaving a sample field of that form: its arrow and the statistics line
// painted at once.
#include "app/Composition.h"
#include "document/QuorinDoc.h"
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFields = 250;

// Date, Time, 100 samples, 147 traceability fields of mixed widths,
// Invalidated; two stored subgroups.
void FillDocument(CQuorinDoc& doc)
{
    doc.m_DbOpen = true;
    doc.m_FmtSamps = "%6.3f";
    doc.m_FieldName = {"Date", "Time"};
    doc.m_FieldType = {"Date", "Date"};
    doc.m_FieldFormat = {"10,IR", "11,IR"};
    for (int i = 1; i <= 100; ++i) {
        doc.m_FieldName << QString("Sample %1").arg(i);
        doc.m_FieldType << "sample";
        doc.m_FieldFormat << "10,IR";
    }
    for (int i = 1; i <= kFields - 103; ++i) {
        doc.m_FieldName << QString("Trace %1").arg(i);
        doc.m_FieldType << (i % 3 ? "text" : "number");
        doc.m_FieldFormat << QString("%1,P").arg(10 + (i % 5) * 10);
    }
    doc.m_FieldName << "Invalidated";
    doc.m_FieldType << "text";
    doc.m_FieldFormat << "1";
    doc.m_NumFields = kFields;
    for (const QString& type : doc.m_FieldType)
        (type == "sample" || type == "number" ? doc.m_NumSamples : doc.m_NumTextFields)++;
    doc.m_NumSgs = 2;
    doc.ResetSgTexts(2);
    for (int sg = 0; sg < 2; ++sg)
        for (int slot = 0; slot < doc.m_NumTextFields; ++slot)
            doc.SetSgText(sg, slot, QStringLiteral("batch"));
    doc.m_SgValues.assign(std::size_t(2 * doc.m_NumSamples), 10.125);
}

struct EntryRig {
    CQuorinApp app;
    CMultiDocTemplate entry{CMultiDocTemplate::Kind::Entry, 129};
    CInitFrame frame;
    CQuorinDoc doc;

    EntryRig()
    {
        app.m_ScreenFont = "Arial";
        app.m_pEntryTemplate = &entry;
        app.m_pMainWnd = &frame;
        RegisterViews();
        frame.OnCreate();
        frame.resize(1280, 1000);
        frame.show();
        FillDocument(doc);
        QCoreApplication::processEvents();
    }
};

void BM_OpenEntryForm250Fields(benchmark::State& state)
{
    EntryRig rig;
    for (auto _ : state) {
        CmyMDIChildWnd* child = rig.frame.CreateChildFrame(&rig.entry, &rig.doc);
        rig.frame.InitialUpdateFrame(child, true);
        QCoreApplication::processEvents();
        state.PauseTiming();
        rig.frame.MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEntryForm250Fields)->Unit(benchmark::kMillisecond);

// A sample typed alternately above the limit and inside it, with all six
// statistics and the inspection panel shown.
void BM_LeaveSampleField250Fields(benchmark::State& state)
{
    EntryRig rig;
    rig.doc.m_LSL = 9.5;
    rig.doc.m_USL = 10.5;
    for (int flag = 0; flag < 13; flag += 2)
        rig.doc.m_ShowFlags[flag] = 1;
    CmyMDIChildWnd* child = rig.frame.CreateChildFrame(&rig.entry, &rig.doc);
    rig.frame.InitialUpdateFrame(child, true);
    QCoreApplication::processEvents();
    auto* view = static_cast<CSgrpView*>(child->widget());
    const int field = 2;
    bool above = false;
    for (auto _ : state) {
        above = !above;
        const QString text = above ? "12.5" : "10.125";
        view->FieldEdit(field)->SetWindowText(text);
        int marker = 0;
        view->DrawLimitMarker(field, text, &marker);
        view->ShowSubgroupStatistics(2, nullptr, nullptr);
        benchmark::DoNotOptimize(marker);
    }
}
BENCHMARK(BM_LeaveSampleField250Fields)->Unit(benchmark::kMillisecond);

} // namespace
