#pragma once
// The directory reports printed by the program's printer to a PDF file at
// 300 dpi on a page whose printable area, inside 0.25 in margins, is 4800 x
// 6300 device units; read back with pdftotext -bbox and pdftoppm.
#include "platform/print/PrintJob.h"
#include "tests/support/PdfPages.h"
#include "tests/support/ScopedAppState.h"

#include "platform/os/Clock.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace reportpdf {

using testing_support::Placed;
using testing_support::WordBox;

constexpr int kWide = 4800;
constexpr int kTall = 6300;

class ReportPdfTest : public ::testing::Test {
protected:
    ReportPdfTest()
    {
        m_App.m_PrinterFont = "Arial";
        m_App.m_ReportTitle = "Stamping Plant Quality";
        m_App.m_SpecialOptions = "PAPERWIDE=4800, PAPERTALL=6300, LINESPERPAGE=070, ";
        QPrinter& printer = platform::ProgramPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Pdf());
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QSizeF(16.5, 21.5), QPageSize::Inch, "Report", QPageSize::ExactMatch));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    }

    void SetUp() override
    {
        if (!testing_support::HasPdfTools())
            GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    }

    QString Pdf() const { return m_Dir.filePath("report.pdf"); }

    // Prints on a sheet of `paper` in portrait, its own size in place of
    // the large test sheet.
    void UsePaper(QPageSize::PageSizeId paper)
    {
        m_App.m_SpecialOptions.clear();
        platform::ProgramPrinter().setPageSize(QPageSize(paper));
        m_Paper = QPageSize(paper).size(QPageSize::Point);
    }
    // Words that meet or stand outside the printable area, on every page.
    QStringList Faults() const
    {
        const QRectF area = QRectF(QPointF(0, 0), m_Paper).adjusted(18, 18, -18, -18);
        QStringList faults;
        for (int page = 1; page <= Pages(); ++page)
            faults << testing_support::Collisions(Words(), page, area);
        return faults;
    }

    // The words of the PDF, read once after printing.
    const QList<WordBox>& Words() const
    {
        if (m_Words.isEmpty())
            m_Words = testing_support::WordsOf(Pdf());
        return m_Words;
    }
    std::optional<Placed> Phrase(const QString& text, int page = 1) const
    {
        return testing_support::PhraseIn(Words(), text, page);
    }
    bool Has(const QString& text, int page = 1) const { return Phrase(text, page).has_value(); }
    QStringList Texts(int page = 1) const
    {
        QStringList texts;
        for (const Placed& line : testing_support::LinesIn(Words(), page))
            texts << line.text;
        return texts;
    }
    int Pages() const { return testing_support::PagesIn(Words()); }
    // The top of `text`, which must be printed on `page`.
    double Top(const QString& text, int page = 1) const
    {
        const std::optional<Placed> found = Phrase(text, page);
        EXPECT_TRUE(found.has_value()) << "\"" << text.toStdString() << "\" is not on page " << page;
        return found ? found->top : -1;
    }

    testing_support::ScopedAppState m_App;
    platform::ScopedManualClock m_Clock{{2004, 10, 26, 9, 30, 0, 0}};
    QTemporaryDir m_Dir;
    mutable QList<WordBox> m_Words;
    QSizeF m_Paper{16.5 * 72, 21.5 * 72};
};

} // namespace reportpdf
