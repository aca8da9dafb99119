#pragma once
// A button's Alt+letter clicks it at once, as a dialog's mnemonic does,
// instead of Qt's pressed look for a tenth of a second first: the keys
// typed after it reach whatever the click gives the focus to, not the
// control that had it before.
//
// While the focus is in a form (a dialog, or a window inside the main
// window's MDI area) the form's own letters come first: the main window's
// menu bar takes only the letters no button of the form uses.
#include <QObject>

namespace platform {

class MnemonicClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
