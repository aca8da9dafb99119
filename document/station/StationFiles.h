#pragma once
// The station file: one line per chart open on this station, with the chart's
// last Cpk, in the shared log folder; other stations read it for the
// overview. A line is six comma fields: folder, "<file>.MDB****<part number>",
// characteristic key, opened at, Cpk, last update. A name field holding a
// comma or edged by blanks is written in double quotes (FieldText), which
// the field splitter reads back whole.
#include "document/station/StationSettings.h"

#include <QString>

class CQuorinDoc;

// Name of a station's file: the node ID with * ? / \ > < " , : ; | made "_",
// and ".txt".
QString StationFileName(const QString& nodeId);
// The station file name used when there is no SCOPETAB.TXT.
inline const QString kMissingStationFile = QStringLiteral("dudud_missing.txt");
// `name` in the station log's folder. A SCOPETAB.TXT without a log folder
// line leaves the folder empty: it is then the working folder, and no path
// is ever built from an empty folder.
QString InLogFolder(const StationSettings& settings, const QString& name);
// The station file in the log folder.
QString StationFilePath(const StationSettings& settings);
// Now as "%m/%d/%Y %H:%M:%S", the stamp of station files and the station log.
QString StationTimeStamp();

// Field 2 of a line cut at "****": the Part file name (the whole field when
// there is no "****" after its first character) and the Part number ("?" then).
struct StationPartField {
    QString fileName;
    QString partNumber;
};
StationPartField SplitPartField(const QString& field);
// Field 2 of a line: the Part file's name with its extension (".MDB" added
// to a name without one), "****" and the Part number.
QString PartField(const QString& fileName, const QString& partNumber);

// The station line of an open document.
StationChart StationChartOf(const CQuorinDoc& doc);

// A chart was opened (ENABLED stations): appends its line unless the overview
// opened it; clears openedFromOverview.
void StationChartOpened(const StationSettings& settings, const StationChart& chart,
                        bool& openedFromOverview);
// The chart redrew after new or changed subgroups (ENABLED stations): its
// lines get the Cpk and the time; an empty or missing file gets its line.
void StationRefresh(const StationSettings& settings, const StationChart& chart, double cpk);
// The chart's document closed (ENABLED stations): its lines are emptied.
void StationChartClosed(const StationSettings& settings, const StationChart& chart);
// The chart's characteristic was renamed from `oldKey` to chart.currentChar
// (ENABLED stations): its lines take the new key and keep the rest.
void StationChartRenamed(const StationSettings& settings, const StationChart& chart, const QString& oldKey);
// Start-up and exit (every mode but DISABLED): the file is rewritten as one
// empty line, listing no chart.
void ClearStationFile(const StationSettings& settings);
