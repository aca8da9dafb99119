#pragma once
// The gage communications manager as the document sees it: a document signs
// up for the gage input of its port when it opens and signs out when it
// closes. The application's manager provides it; until the gage input is
// built, the application holds a stand-in that only records the calls.
#include <QList>
#include <QString>

class CQuorinDoc;

class GageGuestList {
public:
    virtual ~GageGuestList() = default;
    virtual void CommSignup(CQuorinDoc* doc, int port, const QString& commParms, int handshaking,
                            const QString& gageId, int gageIdPos, int gageIdLen, int samplePos,
                            int sampleLen, int minRecLen, int maxRecLen,
                            const QString& mathFormula) = 0;
    virtual void CommSignout(CQuorinDoc* doc, int port) = 0;
};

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
                    int sampleLen, int minRecLen, int maxRecLen,
                    const QString& mathFormula) override;
    void CommSignout(CQuorinDoc* doc, int port) override;

    QList<GageGuestCall> m_Calls;
};
