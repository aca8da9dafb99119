#pragma once
// The attribute button pad: a small tool window beside the data-entry
// window of an attribute characteristic, with one push button per defect
// description of the characteristic's .ATT file. A press enters the button's
// text into the attached entry form. In File Edit mode the pad shows the
// file as text, to be edited, opened and saved. The main frame makes one,
// hidden, and keeps it in m_pAttributePad.
#include "entry/view/AttributePadLink.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QMdiSubWindow>
#include <QPointer>
#include <vector>

class CQuorinDoc;
class CSgrpView;
class QAction;
class QMenu;
class QPushButton;
namespace platform { class MultiLineEdit; }

class CAttributePadDlg : public QDialog, public CAttributePadLink {
    Q_OBJECT
public:
    // Menu 2001.
    enum MenuId {
        ID_FILE_NEW = 32774, ID_FILE_OPEN = 32771, ID_FILE_SAVE = 32772, ID_FILE_SAVE_AS = 32784,
        ID_FILE_CLOSE = 32773, ID_EDIT_UNDO = 32775, ID_EDIT_CUT = 32780, ID_EDIT_COPY = 32777,
        ID_EDIT_PASTE = 32778, ID_EDIT_DELETE = 32779, ID_MODE_BUTTONS = 32781, ID_MODE_FILE_EDIT = 32782,
        ID_MODE_AUTO_DOCK = 32783,
    };
    static constexpr int kEditId = 2002;

    // The window of template 2000, hidden, with `parent` as its owner.
    explicit CAttributePadDlg(QWidget* parent = nullptr);
    ~CAttributePadDlg() override;

    // --- What the entry form calls ---
    void SetButtonMode() override;
    void TakeCharacteristicFile(CQuorinDoc* doc) override;
    void AttachToView(CSgrpView* view) override;
    QString CurrentFile() const override;
    QStringList ButtonCaptions() const override;

    // --- Buttons and files ---
    // Lays the buttons out from the edit's current text and resizes the pad.
    void BuildAttributeButtons();
    // Loads `path` whole into the edit and lays its buttons out; a failure
    // is reported and changes nothing.
    bool LoadAttributeFile(const QString& path);
    // Beside the attached entry window when Auto-Dock is checked (once that
    // window shows), and shown in any case.
    void DockBesideView();
    // A press of the button with command id `id`.
    void OnCommand(int id);

    // --- Menu commands ---
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();
    void OnFileEditMode();
    void OnAutoDock();
    // Offers Save As when the text was changed since it was last set.
    void AskToSave();

    QAction* MenuItem(int id) const { return m_MenuItems.value(id); }
    QMenu* EditMenu() const { return m_pEditMenu; }
    // The button of command id `id`, or nullptr.
    QPushButton* Button(int id) const;
    platform::MultiLineEdit* Edit() const { return m_pEdit; }
    // The area below the menu bar, where the buttons and the edit stand.
    QWidget* Client() const { return m_pClient; }
    CSgrpView* AttachedView() const;

    QPointer<CSgrpView> m_pView;
    int m_nButtons = 0;
    std::vector<QPushButton*> m_pButtons;
    QString m_FilePath;
    // The characteristic's name of its file, as m_FilePath was found for it.
    QString m_FileNamed;
    QString m_Text;
    QIcon m_hIcon;

public slots:
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    // File Edit mode: the window grows to a size to edit a file in.
    void GrowToEdit();
    // The attached view's window, whose moves, sizes and closing the pad
    // follows.
    void WatchFrame(QMdiSubWindow* frame);
    void DockAgainLater();
    QAction* AddItem(QMenu* menu, int id, const QString& text, void (CAttributePadDlg::*handler)());
    void SetFileEditItemsEnabled(bool enabled);
    void SetMode(bool buttons);
    bool WriteAttributeFile();
    void ShowFileName(const QString& path);
    // The keyboard focus back in the attached entry form.
    void FocusView();
    bool ButtonMode() const;

    QWidget* m_pClient = nullptr;
    platform::MultiLineEdit* m_pEdit = nullptr;
    QMenu* m_pEditMenu = nullptr;
    // Held as a QObject: its events still arrive while it is torn down,
    // when it is no longer a QMdiSubWindow.
    QPointer<QObject> m_pWatchedFrame;
    bool m_DockWhenShown = false;
    bool m_DockPending = false;
    // The last file name found nowhere and told so: told once, not at every
    // drawing of the form.
    QString m_MissingFileTold;
    QHash<int, QAction*> m_MenuItems;
};
