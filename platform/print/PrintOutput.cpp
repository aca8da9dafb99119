#include "platform/print/PrintOutput.h"

#include "platform/os/CopyFileWithMessage.h"
#include "platform/print/PrintFile.h"
#include "platform/print/PrintJob.h"

#include <QPdfWriter>
#include <QPrinter>

#include <cerrno>

namespace platform {
namespace {

// The PDF writer of a job to a file, set up as the printer is: the same
// page, margins and resolution, so that the pages come out as the
// printer's own would.
std::unique_ptr<QPdfWriter> WriterLike(const QPrinter& printer, PrintFile& file)
{
    auto writer = std::make_unique<QPdfWriter>(&file);
    writer->setPdfVersion(printer.pdfVersion());
    writer->setResolution(printer.resolution());
    writer->setPageLayout(printer.pageLayout());
    writer->setTitle(printer.docName());
    writer->setCreator(printer.creator());
    return writer;
}

} // namespace

PrintOutput::PrintOutput(QPrinter& printer, bool direct) : m_Printer(printer)
{
    if (!direct && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        m_FilePath = printer.outputFileName();
        m_File = std::make_unique<PrintFile>(m_FilePath);
        if (!m_File->open(QIODevice::WriteOnly))
            return;
        m_Writer = WriterLike(printer, *m_File);
        m_Dc = std::make_unique<PrinterDC>(*m_Writer);
        return;
    }
    m_OnProgramPrinter = !direct && &printer == &ProgramPrinter();
    m_Dc = std::make_unique<PrinterDC>(printer);
}

// A job left without End() is thrown away: its file is removed.
PrintOutput::~PrintOutput() = default;

bool PrintOutput::IsActive() const { return m_Dc && m_Dc->IsActive(); }

bool PrintOutput::NewPage()
{
    m_Dc->NewPage();
    return !Failing();
}

bool PrintOutput::Failing() const { return m_Dc->PageFailed() || (m_File && m_File->Error() != 0); }

bool PrintOutput::End()
{
    if (!IsActive())
        return false;
    const bool pagesFailed = Failing();
    const bool ended = m_Dc->End();
    bool printed = !pagesFailed && ended && (m_File || m_Printer.printerState() != QPrinter::Error);
    m_Dc.reset();
    m_Writer.reset();
    // The file takes its name only when whole; else it goes with the job.
    if (m_File)
        printed = printed && m_File->Commit();
    if (!printed && m_OnProgramPrinter)
        RenewProgramPrinter();
    return printed;
}

QString PrintOutput::StartFailureText() const
{
    if (!m_File || m_File->Error() == 0)
        return kPrintStartFailed;
    if (m_File->OverDatabase())
        return QString(kPrintOverDatabase).arg(m_File->Path());
    // A file that cannot be created for want of an entry lacks its folder.
    const int error = m_File->Error() == ENOENT ? ENOTDIR : m_File->Error();
    return QString(kPrintFileStartFailed).arg(CopyErrorText(CopyErrorCode(error)), m_FilePath);
}

QString PrintOutput::FailureText() const
{
    // The printer's own engine gives no reason: its spool file could not be
    // written.
    if (m_File && m_File->OverDatabase())
        return QString(kPrintOverDatabase).arg(m_File->Path());
    const int error = m_File ? m_File->Error() : EIO;
    const QString reason = CopyErrorText(CopyErrorCode(error != 0 ? error : EIO));
    if (m_FilePath.isEmpty())
        return QString(kPrintFailed).arg(reason);
    return QString(kPrintFileFailed).arg(reason, m_FilePath);
}

} // namespace platform
