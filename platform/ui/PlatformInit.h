#pragma once
#include <thread>

class QApplication;

namespace platform {

// Set-up that must follow the QApplication's construction: numbers in the C
// locale (Qt switches LC_NUMERIC to the user's), the Windows font names the
// dialogs ask for, the event pump behind Clock::Sleep, labels that show
// their texts plain (KeepLabelsPlain), and writes past the
// file-size limit (RLIMIT_FSIZE) failing with EFBIG rather than a signal.
void InitPlatform(QApplication& app);

// Hands the keys, clicks and other window-system events that wait to the
// windows now, unless a pause that keeps the user's input waiting runs.
// For a handler of the event loop that runs such pauses of its own in every
// turn (gage input that never stops): Qt's glib dispatcher hands the window
// system's events over after the other sources of a turn, with the flags of
// the last pause, so they would wait for as long as the input goes on.
void ServeWaitingUserInput();

// Fills the font database on a thread of its own while start-up builds the
// main window's menus and bars, so that the first text measured finds it
// ready instead of reading the font configuration then. The database is
// thread-safe: a window that asks meanwhile waits for the fill. Lives
// within the QApplication's lifetime; the thread ends with it.
class FontDatabaseFill {
public:
    FontDatabaseFill();
    ~FontDatabaseFill();
    FontDatabaseFill(const FontDatabaseFill&) = delete;
    FontDatabaseFill& operator=(const FontDatabaseFill&) = delete;

private:
    std::thread m_Thread;
};

} // namespace platform
