/*
 * Answers message boxes from a queue, first in, first out, and keeps a record of each box for
 * later checks. The installed handler calls Take on this object, so the destructor puts the
 * failing handler in its place.
 */
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace testing_support {

ScriptedPrompts::ScriptedPrompts()
{
    platform::SetPromptHandler([this](const platform::PromptRecord& record) { return Take(record); });
}

int ScriptedPrompts::Take(const platform::PromptRecord& record)
{
    platform::PromptRecord shown = record;
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "A message box was shown without a scripted answer:\n  caption: "
                      << record.caption.toStdString() << "\n  text: " << record.text.toStdString();
        // The failure does not stop the test here; the code under test goes on as if the box had
        // been cancelled.
        shown.answer = platform::IDCANCEL;
    } else {
        shown.answer = m_answers.takeFirst();
    }
    // Stored with the answer given, so unscripted boxes appear in the record and in Texts too.
    m_shown << shown;
    return shown.answer;
}

ScriptedPrompts::~ScriptedPrompts() { FailUnscriptedPrompts(); }

void FailUnscriptedPrompts()
{
    platform::SetPromptHandler([](const platform::PromptRecord& record) {
        ADD_FAILURE() << "A message box was shown while no answers were scripted:\n  caption: "
                      << record.caption.toStdString() << "\n  text: " << record.text.toStdString();
        return int(platform::IDCANCEL);
    });
}

ScriptedPrompts& ScriptedPrompts::Answer(int answer)
{
    m_answers << answer;
    return *this;
}

ScriptedPrompts& ScriptedPrompts::Answer(std::initializer_list<int> answers)
{
    for (int a : answers)
        m_answers << a;
    return *this;
}

QStringList ScriptedPrompts::Texts() const
{
    QStringList texts;
    for (const auto& r : m_shown)
        texts << r.text;
    return texts;
}

} // namespace testing_support
