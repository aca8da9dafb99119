#pragma once
// One printed chart page on a PDF file at 300 dpi, Letter (2400 x 3150
// device units) or another paper, 0.25 in margins, laid out as the chart's
// page 1, and its words read back in device units.
#include "charts/print/PrintLayout.h"
#include "platform/draw/PainterDC.h"
#include "tests/support/PdfPages.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace printedpage {

struct Word {
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A sheet of paper and its orientation.
struct Paper {
    QPageSize::PageSizeId size = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    const char* name = "Letter";
};

// Device units of a point on the page: 300 dpi less the 0.25 in margin.
inline double Unit(double points) { return points * 300 / 72 - 75; }

// Where character `index` of a number printed in Arial starts, from the
// word's box: digits are 556 thousandths of an em wide, the point 278, the
// minus 333.
inline double CharStart(const Word& w, int index)
{
    auto advance = [](QChar c) { return c == '.' ? 278.0 : c == '-' ? 333.0 : 556.0; };
    double before = 0, total = 0;
    for (int i = 0; i < w.text.size(); ++i) {
        total += advance(w.text[i]);
        if (i < index)
            before += advance(w.text[i]);
    }
    return w.left + (w.right - w.left) * before / total;
}

class PrintedPage : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::HasPdfTools())
            GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    }

    QString Pdf() const { return m_Dir.filePath("page.pdf"); }

    // Lays the page out as `letter`'s first page and draws on it.
    void Draw(QChar letter, bool attribute, const std::function<void(platform::DeviceContext*)>& draw,
              const Paper& paper = {})
    {
        QPdfWriter writer(Pdf());
        writer.setResolution(300);
        writer.setPageSize(QPageSize(paper.size));
        writer.setPageOrientation(paper.orientation);
        writer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        platform::PrinterDC dc(writer);
        const QRect area = writer.pageLayout().paintRectPixels(300);
        chartprint::LayoutInput in;
        in.paper = {0, area.width(), area.height()};
        in.chartLetter = letter;
        in.attribute = attribute;
        m_Layout = chartprint::LayOutPage(in, options::OptionText(""));
        draw(&dc);
    }

    QList<Word> Words() const
    {
        QList<Word> words;
        for (const testing_support::WordBox& w : testing_support::WordsOf(Pdf()))
            words.push_back({w.word, Unit(w.xMin), Unit(w.yMin), Unit(w.xMax), Unit(w.yMax)});
        return words;
    }

    // The words whose tops lie on printed row k, joined by blanks, left to right.
    QString RowText(int k) const
    {
        QList<Word> row;
        for (const Word& w : Words())
            if (OnRow(w, k))
                row << w;
        std::sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
        QStringList texts;
        for (const Word& w : row)
            texts << w.text;
        return texts.join(' ');
    }

    // The word `text` on row k nearest to x.
    std::optional<Word> Near(const QString& text, int k, double x) const
    {
        std::optional<Word> best;
        for (const Word& w : Words())
            if (w.text == text && OnRow(w, k) && (!best || std::abs(w.left - x) < std::abs(best->left - x)))
                best = w;
        return best;
    }

    bool OnRow(const Word& w, int k) const
    {
        const int top = m_Layout.Row(k);
        return w.top > top - 4 && w.top < m_Layout.Row(k + 1) - 4;
    }

    QTemporaryDir m_Dir;
    chartprint::PrintLayout m_Layout;
};

} // namespace printedpage
