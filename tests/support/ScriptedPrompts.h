#pragma once
// Message boxes in tests: answers are given in order before the code runs;
// every box shown is recorded; a box without a scripted answer fails the test
// with its text.
#include "platform/ui/Prompt.h"
#include "tests/support/QtPrinters.h"

#include <QList>

namespace testing_support {

class ScriptedPrompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts();
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // Queues the answers of the next boxes (IDOK, IDYES, ...).
    ScriptedPrompts& Answer(int answer);
    ScriptedPrompts& Answer(std::initializer_list<int> answers);

    // What the installed handler does with a box: records it with the next
    // answer (a fixture that looks at boxes first hands them on here).
    int Take(const platform::PromptRecord& record);

    const QList<platform::PromptRecord>& Shown() const { return m_shown; }
    // Texts of the boxes shown, in order.
    QStringList Texts() const;
    int Unanswered() const { return int(m_answers.size()); }
    void Clear() { m_shown.clear(); }

private:
    QList<int> m_answers;
    QList<platform::PromptRecord> m_shown;
};

// Outside a ScriptedPrompts, a box fails the test instead of waiting for a
// click that never comes; the test main installs this.
void FailUnscriptedPrompts();

} // namespace testing_support
