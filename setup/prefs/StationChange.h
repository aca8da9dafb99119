#pragma once
// The shared station log after this station's Kenoview settings changed: it
// logs off under the Node ID and log folder it had, and on under its new
// ones, as its mode and Node ID moved. A station logging on starts with an
// empty station file, as at start-up.
struct AppState;
struct StationSettings;

// `before` is the station as it stood before the application took its new
// mode, Node ID and folders.
void LogStationChange(const StationSettings& before, AppState& app);
