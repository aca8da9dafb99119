#pragma once
// "Kenoview Settings" (template 2009): this station's part in the overview,
// its Node ID, the station log's folder, the refresh period, the drive
// translation table and the out-of-control e-mail's server and addresses.
#include "setup/prefs/GlobPrfPage.h"
#include "setup/prefs/GlobalPrefValues.h"

class CGlobPrf5 : public GlobPrfPage {
    Q_OBJECT
public:
    enum Id {
        kFirstStationModeId = 2401, // enabled, manager, disabled
        kNodeId = 2404, kLogLocationId, kRefreshSecondsId, kDriveTableId, kSmtpServerId, kMailFromId, kMailToId,
        kMailCcId,
    };

    explicit CGlobPrf5(GlobPrfStation& values, QWidget* parent = nullptr);

    // A station that takes part in the overview needs its Node ID; a Node
    // ID never holds a double quote.
    bool StoreValues() override;

    GlobPrfStation& m_Values;
};
