#pragma once
// "Gage Info" (template 158): two serial ports tried out by hand, beside the
// gage input and not through it. "Open the comm ports" opens ports 1 and 2
// at 9600,N,8,1; a line of text can be sent to port 2, and whatever waits
// at either port is shown. The ports close with the page.
#include "platform/serial/CCMSCommCtrl.h"
#include "platform/ui/PropertySheet.h"

#include <QString>

class CInfoViewGage : public platform::PropertyPage {
    Q_OBJECT
public:
    static constexpr int kCom1TextId = 1060;
    static constexpr int kCom2TextId = 1061;
    static constexpr int kCom1DataId = 1062;
    static constexpr int kCom2DataId = 1063;
    static constexpr int kOpenPortsId = 1064;
    static constexpr int kSendToCom1Id = 1065;
    static constexpr int kClosePortsId = 1066;
    static constexpr int kSendToCom2Id = 1067;
    static constexpr int kReadPortsId = 1068;
    static constexpr int kPort1LineId = 1071;
    static constexpr int kPort2LineId = 1072;
    // The most one read takes from a port.
    static constexpr int kMaxRead = 1000;

    explicit CInfoViewGage(QWidget* parent = nullptr);
    ~CInfoViewGage() override;

    void LoadValues() override;
    bool StoreValues() override;

    void OnOpenPorts();
    void OnClosePorts();
    void OnSendToCom2();
    void OnReadPorts();

    QString m_Com1Text;
    QString m_Com2Text;
    QString m_Com1Data;
    QString m_Com2Data;

private:
    void OpenPort(platform::CCMSCommCtrl& port);
    void ShowPortStates();

    platform::CCMSCommCtrl m_Com1{1};
    platform::CCMSCommCtrl m_Com2{2};
};
