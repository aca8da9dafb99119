#include "platform/ui/DialogTemplate.h"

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

void CenterInParent(QWidget* window)
{
    QWidget* parent = window->parentWidget();
    if (!parent)
        return;
    const QRect own = window->frameGeometry();
    const QPoint parentOrigin = parent->mapToGlobal(QPoint(0, 0));
    int left = parentOrigin.x() + (parent->width() - own.width()) / 2;
    int top = parentOrigin.y() + (parent->height() - own.height()) / 2;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    window->move(left, top);
    window->update();
}

} // namespace platform
