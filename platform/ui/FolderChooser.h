#pragma once
// The folder chooser: folders only, titled with the caller's prompt (its
// lines joined by blanks). It never moves the program's current folder.
#include <QString>

class QWidget;

namespace platform {

// The folder the user chose, starting in `startFolder` (the current folder
// when empty); empty when the user cancelled.
QString ChooseFolder(QWidget* owner, const QString& title, const QString& startFolder = {});

} // namespace platform
