// The form's side of its field edits: moving the focus through the form,
// the check of a typed sample with its question, the scrolling that keeps
// the focused field in view, the copy of traceability values to the other
// entry windows of the Part file, and the Enter and Esc keys.
#include "entry/view/SgrpView.h"

#include "document/FrameDocuments.h"
#include "document/QuorinDoc.h"
#include "entry/formula/KeyboardSampleCheck.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/HeldInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

using formula::KeyboardSampleCheck;
using formula::KeyboardSampleResult;
using formula::UnreasonableAnswer;

// The controls of the form's tab order are the tab stops among its
// buttons and field edits that are enabled and shown. The move starts at
// the control that has the focus, or at `from` while the form's window is
// not the active one.
void CSgrpView::NextDlgCtl(QWidget* from, bool previous)
{
    const auto isStop = [this](QWidget* w) {
        return viewport()->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
               w->isVisibleTo(viewport());
    };
    QWidget* focused = QApplication::focusWidget();
    if (focused && viewport()->isAncestorOf(focused))
        from = focused;
    QWidget* w = from;
    do
        w = previous ? w->previousInFocusChain() : w->nextInFocusChain();
    while (w != from && !isStop(w));
    if (w != from)
        w->setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

formula::FormOperands CSgrpView::Operands() const
{
    return formula::FormOperands(
        m_pQuorinDoc->m_FieldName,
        [this](int k) {
            const CSubgroupFieldEdit* field = FieldEdit(k);
            return field ? field->GetWindowText() : QString();
        },
        [] {
            platform::FrameServices* frame = platform::Frame();
            return frame ? DocumentsFromActive(*frame) : QList<const CQuorinDoc*>();
        });
}

bool CSgrpView::CheckTypedSample(int i)
{
    CQuorinDoc& doc = *m_pQuorinDoc;
    CSubgroupFieldEdit* edit = FieldEdit(i);
    formula::FormOperands operands = Operands();
    const KeyboardSampleCheck check(formula::KeyboardSampleSettings::Of(doc), operands);
    const KeyboardSampleResult r = check.Check(edit->GetWindowText(), m_FieldAccepted[i] != 0);
    if (r.clearAccepted)
        m_FieldAccepted[i] = 0;
    if (r.step == KeyboardSampleResult::Step::Untouched)
        return false;
    if (r.step == KeyboardSampleResult::Step::Checked)
        doc.m_LastSampleText = r.result;
    edit->SetWindowText(r.shown);
    edit->repaint();
    int state = 0;
    DrawLimitMarker(i, r.result, &state);
    if (state != 0 && m_FieldAccepted[i] == 0)
        platform::PlaySound(formula::kOutOfSpecSound, platform::SND_ASYNC);
    if (r.reasonable)
        return true;

    // The marked value stays in sight for a moment, then the field is
    // emptied and keeps the focus while the user is asked.
    platform::PumpMessages(formula::kUnreasonableShowMs, false);
    edit->SetWindowText(QString());
    edit->repaint();
    edit->setFocus(Qt::OtherFocusReason);
    platform::PumpMessages(10, true);
    switch (check.Ask(r)) {
    case UnreasonableAnswer::UseAnyway:
        // Taken as it stands: leaving the field on the way to the next one
        // only formats it again.
        edit->SetWindowText(r.result);
        m_FieldAccepted[i] = 1;
        NextDlgCtl(edit, false);
        edit->repaint();
        DrawLimitMarker(i, r.result, &state);
        return false;
    case UnreasonableAnswer::NoPopup:
    case UnreasonableAnswer::Ignore:
        DrawLimitMarker(i, QString(), &state);
        DropTypedAhead();
        return true;
    }
    return true;
}

// The user is sent back to enter the field again: what was typed after the
// refused value belongs to no field, and is told rather than lost unseen.
void CSgrpView::DropTypedAhead()
{
    platform::HeldInput* held = platform::HeldInput::Instance();
    if (const int keys = held ? held->Drop() : 0; keys > 0)
        platform::SetStatusText(platform::UnusedKeysNotice(keys));
}

bool CSgrpView::TakeUncheckedSamples()
{
    const CQuorinDoc& doc = *m_pQuorinDoc;
    if (doc.m_ApplyToKeyboard == 0)
        return true;
    for (int i = 0; i < doc.m_NumFields && i < int(m_FieldAccepted.size()); ++i) {
        CSubgroupFieldEdit* edit = FieldEdit(i);
        if (doc.m_FieldType.value(i) != "sample" || m_FieldAccepted[i] != 0 || !edit ||
            edit->GetWindowText().isEmpty())
            continue;
        // Refused, or used anyway: only a value taken in goes on to the save.
        if (!CheckTypedSample(i) && m_FieldAccepted[i] == 0)
            return false;
        if (edit->GetWindowText().isEmpty())
            return false;
        m_FieldAccepted[i] = 1;
    }
    return true;
}

// The field's share of the field list picks the position: the first fields
// at the top, the last ones at the bottom; the form gets there in about
// seven steps of 15 ms.
void CSgrpView::ScrollToField(int i)
{
    QScrollBar* bar = verticalScrollBar();
    const int range = bar->maximum() - bar->minimum();
    const int fields = m_pQuorinDoc->m_NumFields;
    const double share = double(i - 1) / double(fields - 2);
    int target = share >= 0.0 && share <= 1.0 ? int(range * share) : 0;
    if (i <= 2)
        target = 0;
    if (i + 1 >= fields - 2)
        target = range + 2;
    target = KeepFieldAndButtonsInView(target, i);
    const int current = bar->value();
    const int d = target - current;
    if (d > 2) {
        const int step = d / 7 + 1;
        for (int k = 0; k < d; k += step) {
            bar->setValue(current + k);
            platform::Clock::Instance().Sleep(15);
        }
    } else if (d < -2) {
        const int step = d / 7 - 1;
        for (int k = 0; k > d; k += step) {
            bar->setValue(current + k);
            platform::Clock::Instance().Sleep(15);
        }
    }
    bar->setValue(target);
}

int CSgrpView::KeepFieldAndButtonsInView(int target, int i) const
{
    const CSubgroupFieldEdit* edit = FieldEdit(i);
    if (!edit)
        return target;
    // Content coordinates: the controls stand where the scroll put them.
    const int scrolled = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int fieldTop = edit->y() + scrolled;
    const int fieldBottom = edit->geometry().bottom() + 1 + scrolled;
    const int buttonsBottom = m_ButtonRowBottom + scrolled;
    // The buttons join the field when the window has room for both.
    if (buttonsBottom + 4 - height <= fieldTop - 2)
        target = std::max(target, buttonsBottom + 4 - height);
    const int lowest = fieldBottom + 2 - height;
    return std::clamp(target, lowest, std::max(fieldTop - 2, lowest));
}

void CSgrpView::CopyTraceField(int i)
{
    platform::FrameServices* frame = MainFrame();
    const CSubgroupFieldEdit* source = FieldEdit(i);
    if (!frame || !source)
        return;
    const QString name = m_pQuorinDoc->m_FieldName.value(i);
    const QString text = source->GetWindowText();
    const int count = frame->CountChildWindows();
    for (QMdiSubWindow* child : frame->ChildWindowsFromActive().mid(0, count)) {
        auto* view = qobject_cast<CSgrpView*>(child->widget());
        if (!view)
            continue;
        const CQuorinDoc& doc = *view->m_pQuorinDoc;
        if (doc.m_PartFilePath != m_pQuorinDoc->m_PartFilePath || doc.m_NumFields <= 3)
            continue;
        for (int k = 3; k < doc.m_NumFields; ++k)
            if (doc.m_FieldName.value(k) == name)
                if (CSubgroupFieldEdit* target = view->FieldEdit(k))
                    target->SetWindowText(text);
    }
}

void CSgrpView::RestoreFocusText(CSubgroupFieldEdit* edit)
{
    if (!m_bFieldHasFocus)
        return;
    edit->SetWindowText(m_FocusText);
    // The text taken back is as far through its checks as it was.
    if (const int i = edit->FieldIndex(); i >= 0 && i < int(m_FieldAccepted.size()))
        m_FieldAccepted[i] = m_FocusAccepted;
    edit->CaretToEnd();
}

void CSgrpView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & Qt::AltModifier))
        return QAbstractScrollArea::keyPressEvent(event);
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QAbstractButton* button = focused && viewport()->isAncestorOf(focused) ? focused : Button(1010);
    if (button->isVisible() && button->isEnabled())
        button->click();
}
