#pragma once
// A button's Alt+letter clicks it at once, as a dialog's mnemonic does,
// instead of Qt's pressed look for a tenth of a second first: the keys
// typed after it reach whatever the click gives the focus to, not the
// control that had it before.
#include <QObject>

namespace platform {

class MnemonicClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
