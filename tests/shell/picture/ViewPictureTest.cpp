// View > View Picture: the picture handed to the program VIEWUSING= names as
// its one argument, or to the desktop's default program; the boxes of a
// missing picture and of a program that is not there; the update handler;
// and Edit > Insert New Object, which only explains.
#include "shell/PictureCommands.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/PumpUntil.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUrl>

namespace {

constexpr int kViewPicture = 32835;
constexpr int kInsertObject = 57856;
constexpr int kPaste = 57637;

// The desktop's open requests, as QDesktopServices hands them on.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    OpenRecorder() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~OpenRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

class ViewPictureTest : public WindowsFixture {
protected:
    ViewPictureTest()
    {
        m_OldPath = qgetenv("PATH");
        m_OldCurrent = QDir::currentPath();
        QDir::setCurrent(m_Dir.path());
        m_Viewer = WriteViewer("quorin-test-viewer");
        qputenv("PATH", (m_Dir.path() + ":" + m_OldPath).toLocal8Bit());
    }
    ~ViewPictureTest() override
    {
        qputenv("PATH", m_OldPath);
        QDir::setCurrent(m_OldCurrent);
    }

    // A viewer that writes its arguments, one a line after their count, to
    // "args" beside itself once it has them all.
    QString WriteViewer(const QString& name)
    {
        const QString path = m_Dir.filePath(name);
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        const QString out = m_Dir.filePath("args");
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$#\" > '%1.tmp'\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1.tmp'; done\n"
                                    "mv '%1.tmp' '%1'\n")
                         .arg(out)
                         .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        return path;
    }

    QString Picture(const QString& name)
    {
        const QString path = m_Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
        return path;
    }

    // A chart window of a characteristic whose picture is `cad`, in front.
    CmyMDIChildWnd* ChartNaming(const QString& cad)
    {
        CQuorinDoc* doc = NewDoc();
        doc->m_CadFilename = cad;
        CmyMDIChildWnd* child = OpenChart(doc);
        Settle();
        return child;
    }

    // The viewer's arguments, once it has written them.
    QStringList ViewerArguments()
    {
        QFile args(m_Dir.filePath("args"));
        if (!testing_support::PumpUntil([&] { return args.exists(); }, 10000) || !args.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(args.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }

    bool InSomeMenu(int id) const
    {
        QList<QMenu*> pending;
        for (QAction* top : m_Frame.menuBar()->actions())
            if (top->menu())
                pending << top->menu();
        while (!pending.isEmpty())
            for (QAction* action : pending.takeFirst()->actions()) {
                if (action->menu())
                    pending << action->menu();
                if (action->data().toInt() == id)
                    return true;
            }
        return false;
    }

    QTemporaryDir m_Dir;
    QByteArray m_OldPath;
    QString m_OldCurrent;
    QString m_Viewer;
};

// A picture whose name a shell would take apart reaches the viewer whole,
// as its one argument, whether the viewer is named by path or found on the
// search path; nothing of the name runs.
TEST_F(ViewPictureTest, TheViewerGetsThePictureAsItsOneArgument)
{
    const QString picture = Picture("Bore 2; rev $(touch ran).png");
    const QStringList viewers = {m_Viewer, "quorin-test-viewer", "  quorin-test-viewer  "};
    for (const QString& viewer : viewers) {
        QFile::remove(m_Dir.filePath("args"));
        m_App.m_SpecialOptions = "median=1,ViewUsing=" + viewer + ",SGTIME=AMPM";
        ChartNaming("  " + picture + " ");
        OpenRecorder desktop;
        EXPECT_TRUE(m_Frame.Commands().Trigger(kViewPicture));
        EXPECT_EQ(ViewerArguments(), (QStringList{"1", picture})) << viewer.toStdString();
        EXPECT_TRUE(desktop.urls.isEmpty());
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    }
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("ran")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("ran")));
}

// A picture named as an option, stored without its folder, reaches the
// viewer as the whole path of the file: never as an option of the viewer.
TEST_F(ViewPictureTest, APictureNamedLikeAnOptionReachesTheViewerAsItsWholePath)
{
    m_App.m_SpecialOptions = "ViewUsing=" + m_Viewer + ",";
    for (const QString name : {"-x", "--remove-files"}) {
        QFile::remove(m_Dir.filePath("args"));
        const QString picture = Picture(name);
        ChartNaming(name);
        EXPECT_TRUE(m_Frame.Commands().Trigger(kViewPicture));
        EXPECT_EQ(ViewerArguments(), (QStringList{"1", picture})) << name.toStdString();
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    }
}

// The stored name is found whatever its letter case and separators.
TEST_F(ViewPictureTest, WithoutAViewerTheDesktopOpensThePicture)
{
    const QString picture = Picture("Gauge Photo.PNG");
    m_App.m_SpecialOptions = "MEDIAN=1";
    ChartNaming(QDir::toNativeSeparators(m_Dir.path()).replace('/', '\\') + "\\gauge photo.png");
    OpenRecorder desktop;
    EXPECT_TRUE(m_Frame.Commands().Trigger(kViewPicture));
    EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl::fromLocalFile(picture)}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

TEST_F(ViewPictureTest, TheBoxesSayWhatKeptThePictureFromShowing)
{
    const QString picture = Picture("shaft.png");
    const QString launchError = "Error Launching ViewPicture \n  Program: %1 \n  File: %2 \n  Error #: %3";
    struct Case {
        QString options, cad, box;
    };
    const QList<Case> cases = {
        {"VIEWUSING=" + m_Viewer + ",", "   ", shell::kNoPicture},
        {"", "", shell::kNoPicture},
        {"VIEWUSING=/no/such/viewer,", picture, launchError.arg("/no/such/viewer", picture).arg(2)},
        {"VIEWUSING=no-such-viewer-here,", picture, launchError.arg("no-such-viewer-here", picture).arg(2)},
        {"VIEWUSING=" + m_Viewer + ",", m_Dir.filePath("gone.png"),
         launchError.arg(m_Viewer, m_Dir.filePath("gone.png")).arg(2)},
        {"", m_Dir.filePath("gone.png"), launchError.arg("xdg-open", m_Dir.filePath("gone.png")).arg(2)},
        {"KVRASCTEST,VIEWUSING=" + m_Viewer + ",", picture, "KVRASCTEST = 65, 66, 67"},
        {"kvrasctest", "", "KVRASCTEST = 65, 66, 67"},
    };
    for (const Case& c : cases) {
        m_App.m_SpecialOptions = c.options;
        ChartNaming(c.cad);
        m_Prompts.Clear();
        m_Prompts.Answer(platform::IDOK);
        OpenRecorder desktop;
        m_Frame.OnViewPicture();
        ASSERT_EQ(m_Prompts.Shown().size(), 1) << c.options.toStdString() << " / " << c.cad.toStdString();
        EXPECT_EQ(m_Prompts.Shown()[0].text, c.box);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, platform::kAppName);
        EXPECT_TRUE(desktop.urls.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("args")));
}

// A file that is there but cannot be run is named with its own error.
TEST_F(ViewPictureTest, AViewerThatCannotRunIsRefused)
{
    const QString notRunnable = m_Dir.filePath("notes.txt");
    Picture("notes.txt");
    int error = 0;
    EXPECT_TRUE(shell::FindPictureProgram(notRunnable, &error).isEmpty());
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(shell::FindPictureProgram(m_Viewer, &error), m_Viewer);
    EXPECT_EQ(error, 0);
}

TEST_F(ViewPictureTest, TheCommandFollowsThePictureOfTheChartOrEntryWindowInFront)
{
    QAction* command = m_Frame.Commands().Action(kViewPicture);
    ChartNaming("shaft.png");
    m_Frame.Commands().UpdateStates();
    EXPECT_TRUE(command->isEnabled());

    CQuorinDoc* overviewDoc = NewDoc();
    Open(overviewDoc, &m_DududTemplate);
    Settle();
    m_Frame.Commands().UpdateStates();
    EXPECT_TRUE(command->isEnabled()) << "the overview leaves the state alone";

    ChartNaming("");
    m_Frame.Commands().UpdateStates();
    EXPECT_FALSE(command->isEnabled());

    Open(overviewDoc, &m_DududTemplate);
    Settle();
    m_Frame.Commands().UpdateStates();
    EXPECT_FALSE(command->isEnabled()) << "the overview leaves the state alone";

    CQuorinDoc* entryDoc = NewEntryDoc();
    entryDoc->m_CadFilename = "fixture.jpg";
    Open(entryDoc, &m_EntryTemplate);
    Settle();
    m_Frame.Commands().UpdateStates();
    EXPECT_TRUE(command->isEnabled());
}

TEST_F(ViewPictureTest, InsertNewObjectExplainsAndChangesNothing)
{
    EXPECT_FALSE(InSomeMenu(kInsertObject));
    CmyMDIChildWnd* chart = ChartNaming("");
    ASSERT_TRUE(InSomeMenu(kInsertObject));
    const QList<QAction*> edit = m_Frame.TopMenu("Edit")->actions();
    const qsizetype paste = edit.indexOf(m_Frame.Commands().Action(kPaste));
    ASSERT_GE(paste, 0);
    EXPECT_EQ(edit.value(paste + 1)->data().toInt(), kInsertObject);
    EXPECT_EQ(edit.value(paste + 1)->text(), "Insert New Object...");

    const int windows = m_Frame.CountChildWindows();
    m_Prompts.Answer(platform::IDOK);
    EXPECT_TRUE(m_Frame.Commands().Trigger(kInsertObject));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "This build has no embedded objects: a chart cannot hold objects of other programs, nor be embedded "
              "in them.\n\nTo use a chart in another program, copy it (Edit > Copy) or drag it out of its window.");
    EXPECT_EQ(m_Frame.CountChildWindows(), windows);
    EXPECT_EQ(m_Frame.ActiveChild(), chart);
    // Escape has nothing in place to cancel.
    EXPECT_FALSE(m_Frame.Commands().Trigger(32768));

    // The overview's menu gets an Edit menu with the item alone.
    Open(NewDoc(), &m_DududTemplate);
    Settle();
    ASSERT_EQ(m_Frame.ShownMenu(), 3);
    ASSERT_NE(m_Frame.TopMenu("Edit"), nullptr);
    EXPECT_EQ(m_Frame.TopMenu("Edit")->actions(), (QList<QAction*>{m_Frame.Commands().Action(kInsertObject)}));

    Open(NewEntryDoc(), &m_EntryTemplate);
    Settle();
    EXPECT_FALSE(InSomeMenu(kInsertObject));
    CloseAllWindows();
    Settle();
    EXPECT_FALSE(InSomeMenu(kInsertObject));
    EXPECT_EQ(m_Frame.TopMenu("Edit"), nullptr);
}

#include "ViewPictureTest.moc"

} // namespace
