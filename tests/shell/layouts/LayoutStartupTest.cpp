// LAYOUT= in the special options opens that layout while the program starts.
#include "app/Composition.h"
#include "document/QuorinDoc.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"
#include "shell/ChildFrame.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"
#include "tests/support/PartFiles.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The application as main() makes it.
class TestApp : public CQuorinApp {
public:
    // The program is composed before InitInstance runs, so the parts it hooks in are there when
    // the start-up opens its windows.
    TestApp() { ComposeProgram(*this); }
    // The main window goes here, while the CQuorinApp part of the object still exists; the base
    // destructor runs only afterwards.
    ~TestApp() override { delete m_pMainWnd; }
};

TEST(LayoutAtStartUp, TheLayoutOptionOpensItsWindows)
{
    QTemporaryDir folder;
    const QString oldCurrent = QDir::currentPath();
    // The program is started in the temporary folder, where the copy of GLOBAL$$.QDZ made next is
    // the one changed below.
    QDir::setCurrent(folder.path());
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", folder.filePath("GLOBAL$$.QDZ")));
    const QString part = folder.filePath("PN101");
    partfiles::CreatePartFile(part + ".MDB", "PN101");
    partfiles::AddCharacteristic(part + ".MDB", partfiles::Characteristic("DIAMETER ---- STAMPING"));
    QFile layout(folder.filePath("START.LA2"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    // One line of 20 fields ended by CR LF. After the style come left 30, top 40, width 320 and
    // height 210; the last four are top 40, bottom 40+210=250, left 30 and right 30+320=350.
    layout.write((folder.path()
                  + ", PN101, DIAMETER ---- STAMPING, R, 30, 40, 320, 210, N, 44, 0, 1, -1, -1, -1, -1, 40, 250, 30, 350\r\n")
                     .toUtf8());
    // Closing writes the buffered line out before the application reads the file.
    layout.close();
    {
        // The inner block ends this database object before InitInstance opens the same file.
        platform::db::Database global;
        global.Open(folder.filePath("GLOBAL$$.QDZ").toStdString());
        // The name is given in lower case although the file is START.LA2, and another option
        // follows, so the path has to end at the comma.
        const QString options = "LAYOUT=" + folder.filePath("start.la2") + ",MEDIAN=1";
        global.Execute(("UPDATE [Global Preferences] SET [Special Options]='" + options + "', [System Options]='"
                        + options + "'")
                           .toStdString());
    }

    // Clock and prompts are made before the application, so they are in place for its start and
    // outlive it: locals are destroyed in reverse order.
    platform::ScopedManualClock clock{{2004, 10, 25, 8, 30, 0, 0}};
    testing_support::ScriptedPrompts prompts;
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(prompts.Shown().isEmpty()) << prompts.Texts().join("|").toStdString();
    auto* frame = qobject_cast<CInitFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    const QList<CmyMDIChildWnd*> windows = frame->ChildrenFromActive();
    ASSERT_EQ(windows.size(), 1);
    const auto* chart = dynamic_cast<const CChartViewBase*>(windows[0]->widget());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->m_ChartType, "R");
    // The document keeps the path in upper case, however the option spelled it.
    EXPECT_EQ(CInitFrame::DocumentOf(windows[0])->m_LayoutName, folder.filePath("start.la2").toUpper());
    // The request must be used up, or the same layout would still be waiting after the start.
    EXPECT_TRUE(app.m_LayoutToOpen.isEmpty());
    QDir::setCurrent(oldCurrent);
}

// A layout named in the options that is not there is reported; the window
// the command line opened stays as it was.
TEST(LayoutAtStartUp, AMissingLayoutLeavesTheOpenWindowAlone)
{
    QTemporaryDir folder;
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", folder.filePath("GLOBAL$$.QDZ")));
    const QString part = folder.filePath("PN101");
    partfiles::CreatePartFile(part + ".MDB", "PN101");
    partfiles::AddCharacteristic(part + ".MDB", partfiles::Characteristic("DIAMETER ---- STAMPING"));
    // Gives the characteristic a single start-up window, so the command line opens exactly one
    // chart.
    partfiles::RunSql(part + ".MDB", {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'R'"});
    const QString missing = folder.filePath("Morning.LA2");
    {
        platform::db::Database global;
        global.Open(folder.filePath("GLOBAL$$.QDZ").toStdString());
        const QString options = "LAYOUT=" + missing + ",MEDIAN=1";
        global.Execute(("UPDATE [Global Preferences] SET [Special Options]='" + options + "', [System Options]='"
                        + options + "'")
                           .toStdString());
    }

    platform::ScopedManualClock clock{{2004, 10, 25, 8, 30, 0, 0}};
    testing_support::ScriptedPrompts prompts;
    // Two boxes are due: one about the file that could not be opened, then one that names the
    // layout.
    prompts.Answer({platform::IDOK, platform::IDOK});
    TestApp app;
    // Must be set before InitInstance. The fields after the path are the two halves of the key, in
    // lower case, and still find "DIAMETER ---- STAMPING".
    app.m_lpCmdLine = "/file=" + part + ";diameter;stamping;";
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(prompts.Shown().size(), 2) << prompts.Texts().join("|").toStdString();
    EXPECT_EQ(prompts.Shown()[0].caption, "An error occurred opening the file...");
    EXPECT_EQ(prompts.Shown()[1].text, "Error opening Layout File: " + missing);
    auto* frame = qobject_cast<CInitFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    const QList<CmyMDIChildWnd*> windows = frame->ChildrenFromActive();
    ASSERT_EQ(windows.size(), 1);
    // Opening a layout minimizes windows that are not its own; one that cannot be read must not
    // get that far.
    EXPECT_FALSE(windows[0]->isMinimized());
    QDir::setCurrent(oldCurrent);
}

} // namespace
