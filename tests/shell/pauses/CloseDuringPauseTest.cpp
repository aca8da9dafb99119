// The user closes the main window (as the window manager asks), presses
// Alt+F4 or closes a window while the program pauses: start-up opening a
// serial gage or a layout, a subgroup saved from the keyboard or from a gage.
// Each scenario runs once to find its pauses, then once per pause with the
// close arriving in it. The windows close only after the code that paused
// has finished with them: the subgroup under way is stored once, and the
// program ends after one question. Built with the sanitizers, any touch of
// a destroyed window fails the run.
#include "app/Composition.h"
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"
#include "tests/support/PartFiles.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowSystemKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::PumpUntil;
using testing_support::ScriptedPrompts;

namespace {

const QString kKey = "Diameter ---- Stamping";

class TestApp : public CQuorinApp {
public:
    TestApp() { ComposeProgram(*this); }
    ~TestApp() override { delete m_pMainWnd; }
};

CInitFrame* FrameOf(CQuorinApp& app) { return qobject_cast<CInitFrame*>(app.m_pMainWnd); }

CSgrpView* EntryForm(CQuorinApp& app)
{
    CInitFrame* frame = FrameOf(app);
    if (!frame)
        return nullptr;
    for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList())
        if (auto* view = dynamic_cast<CSgrpView*>(sub->widget()))
            return view;
    return nullptr;
}

enum class Close { Window, AltF4, EntryWindow };

const char* Name(Close how)
{
    switch (how) {
    case Close::Window: return "the main window's close";
    case Close::AltF4: return "Alt+F4";
    case Close::EntryWindow: return "the entry window's close";
    }
    return "";
}

// Does what the user does to close, as the window system delivers it.
void CloseNow(CQuorinApp& app, Close how)
{
    CInitFrame* frame = FrameOf(app);
    if (!frame || !frame->windowHandle())
        return;
    switch (how) {
    case Close::Window:
        QCoreApplication::postEvent(frame->windowHandle(), new QCloseEvent);
        break;
    case Close::AltF4:
        QApplication::setActiveWindow(frame);
        testing_support::PressWindowKey(frame->windowHandle(), Qt::Key_F4, Qt::AltModifier);
        break;
    case Close::EntryWindow:
        if (CSgrpView* form = EntryForm(app))
            qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
        break;
    }
}

// The test clock and event pump: every pump of a pause (a wait on the
// clock or a dispatch of the queued events) counts once armed and the main
// window is on the screen, noted with the length of the wait it serves (0
// for a dispatch alone); the close comes in the chosen one.
class PauseClock : public ScopedManualClock {
public:
    explicit PauseClock(CQuorinApp& app) : ScopedManualClock({2004, 10, 25, 8, 30, 0, 0}), m_App(app)
    {
        SetEventPump([this] {
            Pumped();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        });
    }
    ~PauseClock() override { SetEventPump([] { QCoreApplication::processEvents(QEventLoop::AllEvents); }); }
    void Sleep(int ms) override
    {
        const int outer = m_SleepMs;
        m_SleepMs = ms;
        ManualClock::Sleep(ms);
        m_SleepMs = outer;
    }

    CQuorinApp& m_App;
    bool m_Armed = false;
    QList<int> m_Pauses;
    qsizetype m_CloseAt = 0;
    std::function<void()> m_Close;

private:
    void Pumped()
    {
        if (!m_Armed || !FrameOf(m_App) || !FrameOf(m_App)->isVisible())
            return;
        m_Pauses << m_SleepMs;
        if (m_Pauses.size() == m_CloseAt)
            m_Close();
    }

    int m_SleepMs = 0;
};

struct Scenario {
    const char* id;              // the test's name
    const char* name;
    int namedPause;              // the pause of the scenario's own code, in ms
    bool everyPause;             // closes in every pause, or in its own only
    bool armedAtStart;           // the pauses of start-up count
    QList<Close> closes;
    int stored;                  // subgroups the scenario stores
    std::function<void(const QString& folder, const QString& part)> prepare;
    std::function<void(CQuorinApp& app)> act;
};

void SetOptions(const QString& folder, const QString& options)
{
    db::Database global;
    global.Open((folder + "/GLOBAL$$.QDZ").toStdString());
    global.Execute(("UPDATE [Global Preferences] SET [Special Options]='" + options + "', [System Options]='" + options
                    + "'")
                       .toStdString());
}

// Types `keys` into the entry form from its first sample on, as the user
// does: "\r" is Enter, "\t" Tab.
std::function<void(CQuorinApp&)> Typing(const QString& keys)
{
    return [keys](CQuorinApp& app) {
        CSgrpView* form = EntryForm(app);
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(FrameOf(app));
        FrameOf(app)->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        form->FieldEdit(2)->setFocus(Qt::MouseFocusReason);
        for (const QChar c : keys) {
            QWidget* field = QApplication::focusWidget();
            ASSERT_NE(field, nullptr);
            const int key = c == u'\r'   ? int(Qt::Key_Return)
                            : c == u'\t' ? int(Qt::Key_Tab)
                            : c == u'+'  ? int(Qt::Key_Plus)
                                         : int(Qt::Key_0) + c.digitValue();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
        }
    };
}

const QList<Scenario>& Scenarios()
{
    static testing_support::PseudoTerminal gage;
    static const QList<Scenario> scenarios = {
        {"TypedEntry", "Enter in the last sample saves the subgroup", 100, true, false,
         {Close::Window, Close::AltF4, Close::EntryWindow}, 1,
         [](const QString&, const QString& part) {
             partfiles::RunSql(part, {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', "
                                      "[AutoSave] = 1"});
         },
         Typing("1\r2\r3\r4\r5\r")},
        {"Ditto", "the ditto key copies the sample before and saves the subgroup", 10, false, false,
         {Close::Window, Close::AltF4, Close::EntryWindow}, 1,
         [](const QString& folder, const QString& part) {
             partfiles::RunSql(part, {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', "
                                      "[AutoSave] = 1"});
             SetOptions(folder, "PLUS=DITTO");
         },
         Typing("1\t2\t3\t4\t+")},
        {"GageReadings", "a gage's fifth reading saves the subgroup", 100, true, false,
         {Close::Window, Close::AltF4, Close::EntryWindow}, 1,
         [](const QString&, const QString& part) {
             partfiles::RunSql(part, {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', "
                                      "[Comm Port] = 8, [Gage-ID] = '', [Gage-IDPos] = 0, [Gage-SPos] = 1, "
                                      "[Gage-SBytes] = 6"});
         },
         [](CQuorinApp& app) {
             ASSERT_NE(EntryForm(app), nullptr);
             for (const char* reading : {"1.1", "1.2", "1.3", "1.4", "1.5"})
                 app.m_CommManager.CommProcess(8, reading);
         }},
        {"SerialGageAtStartUp", "start-up opens the serial gage of the characteristic", 500, true, true,
         {Close::Window, Close::AltF4}, 0,
         [](const QString& folder, const QString& part) {
             partfiles::RunSql(part, {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', "
                                      "[Comm Port] = 1"});
             SetOptions(folder, "COMMDELAY=2");
             qputenv("QUORIN_COM1", gage.Path().toLocal8Bit());
         },
         {}},
        {"LayoutAtStartUp", "start-up opens a layout over the command line's window", 660, true, true,
         {Close::Window, Close::AltF4}, 0,
         [](const QString& folder, const QString&) {
             QFile layout(folder + "/START.LA2");
             ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
             layout.write((folder + ", PN101, DIAMETER ---- STAMPING, R, 30, 40, 320, 210, N, 44, 0, 1, -1, -1, -1, "
                                    "-1, 40, 250, 30, 350\r\n")
                              .toUtf8());
             SetOptions(folder, "LAYOUT=" + folder + "/start.la2,MEDIAN=1");
         },
         {}},
    };
    return scenarios;
}

struct Outcome {
    QList<int> pauses;
    QStringList boxes;
    bool frameClosed = false;
    bool entryWindowOpen = false;
    int stored = 0;
};

class CloseDuringPauseTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        oldCurrent = QDir::currentPath();
        qunsetenv("QUORIN_COM1");
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCurrent);
        qunsetenv("QUORIN_COM1");
    }

    // Runs the scenario in a fresh working folder; with `closeAt` above 0
    // the close comes in that pause.
    Outcome Run(const Scenario& s, qsizetype closeAt, Close how)
    {
        Outcome outcome;
        QTemporaryDir folder;
        QDir::setCurrent(folder.path());
        QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", folder.filePath("GLOBAL$$.QDZ"));
        const QString part = folder.filePath("PN101.MDB");
        partfiles::CreatePartFile(part, "PN101");
        partfiles::AddCharacteristic(part, partfiles::Characteristic(kKey));
        s.prepare(folder.path(), part);
        {
            ScriptedPrompts prompts;
            prompts.Answer(IDYES);
            TestApp app;
            PauseClock clock(app);
            app.m_lpCmdLine = "/FILE=" + folder.filePath("PN101") + ";Diameter;Stamping;";
            clock.m_CloseAt = closeAt;
            clock.m_Close = [&app, how] { CloseNow(app, how); };
            clock.m_Armed = s.armedAtStart;
            if (app.InitInstance() && s.act) {
                clock.m_Armed = true;
                s.act(app);
            }
            clock.m_Armed = false;
            // The event loop turns until the close is done.
            QPointer<CInitFrame> frame = FrameOf(app);
            if (closeAt > 0)
                PumpUntil([&] {
                    return !frame || !frame->isVisible() || (how == Close::EntryWindow && !EntryForm(app));
                });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            outcome.pauses = clock.m_Pauses;
            outcome.boxes = prompts.Texts();
            outcome.frameClosed = !frame || !frame->isVisible();
            outcome.entryWindowOpen = EntryForm(app) != nullptr;
        }
        outcome.stored = partfiles::RowCount(part, kKey);
        QDir::setCurrent(oldCurrent);
        return outcome;
    }

    QString oldCurrent;
};

const QString kExitQuestion = "  (Note: You may hold the Ctrl Key down\n     to remember this window position)\n"
                              "\nAre you sure you want to Exit Vantrel?\n";

TEST_P(CloseDuringPauseTest, ACloseInAnyPauseWaitsForThePausedCodeAndEndsTheProgram)
{
    {
        const Scenario& s = Scenarios()[GetParam()];
        SCOPED_TRACE(s.name);
        const Outcome dry = Run(s, 0, Close::Window);
        ASSERT_TRUE(dry.pauses.contains(s.namedPause)) << QStringList(dry.boxes).join("|").toStdString();
        EXPECT_TRUE(dry.boxes.isEmpty()) << dry.boxes.join("|").toStdString();
        EXPECT_EQ(dry.stored, s.stored);
        // The main window's close in every pause; the other ways of closing
        // in the scenario's own. Of the pumps of one wait, the first stands
        // for all.
        for (Close how : s.closes) {
            for (qsizetype at = 1; at <= dry.pauses.size(); ++at) {
                const int ms = dry.pauses[at - 1];
                const bool every = how == Close::Window && s.everyPause;
                if ((!every && ms != s.namedPause) || (at > 1 && ms > 0 && dry.pauses[at - 2] == ms))
                    continue;
                SCOPED_TRACE(testing::Message() << Name(how) << " in pause " << at << " of " << dry.pauses.size()
                                                << " (" << dry.pauses[at - 1] << " ms)");
                const Outcome run = Run(s, at, how);
                EXPECT_EQ(run.stored, s.stored);
                if (how == Close::EntryWindow) {
                    EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join("|").toStdString();
                    EXPECT_FALSE(run.frameClosed);
                    EXPECT_FALSE(run.entryWindowOpen);
                } else {
                    EXPECT_EQ(run.boxes, QStringList{kExitQuestion});
                    EXPECT_TRUE(run.frameClosed);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CloseDuringPauseTest, ::testing::Range(0, int(Scenarios().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Scenarios()[info.param].id);
                         });

} // namespace
