#include "document/QuorinDoc.h"
#include "entry/alarm/AlertBody.h"
#include "entry/alarm/OocParts.h"
#include "platform/ui/Prompt.h"

#include "zmxmail.h"

#include <QRegularExpression>

namespace ooc {
namespace {

constexpr int kChannel = 0;
constexpr int kErrorTextSize = 80;
const char kSubject[] = "Email Alert From Vantrel";

QByteArray Bracketed(const QString& address)
{
    return (address.startsWith(u'<') ? address : u'<' + address + u'>').toUtf8();
}

// "host:port" names a relay on another port than 25; 0 for none.
int SmtpPort(const QString& server, QString* host)
{
    static const QRegularExpression withPort(QStringLiteral("^(.+):(\\d{1,5})$"));
    const QRegularExpressionMatch m = withPort.match(server);
    const int port = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (port < 1 || port > 65535) {
        *host = server;
        return 0;
    }
    *host = m.captured(1);
    return port;
}

AlertValues ValuesOf(const CQuorinDoc& doc, const OocResult& result, const OocSettings& settings)
{
    AlertValues v;
    v.stationName = settings.nodeId.toStdString();
    v.partNumber = doc.m_PartNumber.toStdString();
    v.partDescription = doc.m_PartDescription.toStdString();
    v.characteristicKey = doc.m_CurrentChar.toStdString();
    v.averageText = result.averageText;
    v.rangeText = result.rangeText;
    v.usl = doc.m_USL;
    v.target = doc.m_Target;
    v.lsl = doc.m_LSL;
    v.unilateral = doc.m_Unilateral;
    v.limits = {doc.m_UCLx, doc.m_LCLx, doc.m_UCLr, doc.m_LCLr};
    v.fmtSpecs = doc.m_FmtSpecs.toStdString();
    v.fmtCalcs = doc.m_FmtCalcs.toStdString();
    v.failed = result.failed;
    return v;
}

void MailBox(const QString& text) { platform::AfxMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION); }

} // namespace

void OutOfControlEmail(const CQuorinDoc& doc, const OocResult& result, const OocSettings& settings,
                       MailExports& mail)
{
    const QByteArray from = Bracketed(settings.mailFrom);
    const QByteArray to = Bracketed(settings.mailTo);
    QByteArray cc = Bracketed(settings.mailCc);
    if (!cc.contains('@'))
        cc.clear();
    const std::string body = AlertEmailBody(ValuesOf(doc, result, settings));
    QString host;
    const int port = SmtpPort(settings.smtpServer, &host);
    char errorText[kErrorTextSize] = "";

    if (mail.zmxAttach(1) < 0) {
        MailBox("Email Error: Cannot Attach to Email Subsystem. \n");
        return;
    }
    mail.zmxStringParam(kChannel, ZMX_SP_LOG_FILE, "LogFile.txt");
    mail.zmxIntegerParam(kChannel, ZMX_IP_BODY_TYPE, ZMX_BODY_HTML);
    mail.zmxIntegerParam(kChannel, ZMX_IP_HTML_CHARSET, ZMX_CHARSET_US_ASCII);
    if (port != 0)
        mail.zmxIntegerParam(kChannel, ZMX_IP_PORT_SMTP, port);
    int rc = mail.zmxSmtpConnect(kChannel, host.toUtf8().constData(), from.constData(), "");
    if (rc < 0) {
        mail.zmxErrorText(kChannel, rc, errorText, kErrorTextSize);
        MailBox(QString("Smtp Connect failed. Code = %1\n\nText = %2\n\nSMTP = %3")
                    .arg(rc)
                    .arg(QString::fromUtf8(errorText), settings.smtpServer));
        mail.zmxRelease();
        return;
    }
    rc = mail.zmxSendHTML(kChannel, to.constData(), cc.constData(), "", kSubject, body.c_str(), "", "", "");
    mail.zmxErrorText(kChannel, rc, errorText, kErrorTextSize);
    if (rc < 0)
        MailBox(QString("Send Email NOT sent. Code = %1\n\nText = %2").arg(rc).arg(QString::fromUtf8(errorText)));
    mail.zmxClose(kChannel);
    mail.zmxRelease();
}

} // namespace ooc
