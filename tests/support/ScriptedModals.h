#pragma once
// Modal dialogs in tests: each dialog run takes the next handler, which sets
// controls (by id) and returns the result, usually by pressing a button. A
// dialog without a handler fails the test and is cancelled.
#include "platform/ui/ModalRunner.h"
#include "tests/support/QtPrinters.h"

#include <QList>
#include <QStringList>

namespace testing_support {

class ScriptedModals {
public:
    ScriptedModals();
    ~ScriptedModals();
    ScriptedModals(const ScriptedModals&) = delete;
    ScriptedModals& operator=(const ScriptedModals&) = delete;

    ScriptedModals& Then(platform::ModalHandler handler);
    // A handler that presses the button with `id` (1 OK, 2 Cancel, ...).
    ScriptedModals& Press(int id);

    // Window titles of the dialogs run so far.
    const QStringList& Titles() const { return m_titles; }
    int Pending() const { return int(m_handlers.size()); }

private:
    QList<platform::ModalHandler> m_handlers;
    QStringList m_titles;
};

// Presses the button `id` of `dialog` and returns the dialog's result; fails
// the test when there is no such enabled button.
int PressAndResult(QDialog& dialog, int id);

// Outside a ScriptedModals, a modal dialog fails the test instead of
// waiting for input; the test main installs this.
void FailUnscriptedModals();

} // namespace testing_support
