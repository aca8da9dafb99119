// View > View Picture and Edit > Insert New Object: the tool commands that
// hand a characteristic's picture to another program, and the explanation
// that charts hold no objects of other programs.
#include "shell/PictureCommands.h"

#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Prompt.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

namespace kw = options::keywords;

namespace {

constexpr int kViewPicture = 32835;
constexpr int kInsertObject = 57856;
constexpr int kPaste = 57637;

QString Resolved(const QString& path)
{
    return QString::fromStdString(platform::ResolvePath(path.toStdString()));
}

void ReportLaunchFailure(const QString& program, const QString& file, int error)
{
    platform::AfxMessageBox(QStringLiteral("Error Launching ViewPicture \n  Program: %1 \n  File: %2 \n  Error #: %3")
                                .arg(program, file)
                                .arg(error));
}

} // namespace

namespace shell {

QString FindPictureProgram(const QString& typed, int* error)
{
    *error = ENOENT;
    if (!typed.contains('/') && !typed.contains('\\')) {
        const QString found = QStandardPaths::findExecutable(typed);
        if (!found.isEmpty())
            *error = 0;
        return found;
    }
    const QFileInfo program(Resolved(typed));
    if (!program.isFile())
        return {};
    if (!program.isExecutable()) {
        *error = EACCES;
        return {};
    }
    *error = 0;
    return program.filePath();
}

void ViewPicture(const QString& options, const QString& cadFilename)
{
    const options::OptionText text(options.toStdString());
    if (text.Has(kw::kKvRascTest)) {
        platform::AfxMessageBox(QStringLiteral("KVRASCTEST = %1, %2, %3").arg(int('A')).arg(int('B')).arg(int('C')));
        return;
    }
    const QString typed = QString::fromStdString(text.Text(kw::kViewUsing).value_or(std::string())).trimmed();
    const QString name = cadFilename.trimmed();
    if (name.isEmpty()) {
        platform::AfxMessageBox(kNoPicture);
        return;
    }
    // The whole path: a name that begins with "-" would reach the viewer as an option.
    const QString picture = QFileInfo(Resolved(name)).absoluteFilePath();
    const QString opener = typed.isEmpty() ? QString(platform::kDesktopOpener) : typed;
    if (!QFileInfo::exists(picture))
        return ReportLaunchFailure(opener, picture, ENOENT);
    if (typed.isEmpty()) {
        if (!platform::OpenWithDefaultProgram(picture))
            ReportLaunchFailure(opener, picture, ENOEXEC);
        return;
    }
    int error = 0;
    const QString program = FindPictureProgram(typed, &error);
    if (program.isEmpty())
        return ReportLaunchFailure(typed, picture, error);
    errno = 0;
    if (!QProcess::startDetached(program, {picture}))
        ReportLaunchFailure(typed, picture, errno ? errno : ENOEXEC);
}

} // namespace shell

void CInitFrame::RegisterPictureCommands()
{
    m_Commands.SetHandler(kViewPicture, [this] { OnViewPicture(); });
    m_Commands.SetEnableHook(kViewPicture, [this] { return OnUpdateViewPicture(); });
    // Nothing is inserted; and with nothing ever active in place, Escape
    // (commands 32768 and 32769) has nothing to cancel and no handler.
    m_Commands.Add(kInsertObject, "Insert New Object...", [] { platform::AfxMessageBox(shell::kNoEmbeddedObjects); });
}

void CInitFrame::OnViewPicture()
{
    const CQuorinDoc* doc = DocumentOf(ActiveChild());
    if (!doc)
        return;
    const CQuorinApp* app = QuorinApp();
    shell::ViewPicture(app ? app->m_SpecialOptions : QString(), doc->m_CadFilename);
}

// On a chart or entry window the command follows its characteristic's
// picture; on any other window, or none, it keeps its state.
bool CInitFrame::OnUpdateViewPicture() const
{
    const CmyMDIChildWnd* child = ActiveChild();
    const ChildViewKind kind = child ? child->ViewKind() : ChildViewKind::None;
    const CQuorinDoc* doc = DocumentOf(child);
    if ((kind != ChildViewKind::Chart && kind != ChildViewKind::Entry) || !doc)
        return m_Commands.Action(kViewPicture)->isEnabled();
    return !doc->m_CadFilename.isEmpty();
}

// Insert New Object stands in the Edit menu, after Paste, while a chart or
// the overview is in front; the overview's menu has no Edit menu of its own
// and gets one holding the item alone.
void CInitFrame::UpdateInsertObjectItem()
{
    QAction* item = m_Commands.Action(kInsertObject);
    RemoveMenuItems({kInsertObject});
    if (m_pInsertObjectMenu) {
        menuBar()->removeAction(m_pInsertObjectMenu->menuAction());
        m_pInsertObjectMenu->deleteLater();
        m_pInsertObjectMenu = nullptr;
    }
    const CmyMDIChildWnd* child = ActiveChild();
    const ChildViewKind kind = child ? child->ViewKind() : ChildViewKind::None;
    if (kind != ChildViewKind::Chart && kind != ChildViewKind::Overview)
        return;
    if (QMenu* edit = MenuHolding(kPaste)) {
        const QList<QAction*> items = edit->actions();
        const qsizetype paste = items.indexOf(m_Commands.Action(kPaste));
        edit->insertAction(items.value(paste + 1), item);
        return;
    }
    m_pInsertObjectMenu = new QMenu("&Edit", menuBar());
    m_pInsertObjectMenu->addAction(item);
    const QList<QAction*> menus = menuBar()->actions();
    menuBar()->insertAction(menus.value(1), m_pInsertObjectMenu->menuAction());
}
