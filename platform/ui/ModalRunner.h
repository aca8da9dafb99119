#pragma once
// The one way the program runs a modal dialog. Tests replace exec() by a
// handler that fills the controls and presses a button.
#include <QDialog>
#include <functional>

namespace platform {

// Runs `dialog` modally, centred over its parent and inside the screen, with
// F1 and Shift+F1 asking the main frame for its help page, and
// returns its result (IDOK = 1, IDCANCEL = 2 for
// dialogs that follow the design's button ids, else QDialog's code).
int RunModal(QDialog& dialog);

// Replaces exec() by `handler` (tests); an empty handler puts exec() back.
using ModalHandler = std::function<int(QDialog&)>;
void SetModalHandler(ModalHandler handler);

} // namespace platform
