#pragma once
// Texts shaped once for a printer. A printed page measures most texts and
// draws them too (centred, right-aligned, the listing's next column): both
// come from the one layout kept here for each font and text.
#include <QFontMetrics>
#include <QHash>
#include <QTextLayout>

#include <memory>

class QPaintDevice;
class QPainter;

namespace platform {

struct ResolvedFont;

class ShapedTexts {
public:
    explicit ShapedTexts(QPaintDevice* device) : m_device(device) {}

    // The width of `text` in `font` on the device, as QFontMetrics gives it.
    int Width(const ResolvedFont& font, const QString& text);
    // Draws `text` with its baseline `ascent` below y, the font's ascent on
    // the device, as QPainter::drawText would.
    void Draw(QPainter& painter, int x, int y, const ResolvedFont& font, const QString& text);
    // The font's metrics on the device.
    const QFontMetrics& Metrics(const ResolvedFont& font);

private:
    struct Shaped {
        Shaped(const QString& text, const QFont& font, const QPaintDevice* device) : layout(text, font, device) {}
        QTextLayout layout;
        int width = 0;
    };
    struct Key {
        const ResolvedFont* font;
        QString text;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.font, key.text); }
    };
    Shaped& Shape(const ResolvedFont& font, const QString& text);

    QPaintDevice* m_device;
    QHash<Key, std::shared_ptr<Shaped>> m_shaped;
    QHash<const ResolvedFont*, QFontMetrics> m_metrics;
};

} // namespace platform
