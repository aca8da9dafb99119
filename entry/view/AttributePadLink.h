#pragma once
// What the entry form asks of the main frame's attribute button pad: the
// pad stands in the frame's m_pAttributePad and takes these calls when it
// is one of these.
#include <QStringList>

class CQuorinDoc;
class CSgrpView;

class CAttributePadLink {
public:
    virtual ~CAttributePadLink() = default;
    // The pad shows its description buttons.
    virtual void SetButtonMode() = 0;
    // The pad loads the characteristic's description file when it is not
    // the one it shows.
    virtual void TakeCharacteristicFile(CQuorinDoc* doc) = 0;
    // The description file the pad shows.
    virtual QString CurrentFile() const = 0;
    // The pad's buttons enter their descriptions into `view`.
    virtual void AttachToView(CSgrpView* view) = 0;
    // The captions of the description buttons, in button order.
    virtual QStringList ButtonCaptions() const = 0;
};
