#pragma once
// "Input and Conversion" (template 2007): the gage ports of converted and of
// all characteristics, the delay after signing up, the gage and conversion
// switches, and the user's free text of special options.
#include "setup/prefs/GlobPrfPage.h"
#include "setup/prefs/GlobalPrefValues.h"

class CGlobPrf4 : public GlobPrfPage {
    Q_OBJECT
public:
    enum Id {
        kConvertCommId = 2301, kCommOverrideId, kCommDelayId, kHotWindowId, kConvertDebugId, kLaserMikeDebugId,
        kLaserMike192Id, kMitutoyoDp3Id, kFowlerCont1Id, kFowlerCont2Id, kFowlerCont3Id, kHotCom1Id, kHotCom2Id,
        kShowGageRecId, kExtraOptionsId,
    };

    explicit CGlobPrf4(GlobPrfInput& values, QWidget* parent = nullptr);

    GlobPrfInput& m_Values;
};
