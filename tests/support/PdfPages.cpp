#include "tests/support/PdfPages.h"

#include <QProcess>
#include <QRegularExpression>

namespace testing_support {

bool HasPdfTools()
{
    return !QString(PDFTOTEXT).endsWith("NOTFOUND") && !QString(PDFTOPPM).endsWith("NOTFOUND");
}

namespace {

// The word as printed: pdftotext writes XML entities.
QString Unescaped(QString word)
{
    return word.replace("&apos;", "'").replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace(
        "&amp;", "&");
}

} // namespace

QList<WordBox> WordsOf(const QString& pdf)
{
    QProcess process;
    process.start(PDFTOTEXT, {"-bbox", pdf, "-"});
    if (!process.waitForFinished(30000))
        return {};
    QList<WordBox> words;
    int page = 0;
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        page += line.contains("<page ");
        if (auto m = word.match(line); m.hasMatch())
            words << WordBox{Unescaped(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble(), page};
    }
    return words;
}

QImage PageImage(const QString& pdf, int dpi, int page)
{
    const QString stem = pdf + QString("-picture-%1-%2").arg(dpi).arg(page);
    QProcess process;
    process.start(PDFTOPPM, {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                             "-png", "-singlefile", pdf, stem});
    if (!process.waitForFinished(30000))
        return {};
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

} // namespace testing_support
