#pragma once
#include <QIcon>

namespace shell {
// A small drawn icon (16 x 15) for a toolbar command.
QIcon ToolbarIcon(int id);
}
