#pragma once
// The text of a template control, whatever widget stands for it: the caption
// of a static or button, the contents of an edit. Line breaks follow the
// design's edit controls: "\r\n" or "\n" go in, multi-line edits give "\r\n".
#include <QString>

class QWidget;

namespace platform {

// Sets the text of `control`; nothing for a null control.
void SetControlText(QWidget* control, const QString& text);

// The text of `control`; empty for a null control.
QString ControlText(const QWidget* control);

} // namespace platform
