/*
 * Answers modal dialogs from a queue of handlers, taken in the order they were added. The
 * installed handler refers to this object, so the destructor replaces it with the one that fails
 * the test.
 */
#include "tests/support/ScriptedModals.h"

#include "platform/ui/DialogTemplate.h"

#include <gtest/gtest.h>

namespace testing_support {

ScriptedModals::ScriptedModals()
{
    platform::SetModalHandler([this](QDialog& dialog) {
        m_titles << dialog.windowTitle();
        if (m_handlers.isEmpty()) {
            ADD_FAILURE() << "A modal dialog was run without a scripted handler: "
                          << dialog.windowTitle().toStdString();
            return int(platform::kIdCancel);
        }
        // Taken off the queue before it runs, so a dialog opened from inside a handler gets the
        // next one.
        return m_handlers.takeFirst()(dialog);
    });
}

ScriptedModals::~ScriptedModals() { FailUnscriptedModals(); }

void FailUnscriptedModals()
{
    platform::SetModalHandler([](QDialog& dialog) {
        ADD_FAILURE() << "A modal dialog was run while no handler was scripted: "
                      << dialog.windowTitle().toStdString();
        return int(platform::kIdCancel);
    });
}

ScriptedModals& ScriptedModals::Then(platform::ModalHandler handler)
{
    m_handlers << std::move(handler);
    return *this;
}

ScriptedModals& ScriptedModals::Press(int id)
{
    return Then([id](QDialog& dialog) { return PressAndResult(dialog, id); });
}

int PressAndResult(QDialog& dialog, int id)
{
    // Clears an earlier result, so a button that leaves the dialog open returns 0 and not a stale
    // value.
    dialog.setResult(0);
    EXPECT_TRUE(platform::PressButton(&dialog, id)) << "no enabled button id" << id;
    return dialog.result();
}

} // namespace testing_support
