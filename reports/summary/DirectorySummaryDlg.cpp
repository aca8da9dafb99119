/*
 * Prints a summary of a folder's Part files while the dialog stays open. OnNext starts the run,
 * which settles the folder, the file list and the printer in turn, then calls ReportPartFile for
 * each file and, from there, ReportCharacteristic for each listed name. Messages are pumped
 * between these steps so that the window repaints and Cancel is noticed; the loops test
 * m_CancelRequested. One SummaryPage carries the printing through the whole run, and the
 * characteristic total is passed down by pointer.
 */
#include "reports/summary/DirectorySummaryDlg.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionText.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "reports/dirreport/ReportPrintJob.h"
#include "reports/summary/SummaryPage.h"

#include "ui_dlg2011.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

const char* const kFolderTitle =
    "Choose the folder which contains the Files for the Summary Report. Click the + signs to expand.";
const char* const kCancelRequested = " Cancel requested ...";

const QString kInstructions = "\n"
                              "You will now be asked to specify:\n"
                              "\n"
                              "1) a Folder (such as /srv/quality/parts),\n"
                              "2) and a Printer.\n"
                              "\n"
                              "click Next to continue.\n"
                              "\n"
                              "Note: This new feature is not quite complete yet.";

} // namespace

CDirectorySummaryDlg::CDirectorySummaryDlg(QWidget* parent) : CDirReportDlg(parent)
{
    Ui::dlg2011 ui;
    ui.setupUi(this);
    ConnectCancel();
    connect(platform::Control<QPushButton>(this, kNextId), &QPushButton::clicked, this,
            &CDirectorySummaryDlg::OnNext);
}

CDirectorySummaryDlg::~CDirectorySummaryDlg() = default;

int CDirectorySummaryDlg::DoModal()
{
    // Done on each call, so a cancel left over from an earlier run cannot stop the next one.
    OnInitDialog();
    return platform::RunModal(*this);
}

void CDirectorySummaryDlg::OnInitDialog()
{
    m_Busy = 0;
    m_CancelRequested = 0;
    SetText(kMessageId, kInstructions);
    platform::Control<QRadioButton>(this, kOneLineId)->setChecked(true);
}

void CDirectorySummaryDlg::OnNext()
{
    m_Busy = 1;
    RunDirectorySummary();
    // Reached however the run ended, also when no folder or printer was chosen.
    EndAfterRun();
}

int CDirectorySummaryDlg::RunDirectorySummary()
{
    // The dialog's Cancel is pressed during the run's pauses.
    const platform::UserInputInPauses cancelable;
    AppState& app = SharedState();
    const options::OptionText options(app.m_SpecialOptions.toStdString());
    // Read once, so the whole report keeps one layout.
    const bool details = !platform::Control<QRadioButton>(this, kOneLineId)->isChecked();
    // The run pumps messages, so a second click on Next would otherwise start another run inside
    // this one.
    for (int id : {kOneLineId, kSixLinesId, kNextId})
        Enable(id, false);
    auto* progress = platform::Control<QProgressBar>(this, kProgressId);
    progress->setRange(0, 1000);
    progress->setValue(0);
    platform::PumpMessages(0, true);

    SetText(kHeadingId, "FilesFound: 0 ");
    SetText(kMessageId, "\n   Please choose your Folder ... ");
    m_Folder = ChooseReportFolder(kFolderTitle);
    if (m_Folder.isEmpty())
        return 0;
    SetText(kHeadingId, QString("Processing Folder: %1 ").arg(m_Folder));
    // Listed before the printer is asked for, so a folder without Part files never starts a print
    // job.
    const QStringList files = ListPartFiles(m_Folder);
    if (files.isEmpty()) {
        platform::AfxMessageBox(QString("No MDB Files were found in directory: %1").arg(m_Folder));
        return 0;
    }

    SetText(kMessageId, "\n   Please choose your Print Options ... ");
    reports::ReportPrintJob job;
    if (!job.ChoosePrinter(this)) {
        platform::AfxMessageBox("Printing Canceled.");
        return 0;
    }
    SetText(kMessageId, " One moment please ... ");
    m_FontFace = app.m_PrinterFont;
    if (!job.Start("QDZ DIR Report"))
        return 0;
    // Built only after the job has started, since it draws on the job's device context and is laid
    // out from its printable size.
    SummaryPage page(job.Dc(), m_FontFace, reports::SetUpReportPage(job.PrintableSize(), options),
                     app.m_ReportTitle, m_Folder);
    page.PrintSummaryHeader();
    SetText(kFileLineId, " Progress Messages: ");

    int partFiles = 0, characteristics = 0;
    // Stops further files after a cancel; the file being read ends through the same test in
    // ReportPartFile.
    for (qsizetype i = 0; i < files.size() && !m_CancelRequested; ++i) {
        // Multiplying before dividing keeps the integer steps: 3 files give 333, 666 and 1000,
        // where dividing first would show 0 until the last file.
        progress->setValue(int((i + 1) * 1000 / files.size()));
        // A file that cannot be opened as a Part file was still reported on.
        ReportPartFile(page, files[i], int(i + 1), int(files.size()), details, &characteristics);
        ++partFiles;
        platform::PumpMessages(0, true);
    }
    if (m_CancelRequested)
        SetText(kCharLineId, kCancelRequested);
    // Printed after a cancel too, with the counts reached so far, including the file in which the
    // run was stopped.
    page.PrintTotals(partFiles, characteristics);
    Enable(platform::kIdCancel, false);
    if (m_CancelRequested)
        page.PrintCancelLine();
    job.End();
    return 0;
}

bool CDirectorySummaryDlg::ReportPartFile(SummaryPage& page, const QString& name, int number, int count,
                                          bool details, int* characteristics)
{
    // Joined without a separator, so m_Folder must already end with one.
    const QString path = m_Folder + name;
    CQuorinDoc doc;
    if (!OpenReportPartFile(doc, path))
        return false;
    const bool listed = doc.ListCharTables();
    SetText(kHeadingId, QString(" Reading Part Files in Folder:  %1").arg(m_Folder));
    page.PrintPartBlock(doc, path);
    for (int id : {kMessageId, kFileLineId, kCharLineId})
        SetText(id, " ");
    platform::PumpMessages(0, true);

    // A listing that failed counts as an empty one: the part block is still printed, followed by
    // the line for no characteristics.
    const QStringList names = listed ? doc.m_CharTableNames : QStringList();
    if (names.isEmpty())
        page.PrintNoCharacteristics();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (m_CancelRequested) {
            SetText(kCharLineId, kCancelRequested);
            // Leaves the loop instead of returning, so that the database is still closed below.
            break;
        }
        *characteristics += ReportCharacteristic(page, doc, names[i], name, number, count, details,
                                                 i == names.size() - 1);
    }
    doc.ClosePartDatabase();
    return true;
}

// The caller adds the result to its total as 1 or 0: of 5 listed characteristics with one
// unreadable description, 4 are counted.
bool CDirectorySummaryDlg::ReportCharacteristic(SummaryPage& page, CQuorinDoc& doc, const QString& listed,
                                                const QString& fileName, int number, int count, bool details,
                                                bool last)
{
    doc.m_CurrentChar = listed;
    // One document serves all characteristics of the file, so the arrays of the previous one are
    // dropped before the next is read.
    doc.FreeDataArrays();
    const auto [characteristic, deptProcess] = SplitListedName(listed);
    SetText(kMessageId, QString(" FileName: %1\n\n Part Number: %2\n Characteristic: %3\n Dept/Process: %4")
                            .arg(fileName, doc.m_PartNumber, characteristic, deptProcess));
    SetText(kFileLineId, QString(" Processing File # %1 / %2 \n\n\n\n").arg(number).arg(count));
    SetText(kCharLineId, QString(" PN: %1, CH: %2 ").arg(doc.m_PartNumber, characteristic));
    // Shows the names before the slow reading starts. A cancel noticed here takes effect at the
    // caller's next test, so this characteristic is still finished.
    platform::PumpMessages(0, true);
    // The description is read before anything is printed, so a failure leaves no partial entry on
    // the page.
    if (!doc.ReadCharDescTable(false))
        return false;
    doc.Read_VarFieldTable();
    if (doc.m_SgSize < 1)
        platform::AfxMessageBox("SG size is bad! Contact QDZ");
    // Subgroups are counted for the detailed layout alone; the one-line layout passes 0 and is
    // spared that work.
    const int subgroups = details ? doc.CountSubgroups() : 0;
    page.PrintCharacteristic(doc, characteristic, deptProcess, subgroups, details, last);
    return true;
}
