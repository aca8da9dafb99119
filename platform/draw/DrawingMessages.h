#pragma once
// Messages of the drawing code. A box shown from inside a paint event would
// run a modal loop in the middle of painting; while a DeferDrawingMessages
// guard lives (a view holds one across its paint event) the messages wait,
// and each distinct text is shown once when the event loop is back.
#include <QString>

namespace platform {

// An OK box with the program's name as caption, now or after the paint.
void ShowDrawingMessage(const QString& text);

class DeferDrawingMessages {
public:
    DeferDrawingMessages();
    ~DeferDrawingMessages();
    DeferDrawingMessages(const DeferDrawingMessages&) = delete;
    DeferDrawingMessages& operator=(const DeferDrawingMessages&) = delete;
};

} // namespace platform
