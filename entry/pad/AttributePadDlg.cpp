#include "entry/pad/AttributePadDlg.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/TextFiles.h"
#include "entry/pad/AttributeButtonLayout.h"
#include "entry/view/SgrpView.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/FileCause.h"
#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/MultiLineEdit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WindowIcons.h"

#include "ui_dlg2000.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

using namespace attributepad;

const QString kOpenCaption = QStringLiteral("Opening the Attribute Description File...");
const QString kDefaultExtension = QStringLiteral("ATT");
constexpr int kPadIcon = 2;
// The largest file the pad takes: its 499 buttons with the longest lines
// read (99 characters, UTF-8, CR LF), with room for comments.
constexpr std::size_t kMaxFileBytes = 256 * 1024;

QString Resolved(const QString& path) { return QString::fromStdString(platform::ResolvePath(path.toStdString())); }

bool Exists(const QString& path) { return platform::PathExists(path.toStdString()); }

// The characteristic's file: a name with a folder as it is, a bare name in
// the working folder, else beside the Part file; empty when in neither.
QString AttributeFileOf(const CQuorinDoc& doc)
{
    const QString& named = doc.m_Spare1;
    if (named.contains(u'/') || named.contains(u'\\'))
        return Exists(named) ? named : QString();
    for (const QString& folder : {doc.m_pApp ? doc.m_pApp->m_WorkingFolder : QString(), doc.m_Folder}) {
        const QString path = QDir(folder).filePath(named);
        if (!folder.isEmpty() && Exists(path))
            return path;
    }
    return {};
}

} // namespace

CAttributePadDlg::CAttributePadDlg(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    Ui::dlg2000 ui;
    ui.setupUi(this);
    m_pClient = ui.client;
    m_pEdit = ui.id2002;
    platform::ConnectStandardButtons(*this);
    BuildMenu();

    m_hIcon = platform::WindowIcon(kPadIcon);
    setWindowIcon(m_hIcon);
    setWindowTitle(QString());
    SetFileEditItemsEnabled(false);
    // The frame's F1 reaches the pad, a tool window of its own; this names
    // the page it opens there.
    setProperty(platform::kHelpPageProperty, QStringLiteral("attfile.html"));
}

CAttributePadDlg::~CAttributePadDlg() = default;

void CAttributePadDlg::BuildMenu()
{
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    AddItem(file, ID_FILE_NEW, QStringLiteral("&New"), &CAttributePadDlg::OnFileNew);
    AddItem(file, ID_FILE_OPEN, QStringLiteral("&Open..."), &CAttributePadDlg::OnFileOpen);
    AddItem(file, ID_FILE_SAVE, QStringLiteral("&Save"), &CAttributePadDlg::OnFileSave);
    AddItem(file, ID_FILE_SAVE_AS, QStringLiteral("Save &As..."), &CAttributePadDlg::OnFileSaveAs);
    AddItem(file, ID_FILE_CLOSE, QStringLiteral("&Close"), &CAttributePadDlg::OnFileClose);

    m_pEditMenu = bar->addMenu(QStringLiteral("&Edit"));
    AddItem(m_pEditMenu, ID_EDIT_UNDO, QStringLiteral("Undo\tCtrl+Z"), nullptr);
    AddItem(m_pEditMenu, ID_EDIT_CUT, QStringLiteral("Cu&t\tCtrl-X"), nullptr);
    AddItem(m_pEditMenu, ID_EDIT_COPY, QStringLiteral("&Copy\tCtrl+C"), nullptr);
    AddItem(m_pEditMenu, ID_EDIT_PASTE, QStringLiteral("&Paste\tCtrl+V"), nullptr);
    AddItem(m_pEditMenu, ID_EDIT_DELETE, QStringLiteral("&Delete\tDel"), nullptr);
    connect(MenuItem(ID_EDIT_UNDO), &QAction::triggered, m_pEdit, &QPlainTextEdit::undo);
    connect(MenuItem(ID_EDIT_CUT), &QAction::triggered, m_pEdit, &QPlainTextEdit::cut);
    connect(MenuItem(ID_EDIT_COPY), &QAction::triggered, m_pEdit, &QPlainTextEdit::copy);
    connect(MenuItem(ID_EDIT_PASTE), &QAction::triggered, m_pEdit, &QPlainTextEdit::paste);
    connect(MenuItem(ID_EDIT_DELETE), &QAction::triggered, m_pEdit,
            [this] { m_pEdit->textCursor().removeSelectedText(); });

    QMenu* mode = bar->addMenu(QStringLiteral("&Mode"));
    AddItem(mode, ID_MODE_BUTTONS, QStringLiteral("&Subgroup Entry 'Button Mode'"), &CAttributePadDlg::SetButtonMode);
    AddItem(mode, ID_MODE_FILE_EDIT, QStringLiteral("&Attribute Description 'File Edit' Mode"),
            &CAttributePadDlg::OnFileEditMode);
    AddItem(mode, ID_MODE_AUTO_DOCK, QStringLiteral("Auto-Dock next to Subgroup Window?"), &CAttributePadDlg::OnAutoDock);
    for (int id : {ID_MODE_BUTTONS, ID_MODE_FILE_EDIT, ID_MODE_AUTO_DOCK})
        MenuItem(id)->setCheckable(true);
    MenuItem(ID_MODE_BUTTONS)->setChecked(true);
    MenuItem(ID_MODE_AUTO_DOCK)->setChecked(true);
}

QAction* CAttributePadDlg::AddItem(QMenu* menu, int id, const QString& text, void (CAttributePadDlg::*handler)())
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    m_MenuItems.insert(id, action);
    return action;
}

QPushButton* CAttributePadDlg::Button(int id) const { return platform::Control<QPushButton>(m_pClient, id); }

bool CAttributePadDlg::ButtonMode() const { return MenuItem(ID_MODE_BUTTONS)->isChecked(); }

// --- Buttons ---

void CAttributePadDlg::BuildAttributeButtons()
{
    for (QPushButton* button : m_pButtons)
        delete button;
    m_pButtons.clear();
    m_nButtons = 0;

    const QFontMetrics metrics(font());
    const PadLayout layout = LayOutButtons(m_pEdit->toPlainText().split(u'\n'),
                                           [&](const QString& label) { return metrics.horizontalAdvance(label); });
    const bool visible = ButtonMode();
    for (const PadButton& made : layout.buttons) {
        auto* button = new QPushButton(made.label, m_pClient);
        button->setObjectName(platform::ControlName(made.id));
        button->setAutoDefault(false);
        button->setGeometry(made.rect);
        button->setVisible(visible);
        connect(button, &QPushButton::clicked, this, [this, id = made.id] { OnCommand(id); });
        m_pButtons.push_back(button);
    }
    m_nButtons = layout.descriptions;
    resize(layout.windowSize);
}

void CAttributePadDlg::OnCommand(int id)
{
    // The stand-in "? No Buttons Defined ?" names no description.
    const int index = id - kFirstButtonId;
    if (index < 0 || index >= m_nButtons || !m_pView)
        return;
    m_pView->AddAttributeDescription(m_pButtons[index]->text());
    FocusView();
}

QStringList CAttributePadDlg::ButtonCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_nButtons; ++i)
        captions << m_pButtons[i]->text();
    return captions;
}

// --- The file ---

bool CAttributePadDlg::LoadAttributeFile(const QString& path)
{
    const QString resolved = Resolved(path);
    if (!QFileInfo::exists(resolved)) {
        platform::MessageBox(QStringLiteral("Unable to find the file: '%1'").arg(path), kOpenCaption);
        return false;
    }
    // Only a regular file is read (a FIFO named here must not hold the pad),
    // and no more of it than a pad's file holds.
    const platform::RegularFileRead read = platform::ReadRegularFile(resolved.toStdString(), kMaxFileBytes);
    if (read.error != 0) {
        platform::MessageBox(QStringLiteral("The file '%1' could not be opened, error code #%2.")
                                 .arg(path, QString::number(kCauseAccessDenied)),
                             kOpenCaption);
        return false;
    }
    if (!read.whole) {
        platform::MessageBox(QStringLiteral("The file '%1' is larger than %2 KB: it is no Attribute Description File.")
                                 .arg(path, QString::number(kMaxFileBytes / 1024)),
                             kOpenCaption);
        return false;
    }
    const QByteArray bytes = QByteArray::fromStdString(read.bytes);
    m_pEdit->SetText(DecodeText(bytes));
    m_pEdit->document()->setModified(false);
    m_pEdit->moveCursor(QTextCursor::Start);
    m_pEdit->ensureCursorVisible();
    ShowFileName(path);
    BuildAttributeButtons();
    return true;
}

bool CAttributePadDlg::WriteAttributeFile()
{
    const QString resolved = Resolved(m_FilePath);
    // The old definitions stay until the new ones are written whole.
    const QString text = m_pEdit->Text();
    int error = 0;
    const FileReplacement written = ReplaceFileContent(resolved, text.toUtf8(), &error);
    const int cause = int(FileCauseFromErrno(error, resolved.toStdString()));
    if (written == FileReplacement::NotOpened) {
        platform::AfxMessageBox(QStringLiteral("The file could not be created, error code #%1.").arg(cause),
                                platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    m_Text = text;
    if (written == FileReplacement::NotWritten) {
        platform::AfxMessageBox(QStringLiteral("Error number %1 occurred trying to write the file out.").arg(cause),
                                platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    m_pEdit->document()->setModified(false);
    return true;
}

void CAttributePadDlg::ShowFileName(const QString& path) { setWindowTitle(QFileInfo(path).fileName()); }

void CAttributePadDlg::OnFileSave()
{
    if (m_FilePath.isEmpty()) {
        OnFileSaveAs();
        return;
    }
    if (!WriteAttributeFile())
        return;
    ShowFileName(m_FilePath);
    m_pEdit->moveCursor(QTextCursor::Start);
    MenuItem(ID_FILE_SAVE)->setEnabled(true);
}

void CAttributePadDlg::OnFileSaveAs()
{
    const QString text = m_pEdit->Text();
    CPartFileDialog dialog(false, kDefaultExtension, m_FilePath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           QStringLiteral("Attribute Files (*.ATT)|*.att"), this);
    if (dialog.DoModal() != platform::IDOK)
        return;
    m_FilePath = dialog.GetPathName();
    m_pEdit->SetText(text);
    OnFileSave();
}

void CAttributePadDlg::AskToSave()
{
    if (m_pEdit->document()->isModified()
        && platform::MessageBox(QStringLiteral("The Attribute Description file has changed.  Do you wish to save it?"),
                                QStringLiteral(" "), platform::MB_YESNO | platform::MB_ICONEXCLAMATION)
               == platform::IDYES)
        OnFileSaveAs();
}

void CAttributePadDlg::OnFileNew()
{
    AskToSave();
    setWindowTitle(QString());
    m_Text.clear();
    m_FilePath.clear();
    MenuItem(ID_FILE_SAVE)->setEnabled(false);
    MenuItem(ID_FILE_SAVE_AS)->setEnabled(true);
    m_pEdit->SetText(m_Text);
    m_pEdit->document()->setModified(false);
}

void CAttributePadDlg::OnFileOpen()
{
    AskToSave();
    CPartFileDialog dialog(true, kDefaultExtension, m_FilePath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           QStringLiteral("Attribute Files (*.ATT)|*.att||"), this);
    if (dialog.DoModal() != platform::IDOK)
        return;
    // A file that does not load leaves the pad on the file it shows.
    const QString path = dialog.GetPathName();
    if (LoadAttributeFile(path))
        m_FilePath = path;
}

void CAttributePadDlg::OnFileClose()
{
    AskToSave();
    accept();
}

void CAttributePadDlg::accept()
{
    m_Text = m_pEdit->Text();
    QDialog::accept();
}

// --- Modes ---

void CAttributePadDlg::SetFileEditItemsEnabled(bool enabled)
{
    for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_NEW})
        MenuItem(id)->setEnabled(enabled);
    m_pEditMenu->menuAction()->setEnabled(enabled);
}

void CAttributePadDlg::SetMode(bool buttons)
{
    MenuItem(ID_MODE_BUTTONS)->setChecked(buttons);
    MenuItem(ID_MODE_FILE_EDIT)->setChecked(!buttons);
    SetFileEditItemsEnabled(!buttons);
}

void CAttributePadDlg::SetButtonMode()
{
    SetMode(true);
    m_pEdit->hide();
    if (!m_pButtons.empty())
        BuildAttributeButtons();
}

void CAttributePadDlg::OnFileEditMode()
{
    SetMode(false);
    for (QPushButton* button : m_pButtons)
        button->hide();
    GrowToEdit();
    m_pEdit->moveCursor(QTextCursor::Start);
    m_pEdit->resize(m_pClient->width() - 25, m_pClient->height() - 20);
    m_pEdit->show();
    m_pEdit->setFocus();
}

void CAttributePadDlg::GrowToEdit()
{
    // A pad laid out for a few buttons is too small to edit a file in: it
    // grows to show 20 lines as long as the file's longest, from 40 up to
    // 80 characters, as far as its screen has room.
    qsizetype longest = 40;
    for (const QString& line : m_pEdit->toPlainText().split(u'\n'))
        longest = std::max(longest, std::min<qsizetype>(line.size(), 80));
    const QFontMetrics metrics(m_pEdit->font());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pEdit);
    const QSize client(metrics.horizontalAdvance(QString(longest, u'x')) + bar + 2 * m_pEdit->frameWidth() + 35,
                       20 * metrics.lineSpacing() + 2 * m_pEdit->frameWidth() + 30);
    QSize wanted = size().expandedTo(client + (size() - m_pClient->size()).expandedTo(QSize(0, 0)));
    if (const QScreen* shown = screen())
        wanted = wanted.boundedTo(shown->availableGeometry().size());
    resize(wanted);
}

void CAttributePadDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!ButtonMode()) {
        m_pEdit->resize(m_pClient->width() - 25, m_pClient->height() - 20);
        m_pEdit->show();
    }
}

void CAttributePadDlg::OnAutoDock()
{
    // The item checks and unchecks itself.
    if (MenuItem(ID_MODE_AUTO_DOCK)->isChecked())
        DockBesideView();
}

// --- The entry form ---

QString CAttributePadDlg::CurrentFile() const { return m_FilePath; }

CSgrpView* CAttributePadDlg::AttachedView() const { return m_pView; }

void CAttributePadDlg::TakeCharacteristicFile(CQuorinDoc* doc)
{
    // A shown pad keeps the file it shows, so that its Save cannot write
    // one characteristic's descriptions into another's file.
    if (!doc || isVisible() || doc->m_AttributeFlag != 1 || doc->m_Spare1 == m_FilePath
        || (doc->m_Spare1 == m_FileNamed && !m_FilePath.isEmpty()))
        return;
    m_FileNamed = doc->m_Spare1;
    m_FilePath = AttributeFileOf(*doc);
    if (!m_FilePath.isEmpty() || m_FileNamed.trimmed().isEmpty() || m_MissingFileTold == m_FileNamed)
        return;
    m_MissingFileTold = m_FileNamed;
    // Told after the drawing that asked for the file.
    QTimer::singleShot(0, this, [named = m_FileNamed] {
        platform::AfxMessageBox(QStringLiteral("The Attribute Desc. File '%1' was not found.").arg(named),
                                platform::MB_OK | platform::MB_ICONEXCLAMATION);
    });
}

void CAttributePadDlg::AttachToView(CSgrpView* view)
{
    m_pView = view;
    WatchFrame(view ? qobject_cast<QMdiSubWindow*>(view->parentWidget()) : nullptr);
    if (view)
        TakeCharacteristicFile(view->m_pQuorinDoc);
    if (isVisible() || m_FilePath.isEmpty())
        return;
    // A file without descriptions shows its one stand-in button, which tells
    // the user why there is nothing to press.
    if (LoadAttributeFile(m_FilePath))
        DockBesideView();
}

void CAttributePadDlg::WatchFrame(QMdiSubWindow* frame)
{
    if (frame == m_pWatchedFrame.data())
        return;
    if (m_pWatchedFrame)
        m_pWatchedFrame->removeEventFilter(this);
    m_pWatchedFrame = frame;
    m_DockWhenShown = false;
    if (frame)
        frame->installEventFilter(this);
}

void CAttributePadDlg::DockBesideView()
{
    m_DockPending = false;
    auto* frame = qobject_cast<QMdiSubWindow*>(m_pWatchedFrame.data());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (area && !frame->isVisible()) {
        // A new entry window is activated before it is shown at its size:
        // the pad docks once it shows.
        m_DockWhenShown = true;
        return;
    }
    if (area && MenuItem(ID_MODE_AUTO_DOCK)->isChecked()) {
        const QWidget* client = area->viewport();
        const QRect frameRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        const QRect clientRect(client->mapToGlobal(QPoint(0, 0)), client->size());
        move(DockPosition(frameGeometry(), frameRect, clientRect));
    }
    show();
}

// Once for a burst of moves and sizes (a tile moves and sizes every window).
void CAttributePadDlg::DockAgainLater()
{
    if (m_DockPending)
        return;
    m_DockPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_DockPending && isVisible() && m_pView)
            DockBesideView();
        m_DockPending = false;
    });
}

// The pad follows the attached entry window: beside it again after a move,
// a resize or a tile, gone when the window closes.
bool CAttributePadDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pWatchedFrame.data())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        if (std::exchange(m_DockWhenShown, false))
            QTimer::singleShot(0, this, &CAttributePadDlg::DockBesideView);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (isVisible())
            DockAgainLater();
        break;
    case QEvent::Hide:
        hide();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// --- The focus stays in the entry form ---

void CAttributePadDlg::FocusView()
{
    if (!m_pView || !isVisible())
        return;
    QWidget* target = m_pView->focusWidget();
    if (!target || !m_pView->isAncestorOf(target))
        target = m_pView;
    m_pView->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

void CAttributePadDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        FocusView();
    QDialog::mouseReleaseEvent(event);
}

bool CAttributePadDlg::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // A click on the caption, to move the pad or not, activates it without a
    // mouse event of its own; the typing goes on in the entry form unless the file is being
    // edited here. A click inside the pad (held button) or an open menu is
    // left alone: the press or the menu's command decides.
    if (event->type() == QEvent::WindowActivate && ButtonMode())
        QTimer::singleShot(0, this, [this] {
            if (QGuiApplication::mouseButtons() == Qt::NoButton && !QApplication::activePopupWidget())
                FocusView();
        });
    return handled;
}
