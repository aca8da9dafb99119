/*
 * Converts the field reader's messages from UTF-8 for the prompt box; the shared instance is built
 * on first use.
 */
#include "reports/dosfiles/FieldFilePrompt.h"

#include "platform/ui/Prompt.h"

void PromptFieldFileMessages::ShowMessage(const std::string& text, const std::string& caption)
{
    platform::MessageBox(QString::fromStdString(text), QString::fromStdString(caption), platform::MB_OK);
}

FieldFileMessages& PromptMessages()
{
    static PromptFieldFileMessages messages;
    return messages;
}
