#pragma once
class QApplication;

namespace platform {

// Set-up that must follow the QApplication's construction: numbers in the C
// locale (Qt switches LC_NUMERIC to the user's), the Windows font names the
// dialogs ask for, and the event pump behind Clock::Sleep.
void InitPlatform(QApplication& app);

} // namespace platform
