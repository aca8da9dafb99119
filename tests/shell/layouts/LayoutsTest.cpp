// The Layouts menu and hot keys: the screen saved as a layout file, opened
// again in its place, and deleted.
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FolderRights.h"
#include "tests/support/FullFolder.h"
#include "tests/support/PartFiles.h"

#include <QDesktopServices>
#include <algorithm>
#include <optional>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

using namespace platform;
using testing_support::PressAndResult;

// The two characteristics the fixture puts into PN101. A layout line and OpenDocumentByName both
// name a window by such a key.
const QString kKey = "DIAMETER ---- STAMPING";
const QString kOther = "WIDTH ---- PRESS";
// Numbers of the menu commands, sent through the frame's command table as a menu choice would be.
constexpr int kOpen = 32836, kSave = 32838, kDelete = 32840;

// A test puts windows on the screen with OpenAt or a file on disk with Write, queues the file
// dialog with Choose and the box answers in m_Prompts, and then triggers the command. Trigger
// returns after the dialogs are done, so Windows and Read see the result at once.
class LayoutsTest : public WindowsFixture {
protected:
    // Leaves a Part file with both characteristics, and a user whom the gate lets save and delete
    // layouts without a prompt.
    LayoutsTest()
    {
        // Noted first, since some tests change the current folder and the destructor has to go
        // back.
        m_StartFolder = QDir::currentPath();
        m_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(m_Part + ".MDB", "PN101");
        for (const QString& key : {kKey, kOther})
            partfiles::AddCharacteristic(m_Part + ".MDB", partfiles::Characteristic(key));
        // The station's number is part of the hot key layouts' names, as in KEY_7_03.LA2.
        m_App.m_NodeId = "7";
        m_App.m_UserLevel = "1";
        // Function 10 guards saving and deleting; "123" holds level 1, so no password prompt comes
        // between the command and its file dialog.
        m_App.m_FunctionLevels[10] = "123";
        m_App.m_AdministratorPassword = "BOSS";
    }
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // by the time m_Dir removes it.
    ~LayoutsTest() override { QDir::setCurrent(m_StartFolder); }

    // The next layout dialog gets `name` typed and OK pressed, after checking
    // its title and OK caption.
    void Choose(const QString& name, const QString& title = {}, const QString& ok = {})
    {
        // The handler runs later, inside Trigger, when this call is over; it therefore keeps
        // copies of the folder, name and captions. An empty title or OK caption is not checked.
        const QString dir = m_Dir.path();
        m_Modals.Then([=](QDialog& dialog) {
            if (!title.isEmpty()) {
                EXPECT_EQ(dialog.windowTitle(), title);
            }
            auto* file = static_cast<QFileDialog*>(&dialog);
            if (!ok.isEmpty()) {
                EXPECT_EQ(file->labelText(QFileDialog::Accept), ok);
            }
            // A bare name is looked up in the dialog's folder, so the folder must be set before OK
            // is pressed.
            file->setDirectory(dir);
            Control<QLineEdit>(&dialog, CPartFileDialog::kFileNameId)->setText(name);
            return PressAndResult(dialog, kIdOk);
        });
    }

    // Opens `key` in the window kinds `startup` gives; the new windows are
    // placed at `rects`, the first window at the first rectangle.
    void OpenAt(const QString& key, const QString& startup, const QList<QRect>& rects)
    {
        // The start-up view list decides how many windows open: "X,SG" gives a chart and an entry
        // window. The row is found by the stored form of the key, which StoredTableName makes.
        partfiles::RunSql(m_Part + ".MDB", {QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = '%1' "
                                                    "WHERE [Characteristic ---- Dept/Process] = '%2'")
                                                .arg(startup, StoredTableName(key))});
        // Windows may be open already, so the new ones are told apart by this count.
        const int before = int(m_Frame.MdiArea()->subWindowList().size());
        ASSERT_NE(m_App.OpenDocumentByName(m_Part + "," + key), nullptr);
        // In creation order the new windows follow the old ones: with two open before, the first
        // new one is at index 2, whichever window is active.
        const QList<QMdiSubWindow*> all = m_Frame.MdiArea()->subWindowList(QMdiArea::CreationOrder);
        // `rects` needs one rectangle for each window that `startup` opens; the loop below relies
        // on that.
        ASSERT_EQ(all.size(), before + rects.size());
        for (int i = 0; i < rects.size(); ++i)
            all[before + i]->setGeometry(rects[i]);
    }

    // The windows from the active one down: kind, chart letter and rectangle.
    QStringList Windows() const
    {
        // Gives texts such as "chart X DIAMETER ---- STAMPING 10,20 300x200", with " minimized" at
        // the end where it applies. Whatever is not a chart is called "entry", the stations
        // overview too, which is why its test builds texts of its own.
        QStringList windows;
        for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive()) {
            const auto* chart = dynamic_cast<const CChartViewBase*>(child->widget());
            const QRect r = child->geometry();
            const CQuorinDoc* doc = CInitFrame::DocumentOf(child);
            windows << QString("%1 %2 %3,%4 %5x%6%7")
                           .arg(chart ? "chart " + chart->m_ChartType.left(1) : QString("entry"), doc ? doc->m_CurrentChar : "")
                           .arg(r.left())
                           .arg(r.top())
                           .arg(r.width())
                           .arg(r.height())
                           .arg(child->isMinimized() ? " minimized" : "");
        }
        return windows;
    }

    QByteArray Read(const QString& name) const
    {
        QFile file(m_Dir.filePath(name));
        // A file that cannot be opened gives a text no layout holds, so a failed comparison tells
        // a missing file from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        // Replaces what the file held; the bytes are on disk when the method returns, as the QFile
        // closes at its end.
        QFile file(m_Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A layout line of a normal window at `rect`.
    QByteArray Line(const QString& key, const QString& style, const QRect& r) const
    {
        // The last four fields repeat the rectangle as top, bottom, left and right. QRect(10, 20,
        // 300, 200) gives 10, 20, 300, 200 and at the end 20, 220, 10, 310. Right is left plus
        // width, one more than QRect::right() would give.
        return QString("%1, PN101, %2, %3, %4, %5, %6, %7, N, 44, 0, 1, -1, -1, -1, -1, %5, %8, %4, %9\r\n")
            .arg(m_Dir.path(), key, style)
            .arg(r.left())
            .arg(r.top())
            .arg(r.width())
            .arg(r.height())
            .arg(r.top() + r.height())
            .arg(r.left() + r.width())
            .toUtf8();
    }

    void CloseAll()
    {
        // The windows must be gone before a layout is opened again, or the old ones would be
        // counted with the new.
        CloseAllWindows();
        Settle();
    }

    void SaveScreen()
    {
        // Two windows on the first characteristic, the chart X and the entry window that a layout
        // writes with the style E.
        OpenAt(kKey, "X,SG", {QRect(10, 20, 300, 200), QRect(320, 20, 250, 180)});
        // Opened last and so the active window: its line comes first in the saved file.
        OpenAt(kOther, "R", {QRect(0, 240, 400, 150)});
    }

    ScopedManualClock m_Clock;
    QTemporaryDir m_Dir;
    // Path without ".MDB". Tests that need another Part file assign it here, and OpenAt then works
    // on that one.
    QString m_Part;
    QString m_StartFolder;
};

TEST_F(LayoutsTest, SavingWritesOneLinePerWindowFromTheActiveOneDown)
{
    SaveScreen();
    Choose("screen", "Enter the Name for this New LAYOUT", "Save");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    // The order is the reverse of the opening: R was opened last and is active, then the entry
    // window, then the chart X.
    EXPECT_EQ(Read("screen.LA2"), Line(kOther, "R", QRect(0, 240, 400, 150)) + Line(kKey, "E", QRect(320, 20, 250, 180))
                                      + Line(kKey, "X", QRect(10, 20, 300, 200)));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

TEST_F(LayoutsTest, AWindowPastTheTopLeftCornerIsSavedAtZero)
{
    // Three pixels past the left edge and two past the top; the size must stay 400 by 150 while
    // the position is saved as 0, 0.
    OpenAt(kOther, "R", {QRect(-3, -2, 400, 150)});
    Choose("corner");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    EXPECT_TRUE(Read("corner.LA2").startsWith((m_Dir.path() + ", PN101, " + kOther + ", R, 0, 0, 400, 150, N,").toUtf8()));
}

TEST_F(LayoutsTest, OpeningPutsTheSavedWindowsBackInTheirPlaces)
{
    SaveScreen();
    Choose("screen");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    // Kept from before the closing, to compare with what the layout brings back.
    const QStringList saved = Windows();
    CloseAll();

    // The file is screen.LA2: typed in another case, with its extension, it is still found.
    Choose("SCREEN.la2", "Choose the LAYOUT you wish to open", "Open");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    // The lines are opened from the top of the file, so the last one, chart X, ends up in front.
    EXPECT_EQ(Windows(), (QStringList{"chart X " + kKey + " 10,20 300x200", "entry " + kKey + " 320,20 250x180",
                                      "chart R " + kOther + " 0,240 400x150"}));
    const QStringList reopened = Windows();
    // Opening a saved layout turns the order of the windows round, so the two lists are compared
    // as sets.
    EXPECT_EQ(QSet<QString>(saved.begin(), saved.end()), QSet<QString>(reopened.begin(), reopened.end()));
    const QString upper = m_Dir.filePath("SCREEN.la2").toUpper();
    for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive())
        EXPECT_EQ(CInitFrame::DocumentOf(child)->m_LayoutName, upper);
    // These two serve only while a layout is being opened. Left filled, they could steer the next
    // window that is opened the ordinary way.
    EXPECT_TRUE(m_App.m_OpeningLayout.isEmpty());
    EXPECT_TRUE(m_App.m_NextChartType.isEmpty());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

TEST_F(LayoutsTest, OpeningAgainClosesItsOwnWindowsAndMinimizesTheOthers)
{
    Write("two.LA2", Line(kKey, "X", QRect(10, 20, 300, 200)) + Line(kKey, "R", QRect(320, 20, 250, 180)));
    Choose("two");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    // A window that the layout knows nothing of, on another characteristic.
    OpenAt(kOther, "H", {QRect(0, 240, 400, 150)});
    ASSERT_EQ(Windows().size(), 3);

    Choose("two");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    Settle();
    // The two windows of the layout are replaced and the third stays; had the old ones been left
    // open, there would be five.
    EXPECT_EQ(Windows().size(), 3);
    QStringList minimized;
    for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive())
        if (child->isMinimized())
            minimized << CInitFrame::DocumentOf(child)->m_CurrentChar;
    // Only the window from outside the layout is minimized; the reopened ones stand at their
    // places.
    EXPECT_EQ(minimized, QStringList{kOther});
}

TEST_F(LayoutsTest, AMissingPartFileIsNamedAndTheNextLineStillOpens)
{
    const QString missing = m_Dir.filePath("PN999");
    // The first line names a Part file that does not exist, the second one that does, so the test
    // shows that reading goes on after the box.
    Write("gone.LA2", Line(kKey, "X", QRect(10, 20, 300, 200)).replace("PN101", "PN999")
                          + Line(kOther, "X", QRect(5, 5, 200, 200)));
    m_Prompts.Answer(IDOK);
    Choose("gone");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    // The message names folder and Part file together, without the extension.
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Sorry, unable to find the Part File '" + missing + "'.\n\nPlease choose a different part.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");
    EXPECT_EQ(Windows(), QStringList{"chart X " + kOther + " 5,5 200x200"});
}

TEST_F(LayoutsTest, LinesWithTheWrongNumberOfFieldsAreReportedAndStillUsed)
{
    // 19 fields, then a line without a Part file (skipped silently), then a
    // last line without CR (never used).
    Write("short.LA2", Line(kKey, "X", QRect(10, 20, 300, 200)).replace(", 44,", ",")
                           + ", , " + kOther.toUtf8() + ", X, 0, 0, 0, 0, N, 44, 0, 1, -1, -1, -1, -1, 0, 0, 0, 0\r\n"
                           + Line(kOther, "X", QRect()).chopped(2));
    // One answer for three lines: only the line with 19 fields may bring up a box.
    m_Prompts.Answer(IDOK);
    Choose("short");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    // Taking out ", 44," leaves 19 of the 20 fields. The lost field stands behind the rectangle,
    // so the window still gets its place at 10,20.
    EXPECT_EQ(m_Prompts.Shown()[0].text, " Warning. 19 Layout parameters were found. Expected 20.\n\n Folder: "
                                             + m_Dir.path() + "\n File: PN101\n Char ---- Dept: " + kKey + "\n Style: X");
    EXPECT_EQ(Windows(), QStringList{"chart X " + kKey + " 10,20 300x200"});
}

TEST_F(LayoutsTest, ALayoutWithoutEntriesSaysSo)
{
    // A complete line of 20 fields with folder and Part file empty: skipped without a word, which
    // leaves the layout with no entry.
    Write("empty.LA2", ", , " + kKey.toUtf8() + ", X, 0, 0, 0, 0, N, 44, 0, 1, -1, -1, -1, -1, 0, 0, 0, 0\r\n");
    m_Prompts.Answer(IDOK);
    Choose("empty");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "No valid entries were found in this Layout.\n\nOnLayoutOpen: " + m_Dir.filePath("empty.LA2"));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
}

// A layout file of 100 MB without a line end (its first 2 MB commas) is
// read no further than the text reader's bound: the cut and the lack of an
// entry are said at once, and the station's memory stays where it was.
TEST_F(LayoutsTest, AHugeLayoutWithoutALineEndHoldsNoEntryAndIsNotReadWhole)
{
    {
        QFile file(m_Dir.filePath("huge.LA2"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 2 << 20 is 2,097,152 commas, twice the 1,048,576 bytes that are read, so everything the
        // reader sees is separators.
        file.write(QByteArray(2 << 20, ','));
        // Resizing extends the file to 104,857,600 bytes without building them in this process's
        // memory, which would spoil the measurement.
        ASSERT_TRUE(file.resize(100 << 20));
    }
    rusage before {};
    // ru_maxrss is the peak of the process so far, in kB on Linux. The test allows it to grow by
    // 20 * 1024 kB, 20 MB, for a file of 100 MB.
    getrusage(RUSAGE_SELF, &before);
    m_Prompts.Answer({IDOK, IDOK});
    Choose("huge");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"The Layout File: " + m_Dir.filePath("huge.LA2") +
                               "\n\nis longer than 1,048,576 bytes: the windows of its lines beyond them were not opened.",
                           "No valid entries were found in this Layout.\n\nOnLayoutOpen: " + m_Dir.filePath("huge.LA2")}));
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 20 * 1024) << "kB more at the peak";
    EXPECT_TRUE(Windows().isEmpty());
}

// Sixty windows of a Part file in a folder of a long name: a layout of
// nearly 20,000 characters, every window of it opened.
TEST_F(LayoutsTest, ALongLayoutOpensEveryWindow)
{
    // The 15 characters repeated 14 times make 210, or 209 once the last blank is trimmed: long,
    // yet within the 255 bytes a file name may usually have.
    const QString folder = m_Dir.filePath(QString("Werkstatt Nord ").repeated(14).trimmed());
    ASSERT_TRUE(QDir().mkpath(folder));
    partfiles::CreatePartFile(folder + "/PN101.MDB", "PN101");
    partfiles::AddCharacteristic(folder + "/PN101.MDB", partfiles::Characteristic(kKey));
    QByteArray layout;
    // Each window is moved on by 5 and 4 pixels, so its position tells which line it came from.
    for (int i = 0; i < 60; ++i)
        layout += Line(kKey, "X", QRect(i * 5, i * 4, 200, 150)).replace(m_Dir.path().toUtf8(), folder.toUtf8());
    // Guards the point of the test: a shorter folder name would leave the layout too small to
    // prove anything.
    ASSERT_GT(layout.size(), 16000);
    Write("sixty.LA2", layout);
    Choose("sixty");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    const QStringList windows = Windows();
    ASSERT_EQ(windows.size(), 60);
    // The last line is in front: i = 59 gives 59*5 = 295 and 59*4 = 236. The first line, at 0,0,
    // is at the back.
    EXPECT_EQ(windows.front(), "chart X " + kKey + " 295,236 200x150");
    EXPECT_EQ(windows.back(), "chart X " + kKey + " 0,0 200x150");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// A save over an old layout that the disk refuses (a full file system, or
// the file-size limit) keeps the old file byte for byte, says why, and
// leaves nothing of the new one.
TEST_F(LayoutsTest, ASaveTheDiskRefusesKeepsTheOldLayoutAndSaysDiskFull)
{
    OpenAt(kOther, "R", {QRect(0, 240, 400, 150)});
    // Differs from the line the save would write, so even a partly replaced file shows in the
    // comparison.
    const QByteArray old = Line(kKey, "X", QRect(10, 20, 300, 200));
    testing_support::ScopedFullFolder full;
    // The first folder is refused by the file-size limit, the second by a file system that has no
    // room left.
    const QString folders[] = {m_Dir.path(), full.Path()};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const bool onFullDisk = folder == full.Path();
        if (onFullDisk && !full.IsMounted()) {
            ADD_FAILURE() << "no file system of its own could be mounted";
            // Without the mount the second case cannot be tried; the failure is recorded and the
            // turn ends here.
            continue;
        }
        const QString path = folder + "/old.LA2";
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        // Filled only now, as the old layout had to be written while there was still room.
        if (onFullDisk) {
            ASSERT_TRUE(full.Fill());
        }
        m_Prompts.Clear();
        // Yes to overwriting the old file, then OK on the error box.
        m_Prompts.Answer({IDYES, IDOK});
        // Choose always goes to m_Dir, so a handler of its own leads this dialog to the folder
        // under test.
        m_Modals.Then([=](QDialog& dialog) {
            static_cast<QFileDialog*>(&dialog)->setDirectory(folder);
            Control<QLineEdit>(&dialog, CPartFileDialog::kFileNameId)->setText("old");
            return PressAndResult(dialog, kIdOk);
        });
        {
            // The limit holds only during the save and is lifted at the end of the block. The new
            // line has 95 characters besides its folder path, so with the path it is longer than
            // 100.
            std::optional<testing_support::ScopedFileSizeLimit> limit;
            if (!onFullDisk)
                limit.emplace(100);
            ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
        }
        ASSERT_EQ(m_Prompts.Shown().size(), 2) << m_Prompts.Texts().join("|").toStdString();
        EXPECT_EQ(m_Prompts.Shown()[1].text, "Error number 13 occurred trying to write the file out.\n\n Disk Full.");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
        // Hidden files are listed as well, so a temporary file left by the broken save would show.
        // The pattern keeps out other files of the folder, such as PN101.MDB in m_Dir.
        EXPECT_EQ(QDir(folder).entryList({"old*"}, QDir::Files | QDir::Hidden), QStringList{"old.LA2"});
    }
}

// A folder that takes no new file: the new layout cannot be made beside the
// old one, which stays as it was, and the box says why.
TEST_F(LayoutsTest, ASaveInAFolderThatTakesNoFileKeepsTheOldLayoutAndSaysWriteProtected)
{
    OpenAt(kOther, "R", {QRect(0, 240, 400, 150)});
    const QByteArray old = Line(kKey, "X", QRect(10, 20, 300, 200));
    const QString folder = m_Dir.filePath("shut");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + "/old.LA2";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // Without the write right no name can be added to the folder. The old layout itself can still
    // be read and, by its own mode, written.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Yes to overwriting the old file, then OK on the error box.
    m_Prompts.Answer({IDYES, IDOK});
    m_Modals.Then([=](QDialog& dialog) {
        static_cast<QFileDialog*>(&dialog)->setDirectory(folder);
        Control<QLineEdit>(&dialog, CPartFileDialog::kFileNameId)->setText("old");
        return PressAndResult(dialog, kIdOk);
    });
    {
        // A privileged process passes over mode bits, so the hold has to be in force or the save
        // would simply succeed.
        testing_support::ScopedModeBitsHold asAnyUser;
        ASSERT_TRUE(asAnyUser.IsSet());
        ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    }
    // The write right comes back so that the temporary folder can be removed at the end.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(m_Prompts.Shown().size(), 2) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(m_Prompts.Shown()[1].text, "The file could not be created, error code #5.\n\n Write Protected.");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    // No name pattern is needed: the test made this folder and put one file into it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"old.LA2"});
}

TEST_F(LayoutsTest, AMissingLayoutIsNamedWhenChosen)
{
    // Opening and deleting share the same check and the same box.
    for (int command : {kOpen, kDelete}) {
        m_Prompts.Answer(IDOK);
        Choose("nothere");
        ASSERT_TRUE(m_Frame.Commands().Trigger(command));
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        // The name was typed as "nothere"; the message shows it with the extension added.
        EXPECT_EQ(m_Prompts.Shown()[0].text, "Sorry, unable to find the Layout File '" + m_Dir.filePath("nothere.LA2")
                                                 + "'.\n\nPlease choose a different Layout.");
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");
        EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
        // The record is emptied for the second command, whose box must again be the only one.
        m_Prompts.Clear();
    }
}

// A name typed in another case is a file of its own: it is written beside
// its twin without a question, and the twin keeps its bytes.
TEST_F(LayoutsTest, SavingRefusesAnEmptyScreenAndCommasAndAsksBeforeOverwriting)
{
    // No file dialog is scripted here: with no window on the screen the command ends before it
    // asks for a name.
    m_Prompts.Answer(IDOK);
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    ASSERT_EQ(m_Prompts.Texts(), QStringList{"ERROR: No windows were found on the screen."});
    m_Prompts.Clear();

    OpenAt(kOther, "R", {QRect(0, 240, 400, 150)});
    Write("old.LA2", "old\r\n");
    // OK on the box about the comma, No to the overwriting. The third name needs no answer.
    m_Prompts.Answer({IDOK, IDNO});
    // All three dialogs belong to one Trigger: a refused name brings the dialog back until
    // "old.la2" is accepted.
    Choose("a,b");
    Choose("old");
    Choose("old.la2");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    // All three names were asked for, so each refusal led to a new dialog and not to the end of
    // the command.
    EXPECT_EQ(m_Modals.Pending(), 0);
    const QString comma = m_Dir.filePath("a,b");
    const QString old = m_Dir.filePath("old.LA2");
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"Error:  Your file name: '" + comma + "' \n\nmay NOT contain COMMAs.\n\n\t     Please enter another name.",
                           "Warning:  The file '" + old + "' already exists.\n\n\t     Do you wish to overwrite it?"}));
    EXPECT_EQ(m_Prompts.Shown()[1].Buttons(), unsigned(MB_YESNO));
    EXPECT_EQ(Read("old.LA2"), "old\r\n");
    // Only the name in the other case was written, with the line of the one open window.
    EXPECT_EQ(Read("old.la2"), Line(kOther, "R", QRect(0, 240, 400, 150)));
    EXPECT_FALSE(QFile::exists(comma + ".LA2"));
}

TEST_F(LayoutsTest, SavingAndDeletingNeedTheLevelOfFunctionTen)
{
    OpenAt(kOther, "R", {QRect(0, 240, 400, 150)});
    Write("kept.LA2", "x\r\n");
    // Takes function 10 away from the fixture's user, whose level is 1.
    m_App.m_FunctionLevels[10] = "3";
    m_Modals.Press(kIdCancel).Press(kIdCancel);
    EXPECT_TRUE(m_Frame.Commands().Trigger(kSave));
    EXPECT_TRUE(m_Frame.Commands().Trigger(kDelete));
    // Two dialogs in all, both the password prompt: after Cancel neither command went on to ask
    // for a file.
    EXPECT_EQ(m_Modals.Titles(), (QStringList{"PW Required", "PW Required"}));
    EXPECT_EQ(Read("kept.LA2"), "x\r\n");
}

TEST_F(LayoutsTest, DeletingAsksFirst)
{
    Write("gone.LA2", "x\r\n");
    // No on the first turn and Yes on the second.
    m_Prompts.Answer({IDNO, IDYES});
    for (int i = 0; i < 2; ++i) {
        Choose("gone", "Choose the LAYOUT you wish to delete", "Delete");
        ASSERT_TRUE(m_Frame.Commands().Trigger(kDelete));
        // Still there after No (i == 0), gone after Yes (i == 1).
        EXPECT_EQ(QFile::exists(m_Dir.filePath("gone.LA2")), i == 0);
    }
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "The Layout '" + m_Dir.filePath("gone.LA2") + "' will be deleted.  Are you sure?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Please confirm...");
    EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_YESNO));
}

TEST_F(LayoutsTest, HotKeysOpenTheStationsKeyLayoutOnlyWhenSwitchedOn)
{
    // Made up of the node number 7 and the key number 3. Command 6 stands for key 3 and command 11
    // for key 8, so the key is the command's number less 3.
    Write("KEY_7_03.LA2", Line(kKey, "X", QRect(10, 20, 300, 200)));
    m_App.m_DataFolder = m_Dir.path();
    // Without the option the command still counts as handled, yet it opens nothing and shows no
    // box.
    ASSERT_TRUE(m_Frame.Commands().Trigger(6));
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    m_App.m_SpecialOptions = "MEDIAN=1,LAYOUTKEYS=1";
    EXPECT_EQ(m_Frame.Commands().Action(6)->shortcuts().value(0), QKeySequence("Alt+3"));
    ASSERT_TRUE(m_Frame.Commands().Trigger(6));
    EXPECT_EQ(Windows(), QStringList{"chart X " + kKey + " 10,20 300x200"});
    // The name that the key set must be used up once the layout is open.
    EXPECT_TRUE(m_App.m_LayoutToOpen.isEmpty());
    // The key names its file itself, so no file dialog comes up.
    EXPECT_EQ(m_Modals.Titles(), QStringList{});

    // A key without its file: the reader's box, then the layout's; the
    // windows on the screen stay as they were.
    OpenAt(kOther, "R", {QRect(0, 240, 400, 150)});
    const QStringList before = Windows();
    // The data folder with and without a slash at its end must lead to the same path, with a
    // single separator before KEY_7_08.LA2.
    for (const QString& folder : {m_Dir.path(), m_Dir.path() + "/"}) {
        SCOPED_TRACE(folder.toStdString());
        m_App.m_DataFolder = folder;
        m_Prompts.Clear();
        m_Prompts.Answer({IDOK, IDOK});
        ASSERT_TRUE(m_Frame.Commands().Trigger(11));
        ASSERT_EQ(m_Prompts.Shown().size(), 2);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "An error occurred opening the file...");
        EXPECT_EQ(m_Prompts.Shown()[1].text, "Error opening Layout File: " + m_Dir.filePath("KEY_7_08.LA2"));
        Settle();
        EXPECT_EQ(Windows(), before);
    }
}

// A Part file named without its folder lies in the current folder: the
// layout names that folder, and opens again from any current folder. A
// line saved without a folder is no entry: it is skipped without a word.
TEST_F(LayoutsTest, APartFileNamedWithoutItsFolderIsSavedWithTheCurrentFolder)
{
    QTemporaryDir elsewhere;
    // Working folder and current folder are set apart, so the test shows which of the two
    // completes a name without a folder.
    m_App.m_WorkingFolder = elsewhere.path();
    QDir::setCurrent(m_Dir.path());
    partfiles::RunSql(m_Part + ".MDB", {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'R'"});
    ASSERT_NE(m_App.OpenDocumentByName("PN101," + kOther), nullptr) << m_Prompts.Texts().join("|").toStdString();
    m_Frame.MdiArea()->subWindowList().constFirst()->setGeometry(QRect(0, 240, 400, 150));
    // The list of recent files has the full path as well, so its entry does not depend on the
    // current folder either.
    EXPECT_EQ(m_App.m_RecentFiles.Names().value(0), m_Part + "," + kOther);
    Choose("relative");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    EXPECT_EQ(Read("relative.LA2"), Line(kOther, "R", QRect(0, 240, 400, 150)));
    CloseAll();

    // PN101 does not lie here, so the window can come back only through the folder written in the
    // layout.
    QDir::setCurrent(elsewhere.path());
    Choose("relative");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    EXPECT_EQ(Windows(), QStringList{"chart R " + kOther + " 0,240 400x150"});
    CloseAll();

    // The working folder and the current one both hold the file the line
    // without a folder names: neither opens.
    QDir::setCurrent(m_Dir.path());
    // With a copy in both places, a line without a folder would find a file if it were completed
    // from either.
    ASSERT_TRUE(QFile::copy(m_Part + ".MDB", elsewhere.filePath("PN101.MDB")));
    // Taking the path out leaves the first line starting with ", PN101": a Part file without a
    // folder. The second line is complete and must still open.
    Write("nofolder.LA2", Line(kKey, "X", QRect(10, 20, 300, 200)).replace(m_Dir.path().toUtf8(), "")
                              + Line(kOther, "X", QRect(5, 5, 200, 200)));
    Choose("nofolder");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    EXPECT_EQ(Windows(), QStringList{"chart X " + kOther + " 5,5 200x200"});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// Part files whose names differ only in letter case are two files: a layout
// of both opens a window of each, and the recent list keeps both.
TEST_F(LayoutsTest, CaseTwinsEachOpenTheirOwnFile)
{
    for (const QString& name : {QString("Case"), QString("CASE")}) {
        // The part numbers P-Case and P-CASE tell which of the two files a window really read.
        partfiles::CreatePartFile(m_Dir.filePath(name + ".MDB"), "P-" + name);
        partfiles::AddCharacteristic(m_Dir.filePath(name + ".MDB"), partfiles::Characteristic(kKey));
    }
    Write("twins.LA2", Line(kKey, "X", QRect(10, 20, 300, 200)).replace("PN101", "Case")
                           + Line(kKey, "X", QRect(320, 20, 300, 200)).replace("PN101", "CASE"));
    Choose("twins");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    QStringList parts;
    for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive())
        parts << CInitFrame::DocumentOf(child)->m_PartNumber + " " + child->windowTitle();
    // The second line of the layout was opened last, so CASE is in front; the recent list begins
    // with it for the same reason.
    EXPECT_EQ(parts, (QStringList{"P-CASE CASE," + kKey, "P-Case Case," + kKey}));
    EXPECT_EQ(m_App.m_RecentFiles.Names().mid(0, 2),
              (QStringList{m_Dir.filePath("CASE") + "," + kKey, m_Dir.filePath("Case") + "," + kKey}));
}

// A Part file whose name begins and ends with blanks is saved in quotes and
// opens again as itself, never as the file of the trimmed name beside it.
TEST_F(LayoutsTest, ANameEdgedByBlanksKeepsThemThroughTheLayout)
{
    // Two blanks on either side. The fixture's path is replaced, so OpenAt opens this file.
    m_Part = m_Dir.filePath("  blanks  ");
    for (const QString& path : {m_Part, m_Dir.filePath("blanks")}) {
        // The twin "blanks" is there to catch a trimmed name: it would open without an error, but
        // with the part number P-TRIMMED.
        partfiles::CreatePartFile(path + ".MDB", path == m_Part ? "P-EDGED" : "P-TRIMMED");
        partfiles::AddCharacteristic(path + ".MDB", partfiles::Characteristic(kKey));
    }
    OpenAt(kKey, "X", {QRect(10, 20, 300, 200)});
    Choose("edged");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    // A quoted field follows its comma without a blank, while plain fields have one.
    EXPECT_TRUE(Read("edged.LA2").startsWith((m_Dir.path() + ",\"  blanks  \", " + kKey + ", X, 10, 20,").toUtf8()))
        << Read("edged.LA2").toStdString();
    CloseAll();

    Choose("edged");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    EXPECT_EQ(Windows(), QStringList{"chart X " + kKey + " 10,20 300x200"});
    const CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    ASSERT_NE(doc, nullptr);
    // Windows shows only kind, key and place, which would be the same for the twin; path and part
    // number settle which file was opened.
    EXPECT_EQ(doc->m_PartFilePath, m_Part);
    EXPECT_EQ(doc->m_PartNumber, "P-EDGED");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// Older stations stored the folder with "\\" separators: it still reads.
TEST_F(LayoutsTest, AFolderStoredWithBackslashesStillOpens)
{
    QByteArray line = Line(kKey, "X", QRect(10, 20, 300, 200));
    // Only the folder field changes: "/tmp/x" becomes "\tmp\x", while Part file, key and numbers
    // stay.
    line.replace(m_Dir.path().toUtf8(), QString(m_Dir.path()).replace('/', '\\').toUtf8());
    Write("old.LA2", line);
    Choose("old");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    EXPECT_EQ(Windows(), QStringList{"chart X " + kKey + " 10,20 300x200"});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// A key holding a comma is saved in quotes; one stored with a line break
// (made before such names were refused) is saved on the window's one line,
// a blank in its place. Both open again from the layout.
TEST_F(LayoutsTest, ACharacteristicWithACommaOrALineBreakIsSavedOnItsLineAndOpensAgain)
{
    // First the key as the Part file stores it, then the form expected in the layout. They differ
    // only where a line break becomes a blank.
    const QList<QPair<QString, QString>> keys = {{"Cut, rough ---- Lathe", "Cut, rough ---- Lathe"},
                                                 {"Len\nX,8 ---- Lathe", "Len X,8 ---- Lathe"}};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto& [key, written] = keys[i];
        SCOPED_TRACE(written.toStdString());
        const QString name = QString("cut%1").arg(i);
        partfiles::AddCharacteristic(m_Part + ".MDB", partfiles::Characteristic(key));
        OpenAt(key, "X", {QRect(10, 20, 300, 200)});
        Choose(name);
        ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
        // Line puts ", " before every field, so the blank before the opening quote is taken out to
        // match how quoted fields are written.
        EXPECT_EQ(Read(name + ".LA2"), Line("\"" + written + "\"", "X", QRect(10, 20, 300, 200)).replace(", \"", ",\""));
        CloseAll();

        Choose(name);
        ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
        // The window has the stored key, line break included: the blank in the file was matched
        // back to it.
        EXPECT_EQ(Windows(), QStringList{"chart X " + key + " 10,20 300x200"});
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
        CloseAll();
    }
}

// A Part file in a folder whose name holds a comma, with a key that holds
// one too: saved, closed and opened again from the layout.
TEST_F(LayoutsTest, APartFileInAFolderWithACommaOpensAgain)
{
    // The comma is in the folder's name this time, so the first field of the line needs the
    // quotes.
    const QString folder = m_Dir.filePath("Line 3, east");
    ASSERT_TRUE(QDir().mkpath(folder));
    m_Part = folder + "/PN101";
    partfiles::CreatePartFile(m_Part + ".MDB", "PN101");
    const QString key = "Cut, rough ---- Lathe";
    partfiles::AddCharacteristic(m_Part + ".MDB", partfiles::Characteristic(key));
    OpenAt(key, "X", {QRect(10, 20, 300, 200)});
    Choose("east");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    // Folder and key are quoted, PN101 between them is not: only fields that need quotes get them.
    EXPECT_TRUE(Read("east.LA2").startsWith(("\"" + folder + "\", PN101,\"" + key + "\", X, 10, 20,").toUtf8()))
        << Read("east.LA2").toStdString();
    CloseAll();

    QDir::setCurrent(m_StartFolder);
    Choose("east");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    EXPECT_EQ(Windows(), QStringList{"chart X " + key + " 10,20 300x200"});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// The stations overview has no Part file: its line keeps all 20 fields, the
// first three empty, and opening the layout brings it back in its place.
TEST_F(LayoutsTest, TheOverviewIsSavedWithItsTwentyFieldsAndComesBack)
{
    m_App.m_KenoviewMode = "ENABLED";
    m_App.m_LogFolder = m_Dir.path();
    m_App.m_StationFile = "NODE7.txt";
    // Lets level 1 use function 13 without a password prompt before the overview is opened.
    m_App.m_FunctionLevels[13] = "123";
    Write("DududLog.txt", "7, Running, 10/25/2004 08:00:00, 10/25/2004 08:00:00\r\n");
    OpenAt(kKey, "X", {QRect(10, 20, 300, 200)});
    ASSERT_TRUE(m_Frame.Commands().Trigger(32868));
    Settle();
    CmyMDIChildWnd* overview = m_Frame.ActiveChild();
    ASSERT_NE(overview, nullptr);
    // Makes sure that the active window is the overview before it is moved; the expected line
    // depends on its place.
    ASSERT_EQ(overview->ViewKind(), ChildViewKind::Overview);
    overview->setGeometry(QRect(330, 30, 266, 231));
    Choose("both");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kSave));
    const QList<QByteArray> lines = Read("both.LA2").split('\n');
    ASSERT_GE(lines.size(), 2);
    // Four separators stand before 330: besides folder, Part file and key, the place of the style
    // is empty too.
    EXPECT_TRUE(lines[0].startsWith(", , , , 330, 30, 266, 231, N, ")) << lines[0].toStdString();
    // 19 separators make 20 fields, so the line causes no warning about their number when it is
    // read.
    EXPECT_EQ(lines[0].count(", "), 19);
    CloseAll();

    Choose("both");
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    Settle();
    QStringList windows;
    for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive())
        windows << QString("%1 %2,%3 %4x%5")
                       .arg(child->ViewKind() == ChildViewKind::Overview ? "overview" : "chart")
                       .arg(child->geometry().left())
                       .arg(child->geometry().top())
                       .arg(child->geometry().width())
                       .arg(child->geometry().height());
    // Which of the two windows is in front does not matter here, so the texts are sorted before
    // they are compared.
    std::sort(windows.begin(), windows.end());
    EXPECT_EQ(windows, (QStringList{"chart 10,20 300x200", "overview 330,30 266x231"}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    m_App.m_KenoviewMode = "DISABLED";
}

// Stands in for the desktop: records the files it is asked to open.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name, so "Open" must stay a slot with this spelling. While the
    // handler is set, file addresses come here and no program is started.
    DesktopRecorder() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    // Without this, Qt would keep a handler that points to a destroyed object.
    ~DesktopRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList m_Opened;
public slots:
    // Keeps the local path and not the address, so it can be compared with filePath.
    void Open(const QUrl& url) { m_Opened << url.toLocalFile(); }
};

TEST_F(LayoutsTest, ATextFileOpensInTheDesktopsProgramAfterThePassword)
{
    DesktopRecorder desktop;
    // Queued first because the file is chosen before the password is asked. The name keeps its
    // ".txt" and gets no layout extension.
    Choose("notes.txt");
    m_Modals.Then([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "PW Required");
        // The fixture stores the administrator password as "BOSS"; lower case is accepted.
        Control<QLineEdit>(&dialog, 1200)->setText("boss");
        return PressAndResult(dialog, kIdOk);
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(kOpen));
    // The file was never created: the test checks only which path is handed to the desktop, and
    // that this happens once.
    EXPECT_EQ(desktop.m_Opened, QStringList{m_Dir.filePath("notes.txt")});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    EXPECT_TRUE(Windows().isEmpty());
}

} // namespace

#include "LayoutsTest.moc"
