#pragma once
// FOLDER= of the special options: the data folder, made the current
// directory at start-up and after the Global Preferences are saved.
struct AppState;

// Takes the folder of FOLDER= as the application's data folder (empty
// without the keyword) and makes it current; a folder that cannot be made
// current is named in a warning and stays the data folder all the same.
void ApplyFolderOption(AppState& app);
