/*
 * Runs the directory capability report from within its own modal dialog. OnNext starts
 * RunDirCpkReport, which fixes the choices, asks for subgroups, folder and printer in turn, and
 * then makes one or two passes over the Part files. RunPass takes the files one after another,
 * gathers rows, counters and pools in the shared Run, and prints them when the pass ends. m_Pass
 * decides through Pass() which kind of data is reported. StopRequested is asked between files and
 * between characteristics, so a cancel takes effect at those points and what was gathered is still
 * printed.
 */
#include "reports/cpk/DirCpkReportDlg.h"

#include "charts/view/ChartInput.h"
#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "reports/cpk/CpkSelection.h"
#include "reports/dirreport/ReportPrintJob.h"
#include "setup/chartoptions/ChartOptionsDlg.h"

#include "ui_dlg192.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

namespace kw = options::keywords;

const char* const kFolderTitle =
    "Choose the folder which contains the Files for the Cpk Report. Click the + signs to expand.";
const char* const kCancelRequested = " Cancel requested ...";

const QString kInstructions = "\n"
                              "   You will now be asked to specify:\n"
                              "\n"
                              "     1) a Sort Order (such as Ascending Cpk),\n"
                              "     2) a Query (such as 2nd Quarter 1998),\n"
                              "     3) a Folder (such as /srv/quality/parts),\n"
                              "     4) and a Printer.\n"
                              " \n"
                              "    Choose a Cpk Sort Order, then click Next.";

// The boxes of the capability computation: a bad subgroup size on the
// dialog, and the severe ones whose Cancel stops reading the subgroups.
stats::CpkBoxes CpkMessageBoxes()
{
    stats::CpkBoxes boxes;
    boxes.badSize = [](const std::string& text) { platform::AfxMessageBox(QString::fromStdString(text)); };
    // The answer is true for OK and false for Cancel.
    boxes.severe = [](const std::string& text) {
        return platform::MessageBox(QString::fromStdString(text), "SEVERE ERROR!", platform::MB_OKCANCEL) !=
               platform::IDCANCEL;
    };
    return boxes;
}

} // namespace

CDirCpkReportDlg::CDirCpkReportDlg(QWidget* parent) : CDirReportDlg(parent)
{
    Ui::dlg192 ui;
    // The widgets must exist before ConnectCancel and the lookup of the Next button, which find
    // them by their ids.
    ui.setupUi(this);
    ConnectCancel();
    connect(platform::Control<QPushButton>(this, kNextId), &QPushButton::clicked, this, &CDirCpkReportDlg::OnNext);
    AppState& app = SharedState();
    app.m_DirReportRunning = true;
    // StopRequested reads this flag, and a request left over from an earlier report would end the
    // new one at its first file. The run itself does not clear it.
    app.m_DirReportCancel = false;
}

CDirCpkReportDlg::~CDirCpkReportDlg()
{
    // The running flag covers the whole life of the dialog, not only the run.
    SharedState().m_DirReportRunning = false;
}

int CDirCpkReportDlg::DoModal()
{
    OnInitDialog();
    return platform::RunModal(*this);
}

void CDirCpkReportDlg::OnInitDialog()
{
    m_Busy = 0;
    m_PageStarted = 0;
    m_CancelRequested = 0;
    SetText(kMessageId, kInstructions);
    platform::Control<QAbstractButton>(this, kAscendingId)->setChecked(true);
    platform::Control<QAbstractButton>(this, kBothId)->setChecked(true);
}

void CDirCpkReportDlg::OnNext()
{
    // While m_Busy is set, OnCancel only records the request. Otherwise it would close the dialog
    // while the run is still working with its controls.
    m_Busy = 1;
    RunDirCpkReport();
    // Reached on each return of the run, so a canceled choice of subgroups, folder or printer
    // closes the dialog too.
    EndAfterRun();
}

bool CDirCpkReportDlg::Checked(int id) const
{
    return platform::Control<QAbstractButton>(this, id)->isChecked();
}

bool CDirCpkReportDlg::StopRequested() const
{
    return m_CancelRequested || SharedState().m_DirReportCancel;
}

int CDirCpkReportDlg::RunDirCpkReport()
{
    // The dialog's Cancel is pressed during the run's pauses.
    const platform::UserInputInPauses cancelable;
    AppState& app = SharedState();
    Run run;
    ReadChoices(run);
    // Drops a request made before the run; from here on a press of Cancel counts.
    m_CancelRequested = 0;
    run.options = options::OptionText(app.m_SpecialOptions.toStdString());
    m_AttrScale = run.options.Has(kw::kAttrUnit[0]) ? 100.0 : 1.0;
    app.m_ShowFieldWarnings = true;
    run.bands = ReadCpkBands(run.options);
    auto* progress = platform::Control<QProgressBar>(this, kProgressId);
    progress->setRange(0, 1000);
    progress->setValue(0);
    Enable(kNextId, false);
    platform::PumpMessages(0, true);

    if (!ChooseSubgroups(run) || !ChooseFolder())
        return 0;
    // The folder is listed again after the choice, so the count can be 0 here although
    // ChooseFolder found files.
    run.fileCount = int(ListPartFiles(m_Folder).size());
    if (run.fileCount == 0) {
        platform::AfxMessageBox(QString("No MDB files were found in directory: %1").arg(m_Folder));
        return 0;
    }
    // The bar counts a file once per pass: 4 files with both kinds make 8 steps.
    run.progressTotal = run.kind == DataKind::Both ? 2 * run.fileCount : run.fileCount;

    SetText(kMessageId, "\n   Please choose your Print Options ... ");
    reports::ReportPrintJob job;
    if (!job.ChoosePrinter(this)) {
        platform::AfxMessageBox("Printing Canceled.");
        return 0;
    }
    SetText(kMessageId, " One moment please ... ");
    m_FontFace = app.m_PrinterFont;
    // Once the job has started there is no early return, so job.End() below is reached after a
    // stopped pass as well.
    if (!job.Start("QDZ DIR Report"))
        return 0;
    m_PageStarted = 1;
    // The headings belong to no single characteristic, so both printf formats stay empty; only the
    // surplus switch and the attribute scale matter here.
    const CpkRowFormats headings{QString(), QString(), run.options.Has(kw::kDirCpkSurplus), m_AttrScale};
    CpkPage page(job.Dc(), m_FontFace, reports::SetUpReportPage(job.PrintableSize(), run.options),
                 {app.m_ReportTitle, m_Folder, m_QueryTitle}, headings);

    m_Pass = run.kind == DataKind::AttributeOnly ? 2 : 1;
    while (RunPass(run, page)) {
        // Only a step from 1 to exactly 2 leads to another pass. With both kinds, 1 becomes 2 and
        // the attribute pass follows, after which 3 ends the loop. Variable data only, or the
        // option tested here, adds one more and takes 1 to 3 at once. A run of attribute data only
        // starts at 2 and also ends at 3.
        m_Pass += 1 + int(run.options.Has(kw::kDirectoryVar)) + int(run.kind == DataKind::VariableOnly);
        if (m_Pass != 2)
            break;
        page.Advance();
    }
    // With Cancel disabled, the operator can no longer add a request between the last pass and the
    // cancel line.
    Enable(platform::kIdCancel, false);
    if (StopRequested())
        page.Text(" Report canceled by operator.", page.ColumnX(0));
    job.End();
    return 0;
}

// Each choice is fixed once read. Cancel stays: it stops the run.
void CDirCpkReportDlg::ReadChoices(Run& run)
{
    const auto take = [this](int id) {
        const bool on = Checked(id);
        Enable(id, false);
        return on;
    };
    // Each button is taken into a variable of its own before the choice is worked out. Calling
    // take inside the conditional would skip the later buttons and leave them enabled.
    const bool both = take(kBothId);
    const bool variableOnly = take(kVariableOnlyId);
    const bool attributeOnly = take(kAttributeOnlyId);
    run.kind = both            ? DataKind::Both
               : variableOnly  ? DataKind::VariableOnly
               : attributeOnly ? DataKind::AttributeOnly
                               : DataKind::Both;
    run.includeEmpty = take(kIncludeEmptyId);
    const bool ascending = take(kAscendingId);
    const bool descending = take(kDescendingId);
    // Taken only to disable the button; the order falls back to NotSorted when neither of the
    // other two is checked.
    take(kNotSortedId);
    run.order = ascending ? CpkOrder::Ascending : descending ? CpkOrder::Descending : CpkOrder::NotSorted;
}

// The Chart Options dialog on a temporary document, for the subgroups only.
bool CDirCpkReportDlg::ChooseSubgroups(Run& run)
{
    SetText(kMessageId, "\n   Please choose your Chart Options ... ");
    // The document lives only as long as this function, so the count, the query and the title are
    // copied out before it returns.
    CQuorinDoc doc;
    PresetCpkSelection(doc, run.options);
    CChartOptionsDlg options(this);
    options.m_pDoc = &doc;
    if (options.DoModal() != platform::IDOK)
        return false;
    // The sign carries the meaning: 25 most recent subgroups become -25, while 0 loads all that
    // the query yields.
    run.loadCount = doc.m_SelMostRecent ? -doc.m_MostRecentCount : 0;
    run.select = doc.m_Query;
    // A query with an order of its own keeps it; the others get the newest subgroups first.
    if (!run.select.contains("ORDER BY"))
        run.select += " ORDER BY [Date] DESC, [Time] DESC";
    // The title is built from the document's query, not from run.select, so the ORDER BY added
    // above does not show in it.
    m_QueryTitle = CpkQueryTitle(doc.m_SelectionTitle, doc.m_Query);
    SetText(kQueryLineId, QString("Processing Query: %1 ").arg(m_QueryTitle));
    return true;
}

// Asks again while the folder chosen holds no Part file.
bool CDirCpkReportDlg::ChooseFolder()
{
    for (;;) {
        SetText(kMessageId, "\n   Please choose your Folder ... ");
        m_Folder = ChooseReportFolder(kFolderTitle);
        if (m_Folder.isEmpty())
            return false;
        SetText(kFolderLineId, QString("Processing Folder: %1 ").arg(m_Folder));
        if (!ListPartFiles(m_Folder).isEmpty())
            return true;
        platform::AfxMessageBox(QString("No MDB Files were found in directory: %1").arg(m_Folder));
    }
}

bool CDirCpkReportDlg::RunPass(Run& run, CpkPage& page)
{
    const CpkPass pass = Pass();
    // Only what belongs to one pass is reset. filesFinished runs on, since the progress bar spans
    // both passes.
    run.counters = {};
    run.pools = {};
    run.rows.clear();
    run.reported = 0;
    // The folder is read anew for each pass, so files may have come or gone since the count was
    // taken.
    const QStringList files = ListPartFiles(m_Folder);
    if (files.isEmpty()) {
        platform::AfxMessageBox(
            QString("No MDB files were found in directory: %1 \nduring the Var/Attribute pass: %2.").arg(m_Folder).arg(m_Pass));
        return false;
    }
    page.PrintDirReportHeader(pass);
    if (!page.Fits(7))
        page.PrintDirReportHeader(pass);
    SetText(kMessageId, " Progress Messages: ");
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Leaves the loop instead of the function, so that the rows gathered so far still go to
        // PrintPass.
        if (StopRequested()) {
            SetText(kSubgroupLineId, kCancelRequested);
            break;
        }
        ReportPartFile(run, files[i], int(i + 1));
        // Files that were passed over count as well, which keeps the progress bar in step.
        ++run.filesFinished;
    }
    PrintPass(run, page, pass);
    // False keeps the caller from starting the attribute pass after a stop.
    return !StopRequested();
}

void CDirCpkReportDlg::PrintPass(Run& run, CpkPage& page, CpkPass pass)
{
    // Sorting waits until the pass is complete, and PrintRows takes the rows in the order they
    // have here.
    SortCpkRows(run.rows, run.order);
    page.PrintRows(run.rows, pass);
    page.PrintSummary(pass, run.counters, run.bands);
    if (pass == CpkPass::Variable) {
        if (run.options.Has(kw::kKeldorGroups))
            page.PrintCustomerGroups(run.pools.groups);
    } else if (const int top = ParetoTopCount(run.options); top > 0) {
        page.PrintPareto(run.pools.tally, run.pools.totalNonconformities, top);
    }
}

// One Part file open at a time; a file that is no Part file is passed over.
void CDirCpkReportDlg::ReportPartFile(Run& run, const QString& name, int number)
{
    // The file about to be read is already included: with 2 files finished out of 8 steps, 3 *
    // 1000 / 8 sets the bar to 375. The cap below is needed because a pass can list more files
    // than were counted at the start.
    const double done = (1.0 + run.filesFinished) * 1000 / std::max(run.progressTotal, 1);
    platform::Control<QProgressBar>(this, kProgressId)->setValue(std::min(int(done), 1000));
    const QString path = m_Folder + name;
    CQuorinDoc doc;
    // Nothing has to be closed here, as OpenReportPartFile closes the database itself when it
    // fails after opening it.
    if (!OpenReportPartFile(doc, path))
        return;
    if (!doc.ListCharTables()) {
        platform::AfxMessageBox(QString("no Chars were found for Part File: %1").arg(path));
    } else {
        // The loop walks a copy of the names, so it stays valid even if reading a characteristic
        // changes the document's own list.
        for (const QString& listed : QStringList(doc.m_CharTableNames)) {
            if (StopRequested()) {
                SetText(kSubgroupLineId, kCancelRequested);
                // Only the loop ends, because the database still has to be closed below.
                break;
            }
            ReportCharacteristic(run, doc, listed, name, number);
        }
    }
    // Closing signs no gage port out.
    doc.m_CommPort = 0;
    doc.ClosePartDatabase();
}

// The subgroups are read only for a characteristic of the pass's kind.
void CDirCpkReportDlg::ReportCharacteristic(Run& run, CQuorinDoc& doc, const QString& listed,
                                            const QString& fileName, int number)
{
    const AppState& app = SharedState();
    const CpkPass pass = Pass();
    const bool attribute = pass == CpkPass::Attribute;
    doc.m_CurrentChar = listed;
    // One document serves all characteristics of the file, so the data of the previous one is
    // released before the next is read.
    doc.FreeDataArrays();
    const auto [characteristic, deptProcess] = SplitListedName(listed);
    SetText(kMessageId, QString(" Processing File # %1 / %2  (%3)\n\n FileName: %4\n\n Part Number: %5\n\n Characteristic: %6")
                            .arg(number)
                            .arg(run.fileCount)
                            .arg(QString(attribute ? "2nd pass: Attr." : "1st pass: Var."), fileName, doc.m_PartNumber, listed));
    SetText(kSubgroupLineId, " Reading Subgroups ...");
    platform::PumpMessages(0, true);
    if (!doc.ReadCharDescTable(false))
        return;
    doc.Read_VarFieldTable();
    // When both kinds are reported, each characteristic comes by in both passes, and this test
    // lets it through in just one of them. It stands before the data table is read, which spares
    // that reading for the other kind.
    if ((doc.m_AttributeFlag == 1) != attribute)
        return;
    if (!doc.Read_DataTable(CharacteristicSelect(run.select, StoredTableName(listed)), run.loadCount, 1))
        platform::AfxMessageBox("Read data table failed");
    const int inFile = doc.CountSubgroups();
    SetText(kSubgroupLineId, inFile == -1 ? QString(" SG's found: ERROR")
                                          : QString(" SG's found: %1 in file,  %2 in query.").arg(inFile).arg(doc.m_NumSgs));

    chartview::ChartInput input;
    chartview::FillChartInput(doc, attribute ? 'P' : 'X', app.m_SpecialOptions, app.m_MedianMode, input);
    const stats::CpkSettings settings{&run.options, deptProcess.toUpper().toStdString(), m_AttrScale, inFile,
                                      doc.m_FmtCalcs.toStdString(), doc.m_FmtSpecs.toStdString()};
    const stats::CpkCharResult r = stats::ComputeCpk(input.in, settings, run.pools, CpkMessageBoxes());
    // Only characteristics with valid subgroups enter the summary. One without them gets a row if
    // empty ones were asked for, but is not counted, so there can be more rows than
    // characteristics in the summary.
    if (r.validCount > 0)
        run.counters.Count(r, attribute, run.bands);
    else if (!run.includeEmpty)
        return;
    // Made anew for each characteristic, because each brings its own printf formats.
    const CpkRowFormats formats{doc.m_FmtCalcs, doc.m_FmtSamps, run.options.Has(kw::kDirCpkSurplus), m_AttrScale};
    AddRow(run, MakeCpkRow(r, pass, doc.m_PartNumber, characteristic, deptProcess, formats));
}

void CDirCpkReportDlg::AddRow(Run& run, const CpkReportRow& row)
{
    ++run.reported;
    // The test for equality shows the warning once per pass, at row 1001. The limit applies in
    // reading order, before sorting: of 1003 rows the first 1000 read are kept, not the 1000 with
    // the best Cpk. The summary still includes the rows left out, since they were counted before
    // this call.
    if (run.reported == kMaxRows + 1)
        platform::AfxMessageBox(
            QString("Warning: Max lines exceeded.\nYou may continue but only the first %1 lines will be printed.")
                .arg(kMaxRows));
    if (run.reported <= kMaxRows)
        run.rows.append(row);
}
