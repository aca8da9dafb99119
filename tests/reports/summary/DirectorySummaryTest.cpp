// File > Directory Summary run over a folder of Part files: the folder
// chooser, the print dialog, every Part file with its characteristics in
// name order, the totals, the failures and Cancel.
#include "tests/reports/ReportPdf.h"

#include "document/QuorinDoc.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/summary/DirectorySummaryDlg.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/PartFiles.h"
#include "tests/support/QueuedKeys.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>

namespace {

using reportpdf::Placed;
using testing_support::PressAndResult;

constexpr int kReportLine = reportpdf::kTall / 70;
const QString kFolderTitle =
    "Choose the folder which contains the Files for the Summary Report. Click the + signs to expand.";

class DirectorySummaryTest : public reportpdf::ReportPdfTest {
protected:
    DirectorySummaryTest()
    {
        QDir(m_Dir.path()).mkdir("parts");
        m_Frame.m_Folder = Folder();
    }

    QString Folder() const { return m_Dir.filePath("parts"); }
    QString Part(const QString& name) const { return Folder() + "/" + name; }

    // A Part file with variable characteristics of five samples and
    // `subgroups` rows each.
    void MakePart(const QString& name, const QString& number, const QStringList& keys, int subgroups = 0)
    {
        partfiles::CreatePartFile(Part(name), number);
        for (const QString& key : keys) {
            partfiles::AddCharacteristic(Part(name), partfiles::Characteristic(key));
            QStringList rows;
            for (int i = 0; i < subgroups; ++i)
                rows << partfiles::SubgroupInsert(key, "10/25/2004", QString("08:%1:00").arg(i, 2, 10, QChar('0')),
                                                  {"10.1", "10.2", "10.0", "9.9", "10.3"}, "Day");
            if (!rows.isEmpty())
                partfiles::RunSql(Part(name), rows);
        }
    }
    void SetDescription(const QString& name, const QString& key, const QString& assignments)
    {
        partfiles::RunSql(Part(name), {"UPDATE [_QDZ2_Char Descriptions] SET " + assignments +
                                       " WHERE [Characteristic ---- Dept/Process] = '" + StoredTableName(key) + "'"});
    }

    // Next with one or six lines per characteristic; the print dialog
    // accepted. The dialog always ends with IDCANCEL.
    void Run(bool details) { Run(details, m_Dialog); }
    void Run(bool details, CDirectorySummaryDlg& dialog)
    {
        m_Modals.Then([details](QDialog& d) {
            platform::Control<QRadioButton>(&d, details ? CDirectorySummaryDlg::kSixLinesId
                                                        : CDirectorySummaryDlg::kOneLineId)
                ->setChecked(true);
            return PressAndResult(d, CDirectorySummaryDlg::kNextId);
        });
        m_Modals.Then([](QDialog&) { return int(QDialog::Accepted); });
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
        EXPECT_EQ(m_Modals.Pending(), 0);
    }

    QString Label(int id) const { return platform::Control<QLabel>(&m_Dialog, id)->text(); }

    testing_support::FrameStandIn m_Frame;
    testing_support::ScriptedModals m_Modals;
    testing_support::ScriptedPrompts m_Prompts;
    CDirectorySummaryDlg m_Dialog;
};

TEST_F(DirectorySummaryTest, OpensWithItsInstructionsAndOneLinePerCharacteristic)
{
    m_Modals.Then([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Directory Summary Report");
        EXPECT_TRUE(platform::Control<QRadioButton>(&d, CDirectorySummaryDlg::kOneLineId)->isChecked());
        EXPECT_FALSE(platform::Control<QRadioButton>(&d, CDirectorySummaryDlg::kSixLinesId)->isChecked());
        EXPECT_TRUE(Label(CDirectorySummaryDlg::kMessageId).contains("You will now be asked to specify:"));
        EXPECT_EQ(Label(CDirectorySummaryDlg::kHeadingId),
                  "This Report will print a brief Summary of every Part File and Characteristic in the selecetd Folder.");
        return PressAndResult(d, platform::kIdCancel);
    });
    EXPECT_EQ(m_Dialog.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(m_Frame.m_FolderPrompts.isEmpty());
}

// Files in name order whatever their letter case; a file that is no Part
// file is passed over but counted in the total of files reported; names with "." come from their
// stored tables; a name without " ---- " has no dept/process.
TEST_F(DirectorySummaryTest, EveryPartFileWithItsCharacteristicsThenTheTotals)
{
    MakePart("Gamma.Mdb", "P-3", {"Slot ---- Milling"});
    MakePart("Alpha.MDB", "P-1", {"Bore ---- Turning", "Dia. 10 ---- Grinding", "Weird"});
    MakePart("beta.mdb", "P-2", {});
    QFile(Part("JUNK.MDB")).open(QIODevice::WriteOnly);
    QFile(Part("notes.txt")).open(QIODevice::WriteOnly);
    SetDescription("Gamma.Mdb", "Slot ---- Milling", "[Attribute/Variable] = 'A'");
    m_Prompts.Answer(platform::IDOK);
    Run(false);

    EXPECT_EQ(m_Frame.m_FolderPrompts, QStringList{kFolderTitle});
    // The empty file does not open: the document layer says so.
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File");
    EXPECT_TRUE(m_Prompts.Shown()[0].text.contains(Part("JUNK.MDB")));
    ASSERT_EQ(Pages(), 1);
    EXPECT_TRUE(Has(Folder() + "/"));
    EXPECT_TRUE(Has("File Name: " + Part("Alpha.MDB")));
    EXPECT_TRUE(Has("File Name: " + Part("beta.mdb")));
    EXPECT_TRUE(Has("File Name: " + Part("Gamma.Mdb")));
    EXPECT_FALSE(Has("JUNK.MDB"));
    const double p1 = Top("Part Number: P-1"), p2 = Top("Part Number: P-2"), p3 = Top("Part Number: P-3");
    EXPECT_LT(p1, p2);
    EXPECT_LT(p2, p3);
    // Three lines of the Part block, then two per characteristic.
    EXPECT_NEAR(Top("Characteristic: Bore") - p1, 3 * kReportLine, 2);
    EXPECT_NEAR(Top("Characteristic: Dia. 10") - p1, 5 * kReportLine, 2);
    EXPECT_NEAR(Top("Characteristic: Weird") - p1, 7 * kReportLine, 2);
    EXPECT_NEAR(p2 - p1, 9 * kReportLine, 2);
    EXPECT_TRUE(Has("Dept / Process: Turning"));
    EXPECT_TRUE(Has("Dept / Process: Grinding"));
    EXPECT_TRUE(Has("Dept / Process: Dept ERROR"));
    EXPECT_NEAR(Top("Characteristic: (none)") - p2, 3 * kReportLine, 2);
    EXPECT_TRUE(Has("Attribute Data"));
    EXPECT_TRUE(Has("Variable Data, Subgroup Size = 5"));
    EXPECT_FALSE(Has("Specifications"));
    EXPECT_FALSE(Has("Subgroups in file:"));
    EXPECT_TRUE(Has("Total Part Files Reported: 4"));
    EXPECT_TRUE(Has("Total Characteristics Reported: 4"));
    EXPECT_FALSE(Has("Report canceled by operator."));
    EXPECT_EQ(Label(CDirectorySummaryDlg::kFileLineId), " Processing File # 3 / 4 \n\n\n\n");
}

// Files and folders whose names differ only in case are different Part
// files: each is reported with its own characteristics, and the sibling
// folder is not read.
TEST_F(DirectorySummaryTest, NamesThatDifferOnlyInCaseAreEachReportedAsThemselves)
{
    MakePart("part.mdb", "P-LOWER", {"Lower ---- Turning"});
    MakePart("PART.MDB", "P-UPPER", {"Upper ---- Turning"});
    QDir(m_Dir.path()).mkdir("PARTS");
    partfiles::CreatePartFile(m_Dir.filePath("PARTS/PART.MDB"), "P-OTHER");
    partfiles::AddCharacteristic(m_Dir.filePath("PARTS/PART.MDB"), partfiles::Characteristic("Other ---- Turning"));
    Run(false);

    EXPECT_EQ(m_Prompts.Texts(), QStringList{});
    ASSERT_EQ(Pages(), 1);
    EXPECT_TRUE(Has("File Name: " + Part("part.mdb")));
    EXPECT_TRUE(Has("File Name: " + Part("PART.MDB")));
    EXPECT_NEAR(Top("Characteristic: Lower") - Top("Part Number: P-LOWER"), 3 * kReportLine, 2);
    EXPECT_NEAR(Top("Characteristic: Upper") - Top("Part Number: P-UPPER"), 3 * kReportLine, 2);
    EXPECT_FALSE(Has("P-OTHER"));
    EXPECT_FALSE(Has("Characteristic: Other"));
    EXPECT_FALSE(Has("Characteristic: (none)"));
    EXPECT_TRUE(Has("Total Part Files Reported: 2"));
    EXPECT_TRUE(Has("Total Characteristics Reported: 2"));
}

// A Part file whose name begins with "." is one of the folder's *.MDB.
TEST_F(DirectorySummaryTest, APartFileWhoseNameBeginsWithADotIsReported)
{
    MakePart(".5 INCH PIN.MDB", "P-DOT", {"Dot ---- Turning"});
    MakePart("Pin.MDB", "P-PLAIN", {"Plain ---- Turning"});
    Run(false);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{});
    EXPECT_TRUE(Has("File Name: " + Part(".5 INCH PIN.MDB")));
    EXPECT_TRUE(Has("Part Number: P-DOT"));
    EXPECT_TRUE(Has("File Name: " + Part("Pin.MDB")));
    EXPECT_TRUE(Has("Total Part Files Reported: 2"));
    EXPECT_TRUE(Has("Total Characteristics Reported: 2"));
}

// A ";" in a name and a name that is not UTF-8: each file is read as
// itself, once, with its own subgroups, and counted.
TEST_F(DirectorySummaryTest, NamesWithASemicolonOrInLatin1AreEachReportedOnceAsThemselves)
{
    MakePart("semi;colon.MDB", "P-RIGHT", {"Right ---- Turning"}, 1);
    MakePart("semi.MDB", "P-DECOY", {"Decoy ---- Turning"}, 2);
    MakePart("latin.MDB", "P-LATIN", {"Latin ---- Turning"}, 3);
    const partfiles::BytesNamedFile latin(Part("latin.MDB"), "lat\xe9n.MDB");
    Run(true);

    EXPECT_EQ(m_Prompts.Texts(), QStringList{});
    ASSERT_EQ(Pages(), 1);
    EXPECT_EQ(Texts().filter("Part Number:").size(), 3);
    const QStringList order = {"Part Number: P-LATIN", "File Name: " + Part("latén.MDB"), "Subgroups in file: 3",
                               "Part Number: P-DECOY", "File Name: " + Part("semi.MDB"), "Subgroups in file: 2",
                               "Part Number: P-RIGHT", "File Name: " + Part("semi;colon.MDB"), "Subgroups in file: 1"};
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(Top(order[i - 1]), Top(order[i])) << order[i].toStdString();
    EXPECT_TRUE(Has("Total Part Files Reported: 3"));
    EXPECT_TRUE(Has("Total Characteristics Reported: 3"));
    EXPECT_EQ(Label(CDirectorySummaryDlg::kFileLineId), " Processing File # 3 / 3 \n\n\n\n");
}

TEST_F(DirectorySummaryTest, SixLinesAddLimitsFilesFormulaAndTheSubgroupCount)
{
    MakePart("Alpha.MDB", "P-1", {"Bore ---- Turning", "Face ---- Turning"}, 3);
    SetDescription("Alpha.MDB", "Bore ---- Turning", "[Unilateral] = 1, [UCLx] = 10.3, [LCLx] = 9.7");
    Run(true);

    EXPECT_NEAR(Top("Characteristic: Face") - Top("Characteristic: Bore"), 7 * kReportLine, 2);
    EXPECT_TRUE(Has("Subgroups in file: 3"));
    EXPECT_TRUE(Has("LSL: Unilat."));
    EXPECT_TRUE(Has("UCLx: 10.3000"));
    EXPECT_TRUE(Has("(none)")) << "Face has no extended limits";
    EXPECT_TRUE(Has("USL: 10.500"));
    EXPECT_TRUE(Has("Spec. Instr: inst"));
    EXPECT_TRUE(Has("Comm Port: 0"));
    EXPECT_TRUE(Has("Total Characteristics Reported: 2"));
}

// A click on Cancel that reaches the window system while file 2 of 3 is
// read is taken at the run's next pause: no further file is read.
TEST_F(DirectorySummaryTest, AClickOnCancelDuringTheRunStopsItAtItsNextPause)
{
    for (const QString name : {"A.MDB", "B.MDB", "C.MDB"})
        MakePart(name, "PN-" + name.left(1), {"Bore ---- Turning", "Face ---- Turning"});
    SetDescription("B.MDB", "Bore ---- Turning", "[SG Size] = 0");
    platform::SetPromptHandler([&](const platform::PromptRecord&) {
        testing_support::QueueClick(platform::FindControl(&m_Dialog, platform::kIdCancel));
        return int(platform::IDOK);
    });
    Run(false);

    EXPECT_TRUE(Has("Part Number: PN-A"));
    EXPECT_TRUE(Has("Part Number: PN-B"));
    EXPECT_FALSE(Has("Part Number: PN-C"));
    EXPECT_TRUE(Has("Report canceled by operator."));
}

// Cancel during file 2 of 3: its other characteristics are skipped, no
// further file is read, the totals count what was printed and the cancel
// line closes the report.
TEST_F(DirectorySummaryTest, CancelDuringTheSecondFileEndsWithTheTotalsAndTheCancelLine)
{
    for (const QString name : {"A.MDB", "B.MDB", "C.MDB"})
        MakePart(name, "PN-" + name.left(1), {"Bore ---- Turning", "Face ---- Turning", "Slot ---- Milling"});
    SetDescription("B.MDB", "Bore ---- Turning", "[SG Size] = 0");
    QStringList boxes;
    platform::SetPromptHandler([&](const platform::PromptRecord& box) {
        boxes << box.text;
        // The box shows while the run reads B's first characteristic.
        EXPECT_TRUE(platform::PressButton(&m_Dialog, platform::kIdCancel));
        return int(platform::IDOK);
    });
    Run(false);

    // The document layer's box on reading the size comes first.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith("Error: An invalid SG size was found")) << boxes[0].toStdString();
    EXPECT_EQ(boxes[1], "SG size is bad! Contact QDZ");
    EXPECT_TRUE(Has("Part Number: PN-A"));
    EXPECT_TRUE(Has("Part Number: PN-B"));
    EXPECT_FALSE(Has("Part Number: PN-C"));
    EXPECT_GT(Top("Characteristic: Bore"), 0);
    QStringList texts = Texts();
    EXPECT_EQ(texts.filter("Characteristic: Face").size(), 1) << "only A's";
    EXPECT_TRUE(Has("Total Part Files Reported: 2"));
    EXPECT_TRUE(Has("Total Characteristics Reported: 4"));
    EXPECT_TRUE(Has("Report canceled by operator."));
    EXPECT_EQ(Label(CDirectorySummaryDlg::kCharLineId), " Cancel requested ...");
    EXPECT_FALSE(platform::FindControl(&m_Dialog, platform::kIdCancel)->isEnabled());
}

TEST_F(DirectorySummaryTest, CancelledChooserOrPrintDialogPrintsNothing)
{
    MakePart("Alpha.MDB", "P-1", {"Bore ---- Turning"});
    m_Frame.m_Folder.clear();
    m_Modals.Press(CDirectorySummaryDlg::kNextId);
    EXPECT_EQ(m_Dialog.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    EXPECT_EQ(m_Modals.Titles().size(), 1) << "no print dialog";

    m_Frame.m_Folder = Folder();
    m_Prompts.Answer(platform::IDOK);
    CDirectorySummaryDlg again;
    m_Modals.Press(CDirectorySummaryDlg::kNextId).Then([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(again.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Printing Canceled."});
    EXPECT_FALSE(QFile::exists(Pdf()));
}

// A printer that cannot start is said as chart printing says it; the run
// ends there.
TEST_F(DirectorySummaryTest, APrinterThatCannotStartIsSaid)
{
    MakePart("Alpha.MDB", "P-1", {"Bore ---- Turning"});
    platform::ProgramPrinter().setOutputFileName(m_Dir.filePath("missing/report.pdf"));
    m_Prompts.Answer(platform::IDOK);
    m_Modals.Press(CDirectorySummaryDlg::kNextId).Then([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_EQ(m_Dialog.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Failed to start the print job: Path not found.\n\nThe file '"
                                             + m_Dir.filePath("missing/report.pdf") + "' could not be created."});
    EXPECT_EQ(m_Prompts.Shown()[0].flags, unsigned(platform::MB_ICONEXCLAMATION));
    EXPECT_NE(Label(CDirectorySummaryDlg::kFileLineId), " Progress Messages: ");
}

// A report whose file runs out of room is told with the system's reason
// and leaves no part of its PDF; the next run of the session prints whole.
TEST_F(DirectorySummaryTest, AReportThatRunsOutOfRoomIsToldAndTheNextPrintsWhole)
{
    MakePart("Alpha.MDB", "P-1", {"Bore ---- Turning"}, 3);
    {
        testing_support::ScopedFileSizeLimit full(4096);
        ASSERT_TRUE(full.IsSet());
        m_Prompts.Answer(platform::IDOK);
        Run(false);
    }
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"The print job failed: Disk Full.\n\nThe file '" + Pdf() + "' was not written."});
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    CDirectorySummaryDlg again;
    Run(false, again);
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_TRUE(Has("File Name: " + Part("Alpha.MDB")));
    EXPECT_TRUE(Has("Total Part Files Reported: 1"));
}

TEST_F(DirectorySummaryTest, AFolderWithoutPartFilesIsSaidAndNoPrinterIsAskedFor)
{
    QFile(Part("readme.txt")).open(QIODevice::WriteOnly);
    m_Prompts.Answer(platform::IDOK);
    m_Modals.Press(CDirectorySummaryDlg::kNextId);
    EXPECT_EQ(m_Dialog.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"No MDB Files were found in directory: " + Folder() + "/"});
    EXPECT_EQ(m_Modals.Titles(), QStringList{"Directory Summary Report"});
    EXPECT_FALSE(QFile::exists(Pdf()));
}

// The line height is the paper's height by the lines per page: PAPERTALL=
// above 100 and below 32000 replaces the height, LINESPERPAGE= from 50 to
// 130 the 70 lines.
TEST_F(DirectorySummaryTest, PaperHeightAndLinesPerPageSetTheLineHeight)
{
    MakePart("Alpha.MDB", "P-1", {"Bore ---- Turning", "Face ---- Turning"});
    const struct {
        const char* options;
        int lineHeight;
        int paperTall;
    } cases[] = {{"PAPERTALL=0100, ", 6300 / 70, 6300}, {"PAPERTALL=12000, ", 12000 / 70, 12000},
                 {"LINESPERPAGE=049, ", 6300 / 70, 6300}, {"LINESPERPAGE=050, ", 6300 / 50, 6300}};
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        m_Words.clear();
        CDirectorySummaryDlg dialog;
        m_Modals.Press(CDirectorySummaryDlg::kNextId).Then([](QDialog&) { return int(QDialog::Accepted); });
        dialog.DoModal();
        EXPECT_NEAR(Top("Characteristic: Face") - Top("Characteristic: Bore"), 2 * c.lineHeight, 2) << c.options;
        // Kept for the pages printed next, as chart printing keeps them; the
        // frame's top stays a fiftieth of the printable height.
        EXPECT_EQ(m_App.m_PaperTall, c.paperTall) << c.options;
        EXPECT_EQ(m_App.m_PaperWide, reportpdf::kWide) << c.options;
        EXPECT_EQ(m_App.m_PrintUnit, reportpdf::kTall / 50) << c.options;
    }
}

} // namespace
