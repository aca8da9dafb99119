// The gage text file FILEDATA.TXT filling the entry form of a characteristic
// read from a real Part file: what its table holds afterwards, the boxes,
// and the lines that wait in the file.
#include "entry/gage/CommManagerDlg.h"
#include "entry/gage/FileDataReader.h"
#include "platform/sound/Sound.h"
#include "platform/ui/AppWindow.h"
#include "tests/app/entry_view/GageFormFixture.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/QueuedKeys.h"

#include <QFile>
#include <QMdiSubWindow>

#include <functional>

using namespace platform;

namespace {

class GageFileDataTest : public entrytest::GageFormTest {
protected:
    explicit GageFileDataTest(const QList<partfiles::Field>& fields = {{"Shift", "text", "3,IR"}}, int sgSize = 5)
        : GageFormTest(7, fields, sgSize)
    {
        m_App.m_WorkingFolder = m_Dir.path();
        m_App.m_SpecialOptions = "FILETIMER=ON";
        // The station overview's timer may tick during a long run: no log.
        m_App.m_KenoviewMode = "DISABLED";
    }

    void WriteFileData(const QByteArray& bytes)
    {
        QFile file(m_Dir.filePath("FILEDATA.TXT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write(bytes);
    }

    QString Status() const { return m_Frame.MessageText(); }

    // One poll of the main frame's timer, two seconds after the last.
    void Tick()
    {
        m_Clock.Advance(2000);
        m_App.m_CommManager.CommProcess(7, {});
    }

    // The samples of every stored row, oldest first, as numbers.
    QList<double> StoredSamples(int sgSize = 5) const
    {
        QList<double> samples;
        for (const QString& row : Rows()) {
            const QStringList fields = row.split(' ');
            for (int i = 2; i < 2 + sgSize && i < fields.size(); ++i)
                samples << fields[i].toDouble();
        }
        return samples;
    }
};

TEST_F(GageFileDataTest, AReadingThatCannotBeStoredIsRefusedWithABoxAndTheLinesAfterItAreTaken)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    WriteFileData("1.1\r\n1e999\r\n##Shift##abcdefgh##\r\n1.2\r\n##Shift##B1##\r\n1.3\r\n1.4\r\n1.5\r\n");
    m_Prompts.Answer({IDOK, IDOK});
    Tick();
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{"Gage sample: 1e999 NOT used!\nIts value is not a number that can be stored.",
                                              "Gage sample: ##Shift##abcdefgh## NOT used!\nThe field 'Shift' holds at "
                                              "most 3 characters."}));
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 08:00:00 1.1 1.2 1.3 1.4 1.5 B1 N"});
    EXPECT_EQ(Samples(view), QStringList(5, ""));
    EXPECT_EQ(m_App.m_FileDataLine, 8);
}

// A subgroup whose save is refused stays in the form; the lines after it
// wait in the file, without a box, until the user has saved it.
TEST_F(GageFileDataTest, AfterARefusedSaveTheLinesWaitInTheFileUntilTheFormIsSaved)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    view->FieldEdit(1)->SetWindowText("25:99");
    WriteFileData("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
    m_Prompts.Answer(IDOK);
    for (int i = 0; i < 3; ++i)
        Tick();
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Unable to save this Subgroup...");
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(Samples(view), (QStringList{" 1.000", " 2.000", " 3.000", " 4.000", " 5.000"}));
    EXPECT_EQ(m_App.m_FileDataLine, 5);

    view->FieldEdit(1)->SetWindowText("08:00:00");
    view->OnSaveAndNew();
    Tick();
    EXPECT_EQ(StoredSamples(), (QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(Samples(view), QStringList(5, ""));
}

// A line is a reading only when it begins with a number: any other is
// unreasonable, with its sound, and nothing is stored. A file written in
// UTF-16 with its byte-order mark is read as the text it holds.
TEST_F(GageFileDataTest, ALineThatDoesNotBeginWithANumberIsUnreasonableAndUtf16IsReadAsText)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    WriteFileData("1.5\r\n");
    Tick();
    const QByteArray lines[] = {QByteArray("\0" "13.5", 5), "\x01\x02\x1b[31m108", "\x01\x02" "109\x7f",
                                "\xff\xfe" "1", "x12", "nan", "#5", "- ", ".", "+ -.", "-    ", "-\t3"};
    for (const QByteArray& line : lines) {
        SCOPED_TRACE(line.toPercentEncoding().toStdString());
        platform::ClearSoundRequests();
        WriteFileData(line + "\r\n");
        Tick();
        EXPECT_EQ(platform::SoundRequests(), QStringList{"unreas.wav ASYNC"});
        EXPECT_EQ(Status(), "For Help, press F1   Last Gage Error: Sample was unreasonable.");
        EXPECT_EQ(Samples(view), (QStringList{" 1.500", "", "", "", ""}));
    }
    EXPECT_EQ(Rows(), QStringList());

    QFile::remove(m_Dir.filePath("FILEDATA.TXT"));
    QByteArray utf16("\xFF\xFE");
    for (int i = 1; i <= 9; ++i) {
        const QString line = QString::number(300.5 + i) + "\r\n";
        utf16.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    }
    WriteFileData(utf16);
    Tick();
    EXPECT_EQ(StoredSamples(), (QList<double>{1.5, 301.5, 302.5, 303.5, 304.5, 305.5, 306.5, 307.5, 308.5, 309.5}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// While the form browses a stored subgroup the lines wait in the file (the
// status bar says so once) and are stored, in order, once it is in New mode.
TEST_F(GageFileDataTest, LinesWaitWhileTheFormBrowsesAndAreStoredOnceItIsInNewMode)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    WriteFileData("1\r\n2\r\n3\r\n4\r\n5\r\n");
    Tick();
    view->CancelEdit();
    ASSERT_FALSE(view->m_bNewSubgroup);
    WriteFileData("6\r\n7\r\n8\r\n9\r\n10\r\n");
    Tick();
    EXPECT_EQ(Status(), "For Help, press F1   FILEDATA.TXT waits: no entry window of port 7 is in New mode.");
    platform::SetStatusText("For Help, press F1");
    Tick();
    Tick();
    EXPECT_EQ(Status(), "For Help, press F1");
    EXPECT_EQ(StoredSamples(), (QList<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m_App.m_FileDataLine, 5);

    view->OnSaveAndNew();
    ASSERT_TRUE(view->m_bNewSubgroup);
    Tick();
    EXPECT_EQ(StoredSamples(), (QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

// Under a HOT option only the active entry window takes a reading: while
// another window is active the lines wait in the file, and they are stored
// once the form is active again.
TEST_F(GageFileDataTest, UnderAHotOptionTheLinesWaitWhileTheFormIsNotTheActiveWindow)
{
    m_App.m_SpecialOptions = "FILETIMER=ON,HOTCOM1";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    OpenChart(view->m_pQuorinDoc);
    Settle();
    ASSERT_FALSE(view->m_bActive);
    WriteFileData("1\r\n2\r\n3\r\n4\r\n5\r\n");
    Tick();
    Tick();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
    EXPECT_EQ(Status(), "For Help, press F1   FILEDATA.TXT waits: no entry window of port 7 is in New mode.");
    EXPECT_EQ(Samples(view), QStringList(5, ""));

    auto* child = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    child->mdiArea()->setActiveSubWindow(child);
    Settle();
    Tick();
    EXPECT_EQ(StoredSamples(), (QList<double>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// A line for a gage whose form is not open is refused with a box that names
// it; the lines after it are taken in their order.
TEST_F(GageFileDataTest, ALineNoOpenFormTakesIsRefusedWithABoxNamingIt)
{
    partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [Gage-ID] = 'A1', [Gage-IDPos] = 1, "
                               "[Gage-SPos] = 4"});
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    WriteFileData("A1 1.1\r\nA1 1.2\r\nB2 9.9\r\nA1 1.3\r\nA1 1.4\r\nA1 1.5\r\n");
    m_Prompts.Answer(IDOK);
    Tick();
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Gage sample: B2 9.9 NOT used!\nNo entry window in New mode takes this line of FILEDATA.TXT.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
    Tick();
    EXPECT_EQ(StoredSamples(), (QList<double>{1.1, 1.2, 1.3, 1.4, 1.5}));
    EXPECT_EQ(m_App.m_FileDataLine, 6);
}

// A subgroup held in the form after a refused save and then saved by hand
// marks its lines taken: the next start, after a kill, goes on after them.
TEST_F(GageFileDataTest, AHeldSubgroupSavedByHandMarksItsLinesTakenForTheNextStart)
{
    m_App.m_SpecialOptions = "FILETIMER=ON,FILEDATADONE=DELETE";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    view->FieldEdit(1)->SetWindowText("25:99");
    WriteFileData("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    m_Prompts.Answer(IDOK);
    Tick();
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    view->FieldEdit(1)->SetWindowText("08:00:00");
    view->OnSaveAndNew();
    EXPECT_EQ(StoredSamples(), (QList<double>{1, 2, 3, 4, 5}));

    // What a start after a kill here takes first.
    gage::FileDataReader restarted;
    restarted.BeginTick(m_Dir.filePath("FILEDATA.TXT").toStdString(), m_Dir.filePath("FILEDATA.TAKING").toStdString(),
                        true);
    EXPECT_EQ(restarted.NextLine(), "6");
}

class GageFileDataBulkTest : public GageFileDataTest {
protected:
    static constexpr int kSgSize = 25;
    GageFileDataBulkTest() : GageFileDataTest(partfiles::kShiftOnly, kSgSize) {}
};

// 10,000 lines appended at once, every subgroup at the same second of the
// clock: each reading is stored once, in order.
TEST_F(GageFileDataBulkTest, TenThousandLinesAppendedAtOnceAreEachStoredOnceInOrder)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QByteArray bytes;
    QList<double> expected;
    for (int i = 1; i <= 10000; ++i) {
        bytes += QByteArray::number(i) + "\r\n";
        expected << i;
    }
    WriteFileData(bytes);
    for (int tick = 0; tick < 20 && m_App.m_FileDataLine < 10000; ++tick)
        Tick();
    EXPECT_EQ(m_App.m_FileDataLine, 10000);
    EXPECT_EQ(StoredSamples(kSgSize), expected);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

// Ticks of the timer that come while a poll takes its readings are dropped
// whole: one poll takes at most its bound of the file, and every reading
// is stored once, in order.
TEST_F(GageFileDataBulkTest, APollTakesAtMostItsBoundEvenWhenTicksComeDuringIt)
{
    partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [Max Gage Rec Len] = 0"});
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QByteArray bytes;
    QList<double> expected;
    constexpr int kLineBytes = 180;
    for (int i = 1; i <= 800; ++i) {
        bytes += QByteArray::number(i).leftJustified(kLineBytes - 2, ' ') + "\r\n";
        expected << i;
    }
    ASSERT_EQ(bytes.size(), 144000);
    WriteFileData(bytes);
    int nested = 0;
    for (int i = 0; i < 50; ++i)
        QMetaObject::invokeMethod(
            qApp, [&] { ++nested, m_App.m_CommManager.CommProcess(7, {}); }, Qt::QueuedConnection);
    Tick();
    EXPECT_GT(nested, 0);
    EXPECT_GT(m_App.m_FileDataLine, 0);
    EXPECT_LE(m_App.m_FileDataLine, int(gage::FileDataReader::kPieceBytes / kLineBytes));
    for (int tick = 0; tick < 30 && m_App.m_FileDataLine < 800; ++tick)
        Tick();
    EXPECT_EQ(StoredSamples(kSgSize), expected);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

// Ctrl+O pressed while a long backlog is being taken: the key waits while
// the poll runs and is served as soon as it returns, so the Open dialog
// comes after at most one poll's bound of readings, not after the whole
// backlog; ticks that come during the poll take nothing more. Every reading
// is stored once, in order, and the key never reaches a sample.
TEST_F(GageFileDataBulkTest, CtrlOPressedDuringABacklogOpensTheDialogWithinOnePoll)
{
    partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [Max Gage Rec Len] = 0"});
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    constexpr int kLineBytes = 72; // 70 characters and the line end
    constexpr int kLines = 2000;
    QByteArray bytes;
    QList<double> expected;
    for (int i = 1; i <= kLines; ++i) {
        bytes += QByteArray::number(i).leftJustified(kLineBytes - 2, ' ') + "\r\n";
        expected << i;
    }
    ASSERT_EQ(bytes.size(), 144000);
    WriteFileData(bytes);

    bool keyDuringPoll = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            keyDuringPoll = m_App.m_CommManager.m_Busy;
            testing_support::QueueKey(m_Frame.windowHandle(), Qt::Key_O, Qt::ControlModifier);
        },
        Qt::QueuedConnection);
    // The frame's timer ticking at every pause of the poll, as over a long one.
    int ticksDuringPoll = 0;
    std::function<void()> tickDuringPoll = [&] {
        if (!m_App.m_CommManager.m_Busy || ++ticksDuringPoll > 100)
            return;
        m_Frame.StationTimer();
        QMetaObject::invokeMethod(qApp, tickDuringPoll, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, tickDuringPoll, Qt::QueuedConnection);
    qsizetype storedAtDialog = -1;
    m_Modals.Then([&](QDialog& d) {
        storedAtDialog = StoredSamples(kSgSize).size();
        EXPECT_EQ(d.windowTitle(), "Select the Part File that you wish to Open ...");
        return testing_support::PressAndResult(d, 2);
    });
    m_Clock.Advance(2000);
    m_Frame.StationTimer();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return m_Modals.Pending() == 0; }, 5000));
    EXPECT_TRUE(keyDuringPoll);
    EXPECT_GT(ticksDuringPoll, 1);
    EXPECT_GT(storedAtDialog, 0);
    EXPECT_LE(storedAtDialog, qsizetype(gage::FileDataReader::kPieceBytes / kLineBytes));

    for (int tick = 0; tick < 30 && m_App.m_FileDataLine < kLines; ++tick) {
        m_Clock.Advance(2000);
        m_Frame.StationTimer();
    }
    EXPECT_EQ(StoredSamples(kSgSize), expected);
    EXPECT_EQ(Samples(view), QStringList(5, ""));
    EXPECT_EQ(m_Modals.Titles(), QStringList{"Select the Part File that you wish to Open ..."});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

} // namespace
