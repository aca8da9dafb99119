#pragma once
// A working folder with the default GLOBAL$$.QDZ, scripted boxes and
// dialogs, and the ways a user works a dialog's controls by their ids.
#include "platform/ui/DialogTemplate.h"
#include "tests/support/GlobalFixture.h"
#include "tests/support/ScriptedModals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>

namespace setup_test {

class UserFieldsFixture : public global_test::GlobalFixture {
protected:
    UserFieldsFixture() { CopyDefaultGlobal(); }

    void AddUserField(const QString& name, const QString& type, const QString& format) const
    {
        Run({"INSERT INTO [User Definable Fields] ([Field Name],[Type],[Format]) VALUES ('" + name + "','" + type +
             "','" + format + "')"});
    }

    QList<QStringList> UserFieldRows() const
    {
        return Rows("SELECT [Field Name],[Type],[Format] FROM [User Definable Fields] ORDER BY [Field Name]");
    }

    testing_support::ScriptedModals m_Modals;
};

inline QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

inline QStringList SelectedLines(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            lines << list->item(row)->text();
    return lines;
}

inline void Type(QDialog& dialog, int id, const QString& text)
{
    platform::Control<QLineEdit>(&dialog, id)->setText(text);
}

inline void Check(QDialog& dialog, int id, bool on)
{
    platform::Control<QCheckBox>(&dialog, id)->setChecked(on);
}

inline bool Enabled(QDialog& dialog, int id)
{
    return platform::FindControl(&dialog, id)->isEnabled();
}

// The focus arriving at or leaving a control, as a click or Tab brings it.
inline void Focus(QWidget* control, QEvent::Type type)
{
    QFocusEvent event(type, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(control, &event);
}

} // namespace setup_test
