/*
 * Runs one document on the program's printer: ChoosePrinter, Start, drawing through Dc with
 * NewPage between pages, then End. m_Output exists only from a successful Start until End; Dc,
 * PrintableSize and NewPage use it without a check, so they may be called only in between.
 */
#include "reports/dirreport/ReportPrintJob.h"

#include "platform/print/PrintJob.h"
#include "platform/ui/Prompt.h"

#include <QPrinter>

namespace reports {

ReportPrintJob::ReportPrintJob() = default;
ReportPrintJob::~ReportPrintJob() = default;

bool ReportPrintJob::ChoosePrinter(QWidget* parent)
{
    platform::CPrintInfo info;
    info.m_pPrinter = &platform::ProgramPrinter();
    info.m_nMaxPage = 0;
    return platform::DoPreparePrinting(&info, parent);
}

bool ReportPrintJob::Start(const QString& name)
{
    QPrinter& printer = platform::ProgramPrinter();
    printer.setDocName(name);
    m_Output = std::make_unique<platform::PrintOutput>(printer);
    if (m_Output->IsActive())
        return true;
    const QString failure = m_Output->StartFailureText();
    m_Output.reset();
    platform::AfxMessageBox(failure, platform::MB_ICONEXCLAMATION);
    return false;
}

QSize ReportPrintJob::PrintableSize() const
{
    return m_Output->Dc().Size();
}

void ReportPrintJob::NewPage()
{
    m_Output->NewPage();
}

void ReportPrintJob::End()
{
    const bool printed = m_Output->End();
    // The text is taken before reset destroys the object it comes from.
    const QString failure = printed ? QString() : m_Output->FailureText();
    m_Output.reset();
    if (!printed)
        platform::AfxMessageBox(failure, platform::MB_ICONEXCLAMATION);
}

} // namespace reports
