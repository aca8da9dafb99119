#pragma once
// The drawing routines every picture of the program is made of: plot frames,
// bars, lines and labels of the charts, the printed page and its statistics
// box, the overview grid, the reports, the entry form. Each draws one kind of
// shape on a device context and keeps no state between calls.
//
// Common to all: coordinates are device units; colours COLORREF; a null dc
// draws on the active window's surface (platform::ActiveWindowDC), taken at
// the start and given back at the end; every routine returns 1. Messages go
// through platform::ShowDrawingMessage, so a view may hold them back until
// its paint event is over.
#include "platform/draw/DeviceContext.h"

#include <QString>
#include <functional>

class QWidget;

using platform::COLORREF;

// Fills (left, top)-(right, bottom), both corners included.
int FillBox(int left, int top, int right, int bottom, COLORREF colour, platform::DeviceContext* dc);

// One pen line, the end point excluded; a width above 1000 is width - 1000.
int DrawLine(int x1, int y1, int x2, int y2, COLORREF colour, int width, int penStyle,
             platform::DeviceContext* dc);

// A polyline through (x1[i], y1[i]) for i = 1..count, then (x2[count],
// y2[count]): the starts of count consecutive segments and the last end.
// The arrays are indexed from 1; at most 299 segments are drawn.
int DrawPolyline(int count, const int x1[], const int y1[], const int x2[], const int y2[],
                 COLORREF colour, int width, int penStyle, platform::DeviceContext* dc);

// One box. style -1 a black frame (1, 2 or 3 units wide from depth 6 and 16),
// 0 solid, 1 hatched (hatchStyle), 2 inverted, 102..112 solid in a black
// border of style - 100 units, 1000 + n a raised block standing out n units
// to the upper left. depth 1..120 adds a drop shadow in shadowColour; depth
// -1 leaves out the black border of the filled styles.
int DrawBox(int left, int top, int right, int bottom, int depth, COLORREF colour,
            COLORREF shadowColour, int style, int hatchStyle, platform::DeviceContext* dc);

// count boxes from parallel arrays (indexed from 0); boxes whose valid[i] is
// not above 0 are skipped. Shadows go under every box and borders under
// every fill.
int DrawBoxEx(int count, const int valid[], const int left[], const int top[], const int right[],
              const int bottom[], const int depth[], const COLORREF colour[],
              const COLORREF shadowColour[], int style, int hatchStyle, platform::DeviceContext* dc);

// A horizontal (x1 != x2) or vertical bar of the given thickness, shaded as
// a rounded rod: black stripes along its lower or right side, white along
// the other, pointed ends. `reserved` is not read.
int DrawBar3D(int x1, int y1, int x2, int y2, COLORREF colour, int thickness, int reserved,
              platform::DeviceContext* dc);

// Added to a text's height, it asks TextOut2 for bold type of that height.
inline constexpr int kBoldOffset = 10000;

// One line of text with its top left at (x, y). A height above 10000
// (kBoldOffset) is bold at height - 10000; backColour 0x010101 is
// transparent. decimalTab 2..100 shifts the text left by the width of its
// first decimalTab characters in the normal weight, so that character
// decimalTab starts at x (in normal text; bold text ends up slightly right
// of it).
int TextOut2(const QString& text, int x, int y, int decimalTab, COLORREF textColour,
             COLORREF backColour, const QString& fontFace, int height, platform::DeviceContext* dc);
int TextOutSimple(const QString& text, int x, int y, COLORREF textColour, COLORREF backColour,
                  const QString& fontFace, int height, platform::DeviceContext* dc);

// Width and height of the text in the face at `height`, weight 400 unless
// another is given (the height is taken as it is, bold or not).
int MeasureText(const QString& text, const QString& fontFace, int height, int* cx, int* cy,
                platform::DeviceContext* dc, int weight = platform::FW_NORMAL);

// The text when it is at most `width` wide at `height`; otherwise its
// longest head, trailing blanks dropped, that "..." follows within `width`;
// empty where not even "..." fits.
QString ElideText(const QString& text, const QString& fontFace, int height, int width,
                  platform::DeviceContext* dc);

// The first form of a figure, longest first (stats::FigureForms: the
// format's own, fewer decimals, then exponent form), that `fits` its place;
// empty when none does or the value is not finite. Screen and paper alike.
QString FittedFigure(const QString& format, double value, const std::function<bool(const QString&)>& fits);

// The window's client rectangle: top and left 0, right and bottom its client
// width and height (a scroll area's viewport). dc is not drawn on.
int GetWindowOffset(const QWidget* window, int* top, int* left, int* right, int* bottom,
                    platform::DeviceContext* dc);
