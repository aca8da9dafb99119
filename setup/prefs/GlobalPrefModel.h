#pragma once
// The Global Preferences pages' values as the editor loads them from the
// application and rebuilds the special options from them. Keywords are read
// through the one option reader, values as typed; the rebuilt text holds
// every keyword the pages set, in page and table order, each followed by
// ", ", and last "//SS=" with the user's free text.
#include "setup/prefs/GlobalPrefValues.h"

struct AppState;

// The pages as they open: the application's preference values and station
// settings, and the keywords of its special options.
GlobalPrefPages LoadGlobalPrefPages(const AppState& app);

// Only the keyword fields and the free text, from `specialOptions`.
void LoadSpecialOptions(const QString& specialOptions, GlobalPrefPages& pages);

// The special options the pages' fields make.
QString RebuildSpecialOptions(const GlobalPrefPages& pages);

// The station mode of the "Kenoview Settings" page and its word.
int StationModeOf(const QString& kenoviewMode);
QString StationModeWord(int stationMode);
