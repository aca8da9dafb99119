#pragma once
// A device context: the one surface every picture of the program is drawn on,
// in place of a GDI device context. Four kinds stand behind it: an image
// (screen surfaces and cached plot images), a printer or PDF page, a vector
// picture handed to other programs (SVG), and a recording device that keeps
// a display list.
//
// The calls keep GDI's conventions so the drawing code reads as designed:
// integer device units (pixels on an image, printer dots on a page), COLORREF
// colours, rectangles whose right and bottom edges are excluded, one-unit
// lines that stop one pixel short of their end point, text placed by the top
// left corner of its cell, fonts named by face and GDI cell height.
#include "platform/draw/Colour.h"

#include <QSize>
#include <QString>

class QImage;
class QPoint;

namespace platform {

class RecordingDC;

enum PenStyle : int {
    PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
    PS_INSIDEFRAME = 6,
};

enum HatchStyle : int {
    HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};

enum FontWeight : int { FW_NORMAL = 400, FW_BOLD = 700, FW_EXTRABOLD = 800 };

// A pen as CreatePen makes it: width 0 draws one unit; styles other than
// solid and null apply to one-unit pens only, wider pens draw solid.
struct Pen {
    COLORREF colour = kBlack;
    int width = 1;
    int style = PS_SOLID;
};

// A solid brush, or a hatch brush (hatch lines in the colour on white).
struct Brush {
    COLORREF colour = kBlack;
    int hatch = -1; // a HatchStyle, or -1 for a solid brush

    static Brush Solid(COLORREF colour) { return {colour, -1}; }
    static Brush Hatched(int hatch, COLORREF colour) { return {colour, hatch}; }
    bool IsHatched() const { return hatch >= 0; }
};

// A font by face name and cell height (ascent + descent, as a positive GDI
// height), with a weight; kerning off, drawn antialiased.
struct Font {
    QString face;
    int height = 0;
    int weight = FW_NORMAL;

    // A font can be made for a cell of at least one unit.
    bool IsValid() const { return height >= 1; }
    bool operator==(const Font&) const = default;
};

class DeviceContext {
public:
    // A vector picture is drawn as the screen is, but its lines are
    // geometry and it holds no cached images.
    enum class Kind { Image, Printer, Vector, Recording };

    virtual ~DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Kind GetKind() const { return m_kind; }
    // Printers and PDF pages: no inversion, no cached images of the screen.
    bool IsPrinting() const { return m_kind == Kind::Printer; }

    // The drawable area in device units, and the units per inch.
    virtual QSize Size() const = 0;
    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;

    // Fills left..right-1 by top..bottom-1, as FillRect; an empty or inverted
    // rectangle fills nothing.
    virtual void FillRect(int left, int top, int right, int bottom, const Brush& brush) = 0;
    // MoveToEx + LineTo: a one-unit pen leaves the end pixel unset; wider
    // pens draw round caps and joins.
    virtual void Line(int x1, int y1, int x2, int y2, const Pen& pen) = 0;
    // Polyline: segments joined, the last point's pixel left unset for a
    // one-unit pen; a dash pattern runs on across the joins.
    virtual void Polyline(const QPoint* points, int count, const Pen& pen) = 0;
    // TextOut with its top left at (x, y); the cell (text extent) is filled
    // with backColour first unless backColour is kTransparentBack.
    virtual void Text(int x, int y, const QString& text, const Font& font, COLORREF textColour,
                      COLORREF backColour) = 0;
    // GetTextExtentPoint32: advance width and cell height; 0 x 0 for a font
    // that cannot be made.
    virtual QSize TextExtent(const QString& text, const Font& font) = 0;
    // BitBlt with DSTINVERT: every pixel's colour inverted in place; nothing
    // on a printer.
    virtual void InvertRect(int x, int y, int width, int height) = 0;
    // BitBlt with SRCCOPY from a cached image: source (sx, sy) lands at (x, y).
    virtual void CopyImage(int x, int y, int width, int height, const QImage& source, int sx,
                           int sy) = 0;
    // The same from a recorded drawing: what `source` recorded is drawn again
    // with its point (sx, sy) at (x, y), cut to the width x height area.
    virtual void CopyRecording(int x, int y, int width, int height, const RecordingDC& source, int sx,
                               int sy) = 0;

protected:
    explicit DeviceContext(Kind kind) : m_kind(kind) {}

private:
    Kind m_kind;
};

} // namespace platform
