/*
 * Guards the system clipboard with an open flag of the program's own: opening sets it, emptying,
 * filling and closing need it, and closing clears it. Reading a text needs no opening. One step at
 * a time can be made to fail, and the steps that open, change or close test for that before they
 * touch the clipboard.
 */
#include "platform/ui/Clipboard.h"

#include "platform/ui/PictureData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {
namespace {

struct State {
    bool open = false;
    std::optional<ClipboardStep> failing;
};

State& Held()
{
    static State state;
    return state;
}

bool Fails(ClipboardStep step) { return Held().failing == step; }

// Null without an application object. Opening fails then, so the steps behind the open flag use
// the pointer without asking again.
QClipboard* System() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

} // namespace

bool OpenClipboard()
{
    if (Held().open || Fails(ClipboardStep::Open) || !System())
        return false;
    Held().open = true;
    return true;
}

bool EmptyClipboard()
{
    if (!Held().open || Fails(ClipboardStep::Empty))
        return false;
    System()->clear();
    return true;
}

bool SetClipboardPicture(const QImage& image, const QByteArray& svg)
{
    if (!Held().open || Fails(ClipboardStep::SetImage) || image.isNull())
        return false;
    System()->setMimeData(PictureMimeData(image, svg).release());
    // setMimeData reports no failure, so the clipboard is read back to learn whether it took the
    // picture.
    const QMimeData* data = System()->mimeData();
    return data && data->hasImage();
}

bool SetClipboardText(const QString& text)
{
    if (!Held().open || Fails(ClipboardStep::SetText))
        return false;
    System()->setText(text);
    return System()->text() == text;
}

bool ClipboardHasText()
{
    const QMimeData* data = System() ? System()->mimeData() : nullptr;
    return data && data->hasText();
}

QString ClipboardText() { return System() ? System()->text() : QString(); }

bool CloseClipboard()
{
    if (!Held().open || Fails(ClipboardStep::Close))
        return false;
    Held().open = false;
    return true;
}

void FailClipboardStep(std::optional<ClipboardStep> step) { Held().failing = step; }

} // namespace platform
