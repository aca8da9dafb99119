#pragma once
// The print job of a directory report: the program's printer and its print
// dialog, and one document drawn from top to bottom while the run reads the
// Part files, a new page begun wherever the layout breaks. The page count is
// known only at the end, so the dialog offers no page range.
#include "platform/draw/PainterDC.h"
#include "platform/print/PrintOutput.h"

#include <QSize>
#include <QString>
#include <memory>

class QWidget;

namespace reports {

class ReportPrintJob {
public:
    ReportPrintJob();
    ~ReportPrintJob();
    ReportPrintJob(const ReportPrintJob&) = delete;
    ReportPrintJob& operator=(const ReportPrintJob&) = delete;

    // The print dialog; false when the user cancels.
    bool ChoosePrinter(QWidget* parent);
    // Starts the document `name` on its first page; false, after the box
    // that says the job failed to start (and why, for a file), when the
    // printer cannot start.
    bool Start(const QString& name);
    platform::PrinterDC& Dc() { return m_Output->Dc(); }
    // The printable width and height in device units.
    QSize PrintableSize() const;
    // Ends the page and begins the next. After a failed page the run goes
    // on to its end, drawing on a device that keeps nothing.
    void NewPage();
    // Ends the last page and the document; a failed job is told with its
    // reason.
    void End();

private:
    std::unique_ptr<platform::PrintOutput> m_Output;
};

} // namespace reports
