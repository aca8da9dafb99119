#include "platform/draw/VectorPicture.h"

#include "platform/draw/PainterDC.h"

#include <QBuffer>
#include <QSvgGenerator>

namespace platform {
namespace {

// Painting begins with the picture and ends with it.
class VectorDC : public PainterDC {
public:
    explicit VectorDC(QSvgGenerator& generator) : PainterDC(Kind::Vector, &generator) { Begin(); }
    ~VectorDC() override { End(); }
    bool IsActive() const { return IsPainting(); }
};

} // namespace

QByteArray DrawSvgPicture(const QSize& size, const QString& title, const std::function<void(DeviceContext&)>& draw)
{
    if (size.isEmpty())
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    // Other programs read the size in millimetres at 96 pixels an inch.
    generator.setResolution(96);
    {
        VectorDC dc(generator);
        if (!dc.IsActive())
            return {};
        draw(dc);
    }
    return buffer.data();
}

} // namespace platform
