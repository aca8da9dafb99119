#pragma once
// Reading printed pages back: the words of a PDF with their boxes in
// points (pdftotext -bbox) and a page as a picture (pdftoppm).
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QString>
#include <optional>

namespace testing_support {

struct WordBox {
    QString word;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0; // from 1
};

// Whether poppler's tools are there; tests skip without them.
bool HasPdfTools();
QList<WordBox> WordsOf(const QString& pdf);
// Page `page` (from 1) at `dpi` dots per inch.
QImage PageImage(const QString& pdf, int dpi, int page = 1);

// Device units of a point on a page printed at 300 dpi inside 0.25 in margins.
inline double DeviceUnit(double points) { return points * 300 / 72 - 75; }

// A word, a phrase or a line of words on a page, in those device units.
struct Placed {
    QString text;
    double left = 0, top = 0, right = 0;
};

// The words of `words` on `page`, in their order.
QList<WordBox> WordsOnPage(const QList<WordBox>& words, int page);
// The words of `text` printed one after the other on `page`, as one box.
std::optional<Placed> PhraseIn(const QList<WordBox>& words, const QString& text, int page);
// The printed lines of `page`: words on one baseline, close to each other,
// joined by blanks.
QList<Placed> LinesIn(const QList<WordBox>& words, int page);
// What is wrong with the words of `page`: each two words whose boxes
// overlap by more than half a point each way, and each word not wholly
// inside `area` (points from the paper's top left); empty when nothing is.
QStringList Collisions(const QList<WordBox>& words, int page, const QRectF& area);
// The number of the last page that holds a word.
int PagesIn(const QList<WordBox>& words);

} // namespace testing_support
