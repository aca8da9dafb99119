#pragma once
// Colours stay COLORREF values (0x00BBGGRR: red in the low byte) wherever the
// program names a colour; only the device contexts turn them into QColor.
#include <QColor>
#include <cstdint>

namespace platform {

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

inline constexpr COLORREF kBlack = 0x000000;
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kRed = RGB(255, 0, 0);
// As a text back colour: draw the text without filling its cell.
inline constexpr COLORREF kTransparentBack = 0x010101;

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
// A pixel of a QImage (0xAARRGGBB) as a COLORREF.
inline COLORREF PixelToColorRef(QRgb argb) { return RGB(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)); }

} // namespace platform
