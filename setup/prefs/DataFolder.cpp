/*
 * Reads FOLDER= from the special options into the application state, then tries to change the
 * current directory.
 */
#include "setup/prefs/DataFolder.h"

#include "document/AppState.h"
#include "document/options/OptionKeywords.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <QDir>

void ApplyFolderOption(AppState& app)
{
    const std::optional<std::string> folder =
        options::OptionText(app.m_SpecialOptions.toStdString()).Text(options::keywords::kFolder);
    app.m_DataFolder = QString::fromStdString(folder.value_or(std::string()));
    // Without the keyword the current directory is left alone. The resolved path is used for the
    // change, while m_DataFolder keeps the text as written.
    if (folder && !QDir::setCurrent(QString::fromStdString(platform::ResolvePath(*folder))))
        platform::MessageBox(
            QStringLiteral("WARNING. FOLDER=%1 \n could not be found as \n specified in your Global Preferences.")
                .arg(app.m_DataFolder),
            "Error: Invalid Global Preferences Parameter", platform::MB_ICONEXCLAMATION);
}
