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
    m_dc = std::make_unique<platform::PrinterDC>(printer);
    if (m_dc->IsActive())
        return true;
    m_dc.reset();
    platform::AfxMessageBox(platform::kPrintStartFailed, platform::MB_ICONEXCLAMATION);
    return false;
}

QSize ReportPrintJob::PrintableSize() const
{
    return m_dc->Size();
}

void ReportPrintJob::NewPage()
{
    m_dc->NewPage();
}

void ReportPrintJob::End()
{
    m_dc->End();
    m_dc.reset();
}

} // namespace reports
