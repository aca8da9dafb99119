/*
 * Draws a widget into an image, packs an image for other programs, and saves one as a PNG in a
 * temporary folder that is made at the first write and shared by later ones.
 */
#include "platform/ui/PictureData.h"

#include <QBuffer>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>

namespace platform {
namespace {

// Turns "a/b:c" into "a_b_c". Blanks are trimmed before leading dots go, so "..." ends up empty
// and becomes "chart".
QString SafeFileName(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe)
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    safe = safe.trimmed();
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.isEmpty() ? QStringLiteral("chart") : safe;
}

const QTemporaryDir& PictureFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + "/quorin-pictures-XXXXXX");
    return folder;
}

} // namespace

QImage WidgetPicture(QWidget* widget)
{
    QImage picture(widget->size(), QImage::Format_RGB32);
    // A widget without width or height gives a null image, which cannot be painted on.
    if (!picture.isNull())
        widget->render(&picture);
    return picture;
}

std::unique_ptr<QMimeData> PictureMimeData(const QImage& image, const QByteArray& svg)
{
    auto data = std::make_unique<QMimeData>();
    data->setImageData(image);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // When encoding fails the PNG entry is left out, and Qt's own image still stands.
    if (image.save(&buffer, "PNG"))
        data->setData(kPngMime, png);
    if (!svg.isEmpty())
        data->setData(kSvgMime, svg);
    return data;
}

QString WritePictureFile(const QImage& image, const QString& name)
{
    const QTemporaryDir& folder = PictureFolder();
    if (!folder.isValid() || image.isNull())
        return {};
    const QString path = folder.filePath(SafeFileName(name) + ".png");
    return image.save(path, "PNG") ? path : QString();
}

} // namespace platform
