#pragma once
// The application as the documents see it, without the shell: the shared
// state, a gage manager that only records the sign-ups and sign-outs of the
// documents (so document tests open no serial port), the station file lines
// of chart documents, the status bar pane read back and the statements
// offered for copying.
#include "document/AppState.h"
#include "document/DocumentHost.h"
#include "document/GageGuestList.h"
#include "document/station/StationFiles.h"
#include "platform/ui/AppWindow.h"

#include <QList>
#include <QStringList>

// One sign-up or sign-out as it was asked for.
struct GageGuestCall {
    bool signup = false;
    CQuorinDoc* doc = nullptr;
    int port = 0;
    QString commParms;
    int handshaking = 0;
    QString gageId;
    int gageIdPos = 0, gageIdLen = 0, samplePos = 0, sampleLen = 0, minRecLen = 0, maxRecLen = 0;
    QString mathFormula;
};

class GageManagerStandIn : public GageGuestList {
public:
    void CommSignup(CQuorinDoc* doc, int port, const QString& commParms, int handshaking,
                    const QString& gageId, int gageIdPos, int gageIdLen, int samplePos,
                    int sampleLen, int minRecLen, int maxRecLen, const QString& mathFormula) override
    {
        m_Calls.append({true, doc, port, commParms, handshaking, gageId, gageIdPos, gageIdLen,
                        samplePos, sampleLen, minRecLen, maxRecLen, mathFormula});
    }
    void CommSignout(CQuorinDoc* doc, int port) override
    {
        GageGuestCall call;
        call.doc = doc;
        call.port = port;
        m_Calls.append(call);
    }

    QList<GageGuestCall> m_Calls;
};

class GageRecordingApp : public AppState, public DocumentHost, public platform::AppWindow {
public:
    GageRecordingApp()
    {
        InstallSharedState(this);
        InstallDocumentHost(this);
        platform::InstallAppWindow(this);
    }
    ~GageRecordingApp() override
    {
        InstallSharedState(nullptr);
        InstallDocumentHost(nullptr);
        platform::InstallAppWindow(nullptr);
    }
    GageRecordingApp(const GageRecordingApp&) = delete;
    GageRecordingApp& operator=(const GageRecordingApp&) = delete;

    GageGuestList& CommGuests() override { return m_CommManager; }
    void StationChartOpened(const CQuorinDoc& doc) override
    {
        ::StationChartOpened(StationOf(*this), StationChartOf(doc), m_OpenedFromOverview);
    }
    void StationChartClosed(const CQuorinDoc& doc) override
    {
        ::StationChartClosed(StationOf(*this), StationChartOf(doc));
    }
    void StationChartRenamed(const CQuorinDoc& doc, const QString& oldKey) override
    {
        ::StationChartRenamed(StationOf(*this), StationChartOf(doc), oldKey);
    }
    void ShowStatementForCopy(const QString& sql) override { m_Copied << sql; }
    QString FramePartFilePath() const override { return m_FramePartFilePath; }
    void ForgetFrameChartKind() override { m_FrameChartKind = "?"; }
    void SetStatusText(const QString& text) override { m_StatusTexts << text; }
    QWidget* BoxOwner() const override { return m_pMainWnd; }

    GageManagerStandIn m_CommManager;
    QStringList m_Copied;
    QStringList m_StatusTexts;
    QString m_FramePartFilePath;
    QString m_FrameChartKind;
    QWidget* m_pMainWnd = nullptr;
};
