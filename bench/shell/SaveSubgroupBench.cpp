// Saving a typed subgroup of 5 samples into a characteristic that holds
// 8,000 subgroups, with its chart open: the INSERT, the reload of the 8,000
// newest, the chart's repaint and the fresh subgroup that follows.
#include "app/Composition.h"
#include "document/QuorinDoc.h"
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/os/Clock.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"
#include "tests/support/PartFiles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kKey = "Bench ---- Save";

QString MakePartFile(const QTemporaryDir& dir)
{
    const QString file = dir.filePath("SAVE.MDB");
    partfiles::CreatePartFile(file, "B-2");
    partfiles::Characteristic c{kKey};
    c.style = 4; // no most-recent limit
    partfiles::AddCharacteristic(file, c);
    QStringList rows{"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'"};
    for (int i = 0; i < 8000; ++i)
        rows << partfiles::SubgroupInsert(kKey, QString("%1/%2/2004").arg(1 + i / 700).arg(1 + i / 25 % 28),
                                          QString::asprintf("%02d:%02d:00", i % 24, i % 60),
                                          {"10.1", "10.2", "10.3", "10.4", QString::number(10 + i % 7)}, "A");
    partfiles::RunSql(file, rows);
    return dir.filePath("SAVE");
}

void BM_SaveSubgroupWith8000Stored(benchmark::State& state)
{
    QTemporaryDir dir;
    platform::ScopedManualClock clock{{2004, 12, 30, 8, 0, 0, 0}};
    CQuorinApp app;
    CMultiDocTemplate entry{CMultiDocTemplate::Kind::Entry, 129};
    CMultiDocTemplate chart{CMultiDocTemplate::Kind::Chart, 129};
    CInitFrame frame;
    app.m_ScreenFont = "Arial";
    app.m_DateFormat = "%m/%d/%Y";
    app.m_KenoviewMode = "DISABLED";
    app.m_AutoTileOn = false;
    app.m_pEntryTemplate = &entry;
    app.m_pChartTemplate = &chart;
    app.m_pMainWnd = &frame;
    RegisterViews();
    frame.OnCreate();
    frame.resize(1280, 1000);
    frame.show();
    CQuorinDoc* doc = app.OpenDocumentByName(MakePartFile(dir) + "," + kKey);
    QCoreApplication::processEvents();
    const QList<CSgrpView*> views = frame.MdiArea()->findChildren<CSgrpView*>();
    if (!doc || views.isEmpty() || doc->m_NumSgs != 8000) {
        state.SkipWithError("the characteristic did not open with 8000 subgroups");
        return;
    }
    CSgrpView* view = views[0];
    int second = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList texts = {"12/31/2004", QString::asprintf("23:%02d:%02d", second / 60 % 60, second % 60),
                                   "10.1", "10.2", "10.3", "10.4", "10.5", "B"};
        ++second;
        for (int i = 0; i < texts.size(); ++i)
            view->FieldEdit(i)->SetWindowText(texts[i]);
        state.ResumeTiming();
        if (!view->SaveSubgroup())
            state.SkipWithError("the subgroup was not stored");
        QCoreApplication::processEvents();
        state.PauseTiming();
        view->NewSubgroup();
        state.ResumeTiming();
    }
    frame.MdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SaveSubgroupWith8000Stored)->Unit(benchmark::kMillisecond);

} // namespace
