// A gage on a serial port filling the new subgroup of a characteristic read
// from a real Part file: what the table holds afterwards, the form, the
// status pane and the sounds.
#include "entry/gage/GageDeliveryImpl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sound/Sound.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/PartFiles.h"
#include "tests/support/PseudoTerminal.h"

#include <QDir>
#include <QTemporaryDir>

using namespace platform;
using testing_support::PseudoTerminal;
using testing_support::PumpUntil;
using testing_support::ScopedCommDevice;

namespace {

const QString kKey = "DIAMETER ---- STAMPING";

class GageEndToEndTest : public entrytest::EntryFormTest {
protected:
    GageEndToEndTest()
    {
        m_App.m_DateStyle = 1;
        m_App.m_DateFormat = "%d/%m/%Y";
        m_App.m_UserLevel = "1";
        m_App.m_CommManager.SetGageDelivery(&m_Delivery);
        ClearSoundRequests();
        partfiles::CreatePartFile(Path(), "PN101");
        partfiles::Characteristic c(kKey);
        c.commPort = 1;
        partfiles::AddCharacteristic(Path(), c);
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', [Gage-ID] = '', "
                                   "[Gage-IDPos] = 0, [Gage-SPos] = 1, [Gage-SBytes] = 6, [Comm Handshaking] = 0"});
    }
    ~GageEndToEndTest() override
    {
        m_Frame.MdiArea()->closeAllSubWindows();
        Settle();
        QDir::setCurrent(m_StartFolder);
    }

    QString Path() const { return m_Dir.filePath("PN101.MDB"); }

    CSgrpView* OpenForm()
    {
        if (!m_App.OpenDocumentByName(m_Dir.filePath("PN101") + "," + kKey))
            return nullptr;
        Settle();
        const QList<CSgrpView*> views = m_Frame.MdiArea()->findChildren<CSgrpView*>();
        return views.isEmpty() ? nullptr : views.last();
    }

    // The rows of the characteristic's table, oldest first.
    QStringList Rows() const { return StoredRows(Path(), kKey); }

    static QStringList Samples(CSgrpView* view)
    {
        QStringList texts;
        for (int i = 2; i < 7; ++i)
            texts << view->FieldEdit(i)->GetWindowText();
        return texts;
    }

    GageDeliveryImpl m_Delivery{m_App.m_CommManager};
    platform::ScopedManualClock m_Clock;
    QString m_StartFolder = QDir::currentPath();
    QTemporaryDir m_Dir;
    PseudoTerminal m_Gage;
    ScopedCommDevice m_Device{1, m_Gage.Path()};
};

TEST_F(GageEndToEndTest, FiveReadingsBecomeOneStoredSubgroupAndAFreshOneStarts)
{
    m_Gage.Send("99.999\r\n"); // before the window opened: not a reading
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_bNewSubgroup);
    ASSERT_TRUE(m_App.m_CommManager.CommCtrl(1).GetPortOpen());
    for (int i = 0; i < 5; ++i)
        m_Gage.Send("12.345\r\n");
    ASSERT_TRUE(PumpUntil([&] { return !Rows().isEmpty(); })) << qPrintable(Samples(view).join('|'));
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 08:00:00 12.345 12.345 12.345 12.345 12.345  N"});
    EXPECT_TRUE(view->m_bNewSubgroup);
    EXPECT_EQ(Samples(view), QStringList(5, ""));
    EXPECT_EQ(m_Frame.MessageText(), "For Help, press F1   Gage Sample Received.");
    EXPECT_EQ(SoundRequests().count("gagesamp.wav SYNC|NODEFAULT|NOSTOP"), 5);
    EXPECT_EQ(SoundRequests().count("gagesgrp.wav SYNC|NODEFAULT|NOSTOP"), 1);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

TEST_F(GageEndToEndTest, ARefusedAutomaticSaveKeepsNewModeAndTheFiveSamples)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    view->FieldEdit(1)->SetWindowText("25:99");
    m_Prompts.Answer(IDOK);
    for (int i = 0; i < 5; ++i)
        m_Gage.Send("12.345\r\n");
    ASSERT_TRUE(PumpUntil([&] { return m_Prompts.Shown().size() == 1; })) << qPrintable(Samples(view).join('|'));
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_TRUE(view->m_bNewSubgroup);
    EXPECT_EQ(Samples(view), QStringList(5, "12.345"));
}

} // namespace
