// The alarm of a new subgroup on a real Part file: sound, note, log line,
// and the automatic query.
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/FullFolder.h"
#include "tests/entry/alarm/AlarmFixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace alarm_test;

namespace {

// The mean is 8.68 / 5 = 1.736, above the UCLx of 1.6, and the range is 0.10, above the UCLr of
// 0.05. Both limits fail, yet the box and the log line name HiAvg alone.
const QStringList kHigh = {"1.70", "1.80", "1.75", "1.72", "1.71"};
// The mean is 7.56 / 5 = 1.512 and the range 0.03, so the row passes every extended limit the
// fixture sets.
const QStringList kInside = {"1.50", "1.52", "1.51", "1.50", "1.53"};
const QString kLabel = "Please enter a Note for this out-of-control condition.\n( Cannot be Empty )\n\n"
                       "Your Note will be written into the traceability field: \nNote";
const QString kNotification =
    "box: Out Of Control Notification ...: This subgroup is outside the Extended Control Limits,\n\n"
    "because of . . . .  HiAvg";

// A note dialog run that types `text` and presses OK, or Escape when
// `text` is null.
platform::ModalHandler Typing(const QString& text, QStringList* labels = nullptr)
{
    // The text is copied into the handler, but `labels` stays a pointer, so the caller's list has
    // to outlive the dialog run.
    return [text, labels](QDialog& dialog) {
        if (labels)
            *labels << platform::Control<QLabel>(&dialog, 1210)->text();
        // Null, not empty, selects Escape: Typing(QString()) cancels, while Typing("   ") enters
        // the blanks and presses OK.
        if (text.isNull()) {
            dialog.reject();
            return dialog.result();
        }
        platform::Control<QLineEdit>(&dialog, 1211)->setText(text);
        return testing_support::PressAndResult(dialog, platform::kIdOk);
    };
}

class Alarm : public AlarmFixture {};

TEST_F(Alarm, AboveUCLxSoundsAsksForTheNoteWritesItIntoTheRowAndLogsTheLine)
{
    Open();
    QStringList labels;
    // The handler must be queued before Save(), because the dialog runs inside it.
    m_Modals.Then(Typing("Tool worn", &labels));
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHigh), "14:03:00"));
    EXPECT_EQ(platform::SoundRequests(), QStringList{"ooc.wav ASYNC"});
    // Boxes and mail library calls share this list, so equality with the one notification also
    // shows that no error box came up and no mail was tried.
    EXPECT_EQ(m_Calls, QStringList{kNotification});
    EXPECT_EQ(m_Modals.Titles(), QStringList{"Out Of Control Note ..."});
    EXPECT_EQ(labels, QStringList{kLabel});
    // The row starts without a note and gets it after the INSERT, which is why the text is read
    // back from the file and not from the document.
    EXPECT_EQ(Notes(), QStringList{"10/25/2004 14:03:00=Tool worn"});
    EXPECT_EQ(LogBytes(), "10/25/2004,14:03:00,HiAvg,\"PN: P-100\",\"CH: Bore ---- Line 2\",FILE: " +
                              Path("P1").toUtf8() + ",Tool worn\r\n");
}

TEST_F(Alarm, CancelAndBlanksBringTheDialogBackAndAnApostropheIsKept)
{
    Open();
    // Handlers are used up in order, one for each showing of the dialog. Escape, blanks and Escape
    // are each turned down, and the fourth run ends the loop, hence four titles below.
    m_Modals.Then(Typing(QString())).Then(Typing("   ")).Then(Typing(QString())).Then(Typing("Ann's gage"));
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHigh), "14:03:00"));
    EXPECT_EQ(m_Modals.Titles().size(), 4);
    EXPECT_EQ(Notes(), QStringList{"10/25/2004 14:03:00=Ann's gage"});
    EXPECT_TRUE(LogBytes().endsWith(",Ann's gage\r\n"));
}

TEST_F(Alarm, TheNoteLandsInTheRowMovedToTheNextSecond)
{
    Open();
    m_Modals.Then(Typing("first")).Then(Typing("second"));
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHigh), "14:03:00"));
    // A row for 14:03:00 exists by now, so this one is stored at 14:03:01. A note looked up by the
    // composed time would replace "first" and leave the new row without one.
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHigh), "14:03:00"));
    EXPECT_EQ(Notes(), (QStringList{"10/25/2004 14:03:00=first", "10/25/2004 14:03:01=second"}));
    // The log keeps the time as it was composed.
    EXPECT_TRUE(LogBytes().endsWith("\r\n10/25/2004,14:03:00,HiAvg,\"PN: P-100\",\"CH: Bore ---- Line 2\",FILE: " +
                                    Path("P1").toUtf8() + ",second\r\n"));
}

TEST_F(Alarm, UnderDayMonthYearTheNoteFindsItsRowByTheStoredDate)
{
    m_App.m_DateStyle = 1;
    m_App.m_DateFormat = "%d/%m/%Y";
    
    // 5 October; the same digits month first are 10 May.
    partfiles::RunSql(Path("P1.MDB"), {partfiles::SubgroupInsert(kKey, "05/10/2004", "14:03:00", kInside, "A")
                                           .replace(", 'A', 'N')", ", 'A', 7, Null, 'N')")});
    // The planted row has the same time as the one about to be saved, so the date alone tells the
    // two apart.
    Open();
    m_Modals.Then(Typing("Oct 5"));
    // Typed day first, 05/10/2004 is stored as 10/05/2004. Looking the row up by the typed digits
    // would put the note on the 10 May row.
    ASSERT_TRUE(Save(Texts("05/10/2004", "14:03:00", kHigh), "14:03:00"));
    // The rows month first: 10 May untouched, 5 October noted.
    EXPECT_EQ(Notes(), (QStringList{"05/10/2004 14:03:00=", "10/05/2004 14:03:00=Oct 5"}));
}

// A note for a field of 10 characters: the edit takes the first 10 of 30
// typed, and they are stored without a box.
TEST_F(Alarm, TheNoteEditTakesNoMoreThanItsFieldHolds)
{
    m_App.m_SpecialOptions = "OOCLOG";
    Open();
    // The field is named in lower case and still finds Shift. It is set after Open(), which sets
    // up the document.
    m_Doc.m_SpecialInst = "OOCNOTE=[shift]";
    QString shown;
    // The text is sent as single key presses, so the edit's length limit acts on each character as
    // it does for a user. `shown` is taken before OK because the dialog is gone once Save()
    // returns.
    m_Modals.Then([&shown](QDialog& dialog) {
        auto* edit = platform::Control<QLineEdit>(&dialog, 1211);
        edit->setFocus();
        for (const QChar c : QString("Tool worn on the second spindl")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
        shown = edit->text();
        return testing_support::PressAndResult(dialog, platform::kIdOk);
    });
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHigh), "14:03:00"));
    // The tenth character is the blank after "worn". The edit still shows it, but the row and the
    // log line below have the note without it.
    EXPECT_EQ(shown, "Tool worn ");
    EXPECT_EQ(m_Calls, QStringList{kNotification}) << "no box but the notification";
    EXPECT_EQ(Notes("Shift"), QStringList{"10/25/2004 14:03:00=Tool worn"});
    EXPECT_TRUE(LogBytes().endsWith(",Tool worn\r\n")) << LogBytes().toStdString();
}

// One combination of the station's options and the characteristic's special instructions. `note`
// says whether the dialog is expected, and so also whether a handler is queued for it.
struct SwitchCase {
    const char* name;
    const char* options;
    const char* specialInst;
    bool note;
    const char* logTail; // null: no log line
};

class AlarmSwitches : public AlarmFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AlarmSwitches, NoteAndLogLine)
{
    const SwitchCase& c = GetParam();
    // The station's options are set before Open() and the document's instructions after it, so
    // that opening the characteristic can't replace the latter.
    m_App.m_SpecialOptions = c.options;
    Open();
    m_Doc.m_SpecialInst = c.specialInst;
    if (c.note)
        m_Modals.Then(Typing("noted"));
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHigh), "14:03:00"));
    // The sound is expected in every case: the switches govern the note and the log line, not the
    // alarm itself.
    EXPECT_EQ(platform::SoundRequests(), QStringList{"ooc.wav ASYNC"});
    EXPECT_EQ(m_Modals.Titles().size(), c.note ? 1 : 0);
    // Without a note the field stays empty; the "(blank)" of the log line is not written into the
    // row.
    EXPECT_EQ(Notes(), QStringList{QString("10/25/2004 14:03:00=") + (c.note ? "noted" : "")});
    if (c.logTail)
        EXPECT_TRUE(LogBytes().endsWith(c.logTail)) << LogBytes().toStdString();
    else
        EXPECT_EQ(LogBytes(), QByteArray());
}

// OOCNOTE without OOCLOG gives neither dialog nor log line. OOCLOG alone logs "(blank)" without
// asking. With both, the note is asked for, even when the entry is in lower case and stands
// between others.
INSTANTIATE_TEST_SUITE_P(
    Alarm, AlarmSwitches,
    ::testing::Values(SwitchCase{"NoteWithoutOocLogIsNotAsked", "FASTEXIT", "OOCNOTE=[Note]", false, nullptr},
                      SwitchCase{"OocLogWithoutNoteLogsBlank", "ooclog", "", false, ",(blank)\r\n"},
                      SwitchCase{"NoteFieldAsTyped", "OOCLOG", "x,oocnote=[Note],y", true, ",noted\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Alarm, InsideTheLimitsOrWithoutExtendedLimitsNothingHappens)
{
    Open();
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kInside), "14:03:00"));
    // The second save uses samples that would raise the alarm, so its silence comes from this
    // switch and not from the values.
    m_Doc.m_LimitsExtended = false;
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:04:00", kHigh), "14:04:00"));
    EXPECT_EQ(platform::SoundRequests(), QStringList());
    EXPECT_EQ(m_Calls, QStringList());
    EXPECT_EQ(LogBytes(), QByteArray());
}

// A range of 0.10 with the mean 1.50 within the X limits: tested against an
// entered UCLr of 0.05 it is out of control; with the range limits left
// empty nothing is tested but the mean.
TEST_F(Alarm, AnEmptyRangeLimitTestsNoRange)
{
    const QStringList wide = {"1.45", "1.55", "1.50", "1.52", "1.48"};
    // The samples stay the same in both cases and just the range limits change, so a difference in
    // sound can come from the range test alone.
    const struct {
        std::optional<double> uclr, lclr;
        QStringList sounds;
    } cases[] = {
        {0.05, 0.0, {"ooc.wav ASYNC"}},
        {std::nullopt, std::nullopt, {}},
    };
    Open();
    // Without an OOCNOTE entry the first case raises its alarm without opening a note dialog, for
    // which no handler is queued.
    m_Doc.m_SpecialInst.clear();
    int minute = 3;
    for (const auto& c : cases) {
        m_Doc.m_UCLr = c.uclr;
        m_Doc.m_LCLr = c.lclr;
        // Sound requests pile up across saves. Without this the second case would still see the
        // sound of the first.
        platform::ClearSoundRequests();
        // Each case gets its own minute, 14:03:00 and then 14:04:00, so neither row is moved to a
        // later second.
        const QString time = QString::asprintf("14:%02d:00", minute++);
        ASSERT_TRUE(Save(Texts("10/25/2004", time, wide), time));
        EXPECT_EQ(platform::SoundRequests(), c.sounds) << c.uclr.has_value();
    }
}

TEST_F(Alarm, ALogThatCannotBeOpenedShowsItsCauseAndTheSaveGoesOn)
{
    // The folder "gone" is never made, which leads to cause 3. The box speaks of ooclog.txt
    // although the option names line2.txt.
    m_App.m_SpecialOptions = "OOCLOG=" + m_Dir.path() + "/gone/line2.txt";
    Open();
    m_Modals.Then(Typing("noted"));
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHigh), "14:03:00"));
    EXPECT_EQ(m_Calls, (QStringList{kNotification,
                                    "box: Quorin: The ooclog.txt file could not be created, error code #3."}));
    EXPECT_TRUE(m_QueryLoaded);
}

// The log's disk is full: the box says so in words, and the save goes on.
TEST_F(Alarm, ALogOnAFullDiskSaysDiskFullAndTheSaveGoesOn)
{
    testing_support::ScopedFullFolder full;
    // Without a file system of its own, filling the folder would fill the disk the tests run on,
    // so the test stops here.
    ASSERT_TRUE(full.IsMounted()) << "no file system of its own could be mounted";
    ASSERT_TRUE(full.Fill());
    // The full folder is given as the log's path and nothing else, so the INSERT and the note
    // still have room.
    m_App.m_SpecialOptions = "OOCLOG=" + full.FilePath("line2.txt");
    Open();
    m_Modals.Then(Typing("noted"));
    ASSERT_TRUE(Save(Texts("10/25/2004", "14:03:00", kHigh), "14:03:00"));
    EXPECT_EQ(m_Calls, (QStringList{kNotification, "box: Quorin: The ooclog.txt file could not be created, error code "
                                                   "#13.\n\n Disk Full."}));
    EXPECT_TRUE(m_QueryLoaded);
}

// One AUTOQUERY instruction with the new subgroup's Shift and Batch. A null `query` means the
// document must keep the selection it had, and then `title` and `loadedTimes` are not looked at.
struct QueryCase {
    const char* name;
    const char* specialInst;
    QString shift;
    QString batch;
    const char* query;  // null: no automatic query
    const char* title;
    QStringList loadedTimes;
};

class AutoQuery : public AlarmFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(AutoQuery, SelectionOfTheNewSubgroupsValue)
{
    const QueryCase& c = GetParam();
    m_App.m_DateStyle = 1;
    m_App.m_DateFormat = "%d/%m/%Y";
    
    // The 24 October row shares Shift A'B and Batch 12.5 with the new subgroup of the matching
    // cases, the 25 October row shares its date. Each query therefore has to load a different
    // pair.
    partfiles::RunSql(Path("P1.MDB"),
                      {"INSERT INTO [" + kKey + "] VALUES (#10/24/2004#, #09:00:00#, 1.5, 1.5, 1.5, 1.5, 1.5, "
                                                "'A''B', 12.5, Null, 'N')",
                       "INSERT INTO [" + kKey + "] VALUES (#10/25/2004#, #09:00:00#, 1.5, 1.5, 1.5, 1.5, 1.5, "
                                                "'C', 3, Null, 'N')"});
    Open();
    m_Doc.m_SpecialInst = c.specialInst;
    m_Doc.m_LimitsExtended = false;
    // All three are switched on so that a query has something to clear. The OR further down is
    // false when every one of them is off.
    m_Doc.m_SelMostRecent = m_Doc.m_SelToday = m_Doc.m_SelThisWeek = true;
    // "before" marks the old query and title, so a case without a query shows that both were left
    // alone.
    m_Doc.m_Query = "before";
    m_Doc.m_SelectionTitle = "before";
    ASSERT_TRUE(Save(Texts("25/10/2004", "14:03:00", kInside, c.shift, c.batch), "14:03:00"));
    EXPECT_TRUE(m_QueryLoaded);
    EXPECT_EQ(m_Doc.m_Query, c.query ? c.query : "before");
    EXPECT_EQ(m_Doc.m_SelectionTitle, c.query ? c.title : "before");
    EXPECT_EQ(m_Doc.m_SelUserQuery, c.query != nullptr);
    EXPECT_EQ(m_Doc.m_SelMostRecent || m_Doc.m_SelToday || m_Doc.m_SelThisWeek, c.query == nullptr);
    if (c.query) {
        // The condition goes in unchanged, and the statement sorts newest first. The loaded
        // subgroups compared below run the other way, oldest first.
        EXPECT_EQ(m_Doc.m_DataSQL, QString("SELECT * FROM [Bore ---- Line 2]  WHERE ( %1 ) ORDER BY [Date] DESC,"
                                           "[Time] DESC ; ").arg(QString(c.query)));
        QStringList times;
        for (int i = 0; i < m_Doc.m_NumSgs; ++i)
            times << m_Doc.SgText(i, 0) + " " + m_Doc.SgText(i, 1);
        EXPECT_EQ(times, c.loadedTimes);
    }
}

// The condition takes the value in SQL form: +0012.50 becomes 12.5, A'B gets its apostrophe
// doubled, and 25/10/2004 turns month first. The title keeps the text as typed. An unknown field,
// an empty number, empty brackets or a missing bracket leaves the selection as it was.
INSTANTIATE_TEST_SUITE_P(
    Alarm, AutoQuery,
    ::testing::Values(
        QueryCase{"Number", "AUTOQUERY=[batch]", "A", "+0012.50", "[BATCH] = 12.5", "Auto Query: +0012.50",
                  {"24/10/2004 09:00:00", "25/10/2004 14:03:00"}},
        QueryCase{"TextWithApostrophe", "autoquery=[Shift]", "A'B", "1", "[SHIFT] = 'A''B'", "Auto Query: A'B",
                  {"24/10/2004 09:00:00", "25/10/2004 14:03:00"}},
        QueryCase{"DateMonthFirst", "AUTOQUERY=[Date]", "A", "1", "[DATE] = #10/25/2004#",
                  "Auto Query: 25/10/2004", {"25/10/2004 09:00:00", "25/10/2004 14:03:00"}},
        QueryCase{"MissingField", "AUTOQUERY=[Lot]", "A", "1", nullptr, nullptr, {}},
        QueryCase{"EmptyNumber", "AUTOQUERY=[Batch]", "A", "", nullptr, nullptr, {}},
        QueryCase{"EmptyBrackets", "AUTOQUERY=[]", "A", "1", nullptr, nullptr, {}},
        QueryCase{"NoClosingBracket", "AUTOQUERY=[Batch", "A", "1", nullptr, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
