#include "platform/ui/ScreenFit.h"

#include "platform/ui/DialogTemplate.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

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

// Moves the window's controls, all but the last row (or column) of its box
// layout, into a scroll area; false when the layout is not of that form.
bool ScrollAllButButtons(QWidget* window)
{
    auto* box = qobject_cast<QBoxLayout*>(window->layout());
    if (!box || box->count() < 2 || window->findChild<QScrollArea*>(kScrollName))
        return false;
    const int last = box->count() - 1;
    if (!HoldsStandardButton(box->itemAt(last)))
        return false;
    QLayoutItem* buttons = box->takeAt(last);
    const QMargins margins = box->contentsMargins();
    auto* pages = new QWidget;
    // The controls follow their layout into the scrolled widget.
    pages->setLayout(box);
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(kScrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(pages);
    auto* outer = new QBoxLayout(box->direction(), window);
    outer->setContentsMargins(0, 0, margins.right(), margins.bottom());
    outer->addWidget(scroll, 1);
    if (QWidget* widget = buttons->widget()) {
        outer->addWidget(widget);
        delete buttons;
    } else if (QLayout* layout = buttons->layout()) {
        outer->addLayout(layout);
    } else {
        outer->addItem(buttons);
    }
    // The window's least size is now the new layout's.
    outer->activate();
    return true;
}

} // namespace

void FitWithin(QWidget* window, const QSize& room)
{
    window->ensurePolished();
    const QSize wanted = window->size().expandedTo(window->minimumSizeHint());
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return;
    QSize size = wanted.boundedTo(room);
    const QSize least = window->minimumSizeHint();
    if ((least.width() > room.width() || least.height() > room.height()) && ScrollAllButButtons(window)) {
        // A scroll bar along one edge takes room from the other.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        if (wanted.height() > room.height())
            size.setWidth(std::min(wanted.width() + bar, room.width()));
        if (wanted.width() > room.width())
            size.setHeight(std::min(wanted.height() + bar, room.height()));
    }
    window->resize(size);
}

} // namespace platform
