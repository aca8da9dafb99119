#pragma once
// The Global Preferences command. A user whose level allows it edits the
// installation's preferences and special options and this station's
// Kenoview and e-mail settings in the five pages; after "All Done (Save)"
// and the gate for saving, they go into the shared state, the station log,
// GLOBAL$$.QDZ and SCOPETAB.TXT, the active window shows them at once, and
// FOLDER= is applied. Cancel, or a refusal of either gate, changes nothing.
struct AppState;

namespace platform {
class FrameServices;
}

void RunGlobalPreferences(AppState& app, platform::FrameServices& frame);
