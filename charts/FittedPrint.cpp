/*
 * Picks the text and type height that let a printed text or figure end by a given right edge, then
 * draws it. The two print functions build a test that measures a candidate at a height; the
 * fitting functions search with it and return a FittedPrint, which Draw puts on the page. The
 * searches halve their range, so a test that holds must go on holding for smaller type and shorter
 * heads.
 */
#include "charts/FittedPrint.h"

#include "charts/DrawingRoutines.h"
#include "charts/stats/ValueFormat.h"
#include "platform/draw/Colour.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kFewestDigits = 3;

// The largest height from `height` down to half of it at which `fitsAt`
// holds, or 0. Narrower type is never wider, so halving finds it.
int LargestFitting(int height, const std::function<bool(int)>& fitsAt)
{
    if (fitsAt(height))
        return height;
    int low = std::max(1, height / 2);
    if (low >= height || !fitsAt(low))
        return 0;
    // From here on low fits and high does not. With height 24 and type that fits up to 17, the
    // pair goes 12/24, 12/18, 15/18, 16/18, 17/18, and 17 is returned.
    int high = height; // does not fit
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (fitsAt(middle) ? low : high) = middle;
    }
    return low;
}

// The first of `forms` at `height` that fits, or none.
const QString* FirstFitting(const std::vector<QString>& forms, int height, const FitsPlace& fits)
{
    for (const QString& form : forms)
        if (fits(form, height))
            return &form;
    return nullptr;
}

FittedPrint FirstAtLargest(const std::vector<QString>& forms, int height, const FitsPlace& fits)
{
    // Height counts before order: a later form at full height wins over an earlier one that needs
    // smaller type. The second search below relies on fits answering alike for the same input.
    const int fitting = LargestFitting(height, [&](int h) { return FirstFitting(forms, h, fits) != nullptr; });
    if (fitting == 0)
        return {};
    return {*FirstFitting(forms, fitting, fits), fitting};
}

} // namespace

QString CutText(const QString& text, const std::function<bool(const QString&)>& fits)
{
    const QString dots = QStringLiteral("...");
    if (!fits(dots))
        return {};
    std::vector<qsizetype> ends; // where a whole character ends
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Grapheme boundaries keep a letter and its combining marks together. The finder returns -1
    // after the last boundary, which ends the loop.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.push_back(at);
    auto head = [&](std::size_t n) {
        QString kept = n == 0 ? QString() : text.left(ends[n - 1]);
        while (kept.endsWith(u' '))
            kept.chop(1);
        return kept + dots;
    };
    // The longest head that fits, found by halving: widths grow with it.
    std::size_t fitting = 0, tooLong = ends.size() + 1;
    // Zero characters are known to fit, since the dots were tested above. tooLong starts one past
    // the whole count, a value that head is not called with.
    while (tooLong - fitting > 1) {
        const std::size_t middle = (fitting + tooLong) / 2;
        (fits(head(middle)) ? fitting : tooLong) = middle;
    }
    return head(fitting);
}

FittedPrint FitPrintedText(const QString& text, int height, const FitsPlace& fits)
{
    if (const int fitting = LargestFitting(height, [&](int h) { return fits(text, h); }))
        return {text, fitting};
    const int half = std::max(1, height / 2);
    return {CutText(text, [&](const QString& head) { return fits(head, half); }), half};
}

FittedPrint FitPrintedFigure(const QString& format, double value, int height, const FitsPlace& fits)
{
    if (!std::isfinite(value))
        return {};
    // The format's own form fits nearly always: the others are made only then.
    const std::string own = stats::FormatValue(format.toStdString(), value);
    if (fits(QString::fromStdString(own), height))
        return {QString::fromStdString(own), height};
    // A form that shows the whole value loses nothing, however few its digits.
    const int fewest = std::min({kFewestDigits, stats::SignificantDigits(own), stats::DigitsOf(value)});
    std::vector<QString> readable, all;
    for (const std::string& form : stats::FigureForms(format.toStdString(), value)) {
        all.push_back(QString::fromStdString(form));
        if (stats::SignificantDigits(form) >= fewest)
            readable.push_back(all.back());
    }
    // Forms with enough digits go through the heights down to half before the rest get a turn, so
    // type shrinks before digits are lost.
    if (FittedPrint fitted = FirstAtLargest(readable, height, fits); fitted.height > 0)
        return fitted;
    if (FittedPrint fitted = FirstAtLargest(all, height, fits); fitted.height > 0)
        return fitted;
    const int half = std::max(1, height / 2);
    // Nothing fitted even at half height, so the shortest form is cut like a text. Taking the
    // minimum needs at least one form in the list.
    const QString& shortest =
        *std::min_element(all.begin(), all.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    return {CutText(shortest, [&](const QString& head) { return fits(head, half); }), half};
}

namespace {

int Width(const QString& text, const QString& fontFace, int height, bool bold, platform::DeviceContext* dc)
{
    int cx = 0;
    // Measured at the weight a bold height draws with.
    MeasureText(text, fontFace, height, &cx, nullptr, dc, bold ? platform::FW_EXTRABOLD : platform::FW_NORMAL);
    return cx;
}

int Draw(const FittedPrint& fitted, int x, int y, platform::COLORREF colour, const QString& fontFace, int height,
         bool bold, platform::DeviceContext* dc)
{
    if (fitted.text.isEmpty())
        return x;
    // With y 100, a full height of 24 and type of 18 the text starts at 106, and both heights end
    // at 124. The bold offset goes back on here, because TextOutSimple reads it and Width does
    // not.
    TextOutSimple(fitted.text, x, y + height - fitted.height, colour, platform::kTransparentBack, fontFace,
                  fitted.height + (bold ? kBoldOffset : 0), dc);
    return x + Width(fitted.text, fontFace, fitted.height, bold, dc);
}

} // namespace

int PrintTextIn(const QString& text, int x, int y, int right, platform::COLORREF colour, const QString& fontFace,
                int height, platform::DeviceContext* dc)
{
    // Blanks at the end show nothing: they need no room.
    QString shown = text;
    while (shown.endsWith(u' '))
        shown.chop(1);
    // The offset is taken off before fitting: halving 10024 with it would give 5012 and not 12.
    const bool bold = height > kBoldOffset;
    const int full = bold ? height - kBoldOffset : height;
    const FitsPlace fits = [&](const QString& t, int h) { return x + Width(t, fontFace, h, bold, dc) <= right; };
    return Draw(FitPrintedText(shown, full, fits), x, y, colour, fontFace, full, bold, dc);
}

int PrintFigureIn(const QString& format, double value, int x, int y, int right, platform::COLORREF colour,
                  const QString& fontFace, int height, platform::DeviceContext* dc)
{
    // Figures are measured and drawn in normal weight, so height is expected without a bold
    // offset.
    const FitsPlace fits = [&](const QString& t, int h) { return x + Width(t, fontFace, h, false, dc) <= right; };
    return Draw(FitPrintedFigure(format, value, height, fits), x, y, colour, fontFace, height, false, dc);
}
