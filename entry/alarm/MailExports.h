#pragma once
// The eight exports of libzmxmail that the out-of-control e-mail calls,
// behind an interface so that a recording stand-in can take their place.
// No Qt.
namespace ooc {

class MailExports {
public:
    virtual ~MailExports() = default;
    virtual int zmxAttach(int channels) = 0;
    virtual int zmxClose(int chan) = 0;
    virtual int zmxErrorText(int chan, int code, char* buf, int bufLen) = 0;
    virtual int zmxIntegerParam(int chan, int code, int value) = 0;
    virtual int zmxRelease() = 0;
    virtual int zmxSendHTML(int chan, const char* to, const char* cc, const char* bcc, const char* subject,
                            const char* html, const char* images, const char* altText,
                            const char* attachments) = 0;
    virtual int zmxSmtpConnect(int chan, const char* server, const char* from, const char* replyTo) = 0;
    virtual int zmxStringParam(int chan, int code, const char* text) = 0;
};

// The library itself.
MailExports& LibraryMailExports();

} // namespace ooc
