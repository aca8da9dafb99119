#pragma once
// Printed table pages on PDF at 300 dpi, Letter, 0.25 in margins (2400 x
// 3150 device units): a characteristic's fields and subgroups held in
// memory, the pages drawn and read back with pdftotext -bbox and pdftoppm.
#include "charts/print/PrintLayout.h"
#include "charts/stats/StatisticsBlock.h"
#include "document/QuorinDoc.h"
#include "platform/draw/PainterDC.h"
#include "tests/support/PdfPages.h"
#include "tests/support/ScopedAppState.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace tablepages {

struct FieldSpec {
    QString name, type, format;
};

using testing_support::Placed;

class TablePage : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::HasPdfTools())
            GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    }

    // The field list; the text and Date fields take the text record's
    // slots, the others the values, in order.
    void Fields(const QList<FieldSpec>& fields)
    {
        m_Doc.m_FieldName.clear();
        m_Doc.m_FieldType.clear();
        m_Doc.m_FieldFormat.clear();
        m_Doc.m_NumTextFields = m_Doc.m_NumSamples = 0;
        for (const FieldSpec& f : fields) {
            m_Doc.m_FieldName << f.name;
            m_Doc.m_FieldType << f.type;
            m_Doc.m_FieldFormat << f.format;
            (f.type == "text" || f.type == "Date" ? m_Doc.m_NumTextFields : m_Doc.m_NumSamples) += 1;
        }
        m_Doc.m_NumFields = int(fields.size());
        m_Doc.ResetSgTexts(0);
        m_Doc.m_SgValues.clear();
        m_Doc.m_NumSgs = 0;
    }

    // One more subgroup, the newest: its texts and values in field order.
    void Subgroup(const QStringList& texts, const std::vector<double>& values)
    {
        m_Doc.m_SgTexts.Resize(m_Doc.m_NumSgs + 1);
        for (int i = 0; i < m_Doc.m_NumTextFields; ++i)
            m_Doc.SetSgText(m_Doc.m_NumSgs, i, texts.value(i));
        for (int i = 0; i < m_Doc.m_NumSamples; ++i)
            m_Doc.m_SgValues.push_back(i < int(values.size()) ? values[std::size_t(i)] : CQuorinDoc::kMissingValue);
        ++m_Doc.m_NumSgs;
    }

    QString Pdf() const { return m_Dir.filePath("table.pdf"); }

    // Draws `pages` (numbers of the job) one after the other into the PDF.
    void Print(const QList<int>& pages,
               const std::function<void(int page, const chartprint::PrintLayout&, platform::DeviceContext*)>& draw,
               int linesPerPage = 70)
    {
        m_Words.reset();
        QPdfWriter writer(Pdf());
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        platform::PrinterDC dc(writer);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0)
                dc.NewPage();
            chartprint::LayoutInput in;
            in.paper = {0, 2400, 3150};
            in.linesPerPage = linesPerPage;
            in.page = pages[i];
            in.chartLetter = 'X';
            m_Layout = chartprint::LayOutPage(in, options::OptionText(""));
            draw(pages[i], m_Layout, &dc);
        }
    }

    // The y of grid row k on a 70-line page.
    static int Row(int k) { return int(k * 3087.0 / 70) + 63; }

    QList<testing_support::WordBox> Words(int page) const
    {
        if (!m_Words)
            m_Words = testing_support::WordsOf(Pdf());
        return testing_support::WordsOnPage(*m_Words, page);
    }

    // The words of `text` printed one after the other on `page`, as one box.
    std::optional<Placed> Phrase(const QString& text, int page = 1) const
    {
        if (!m_Words)
            m_Words = testing_support::WordsOf(Pdf());
        return testing_support::PhraseIn(*m_Words, text, page);
    }

    // The words printed within the device box (left..right, top..bottom).
    QStringList WordsIn(int page, int left, int top, int right, int bottom) const
    {
        QStringList found;
        for (const testing_support::WordBox& w : Words(page))
            if (Unit(w.xMin) >= left && Unit(w.xMin) < right && Unit(w.yMin) >= top && Unit(w.yMin) < bottom)
                found << w.word;
        return found;
    }

    // The words whose top lies on grid row k, left to right.
    QStringList RowWords(int page, int k, int left = 0, int right = 2400) const
    {
        return WordsIn(page, left, Row(k) - 6, right, Row(k + 1) - 6);
    }

    // Device units of a point on the page: 300 dpi less the 0.25 in margin.
    static double Unit(double points) { return testing_support::DeviceUnit(points); }

    static bool Ink(const QImage& page, int x, int y) { return qGray(page.pixel(x + 75, y + 75)) < 100; }

    testing_support::ScopedAppState m_App;
    CQuorinDoc m_Doc;
    stats::StatisticsBlock m_Stats;
    chartprint::PrintLayout m_Layout;
    QTemporaryDir m_Dir;
    // The words of the PDF printed last, read once.
    mutable std::optional<QList<testing_support::WordBox>> m_Words;
};

} // namespace tablepages
