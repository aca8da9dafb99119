/*
 * Adds the pages in the order of GlobalPrefPageIndex, so that each enumerator stays the index of
 * its page; a page moved here must move there too.
 */
#include "setup/prefs/GlobalPrefSheet.h"

#include "setup/prefs/CGlobPrf1.h"
#include "setup/prefs/CGlobPrf2.h"
#include "setup/prefs/CGlobPrf3.h"
#include "setup/prefs/CGlobPrf4.h"
#include "setup/prefs/CGlobPrf5.h"

void AddGlobalPrefPages(platform::PropertySheet& sheet, GlobalPrefPages& values)
{
    sheet.AddPage(new CGlobPrf1(values.general));
    sheet.AddPage(new CGlobPrf2(values.entry));
    sheet.AddPage(new CGlobPrf3(values.graphs));
    sheet.AddPage(new CGlobPrf4(values.input));
    sheet.AddPage(new CGlobPrf5(values.station));
}
