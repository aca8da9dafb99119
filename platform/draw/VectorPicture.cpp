#include "platform/draw/VectorPicture.h"

#include "platform/draw/PainterDC.h"

#include <QBuffer>
#include <QSvgGenerator>

namespace platform {
namespace {

// XML takes no control character but tab, line feed and carriage return,
// and neither U+FFFE nor U+FFFF: any name must still give a well-formed file.
QString XmlCharacters(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u >= 0xFFFE;
    });
    return text;
}

// Painting begins with the picture and ends with it. The generator escapes
// the markup characters of a text itself.
class VectorDC : public PainterDC {
public:
    explicit VectorDC(QSvgGenerator& generator) : PainterDC(Kind::Vector, &generator) { Begin(); }
    ~VectorDC() override { End(); }
    bool IsActive() const { return IsPainting(); }

    void Text(int x, int y, const QString& text, const Font& font, COLORREF textColour,
              COLORREF backColour) override
    {
        PainterDC::Text(x, y, XmlCharacters(text), font, textColour, backColour);
    }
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
    // The generator writes the title as it is given.
    generator.setTitle(XmlCharacters(title).toHtmlEscaped());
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
