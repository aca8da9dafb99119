/*
 * Records sign-ups and sign-outs in m_Calls in the order they arrive, and does no communication
 * itself.
 */
#include "document/GageGuestList.h"

void GageManagerStandIn::CommSignup(CQuorinDoc* doc, int port, const QString& commParms,
                                    int handshaking, const QString& gageId, int gageIdPos,
                                    int gageIdLen, int samplePos, int sampleLen, int minRecLen,
                                    int maxRecLen, const QString& mathFormula)
{
    m_Calls.append({true, doc, port, commParms, handshaking, gageId, gageIdPos, gageIdLen,
                    samplePos, sampleLen, minRecLen, maxRecLen, mathFormula});
}

void GageManagerStandIn::CommSignout(CQuorinDoc* doc, int port)
{
    // Only document and port are filled in; the other fields stay as GageGuestCall initialises
    // them.
    GageGuestCall call;
    call.doc = doc;
    call.port = port;
    m_Calls.append(call);
}
