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

} // namespace platform
