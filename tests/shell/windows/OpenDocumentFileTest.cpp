// Opening a characteristic by its document name: the name checks, the
// start-up view, a document already open, the start message and the
// recent-file list.
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/os/Clock.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PartFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

using platform::IDOK;
using platform::MB_ICONEXCLAMATION;
using platform::MB_ICONSTOP;

// The part of a document name after the comma. The stored table is named through StoredTableName,
// not by this text directly.
const QString kKey = "DIAMETER ---- STAMPING";

// Gives each test an empty Part file, PN101.MDB, in a temporary folder of its own, and an empty
// recent-file list. A test adds its characteristics with AddChar, opens them by Name and reads the
// outcome from WindowKinds, Documents and the recorded boxes.
class OpenByNameTest : public WindowsFixture {
protected:
    OpenByNameTest()
    {
        // Kept so that the destructor can put the process back in this folder, wherever a test has
        // left it.
        m_StartFolder = QDir::currentPath();
        // The loop runs over a copy of the names, since each Remove changes the list itself.
        for (const QString& name : QStringList(m_App.m_RecentFiles.Names()))
            m_App.m_RecentFiles.Remove(name);
        m_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(m_Part + ".MDB", "PN101");
    }
    // The body runs before the members are destroyed, so the process is out of the temporary
    // folder by the time m_Dir removes it.
    ~OpenByNameTest() override { QDir::setCurrent(m_StartFolder); }

    // A characteristic with its start-up view, attribute flag and special
    // instructions.
    void AddChar(const QString& key, const QString& startup, bool attribute = false, const QString& inst = "")
    {
        partfiles::Characteristic c(key);
        c.attribute = attribute;
        partfiles::AddCharacteristic(m_Part + ".MDB", c);
        // The start-up view and the instructions are written in a second step, on the row just
        // added, which is found by its stored name. Both go into the SQL text as they stand, so
        // they must not contain a single quote.
        partfiles::RunSql(m_Part + ".MDB",
                          {QString("UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = '%1', [Special Inst] = '%2' "
                                   "WHERE [Characteristic ---- Dept/Process] = '%3'")
                               .arg(startup, inst, StoredTableName(key))});
    }

    // Builds the document name: the path of the Part file without its extension, a comma, then the
    // characteristic.
    QString Name(const QString& key = kKey) const { return m_Part + "," + key; }

    // Ends each line, the last one too, with CR LF. A failing ASSERT leaves only this helper, not
    // the test that called it.
    void WriteText(const QString& name, const QStringList& lines) const
    {
        QFile file(m_Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join("\r\n") + "\r\n").toUtf8());
    }

    // Each window as its view kind and, for charts, the chart type.
    QStringList WindowKinds() const
    {
        QStringList kinds;
        // Creation order is asked for by name because the expected lists follow the order of
        // opening: "X,SG" has to read chart first, then entry.
        for (QMdiSubWindow* sub : m_Frame.MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            auto* child = qobject_cast<CmyMDIChildWnd*>(sub);
            const auto* chart = dynamic_cast<const CChartViewBase*>(child->widget());
            kinds << (chart ? "chart " + chart->m_ChartType
                            : child->ViewKind() == ChildViewKind::Entry ? QString("entry") : QString("other"));
        }
        return kinds;
    }

    // A set, so several windows on one document count once: two charts of one characteristic and
    // one of another give two entries.
    QSet<CQuorinDoc*> Documents() const
    {
        QSet<CQuorinDoc*> docs;
        for (QMdiSubWindow* sub : m_Frame.MdiArea()->subWindowList())
            docs.insert(CInitFrame::DocumentOf(qobject_cast<CmyMDIChildWnd*>(sub)));
        return docs;
    }

    void CloseAll()
    {
        CloseAllWindows();
        Settle();
    }

    platform::ScopedManualClock m_Clock;
    QTemporaryDir m_Dir;
    // The path without ".MDB". Code that touches the file adds the extension, while document names
    // use the path as it is.
    QString m_Part;
    QString m_StartFolder;
};

TEST_F(OpenByNameTest, ANameWithoutACommaOpensNothing)
{
    // The box is answered while the open is running, so the answer must be queued beforehand.
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(m_App.OpenDocumentByName(m_Part), nullptr);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Illegal Part/Char on MRU (no comma).");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
}

TEST_F(OpenByNameTest, AMissingPartFileIsNamedAndNothingOpens)
{
    const QString missing = m_Dir.filePath("PN999");
    m_Prompts.Answer(IDOK);
    // Neither the name given nor the path in the message carries ".MDB". A name that fails to open
    // must also stay out of the recent-file list, which is checked last.
    EXPECT_FALSE(m_App.OpenDocumentFile(missing + "," + kKey));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Sorry, unable to find the Part File '" + missing + "'.\n\nPlease choose a different part.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(m_App.m_RecentFiles.Names().isEmpty());
}

TEST_F(OpenByNameTest, TheStartUpViewChoosesTheFirstWindows)
{
    // The part before the comma chooses the first window, and ",SG" adds an entry window behind a
    // chart. With "E,SG" the first window is already the entry window, so there is still only one.
    const struct {
        const char* startup;
        bool attribute;
        QStringList windows;
    } cases[] = {
        {"X", false, {"chart X"}},
        {"X,SG", false, {"chart X", "entry"}},
        {"R", false, {"chart R"}},
        {"H,SG", false, {"chart H", "entry"}},
        {"E", false, {"entry"}},
        {"EDIT", false, {"entry"}},
        {"", false, {"chart X"}},  // the reader makes an empty start-up view "X"
        {"P", true, {"chart P"}},
        {"C,SG", true, {"chart C", "entry"}},
        {"E,SG", true, {"entry"}},
    };
    // The attribute characteristics' pad file, beside the Part file.
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/example.att", m_Dir.filePath("example.att")));
    int i = 0;
    for (const auto& c : cases) {
        // All cases share one Part file, so each gets a characteristic of its own, from "CHAR1
        // ---- DEPT" up to "CHAR10 ---- DEPT".
        const QString key = QString("CHAR%1 ---- DEPT").arg(++i);
        AddChar(key, c.startup, c.attribute);
        CQuorinDoc* doc = m_App.OpenDocumentByName(Name(key));
        ASSERT_NE(doc, nullptr) << c.startup;
        EXPECT_EQ(WindowKinds(), c.windows) << c.startup;
        EXPECT_EQ(Documents(), QSet<CQuorinDoc*>{doc}) << c.startup;
        EXPECT_EQ(doc->m_CurrentChar, key);
        // The title keeps only the part's name, without the folder that Name puts in front.
        EXPECT_EQ(doc->GetTitle(), "PN101," + key);
        CloseAll();
    }
    // Checked once for the whole loop: none of the ten openings may have shown a box.
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(OpenByNameTest, ACharacteristicOpenedWithItsEntryWindowStartsANewSubgroup)
{
    m_App.m_DateFormat = "%m/%d/%Y";
    AddChar(kKey, "X,SG");
    // One stored subgroup of five values with shift "B". It gives the new subgroup something to
    // carry over, which the check of field 7 relies on.
    partfiles::RunSql(m_Part + ".MDB",
                      {partfiles::SubgroupInsert(kKey, "10/26/2004", "07:30:00", {"2", "2", "2", "2", "2"}, "B")});
    ASSERT_NE(m_App.OpenDocumentByName(Name()), nullptr);
    // Looks through the whole widget tree of the MDI area, so the view is found inside its child
    // window. "X,SG" opens one entry window, hence the single result.
    const QList<CSgrpView*> views = m_Frame.MdiArea()->findChildren<CSgrpView*>();
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0]->Toggle()->text(), "Enter New Subgroup");
    EXPECT_TRUE(views[0]->Toggle()->isChecked());
    // Shift (format flag P) carries the newest stored subgroup's value.
    EXPECT_EQ(views[0]->FieldEdit(7)->GetWindowText(), "B");
    EXPECT_TRUE(views[0]->FieldEdit(7)->isEnabled());
}

TEST_F(OpenByNameTest, AttributeDataAskedForAsXbarOpensAsAPChart)
{
    AddChar(kKey, "E", true);
    // A requested chart type goes before the stored start-up view: without it, "E" would open the
    // entry window. Attribute data has no Xbar chart, so "X" becomes "P". The request holds for
    // one opening and is cleared by it.
    m_App.m_NextChartType = "X";
    ASSERT_NE(m_App.OpenDocumentByName(Name()), nullptr);
    EXPECT_EQ(WindowKinds(), QStringList{"chart P"});
    EXPECT_EQ(m_App.m_NextChartType, "");
}

TEST_F(OpenByNameTest, AnOpenDocumentGetsANewWindowAndNoStartMessage)
{
    WriteText("msg.txt", {"Check the gage."});
    AddChar(kKey, "X", false, "*START=msg.txt");
    AddChar("OTHER ---- DEPT", "X");
    // One answer for one message: the first opening shows it, and the second opening of the same
    // characteristic must not.
    m_Prompts.Answer(IDOK);
    CQuorinDoc* doc = m_App.OpenDocumentByName(Name());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    // Opened in between, so that the first document is no longer in front when it is asked for
    // again and has to be found among the open ones.
    CQuorinDoc* other = m_App.OpenDocumentByName(Name("OTHER ---- DEPT"));
    ASSERT_NE(other, nullptr);

    // On an open document the request "R" makes a "RAIN" chart, whereas a first opening with
    // start-up view "R" gives a chart of type "R".
    m_App.m_NextChartType = "R";
    // The lower-case name must find the same document, so part and characteristic are compared
    // without regard to case.
    EXPECT_EQ(m_App.OpenDocumentByName(m_Part.toLower() + "," + kKey.toLower()), doc);
    EXPECT_EQ(WindowKinds(), (QStringList{"chart X", "chart X", "chart RAIN"}));
    EXPECT_EQ(CInitFrame::DocumentOf(m_Frame.ActiveChild()), doc);
    // Three windows but two documents: the new chart shares the one already loaded.
    EXPECT_EQ(Documents(), (QSet<CQuorinDoc*>{doc, other}));
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
}

TEST_F(OpenByNameTest, TheStartMessageShowsTheFirstTenLines)
{
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QString("Line %1").arg(i);
    WriteText("pn101.txt", lines);
    // The keyword stands in lower case between other settings. It must be found there, and the
    // file name must end at the next blank.
    AddChar(kKey, "X", false, "SD=RMS *start=pn101.txt OOCNOTE=1");
    m_Prompts.Answer({IDOK, IDOK});
    ASSERT_NE(m_App.OpenDocumentByName(Name()), nullptr);
    // The notice about the length comes first and writes the file name in capitals; the shortened
    // message follows.
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "The file, PN101.TXT, exceeded 10 records.");
    QString expected = "Start Message for: \n\tPart No: \tPN101\n\tChar: \t" + kKey + "\n\n";
    for (int i = 1; i <= 10; ++i)
        expected += QString("Line %1\n").arg(i);
    EXPECT_EQ(m_Prompts.Shown()[1].text, expected);
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "");
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONEXCLAMATION));
}

// Events of the chart, the entry window and the boxes, in the order they come.
class OpeningOrder : public QObject {
public:
    // Holds one shared list for events and boxes, as only a single list can show their order among
    // one another.
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Recorded once, since a chart may be painted several times while the windows open. The
        // filter sees the events of every object in the application, so the cast picks out the
        // charts.
        if (event->type() == QEvent::Paint && dynamic_cast<CChartViewBase*>(watched) && !seen.contains("chart painted"))
            seen << "chart painted";
        // Recorded each time, so an entry view shown twice would fail the comparison of the list.
        if (event->type() == QEvent::Show && dynamic_cast<CSgrpView*>(watched))
            seen << "entry shown";
        return false;
    }
};

// The chart paints before its entry window opens and its start message
// shows; with the main window on the screen that takes no wait.
TEST_F(OpenByNameTest, TheChartPaintsFirstWithoutAWait)
{
    WriteText("msg.txt", {"Check the gage."});
    AddChar(kKey, "X,SG", false, "*START=msg.txt");
    OpeningOrder order;
    // Installed on the application, because the chart and the entry window do not exist yet and
    // cannot be watched directly.
    qApp->installEventFilter(&order);
    // Takes the place of the scripted answers, so that boxes land in the same list as the window
    // events. It refers to the local order object and must not be called once that is gone.
    platform::SetPromptHandler([&order](const platform::PromptRecord& box) {
        // The message ends with a line feed, so the last section is empty, and the one before it
        // is the last line of text: "Check the gage."
        order.seen << "box " + box.text.section('\n', -2, -2);
        return int(IDOK);
    });
    // The clock is a manual one, so a wait that moved it forward during the open would show as a
    // difference in the tick count.
    const std::int64_t start = m_Clock.TickMs();
    ASSERT_NE(m_App.OpenDocumentByName(Name()), nullptr);
    qApp->removeEventFilter(&order);
    testing_support::FailUnscriptedPrompts();
    EXPECT_EQ(order.seen, (QStringList{"chart painted", "entry shown", "box Check the gage."}));
    EXPECT_EQ(m_Clock.TickMs(), start);
    // The chart set its bar before the entry window came in front.
    Settle();
    // The order of activation matters here: if the chart's marks were set after the entry window
    // came in front, 32772 would be checked in place of 32783.
    EXPECT_TRUE(m_Frame.Commands().Action(32783)->isChecked());
    EXPECT_FALSE(m_Frame.Commands().Action(32772)->isChecked());
}

TEST_F(OpenByNameTest, StartWithoutATextFileShowsNothing)
{
    // A file with exactly this name does exist, so it is the missing ".txt" in the instructions
    // that keeps the message away, not a missing file.
    WriteText("pn101", {"Never shown"});
    AddChar(kKey, "X", false, "*START=pn101 AUTOQUERY=1");
    ASSERT_NE(m_App.OpenDocumentByName(Name()), nullptr);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(OpenByNameTest, ACharacteristicThatDoesNotOpenShowsNoStartMessage)
{
    WriteText("msg.txt", {"Check the gage."});
    AddChar(kKey, "X", false, "*START=msg.txt");
    // Drops only the characteristic's own table. Its row with the start message stays, so the
    // message could still be read and must be held back because the open failed.
    partfiles::RunSql(m_Part + ".MDB", {"DROP TABLE [" + StoredTableName(kKey) + "]"});
    // The document reports its failure in boxes of its own.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    EXPECT_EQ(m_App.OpenDocumentByName(Name()), nullptr);
    ASSERT_FALSE(m_Prompts.Shown().isEmpty());
    EXPECT_TRUE(m_Prompts.Shown().last().text.startsWith("Sorry, unable to find the characteristic"));
    // Goes through all the boxes, as the start message must not appear before the failure boxes
    // either.
    for (const QString& text : m_Prompts.Texts())
        EXPECT_FALSE(text.startsWith("Start Message")) << text.toStdString();
    Settle();
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(m_App.m_RecentFiles.Names().isEmpty());
}

// A name is admitted when it has the comma of a document name or begins with "Part #:". The last
// two cases each lack just that one sign, the comma or the colon.
TEST_F(OpenByNameTest, TheRecentFileListAdmitsDocumentNamesAndPartNames)
{
    const struct {
        const char* name;
        bool admitted;
    } cases[] = {
        {"C:\\DATA\\PN101,DIAMETER ---- STAMPING", true},
        {"Part #:PN101", true},
        {"C:\\DATA\\PN101", false},
        {"Part #PN101", false},
    };
    for (const auto& c : cases) {
        if (!c.admitted)
            m_Prompts.Answer(IDOK);
        // Forgets the boxes of earlier cases, so that the count of one below belongs to this case
        // alone.
        m_Prompts.Clear();
        EXPECT_EQ(m_App.AddToRecentFileList(c.name), c.admitted) << c.name;
        // The list must agree with the returned value: a refused name is reported and also not
        // stored.
        EXPECT_EQ(m_App.m_RecentFiles.Names().contains(c.name), c.admitted) << c.name;
        if (c.admitted)
            continue;
        ASSERT_EQ(m_Prompts.Shown().size(), 1) << c.name;
        EXPECT_EQ(m_Prompts.Shown()[0].text, "Error: Illegal Name occurred.  Not adding name to file list.");
        EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONSTOP));
    }
}

TEST_F(OpenByNameTest, TheRecentFileMenuReopensAnOpenedCharacteristic)
{
    AddChar(kKey, "X");
    AddChar("OTHER ---- DEPT", "E");
    ASSERT_NE(m_App.OpenDocumentByName(Name()), nullptr);
    ASSERT_NE(m_App.OpenDocumentByName(Name("OTHER ---- DEPT")), nullptr);
    // The newest name comes first, so the characteristic opened last is entry 1 in the menu.
    EXPECT_EQ(m_App.m_RecentFiles.Names(), (QStringList{Name("OTHER ---- DEPT"), Name()}));
    CloseAll();

    QMenu* file = m_Frame.TopMenu("File");
    ASSERT_NE(file, nullptr);
    // The entries are filled in when the menu is about to show. Sending the signal does that
    // without putting a menu on the screen.
    emit file->aboutToShow();
    QStringList texts;
    for (QAction* action : file->actions())
        texts << action->text();
    EXPECT_TRUE(texts.contains("&1 " + Name("OTHER ---- DEPT")));
    EXPECT_TRUE(texts.contains("&2 " + Name()));
    EXPECT_EQ(texts.indexOf("&2 " + Name()), texts.indexOf("&1 " + Name("OTHER ---- DEPT")) + 1);

    // 57616 is the first recent entry, so 57617 reopens the second, which is the "X"
    // characteristic. Opening it then moves its name to the front of the list.
    ASSERT_TRUE(m_Frame.Commands().Trigger(57617));
    EXPECT_EQ(WindowKinds(), QStringList{"chart X"});
    EXPECT_EQ(m_App.m_RecentFiles.Names().first(), Name());
}

TEST_F(OpenByNameTest, ARecentFileThatNoLongerOpensLeavesTheList)
{
    AddChar(kKey, "X");
    ASSERT_NE(m_App.OpenDocumentByName(Name()), nullptr);
    CloseAll();
    // Removed only after the windows are closed, while the name is still in the recent list.
    QFile::remove(m_Part + ".MDB");
    emit m_Frame.TopMenu("File")->aboutToShow();
    m_Prompts.Answer(IDOK);
    // The command counts as carried out although the open fails. The failure shows in the box
    // answered above and in the name leaving the list.
    ASSERT_TRUE(m_Frame.Commands().Trigger(57616));
    EXPECT_TRUE(m_App.m_RecentFiles.Names().isEmpty());
    // The menu has to be filled again before its item can be read. With an empty list the first
    // entry goes back to its plain text and is disabled.
    emit m_Frame.TopMenu("File")->aboutToShow();
    EXPECT_EQ(m_Frame.Commands().Action(57616)->text(), "Recent File");
    EXPECT_FALSE(m_Frame.Commands().Action(57616)->isEnabled());
}

// A name from the recent list, a layout or the command line that points at
// another program's database, by one of its tables, is refused with the one
// box that says it is no Part file, and the file is left as it was.
TEST_F(OpenByNameTest, ADatabaseOfAnotherProgramNamedWithItsTableIsNoPartFile)
{
    const QString other = m_Dir.filePath("ORDERS.MDB");
    // The table really exists under the name given after the comma, so the refusal must come from
    // the lack of a Part file's tables and not from a characteristic that cannot be found.
    partfiles::RunRawSql(other, "CREATE TABLE [Orders] ([Number] INTEGER, [Customer] TEXT)");
    const QByteArray before = testing_support::ReadBytes(other);
    // More answers than the one box expected, so that any further box is answered too and the
    // count below can report its text.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    EXPECT_EQ(m_App.OpenDocumentByName(m_Dir.filePath("ORDERS") + ",Orders"), nullptr);
    ASSERT_EQ(m_Prompts.Shown().size(), 1) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The file\n\n\t'" + other + "'\n\nis not a Part File: it holds none of the tables of a Part File.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File");
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
    // Compared byte by byte, so that even a table added or a header rewritten while the file was
    // being looked at would be noticed.
    EXPECT_EQ(testing_support::ReadBytes(other), before);
}

} // namespace
