/*
 * Creates the sheet's five pages, each on its own record in the caller's struct, and links the
 * Required Info record to the Formats record.
 */
#include "setup/charsheet/CharacteristicPages.h"

#include "setup/charsheet/CNewCharFormatPage.h"
#include "setup/charsheet/CNewCharGagePage.h"
#include "setup/charsheet/CNewCharOptionalPage.h"
#include "setup/charsheet/CNewCharRequiredPage.h"
#include "setup/charsheet/CNewCharStartupPage.h"
#include "setup/charsheet/CQDZPropertySheet.h"

// The link set at the end is an address inside `pages`, so the struct has to stay in place while
// the sheet uses it.
void AddCharacteristicPages(CQDZPropertySheet& sheet, CharacteristicPages& pages, const QString& specialOptions)
{
    sheet.AddPage(new CNewCharRequiredPage(pages.required, specialOptions));
    sheet.AddPage(new CNewCharOptionalPage(pages.optional));
    sheet.AddPage(new CNewCharGagePage(pages.gage, specialOptions));
    sheet.AddPage(new CNewCharFormatPage(pages.format));
    sheet.AddPage(new CNewCharStartupPage(pages.misc));
    // Required Info sets the sample decimals of Formats when the data type changes.
    pages.required.m_pFormatPage = &pages.format;
}
