// The form in front and behind: the document's title by the TITLEBAR=
// options, the active flag the gage input reads, the linked chart, the main
// frame's toolbar for data entry, and the attribute button pad beside the
// form while an attribute subgroup is entered or edited.
#include "entry/view/SgrpView.h"

#include "document/QuorinDoc.h"
#include "document/TitleBar.h"
#include "entry/view/AttributePadLink.h"
#include "platform/ui/FrameServices.h"

#include <QMouseEvent>
#include <QTimer>

void CSgrpView::OnActivateView(bool activate)
{
    ApplyTitleBarOption(*m_pQuorinDoc, UpperOptions());
    if (!activate) {
        m_bActive = false;
        if (QWidget* padWindow = PadWindow())
            padWindow->hide();
        return;
    }
    m_bActive = true;
    SyncChartHighlight();
    // The toolbar follows once the activation is over.
    QTimer::singleShot(0, this, &CSgrpView::OnRefreshToolbar);
    if (m_pQuorinDoc->m_AttributeFlag == 1 && IsToggleChecked()) {
        CAttributePadLink* pad = Pad();
        if (!pad)
            return;
        if (pad->CurrentFile() != m_pQuorinDoc->m_Spare1)
            PadWindow()->hide();
        pad->AttachToView(this);
        if (m_pQuorinDoc->m_NumSgs == 0) {
            const QStringList captions = pad->ButtonCaptions();
            const int first = std::min<int>(m_pQuorinDoc->m_SgSize, int(captions.size()));
            for (int i = 0; i < first; ++i)
                AddAttributeDescription(kInitMark + captions[i]);
        }
    } else if (QWidget* padWindow = PadWindow()) {
        padWindow->hide();
    }
}

QWidget* CSgrpView::PadWindow()
{
    platform::FrameServices* frame = MainFrame();
    return frame ? frame->AttributePad(platform::FrameServices::ToolWindowUse::IfMade) : nullptr;
}

CAttributePadLink* CSgrpView::Pad()
{
    platform::FrameServices* frame = MainFrame();
    return frame ? dynamic_cast<CAttributePadLink*>(frame->AttributePad()) : nullptr;
}

int CSgrpView::OnRefreshToolbar()
{
    if (platform::FrameServices* frame = MainFrame())
        frame->SetChartToolbar(m_pQuorinDoc->m_AttributeFlag, QStringLiteral("EDIT"));
    return 0;
}

// A double click in the form's top-left corner opens the characteristic
// editor.
void CSgrpView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && p.x() <= 10 && p.y() <= 10) {
        m_pQuorinDoc = static_cast<CQuorinDoc*>(GetDocument());
        m_pQuorinDoc->WriteDefaultFields(CQuorinDoc::kOpenCharacteristicEditor);
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}
