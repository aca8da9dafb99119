#pragma once
// How a printed text or figure keeps to its place. Every printed page uses
// this one rule, so that nothing meets its neighbour or runs off the paper:
// - a figure is drawn as its format writes it when that fits; else with
//   fewer decimals; else in exponent form with as many significant digits
//   as fit, but never fewer than three while smaller type could keep more;
//   then in smaller type, down to half its height;
// - a text is drawn whole when it fits; else in smaller type down to half
//   its height; else cut at a whole character and ended with "...".
// Smaller type keeps its bottom where the full height's bottom would be.
#include "platform/draw/DeviceContext.h"

#include <QString>
#include <functional>

// What is drawn, and at which font height; an empty text where nothing fits.
struct FittedPrint {
    QString text;
    int height = 0;
};

// Whether a text at a font height keeps to its place.
using FitsPlace = std::function<bool(const QString& text, int height)>;

FittedPrint FitPrintedText(const QString& text, int height, const FitsPlace& fits);
// A value that is not finite has no digits: nothing is drawn.
FittedPrint FitPrintedFigure(const QString& format, double value, int height, const FitsPlace& fits);

// The longest head of `text`, cut at a whole character, that "..." follows
// and `fits`; empty where not even "..." does.
QString CutText(const QString& text, const std::function<bool(const QString&)>& fits);

// A text or figure with its top left at (x, y) in the place from x to
// `right`, measured in `fontFace`; `height` is the full height of the line
// (for a text, above 10000 bold as TextOut2 takes it). Both return the x
// where what was drawn ends.
int PrintTextIn(const QString& text, int x, int y, int right, platform::COLORREF colour, const QString& fontFace,
                int height, platform::DeviceContext* dc);
int PrintFigureIn(const QString& format, double value, int x, int y, int right, platform::COLORREF colour,
                  const QString& fontFace, int height, platform::DeviceContext* dc);
