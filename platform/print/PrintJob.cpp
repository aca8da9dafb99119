#include "platform/print/PrintJob.h"

#include "platform/draw/PainterDC.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

QPrinter& ProgramPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool DoPreparePrinting(CPrintInfo* info, QWidget* parent)
{
    QPrinter& printer = info->m_pPrinter ? *info->m_pPrinter : ProgramPrinter();
    info->m_pPrinter = &printer;
    info->m_nFromPage = info->m_nMinPage;
    info->m_nToPage = info->m_nMaxPage;
    if (info->m_bPreview)
        return true;
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, parent);
    const bool ranged = info->m_nMaxPage > 0;
    if (ranged)
        dialog.setMinMax(info->m_nMinPage, info->m_nMaxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, ranged);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // Qt's range 0 to 0 means every page.
    if (ranged && printer.fromPage() > 0) {
        info->m_nFromPage = std::max(printer.fromPage(), info->m_nMinPage);
        info->m_nToPage = std::min(std::max(printer.toPage(), info->m_nFromPage), info->m_nMaxPage);
    }
    return true;
}

bool PrintPages(CPrintableView& view, CPrintInfo& info, QPrinter& printer)
{
    PrinterDC dc(printer);
    if (!dc.IsActive())
        return false;
    info.m_rectDraw = QRect(0, 0, printer.width(), printer.height());
    for (int page = info.m_nFromPage; page <= info.m_nToPage; ++page) {
        if (page > info.m_nFromPage)
            dc.NewPage();
        info.m_nCurPage = page;
        view.OnPrint(&dc, &info);
    }
    dc.End();
    return true;
}

void OnFilePrint(CPrintableView& view)
{
    CPrintInfo info;
    info.m_pPrinter = &ProgramPrinter();
    if (!view.OnPreparePrinting(&info))
        return;
    view.OnBeginPrinting(nullptr, &info);
    const bool printed = PrintPages(view, info, *info.m_pPrinter);
    view.OnEndPrinting(nullptr, &info);
    if (!printed)
        AfxMessageBox(kPrintStartFailed, MB_ICONEXCLAMATION);
}

void OnFilePrintSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&ProgramPrinter(), parent);
    RunModal(dialog);
}

} // namespace platform
