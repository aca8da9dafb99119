#pragma once
// The system clipboard as the program uses it: it is opened, emptied, given
// a picture or a text and closed again. One caller at a time holds it open; each step
// reports whether it worked, so callers can say which step failed.
#include <QImage>
#include <QString>
#include <optional>

namespace platform {

enum class ClipboardStep { Open, Empty, SetImage, SetText, Close };

// False when there is no clipboard or it is open already.
bool OpenClipboard();
// False unless the clipboard is open.
bool EmptyClipboard();
// Puts `image`, with the same drawing as SVG when `svg` is not empty, on
// the open clipboard; false when the clipboard is not open, the image is
// empty or the clipboard did not take it.
bool SetClipboardPicture(const QImage& image, const QByteArray& svg);
// Puts `text` on the open clipboard; false when the clipboard is not open
// or did not take it.
bool SetClipboardText(const QString& text);
// Whether the clipboard holds a text, and that text.
bool ClipboardHasText();
QString ClipboardText();
// False unless the clipboard is open.
bool CloseClipboard();

// Makes `step` fail from now on, as when another program holds the
// clipboard (tests); std::nullopt lets every step work again.
void FailClipboardStep(std::optional<ClipboardStep> step);

} // namespace platform
