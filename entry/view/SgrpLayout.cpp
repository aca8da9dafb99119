// The form's geometry: the label and edit columns centred in the window,
// one row per field, the statistics rows and the inspection panel, then the
// toggle and the button row; and the right click that sizes the window to
// the form.
#include "entry/view/SgrpView.h"

#include "charts/stats/ValueFormat.h"
#include "document/QuorinDoc.h"
#include "entry/view/SubgroupFieldEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

// Screen rectangle of a control of the form.
QRect ScreenRect(const QWidget* control)
{
    // Screen coordinates give the toggle and the buttons one common origin. OnSize uses only
    // differences and sizes of these rectangles, so where the window stands does not matter.
    return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}

// The width is the number before the first comma of a field's format. A width of 20 gives one row,
// 21 gives two and 41 gives three; an empty format reads as 0 and so gives one row.
int FieldRows(int width)
{
    return width > 40 ? 3 : width > 20 ? 2 : 1;
}

} // namespace

void CSgrpView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    RelayOut();
    // A window made smaller (a tile, say) keeps the field with the cursor
    // and the buttons in view.
    const QWidget* focus = window()->focusWidget();
    for (int i = 0; focus && i < int(m_pFieldEdits.size()); ++i)
        if (m_pFieldEdits[i] == focus) {
            // RelayOut has run by now, so the bar's range and the field positions already fit the
            // new size, and setValue cuts the result to that range.
            QScrollBar* bar = verticalScrollBar();
            bar->setValue(KeepFieldAndButtonsInView(bar->value(), i));
        }
}

void CSgrpView::KeepFocusedButtonsInView()
{
    // The view's event filter sees them take the focus.
    for (QWidget* button : {static_cast<QWidget*>(m_pToggle), static_cast<QWidget*>(Button(1009)),
                            static_cast<QWidget*>(Button(1006)), static_cast<QWidget*>(Button(1010)),
                            static_cast<QWidget*>(Button(1012))})
        button->installEventFilter(this);
}

// m_ButtonRowBottom is a viewport position with the scrolling already in it, so the part that
// sticks out below is added to the bar's value. With the bar at 10, a row bottom of 340 and a
// viewport 300 high, the bar goes to 10 + 340 + 4 - 300 = 54. A row above the lower edge leaves
// the bar alone, as the maximum never scrolls up.
void CSgrpView::ShowButtonRow()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::max(bar->value(), bar->value() + m_ButtonRowBottom + 4 - viewport()->height()));
}

// The distances are not needed: OnSize places the controls anew from the bars' values instead of
// shifting them.
void CSgrpView::scrollContentsBy(int, int)
{
    RelayOut();
    viewport()->update();
}

void CSgrpView::RelayOut()
{
    const QWidget* frame = Frame();
    OnSize(frame && frame->isMinimized(), viewport()->width(), viewport()->height());
}

void CSgrpView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        OnRButtonDown();
    QAbstractScrollArea::mousePressEvent(event);
}

// Measures first, then sets the scroll ranges, and places the controls last from the bars'
// resulting values. A range cut below a bar's value moves that bar, and this comes back here
// through scrollContentsBy, so the code must stand being entered again while it runs.
void CSgrpView::OnSize(bool minimized, int cx, int cy)
{
    m_pQuorinDoc = static_cast<CQuorinDoc*>(GetDocument());
    // Done ahead of the early return, so the bars follow the client even when nothing can be laid
    // out.
    UpdateScrollBars();
    QAbstractButton* prev = Button(1009);
    if (minimized || !Button(1010) || cx == 0 || !m_pQuorinDoc || !m_pQuorinDoc->m_DbOpen)
        return;
    const CQuorinDoc& doc = *m_pQuorinDoc;
    const int r = RowHeight();

    int statRows = 0, panelShown = 0;
    ShowSubgroupStatistics(1, &statRows, &panelShown);

    const QRect toggle = ScreenRect(m_pToggle);
    const QRect prevRect = ScreenRect(prev);
    const QRect newRect = ScreenRect(Button(1010));

    // The button block is measured before the first width needs it.
    if (!m_bButtonBlockMeasured) {
        // QRect's right and bottom lie one pixel inside the edge, hence the + 1. The flag keeps
        // this first measurement for all later passes, which move these same controls.
        m_ButtonRowWidth = newRect.right() + 1 - prevRect.left();
        m_ButtonBlockHeight = prevRect.bottom() + 1 - toggle.top() + 15;
        m_bButtonBlockMeasured = true;
    }
    int W = std::max(m_ButtonRowWidth + 20, m_LabelColumnWidth + m_EditColumnWidth + 35);
    if (statRows >= 3) {
        // The upper specification limit stands in for the real figures, so the width depends on
        // the number formats and not on the subgroup being shown.
        const QString usl = QString::fromStdString(stats::FormatValue(doc.m_FmtSamps.toStdString(), doc.m_USL));
        const QString calc = QString::fromStdString(stats::FormatValue(doc.m_FmtCalcs.toStdString(), doc.m_USL));
        const QString line = "Min:  " + usl + " Avg: " + calc + " SDv: " + calc;
        W = std::max(W, QFontMetrics(m_Font).horizontalAdvance(line) + 10);
    }

    int H = m_LabelRows * r + m_TopMargin + m_ButtonBlockHeight;
    if (statRows >= 1)
        H += r;
    if (statRows >= 4)
        H += r;
    if (panelShown == 1)
        H += m_pPanel->height() + 4;
    // Only rows beyond the first are added here: a field of width 45 takes three rows and adds 2 *
    // r.
    for (const QString& format : doc.m_FieldFormat)
        H += (FieldRows(format.section(',', 0, 0).toInt()) - 1) * r;

    const QWidget* frame = Frame();
    // The view's offset inside the frame stands for the border (bx) and for the border with the
    // title (by). With H = 400, bx = 4 and by = 25 the frame needs 400 + 8 + 25 + 20 = 453 pixels
    // of height.
    const QPoint inFrame = frame ? mapTo(frame, QPoint(0, 0)) : QPoint(0, 0);
    const int bx = inFrame.x(), by = inFrame.y();
    m_NeededFrameHeight = H + 2 * bx + by + 20;
    m_NeededFrameWidth = W + 2 * bx + 6;
    SetScrollSizes({W, H + 3 * bx}, {W / 3, H / 3}, {W / 10, r});

    // The columns are centred in the client, or in the form's width when the client is narrower.
    // With Wc = 400, a label column of 80 and an edit column of 120, m_LabelX is 200 - 107 = 93
    // and m_EditX is 93 + 80 + 15 = 188.
    const int Wc = std::max(W, cx);
    m_LabelX = Wc / 2 - (m_LabelColumnWidth + m_EditColumnWidth + 15) / 2;
    m_EditX = m_LabelX + m_LabelColumnWidth + 15;
    m_TopOffset = std::max((cy - m_NeededFrameHeight) / 2, 0);

    if (!FieldEdit(0) || cx < 1 || cx > 1600 || cy < 1 || cy > 1200)
        return;
    const int dy = -std::max(verticalScrollBar()->value(), 0);
    const int dx = -std::max(horizontalScrollBar()->value(), 0);

    // k counts rows used, not fields. "Invalidated" and the descriptions do not advance it, so a
    // description shares its row with the next field that does, standing in the label column
    // beside it.
    int k = 0;
    for (int i = 0; i < doc.m_NumFields; ++i) {
        const QString name = doc.m_FieldName.value(i);
        const int y = m_TopOffset + m_TopMargin + k * r + dy;
        if (name == "Invalidated") {
            m_pInvalidated->setGeometry(m_EditX + dx, y + 5, m_pInvalidated->width(), r);
        } else if (name.startsWith("Desc_#")) {
            if (CSubgroupFieldEdit* edit = FieldEdit(i))
                edit->setGeometry(m_LabelX + dx, y, edit->width(), r);
        } else {
            const int rows = FieldRows(doc.m_FieldFormat.value(i).section(',', 0, 0).toInt());
            if (CSubgroupFieldEdit* edit = FieldEdit(i))
                edit->setGeometry(m_EditX + dx, y, edit->width(), rows * r);
            k += rows;
        }
    }

    // W and H hold no scroll offset, so dx and dy are added here as they are for the fields.
    const int Xb = (std::max(m_NeededFrameWidth - 2 * bx, cx) - m_ButtonRowWidth) / 2 + dx;
    const int Yb = m_TopOffset + dy + (H - m_ButtonBlockHeight) + 20;
    const int bw = prevRect.width(), bh = prevRect.height();
    // Taken from the positions before the move and used again for the new ones, so the gap between
    // toggle and buttons stays the same from pass to pass.
    const int R = prevRect.top() - toggle.top();
    m_pToggle->move(Xb, Yb);
    prev->setGeometry(Xb, Yb + R, bw, bh);
    Button(1006)->setGeometry(Xb + 78, Yb + R, bw, bh);
    Button(1010)->setGeometry(Xb + 156, Yb + R, bw, bh);
    Button(1012)->setGeometry(Xb + 156, Yb - 2, bw, bh);
    m_pPanel->setGeometry(10 + dx, Yb - m_pPanel->height() - 2,
                          std::max(cx - 20, m_NeededFrameWidth - 2 * bx - 20), m_pPanel->height());
    m_pPanel->setVisible(doc.m_ShowFlags[12] != 0); // the thirteenth display flag
    // ShowButtonRow reads this, so it must be set after the buttons' final position is known.
    m_ButtonRowBottom = Yb + R + bh;
    viewport()->update();
}

void CSgrpView::SetScrollSizes(QSize total, QSize page, QSize line)
{
    m_ScrollTotal = total;
    m_ScrollPage = page;
    m_ScrollLine = line;
    UpdateScrollBars();
}

// The bars cover what of the total the client does not show.
void CSgrpView::UpdateScrollBars()
{
    const QSize client = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // A total of 500 in a client of 300 gives a range of 0 to 200; a total that fits gives 0 to 0.
    // The steps are kept at 1 or more, since the divisions in OnSize can yield 0.
    h->setRange(0, std::max(m_ScrollTotal.width() - client.width(), 0));
    h->setPageStep(std::max(m_ScrollPage.width(), 1));
    h->setSingleStep(std::max(m_ScrollLine.width(), 1));
    v->setRange(0, std::max(m_ScrollTotal.height() - client.height(), 0));
    v->setPageStep(std::max(m_ScrollPage.height(), 1));
    v->setSingleStep(std::max(m_ScrollLine.height(), 1));
}

// The frame takes the form's size where it stands, moved back into the MDI
// client as far as needed and cut to the client's height, which the scroll
// bars then make up for.
void CSgrpView::OnRButtonDown()
{
    SetScrollSizes({10, 10}, {10, 10}, {10, 10});
    QWidget* frame = Frame();
    if (!frame || !frame->parentWidget())
        return;
    // Restored first, so that the position read below is that of the normal window.
    if (frame->isMaximized())
        frame->showNormal();
    const QSize client = frame->parentWidget()->size();
    const int height = std::min(m_NeededFrameHeight, client.height());
    // In a client 800 wide, a frame that needs 264 and stands at 700 moves to 536. A frame wider
    // than the client gives a negative limit, and the outer maximum puts it at 0.
    const int x = std::max(std::min(frame->x(), client.width() - m_NeededFrameWidth), 0);
    const int y = std::max(std::min(frame->y(), client.height() - height), 0);
    frame->setGeometry(x, y, m_NeededFrameWidth, height);
    // Comes after setGeometry, whose resize lays the form out and sets scroll sizes of its own;
    // these replace them.
    if (height < m_NeededFrameHeight)
        SetScrollSizes({m_NeededFrameWidth, m_NeededFrameHeight}, {m_NeededFrameWidth / 3, height / 3},
                       {m_NeededFrameWidth / 3, height / 3});
}
