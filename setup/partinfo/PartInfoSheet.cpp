/*
 * Runs a two-page sheet modally, the general page on the given document and the gage page on none,
 * with Cancel captioned Close.
 */
#include "setup/partinfo/PartInfoSheet.h"

#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/partinfo/CInfoViewGage.h"
#include "setup/partinfo/CInfoViewGeneral.h"

void ShowPartInformation(CQuorinDoc& doc)
{
    CQDZPropertySheet sheet("View Information about this Part");
    sheet.m_ShowOK = 0;
    sheet.m_CancelCaption = "Close";
    sheet.AddPage(new CInfoViewGeneral(doc));
    sheet.AddPage(new CInfoViewGage);
    sheet.DoModal();
}
