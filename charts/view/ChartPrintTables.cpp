// The tables of a chart's print job: the subgroup listing of the pages
// after the first, and the long report's table on every page of that job.
// Both read the statistics of the view's last drawing.
#include "charts/view/ChartPrintContext.h"

#include "charts/print/LongReport.h"
#include "charts/print/PrintDataTable.h"
#include "document/QuorinDoc.h"

void CQuorinChart::InstallPrintTables()
{
    m_PrintParts.subgroupListing = [this](platform::DeviceContext* dc) {
        const PrintContext job = Printing();
        chartprint::SubgroupTableInput in;
        in.layout = &m_PrintLayout;
        in.font = job.font;
        in.page = m_PrintPage;
        in.sgPerPage = m_PrintSgPerPage;
        in.firstRow = m_PrintHeaderLines;
        in.numSgs = m_NumSgs;
        in.chartLetter = ChartLetterOf(m_ChartType);
        in.doc = m_pDoc;
        in.stats = &m_Stats;
        in.app = m_pApp;
        in.options = job.options;
        chartprint::DrawSubgroupTable(in, dc);
    };
    m_PrintParts.dataTable = [this](platform::DeviceContext* dc, int page) {
        chartprint::LongReportInput in;
        in.layout = &m_PrintLayout;
        in.font = Printing().font;
        in.page = page;
        in.numSgs = m_NumSgs;
        in.chartLetter = ChartLetterOf(m_ChartType);
        in.doc = m_pDoc;
        in.stats = &m_Stats;
        in.app = m_pApp;
        chartprint::DrawLongReportPage(in, dc);
    };
}
