#pragma once
// The boxes of CFieldFile on screen: the dialogs that read DOS files hand
// the reader these messages.
#include "reports/dosfiles/FieldFile.h"

// Shows each message through the prompt service, with an OK button.
class PromptFieldFileMessages : public FieldFileMessages {
public:
    void ShowMessage(const std::string& text, const std::string& caption) override;
};

// The one instance the dialogs share.
FieldFileMessages& PromptMessages();
