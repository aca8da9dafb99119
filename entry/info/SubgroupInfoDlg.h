#pragma once
// The floating "Subgroup Information" window: a click on a chart subgroup
// fills it with the subgroup's titles and values and places it beside the
// chart; View / Edit opens that subgroup in the entry window of the
// document, Close hides it and takes the chart's highlight away. The main
// frame makes the one window, hidden, and keeps the rectangles its controls
// had then; the window grows from those by the lines it shows. It never
// keeps the keyboard focus.
#include "charts/view/SubgroupInfo.h"
#include "platform/ui/FrameServices.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>

class CQuorinDoc;
class CSgrpView;

class CSubgroupInfoDlg : public QDialog, public SubgroupInfoTarget {
    Q_OBJECT
public:
    // The window of template 135 with `parent` (the main frame) as owner,
    // not shown.
    explicit CSubgroupInfoDlg(QWidget* parent);

    // The window's rectangle and those of controls 1016, 1014, 1015, 2 and
    // 1013, in the window's client coordinates, as made.
    platform::InfoWindowLayout CurrentLayout() const;

    void ShowPanel(const chartview::SubgroupPanel& panel, const QRect& chart, const QRect& client) override;
    void OnCancel() override;
    void OnViewEdit();

    QGroupBox* m_GroupBox = nullptr;
    QString m_Titles;
    QString m_Data;

protected:
    void reject() override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnCtlColor();
    void UpdateData(bool save);
    // Grows the window and its controls by `extra` pixels from the layout
    // the main frame recorded.
    void GrowBy(int extra);
    // The entry views of `doc` brought to subgroup `number`; false when the
    // document has none.
    bool ShowInEntryViews(CQuorinDoc* doc, int number);
    void FocusMainFrame();
    // The main frame, while it is this window's owner.
    platform::FrameServices* MainFrame() const;

    QLabel* m_pTitles = nullptr;
    QLabel* m_pData = nullptr;
};
