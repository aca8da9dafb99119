// The File menu's entries of the recent-file list: ids 57616 on, one per
// name, newest first; "Recent File" stands disabled while the list is empty.
#include "shell/Initfrm.h"

#include "document/DocumentName.h"
#include "shell/QuorinApp.h"

#include <QMenu>

namespace {

constexpr int kFirstRecentFile = 57616;

QString EntryText(int index, QString name)
{
    name.replace('&', "&&");
    const int number = index + 1;
    return number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(name)
                       : QStringLiteral("%1 %2").arg(number).arg(name);
}

} // namespace

void CInitFrame::RegisterRecentFileCommands()
{
    m_Commands.SetHandler(kFirstRecentFile, [this] { OpenRecentFile(0); });
    m_Commands.SetEnableHook(kFirstRecentFile,
                             [] { return QuorinApp() && !QuorinApp()->m_RecentFiles.Names().isEmpty(); });
}

void CInitFrame::UpdateRecentFileMenu()
{
    CQuorinApp* app = QuorinApp();
    QMenu* menu = MenuHolding(kFirstRecentFile);
    if (!app || !menu)
        return;
    for (int i = 1; i < RecentFileList::kSize; ++i)
        if (m_Commands.Contains(kFirstRecentFile + i))
            menu->removeAction(m_Commands.Action(kFirstRecentFile + i));

    const QStringList& names = app->m_RecentFiles.Names();
    QAction* first = m_Commands.Action(kFirstRecentFile);
    first->setText(names.isEmpty() ? QStringLiteral("Recent File") : EntryText(0, names.first()));
    const QList<QAction*> items = menu->actions();
    const qsizetype at = items.indexOf(first);
    QAction* before = at + 1 < items.size() ? items[at + 1] : nullptr;
    for (int i = 1; i < names.size(); ++i) {
        QAction* entry = m_Commands.Add(kFirstRecentFile + i, QString(), [this, i] { OpenRecentFile(i); });
        entry->setText(EntryText(i, names[i]));
        menu->insertAction(before, entry);
    }
    m_Commands.UpdateStates();
}

namespace {

// An entry whose Part file name matches several files (case twins the box
// named) stays: it is meant for one of them, which may open again.
bool NamesSeveralPartFiles(const QString& name)
{
    const std::optional<DocumentName> document = SplitDocumentName(name);
    return document && LookUpPartFile(document->path).status == PartFileLookup::Status::Several;
}

} // namespace

void CInitFrame::OpenRecentFile(int index)
{
    CQuorinApp* app = QuorinApp();
    if (!app || index >= app->m_RecentFiles.Names().size())
        return;
    const QString name = app->m_RecentFiles.Names()[index];
    if (!app->OpenDocumentByName(name) && !NamesSeveralPartFiles(name))
        app->m_RecentFiles.Remove(name);
}
