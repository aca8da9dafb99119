// File > Print, Print Preview and Print Setup. The active window prints
// when its view has a printed form (the chart windows); the overview and
// the entry windows have none, so the two commands stay disabled there.
#include "shell/Initfrm.h"

#include "platform/print/PrintJob.h"
#include "shell/ChildFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr int kPrintSetup = 57606;
constexpr int kPrint = 57607;
constexpr int kPrintPreview = 57609;

} // namespace

platform::CPrintableView* CInitFrame::ActivePrintableView() const
{
    // The current window, also while another program or a dialog is active.
    QMdiSubWindow* child = m_MdiArea->currentSubWindow();
    return child ? dynamic_cast<platform::CPrintableView*>(child->widget()) : nullptr;
}

void CInitFrame::RegisterPrintCommands()
{
    m_Commands.SetHandler(kPrintSetup, [this] { platform::OnFilePrintSetup(this); });
    m_Commands.SetHandler(kPrint, [this] {
        if (platform::CPrintableView* view = ActivePrintableView())
            platform::OnFilePrint(*view);
    });
    m_Commands.SetHandler(kPrintPreview, [this] {
        platform::CPrintableView* view = ActivePrintableView();
        if (!view)
            return;
        OnSetPreviewMode(true);
        platform::OnFilePrintPreview(*view, this);
        OnSetPreviewMode(false);
    });
    for (int id : {kPrint, kPrintPreview})
        m_Commands.SetEnableHook(id, [this] { return ActivePrintableView() != nullptr; });
}
