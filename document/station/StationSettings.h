#pragma once
// What the station files and the station log need of this station: the
// overview settings read from SCOPETAB.TXT at start-up and the station's
// log-on time, as the shared state holds them.
#include "document/AppState.h"

#include <QString>

inline const QString kModeDisabled = QStringLiteral("DISABLED");
inline const QString kModeEnabled = QStringLiteral("ENABLED");
inline const QString kModeManager = QStringLiteral("MANAGER");

struct StationSettings {
    QString kenoviewMode = kModeDisabled; // "DISABLED", "ENABLED" or "MANAGER"
    QString nodeId;                       // this station's node ID
    QString logFolder;                    // station log location after drive translation
    QString driveTable;                   // drive translation table
    QString stationFile;                  // file name of this station's station file
    QString startTime = QStringLiteral("NEVER"); // log-on time, "NEVER" before it
    QString workingFolder;
};

inline StationSettings StationOf(const AppState& app)
{
    return {app.m_KenoviewMode, app.m_NodeId,    app.m_LogFolder,    app.m_DriveTable,
            app.m_StationFile,  app.m_StartTime, app.m_WorkingFolder};
}

// The document a station line stands for.
struct StationChart {
    QString folder;      // folder of the Part file, untranslated
    QString fileName;    // Part file name without extension
    QString partNumber;  // may be empty
    QString currentChar; // characteristic key "name ---- dept/process"
};
