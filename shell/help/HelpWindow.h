#pragma once
// The program's help: a window of its own over the HTML pages that ship with
// the program (resources/help), with Back, Forward and Contents. The main
// frame keeps one and shows in it the page its help commands ask for.
#include <QString>
#include <QWidget>

class QDialog;
class QTextBrowser;
class QToolButton;

namespace help {

// The pages the help commands open.
inline const QString kContentsPage = QStringLiteral("index.html");
inline const QString kUsingHelpPage = QStringLiteral("using-help.html");
inline const QString kChartPage = QStringLiteral("charts.html");
inline const QString kEntryPage = QStringLiteral("entry.html");
inline const QString kOverviewPage = QStringLiteral("overview.html");

// Where the pages are: the resource folder they are built into.
QString PageUrl(const QString& page);

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent);

    // Shows `page` and brings the window to the front.
    void ShowPage(const QString& page);
    // While the modal `dialog` runs, the window belongs to it, so that it
    // can be read and scrolled; when the dialog ends it goes back to its
    // owner where it stands.
    void StayOver(QDialog* dialog);
    // The file name of the page shown, and its title.
    QString CurrentPage() const;
    QString CurrentTitle() const;
    QTextBrowser* Browser() const { return m_Browser; }

protected:
    bool event(QEvent* event) override;

private:
    void UpdateTitle();

    QTextBrowser* m_Browser;
    QToolButton* m_Back;
    QToolButton* m_Forward;
    bool m_Placed = false;
};

} // namespace help
