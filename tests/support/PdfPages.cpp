/*
 * Runs poppler's tools on a PDF and turns their output into word boxes in points or a page
 * picture. WordsOf gathers the boxes of the whole document in one list, and the page, phrase, line
 * and collision queries work on that list without running a tool again. Phrase and line searches
 * compare neighbours, so they depend on the order in which pdftotext wrote the words. They answer
 * in device units, while collisions stay in points.
 */
#include "tests/support/PdfPages.h"

#include <algorithm>

#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace testing_support {

bool HasPdfTools()
{
    return !QString(PDFTOTEXT).endsWith("NOTFOUND") && !QString(PDFTOPPM).endsWith("NOTFOUND");
}

namespace {

// The word as printed: pdftotext writes XML entities.
QString Unescaped(QString word)
{
    // The ampersand comes last so that nothing is decoded twice: "&amp;lt;" becomes the printed
    // "&lt;", not "<".
    return word.replace("&apos;", "'").replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace(
        "&amp;", "&");
}

} // namespace

QList<WordBox> WordsOf(const QString& pdf)
{
    QProcess process;
    process.start(PDFTOTEXT, {"-bbox", pdf, "-"});
    // A tool that does not start or runs past 30 s gives an empty list, just as a PDF without
    // words does.
    if (!process.waitForFinished(30000))
        return {};
    QList<WordBox> words;
    int page = 0;
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        // Adds 1 on a line that opens a page, so words after the first such line get page 1.
        page += line.contains("<page ");
        if (auto m = word.match(line); m.hasMatch())
            words << WordBox{Unescaped(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble(), page};
    }
    return words;
}

QImage PageImage(const QString& pdf, int dpi, int page)
{
    // Resolution and page are part of the name, so different requests for one PDF keep separate
    // pictures; -singlefile stops pdftoppm from adding a page number of its own.
    const QString stem = pdf + QString("-picture-%1-%2").arg(dpi).arg(page);
    QProcess process;
    process.start(PDFTOPPM, {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                             "-png", "-singlefile", pdf, stem});
    if (!process.waitForFinished(30000))
        return {};
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

QStringList Collisions(const QList<WordBox>& all, int page, const QRectF& area)
{
    constexpr double kSlack = 0.5;
    const QList<WordBox> words = WordsOnPage(all, page);
    auto describe = [](const WordBox& w) {
        return QString("\"%1\" (%2,%3)-(%4,%5)").arg(w.word).arg(w.xMin).arg(w.yMin).arg(w.xMax).arg(w.yMax);
    };
    QStringList faults;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const WordBox& a = words[i];
        if (a.xMin < area.left() || a.xMax > area.right() || a.yMin < area.top() || a.yMax > area.bottom())
            faults << describe(a) + " leaves the paper";
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const WordBox& b = words[j];
            // Negative when the boxes are apart. Spans 10-20 and 19.7-30 overlap by 0.3, within
            // the slack, so they are no fault.
            const double wide = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double tall = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (wide > kSlack && tall > kSlack)
                faults << describe(a) + " meets " + describe(b);
        }
    }
    return faults;
}

QList<WordBox> WordsOnPage(const QList<WordBox>& words, int page)
{
    QList<WordBox> on;
    for (const WordBox& w : words)
        if (w.page == page)
            on << w;
    return on;
}

std::optional<Placed> PhraseIn(const QList<WordBox>& all, const QString& text, int page)
{
    const QStringList wanted = text.split(' ', Qt::SkipEmptyParts);
    const QList<WordBox> words = WordsOnPage(all, page);
    for (qsizetype i = 0; i + wanted.size() <= words.size(); ++i) {
        qsizetype k = 0;
        while (k < wanted.size() && words[i + k].word == wanted[k])
            ++k;
        if (k == wanted.size())
            return Placed{text, DeviceUnit(words[i].xMin), DeviceUnit(words[i].yMin),
                          DeviceUnit(words[i + k - 1].xMax)};
    }
    return std::nullopt;
}

QList<Placed> LinesIn(const QList<WordBox>& words, int page)
{
    QList<Placed> lines;
    for (const WordBox& w : WordsOnPage(words, page)) {
        const double left = DeviceUnit(w.xMin), top = DeviceUnit(w.yMin), right = DeviceUnit(w.xMax);
        // The top is compared with the line's first word, the gap with its latest one. After a
        // right edge of 100, a word starting at 112 joins and one at 130 opens a new line; 25
        // units are 6 points.
        if (!lines.isEmpty() && std::abs(top - lines.back().top) < 2 && left > lines.back().left &&
            left - lines.back().right < 25) {
            lines.back().text += " " + w.word;
            lines.back().right = right;
            continue;
        }
        lines.push_back({w.word, left, top, right});
    }
    return lines;
}

int PagesIn(const QList<WordBox>& words)
{
    int pages = 0;
    // Pages after the last word do not count, and an empty list gives 0.
    for (const WordBox& w : words)
        pages = std::max(pages, w.page);
    return pages;
}

} // namespace testing_support
