#pragma once
// SCOPETAB.TXT and the application object: start-up reads the file into the
// application's overview and e-mail values; saving the global preferences
// writes them back.
struct AppState;

// Reads SCOPETAB.TXT of the working folder into the application, with the
// log folder and the station file name derived from it. False when the
// program is to end; a message box has said why.
bool LoadScopeTab(AppState& app);

// The log folder (the log location after the drive translation table) and
// the station file name (from the Node ID) of the application's values.
void DeriveStationValues(AppState& app);

// Writes the application's values to SCOPETAB.TXT of the working folder; the
// values as the file reads back go into the application (the substitute
// "(none)" among them, except for the location and drive table, which read
// back empty). False when nothing was written; a message box has said why.
bool SaveScopeTab(AppState& app);
