#pragma once
// Files the user asks to see (pictures, notes, text files) open in the
// desktop's default program for their type; no file name ever reaches a
// shell.
#include <QString>

namespace platform {

// The program the desktop hands files to, for messages.
inline constexpr const char* kDesktopOpener = "xdg-open";

// Opens `path` in the desktop's default program; false when the desktop
// could not hand it on.
bool OpenWithDefaultProgram(const QString& path);

} // namespace platform
