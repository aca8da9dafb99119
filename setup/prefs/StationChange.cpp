#include "setup/prefs/StationChange.h"

#include "document/station/StationFiles.h"
#include "document/station/StationLog.h"

namespace {

bool TakesPart(const QString& mode) { return mode == kModeEnabled || mode == kModeManager; }

} // namespace

void LogStationChange(const StationSettings& before, AppState& app)
{
    const QString& mode = app.m_KenoviewMode;
    const bool renamed = before.nodeId != app.m_NodeId;
    const bool wasEnabled = before.kenoviewMode == kModeEnabled;
    if (TakesPart(before.kenoviewMode) && (!TakesPart(mode) || (wasEnabled && mode == kModeManager) || renamed)) {
        StationSettings old = before;
        UpdateKenoviewLOG(old, kStateDeleteMe);
    }
    // A manager station comes into the log only at start-up, or under a new
    // Node ID.
    const bool logOn = mode == kModeEnabled ? !wasEnabled || renamed
                                            : mode == kModeManager && before.kenoviewMode == kModeManager && renamed;
    if (!logOn)
        return;
    // Back from manager mode the station keeps its start time.
    if (!TakesPart(before.kenoviewMode) || renamed)
        app.m_StartTime = StationTimeStamp();
    StationSettings now = StationOf(app);
    UpdateKenoviewLOG(now, mode == kModeEnabled ? kStateRunning : kStateManager);
    ClearStationFile(now);
}
