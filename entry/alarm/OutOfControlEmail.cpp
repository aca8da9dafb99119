/*
 * Builds the alert for an out-of-control subgroup and carries one such message through an SMTP
 * session. OutOfControlEmail copies addresses, relay, log path and the finished HTML body into an
 * AlertMail and posts it to the queue, so SendAlertMail works from that message alone and never
 * reads the document. The mail library must be attached before its parameters are set, and each
 * later exit releases it again. An empty returned text means success; otherwise it is the error to
 * report.
 */
#include "document/QuorinDoc.h"
#include "entry/alarm/AlertBody.h"
#include "entry/alarm/AlertMailQueue.h"
#include "entry/alarm/OocParts.h"

#include "zmxmail.h"

#include <QDir>
#include <QRegularExpression>

namespace ooc {
namespace {

constexpr int kChannel = 0;
constexpr int kErrorTextSize = 80;
const char kSubject[] = "Email Alert From Vantrel";

QByteArray Bracketed(const QString& address)
{
    // An empty address becomes "<>", not an empty text, so a caller that wants to know whether one
    // was given has to look inside the brackets.
    return (address.startsWith(u'<') ? address : u'<' + address + u'>').toUtf8();
}

// "host:port" names a relay on another port than 25; 0 for none.
int SmtpPort(const QString& server, QString* host)
{
    static const QRegularExpression withPort(QStringLiteral("^(.+):(\\d{1,5})$"));
    const QRegularExpressionMatch m = withPort.match(server);
    const int port = m.hasMatch() ? m.captured(2).toInt() : 0;
    // "relay:587" gives host "relay" and port 587. "relay:70000" fits the pattern but is out of
    // range, so the whole text stays the host and 0 is returned.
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

} // namespace

std::string SendAlertMail(const AlertMail& m)
{
    MailExports& mail = *m.mail;
    char errorText[kErrorTextSize] = "";
    if (mail.zmxAttach(1) < 0)
        return "Email Error: Cannot Attach to Email Subsystem. \n";
    mail.zmxStringParam(kChannel, ZMX_SP_LOG_FILE, m.logFile.c_str());
    mail.zmxIntegerParam(kChannel, ZMX_IP_BODY_TYPE, ZMX_BODY_HTML);
    mail.zmxIntegerParam(kChannel, ZMX_IP_HTML_CHARSET, ZMX_CHARSET_US_ASCII);
    if (m.port != 0)
        mail.zmxIntegerParam(kChannel, ZMX_IP_PORT_SMTP, m.port);
    int rc = mail.zmxSmtpConnect(kChannel, m.host.c_str(), m.from.c_str(), "");
    // No connection was made, so this exit releases the library without closing the channel; the
    // error text is read before the release.
    if (rc < 0) {
        mail.zmxErrorText(kChannel, rc, errorText, kErrorTextSize);
        mail.zmxRelease();
        return "Smtp Connect failed. Code = " + std::to_string(rc) + "\n\nText = " + errorText + "\n\nSMTP = " +
               m.server;
    }
    rc = mail.zmxSendHTML(kChannel, m.to.c_str(), m.cc.c_str(), "", kSubject, m.body.c_str(), "", "", "");
    // The text is fetched while the channel is still open, and rc is judged only after close and
    // release, so a failed send is cleaned up like a good one.
    mail.zmxErrorText(kChannel, rc, errorText, kErrorTextSize);
    mail.zmxClose(kChannel);
    mail.zmxRelease();
    if (rc < 0)
        return "Send Email NOT sent. Code = " + std::to_string(rc) + "\n\nText = " + errorText;
    return {};
}

void OutOfControlEmail(const CQuorinDoc& doc, const OocResult& result, const OocSettings& settings,
                       MailExports& mail)
{
    AlertMail m;
    // Only the address is stored: the exports object must outlive the sending of the queued
    // message.
    m.mail = &mail;
    QString host;
    m.port = SmtpPort(settings.smtpServer, &host);
    m.host = host.toStdString();
    m.server = settings.smtpServer.toStdString();
    // The session runs on while the window may change the current folder.
    m.logFile = QDir::current().filePath("LogFile.txt").toStdString();
    m.from = Bracketed(settings.mailFrom).toStdString();
    m.to = Bracketed(settings.mailTo).toStdString();
    const QByteArray cc = Bracketed(settings.mailCc);
    // A blank Cc arrives here as "<>"; without an "@" the Cc stays empty.
    if (cc.contains('@'))
        m.cc = cc.toStdString();
    m.body = AlertEmailBody(ValuesOf(doc, result, settings));
    AlertMailQueue::Instance().Post(std::move(m));
}

} // namespace ooc
