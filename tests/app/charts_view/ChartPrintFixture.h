#pragma once
// Printing a chart window: File > Print to a PDF file at 300 dpi on Letter
// paper inside 0.25 in margins (2400 x 3150 device units), Print Preview,
// read back with pdftotext -bbox and pdftoppm.
#include "tests/app/charts_view/ChartViewFixture.h"
#include "tests/support/PdfPages.h"

#include "platform/os/Clock.h"

#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <optional>

namespace chartviewtest {

using testing_support::WordBox;

constexpr int kPrint = 57607;
constexpr int kPrintPreview = 57609;
constexpr int kPasswordEdit = 1200;

inline platform::COLORREF PixelAt(const QImage& image, int x, int y) { return platform::PixelToColorRef(image.pixel(x, y)); }

// Red, blue or black where a pixel leans clearly to one, else white.
inline platform::COLORREF HueAt(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    const int r = c.red(), g = c.green(), b = c.blue();
    if (r - std::max(g, b) > 60)
        return platform::RGB(255, 0, 0);
    if (b - std::max(r, g) > 60)
        return platform::RGB(0, 0, 255);
    if (std::max({r, g, b}) < 128)
        return platform::kBlack;
    return platform::kWhite;
}

// Device units of a point on the page: 300 dpi less the 0.25 in margin.
inline double Unit(double points) { return testing_support::DeviceUnit(points); }

using testing_support::Placed;

class ChartPrintTest : public ChartViewTest {
protected:
    ChartPrintTest()
    {
        m_App.m_PrinterFont = "Arial";
        m_App.m_ReportTitle = "Stamping 100% Inspection";
        m_App.m_DateFormat = "%m/%d/%Y";
        m_App.m_FunctionLevels[9] = "123";
        m_App.m_UserLevel = "1";
        QPrinter& printer = platform::ProgramPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Pdf());
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    }

    void SetUp() override
    {
        if (!testing_support::HasPdfTools())
            GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    }

    QString Pdf() const { return m_Dir.filePath("job.pdf"); }

    CQuorinChart* OpenWith(int subgroups)
    {
        AddSubgroups(kKey, subgroups, 0, kAllSubgroups);
        CQuorinChart* chart = OpenCharacteristic();
        if (m_Doc)
            m_Doc->m_CustomerName = "Acme Tools";
        return chart;
    }

    // File > Print; the print dialog chooses pages from..to (0: all).
    void Print(int from = 0, int to = 0)
    {
        m_Modals.Then([from, to](QDialog& dialog) {
            if (auto* print = qobject_cast<QPrintDialog*>(&dialog); print && from > 0)
                print->printer()->setFromTo(from, to);
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(m_Frame.Commands().Trigger(kPrint));
    }

    // File > Print Preview: the pages the preview shows, printed to the PDF.
    void Preview(QPrintPreviewWidget::ViewMode* mode = nullptr)
    {
        m_Modals.Then([mode](QDialog& dialog) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            if (!preview)
                return int(QDialog::Rejected);
            if (mode)
                *mode = preview->viewMode();
            Q_EMIT preview->paintRequested(&platform::ProgramPrinter());
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(m_Frame.Commands().Trigger(kPrintPreview));
    }

    // The printed lines of page `page`: words on one baseline joined by
    // blanks, in device units.
    QList<Placed> Lines(int page = 1) const { return testing_support::LinesIn(testing_support::WordsOf(Pdf()), page); }

    // The words of `text` printed one after the other on `page`, as one box.
    std::optional<Placed> Phrase(const QString& text, int page = 1) const
    {
        return testing_support::PhraseIn(testing_support::WordsOf(Pdf()), text, page);
    }
    bool Has(const QString& text, int page = 1) const { return Phrase(text, page).has_value(); }

    // The line that begins with `start`; fails the test when there is none.
    Placed LineStarting(const QString& start, int page = 1) const
    {
        for (const Placed& line : Lines(page))
            if (line.text.startsWith(start))
                return line;
        ADD_FAILURE() << "no line \"" << start.toStdString() << "\" on page " << page;
        return {};
    }

    QStringList Texts(int page = 1) const
    {
        QStringList texts;
        for (const Placed& line : Lines(page))
            texts << line.text;
        return texts;
    }

    int PdfPages() const { return testing_support::PagesIn(testing_support::WordsOf(Pdf())); }

    platform::ScopedManualClock m_Clock{{2004, 10, 26, 9, 30, 0, 0}};
};

} // namespace chartviewtest
