#pragma once
// The application object with a gage manager that only records the sign-ups
// and sign-outs of the documents, so document tests open no serial port.
#include "document/GageGuestList.h"
#include "shell/QuorinApp.h"

#include <QList>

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

class GageRecordingApp : public CQuorinApp {
public:
    GageGuestList& CommGuests() override { return m_CommManager; }
    // Hides the application's own manager from the tests.
    GageManagerStandIn m_CommManager;
};
