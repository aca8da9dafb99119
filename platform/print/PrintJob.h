#pragma once
// The print architecture a view prints through, as the framework's
// document/view printing runs it: the view prepares the job (page count,
// the print dialog), then is called to begin, to print each page, and to
// end. One printer object keeps the printer and paper chosen by Print Setup
// and the print dialog for the jobs after.
#include <QRect>
#include <QString>

class QPrinter;
class QWidget;

namespace platform {

class PrinterDC;

// What the framework tells the view about the job and the page being printed.
struct CPrintInfo {
    bool m_bPreview = false;
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;
    // The pages chosen, 1 to the page count unless the dialog names a range.
    int m_nFromPage = 1;
    int m_nToPage = 0xFFFF;
    int m_nCurPage = 1;
    // Pages the preview shows side by side: 1 or 2.
    int m_nNumPreviewPages = 1;
    // The printable area in device units, its origin at its top left.
    QRect m_rectDraw;
    QPrinter* m_pPrinter = nullptr;

    void SetMaxPage(int pages) { m_nMaxPage = pages; }
};

// A view that prints: the four calls of a job in their order.
class CPrintableView {
public:
    virtual ~CPrintableView() = default;
    // Sets the page count and calls DoPreparePrinting; false stops the job.
    virtual bool OnPreparePrinting(CPrintInfo* info) = 0;
    // Around the pages of the job; `dc` is null (no page is open then).
    virtual void OnBeginPrinting(PrinterDC* dc, CPrintInfo* info) = 0;
    virtual void OnPrint(PrinterDC* dc, CPrintInfo* info) = 0;
    virtual void OnEndPrinting(PrinterDC* dc, CPrintInfo* info) = 0;
};

// The program's printer, high resolution.
QPrinter& ProgramPrinter();
// Puts a new program printer in place of one whose job failed, with the
// printer, paper and options the user chose: a printer keeps a failed
// state for its later jobs.
void RenewProgramPrinter();

// The print dialog of a job (none in preview): false when the user cancels.
// The range chosen lands in m_nFromPage..m_nToPage; "all pages" is 1 to
// the page count. A job that learns its page count only as it prints
// (m_nMaxPage 0) prints every page: its dialog offers no range.
bool DoPreparePrinting(CPrintInfo* info, QWidget* parent);

// Prints the chosen pages of a begun job on `printer` (as it is in a
// preview); stops at the first page the device fails. Returns the box that
// tells a job that could not start or failed, empty when it printed.
QString PrintPages(CPrintableView& view, CPrintInfo& info, QPrinter& printer);

// Said when the printer cannot start a job; for a job printed to a file,
// with the system's reason and the file's name.
inline constexpr const char* kPrintStartFailed = "Failed to start the print job.";
inline constexpr const char* kPrintFileStartFailed =
    "Failed to start the print job: %1.\n\nThe file '%2' could not be created.";
// Said when the file a job would write holds a database (a Part file or
// GLOBAL$$.QDZ), with the file's name; the print dialog then comes again.
inline constexpr const char* kPrintOverDatabase =
    "The file '%1' is a Part File or another database of this program.\n\n"
    "A print is never written over it: please choose another name for the print file.";
inline constexpr const char* kPrintOverDatabaseCaption = "Please choose another name";
// Said when a job failed, with the system's reason ("Disk Full"); for a job
// printed to a file, with the file's name.
inline constexpr const char* kPrintFailed = "The print job failed: %1.";
inline constexpr const char* kPrintFileFailed = "The print job failed: %1.\n\nThe file '%2' was not written.";

// File > Print: prepare (dialog, and whatever the view asks), then print.
void OnFilePrint(CPrintableView& view);
// File > Print Preview: prepare without a dialog and show the pages; the
// preview's Print button closes it and prints as File > Print does.
void OnFilePrintPreview(CPrintableView& view, QWidget* parent);
// File > Print Setup: printer paper and margins for the jobs that follow.
void OnFilePrintSetup(QWidget* parent);

} // namespace platform
