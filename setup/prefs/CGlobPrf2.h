#pragma once
// "Subgroup Entry" (template 2005): time format and stamping, keys, auto
// save, traceability copying, deleting many subgroups, the date of a new
// subgroup, time-stamp locking, traceability decimals, the default subgroup
// size, and the entry form's font and colours.
#include "setup/prefs/GlobPrfPage.h"
#include "setup/prefs/GlobalPrefValues.h"

class CGlobPrf2 : public GlobPrfPage {
    Q_OBJECT
public:
    enum Id {
        kFirstTimeFormatId = 2101,            // am/pm, 24 hour
        kFirstTimeStampId = 2103,             // started, completed, off
        kEnterAsTabId = 2106, kPlusDittoId, kNoAutoSaveId, kCopyTraceId, kDeleteManyId,
        kFirstDateSourceId,                   // today, most recent subgroup
        kFirstTimeStampLockId = 2113,         // none, new, always
        kTracePlacesId = 2116, kDefaultSgSizeId, kDataEntryFontId, kNewSgColorId, kEditSgColorId,
    };

    explicit CGlobPrf2(GlobPrfEntry& values, QWidget* parent = nullptr);

    GlobPrfEntry& m_Values;
};
