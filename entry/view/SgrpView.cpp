#include "entry/view/SgrpView.h"

#include "charts/view/Quorinch.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "entry/alarm/AlertMailQueue.h"
#include "entry/alarm/OutOfControlAlarm.h"
#include "entry/view/AttributePadLink.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/draw/FontCache.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WindowPlacement.h"
#include "ui_dlg133.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

struct FontSize {
    const char* keyword;
    int height, width;
};

// Tested in this order: a later keyword wins.
constexpr FontSize kFontSizes[] = {
    {"DATAENTRYFONT=SMALL", 10, 5},
    {"DATAENTRYFONT=NORMAL", 14, 7},
    {"DATAENTRYFONT=LARGE", 18, 9},
    {"DATAENTRYFONT=XLARGE", 22, 11},
};

// A bold font of `height` pixels cell height whose average character is
// `width` pixels wide.
QFont EntryFont(const QString& face, int height, int width)
{
    const platform::ResolvedFont* resolved =
        platform::ResolveFont({face, height, platform::FW_BOLD});
    QFont font = resolved ? resolved->font : QFont(face);
    font.setBold(true);
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0)
        font.setStretch(std::clamp(100 * width / natural, 1, 4000));
    return font;
}

int FormatWidth(const QString& format)
{
    return format.section(',', 0, 0).trimmed().toInt();
}

} // namespace

CSgrpView::CSgrpView(CQuorinDoc* doc) : CView(this), m_pQuorinDoc(doc), m_pApp(&SharedState())
{
    setFrameShape(QFrame::NoFrame);
    // The form itself is no Tab stop that shows nothing: its fields and
    // buttons are.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A form is painted on the button face, as the arrows and the
    // statistics line that are drawn on it expect.
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    const QString options = UpperOptions();
    for (const FontSize& size : kFontSizes)
        if (options.contains(size.keyword)) {
            m_FontHeight = size.height;
            m_FontWidth = size.width;
        }
    m_Font = EntryFont(ScreenFont(), m_FontHeight, m_FontWidth);

    Ui::dlg133 form;
    form.setupUi(viewport());
    m_pToggle = form.id1011;
    m_pInvalidated = form.id1037;
    m_pPanel = form.id1193;
    ConnectControls();
    AttachDocument(doc);
    m_OutOfControlAlarm = [](CQuorinDoc& saved, const entry::SavedSubgroup& row) {
        return ooc::AfterSubgroupInserted(saved, row, ooc::OocSettingsOf(SharedState()));
    };
    // A mail's box waits while the operator types a subgroup.
    ooc::AlertMailQueue::Instance().HoldBoxesWhile(&CSgrpView::SubgroupBeingTyped);
}

// The linked chart of this document lets its highlight go; once the last
// chart and entry window is gone the main frame goes back to its toolbar.
CSgrpView::~CSgrpView()
{
    if (m_pApp && m_pApp->m_pLinkedChart && m_pApp->m_pLinkedChart->GetDocument() == m_pQuorinDoc) {
        m_pApp->m_HighlightedSubgroup = 0;
        m_pApp->m_pLinkedChart->Invalidate();
        m_pApp->m_pLinkedChart = nullptr;
    }
    if (platform::FrameServices* frame = MainFrame())
        frame->RestoreToolbarAfterClose(false);
}

platform::FrameServices* CSgrpView::MainFrame()
{
    return platform::Frame();
}

QWidget* CSgrpView::Frame() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

CSubgroupFieldEdit* CSgrpView::FieldEdit(int index) const
{
    return index >= 0 && index < int(m_pFieldEdits.size()) ? m_pFieldEdits[index] : nullptr;
}

QAbstractButton* CSgrpView::Button(int id) const
{
    return platform::Control<QAbstractButton>(viewport(), id);
}

bool CSgrpView::IsToggleChecked() const
{
    return m_pToggle->isChecked();
}

void CSgrpView::ConnectControls()
{
    connect(Button(1006), &QAbstractButton::clicked, this, [this] { SaveSubgroup(); });
    connect(Button(1009), &QAbstractButton::clicked, this, [this] { PrevSubgroup(); });
    connect(Button(1010), &QAbstractButton::clicked, this, [this] { NewSubgroup(); });
    connect(Button(1012), &QAbstractButton::clicked, this, [this] { DeleteSubgroup(); });
    connect(m_pToggle, &QAbstractButton::clicked, this, [this] { ToggleEditMode(); });
    KeepFocusedButtonsInView();
}

void CSgrpView::OnInitialUpdate()
{
    m_TopMargin = 7;
    BuildFieldEdits();
    if (m_pQuorinDoc->m_NumFields < 4)
        platform::MessageBox("Subgroup View detected missing fields.\n\nYour Data File is damaged.",
                             "Error during File Integrity Check", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    m_EditColumnWidth = std::max(m_EditColumnWidth, m_pInvalidated->width());
    // The frame's border and caption are measured around the view.
    if (QWidget* frame = Frame()) {
        frame->ensurePolished();
        if (frame->layout())
            frame->layout()->activate();
    }
    OnSize(false, 1, 1);

    platform::FrameServices* frame = MainFrame();
    if (frame && frame->CountChildWindows() < 2)
        frame->ReDrawTheButtons(false);
    SetScrollSizes({10, 10}, {10, 10}, {10, 10});
    PlaceFrame();
    if (frame)
        frame->ReDrawTheButtons(true);
    if (auto* child = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(child, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    const bool was = before & Qt::WindowActive, is = now & Qt::WindowActive;
                    if (was != is)
                        OnActivateView(is);
                });

    if (m_pQuorinDoc->m_NumSgs > 0 && !m_pQuorinDoc->m_JustOpened) {
        m_CurrentSubgroup = m_pQuorinDoc->m_NumSgs - 1;
        BrowseSetup();
        ShowSubgroup(m_CurrentSubgroup);
    } else {
        m_pToggle->setChecked(false);
        m_CurrentSubgroup = 0;
        NewSubgroup();
    }
    m_bTakingSample = false;
    if (m_pQuorinDoc->m_AttributeFlag == 1) {
        if (auto* pad = frame ? dynamic_cast<CAttributePadLink*>(frame->AttributePad()) : nullptr)
            pad->SetButtonMode();
        platform::PumpMessages(10, true);
    }
    AfterMove();
}

// The per-field state has room for every field of the document.
void CSgrpView::BuildFieldEdits()
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    const int fields = doc.m_NumFields;
    qDeleteAll(m_pFieldEdits);
    m_pFieldEdits.assign(fields, nullptr);
    m_FieldAccepted.assign(fields, 0);
    m_LimitMarker.assign(fields, 0);

    setFont(m_Font);
    m_LabelColumnWidth = LabelColumnWidth();
    m_LabelRows = 0;
    m_SampleEditWidth = 0;
    const int pitch = m_FontWidth + 2;
    for (int i = 0; i < fields; ++i) {
        const QString name = doc.m_FieldName.value(i);
        const int w = FormatWidth(doc.m_FieldFormat.value(i));
        int width = 0;
        int candidate = 0;
        if (doc.m_FieldType.value(i) == "sample") {
            width = (w + 3) * pitch;
            if (m_SampleEditWidth == 0)
                m_SampleEditWidth = width;
            candidate = width + 16;
        } else {
            const int shown = name == "Date" || name == "Time" ? 10 : w;
            width = shown > 20 ? 23 * pitch : (shown + 3) * pitch;
            candidate = width;
        }
        const bool description = name.startsWith("Desc_#");
        if (doc.m_AttributeFlag == 1 && description)
            m_LabelColumnWidth = std::max(m_LabelColumnWidth, candidate);
        else
            m_EditColumnWidth = std::max(m_EditColumnWidth, candidate);
        if (!description)
            ++m_LabelRows;
        if (name == "Invalidated")
            continue;
        CSubgroupFieldEdit::Style style;
        style.width = width;
        style.height = RowHeight() * (w > 40 ? 3 : w > 20 ? 2 : 1);
        style.textLimit = w;
        style.verticalScroll = w > 40;
        style.clientEdge = m_FontHeight >= 12;
        auto* edit = new CSubgroupFieldEdit(i, style, m_Font, viewport());
        edit->installEventFilter(this);
        edit->show();
        m_pFieldEdits[i] = edit;
    }
}

// Names measured in the window's default font; SMALL counts characters only,
// LARGE and XLARGE take the larger of both.
int CSgrpView::LabelColumnWidth() const
{
    const QFontMetrics metrics(QApplication::font(this));
    int widest = 0;
    for (const QString& name : m_pQuorinDoc->m_FieldName) {
        const int extent = metrics.horizontalAdvance(name);
        const int counted = int(name.size()) * m_FontWidth;
        const int width = m_FontHeight > 15 ? std::max(extent, counted) : m_FontHeight <= 12 ? counted : extent;
        widest = std::max(widest, width);
    }
    return widest + 25;
}

// A rectangle kept in the document wins; otherwise the frame takes the
// form's size where it stands, or the place a layout hands over.
void CSgrpView::PlaceFrame()
{
    auto* frame = qobject_cast<platform::CPlacedChildWindow*>(parentWidget());
    if (m_pQuorinDoc->m_EntryRectValid) {
        const DocRect& r = m_pQuorinDoc->m_EntryRect;
        if (frame)
            frame->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
        OnSize(false, r.right - r.left, r.bottom - r.top);
        return;
    }
    if (frame)
        frame->resize(m_NeededFrameWidth, m_NeededFrameHeight);
    if (!m_pApp || m_pApp->m_NextChartType.isEmpty())
        return;
    const int* r = m_pApp->m_NextChildRect;
    if (frame && r[0] >= 0 && r[1] >= 0 && r[2] > 10 && r[3] > 10)
        frame->setGeometry(r[0], r[1], r[2], r[3]);
    if (frame && m_pApp->m_NextChildIconic == "M")
        frame->SetWindowPlacement(platform::PlacementFromLayout(m_pApp->m_NextChildPlacement));
    std::fill(std::begin(m_pApp->m_NextChildRect), std::end(m_pApp->m_NextChildRect), 0);
    m_pApp->m_NextChartType.clear();
}

void CSgrpView::PostAndPump(void (CSgrpView::*handler)())
{
    QMetaObject::invokeMethod(this, [this, handler] { (this->*handler)(); }, Qt::QueuedConnection);
    platform::PumpMessages(0, true);
}

// What the form reads of the program's shared state.
QString CSgrpView::UpperOptions() const
{
    return m_pApp ? m_pApp->m_SpecialOptions.toUpper() : QString();
}

options::OptionText CSgrpView::SpecialOptions() const
{
    return options::OptionText(m_pApp ? m_pApp->m_SpecialOptions.toStdString() : std::string());
}

int CSgrpView::DateStyle() const
{
    return m_pApp ? m_pApp->m_DateStyle : 0;
}

QString CSgrpView::DateFormat() const
{
    return m_pApp ? m_pApp->m_DateFormat : QString();
}

QString CSgrpView::ScreenFont() const
{
    return m_pApp && !m_pApp->m_ScreenFont.isEmpty() ? m_pApp->m_ScreenFont : QStringLiteral("Arial");
}

QString CSgrpView::SubgroupTime(const QString& time) const
{
    QString shown = time;
    FormatSubgroupTime(*m_pApp, 0, time, &shown);
    return shown;
}

bool CSgrpView::FunctionAllowed(int function) const
{
    platform::FrameServices* frame = MainFrame();
    return frame && frame->CheckFunctionAllowed(function);
}

void CSgrpView::OnUpdate(CView*, long hint)
{
    if (hint == CQuorinDoc::kSubgroupsChanging) {
        m_NotedKey = m_pQuorinDoc->SgKey(m_CurrentSubgroup);
        return;
    }
    if (hint == CQuorinDoc::kSubgroupsChanged)
        TakeChangedSubgroups();
    viewport()->update();
}

// The subgroups were read again: the current subgroup is found again by its
// row or its date and time, or the form stays at its place within those left; in
// browse mode the form shows it as it is now stored, or nothing when none is
// left. A subgroup being entered or changed keeps its texts, unless the one
// being changed is gone.
void CSgrpView::TakeChangedSubgroups()
{
    const int found = m_pQuorinDoc->FindSubgroup(m_NotedKey);
    m_CurrentSubgroup = found >= 0 ? found : std::clamp(m_CurrentSubgroup, 0, std::max(m_pQuorinDoc->m_NumSgs - 1, 0));
    if (IsToggleChecked() && !m_bNewSubgroup && found < 0 && !m_bOwnReload)
        return DropRemovedEdit();
    if (!IsToggleChecked())
        ShowSubgroup(m_CurrentSubgroup);
    AfterMove();
}

void CSgrpView::DropRemovedEdit()
{
    PrevSubgroup();
    QTimer::singleShot(0, this, [] {
        platform::AfxMessageBox("The subgroup being edited was removed; your changes were not saved.",
                                platform::MB_OK | platform::MB_ICONEXCLAMATION);
    });
}

void CSgrpView::AfterMove()
{
    platform::FrameServices* frame = MainFrame();
    if (!frame)
        return;
    frame->OnUpdateSubgroupPane();
    frame->UpdateCommandStates();
}
