#pragma once
// The program's folder chooser: folders only, opened on the current
// directory, with the folder under the cursor shown as a status line below
// the list. It never changes the current directory.
#include <QString>

class QWidget;

namespace platform {

// The object name of the chooser's status line.
inline constexpr const char* kFolderStatusName = "folderStatus";

// The folder chosen in a chooser titled `prompt` and owned by `parent`;
// empty when the user cancels.
QString ChooseFolder(QWidget* parent, const QString& prompt);

} // namespace platform
