#include "platform/ui/ScreenFit.h"

#include "platform/ui/DialogTemplate.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace platform {
namespace {

const QString kScrollName = QStringLiteral("screenFitScroll");

bool IsStandardButtonHolder(const QWidget* widget)
{
    return qobject_cast<const QDialogButtonBox*>(widget) || widget->findChild<QDialogButtonBox*>()
           || widget->objectName() == ControlName(kIdOk) || widget->objectName() == ControlName(kIdCancel)
           || FindControl(widget, kIdOk) || FindControl(widget, kIdCancel);
}

bool HoldsStandardButton(QLayoutItem* item)
{
    if (const QWidget* widget = item->widget())
        return IsStandardButtonHolder(widget);
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            if (HoldsStandardButton(layout->itemAt(i)))
                return true;
    }
    return false;
}

// OK and Cancel, or the button box, of `window`.
QList<QWidget*> StandardButtons(const QWidget* window)
{
    if (auto* box = window->findChild<QDialogButtonBox*>())
        return {box};
    QList<QWidget*> buttons;
    for (int id : {kIdOk, kIdCancel})
        if (QWidget* button = FindControl(window, id); button && !button->isHidden())
            buttons << button;
    return buttons;
}

// Takes `widget` out of `layout` or the layout within it that holds it.
bool TakeOut(QLayout* layout, QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            delete layout->takeAt(i);
            return true;
        }
        if (item->layout() && TakeOut(item->layout(), widget))
            return true;
    }
    return false;
}

// The last row (or column) of `box` when it holds OK or Cancel and leaves
// room for the rest beside it.
bool IsButtonRowThatFits(QBoxLayout* box, const QSize& room)
{
    const int last = box->count() - 1;
    if (last < 1 || !HoldsStandardButton(box->itemAt(last)))
        return false;
    const QSize least = box->itemAt(last)->minimumSize();
    const bool vertical = box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop;
    return vertical ? least.width() <= room.width() && least.height() <= room.height() / 2
                    : least.height() <= room.height() && least.width() <= room.width() / 2;
}

// Moves the window's controls into a scroll area. The buttons stay out of
// it: the layout's last row (or column) when it holds OK or Cancel and
// fits, else OK and Cancel alone in a row of their own below. False when
// the window has no box layout or no such buttons.
bool ScrollAllButButtons(QWidget* window, const QSize& room)
{
    auto* box = qobject_cast<QBoxLayout*>(window->layout());
    if (!box || window->findChild<QScrollArea*>(kScrollName))
        return false;
    QLayoutItem* row = IsButtonRowThatFits(box, room) ? box->takeAt(box->count() - 1) : nullptr;
    const QList<QWidget*> buttons = row ? QList<QWidget*>() : StandardButtons(window);
    if (!row && buttons.isEmpty())
        return false;
    const QMargins margins = box->contentsMargins();
    auto* pages = new QWidget;
    // The controls follow their layout into the scrolled widget.
    pages->setLayout(box);
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(kScrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(pages);
    auto* outer = new QBoxLayout(row ? box->direction() : QBoxLayout::TopToBottom, window);
    outer->setContentsMargins(0, 0, margins.right(), margins.bottom());
    outer->addWidget(scroll, 1);
    if (!row) {
        auto* line = new QHBoxLayout;
        outer->addLayout(line);
        line->addStretch();
        for (QWidget* button : buttons) {
            TakeOut(box, button);
            line->addWidget(button);
        }
    } else if (QWidget* widget = row->widget()) {
        outer->addWidget(widget);
        delete row;
    } else if (QLayout* layout = row->layout()) {
        outer->addLayout(layout);
    } else {
        outer->addItem(row);
    }
    // The window's least size is now the new layout's.
    outer->activate();
    return true;
}

} // namespace

void FitWithin(QWidget* window, const QSize& room)
{
    window->ensurePolished();
    const QSize least = window->minimumSizeHint();
    const QSize wanted = window->size().expandedTo(least);
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return;
    QSize size = wanted.boundedTo(room);
    if ((least.width() > room.width() || least.height() > room.height()) && ScrollAllButButtons(window, room)) {
        // A scroll bar along one edge takes room from the other, and so do
        // the margins around the scroll area.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        const QMargins around = window->layout()->contentsMargins();
        if (wanted.height() > room.height())
            size.setWidth(std::min(wanted.width() + bar + around.left() + around.right(), room.width()));
        if (wanted.width() > room.width())
            size.setHeight(std::min(wanted.height() + bar + around.top() + around.bottom(), room.height()));
    }
    window->resize(size);
}

} // namespace platform
