#pragma once
// The toolbar buttons' icons: the desktop's icon theme for the common
// commands (new, open, print preview, the steps through subgroups, save),
// small drawn pictures for the program's own buttons (the chart kinds, the
// entry form, new windows, tiling, the overview, help's "?"), and letters
// only when neither gives one.
#include <QIcon>

namespace shell {

// The icon of toolbar command `id` (16 x 15).
QIcon ToolbarIcon(int id);
// The letters of toolbar command `id`: the last fallback.
QIcon LetterIcon(int id);

} // namespace shell
