#pragma once
// The gage communications manager as the document sees it: a document signs
// up for the gage input of its port when it opens and signs out when it
// closes. The application's manager provides it.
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
