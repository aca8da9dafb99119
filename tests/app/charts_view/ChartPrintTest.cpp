// Printing a chart window: the print job, its pages and their header.
#include "charts/graph/GraphScale.h"
#include "tests/app/charts_view/ChartPrintFixture.h"

#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/UnwritableFolder.h"
#include "tests/support/WindowSystemKeys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <map>
#include <optional>

namespace {

using namespace chartviewtest;

// Positions are checked in printer units on a page 2400 wide and 3150 tall. Text is found through
// the words of the printed PDF, and lines and borders through a rendered image of its page.
TEST_F(ChartPrintTest, TheChartPageCarriesTitleHeadingsBorderAndIncludedSubgroups)
{
    CQuorinChart* chart = OpenWith(30);
    ASSERT_NE(chart, nullptr);
    Print();

    // 2400 wide, font_conv 2400/700: headings 41 units high.
    const Placed title = LineStarting("Stamping 100% Inspection");
    EXPECT_NEAR((title.left + title.right) / 2, 1200, 3);
    const Placed customer = LineStarting("Customer Name: Acme Tools");
    // The label lies left of C1 = 0.18 W = 432, its value starts at C1
    // after the blank that follows the colon.
    const WordBox acme = [&] {
        // The value is looked up as a word of its own because the line found above gives only the
        // left end of its label. A missing word yields an empty WordBox rather than a crash.
        for (const WordBox& w : testing_support::WordsOf(Pdf()))
            if (w.word == "Acme")
                return w;
        return WordBox{};
    }();
    // Unit() brings a PDF coordinate to printer units. The value may start anywhere from 432 to
    // 446, which leaves room for the blank's width.
    EXPECT_GE(Unit(acme.xMin), 432);
    EXPECT_LE(Unit(acme.xMin), 432 + 14);
    EXPECT_LT(customer.left, 432);
    EXPECT_TRUE(Has("Date of Report: 10/26/2004"));
    EXPECT_TRUE(Has("Characteristic: DIAMETER"));
    EXPECT_TRUE(Has("Dept / Process: STAMPING"));
    EXPECT_TRUE(Has("Subgroups Included In Report:"));
    EXPECT_TRUE(Has(QString("Subgroups: %1 - %2").arg(chart->m_FirstShown).arg(chart->m_LastShown)));
    EXPECT_TRUE(Has("Number of subgroups included in calculations: 30"));
    EXPECT_TRUE(Has("Number of invalidated subgroups: 0"));
    EXPECT_EQ(PdfPages(), 2) << "the chart page and the page of the subgroup listing";
    EXPECT_TRUE(Has("Page 1 of 2"));
    EXPECT_TRUE(Has("Page 2 of 2", 2));

    // The border, two units wide, runs down the left edge from the top band.
    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    // The image holds the whole sheet, so 75 pixels of margin are added to each page coordinate;
    // at 300 dots per inch a pixel is one printer unit. The extra 1 aims at the second pixel of
    // the two-unit border. The three heights tried are 148, 1679 and 3210.
    const int left = 75 + 1, top = 75 + 63, bottom = 75 + 3150 - 5;
    for (int y : {top + 10, (top + bottom) / 2, bottom - 10})
        EXPECT_EQ(PixelAt(page, left, y), platform::kBlack) << y;
    // Six pixels further right must already be white, which keeps a border that has grown into a
    // thick bar or a filled area from passing.
    EXPECT_EQ(PixelAt(page, left + 6, (top + bottom) / 2), platform::kWhite);
}

TEST_F(ChartPrintTest, PagesTwoToThreeCarryTheirNumbersOneLetterFromTheRightEdge)
{
    CQuorinChart* chart = OpenWith(100);
    ASSERT_NE(chart, nullptr);
    // Page numbers count within the whole report, not the range asked for: the job still knows of
    // 3 pages while the PDF holds 2. The report's page 2 is therefore looked up on page 1 of the
    // PDF, and page 3 on page 2.
    Print(2, 3);

    ASSERT_EQ(chart->m_PrintPageCount, 3);
    EXPECT_EQ(PdfPages(), 2);
    // A phrase that is not found gives a default Placed, so the position check below fails without
    // reading an empty optional.
    const Placed number = Phrase("Page 2 of 3", 1).value_or(Placed{});
    platform::ImageDC measure({1, 1});
    // The margin is measured with the heading font instead of being written as a number, so the
    // expected right edge follows the Arial that the machine has.
    const int letter = measure.TextExtent("N", platform::Font{"Arial", 41}).width();
    EXPECT_NEAR(number.right, 2400 - letter, 4);
    EXPECT_TRUE(Has("Page 3 of 3", 2));
    EXPECT_FALSE(Has("Subgroups Included In Report:", 1));
    EXPECT_TRUE(Has("Stamping 100% Inspection", 2));
}

TEST_F(ChartPrintTest, ThePreviewShowsPageNumbersOnFacingPages)
{
    ASSERT_NE(OpenWith(3), nullptr);
    // The mode starts as the opposite of what is expected, so the check passes only if Preview()
    // has written to it. The second preview below relies on the same thing, starting from
    // FacingPagesView.
    QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::SinglePageView;
    Preview(&mode);
    EXPECT_EQ(mode, QPrintPreviewWidget::FacingPagesView);
    EXPECT_TRUE(Has("Page 1 of 2"));

    // The action report brings the job down to one page. That switches the preview to a single
    // page and drops the page number, where the three subgroups alone gave two pages.
    m_Doc->m_ActionReport = true;
    Preview(&mode);
    EXPECT_EQ(mode, QPrintPreviewWidget::SinglePageView);
    EXPECT_FALSE(Has("Page 1 of 1"));
    EXPECT_TRUE(Has("Action Report"));
}

// The preview's commands from the keyboard: End and Home go to the last and
// first page, "+" and "-" zoom, Alt+O shows one page (Zoom Out is Alt+U),
// every command is a Tab stop, and Alt+C closes.
TEST_F(ChartPrintTest, ThePreviewsCommandsAnswerTheirKeys)
{
    ASSERT_NE(OpenWith(30), nullptr);
    int pages = 0, last = 0, first = 0, result = -1;
    bool zoomedIn = false, zoomedOut = false, tabStops = true;
    QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::FacingPagesView;
    // The handler is queued before the command is triggered, because the trigger does not return
    // until the modal dialog has closed. It only records what it sees in the locals captured by
    // reference; the checks come after the dialog is gone.
    m_Modals.Then([&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        // The pages are drawn at once here, so that the page count and the End key have real pages
        // to work with.
        preview->updatePreview();
        pages = preview->pageCount();
        // Qt delivers shortcuts to the active window, so the dialog must be made active before the
        // first key is pressed.
        QApplication::setActiveWindow(&dialog);
        QWindow* window = dialog.windowHandle();
        testing_support::PressWindowKey(window, Qt::Key_End, {});
        last = preview->currentPage();
        testing_support::PressWindowKey(window, Qt::Key_Home, {});
        first = preview->currentPage();
        const qreal zoom = preview->zoomFactor();
        testing_support::PressWindowKey(window, Qt::Key_Plus, {});
        zoomedIn = preview->zoomFactor() > zoom;
        testing_support::PressWindowKey(window, Qt::Key_Minus, {});
        // One step in and one step out must lead back to the starting factor. The comparison is
        // fuzzy because the factor is a floating-point product.
        zoomedOut = qFuzzyCompare(preview->zoomFactor(), zoom);
        testing_support::PressWindowKey(window, Qt::Key_O, Qt::AltModifier);
        mode = preview->viewMode();
        // The zoom is read again after Alt+O, since changing the view mode may change the factor.
        // Alt+U is then measured against this value and not against the one from before.
        const qreal single = preview->zoomFactor();
        testing_support::PressWindowKey(window, Qt::Key_U, Qt::AltModifier);
        zoomedOut = zoomedOut && preview->zoomFactor() < single;
        // The flag starts true and one button without the Tab bit in its focus policy turns it
        // false for good.
        for (const QPushButton* button : dialog.findChildren<QPushButton*>())
            tabStops = tabStops && (button->focusPolicy() & Qt::TabFocus);
        // Closing must come last, as the steps above need the open dialog. The result starts at
        // -1, so the Rejected expected below can only have been read from the dialog.
        testing_support::PressWindowKey(window, Qt::Key_C, Qt::AltModifier);
        result = dialog.result();
        return result;
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(57609));
    EXPECT_GE(pages, 2);
    EXPECT_EQ(last, pages);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(zoomedIn);
    EXPECT_TRUE(zoomedOut);
    EXPECT_EQ(mode, QPrintPreviewWidget::SinglePageView);
    EXPECT_TRUE(tabStops);
    EXPECT_EQ(result, QDialog::Rejected);
}

// A one-page job printed whole has no page numbers.
TEST_F(ChartPrintTest, AOnePageJobPrintedWholeHasNoPageNumber)
{
    ASSERT_NE(OpenWith(3), nullptr);
    // Three subgroups would otherwise give a chart page and a listing page, as the preview test
    // above shows; the blank sheet leaves one page.
    m_Doc->m_BlankSheetReport = true;
    Print();
    EXPECT_EQ(PdfPages(), 1);
    EXPECT_FALSE(Has("Page 1 of 1"));
    EXPECT_FALSE(Has("Subgroups Included In Report:")) << "the blank form stands there";
}

// A job to a file on a device that runs out of room: told with the
// system's reason, no part of the PDF under its name or beside it, and the
// next job of the session prints whole.
TEST_F(ChartPrintTest, AJobThatRunsOutOfRoomIsToldAndTheNextPrintsWhole)
{
    ASSERT_NE(OpenWith(30), nullptr);
    // Hidden files are listed too, so a partly written file left beside the PDF under a dotted
    // name would show as a difference afterwards.
    const QStringList before = QDir(m_Dir.path()).entryList(QDir::Files | QDir::Hidden);
    {
        // A limit of 8192 bytes on the size of a file plays the full disk. It holds for this block
        // alone, so the second job below writes without it.
        testing_support::ScopedFileSizeLimit full(8192);
        ASSERT_TRUE(full.IsSet());
        // The answer is queued first because the message box comes up inside Print() and needs one
        // to close.
        m_Prompts.Answer(platform::IDOK);
        Print();
    }
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"The print job failed: Disk Full.\n\nThe file '" + Pdf() + "' was not written."});
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].flags, unsigned(platform::MB_ICONEXCLAMATION));
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files | QDir::Hidden), before);

    Print();
    // The count is still that of the failed job, so the second job has put up no box of its own.
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(PdfPages(), 2);
    EXPECT_TRUE(Has("Page 2 of 2", 2));
    QFile pdf(Pdf());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF ends with this marker, so a file cut off midway would lack it. Trimming removes the
    // line end that may follow it.
    EXPECT_TRUE(pdf.readAll().trimmed().endsWith("%%EOF"));
}

// Printed again over an older file, a job that fails leaves that file as
// it was.
TEST_F(ChartPrintTest, AFailedJobLeavesAnOlderFileOfItsNameAsItWas)
{
    ASSERT_NE(OpenWith(30), nullptr);
    Print();
    QFile pdf(Pdf());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray older = pdf.readAll();
    // The file is closed before the second job and opened again by name afterwards, so the bytes
    // compared are those that stand under the name by then, even if the job had put a new file
    // there.
    pdf.close();
    {
        testing_support::ScopedFileSizeLimit full(8192);
        m_Prompts.Answer(platform::IDOK);
        Print();
    }
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll(), older);
}

// A print goes to the very name given: a file whose name differs only in
// letter case is left as it was, beside the new one.
TEST_F(ChartPrintTest, APrintToACaseTwinsNameLeavesTheTwinAlone)
{
    ASSERT_NE(OpenWith(30), nullptr);
    const QString keep = m_Dir.filePath("keepme.pdf");
    const QString upper = m_Dir.filePath("KEEPME.PDF");
    {
        QFile file(keep);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept as it was");
    }
    // The program's printer is shared by the jobs and keeps its output name. It is set back to
    // Pdf() right after this job, so that later steps find their file where they look for it.
    platform::ProgramPrinter().setOutputFileName(upper);
    Print();
    platform::ProgramPrinter().setOutputFileName(Pdf());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    QFile kept(keep);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept as it was");
    // The words are read from the new name, not from Pdf(), because this job went elsewhere.
    EXPECT_EQ(testing_support::PagesIn(testing_support::WordsOf(upper)), 2);
    EXPECT_TRUE(testing_support::PhraseIn(testing_support::WordsOf(upper), "Page 2 of 2", 2).has_value());
}

// A print to a file that holds a database (the open Part file, one in
// another letter case, GLOBAL$$.QDZ) is refused before a page is drawn: the
// box says so, the print dialog comes again, and the file stays byte for
// byte; the name chosen next prints.
TEST_F(ChartPrintTest, APrintIsNeverWrittenOverAPartFile)
{
    ASSERT_NE(OpenWith(30), nullptr);
    const QString global = m_Dir.filePath("GLOBAL$$.QDZ");
    partfiles::CreatePartFile(global, "not a Part file, but a database");
    for (const QString& target : {m_Part + ".MDB", global}) {
        SCOPED_TRACE(target.toStdString());
        // Any PDF from the round before is removed, so the two pages counted at the end of this
        // round must come from its own job.
        QFile::remove(Pdf());
        const QByteArray before = testing_support::ReadBytes(target);
        platform::ProgramPrinter().setOutputFileName(target);
        m_Prompts.Clear();
        m_Prompts.Answer(platform::IDOK);
        // Two print dialogs are expected in one command. The first is accepted with the refused
        // name still set; after the box the second opens, and its handler chooses Pdf() on that
        // dialog's printer.
        m_Modals.Then([](QDialog&) { return int(QDialog::Accepted); });
        m_Modals.Then([this](QDialog& dialog) {
            qobject_cast<QPrintDialog*>(&dialog)->printer()->setOutputFileName(Pdf());
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(m_Frame.Commands().Trigger(kPrint));
        // Both handlers are used up, which shows that the dialog did come a second time.
        EXPECT_EQ(m_Modals.Pending(), 0);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Please choose another name");
        EXPECT_EQ(m_Prompts.Shown()[0].text,
                  "The file '" + target + "' is a Part File or another database of this program.\n\n"
                  "A print is never written over it: please choose another name for the print file.");
        // The whole file is compared by its bytes, since a database could still open after a small
        // change.
        EXPECT_EQ(testing_support::ReadBytes(target), before);
        EXPECT_EQ(testing_support::PagesIn(testing_support::WordsOf(Pdf())), 2);
    }
    // The open chart still reads its Part file.
    EXPECT_EQ(m_Doc->m_NumSgs, 30);
    platform::ProgramPrinter().setOutputFileName(Pdf());
}

// A job that cannot make its file says why, with the system's reason, and
// names the file; an older file of that name stays as it was. A name the
// system takes, however long, prints.
TEST_F(ChartPrintTest, AJobThatCannotStartSaysWhyAndNamesTheFile)
{
    ASSERT_NE(OpenWith(30), nullptr);
    QDir(m_Dir.path()).mkdir("locked");
    const QString locked = m_Dir.filePath("locked/job.pdf");
    {
        QFile older(locked);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("an older job");
    }
    // With its ending this name has 256 characters, one more than the 255 bytes that common file
    // systems take for a name.
    const QString tooLong = m_Dir.filePath(QString(252, 'n') + ".pdf");
    // The folder "gone" is not created anywhere in this test, so the path leads nowhere.
    const QString missing = m_Dir.filePath("gone/job.pdf");
    const struct {
        QString file;
        const char* reason;
        bool lock;
    } cases[] = {
        {locked, "Access was denied", true},
        {tooLong, "File name too long", false},
        {missing, "Path not found", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        platform::ProgramPrinter().setOutputFileName(c.file);
        m_Prompts.Answer(platform::IDOK);
        {
            // The folder is locked in every round, but only the case with lock set prints into it.
            // The guard ends with the block, so the folder is writable again before its contents
            // are checked.
            testing_support::ScopedUnwritableFolder folder(m_Dir.filePath("locked"));
            // If the folder cannot be made unwritable here, the job would have no reason to fail
            // and the case is passed over.
            if (c.lock && !folder.IsSet())
                continue;
            Print();
        }
        ASSERT_FALSE(m_Prompts.Shown().isEmpty());
        // The boxes add up over the rounds, so the last one belongs to the present case.
        EXPECT_EQ(m_Prompts.Shown().back().text, QString("Failed to start the print job: %1.\n\nThe file '%2' could "
                                                         "not be created.")
                                                     .arg(c.reason, c.file));
        EXPECT_EQ(m_Prompts.Shown().back().flags, unsigned(platform::MB_ICONEXCLAMATION));
    }
    QFile older(locked);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "an older job");
    // The older file is the sole entry, hidden ones included, so the refused job has left nothing
    // beside it.
    EXPECT_EQ(QDir(m_Dir.filePath("locked")).entryList(QDir::Files | QDir::Hidden), QStringList{"job.pdf"});

    // 250 bytes: the longest names but a few, which the job is built beside.
    const QString longest = m_Dir.filePath(QString(246, 'n') + ".pdf");
    platform::ProgramPrinter().setOutputFileName(longest);
    // The boxes of the failed cases are still counted, so the check for a quiet job compares with
    // this number instead of zero.
    const qsizetype boxes = m_Prompts.Shown().size();
    Print();
    EXPECT_EQ(m_Prompts.Shown().size(), boxes);
    EXPECT_EQ(testing_support::PagesIn(testing_support::WordsOf(longest)), 2);
}

// The statistics box of charts whose samples the box cannot show as their
// formats write them, printed through the window: without a subgroup, with
// five-digit measurements, with a sample of 1E300, with samples of +-1E308.
// No figure reads "inf" or "nan" or runs to dozens of digits, and every
// text of the box keeps between the column rules.
struct BoxCase {
    // The name goes into the file name of the kept PDF as well as into the test's output, so it
    // must be usable in a file name and differ from case to case.
    const char* name;
    // One inner list holds the samples of one subgroup, as text, so that a value such as 1E300
    // reaches the database just as it is written here.
    QList<QStringList> subgroups;
    QStringList figures; // words the box must hold
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the
// namespace of BoxCase. Without it a failing case would be reported as raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class PrintedBox : public ChartPrintTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(PrintedBox, HoldsEveryFigureWithinItsColumn)
{
    const BoxCase& c = GetParam();
    partfiles::AddCharacteristic(m_Part + ".MDB", partfiles::Characteristic(kKey));
    QStringList inserts;
    // The counter is raised before use, so the subgroups get the times 08:01:00, 08:02:00 and so
    // on. Different times keep them apart and in order on the same date.
    int i = 0;
    for (const QStringList& samples : c.subgroups)
        inserts << partfiles::SubgroupInsert(kKey, "10/25/2004", QString::asprintf("08:%02d:00", ++i), samples, "A");
    partfiles::RunSql(m_Part + ".MDB", inserts);
    // Limits beyond any scale bring the chart's "Possible ... problem" notices.
    for (int box = 0; box < 40; ++box)
        m_Prompts.Answer(platform::IDOK);
    CQuorinChart* chart = OpenCharacteristic(kKey);
    ASSERT_NE(chart, nullptr);
    Print();
    // The column rules and rows are taken from the chart's own layout, so the checks follow a
    // changed layout without new numbers here.
    const chartprint::PrintLayout& l = chart->m_PrintLayout;
    QStringList box;
    // Both maps are sorted by key, so the words of a row join from left to right whatever order
    // the PDF gives them in.
    QMap<int, QMap<double, QString>> rows; // the box's rows, their words by x
    for (const WordBox& w : testing_support::WordsOnPage(testing_support::WordsOf(Pdf()), 1)) {
        const double top = Unit(w.yMin), left = Unit(w.xMin), right = Unit(w.xMax);
        if (top < l.m_PrintRuleY[2] || top > l.m_PrintRuleY[4])
            continue;
        box << w.word;
        // A row's band begins 4 units above the row, to take in words that stand slightly high. A
        // word 3 units above row 12 still counts for row 12 and not for row 11.
        for (int k = 9; k <= 14; ++k)
            if (top > l.Row(k) - 4 && top < l.Row(k + 1) - 4)
                rows[k][left] = w.word;
        EXPECT_FALSE(w.word.contains("inf", Qt::CaseInsensitive) || w.word.contains("nan", Qt::CaseInsensitive))
            << w.word.toStdString();
        EXPECT_LT(w.word.size(), 16) << w.word.toStdString();
        // A word may come as close as 2 units to a rule. With a rule at 500, a word from 450 to
        // 498 passes, while one that reaches 499 crosses it.
        for (int rule : l.m_PrintBoxX)
            EXPECT_FALSE(left < rule + 2 && right > rule - 2) << w.word.toStdString() << " crosses " << rule;
    }
    for (const QString& figure : c.figures)
        EXPECT_TRUE(box.contains(figure)) << figure.toStdString() << " in " << box.join(' ').toStdString();
    // Without subgroups the labels must follow one another with no figure between them, and the
    // "$" in both patterns allows none after the last label either.
    if (c.subgroups.isEmpty()) {
        // The specifications alone are figures then.
        const QString row12 = QStringList(rows[12].values()).join(' ');
        EXPECT_TRUE(row12.contains(QRegularExpression("UCLx: UCLr: \\+\\dSD: Tol/6SD\\(Cp\\): ZL: % Below LSL:$")))
            << row12.toStdString();
        const QString row14 = QStringList(rows[14].values()).join(' ');
        EXPECT_TRUE(row14.contains(QRegularExpression("LCLx: LCLr: -\\dSD: R/d2 Cpk: ZL/3: % in Spec:$")))
            << row14.toStdString();
    }
    const QString kept = QDir(QUORIN_BINARY_DIR).filePath(QString("statistics_box_%1.pdf").arg(c.name));
    // QFile::copy() does not overwrite, so the copy from an earlier run has to go first or it
    // would stay there unchanged.
    QFile::remove(kept);
    QFile::copy(Pdf(), kept);
}

// A plain subgroup with a mean of 10 and a range of 0.2. It stands before and after the extreme
// one, so the chart also has values of normal size.
const QStringList kOrdinary = {"9.9", "10", "10.1", "10", "10"};

// "Undefined" is asked for only with samples of both signs: from -1E308 to 1E308 is a span of
// 2E308, more than the largest double of about 1.8E308. The other cases rely on the general checks
// for "inf", "nan", word length and column rules.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintedBox,
    testing::Values(BoxCase{"NoSubgroup", {}, {}},
                    BoxCase{"FiveDigits",
                            {{"12345.1", "12344.9", "12345.3", "12345.0", "12344.8"},
                             {"12345.2", "12345.0", "12344.7", "12345.1", "12345.4"}},
                            {}},
                    BoxCase{"ASampleOf1E300", {kOrdinary, {"1E300", "10", "10", "10", "10"}, kOrdinary}, {}},
                    BoxCase{"SamplesOf1E308", {kOrdinary, {"1E308", "-1E308", "1E308", "-1E308", "10"}, kOrdinary},
                            {"Undefined"}}));

TEST_F(ChartPrintTest, PrintAtUserLevelAsksForThePasswordAndPreviewDoesNot)
{
    ASSERT_NE(OpenWith(3), nullptr);
    m_App.m_FunctionLevels[9] = "23";
    // The first handler accepts the print dialog and the second leaves the password dialog without
    // typing anything, so no file may appear.
    m_Modals.Then([](QDialog&) { return int(QDialog::Accepted); }).Press(2);
    ASSERT_TRUE(m_Frame.Commands().Trigger(kPrint));
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(m_Modals.Titles().size(), 2) << "the print dialog, then the password";
    EXPECT_FALSE(QFile::exists(Pdf()));

    // The password is set in capitals and typed in small letters below. The file that follows
    // shows that letter case does not matter.
    m_App.m_SupervisorPassword = "BOSS";
    m_Modals.Then([](QDialog&) { return int(QDialog::Accepted); })
        .Then([](QDialog& dialog) {
            if (auto* edit = platform::Control<QLineEdit>(&dialog, kPasswordEdit))
                edit->setText("boss");
            return testing_support::PressAndResult(dialog, platform::kIdOk);
        });
    ASSERT_TRUE(m_Frame.Commands().Trigger(kPrint));
    EXPECT_TRUE(QFile::exists(Pdf()));
    // The printed file is removed so that the title found below cannot be left over from it.
    QFile::remove(Pdf());

    // The function level and the password are still set, yet no handler for a password dialog is
    // queued here: the preview has to come up without one.
    Preview();
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_TRUE(Has("Stamping 100% Inspection"));
}

TEST_F(ChartPrintTest, CancellingThePrintDialogPrintsNothing)
{
    ASSERT_NE(OpenWith(3), nullptr);
    // The dialog is turned down untouched. The test has printed nothing before, so the file's
    // absence is enough to show that no job ran.
    m_Modals.Then([](QDialog&) { return int(QDialog::Rejected); });
    ASSERT_TRUE(m_Frame.Commands().Trigger(kPrint));
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(ChartPrintTest, PrintCommandsNeedAChartWindow)
{
    platform::CommandTable& commands = m_Frame.Commands();
    // The states are worked out again before they are read, here and once more after the chart
    // opens; otherwise the second set of checks could see the old ones.
    commands.UpdateStates();
    EXPECT_FALSE(commands.Action(kPrint)->isEnabled());
    EXPECT_FALSE(commands.Action(kPrintPreview)->isEnabled());
    EXPECT_TRUE(commands.Action(57606)->isEnabled());
    ASSERT_NE(OpenWith(3), nullptr);
    commands.UpdateStates();
    EXPECT_TRUE(commands.Action(kPrint)->isEnabled());
    EXPECT_TRUE(commands.Action(kPrintPreview)->isEnabled());
}

// The Action Report box stands right, from row 26 to row 68; its texts on
// their rows inside it.
TEST_F(ChartPrintTest, TheActionReportTextsStandOnTheirRowsInsideTheBox)
{
    ASSERT_NE(OpenWith(3), nullptr);
    m_Doc->m_ActionReport = true;
    Print();
    // The box's left border, the left edge of its texts and its right edge, as shares of the page
    // width: 1512, 1584 and 2352.
    const int xa = int(0.63 * 2400), xb = int(0.66 * 2400), xd = int(0.98 * 2400);
    // Seventy rows share the 3087 units below the top band of 63. Row 27 starts at int(1190.7) +
    // 63 = 1253, and row 70 would start at 3150, the bottom of the page.
    auto row = [](int k) { return int(k * 3087.0 / 70) + 63; };
    const std::pair<int, const char*> rows[] = {
        {27, "If the chart on the left shows an"},
        {28, "out of control condition, please report on:"},
        {29, "1) Determination of Cause"},
        {30, "2) Corrective Action Taken"},
        {64, "Submitted by:"},
        {66, "Supervisor:"},
    };
    for (const auto& [k, text] : rows) {
        const Placed line = LineStarting(text);
        EXPECT_NEAR(line.top, row(k), 4) << text;
        EXPECT_GE(line.left, xb - 1) << text;
        EXPECT_LT(line.right, xd) << text;
    }
    const Placed title = LineStarting("Action Report");
    EXPECT_GT(title.left, xa);
    // The title stands on row 25, one row above the top of the box.
    EXPECT_NEAR(title.top, row(25), 4);

    const QImage page = testing_support::PageImage(Pdf(), 300);
    ASSERT_FALSE(page.isNull());
    // Row 45 lies well between the printed lines on rows 30 and 64, so the inside of the box must
    // be blank at this height.
    const int midY = 75 + row(45);
    EXPECT_EQ(PixelAt(page, 75 + xa + 1, midY), platform::kBlack) << "the border";
    EXPECT_EQ(PixelAt(page, 75 + (xb + xd) / 2, midY), platform::kWhite) << "room to write";
    EXPECT_EQ(PixelAt(page, 75 + xa - 5, midY), platform::kWhite) << "left of the box";
}

// Fewer lines asked for than the chart page's rows reach: page 1 keeps its
// 70 lines and every word of the Action Report page stays on the paper.
TEST_F(ChartPrintTest, UnderFiftyLinesThePageOneActionReportStaysOnThePaper)
{
    ASSERT_NE(OpenWith(3), nullptr);
    m_App.m_SpecialOptions = "LINESPERPAGE=050";
    m_Doc->m_ActionReport = true;
    Print();
    // The 70 here is the point of the test: row 66 then starts at 2973. If the 50 lines asked for
    // were used instead, it would start at 4137, far below the paper's end at 3150.
    auto row = [](int k) { return int(k * 3087.0 / 70) + 63; };
    EXPECT_NEAR(LineStarting("Submitted by:").top, row(64), 4);
    EXPECT_NEAR(LineStarting("Supervisor:").top, row(66), 4);
    const QList<WordBox> words = testing_support::WordsOf(Pdf());
    // An empty PDF would let the loop below pass without checking a single word.
    ASSERT_FALSE(words.isEmpty());
    for (const WordBox& w : words)
        EXPECT_LE(Unit(w.yMax), 3150) << w.word.toStdString();
}

// Twenty listed fields of 70 characters need 100 lines: the band goes on
// over a second page under its bar and numbers, each label printed once and
// nothing below the last line.
TEST_F(ChartPrintTest, ABandLongerThanAPageGoesOnOverTheNextPage)
{
    QList<partfiles::Field> remarks;
    for (int f = 1; f <= 20; ++f)
        remarks.append({QString("Remark %1").arg(f), "text", "70,PIR"});
    // The fixture's Part file is replaced by a new one with its own fields, and the characteristic
    // opened below comes from it.
    m_Part = m_Dir.filePath("WIDE");
    partfiles::CreatePartFile(m_Part + ".MDB", "WIDE", remarks);
    partfiles::Characteristic c(kKey);
    c.style = kAllSubgroups;
    partfiles::AddCharacteristic(m_Part + ".MDB", c, remarks);
    QStringList inserts;
    for (int i = 1; i <= 10; ++i) {
        // The INSERT names no columns, so the values must follow the table's order: date, time,
        // five samples, the twenty remarks and the closing flag. The minute is padded to two
        // digits, which gives 08:03:00 for the third subgroup.
        QStringList values = {"#10/25/2004#", QString("#08:%1:00#").arg(i, 2, 10, QChar('0')), "9.9", "10", "10.1", "10", "10"};
        // A remark's text names its field and its subgroup, so "r20s10" can be looked for below as
        // the very last cell.
        for (int f = 1; f <= 20; ++f)
            values << QString("'r%1s%2'").arg(f).arg(i);
        values << "'N'";
        inserts << "INSERT INTO [" + kKey + "] VALUES (" + values.join(", ") + ")";
    }
    partfiles::RunSql(m_Part + ".MDB", inserts);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    Print();

    ASSERT_EQ(PdfPages(), 3);
    EXPECT_TRUE(Has("Page 3 of 3", 3));
    // Joined by blanks, this is the heading line "Subgroup #: 1 2 ... 10" that both listing pages
    // must carry.
    QStringList numbers = {"Subgroup", "#:"};
    for (int i = 1; i <= 10; ++i)
        numbers << QString::number(i);
    // The labels are counted over both pages together. One that is repeated on the second page
    // gives 2, and one that is missing reads as 0, so either fails the check for 1.
    std::map<QString, int> labels;
    for (int page : {2, 3}) {
        EXPECT_TRUE(Has(numbers.join(' '), page)) << "the bar and numbers on page " << page;
        for (const Placed& line : Lines(page))
            if (line.text.startsWith("Remark "))
                ++labels[line.text];
        for (const WordBox& w : testing_support::WordsOf(Pdf()))
            if (w.page == page) {
                EXPECT_LE(Unit(w.yMax), 3150) << w.word.toStdString() << " on page " << page;
            }
    }
    for (int f = 1; f <= 20; ++f)
        EXPECT_EQ(labels[QString("Remark %1").arg(f)], 1) << f;
    EXPECT_TRUE(Has("r20s10", 3)) << "the last field of the last subgroup";
}

TEST_F(ChartPrintTest, AUserQueryIsCutAfter105Characters)
{
    ASSERT_NE(OpenWith(3), nullptr);
    // The condition takes 16 characters and the filler 94, 110 together. That is the shortest
    // query that gets cut, as the case with 109 below shows.
    const QString longQuery = "[Shift]='A' AND " + QString(94, 'x');
    ASSERT_EQ(longQuery.size(), 110);
    // The title decides the form. A user or auto query prints its text, whole up to 109
    // characters; at 110 it is cut to 105 and " ..." is added, which makes 109 again. With "Most
    // recent 25 SGs" the title is printed and the query text is left out.
    struct Case {
        QString title, query, printed;
    } cases[] = {
        {"User Query", longQuery, "User Query Selection: " + longQuery.left(105) + " ..."},
        {"Auto Query 3", longQuery.left(109), "User Query Selection: " + longQuery.left(109)},
        {"Most recent 25 SGs", longQuery, "Query Selection: Most recent 25 SGs"},
    };
    for (const Case& c : cases) {
        m_Doc->m_SelectionTitle = c.title;
        m_Doc->m_Query = c.query;
        Print();
        EXPECT_TRUE(Has(c.printed)) << c.title.toStdString() << "\n" << Texts().join('\n').toStdString();
    }
}

TEST_F(ChartPrintTest, InspectionInformationBreaksAtAWord)
{
    ASSERT_NE(OpenWith(3), nullptr);
    const QString word30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    // An empty text still prints its label. A word too long for the rest of the line is split
    // there, while ordinary words move down whole, as "hour" does.
    struct Case {
        const char* what;
        QString info;
        QStringList lines;
    } cases[] = {
        {"empty", "", {"Insp. Info.:"}},
        {"a short text", "Check each part", {"Insp. Info.: Check each part"}},
        {"one long word is cut after 10", word30, {"Insp. Info.: ABCDEFGHIJ", "KLMNOPQRSTUVWXYZ1234"}},
        {"a word that would be cut moves down", "Gauge all parts on the hour bench",
         {"Insp. Info.: Gauge all parts on the", "hour bench"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Doc->m_InspectionInfo = c.info;
        Print();
        const Placed first = LineStarting(c.lines[0]);
        EXPECT_EQ(first.text, c.lines[0]);
        // The text must begin where "Date of Report:" begins when that label ends at 1967. The
        // label's width is measured, because it depends on the installed font.
        const int x = 1967 - platform::ImageDC({1, 1}).TextExtent("Date of Report:", platform::Font{"Arial", 41}).width();
        EXPECT_NEAR(first.left, x, 3);
        if (c.lines.size() > 1) {
            EXPECT_TRUE(Has(c.lines[1])) << Texts().join('\n').toStdString();
        }
    }
}

TEST_F(ChartPrintTest, SpecialInstructionsInRedOrBlue)
{
    ASSERT_NE(OpenWith(3), nullptr);
    // The colour word may be in either letter case and is removed from the text. Only the first
    // one counts: after "#BLUE," the following "#RED," is printed as plain text, in blue. Without
    // a colour word the text is black.
    struct Case {
        const char* inst;
        const char* printed;
        platform::COLORREF colour;
    } cases[] = {
        {"#red,Keep dry", "Keep dry", platform::RGB(255, 0, 0)},
        {"#BLUE,#RED,Keep dry", "#RED,Keep dry", platform::RGB(0, 0, 255)},
        {"Keep dry", "Keep dry", platform::kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inst);
        m_Doc->m_SpecialInst = c.inst;
        Print();
        const Placed line = LineStarting("Special Instructions:");
        EXPECT_EQ(line.text, QString("Special Instructions: ") + c.printed);
        const QImage page = testing_support::PageImage(Pdf(), 300);
        ASSERT_FALSE(page.isNull());
        // The pixels of the instruction text right of its label, by hue;
        // the rest is the white page.
        std::map<platform::COLORREF, int> hues;
        // The scan covers the height of one heading line, 41 units, and starts at 527, which is
        // column 432 plus the margin of 75 and 20 more. That keeps the pixels of the label out of
        // the count.
        for (int y = int(line.top) + 75; y < int(line.top) + 75 + 41; ++y)
            for (int x = 432 + 75 + 20; x < int(line.right) + 75; ++x)
                if (const platform::COLORREF hue = HueAt(page, x, y); hue != platform::kWhite)
                    ++hues[hue];
        // More than 100 pixels rule out a few stray dots. Reading a colour that is not in the map
        // adds it with zero, so after a failure here the number of hues below is one too high.
        EXPECT_GT(hues[c.colour], 100);
        EXPECT_EQ(hues.size(), 1u);
    }
}

// A clock that keeps each pause with the status text shown at it.
class PausesClock : public platform::ScopedManualClock {
public:
    // The frame is held by reference, so it has to outlive the clock.
    explicit PausesClock(CInitFrame& frame) : m_Frame(frame) {}
    // The message text is read before the pause is handed on, so an entry such as "Ready 500"
    // pairs the length of a pause with the text that stood there when it began.
    void Sleep(int ms) override
    {
        pauses << QString("%1 %2").arg(m_Frame.MessageText()).arg(ms);
        ManualClock::Sleep(ms);
    }
    QStringList pauses;

private:
    CInitFrame& m_Frame;
};

// The drawing engine's own steps while it draws one chart.
QStringList EngineSteps()
{
    // The order matters, as the lists are compared entry by entry. The same 21 steps are expected
    // twice in a job, once for each of the two charts.
    QStringList steps{"Start of Graph::Size."};
    for (const char* tag : {"a", "b", "c", "d", "e", "f", "1", "2", "3", "4", "5", "6"})
        steps << QString("TAG %1 of Graph::Size.").arg(tag);
    steps << "..End of Graph::Size." << "Start of Graph::Sub1.";
    for (const char* tag : {"7", "8", "9", "A", "B"})
        steps << QString("TAG %1 of Graph::Sub1.").arg(tag);
    return steps << "..End of Graph::Sub1.";
}

TEST_F(ChartPrintTest, PrintDelayPausesAndShowsEachStep)
{
    ASSERT_NE(OpenWith(3), nullptr);
    m_Doc->m_ActionReport = true; // one page
    // A known text is set first, because the run with a plain number of milliseconds shows no
    // steps and its pauses are recorded with whatever text is there.
    m_Frame.SetMessageText("Ready");
    const QStringList header = {"Start of Page 1 Header.", "Start of Page Outline.", "..End of Page Outline.",
                                "..End of Page 1 Header."};
    const QStringList charts = QStringList{"Start of Graph.XBar."} + EngineSteps()
                               + QStringList{"..End of Graph.XBar.", "Start of Graph.Range."} + EngineSteps()
                               + QStringList{"Start of Graph.Range."};
    // The header and chart steps are nested inside OnPrint. Eight texts remain around them, the
    // same number as the pauses expected from PRINTDELAY=0500.
    const QStringList shown = QStringList{"Start of OnPreparePrinting.", "..End of OnPreparePrinting.",
                                          "Start of OnBeginPrinting.", "..End of OnBeginPrinting.",
                                          "Start of OnPrint."}
                              + header + charts
                              + QStringList{"..End of OnPrint.", "Start of OnEndPrinting.", "..End of OnEndPrinting."};
    // The options are set before the job starts, and the clock lives for this one job, so the
    // lists of two runs cannot mix.
    auto pausesOf = [&](const char* options) {
        m_App.m_SpecialOptions = options;
        PausesClock clock(m_Frame);
        Print();
        return clock.pauses;
    };
    auto paused = [](const QStringList& texts) {
        QStringList p;
        for (const QString& text : texts)
            p << text + " 300";
        return p;
    };
    EXPECT_EQ(pausesOf("PRINTDELAY=0500"), QStringList(8, "Ready 500"));
    EXPECT_EQ(pausesOf("PRINTDELAY=SHOW"), paused(shown));

    // NONE: the steps of the job show without pausing; the inner steps of
    // a page still pause.
    EXPECT_EQ(pausesOf("PRINTDELAY=SHOW,PRINTDELAY=NONE"), paused(header + charts));
    // The steps inside the page have overwritten the text left by the run before, so this last
    // text must come from the present run. It shows that the outer steps are displayed even though
    // they do not pause.
    EXPECT_EQ(m_Frame.MessageText(), "..End of OnEndPrinting.");
    EXPECT_EQ(pausesOf(""), QStringList());
}

TEST_F(ChartPrintTest, PrintDelaySizeShowsThePaperAndPrtDrvTestPrintsTheTestPage)
{
    ASSERT_NE(OpenWith(3), nullptr);
    m_App.m_SpecialOptions = "PRINTDELAY=SIZE, PRTDRVTEST";
    m_Doc->m_ActionReport = true;
    // The paper size appears in a message box during the job, which needs an answer before
    // printing goes on.
    m_Prompts.Answer(platform::IDOK);
    Print();
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Paper Size from CPrintInfo (Quorinch). \n\nWide = 2400\n\nTall = 3150"});
    EXPECT_TRUE(Has("Print Driver Test:"));
    EXPECT_TRUE(Has("Paper size (active drawing area) = 2400 pixels wide x 3150 pixels tall."));
    EXPECT_TRUE(Has("Font = Arial, Font Size (nominal) = 16.000000"));
    // The missing title shows that the test page is printed in place of the chart page, not in
    // addition to it.
    EXPECT_FALSE(Has("Stamping 100% Inspection"));
}

TEST_F(ChartPrintTest, PaperSizeLineAndLeftOffset)
{
    ASSERT_NE(OpenWith(3), nullptr);
    m_App.m_SpecialOptions = "PAPERLEFT=0100";
    // This text in the special instructions is what asks for the paper size line checked below.
    m_Doc->m_SpecialInst = "PAPER SIZE";
    m_Doc->m_ActionReport = true;
    Print();
    // The left offset is taken off the width, 2400 - 100 = 2300, and the height stays as it is.
    const Placed size = LineStarting("Font = Arial, Paper size = 2300 pixels wide x 3150 pixels tall.");
    // The line stands inside the top band, above the 63 units where the rows begin.
    EXPECT_LT(size.top, 63);
    const Placed title = LineStarting("Stamping 100% Inspection");
    // The title is centred on the narrowed area: 100 for the offset and half of 2300 give 1250.
    EXPECT_NEAR((title.left + title.right) / 2, 100 + 1150, 3);
}

// Statistics computed anew before a job when the subgroups were read again
// after the last paint, or the chart was never painted.
TEST_F(ChartPrintTest, AStaleChartPrintsTheFiguresOfItsSubgroups)
{
    ASSERT_NE(OpenWith(30), nullptr);
    // The subgroups lie a minute apart, so deleting those after 00:20:00 leaves 20 of the 30. The
    // chart on the screen still has its figures for 30 at this point.
    Sql("DELETE * FROM [" + kKey + "] WHERE [Time] > #00:20:00#");
    ASSERT_TRUE(m_Doc->Read_DataTable(m_Doc->m_DataSQL, 0, 1));
    m_Doc->UpdateAllViews(nullptr);
    Print();
    EXPECT_TRUE(Has("Number of subgroups included in calculations: 20"));

    // A second window on the same document is created but not shown, so its chart has no painted
    // state to print from.
    CmyMDIChildWnd* hidden = m_Frame.CreateChildFrame(&m_ChartTemplate, m_Doc);
    ASSERT_NE(hidden, nullptr);
    m_Frame.InitialUpdateFrame(hidden, false);
    auto* never = dynamic_cast<CQuorinChart*>(hidden->widget());
    ASSERT_NE(never, nullptr);
    m_Modals.Then([](QDialog&) { return int(QDialog::Accepted); });
    // The job is started on this view directly. The frame's print command used elsewhere in these
    // tests does not name a view.
    platform::OnFilePrint(*never);
    EXPECT_TRUE(Has("Number of subgroups included in calculations: 20"));
    EXPECT_TRUE(Has(QString("Subgroups: %1 - %2").arg(never->m_FirstShown).arg(never->m_LastShown)));
    // The line above would also match "Subgroups: 0 - 0", so the last number is checked to be a
    // real one.
    EXPECT_GT(never->m_LastShown, 0);
}

// The engine drawn on paper, as the printed charts draw it, leaves the
// chart's clicks where they were.
TEST_F(ChartPrintTest, AClickAfterAPrintJobPicksTheSameSubgroup)
{
    AddSubgroups(kKey, 20, 7, kAllSubgroups);
    CQuorinChart* chart = OpenCharacteristic();
    ASSERT_NE(chart, nullptr);
    // The column is searched on the painted chart by the colour of the point. A negative result
    // means that none was found, and a click there would prove nothing.
    const int x = PointColumn(chart, kRed);
    ASSERT_GE(x, 0);
    const QPoint at(x, chart->m_PlotImageRect[0].center().y());
    // The first click gives the reference: this spot picks subgroup 7 before any printing.
    chart->SelectSubgroup(0, at.x(), at.y());
    ASSERT_EQ(m_App.m_HighlightedSubgroup, 7);

    // The hook has the printed charts drawn by the same Graph object that the window uses. The job
    // therefore runs the engine on the printer's device with m_Printing set, which is the state
    // that could disturb later clicks.
    chart->m_PrintParts.charts = [chart](platform::DeviceContext* dc) {
        Graph& g = chart->m_Graph;
        g.m_Printing = true;
        g.m_Part = graph::kUpperChart;
        g.Draw(dc);
    };
    Print();
    // The hook is taken out before the second click, so the chart is back to its usual parts when
    // it is tested.
    chart->m_PrintParts.charts = nullptr;
    // The selection is cleared first; otherwise the 7 from the first click would still stand there
    // and the check could not fail.
    m_App.m_HighlightedSubgroup = 0;
    chart->SelectSubgroup(0, at.x(), at.y());
    EXPECT_EQ(m_App.m_HighlightedSubgroup, 7);
}

// The sample Part file's chart previews its listing pages after page 1.
TEST_F(ChartPrintTest, ThePreviewOfTheSampleChartListsItsSubgroups)
{
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/SAMPLE.MDB", m_Dir.filePath("SAMPLE.MDB")));
    // The name is built from the path without its ".MDB" ending, a comma and the name of the
    // characteristic.
    m_Doc = m_App.OpenDocumentByName(m_Dir.filePath("SAMPLE") + ",Diameter ---- Turning");
    ASSERT_NE(m_Doc, nullptr);
    Settle();
    Preview();
    ASSERT_GE(PdfPages(), 2);
    const Placed head = LineStarting("Subgroup #:", 2);
    // Row 10 of the 70-row page: int(441.0) + 63 = 504.
    const int firstBand = int(10 * 3087.0 / 70) + 63;
    EXPECT_NEAR(head.top, firstBand, 4);
    EXPECT_TRUE(Has("Date (m/d/y)", 2));
    EXPECT_TRUE(Has("Sample 1", 2));
    EXPECT_TRUE(Has("Operator", 2));
    // The oldest subgroup first, in the first column: its date, time,
    // first sample and operator.
    const int column = 2400 / 8;
    for (const QString text : {"11/02/2026", "08:00:00", "9.971", "J. Smith"}) {
        const Placed cell = Phrase(text, 2).value_or(Placed{});
        EXPECT_GE(cell.left, column) << text.toStdString() << "\n" << Texts(2).join('\n').toStdString();
        EXPECT_LT(cell.left, column + 30) << text.toStdString();
    }
}

// A chart whose Chart Options ask for the long report previews every page
// as its table with the mini-charts.
TEST_F(ChartPrintTest, TheLongReportPreviewsEveryPageAsATable)
{
    // One subgroup more than page 1 of the table holds, so page 2 has a single row to check.
    CQuorinChart* chart = OpenWith(41);
    ASSERT_NE(chart, nullptr);
    m_Doc->m_LongReport = true;
    Preview();
    EXPECT_EQ(PdfPages(), 2);
    auto row = [](int k) { return int(k * 3087.0 / 70) + 63; };
    for (int page : {1, 2}) {
        EXPECT_TRUE(Has("Ranges", page));
        EXPECT_TRUE(Has("Averages", page));
        EXPECT_TRUE(Has(QString("Page %1 of 2").arg(page), page));
    }
    EXPECT_TRUE(Has("Subgroups: 1 - 41"));
    // The column heads are repeated on page 2 at row 16, which is 768, and the first data row
    // follows at row 17, which is 812. Subgroup 41 and its time must stand there.
    EXPECT_NEAR(LineStarting("SG", 2).top, row(16), 4);
    EXPECT_NEAR(LineStarting("41", 2).top, row(17), 4);
    EXPECT_NEAR(Phrase("00:41:00", 2).value_or(Placed{}).top, row(17), 4);
    // The label of the ordinary listing must not appear, since the table takes its place on page
    // 2.
    EXPECT_FALSE(Has("Subgroup #:", 2));
}

} // namespace
