#pragma once
// What the application does for its documents, installed by the shell at
// start-up: the gage manager they sign up with, the station file lines of
// chart documents, the failed statement offered for copying, and the main
// frame's current Part file and chart kind.
#include <QString>

class CQuorinDoc;
class GageGuestList;

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    virtual GageGuestList& CommGuests() = 0;
    virtual void StationChartOpened(const CQuorinDoc& doc) = 0;
    virtual void StationChartClosed(const CQuorinDoc& doc) = 0;
    // The chart's characteristic, shown as `oldKey` so far, has the document's key now.
    virtual void StationChartRenamed(const CQuorinDoc& doc, const QString& oldKey) = 0;
    virtual void ShowStatementForCopy(const QString& sql) = 0;
    // The Part file the main frame names as current (empty without a frame).
    virtual QString FramePartFilePath() const = 0;
    // Makes the next toolbar switch of the main frame redraw the toolbar.
    virtual void ForgetFrameChartKind() = 0;
};

// The installed host, or nullptr (documents built without an application).
DocumentHost* TheDocumentHost();
void InstallDocumentHost(DocumentHost* host);
