#include "platform/print/PrintJob.h"

#include "platform/draw/PainterDC.h"
#include "platform/os/PathResolver.h"
#include "platform/print/PrintFile.h"
#include "platform/print/PrintOutput.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace platform {
namespace {

// Qt's print dialog fills in its list of printers (with "Print to File
// (PDF)") only when it is shown, after its size was taken: once shown, it
// grows to what its contents ask and is centred again.
class GrowWhenShown : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (!dialog || event->type() != QEvent::Show)
            return false;
        const QSize wanted = dialog->size().expandedTo(dialog->sizeHint());
        if (wanted != dialog->size()) {
            dialog->resize(wanted);
            CenterInParent(dialog);
        }
        return false;
    }
};

// Whether the printer would write its pages over a database file.
bool PrintsOverDatabase(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
           && HoldsDatabase(QString::fromStdString(WritePath(printer.outputFileName().toStdString())));
}

std::unique_ptr<QPrinter>& ProgramPrinterSlot()
{
    static auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer;
}

} // namespace

QPrinter& ProgramPrinter() { return *ProgramPrinterSlot(); }

void RenewProgramPrinter()
{
    const QPrinter& old = ProgramPrinter();
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The printer first: choosing one sets its own defaults.
    fresh->setPrinterName(old.printerName());
    fresh->setOutputFormat(old.outputFormat());
    fresh->setOutputFileName(old.outputFileName());
    fresh->setResolution(old.resolution());
    fresh->setPageLayout(old.pageLayout());
    fresh->setFullPage(old.fullPage());
    fresh->setColorMode(old.colorMode());
    fresh->setDuplex(old.duplex());
    fresh->setCopyCount(old.copyCount());
    fresh->setCollateCopies(old.collateCopies());
    fresh->setPageOrder(old.pageOrder());
    fresh->setDocName(old.docName());
    fresh->setCreator(old.creator());
    fresh->setPdfVersion(old.pdfVersion());
    ProgramPrinterSlot() = std::move(fresh);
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
    // The printer's name and the output path show whole: the printer list
    // takes the width of its longest name, counting the "Print to File
    // (PDF)" the dialog adds when shown, and the path box that of its path.
    for (QComboBox* list : dialog.findChildren<QComboBox*>())
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(box->parentWidget()) && !qobject_cast<QComboBox*>(box->parentWidget()))
            WidenToShowText(box);
    GrowWhenShown grow;
    dialog.installEventFilter(&grow);
    for (;;) {
        if (RunModal(dialog) != QDialog::Accepted)
            return false;
        if (!PrintsOverDatabase(printer))
            break;
        MessageBox(QString(kPrintOverDatabase).arg(printer.outputFileName()), kPrintOverDatabaseCaption,
                   MB_OK | MB_ICONEXCLAMATION);
    }
    // Qt's range 0 to 0 means every page.
    if (ranged && printer.fromPage() > 0) {
        info->m_nFromPage = std::max(printer.fromPage(), info->m_nMinPage);
        info->m_nToPage = std::min(std::max(printer.toPage(), info->m_nFromPage), info->m_nMaxPage);
    }
    return true;
}

QString PrintPages(CPrintableView& view, CPrintInfo& info, QPrinter& printer)
{
    PrintOutput job(printer, info.m_bPreview);
    if (!job.IsActive())
        return job.StartFailureText();
    info.m_rectDraw = QRect(QPoint(0, 0), job.Dc().Size());
    for (int page = info.m_nFromPage; page <= info.m_nToPage; ++page) {
        if (page > info.m_nFromPage && !job.NewPage())
            break;
        info.m_nCurPage = page;
        view.OnPrint(&job.Dc(), &info);
    }
    return job.End() ? QString() : job.FailureText();
}

void OnFilePrint(CPrintableView& view)
{
    CPrintInfo info;
    info.m_pPrinter = &ProgramPrinter();
    if (!view.OnPreparePrinting(&info))
        return;
    view.OnBeginPrinting(nullptr, &info);
    const QString failure = PrintPages(view, info, *info.m_pPrinter);
    view.OnEndPrinting(nullptr, &info);
    if (!failure.isEmpty())
        AfxMessageBox(failure, MB_ICONEXCLAMATION);
}

void OnFilePrintSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&ProgramPrinter(), parent);
    RunModal(dialog);
}

} // namespace platform
