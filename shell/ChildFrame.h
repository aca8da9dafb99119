#pragma once
// The MDI child frame of every chart, entry and overview window.
#include <QMdiSubWindow>

// What kind of view a child frame holds, from its view word.
enum class ChildViewKind { None, Entry, Chart, Overview };

class CmyMDIChildWnd : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CmyMDIChildWnd(QWidget* parent = nullptr);

    // The ViewType word of the view ("XBAR", "RAIN", "HIST", "P", "U", "N",
    // "C", "EDIT", "DUDUD"); "ENTER" is taken as "EDIT".
    QString ViewWord() const { return m_ViewWord; }
    void SetView(QWidget* view, const QString& word);
    ChildViewKind ViewKind() const;

private:
    QString m_ViewWord;
};
