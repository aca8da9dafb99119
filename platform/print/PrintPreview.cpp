// Print preview: the pages of a prepared job in a window of their own, one
// or two side by side, with the framework's preview bar.
#include "platform/print/PrintJob.h"

#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace platform {
namespace {

// The result of the preview when its Print button closed it.
constexpr int kPrintFromPreview = 100;

class PrintPreviewDlg : public QDialog {
public:
    PrintPreviewDlg(CPrintableView& view, CPrintInfo& info, QWidget* parent)
        : QDialog(parent), m_Preview(new QPrintPreviewWidget(info.m_pPrinter, this))
    {
        setWindowTitle("Print Preview");
        auto* bar = new QToolBar(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addWidget(m_Preview, 1);
        bar->addAction("&Print...", this, [this] { done(kPrintFromPreview); });
        bar->addAction("&Next Page", this, [this] { m_Preview->setCurrentPage(m_Preview->currentPage() + 1); });
        bar->addAction("Pre&v Page", this, [this] { m_Preview->setCurrentPage(m_Preview->currentPage() - 1); });
        bar->addAction("&One Page", this, [this] { m_Preview->setSinglePageViewMode(); });
        bar->addAction("&Two Page", this, [this] { m_Preview->setFacingPagesViewMode(); });
        bar->addAction("Zoom &In", this, [this] { m_Preview->zoomIn(); });
        bar->addAction("Zoom &Out", this, [this] { m_Preview->zoomOut(); });
        bar->addAction("&Close", this, [this] { reject(); });
        if (info.m_nNumPreviewPages >= 2)
            m_Preview->setFacingPagesViewMode();
        else
            m_Preview->setSinglePageViewMode();
        m_Preview->setZoomMode(QPrintPreviewWidget::FitInView);
        connect(m_Preview, &QPrintPreviewWidget::paintRequested, this,
                [&view, &info](QPrinter* printer) { PrintPages(view, info, *printer); });
        if (parent)
            resize(parent->size());
    }

private:
    QPrintPreviewWidget* m_Preview;
};

} // namespace

void OnFilePrintPreview(CPrintableView& view, QWidget* parent)
{
    CPrintInfo info;
    info.m_bPreview = true;
    info.m_pPrinter = &ProgramPrinter();
    if (!view.OnPreparePrinting(&info))
        return;
    // The preview draws its pages whenever it needs them, within one job.
    view.OnBeginPrinting(nullptr, &info);
    int result = 0;
    {
        PrintPreviewDlg dialog(view, info, parent);
        result = RunModal(dialog);
    }
    view.OnEndPrinting(nullptr, &info);
    if (result == kPrintFromPreview)
        OnFilePrint(view);
}

} // namespace platform
