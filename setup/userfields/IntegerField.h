#pragma once
// An edit that holds a whole number within a range, taken as the framework's
// data exchange takes it: a text that is no integer, or one out of range,
// shows the framework's message and puts the focus back in the edit.
#include <optional>

class QLineEdit;

namespace setup {

std::optional<int> TakeInteger(QLineEdit* edit, int minimum, int maximum);

} // namespace setup
