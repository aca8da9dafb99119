#pragma once
// A main frame for the tests of views and dialogs that run without the
// shell: an MDI area on the screen whose child windows carry the kind of
// view they hold. It records what the layers below ask of it and answers
// the password gate and the folder chooser as a test tells it. It is the
// installed frame (platform::Frame()) while it lives.
#include "platform/ui/FrameServices.h"

#include <QMainWindow>
#include <QStringList>

namespace testing_support {

class FrameStandIn : public QMainWindow, public platform::FrameServices {
public:
    FrameStandIn();
    ~FrameStandIn() override;

    // A child window holding `view` as a view of kind `kind`, as the main
    // frame opens one: three quarters of the client's size, the view's
    // initial update, then shown and active.
    QMdiSubWindow* AddChild(QWidget* view, platform::ChildViewKind kind);

    void SetChartToolbar(int chartKind, const QString& word) override;
    bool ReDrawTheButtons(bool) override { return true; }
    void RestoreToolbarAfterClose(bool) override {}
    int CountChildWindows() override;
    QList<QMdiSubWindow*> ChildWindowsFromActive() const override;
    QMdiSubWindow* ActiveChildWindow() const override;
    platform::ChildViewKind ViewKindOf(const QMdiSubWindow* child) const override;
    QMdiArea* MdiArea() const override { return m_MdiArea; }
    void OpenViewWindow(platform::ChildViewKind kind, const QString& word, bool newWindow) override;
    void OnUpdateSubgroupPane() override {}
    void UpdateCommandStates() override {}
    bool OpenDocumentFile(const QString& documentName) override;
    bool CheckFunctionAllowed(int function) override;
    void EditCharacteristic() override { ++m_EditorsOpened; }
    QWidget* AttributePad(ToolWindowUse) override { return nullptr; }
    QWidget* SubgroupInfoWindow(ToolWindowUse) override { return nullptr; }
    platform::InfoWindowLayout SubgroupInfoLayout() const override { return {}; }
    QWidget* Window() override { return this; }
    QString BrowseForFolder(const QString& prompt) override;
    void ShowHelpFor(QWidget* dialog) override { m_HelpAsked << dialog; }

    // What was asked: toolbar switches as "<kind> <word>", views opened as
    // "<word> new" or "<word> here", documents by name, gate functions and
    // folder prompts.
    QStringList m_Toolbars, m_ViewsOpened, m_DocumentsOpened, m_FolderPrompts;
    QList<int> m_GateAsked;
    // The dialogs whose help was asked for.
    QList<QWidget*> m_HelpAsked;
    // How often the characteristic editor was asked for.
    int m_EditorsOpened = 0;
    // The gate's answer and the folder chosen (empty: cancelled).
    bool m_GateAllows = true;
    QString m_Folder;

private:
    QMdiArea* m_MdiArea;
};

} // namespace testing_support
