#include "platform/ui/DialogTemplate.h"

#include "platform/ui/AppWindow.h"
#include "platform/ui/ScreenFit.h"

#include <QLineEdit>
#include <QScreen>
#include <algorithm>

namespace platform {

QString ControlName(int id) { return QStringLiteral("id%1").arg(id); }

QWidget* FindControl(const QWidget* parent, int id)
{
    return parent ? parent->findChild<QWidget*>(ControlName(id)) : nullptr;
}

bool PressButton(const QWidget* parent, int id)
{
    auto* button = Control<QAbstractButton>(parent, id);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

void ConnectStandardButtons(QDialog& dialog)
{
    if (auto* ok = Control<QAbstractButton>(&dialog, kIdOk))
        QObject::connect(ok, &QAbstractButton::clicked, &dialog, [&dialog] { dialog.done(kIdOk); });
    if (auto* cancel = Control<QAbstractButton>(&dialog, kIdCancel))
        QObject::connect(cancel, &QAbstractButton::clicked, &dialog, [&dialog] { dialog.done(kIdCancel); });
}

QPoint CentredWithin(const QSize& frame, const QRect& over, const QRect& available)
{
    QPoint topLeft(over.x() + (over.width() - frame.width()) / 2, over.y() + (over.height() - frame.height()) / 2);
    // Right and bottom edges first, so that a window larger than the area
    // keeps its top-left corner on it.
    topLeft.setX(std::max(std::min(topLeft.x(), available.right() + 1 - frame.width()), available.left()));
    topLeft.setY(std::max(std::min(topLeft.y(), available.bottom() + 1 - frame.height()), available.top()));
    return topLeft;
}

void CenterInParent(QWidget* window)
{
    // The size it will be shown at: a window nobody sized takes its
    // layout's, as showing it would give it.
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    // A dialog made without a parent belongs to the main window, as boxes do.
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : BoxOwner();
    if (parent == window)
        parent = nullptr;
    const bool overParent = parent && parent->isVisible();
    QScreen* screen = overParent ? parent->screen() : window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // A frame not made yet is taken to be as wide as the parent's.
    QSize frameExtra = window->frameGeometry().size() - window->size();
    if (!window->isVisible() && parent)
        frameExtra += parent->frameGeometry().size() - parent->size();
    FitWithin(window, available.size() - frameExtra);
    const QPoint topLeft =
        CentredWithin(window->size() + frameExtra, overParent ? parent->frameGeometry() : available, available);
    window->move(topLeft);
}

void WidenToShowText(QLineEdit* box)
{
    const QFontMetrics metrics = box->fontMetrics();
    // The frame and margins: what the size hint adds to the seventeen
    // characters a line edit is made for.
    const int frame = box->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    int wanted = metrics.horizontalAdvance(box->text()) + frame + 1;
    if (const QScreen* screen = box->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 3 / 4);
    box->setMinimumWidth(std::max(box->minimumWidth(), wanted));
}

} // namespace platform
