#pragma once
// The shared station log DududLog.txt in the log folder: one line per station,
// "\"<node ID>\",<state>,<log-on time>,<working folder>". The overview lists
// the stations from it and each station's timer watches it for another
// station under the same node ID. UpdateKenoviewLOG is its only writer.
#include "document/station/StationSettings.h"

#include <QString>

inline const QString kStateRunning = QStringLiteral("Running");
inline const QString kStateManager = QStringLiteral("Manager");
inline const QString kStateOffLine = QStringLiteral("OffLine");
inline const QString kStateDeleteMe = QStringLiteral("DeleteMe");

// "DududLog.txt" in the log folder.
QString StationLogPath(const StationSettings& settings);

// Brings this station's line up to date with state:
// - "Running" or "Manager" replace the station's line or append one; over a
//   line of the same node ID that says Running the user is asked first
//   ("Possible Station Conflict"), and No leaves the log alone;
// - "OffLine" changes only a line that still carries settings.startTime,
//   which then becomes the log-off time; a station without a line is appended;
// - "DeleteMe" blanks the station's line; without one nothing is written.
// A missing log is created with the station's line after telling the user.
// Returns 1 always; failures are reported by their own boxes.
int UpdateKenoviewLOG(StationSettings& settings, const QString& state);

// "PasswordLog.txt" beside the station log.
QString PasswordLogPath(const StationSettings& settings);
// Appends "\"<node ID>\",Wrong maintenance password,<time>,<working folder>"
// to the password log, for one wrong try at the System Administrator
// level. It stands beside the station log, not in it: every line there is
// read as a station.
void LogWrongMaintenancePassword(const StationSettings& settings);
