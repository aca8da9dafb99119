#pragma once
// A Part file with one characteristic whose limits are the extended ones, an
// open document on it, the station's settings and a recording stand-in for
// the mail library; Save() stores a new subgroup as the entry form's save
// does and then runs what it runs for a new row.
#include "entry/alarm/MailExports.h"
#include "entry/alarm/OutOfControlAlarm.h"
#include "platform/os/Clock.h"
#include "tests/support/SpineFixture.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace alarm_test {

inline const QString kKey = QStringLiteral("Bore ---- Line 2");

// Records every call as "name(arguments)"; the html argument is kept apart.
// Held, the connect waits (bounded) until the test lets it go on: a server
// that takes its time.
class RecordingMail : public ooc::MailExports {
public:
    void Hold();
    // Waits (bounded) until a connect is held.
    bool WaitUntilHeld();
    void LetGo();

    int zmxAttach(int channels) override;
    int zmxClose(int chan) override;
    int zmxErrorText(int chan, int code, char* buf, int bufLen) override;
    int zmxIntegerParam(int chan, int code, int value) override;
    int zmxRelease() override;
    int zmxSendHTML(int chan, const char* to, const char* cc, const char* bcc, const char* subject,
                    const char* html, const char* images, const char* altText, const char* attachments) override;
    int zmxSmtpConnect(int chan, const char* server, const char* from, const char* replyTo) override;
    int zmxStringParam(int chan, int code, const char* text) override;

    int m_AttachResult = 1;
    int m_ConnectResult = 0;
    int m_SendResult = 0;
    QStringList* m_Calls = nullptr; // shared with the boxes
    std::string m_Html;

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Held = false;
    bool m_Holding = false;
};

class AlarmFixture : public SpineFixture {
protected:
    AlarmFixture();
    ~AlarmFixture() override;

    // Opens the characteristic; extended limits UCLx 1.6, LCLx 1.4, UCLr
    // 0.05, LCLr 0; samples to three places, computed values to four.
    void Open();
    // The field texts of a new subgroup: Date, Time, five samples, Shift,
    // Batch, Note, Invalidated.
    static QStringList Texts(const QString& date, const QString& time, const QStringList& samples,
                             const QString& shift = "A", const QString& batch = "7");
    // INSERTs the row as the save composes it and, when it went in, runs
    // the alarm and the automatic query with the application's settings.
    // False when the INSERT failed.
    bool Save(const QStringList& texts, const QString& time);
    // Runs the event loop (bounded) until the alarm's mails are sent and
    // their outcomes told.
    static bool WaitForMail();
    // [Note] (or another field) of the rows, "date time=note", oldest first.
    QStringList Notes(const QString& field = "Note") const;
    QByteArray LogBytes() const { return ReadFile(Path("ooclog.txt")); }

    platform::ScopedManualClock m_Clock{{2004, 10, 25, 14, 5, 0, 0}};
    testing_support::ScriptedModals m_Modals;
    CQuorinDoc m_Doc;
    RecordingMail m_Mail;
    ooc::MailExports* m_MailExports = &m_Mail;
    QStringList m_Calls;
    bool m_QueryLoaded = true;
};

} // namespace alarm_test
