/*
 * Ties the entry page's controls to the GlobPrfEntry it refers to, so that the inherited
 * LoadValues and StoreValues move the data; the values must outlive the page.
 */
#include "setup/prefs/CGlobPrf2.h"

#include "ui_dlg2005.h"

CGlobPrf2::CGlobPrf2(GlobPrfEntry& values, QWidget* parent) : GlobPrfPage("Subgroup Entry", parent), m_Values(values)
{
    Ui::dlg2005 ui;
    ui.setupUi(this);
    GlobPrfEntry& v = m_Values;
    PageBindings& b = m_Bindings;
    b.Radio(kFirstTimeFormatId, 2, v.m_TimeFormat);
    b.Radio(kFirstTimeStampId, 3, v.m_TimeStamp);
    b.Flag(kEnterAsTabId, v.m_EnterAsTab);
    b.Flag(kPlusDittoId, v.m_PlusDitto);
    b.Flag(kNoAutoSaveId, v.m_NoAutoSave);
    b.Flag(kCopyTraceId, v.m_CopyTrace);
    b.Flag(kDeleteManyId, v.m_DeleteMany);
    // Two consecutive buttons, 2111 and 2112; the next group therefore starts at 2113.
    b.Radio(kFirstDateSourceId, 2, v.m_DateSource);
    b.Radio(kFirstTimeStampLockId, 3, v.m_TimeStampLock);
    // The readers know 0 to 4 decimals only.
    b.Number(kTracePlacesId, v.m_TracePlaces, 1, 0, 4);
    b.Digits(kDefaultSgSizeId, v.m_DefaultSgSize, 2);
    b.Index(kDataEntryFontId, v.m_DataEntryFont);
    b.Index(kNewSgColorId, v.m_NewSgColor);
    b.Index(kEditSgColorId, v.m_EditSgColor);
}
