// The Global Preferences command in a working folder with its GLOBAL$$.QDZ,
// SCOPETAB.TXT and shared station log: the gates, Cancel, what a save
// writes where, the station log's entries and the folder step.
#include "document/QuorinDoc.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/prefs/CGlobPrf1.h"
#include "setup/prefs/CGlobPrf2.h"
#include "setup/prefs/CGlobPrf3.h"
#include "setup/prefs/CGlobPrf4.h"
#include "setup/prefs/CGlobPrf5.h"
#include "setup/prefs/GlobalPrefEditor.h"
#include "setup/prefs/GlobalPrefSheet.h"
#include "setup/station/AppScopeTab.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/GlobalFixture.h"
#include "tests/support/ScriptedModals.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::PressAndResult;

namespace {

const QString kStarted = "01/02/2004 07:30:00";
const QString kNow = "10/25/2004 08:00:00"; // the manual clock's time

QLineEdit* Edit(const QWidget* sheet, int id) { return Control<QLineEdit>(sheet, id); }
QAbstractButton* Button(const QWidget* sheet, int id) { return Control<QAbstractButton>(sheet, id); }

class GlobalPrefEditorTest : public global_test::GlobalFixture {
protected:
    GlobalPrefEditorTest()
    {
        CopyDefaultGlobal();
        CQuorinDoc doc;
        EXPECT_TRUE(doc.ReadGlobalPreferences());
        m_LogFolder = m_Dir.filePath("log");
        QDir().mkpath(m_LogFolder);
        m_Home = QDir::currentPath();
    }
    ~GlobalPrefEditorTest() override { QDir::setCurrent(m_Home); }

    // This station in `mode` as Grinding, with its line in the station log
    // beside another station's when it takes part.
    void StartStation(const QString& mode)
    {
        Write("SCOPETAB.TXT", mode + "\r\nGrinding\r\n" + m_LogFolder + "\r\n30\r\n(none)\r\n(none)\r\n(none)\r\n"
                                  "(none)\r\n(none)\r\n");
        ASSERT_TRUE(LoadScopeTab(m_App));
        QString log = OtherStation();
        if (mode != "DISABLED") {
            m_App.m_StartTime = kStarted;
            log += Line("Grinding", mode == "ENABLED" ? "Running" : "Manager", kStarted);
        }
        Write("log/DududLog.txt", log);
    }

    QString OtherStation() const { return Line("Press", "Running", "01/01/2004 06:00:00"); }
    QString Line(const QString& node, const QString& state, const QString& time) const
    {
        return "\"" + node + "\"," + state + "," + time + "," + m_Dir.path() + "\r\n";
    }

    void Write(const QString& name, const QString& text) const
    {
        QFile file(m_Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(m_Dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The three files of the working folder, byte for byte.
    QList<QByteArray> Files() const { return {Read("GLOBAL$$.QDZ"), Read("SCOPETAB.TXT"), Read("log/DududLog.txt")}; }

    // Runs the command; `work` gets the sheet on screen.
    void Run(std::function<int(CQDZPropertySheet&)> work)
    {
        m_Modals.Then([work](QDialog& d) { return work(static_cast<CQDZPropertySheet&>(d)); });
        RunGlobalPreferences(m_App, m_Frame);
        EXPECT_EQ(m_Modals.Pending(), 0);
    }
    // Runs the command with `change` made on page `page`, then OK.
    void Save(int page, std::function<void(CQDZPropertySheet&)> change)
    {
        Run([page, change](CQDZPropertySheet& s) {
            EXPECT_TRUE(s.SetActivePage(page));
            change(s);
            return PressAndResult(s, kIdOk);
        });
    }

    QStringList OptionColumns() const
    {
        const QList<QStringList> rows = Rows("SELECT [Special Options], [System Options] FROM [Global Preferences]");
        return rows.value(0);
    }

    testing_support::FrameStandIn m_Frame;
    testing_support::ScriptedModals m_Modals;
    ScopedManualClock m_Clock;
    QString m_LogFolder;
    QString m_Home;
};

TEST_F(GlobalPrefEditorTest, ARefusedViewShowsNothingAndWritesNothing)
{
    StartStation("ENABLED");
    const QList<QByteArray> before = Files();
    m_Frame.m_GateAllows = false;
    RunGlobalPreferences(m_App, m_Frame);
    EXPECT_EQ(m_Frame.m_GateAsked, QList<int>({1}));
    EXPECT_TRUE(m_Modals.Titles().isEmpty());
    EXPECT_EQ(Files(), before);
}

// Cancel, or a refusal of the gate for saving, loses every change: the files
// and the application keep what they held, and the current directory stays.
TEST_F(GlobalPrefEditorTest, CancelOrARefusedSaveLeavesEverything)
{
    StartStation("ENABLED");
    QDir(m_Dir.path()).mkdir("data");
    m_App.m_SpecialOptions = "FOLDER=" + m_Dir.filePath("data") + ", ";
    const QList<QByteArray> before = Files();
    for (const bool refuseSave : {false, true}) {
        SCOPED_TRACE(refuseSave);
        m_Frame.m_GateAllows = true;
        m_Frame.m_GateAsked.clear();
        Run([this, refuseSave](CQDZPropertySheet& s) {
            EXPECT_EQ(s.windowTitle(), "Global Preferences");
            EXPECT_EQ(s.PageCount(), 5);
            EXPECT_TRUE(s.OkButton()->isVisible());
            EXPECT_TRUE(s.OkButton()->isEnabled());
            Edit(&s, CGlobPrf1::kReportTitleId)->setText("Changed");
            s.SetActivePage(kStationPage);
            Button(&s, CGlobPrf5::kFirstStationModeId + 2)->click();
            m_Frame.m_GateAllows = !refuseSave;
            return PressAndResult(s, refuseSave ? kIdOk : kIdCancel);
        });
        EXPECT_EQ(m_Frame.m_GateAsked, refuseSave ? QList<int>({1, 2}) : QList<int>({1}));
        EXPECT_EQ(Files(), before);
        EXPECT_EQ(m_App.m_ReportTitle, "Initialized");
        EXPECT_EQ(m_App.m_KenoviewMode, "ENABLED");
        EXPECT_EQ(QDir::currentPath(), m_Home);
    }
}

TEST_F(GlobalPrefEditorTest, ASaveWritesTheRowTheStationAndTheSharedState)
{
    StartStation("DISABLED");
    m_App.m_SpecialOptions = "MEDIAN=1, //SS=fastexit";
    Save(kEntryPage, [](CQDZPropertySheet& s) {
        Button(&s, CGlobPrf2::kEnterAsTabId)->click();
        s.SetActivePage(kGraphsPage);
        Button(&s, CGlobPrf3::kFirstVariableChartId + 2)->click();
        s.SetActivePage(kGeneralPage);
        Edit(&s, CGlobPrf1::kReportTitleId)->setText("Plant 2");
    });
    const QString rebuilt = "SGENTER=TAB, TRACEPLACES=2, XBARS=1, //SS=fastexit";
    EXPECT_EQ(m_App.m_SpecialOptions, rebuilt);
    EXPECT_FALSE(m_App.m_MedianMode);
    EXPECT_EQ(OptionColumns(), QStringList({rebuilt, rebuilt}));
    EXPECT_EQ(Rows("SELECT [Report Title] FROM [Global Preferences]"), QList<QStringList>({{"Plant 2"}}));
    EXPECT_EQ(Read("SCOPETAB.TXT"), "DISABLED\r\nGrinding\r\n" + m_LogFolder.toUtf8() +
                                        "\r\n30\r\n(none)\r\n(none)\r\n(none)\r\n(none)\r\n(none)\r\n");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    // The next opening shows what was saved, read back as start-up reads it.
    CQuorinDoc doc;
    ASSERT_TRUE(doc.ReadGlobalPreferences());
    Run([](CQDZPropertySheet& s) {
        EXPECT_EQ(Edit(&s, CGlobPrf1::kReportTitleId)->text(), "Plant 2");
        s.SetActivePage(kEntryPage);
        s.SetActivePage(kGraphsPage);
        EXPECT_TRUE(Button(&s, CGlobPrf2::kEnterAsTabId)->isChecked());
        EXPECT_TRUE(Button(&s, CGlobPrf3::kFirstVariableChartId + 2)->isChecked());
        return PressAndResult(s, kIdCancel);
    });
}

// The special options outgrow the older 255-character column: the whole
// text comes back from the column read last.
TEST_F(GlobalPrefEditorTest, ALongTextComesBackWhole)
{
    StartStation("DISABLED");
    const QString free = QString(280, 'x');
    Save(kInputPage, [&free](CQDZPropertySheet& s) {
        Control<MultiLineEdit>(&s, CGlobPrf4::kExtraOptionsId)->SetText(free);
    });
    // The shipped file's SGENTER=TAB stays with the text.
    const QString rebuilt = "SGENTER=TAB, TRACEPLACES=2, //SS=" + free;
    ASSERT_EQ(rebuilt.size(), 313);
    EXPECT_EQ(OptionColumns(), QStringList({rebuilt.left(255), rebuilt}));
    m_App.m_SpecialOptions.clear();
    CQuorinDoc doc;
    ASSERT_TRUE(doc.ReadGlobalPreferences());
    EXPECT_EQ(m_App.m_SpecialOptions, rebuilt);
}

// "Disable Kenoview Functions" with every field empty: SCOPETAB.TXT keeps
// its nine lines with the substitutes, which the page then shows, but for
// the location and the drive table: their "(none)" reads back as empty.
TEST_F(GlobalPrefEditorTest, EmptyStationValuesAreWrittenAsTheirSubstitutes)
{
    StartStation("DISABLED");
    Save(kStationPage, [](CQDZPropertySheet& s) {
        for (int id : {CGlobPrf5::kNodeId, CGlobPrf5::kLogLocationId, CGlobPrf5::kRefreshSecondsId,
                       CGlobPrf5::kSmtpServerId, CGlobPrf5::kMailFromId, CGlobPrf5::kMailToId, CGlobPrf5::kMailCcId})
            Edit(&s, id)->clear();
        Control<MultiLineEdit>(&s, CGlobPrf5::kDriveTableId)->SetText("");
    });
    EXPECT_EQ(Read("SCOPETAB.TXT"),
              "DISABLED\r\n(none)\r\n(none)\r\n99\r\n(none)\r\n(none)\r\n(none)\r\n(none)\r\n(none)\r\n");
    Run([](CQDZPropertySheet& s) {
        s.SetActivePage(kStationPage);
        QStringList shown;
        for (int id : {CGlobPrf5::kNodeId, CGlobPrf5::kLogLocationId, CGlobPrf5::kRefreshSecondsId,
                       CGlobPrf5::kSmtpServerId, CGlobPrf5::kMailCcId})
            shown << Edit(&s, id)->text();
        EXPECT_EQ(shown, QStringList({"(none)", "", "99", "(none)", "(none)"}));
        EXPECT_EQ(Control<MultiLineEdit>(&s, CGlobPrf5::kDriveTableId)->Text(), "");
        EXPECT_TRUE(Button(&s, CGlobPrf5::kFirstStationModeId + 2)->isChecked());
        return PressAndResult(s, kIdCancel);
    });
}

struct Transition {
    const char* from;
    int to;             // 0 enabled, 1 manager, 2 disabled
    const char* nodeId; // as typed
    // The station's part of the log after the other station's line.
    QStringList lines;
    QString startTime;
};

// The station log after the mode or the Node ID changed: logging off blanks
// the station's line, logging on writes it with the start time (and drops
// the blank lines, so a renamed station's old line is gone).
TEST_F(GlobalPrefEditorTest, TheStationLogFollowsTheModeAndTheNodeId)
{
    const QString wf = m_Dir.path();
    const auto line = [&](const char* node, const char* state, const QString& time) {
        return QString("\"%1\",%2,%3,%4").arg(node, state, time, wf);
    };
    const Transition cases[] = {
        {"DISABLED", 0, "Grinding", {line("Grinding", "Running", kNow)}, kNow},
        {"ENABLED", 1, "Grinding", {" "}, kStarted},
        {"MANAGER", 0, "Grinding", {line("Grinding", "Running", kStarted)}, kStarted},
        {"ENABLED", 2, "Grinding", {" "}, kStarted},
        {"MANAGER", 2, "Grinding", {" "}, kStarted},
        {"DISABLED", 1, "Grinding", {}, "NEVER"},
        {"ENABLED", 0, "Grinding", {line("Grinding", "Running", kStarted)}, kStarted},
        {"ENABLED", 0, " Lathe ", {line("Lathe", "Running", kNow)}, kNow},
        {"MANAGER", 1, "Lathe", {line("Lathe", "Manager", kNow)}, kNow},
    };
    for (const Transition& c : cases) {
        SCOPED_TRACE(QString("%1 to %2, %3").arg(c.from).arg(c.to).arg(c.nodeId).toStdString());
        m_App.m_StartTime = "NEVER";
        StartStation(c.from);
        Save(kStationPage, [&c](CQDZPropertySheet& s) {
            Button(&s, CGlobPrf5::kFirstStationModeId + c.to)->click();
            Edit(&s, CGlobPrf5::kNodeId)->setText(c.nodeId);
        });
        const QStringList expected = QStringList({line("Press", "Running", "01/01/2004 06:00:00")}) + c.lines;
        EXPECT_EQ(QString::fromUtf8(Read("log/DududLog.txt")), expected.join("\r\n") + "\r\n");
        EXPECT_EQ(m_App.m_StartTime, c.startTime);
        const QString node = QString(c.nodeId).trimmed();
        EXPECT_EQ(m_App.m_NodeId, node);
        EXPECT_EQ(m_App.m_StationFile, node + ".txt");
        EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    }
    // A station logging on under a new Node ID starts with an empty station file.
    EXPECT_EQ(Read("log/Lathe.txt"), "\r\n");
}

TEST_F(GlobalPrefEditorTest, AnEnabledStationWithoutNodeIdIsRefused)
{
    StartStation("DISABLED");
    const QList<QByteArray> before = Files();
    m_Prompts.Answer(IDOK);
    Run([](CQDZPropertySheet& s) {
        s.SetActivePage(kStationPage);
        Button(&s, CGlobPrf5::kFirstStationModeId)->click();
        Edit(&s, CGlobPrf5::kNodeId)->clear();
        s.OkButton()->click();
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(s.GetActiveIndex(), kStationPage);
        return PressAndResult(s, kIdCancel);
    });
    EXPECT_EQ(m_Prompts.Texts(), QStringList({"Please enter a Node ID (Station Name) for this station."}));
    EXPECT_EQ(Files(), before);
}

// The tests of the free text show their boxes in order before the save,
// which then goes on; the blow-ups only announce themselves.
TEST_F(GlobalPrefEditorTest, DebugWordsShowTheirBoxesAndTheSaveGoesOn)
{
    StartStation("DISABLED");
    m_Prompts.Answer({IDYES, IDOK, IDOK, IDOK});
    Save(kInputPage, [](CQDZPropertySheet& s) {
        Control<MultiLineEdit>(&s, CGlobPrf4::kExtraOptionsId)->SetText("ERR:STRINGTEST ERR:BLOWUP BOOL:TEST");
    });
    EXPECT_EQ(m_Prompts.Texts(), QStringList({"Click YES or NO", "return value (BOOL) = 6", "About to try a BLOW-UP!",
                                              "About to try a Mid String BLOW-UP!"}));
    EXPECT_EQ(OptionColumns().value(1), "SGENTER=TAB, TRACEPLACES=2, //SS=ERR:STRINGTEST ERR:BLOWUP BOOL:TEST");
}

// FOLDER= is applied after the save as at start-up: a folder that exists
// becomes current, a missing one is named after everything was written.
TEST_F(GlobalPrefEditorTest, TheFolderStepFollowsTheSave)
{
    StartStation("DISABLED");
    const QString data = QDir(m_Dir.path()).filePath("data");
    QDir().mkpath(data);
    Save(kGeneralPage, [&data](CQDZPropertySheet& s) { Edit(&s, CGlobPrf1::kDataFolderId)->setText(data); });
    EXPECT_EQ(QDir::currentPath(), data);
    EXPECT_EQ(m_App.m_DataFolder, data);

    QDir::setCurrent(m_Home);
    const QString missing = QDir(m_Dir.path()).filePath("gone");
    m_Prompts.Answer(IDOK);
    Save(kGeneralPage, [&missing](CQDZPropertySheet& s) { Edit(&s, CGlobPrf1::kDataFolderId)->setText(missing); });
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "WARNING. FOLDER=" + missing + " \n could not be found as \n specified in your Global Preferences.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error: Invalid Global Preferences Parameter");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(OptionColumns().value(1), "FOLDER=" + missing + ", SGENTER=TAB, TRACEPLACES=2, ");
    EXPECT_EQ(QDir::currentPath(), m_Home);
    EXPECT_EQ(m_App.m_DataFolder, missing);
}

} // namespace
