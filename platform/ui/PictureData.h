#pragma once
// A picture handed to other programs, on the clipboard or in a drag: the
// image (as Qt's image and as PNG), the same drawing as SVG, and for a drag
// the URL of a PNG file that a file manager can keep.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

class QMimeData;
class QWidget;

namespace platform {

inline constexpr const char* kPngMime = "image/png";
inline constexpr const char* kSvgMime = "image/svg+xml";

// What `widget` shows (its children with it), at its size.
QImage WidgetPicture(QWidget* widget);

// Mime data holding `image`, its PNG, and `svg` when that is not empty.
std::unique_ptr<QMimeData> PictureMimeData(const QImage& image, const QByteArray& svg);

// Writes `image` as "<name>.png" in the program's own temporary folder (gone
// when the program ends), the name made safe for a file name; the file's
// path, or an empty text when it could not be written.
QString WritePictureFile(const QImage& image, const QString& name);

} // namespace platform
