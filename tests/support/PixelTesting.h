#pragma once
// Pictures for drawing tests: an expected image is painted from the
// rectangles a routine should fill, then compared pixel by pixel.
#include "platform/draw/Colour.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <QString>
#include <QStringList>

namespace testing_support {

inline QImage Canvas(int width, int height, platform::COLORREF fill = platform::kWhite)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(platform::ToQColor(fill));
    return image;
}

// Paints (left, top)-(right, bottom), both corners included.
inline void Paint(QImage& image, int left, int top, int right, int bottom, platform::COLORREF colour)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (image.valid(x, y))
                image.setPixel(x, y, platform::ToQColor(colour).rgb());
}

inline platform::COLORREF PixelAt(const QImage& image, int x, int y)
{
    return platform::PixelToColorRef(image.pixel(x, y));
}

// The first differing pixels as "(x,y) actual 0x.. expected 0x..", empty
// when the images are the same.
inline QString Differences(const QImage& actual, const QImage& expected, int limit = 8)
{
    if (actual.size() != expected.size())
        return "sizes differ";
    QStringList lines;
    int count = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (PixelAt(actual, x, y) != PixelAt(expected, x, y) && count++ < limit)
                lines << QString("(%1,%2) actual 0x%3 expected 0x%4")
                             .arg(x).arg(y)
                             .arg(PixelAt(actual, x, y), 6, 16, QChar('0'))
                             .arg(PixelAt(expected, x, y), 6, 16, QChar('0'));
    if (count > limit)
        lines << QString("... %1 pixels differ").arg(count);
    return lines.join('\n');
}

// Pixels of `colour` inside `area`.
inline int CountPixels(const QImage& image, platform::COLORREF colour, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.valid(x, y) && PixelAt(image, x, y) == colour;
    return count;
}

// Whether each channel of `pixel` lies between those of `a` and `b`: a
// pixel of antialiased text in `a` on the ground `b`.
inline bool IsBlendOf(platform::COLORREF pixel, platform::COLORREF a, platform::COLORREF b)
{
    for (int shift : {0, 8, 16}) {
        const int p = (pixel >> shift) & 0xFF, x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        if (p < std::min(x, y) || p > std::max(x, y))
            return false;
    }
    return true;
}

// Pixels of `area` at least halfway from `ground` to `ink` in every channel
// that differs: the body of antialiased text in `ink`.
inline int InkPixels(const QImage& image, platform::COLORREF ink, platform::COLORREF ground, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!image.valid(x, y))
                continue;
            const platform::COLORREF pixel = PixelAt(image, x, y);
            bool inked = IsBlendOf(pixel, ink, ground);
            for (int shift : {0, 8, 16}) {
                const int p = (pixel >> shift) & 0xFF, i = (ink >> shift) & 0xFF, g = (ground >> shift) & 0xFF;
                inked = inked && 2 * std::abs(p - g) >= std::abs(i - g);
            }
            count += inked;
        }
    return count;
}

// The smallest rectangle holding every pixel that is not `background`.
inline QRect InkBounds(const QImage& image, platform::COLORREF background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace testing_support
