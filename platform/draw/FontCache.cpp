#include "platform/draw/FontCache.h"

#include <QHash>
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

int MetricsHeight(const QString& face, int pixelSize, int weight)
{
    return QFontMetrics(MakeFont(face, pixelSize, weight)).height();
}

// Largest pixel size whose metrics height is at most `height`: a first guess
// from the face's proportions, then a step or two either way.
int PixelSizeFor(const QString& face, int height, int weight)
{
    constexpr int kProbe = 100;
    const double ratio = double(MetricsHeight(face, kProbe, weight)) / kProbe;
    int size = std::max(1, int(height / ratio));
    while (size > 1 && MetricsHeight(face, size, weight) > height)
        --size;
    while (MetricsHeight(face, size + 1, weight) <= height)
        ++size;
    return size;
}

} // namespace

const ResolvedFont* ResolveFont(const Font& font)
{
    if (!font.IsValid())
        return nullptr;
    // Never destroyed: fonts must not outlive the application object.
    static auto* cache = new QHash<FontKey, std::shared_ptr<const ResolvedFont>>;
    const FontKey key{font.face, font.height, font.weight};
    if (auto found = cache->constFind(key); found != cache->constEnd())
        return found->get();
    QFont qfont = MakeFont(font.face, PixelSizeFor(font.face, font.height, font.weight), font.weight);
    auto resolved = std::make_shared<const ResolvedFont>(ResolvedFont{qfont, QFontMetrics(qfont), font.height});
    cache->insert(key, resolved);
    return resolved.get();
}

} // namespace platform
