// The alarm as a user meets it: a subgroup saved from the entry form of a
// real Part file, and the e-mail received by an SMTP server on loopback.
#include "ScriptServer.h"
#include "SmtpPeer.h"
#include "document/QuorinDoc.h"
#include "entry/alarm/AlertMailQueue.h"
#include "entry/alarm/OutOfControlAlarm.h"
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/PartFiles.h"
#include "tests/support/PumpUntil.h"
#include "zmxmail.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

using namespace platform;

namespace {

const QString kKey = "Bore ---- Line 2";
const QList<partfiles::Field> kFields = {{"Shift", "text", "10,PIR"}, {"Note", "text", "40,IR"}};
const QStringList kHigh = {"10/25/2004", "14:03", "1.70", "1.80", "1.75", "1.72", "1.71", "B"};

class AlarmSave : public WindowsFixture {
protected:
    AlarmSave()
    {
        m_App.m_ScreenFont = "Arial";
        m_App.m_DateStyle = 0;
        m_App.m_DateFormat = "%m/%d/%Y";
        m_App.m_WorkingFolder = m_Dir.path();
        m_App.m_SpecialOptions = "OOCLOG";
        m_App.m_NodeId = "Line 2";
        partfiles::CreatePartFile(PartFile(), "P-100", kFields);
        partfiles::Characteristic c(kKey);
        partfiles::AddCharacteristic(PartFile(), c, kFields);
        partfiles::RunSql(PartFile(), {QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'")});
        platform::ClearSoundRequests();
    }
    ~AlarmSave() override { QDir::setCurrent(m_StartFolder); }

    QString PartFile() const { return m_Dir.filePath("P1.MDB"); }

    // The entry form in new mode, its characteristic's limits the extended
    // ones and its note field [Note].
    CSgrpView* OpenForm()
    {
        if (!m_App.OpenDocumentByName(m_Dir.filePath("P1") + "," + kKey))
            return nullptr;
        Settle();
        const QList<CSgrpView*> views = m_Frame.MdiArea()->findChildren<CSgrpView*>();
        if (views.isEmpty())
            return nullptr;
        CQuorinDoc& doc = *views.last()->m_pQuorinDoc;
        doc.m_LimitsExtended = true;
        doc.m_UCLx = 1.6, doc.m_LCLx = 1.4, doc.m_UCLr = 0.5, doc.m_LCLr = 0.0;
        doc.m_FmtCalcs = "%.4f";
        doc.m_SpecialInst = "OOCNOTE=[Note]";
        return views.last();
    }

    static void Save(CSgrpView* view, const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            view->FieldEdit(i)->SetWindowText(texts[i]);
        platform::Control<QAbstractButton>(view->viewport(), 1006)->click();
    }

    // [Date] [Time]=[Note] of the stored rows.
    QStringList Notes() const
    {
        db::Database file;
        file.Open(PartFile().toStdString());
        db::Recordset rs(file);
        rs.Open(("SELECT [Date], [Time], [Note] FROM [" + kKey + "]").toStdString());
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << QString::fromStdString(rs.GetText(0) + " " + rs.GetText(1) + "=" + rs.GetText(2));
        return rows;
    }

    // The samples of the stored rows, by time.
    QStringList SampleRows() const
    {
        db::Database file;
        file.Open(PartFile().toStdString());
        db::Recordset rs(file);
        rs.Open(("SELECT [Sample 1], [Sample 2], [Sample 3], [Sample 4], [Sample 5] FROM [" + kKey +
                 "] ORDER BY [Time]")
                    .toStdString());
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < 5; ++i)
                row << QString::fromStdString(rs.GetText(i));
            rows << row.join(' ');
        }
        return rows;
    }

    QByteArray Log() const
    {
        QFile file(m_Dir.filePath("ooclog.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static ModalHandler Typing(const QString& note)
    {
        return [note](QDialog& dialog) {
            platform::Control<QLineEdit>(&dialog, 1211)->setText(note);
            return testing_support::PressAndResult(dialog, kIdOk);
        };
    }

    platform::ScopedManualClock m_Clock{{2004, 10, 25, 14, 5, 0, 0}};
    QTemporaryDir m_Dir;
    QString m_StartFolder = QDir::currentPath();
};

TEST_F(AlarmSave, AHighSubgroupSavedFromTheFormSoundsAsksForTheNoteLogsAndMails)
{
    SmtpPeer peer("alarm", "secret");
    ASSERT_GT(peer.Port(), 0) << "aiosmtpd did not start";
    m_App.m_SmtpServer = QString("127.0.0.1:%1").arg(peer.Port());
    m_App.m_MailFrom = "spc@plant.example";
    m_App.m_MailTo = "qa@plant.example";
    m_App.m_MailCc = "(none)";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    m_Prompts.Answer(IDOK);
    m_Modals.Then(Typing("Tool worn"));
    Save(view, kHigh);

    EXPECT_EQ(m_Prompts.Texts(), QStringList{"This subgroup is outside the Extended Control Limits,\n\n"
                                             "because of . . . .  HiAvg"});
    // The texts were set without typing, so the typed-sample check of a field
    // may still sound when the focus leaves it; the alarm sounds once.
    EXPECT_EQ(platform::SoundRequests().count("ooc.wav ASYNC"), 1);
    EXPECT_EQ(Notes(), QStringList{"10/25/2004 14:03:00=Tool worn"});
    EXPECT_EQ(Log(), "10/25/2004,14:03:00,HiAvg,\"PN: P-100\",\"CH: Bore ---- Line 2\",FILE: " +
                         m_Dir.filePath("P1").toUtf8() + ",Tool worn\r\n");
    const std::string message = peer.Message(1);
    EXPECT_EQ(peer.Recipients(1), "qa@plant.example\n");
    EXPECT_NE(message.find("Subject: Email Alert From Vantrel"), std::string::npos);
    EXPECT_TRUE(testing_support::PumpUntil([] { return !ooc::AlertMailQueue::Instance().Busy(); }, 10000));
}

// The library itself, its wait for each answer of the server shortened so
// that a server that never greets is given up within the test.
class ShortWaitMail : public ooc::MailExports {
public:
    explicit ShortWaitMail(int replyWaitMs) : m_ReplyWaitMs(replyWaitMs) {}
    int zmxAttach(int channels) override { return Library().zmxAttach(channels); }
    int zmxClose(int chan) override { return Library().zmxClose(chan); }
    int zmxErrorText(int chan, int code, char* buf, int bufLen) override
    {
        return Library().zmxErrorText(chan, code, buf, bufLen);
    }
    int zmxIntegerParam(int chan, int code, int value) override { return Library().zmxIntegerParam(chan, code, value); }
    int zmxRelease() override { return Library().zmxRelease(); }
    int zmxSendHTML(int chan, const char* to, const char* cc, const char* bcc, const char* subject, const char* html,
                    const char* images, const char* altText, const char* attachments) override
    {
        return Library().zmxSendHTML(chan, to, cc, bcc, subject, html, images, altText, attachments);
    }
    int zmxSmtpConnect(int chan, const char* server, const char* from, const char* replyTo) override
    {
        Library().zmxIntegerParam(chan, ZMX_IP_REPLY_WAIT, m_ReplyWaitMs);
        return Library().zmxSmtpConnect(chan, server, from, replyTo);
    }
    int zmxStringParam(int chan, int code, const char* text) override { return Library().zmxStringParam(chan, code, text); }

private:
    static ooc::MailExports& Library() { return ooc::LibraryMailExports(); }
    int m_ReplyWaitMs;
};

// While the note is asked for, another station moves the new subgroup on
// a minute and another subgroup onto its date and time: the note goes into
// no row but the one saved, and is still logged.
TEST_F(AlarmSave, TheNoteGoesIntoNoOtherSubgroupThanTheOneSaved)
{
    const QString table = "[" + kKey + "]";
    partfiles::RunSql(PartFile(), {"INSERT INTO " + table + " ([Date], [Time], [Sample 1], [Sample 2], [Sample 3], "
                                   "[Sample 4], [Sample 5], [Shift]) VALUES (#10/25/2004#, #14:05:00#, 1.5, 1.5, 1.5, "
                                   "1.5, 1.5, 'A')"});
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    m_Prompts.Answer(IDOK);
    m_Modals.Then([&](QDialog& dialog) {
        partfiles::RunSql(PartFile(), {"UPDATE " + table + " SET [Time] = #14:04:00# WHERE [Time] = #14:03:00#",
                                       "UPDATE " + table + " SET [Time] = #14:03:00# WHERE [Time] = #14:05:00#"});
        return Typing("Tool worn")(dialog);
    });
    Save(view, kHigh);
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(Notes(), (QStringList{"10/25/2004 14:03:00=", "10/25/2004 14:04:00="}));
    EXPECT_TRUE(Log().contains(",Tool worn\r\n")) << Log().toStdString();
}

// The save returns while the e-mail waits for its server: the window paints
// and takes the next typed samples meanwhile. A failure is told in the
// status bar when the session ends; its box waits until the subgroup being
// typed is saved, and no key typed meanwhile is lost.
TEST_F(AlarmSave, TheWindowStaysInUseWhileTheMailWaitsForItsServer)
{
    const struct {
        const char* name;
        bool greets;      // and holds its answer to the message until let go
        int replyWaitMs;
        const char* box;
    } cases[] = {
        {"slow", true, 60000, nullptr},
        {"silent", false, 3000, "Smtp Connect failed. Code = -8\n\nText = tarn timed out.\n\nSMTP = 127.0.0.1:%1"},
    };
    const QString notification = "This subgroup is outside the Extended Control Limits,\n\nbecause of . . . .  HiAvg";
    for (const auto& c : cases) {
        ScriptServer server;
        if (c.greets)
            server.Send("220 test\r\n").Reply("250 test\r\n").Reply("250 sender ok\r\n").Reply("250 recipient ok\r\n")
                .Reply("354 go ahead\r\n").ExpectTail("\r\n.\r\n").Hold().Send("250 queued\r\n").Reply("221 bye\r\n");
        server.Start();
        m_App.m_SmtpServer = QString("127.0.0.1:%1").arg(server.Port());
        m_App.m_MailFrom = "spc@plant.example";
        m_App.m_MailTo = "qa@plant.example";
        CSgrpView* view = OpenForm();
        ASSERT_NE(view, nullptr) << c.name;
        ShortWaitMail mail(c.replyWaitMs);
        view->m_OutOfControlAlarm = [&](CQuorinDoc& doc, const entry::SavedSubgroup& row) {
            return ooc::AfterSubgroupInserted(doc, row, ooc::OocSettingsOf(m_App), mail);
        };
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        m_Modals.Then(Typing("Tool worn"));
        Save(view, kHigh);
        ASSERT_TRUE(c.greets ? server.WaitFor("\r\n.\r\n") : testing_support::PumpUntil([&] { return server.Accepted(); }))
            << c.name;

        // Meanwhile: the next subgroup is typed into the form and shown.
        platform::Control<QAbstractButton>(view->viewport(), 1010)->click();
        QApplication::setActiveWindow(&m_Frame);
        const auto type = [&](int field) {
            view->FieldEdit(field)->setFocus(Qt::TabFocusReason);
            for (const char* key : {"1", ".", "5"}) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
                QCoreApplication::sendEvent(view->FieldEdit(field), &press);
            }
        };
        type(2);
        view->FieldEdit(3)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(view->FieldEdit(2)->GetWindowText().trimmed(), "1.500") << c.name;
        EXPECT_FALSE(m_Frame.grab().isNull()) << c.name;
        EXPECT_TRUE(ooc::AlertMailQueue::Instance().Sending()) << c.name;
        EXPECT_EQ(m_Prompts.Texts(), QStringList{notification}) << c.name;

        server.Release();
        ASSERT_TRUE(testing_support::PumpUntil([] { return !ooc::AlertMailQueue::Instance().Sending(); }, 10000))
            << c.name;
        Settle();
        QStringList boxes{notification};
        if (c.box) {
            const QString box = QString(c.box).arg(server.Port());
            EXPECT_EQ(m_Frame.MessageText(), "Alarm e-mail not sent: " + box.simplified()) << c.name;
            EXPECT_TRUE(ooc::AlertMailQueue::Instance().Busy()) << c.name;
            boxes << box;
            m_Prompts.Answer(IDOK);
        }
        EXPECT_EQ(m_Prompts.Texts(), QStringList{notification}) << c.name;
        for (int field = 3; field < 7; ++field)
            type(field);
        EXPECT_EQ(m_Prompts.Texts(), QStringList{notification}) << c.name;
        platform::Control<QAbstractButton>(view->viewport(), 1006)->click();
        ASSERT_TRUE(testing_support::PumpUntil([] { return !ooc::AlertMailQueue::Instance().Busy(); }, 10000))
            << c.name;
        EXPECT_EQ(m_Prompts.Texts(), boxes) << c.name;
        EXPECT_EQ(SampleRows().value(1), "1.5 1.5 1.5 1.5 1.5") << c.name;
        if (c.greets) {
            EXPECT_NE(server.Finish().find("QUIT\r\n"), std::string::npos) << c.name;
        }
        CloseAllWindows();
        Settle();
        partfiles::RunSql(PartFile(), {"DELETE FROM [" + kKey + "]"});
    }
}

TEST_F(AlarmSave, AFailedInsertRaisesNoAlarm)
{
    m_App.m_SmtpServer = "mail.plant.example";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    partfiles::RunSql(PartFile(), {"DROP TABLE [" + kKey + "]"});
    m_Prompts.Answer({IDOK, IDOK});
    m_Modals.Press(IDOK); // the statement offered for copying
    Save(view, kHigh);
    EXPECT_EQ(m_Prompts.Shown().value(1).caption, "Error Inserting the data on the second try.");
    EXPECT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(platform::SoundRequests(), QStringList{"uh-oh.wav ASYNC"});
    EXPECT_EQ(Log(), QByteArray());
}

// The session ends the program (SIGTERM), or the user exits with File > Exit,
// while the alarm's e-mail waits for a server that never greets or that
// refuses the mail once the end has begun: the program ends with status 0,
// nothing on its error output (under the sanitizers: no call into what the
// end destroyed), and File > Exit tells the mail given up.
TEST(MailAtExit, TheProgramEndsCleanlyWhileAMailWaitsForItsServer)
{
    const QString givenUp = "caption: Quorin\ntext: The alarm's e-mail could not be sent before the exit: its "
                            "server did not answer in time.\nbuttons: OK\nanswer: IDOK\n\n";
    const struct {
        const char* how;
        bool refusedLate;
    } cases[] = {{"signal", false}, {"signal", true}, {"exit", false}, {"exit", true}};
    for (const auto& c : cases) {
        const std::string name = std::string(c.how) + (c.refusedLate ? ", 554 late" : ", silent");
        ScriptServer server;
        if (c.refusedLate)
            server.Send("220 mail.plant.example\r\n")
                .Reply("250 mail.plant.example\r\n")
                .Expect(1)
                .Hold()
                .Send("554 5.7.1 Refused\r\n")
                .Reply("221 Bye\r\n");
        else
            server.Hold();
        server.Start();
        QTemporaryDir dir;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUORIN_PROMPT_ANSWERS", "IDOK");
        env.insert("QUORIN_PROMPT_LOG", dir.filePath("prompts.txt"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        // A late answer comes once the end has begun; the program's process
        // outlives what its end destroys until the session has ended.
        program.start(MAIL_AT_EXIT, {c.how, QString::number(server.Port()), c.refusedLate ? "outlive" : ""});
        ASSERT_TRUE(program.waitForStarted(10000)) << name;
        ASSERT_TRUE(program.waitForReadyRead(10000)) << name;
        EXPECT_EQ(program.readAllStandardOutput(), "sending\n") << name;
        EXPECT_TRUE(server.WaitFor(c.refusedLate ? "MAIL FROM" : "", 10000)) << name;
        EXPECT_TRUE(testing_support::PumpUntil([&] { return server.Accepted(); }, 10000)) << name;

        if (std::string(c.how) == "signal")
            ::kill(pid_t(program.processId()), SIGTERM);
        else
            program.write("exit\n");
        if (c.refusedLate)
            server.Release();
        ASSERT_TRUE(program.waitForFinished(20000)) << name;
        const QString errors = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(program.exitCode(), 0) << name << qPrintable(errors);
        for (const char* report : {"runtime error", "Sanitizer", "terminate called"})
            EXPECT_FALSE(errors.contains(report)) << name << qPrintable(errors);
        QFile prompts(dir.filePath("prompts.txt"));
        const QString told = prompts.open(QIODevice::ReadOnly) ? QString(prompts.readAll()) : QString();
        if (std::string(c.how) == "signal") {
            EXPECT_EQ(told, "") << name;
        } else if (!c.refusedLate) {
            EXPECT_EQ(told, givenUp) << name;
        }
    }
}

} // namespace
