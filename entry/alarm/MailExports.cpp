/*
 * Passes each call of the MailExports interface unchanged to the mail library's function of the
 * same name and hands back its result. LibraryMailExports gives out one shared object, created on
 * first use.
 */
#include "entry/alarm/MailExports.h"

#include "zmxmail.h"

namespace ooc {
namespace {

// The methods bear the names of the library's functions and hide them inside the class. The
// leading :: reaches the library; without it each method would call itself without end.
class Library : public MailExports {
public:
    int zmxAttach(int channels) override { return ::zmxAttach(channels); }
    int zmxClose(int chan) override { return ::zmxClose(chan); }
    int zmxErrorText(int chan, int code, char* buf, int bufLen) override
    {
        return ::zmxErrorText(chan, code, buf, bufLen);
    }
    int zmxIntegerParam(int chan, int code, int value) override { return ::zmxIntegerParam(chan, code, value); }
    int zmxRelease() override { return ::zmxRelease(); }
    int zmxSendHTML(int chan, const char* to, const char* cc, const char* bcc, const char* subject,
                    const char* html, const char* images, const char* altText, const char* attachments) override
    {
        return ::zmxSendHTML(chan, to, cc, bcc, subject, html, images, altText, attachments);
    }
    int zmxSmtpConnect(int chan, const char* server, const char* from, const char* replyTo) override
    {
        return ::zmxSmtpConnect(chan, server, from, replyTo);
    }
    int zmxStringParam(int chan, int code, const char* text) override { return ::zmxStringParam(chan, code, text); }
};

} // namespace

// Never destroyed: a session given up at exit may still be calling it.
MailExports& LibraryMailExports()
{
    static Library* const library = new Library;
    return *library;
}

} // namespace ooc
