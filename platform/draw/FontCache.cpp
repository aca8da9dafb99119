#include "platform/draw/FontCache.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QRawFont>
#include <memory>

namespace platform {
namespace {

struct FontKey {
    QString face;
    int height;
    int weight;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.face, key.height, key.weight);
}

QFont MakeFont(const QString& face, int pixelSize, int weight)
{
    QFont font(face);
    font.setStyleHint(QFont::SansSerif); // GDI's Swiss family, for faces that are missing
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setKerning(false); // GDI does not kern; decimal tabs measure prefixes
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The metrics height of one face and weight at any pixel size. Loading a
// font by name matches the face in the font database and sets up a font
// engine; a smoothly scalable face's font loaded once is scaled to every
// other size tried instead, which gives the same ascent and descent as
// loading that size. A bitmap face is loaded by name at each size, since
// the database may pick another of its sizes.
class FaceHeights {
public:
    FaceHeights(const QString& face, int pixelSize, int weight) : m_face(face), m_weight(weight)
    {
        const QFont font = MakeFont(face, pixelSize, weight);
        const QFontInfo loaded(font);
        if (QFontDatabase::isSmoothlyScalable(loaded.family(), loaded.styleName()))
            m_scalable = QRawFont::fromFont(font);
    }

    // QFontMetrics::height() of the face at `pixelSize`.
    int MetricsHeight(int pixelSize) const
    {
        QRawFont scaled = m_scalable;
        if (scaled.isValid())
            scaled.setPixelSize(pixelSize);
        if (!scaled.isValid())
            return QFontMetrics(MakeFont(m_face, pixelSize, m_weight)).height();
        return qRound(scaled.ascent()) + qRound(scaled.descent());
    }

    // Largest pixel size whose metrics height is at most `height`: a first
    // guess from the face's proportions, then a step or two either way.
    int PixelSizeFor(int height) const
    {
        constexpr int kProbe = 100;
        const double ratio = double(MetricsHeight(kProbe)) / kProbe;
        int size = std::max(1, int(height / ratio));
        while (size > 1 && MetricsHeight(size) > height)
            --size;
        while (MetricsHeight(size + 1) <= height)
            ++size;
        return size;
    }

private:
    QString m_face;
    int m_weight;
    QRawFont m_scalable; // the face's font as loaded, when it is smoothly scalable
};

// The pixel size a cell takes in Arial and faces of its proportions (ascent
// 0.905 em, descent 0.212 em), the program's usual face: a face is first
// loaded at that size for the first cell asked of it, so that this font
// mostly serves to draw as well.
int LikelyPixelSize(int height)
{
    int size = height;
    while (size > 1 && qRound(0.905 * size) + qRound(0.212 * size) > height)
        --size;
    return size;
}

const FaceHeights& HeightsOf(const QString& face, int height, int weight)
{
    // Never destroyed, as the fonts below.
    static auto* faces = new QHash<std::pair<QString, int>, std::shared_ptr<const FaceHeights>>;
    const std::pair<QString, int> key{face, weight};
    auto found = faces->constFind(key);
    if (found == faces->constEnd())
        found = faces->insert(key, std::make_shared<const FaceHeights>(face, LikelyPixelSize(height), weight));
    return **found;
}

} // namespace

int ResolvedFont::Advance(const QString& text) const
{
    // Texts kept at most; a font that measures more starts afresh.
    constexpr qsizetype kMaxAdvances = 4096;
    if (auto found = m_advances.constFind(text); found != m_advances.constEnd())
        return *found;
    if (m_advances.size() >= kMaxAdvances)
        m_advances.clear();
    const int advance = metrics.horizontalAdvance(text);
    m_advances.insert(text, advance);
    return advance;
}

const ResolvedFont* ResolveFont(const Font& font)
{
    if (!font.IsValid())
        return nullptr;
    // Never destroyed: fonts must not outlive the application object.
    static auto* cache = new QHash<FontKey, std::shared_ptr<const ResolvedFont>>;
    const FontKey key{font.face, font.height, font.weight};
    if (auto found = cache->constFind(key); found != cache->constEnd())
        return found->get();
    const int pixelSize = HeightsOf(font.face, font.height, font.weight).PixelSizeFor(font.height);
    auto resolved = std::make_shared<const ResolvedFont>(MakeFont(font.face, pixelSize, font.weight), font.height);
    cache->insert(key, resolved);
    return resolved.get();
}

} // namespace platform
