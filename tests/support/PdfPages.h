#pragma once
// Reading printed pages back: the words of a PDF with their boxes in
// points (pdftotext -bbox) and a page as a picture (pdftoppm).
#include <QImage>
#include <QList>
#include <QString>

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

} // namespace testing_support
