#pragma once
// The pages of the Global Preferences sheet, in their order: "General",
// "Subgroup Entry", "Graphs and Layouts", "Input and Conversion" and
// "Kenoview Settings".
#include "setup/prefs/GlobalPrefValues.h"

namespace platform {
class PropertySheet;
}

enum GlobalPrefPageIndex { kGeneralPage, kEntryPage, kGraphsPage, kInputPage, kStationPage };

// Adds the five pages on `values` to `sheet`, which owns them.
void AddGlobalPrefPages(platform::PropertySheet& sheet, GlobalPrefPages& values);
