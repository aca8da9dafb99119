// Print preview: the pages of a prepared job in a window of their own, one
// or two side by side, under a row of command buttons.
#include "platform/print/PrintJob.h"

#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {
namespace {

// The result of the preview when its Print button closed it.
constexpr int kPrintFromPreview = 100;

// The preview's commands are buttons in a row over the pages: each takes
// the focus with Tab and is pressed by its Alt+letter or Space; "+", "-",
// Home and End zoom and go to the first and last page, PgUp and PgDn turn
// the pages, Esc closes.
class PrintPreviewDlg : public QDialog {
public:
    PrintPreviewDlg(CPrintableView& view, CPrintInfo& info, QWidget* parent)
        : QDialog(parent), m_Preview(new QPrintPreviewWidget(info.m_pPrinter, this))
    {
        setWindowTitle("Print Preview");
        auto* bar = new QHBoxLayout;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(bar);
        layout->addWidget(m_Preview, 1);
        const auto command = [this, bar](const QString& text, QList<QKeySequence> keys, auto handler) {
            auto* button = new QPushButton(text, this);
            // Enter presses none of them unless it has the focus.
            button->setAutoDefault(false);
            bar->addWidget(button);
            connect(button, &QPushButton::clicked, this, handler);
            for (const QKeySequence& key : keys)
                connect(new QShortcut(key, this), &QShortcut::activated, button, &QPushButton::click);
        };
        command("&Print...", {}, [this] { done(kPrintFromPreview); });
        command("&Next Page", {}, [this] { Turn(m_Preview->currentPage() + 1); });
        command("Pre&v Page", {}, [this] { Turn(m_Preview->currentPage() - 1); });
        command("&One Page", {}, [this] { m_Preview->setSinglePageViewMode(); });
        command("&Two Page", {}, [this] { m_Preview->setFacingPagesViewMode(); });
        command("Zoom &In", {Qt::Key_Plus, QKeySequence::ZoomIn}, [this] { m_Preview->zoomIn(); });
        command("Zoom O&ut", {Qt::Key_Minus, QKeySequence::ZoomOut}, [this] { m_Preview->zoomOut(); });
        command("&Close", {}, [this] { reject(); });
        bar->addStretch(1);
        for (const auto& [key, first] : {std::pair{Qt::Key_Home, true}, std::pair{Qt::Key_End, false}})
            connect(new QShortcut(key, this), &QShortcut::activated, this,
                    [this, first = first] { Turn(first ? 1 : m_Preview->pageCount()); });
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
    void Turn(int page) { m_Preview->setCurrentPage(std::clamp(page, 1, std::max(m_Preview->pageCount(), 1))); }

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
