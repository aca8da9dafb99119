// A gage on a serial port filling the new subgroup of a characteristic read
// from a real Part file: what the table holds afterwards, the form, the
// status pane and the sounds.
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sound/Sound.h"
#include "tests/app/entry_view/GageFormFixture.h"
#include "tests/support/DefaultWorkingFolder.h"
#include "tests/support/PseudoTerminal.h"

using namespace platform;
using testing_support::PseudoTerminal;
using testing_support::PumpUntil;
using testing_support::ScopedCommDevice;

namespace {

class GageEndToEndTest : public entrytest::GageFormTest {
protected:
    GageEndToEndTest() : GageFormTest(1) { ClearSoundRequests(); }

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

// In a working folder as `make run` prepares it, each sound a gage's
// readings ask for is there to be played: the reading out of
// specification, each sample taken and the full subgroup.
TEST_F(GageEndToEndTest, EverySoundOfTheReadingsIsAFileOfTheWorkingFolder)
{
    testing_support::DefaultWorkingFolder work;
    partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [LSL] = 10, [USL] = 14"});
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    for (const char* reading : {"15.000\r\n", "12.345\r\n", "12.345\r\n", "12.345\r\n", "12.345\r\n"})
        m_Gage.Send(reading);
    ASSERT_TRUE(PumpUntil([&] { return !Rows().isEmpty(); })) << qPrintable(Samples(view).join('|'));
    const QString sample = "gagesamp.wav SYNC|NODEFAULT|NOSTOP";
    EXPECT_EQ(SoundRequests(), (QStringList{"gage-oos.wav SYNC", sample, sample, sample, sample, sample,
                                            "gagesgrp.wav SYNC|NODEFAULT|NOSTOP"}));
    EXPECT_EQ(work.MissingSounds(), QStringList{});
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
