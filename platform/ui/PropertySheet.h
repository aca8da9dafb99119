#pragma once
// A dialog of pages shown as tabs, with OK and Cancel below them. A page is
// prepared the first time it becomes active and shows its values again each
// later time; it is checked whenever it is left (another tab, "set active
// page", OK) and stays in front when the check fails. Pages reach their
// values through explicit load and store functions.
#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTabWidget;

namespace platform {

class PropertySheet;

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPage(const QString& title, QWidget* parent = nullptr);

    const QString& Title() const { return m_title; }
    // The sheet the page was added to, or nullptr.
    PropertySheet* Sheet() const { return m_sheet; }
    bool IsInitialized() const { return m_initialized; }

    // Values into the controls.
    virtual void LoadValues() = 0;
    // Controls into the values; false after the refusal has been shown and
    // the focus put on the failing control.
    virtual bool StoreValues() = 0;

    // The first activation: prepares the controls. The default loads the values.
    virtual void OnInitDialog() { LoadValues(); }
    // Every activation: the first one initialises, the later ones load the
    // values again (another page may have changed them).
    virtual void OnSetActive();
    // Leaving the page; false keeps it in front. The default stores the values.
    virtual bool OnKillActive() { return StoreValues(); }

private:
    friend class PropertySheet;
    QString m_title;
    PropertySheet* m_sheet = nullptr;
    bool m_initialized = false;
};

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    // The design's ids of OK and Cancel (1 and 2) name the two buttons.
    PropertySheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);

    // The sheet takes the page; pages keep the order they were added in.
    void AddPage(PropertyPage* page);
    int PageCount() const { return int(m_pages.size()); }
    PropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return m_active; }
    PropertyPage* GetActivePage() const { return GetPage(m_active); }
    // Makes page `index` the active one after the current page let itself
    // be left; false when it did not, or before the sheet runs.
    bool SetActivePage(int index);

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Runs the sheet modally: IDOK after OK, IDCANCEL otherwise.
    int DoModal();

protected:
    // When the sheet is shown: activates the first page.
    virtual void OnInitDialog();
    // OK: the active page is left first; the sheet closes only when it lets go.
    virtual void OnOK();

    void showEvent(QShowEvent* event) override;
    void accept() override { OnOK(); }
    void reject() override;

private:
    void OnTabChanged(int index);
    // The next (`step` 1) or previous (-1) page, its first input focused.
    void TurnPage(int step);
    void Activate(int index);

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QList<PropertyPage*> m_pages;
    int m_firstPage = 0;
    int m_active = -1;
    bool m_running = false;
};

} // namespace platform
