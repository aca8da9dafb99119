// The alarm as a user meets it: a subgroup saved from the entry form of a
// real Part file, and the e-mail received by an SMTP server on loopback.
#include "SmtpPeer.h"
#include "document/QuorinDoc.h"
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/PartFiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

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

} // namespace
