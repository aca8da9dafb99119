#pragma once
// The icons of the child windows and tool windows by resource number, drawn
// as a letter or two on a coloured tile.
#include <QIcon>

namespace platform {

// The icon of resource `resource`; an unknown number gives that of 103.
QIcon WindowIcon(int resource);

} // namespace platform
