// The reader's boxes on screen: through the prompt service, with an OK
// button.
#include "reports/dosfiles/FieldFilePrompt.h"
#include "tests/support/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Asks a CFieldFile to open a path inside a new, empty temporary folder, so the open has to fail,
// then checks the single box the scripted prompts recorded. The OK answer is queued before
// OpenWithMessage runs, because the box is shown and answered within that call.
TEST(PromptMessagesTest, MissingFileShowsItsBox)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("HEADR5").toStdString();
    testing_support::ScriptedPrompts prompts;
    prompts.Answer(platform::IDOK);
    CFieldFile file(PromptMessages());
    EXPECT_FALSE(file.OpenWithMessage(path));
    ASSERT_EQ(prompts.Shown().size(), 1);
    const platform::PromptRecord& box = prompts.Shown()[0];
    EXPECT_EQ(box.text.toStdString(),
              " The file '" + path + "' could not be opened.\n\nThe cause was: 'The file could not be located.'.");
    EXPECT_EQ(box.caption, "An error occurred opening the file...");
    EXPECT_EQ(box.Buttons(), platform::MB_OK);
    EXPECT_EQ(box.Icon(), 0u);
}

} // namespace
