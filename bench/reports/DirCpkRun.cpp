// The Directory Cpk Report as a process of its own, for the benchmark to
// measure its time and peak memory: `quorin_dircpk_run <folder> <pdf>` runs
// Next with "Both Var and Attr", "This Month (to Date)" on 10/26/2004, the
// folder, and prints to the PDF file. Ends with status 1 when a message box
// showed (nothing answers it).
#include "document/AppState.h"
#include "platform/os/Clock.h"
#include "platform/print/PrintJob.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PlatformInit.h"
#include "platform/ui/Prompt.h"
#include "reports/cpk/DirCpkReportDlg.h"
#include "setup/chartoptions/ChartOptionsDlg.h"
#include "tests/support/FrameStandIn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPrinter>

#include <cstdio>

namespace {

// The report's dialog, then the Chart Options, then the print dialog.
int AnswerDialog(QDialog& dialog)
{
    if (dynamic_cast<CDirCpkReportDlg*>(&dialog)) {
        platform::PressButton(&dialog, CDirCpkReportDlg::kNextId);
        return dialog.result();
    }
    if (dynamic_cast<CChartOptionsDlg*>(&dialog)) {
        platform::Control<QAbstractButton>(&dialog, CChartOptionsDlg::kThisMonthId)->setChecked(true);
        platform::PressButton(&dialog, platform::kIdOk);
        return dialog.result();
    }
    return QDialog::Accepted;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::InitPlatform(app);
    AppState state;
    InstallSharedState(&state);
    state.m_PrinterFont = "Arial";
    state.m_ReportTitle = "Benchmark Plant";
    state.m_KenoviewMode = "DISABLED";
    platform::ScopedManualClock clock{{2004, 10, 26, 9, 30, 0, 0}};
    QPrinter& printer = platform::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[2]));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::Letter));

    testing_support::FrameStandIn frame;
    frame.m_Folder = QString::fromLocal8Bit(argv[1]);
    int boxes = 0;
    platform::SetPromptHandler([&boxes](const platform::PromptRecord& box) {
        std::fprintf(stderr, "%s\n", qPrintable(box.text));
        ++boxes;
        return int(platform::IDOK);
    });
    platform::SetModalHandler(AnswerDialog);
    {
        CDirCpkReportDlg dialog;
        dialog.DoModal();
    }
    InstallSharedState(nullptr);
    return boxes == 0 ? 0 : 1;
}
