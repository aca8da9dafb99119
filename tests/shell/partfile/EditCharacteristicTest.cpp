// Edit > Edit the current Characteristic: the characteristic sheet filled
// from the open characteristic, what its window shows after "All Done
// (Save)", the window's chart choices, the gage sign-up, a changed key, the
// gate, and the corner double click that opens the same editor.
#include "tests/shell/partfile/PartFileCommandsFixture.h"

#include "entry/view/SgrpView.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/MultiLineEdit.h"
#include "platform/ui/SpinButton.h"
#include "setup/charsheet/CNewCharGagePage.h"
#include "setup/charsheet/CNewCharOptionalPage.h"
#include "setup/charsheet/CNewCharRequiredPage.h"
#include "setup/charsheet/CNewCharStartupPage.h"
#include "shell/Startup.h"
#include "tests/support/PseudoTerminal.h"

#include <QFileInfo>
#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>

namespace partfile_test {
namespace {

using Required = CNewCharRequiredPage;
using Gage = CNewCharGagePage;
using Misc = CNewCharStartupPage;
using testing_support::PseudoTerminal;
using testing_support::ScopedCommDevice;

// The numbers that the tests hand to Commands().Trigger. Triggering one runs the command on the
// front window, so a test brings the window it means to the front first.
constexpr int kEditCharacteristic = 32816;
constexpr int kViewAsXbarR = 32772;
constexpr int kViewAsEntryForm = 32783;
// Zero-based tab index of the page that holds the comm port edit and its arrows. Index 1 is the
// page with the four control limits.
constexpr int kInputPage = 2;
// A key joins the name and the dept/process with " ---- ". The sheet shows the two parts in
// separate edits, here "Bore" and "Lathe 3".
const QString kBore = "Bore ---- Lathe 3";
const QString kWidth = "Width ---- Mill";

// MakePart has to run first, because it sets m_Part, from which OpenChart and Stored build their
// paths. The editor is modal, so what is to be done in it must be queued with EditWith or m_Modals
// before the command is triggered.
class EditCharacteristic : public PartFileCommandsFixture {
protected:
    // The Part file PN101 with `characteristics`, each of five subgroups of
    // 9.9, 10, 10.1, 10, 10 (specifications 9.5, 10, 10.5).
    void MakePart(const QList<partfiles::Characteristic>& characteristics)
    {
        // Kept without the extension: the database is m_Part + ".MDB", while a document is named
        // m_Part + "," + key.
        m_Part = Path("PN101");
        partfiles::CreatePartFile(m_Part + ".MDB", "PN101");
        for (const partfiles::Characteristic& c : characteristics) {
            partfiles::AddCharacteristic(m_Part + ".MDB", c);
            QStringList inserts;
            // The subgroups differ in their times alone, 08:01 to 08:05. Each has mean 10 and
            // range 0.2, so the grand mean is 10 and the average range 0.2, which the Cp and Cpk
            // figures expected below rest on.
            for (int i = 1; i <= 5; ++i)
                inserts << partfiles::SubgroupInsert(c.key, "10/25/2004", QString::asprintf("08:%02d:00", i),
                                                     {"9.9", "10", "10.1", "10", "10"}, "A");
            partfiles::RunSql(m_Part + ".MDB", inserts);
        }
    }

    // The chart window of `key`, open and in front.
    CQuorinChart* OpenChart(const QString& key)
    {
        EXPECT_TRUE(m_App.OpenDocumentFile(m_Part + "," + key));
        Settle();
        // A fixed window size, since DrawnTexts draws at the size of the chart.
        m_Frame.ActiveChild()->resize(800, 560);
        // Null when the front window holds something other than a chart.
        return dynamic_cast<CQuorinChart*>(m_Frame.ActiveChild()->widget());
    }

    // The static cast checks nothing, so the chart must belong to a CQuorinDoc.
    static CQuorinDoc* DocumentOf(CQuorinChart* chart) { return static_cast<CQuorinDoc*>(chart->GetDocument()); }

    // The sheet: `work` done on it, then "All Done (Save)".
    void EditWith(std::function<void(QDialog&)> work)
    {
        // The handler is queued here and runs later, inside the triggered command, when the sheet
        // opens. It holds its own copy of work, but whatever work captures by reference must still
        // exist at that time.
        m_Modals.Then([work](QDialog& d) {
            work(d);
            return PressAndResult(d, kIdOk);
        });
    }

    // The texts the chart draws at its size.
    static QStringList DrawnTexts(CQuorinChart* chart)
    {
        Settle();
        // Calling OnDraw directly on a recording device needs no paint event and yields the
        // strings themselves. Callers compare whole strings, so the padding in a text such as "Cpk
        // =   1.938" counts.
        RecordingDC dc(chart->size());
        chart->OnDraw(dc);
        QStringList texts;
        for (const DrawItem& item : dc.Texts())
            texts << item.text;
        return texts;
    }

    QString Stored(const QString& column, const QString& key) const
    {
        // A connection of its own reads the value back from the file, so the tests see what was
        // written and not what an open document holds in memory.
        db::Database file;
        file.Open((m_Part + ".MDB").toStdString());
        db::Recordset rs(file);
        // The description row holds the key in the form StoredTableName gives it, so the search
        // has to use that form too.
        rs.Open(("SELECT [" + column + "] FROM [_QDZ2_Char Descriptions] WHERE [Characteristic ---- Dept/Process] = '"
                 + StoredTableName(key) + "'")
                    .toStdString());
        // The marker tells a missing row from a row whose value is empty.
        return rs.IsEOF() ? QString("(no row)") : QString::fromStdString(rs.GetText(0));
    }

    static QLineEdit* Edit(QDialog& d, int id) { return Control<QLineEdit>(&d, id); }

    // Full path of the Part file without ".MDB". Empty until MakePart has run.
    QString m_Part;
};

TEST_F(EditCharacteristic, ANewUslIsSavedAndTheChartShowsItsCpk)
{
    MakePart({kBore});
    CQuorinChart* chart = OpenChart(kBore);
    // Sigma is the average range over d2 for subgroups of five: 0.2 / 2.326 = 0.086. Both limits
    // lie 0.5 from the mean of 10, so Cpk is 0.5 / (3 x 0.086) = 1.938.
    EXPECT_TRUE(DrawnTexts(chart).contains("Cpk =   1.938"));
    QStringList shown;
    EditWith([&](QDialog& d) {
        // The edits are read while the sheet is open and checked after the command returns. A
        // disabled edit gets " (fixed)", which shows that the key and the subgroup size cannot be
        // changed here while the USL can.
        for (int id : {Required::kCharNameId, Required::kDeptProcessId, Required::kSubgroupSizeId, Required::kUslId})
            shown << Edit(d, id)->text() + (Edit(d, id)->isEnabled() ? "" : " (fixed)");
        Edit(d, Required::kUslId)->setText("10.2");
    });
    EXPECT_TRUE(m_Frame.Commands().Trigger(kEditCharacteristic));

    // One title in the list means that no second dialog appeared.
    EXPECT_EQ(m_Modals.Titles(), QStringList{"Edit characteristic: 'Bore ---- Lathe 3'"});
    EXPECT_EQ(shown, (QStringList{"Bore (fixed)", "Lathe 3 (fixed)", "5 (fixed)", "10.5"}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(Stored("USL", kBore), "10.2");
    const QStringList after = DrawnTexts(chart);
    // With the USL at 10.2 the tolerance is 0.7, so Cp = 0.7 / (6 x 0.086) = 1.357. The nearer
    // limit is now 0.2 from the mean, so Cpk = 0.2 / (3 x 0.086) = 0.775. The same chart object is
    // drawn again, so the open window must have taken over the saved value.
    EXPECT_TRUE(after.contains("Cp =   1.357") && after.contains("Cpk =   0.775")) << after.join("|").toStdString();
    EXPECT_EQ(WindowTitles(), QStringList{"PN101,Bore ---- Lathe 3"});
}

// A key and the two parts the sheet should split it into.
struct ShownCase {
    const char* key;
    QString name;
    QString dept;
};

TEST_F(EditCharacteristic, TheFivePagesShowTheStoredCharacteristicAndCancelWritesNothing)
{
    // The second key has no " ---- ", so all of it is the name and the dept/process stays empty.
    const ShownCase cases[] = {{"Bore ---- Lathe 3", "Bore", "Lathe 3"}, {"Bore", "Bore", ""}};
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.key);
        MakePart({QString(c.key)});
        // Min in the subgroup view and Median in the pop-up window.
        partfiles::RunSql(m_Part + ".MDB", {"UPDATE [_QDZ2_Char Descriptions] SET "
                                            "[Spare2] = '**10000001000000xxxxxxxxxx,0050,0080,0300,0200'"});
        OpenChart(c.key);
        QStringList shown;
        m_Modals.Then([&](QDialog& d) {
            shown << Edit(d, Required::kCharNameId)->text() << Edit(d, Required::kDeptProcessId)->text();
            auto* tabs = d.findChild<QTabWidget*>();
            // Page 0 is read as the sheet opens. The others are brought to the front in turn
            // before their controls are read, as a user would visit them.
            for (int page = 1; page < tabs->count(); ++page)
                tabs->setCurrentIndex(page);
            shown << Control<platform::MultiLineEdit>(&d, CNewCharOptionalPage::kSpecialInstId)->Text()
                  << Edit(d, Gage::kGageIdId)->text()
                  << Edit(d, Gage::kFirstPositionId + 4)->text();
            QStringList ticked;
            // Runs through the ids from the first show box to the seventh pop-up box. An id
            // without a checkable button in that range fails the cast and is skipped, so gaps in
            // the numbering do no harm.
            for (int id = Misc::kFirstShowId; id < Misc::kFirstPopupId + 7; ++id)
                if (auto* box = qobject_cast<QAbstractButton*>(FindControl(&d, id)); box && box->isChecked())
                    ticked << QString::number(id);
            shown << ticked.join(' ');
            // Cancel after all pages were visited: showing a page must not by itself cause a
            // write.
            return PressAndResult(d, kIdCancel);
        });
        EXPECT_TRUE(m_Frame.Commands().Trigger(kEditCharacteristic));

        // The loop above collects ids in rising order, so the show box comes before the pop-up box
        // in the joined text.
        const QString minAndMedian = QString("%1 %2").arg(Misc::kFirstShowId).arg(Misc::kFirstPopupId + 3);
        EXPECT_EQ(shown, (QStringList{c.name, c.dept, "inst", "G1", "80", minAndMedian}));
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
        // The same text as was put in by the UPDATE above, so the cancelled sheet left the column
        // alone.
        EXPECT_EQ(Stored("Spare2", c.key), "**10000001000000xxxxxxxxxx,0050,0080,0300,0200");
        CloseAllWindows();
        Settle();
        // The next case creates its file at the same path, so this one is removed, after the
        // windows that use it have been closed.
        QFile::remove(m_Part + ".MDB");
    }
}

// The window's chart choices as one line.
QString Choices(const CQuorinDoc& d)
{
    // Extended limits take precedence in this text when both limit flags are set. The report part
    // is built from two pairs of flags: "A" and "L" come from m_ReportAction and m_ReportLong, and
    // "+" is added when m_ActionReport and m_LongReport are both set as well. With all four set it
    // reads "AL+".
    return QString("this month %1, limits %2, reports %3, width %4, room %5")
        .arg(d.m_SelThisMonth && !d.m_SelMostRecent)
        .arg(d.m_LimitsExtended ? "extended" : d.m_LimitsComputed ? "computed" : "other")
        .arg(QString("%1%2%3").arg(d.m_ReportAction ? "A" : "").arg(d.m_ReportLong ? "L" : "")
                 .arg(d.m_ActionReport && d.m_LongReport ? "+" : ""))
        .arg(d.m_ChartWidth)
        .arg(d.m_BlankSheetRoom);
}

// A null typedLimits saves the sheet untouched. Otherwise the one text goes into all four limit
// edits.
struct ChoiceCase {
    const char* what;
    const char* storedLimits; // UCLx, LCLx, UCLr, LCLr
    const char* typedLimits;  // typed on Optional Info, or nothing
    const char* limitsAfter;
};

TEST_F(EditCharacteristic, TheWindowsChoicesSurviveButZeroExtendedLimitsGiveWayToComputedOnes)
{
    // The limits end as computed whether the zeros were typed in the sheet or were in the file all
    // along. In the third case nothing is typed, so saving the sheet is enough to bring the change
    // about.
    const ChoiceCase cases[] = {
        {"extended limits kept", "10.3, 9.7, 0.5, 0.01", nullptr, "extended"},
        {"extended limits typed as zeros", "10.3, 9.7, 0.5, 0.01", "0", "computed"},
        {"extended chosen without limits", "0, 0, 0, 0", nullptr, "computed"},
    };
    MakePart({kBore});
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList limits = QString(c.storedLimits).split(", ");
        // The file is shared by the cases, and the second one saves zeros into it, so the limits
        // are written anew before the window opens and reads them.
        partfiles::RunSql(m_Part + ".MDB", {QString("UPDATE [_QDZ2_Char Descriptions] SET [UCLx] = %1, [LCLx] = %2, "
                                                    "[UCLr] = %3, [LCLr] = %4")
                                                .arg(limits[0], limits[1], limits[2], limits[3])});
        CQuorinDoc* doc = DocumentOf(OpenChart(kBore));
        // As Chart Options leaves them.
        doc->m_SelMostRecent = false;
        // The flags are set straight on the document, without the Chart Options dialog. They
        // differ from what a fresh window would have to show, so a reload that reset them would be
        // noticed by Choices.
        doc->m_SelThisMonth = true;
        doc->m_LimitsComputed = false;
        doc->m_LimitsExtended = true;
        doc->m_ReportStandard = false;
        // Both flags of each report pair are set, because Choices looks at them separately.
        doc->m_ReportAction = doc->m_ActionReport = true;
        doc->m_ReportLong = doc->m_LongReport = true;
        doc->m_ChartWidth = 40;
        doc->m_BlankSheetRoom = 30;
        EditWith([&c](QDialog& d) {
            if (!c.typedLimits)
                return;
            d.findChild<QTabWidget*>()->setCurrentIndex(1);
            // The four limit edits have consecutive ids starting at kFirstLimitId.
            for (int i = 0; i < 4; ++i)
                Edit(d, CNewCharOptionalPage::kFirstLimitId + i)->setText(c.typedLimits);
        });
        EXPECT_TRUE(m_Frame.Commands().Trigger(kEditCharacteristic));

        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
        // The limits are the one part that varies between the cases; period, reports, width and
        // room must come through the save as they were set above.
        EXPECT_EQ(Choices(*doc),
                  QString("this month 1, limits %1, reports AL+, width 40, room 30").arg(c.limitsAfter));
        CloseAllWindows();
        Settle();
    }
}

// The guests of the gage manager in sign-up order, with their ports.
QStringList Guests(const CCommManagerDlg& manager)
{
    // The first m_GuestCount entries of the list are the ones in use. An entry reads, for example,
    // "Bore ---- Lathe 3 on 3".
    QStringList guests;
    for (int i = 0; i < manager.m_GuestCount; ++i)
        guests << QString("%1 on %2").arg(manager.m_GuestList[i].m_pDoc->m_CurrentChar).arg(manager.m_GuestList[i].m_Port);
    return guests;
}

// One edit of the Bore window: whether the input page is visited, how far the port is moved, and
// then the guest list and the stored port expected.
struct GageCase {
    const char* what;
    bool visitInputOptions;
    int portSteps; // clicks on the port's arrows, down when negative
    QStringList guests;
    const char* storedPort;
};

TEST_F(EditCharacteristic, OnlyAVisitToInputOptionsSignsTheWindowUpAgainWithCommNumberHonoured)
{
    PseudoTerminal terminal;
    // Comm port 3 leads to the pseudo terminal while this object lives, so the port can be opened
    // without a gage attached. It is set up before any window opens.
    ScopedCommDevice port3(3, terminal.Path());
    // Both characteristics have port 1 stored, yet with this option their windows sign up on port
    // 3.
    m_App.m_SpecialOptions = "COMM#3, ";
    partfiles::Characteristic bore(kBore), width(kWidth);
    bore.commPort = width.commPort = 1;
    MakePart({bore, width});
    // Signing up again moves Bore from the front of the list to its end, which is how a new
    // sign-up is told from an untouched one. The port picked in the sheet goes to the file, while
    // the sign-up stays on 3. With port 0 the window is taken off the list altogether.
    const GageCase cases[] = {
        {"not visited", false, 0, {kBore + " on 3", kWidth + " on 3"}, "1"},
        {"visited, port 1", true, 0, {kWidth + " on 3", kBore + " on 3"}, "1"},
        {"visited, port 2", true, 1, {kWidth + " on 3", kBore + " on 3"}, "2"},
        {"visited, no port", true, -1, {kWidth + " on 3"}, "0"},
    };
    for (const GageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left 2 or 0 in the file. Without a WHERE this resets both
        // characteristics, so the arrows start from 1.
        partfiles::RunSql(m_Part + ".MDB", {"UPDATE [_QDZ2_Char Descriptions] SET [Comm Port] = 1"});
        OpenChart(kBore);
        OpenChart(kWidth);
        // Width was opened last and is in front. Index 1 is the window behind it, Bore, and the
        // editor works on the front window.
        m_Frame.MdiArea()->setActiveSubWindow(m_Frame.ChildrenFromActive()[1]);
        ASSERT_EQ(Guests(m_App.m_CommManager), (QStringList{kBore + " on 3", kWidth + " on 3"}));
        QString portShown;
        EditWith([&](QDialog& d) {
            if (!c.visitInputOptions)
                return;
            d.findChild<QTabWidget*>()->setCurrentIndex(kInputPage);
            portShown = Edit(d, Gage::kCommPortId)->text();
            auto* spin = Control<platform::SpinButton>(&d, Gage::kPortSpinId);
            // The first tool button steps up and the second down: from 1, one step gives port 2 or
            // port 0.
            for (int i = 0; i < std::abs(c.portSteps); ++i)
                spin->findChildren<QToolButton*>()[c.portSteps > 0 ? 0 : 1]->click();
        });
        EXPECT_TRUE(m_Frame.Commands().Trigger(kEditCharacteristic));

        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
        // The edit shows the stored port 1, not the 3 in force. When the page is not visited the
        // string stays null, which compares equal to an empty one.
        EXPECT_EQ(portShown, c.visitInputOptions ? "1" : "");
        EXPECT_EQ(Guests(m_App.m_CommManager), c.guests);
        // Holds in the last case too: Bore has left, but Width is still a guest on port 3.
        EXPECT_TRUE(m_App.m_CommManager.CommCtrl(3).GetPortOpen());
        EXPECT_EQ(Stored("Comm Port", kBore), c.storedPort);
        CloseAllWindows();
        Settle();
        // Closing the windows signs them off, so the next case starts with an empty list and its
        // order can be compared.
        EXPECT_EQ(m_App.m_CommManager.m_GuestCount, 0);
    }
}

TEST_F(EditCharacteristic, AChangedKeyIsTakenByTheOpenWindowAndItsStationLine)
{
    // With this mode on, the window's station line goes to m_StationFile in m_LogFolder, which the
    // test reads back below.
    m_App.m_KenoviewMode = "ENABLED";
    m_App.m_LogFolder = m_Dir.path();
    m_App.m_StationFile = "NODE7.txt";
    // Stored before a dept/process ending in "." got its "_".
    const QString oldKey = "Bore ---- Lathe.";
    const QString newKey = "Bore ---- Lathe._";
    MakePart({oldKey});
    CQuorinChart* chart = OpenChart(oldKey);
    CQuorinDoc* doc = DocumentOf(chart);
    // Nothing is changed in the sheet: saving it is enough to bring the key into its present form.
    EditWith([](QDialog&) {});
    EXPECT_TRUE(m_Frame.Commands().Trigger(kEditCharacteristic));

    // The title still has the old key, as the sheet was opened before the change.
    EXPECT_EQ(m_Modals.Titles(), QStringList{"Edit characteristic: 'Bore ---- Lathe.'"});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    // The data table and the description row must change together, since the key links them. Both
    // are compared in the form StoredTableName gives a key.
    EXPECT_EQ(TableNames(m_Part), QStringList{StoredTableName(newKey)});
    EXPECT_EQ(DescriptionKeys(m_Part), QStringList{StoredTableName(newKey)});
    EXPECT_EQ(WindowTitles(), QStringList{"PN101," + newKey});
    EXPECT_EQ(doc->GetPathName(), m_Part + "," + newKey);
    EXPECT_EQ(m_App.m_RecentFiles.Names(), QStringList{m_Part + "," + newKey}) << "in place of the old key";
    EXPECT_TRUE(DrawnTexts(chart).contains("Char: " + newKey));
    QFile station(m_Dir.filePath("NODE7.txt"));
    ASSERT_TRUE(station.open(QIODevice::ReadOnly));
    // The key is the third field. Splitting at commas works here because the key has none of its
    // own.
    const QList<QByteArray> fields = station.readAll().trimmed().split(',');
    ASSERT_GE(fields.size(), 3);
    EXPECT_EQ(QString::fromUtf8(fields[2]), newKey);

    // Its reads go to the renamed table.
    partfiles::RunSql(m_Part + ".MDB", {partfiles::SubgroupInsert(newKey, "10/26/2004", "09:00:00",
                                                                  {"10", "10", "10", "10", "10"}, "B")});
    // Reading again through the document that was open during the change gives the five first
    // subgroups plus the one just added, six in all. With the old table name the read would not
    // find them.
    EXPECT_TRUE(doc->Read_DataTable("GetAll", 0, 1));
    EXPECT_EQ(doc->m_NumSgs, 6);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    m_App.m_KenoviewMode = "DISABLED";
}

// "/FILE=" with the key in any letter case and the path as typed: the
// window, the document, the recent-file list and the station line carry the
// key as stored and the path as typed, and an edit leaves the stored row's
// key as it was.
TEST_F(EditCharacteristic, ACommandLineKeepsThePathAsTypedAndTheKeyAsStored)
{
    m_App.m_KenoviewMode = "ENABLED";
    m_App.m_LogFolder = m_Dir.path();
    m_App.m_StationFile = "NODE7.txt";
    MakePart({kBore});
    // Key parts end in ";", and what follows the last one, such as " /debug=none", is not part of
    // the key. The third line names the file "pn101" although it is "PN101" on disk, and the path
    // expected is the one on disk.
    const struct {
        const char* what;
        QString line;
        QString path;
    } cases[] = {
        {"exact", "/FILE=" + m_Part + ";Bore;Lathe 3;", m_Part},
        {"lower-case key", "/FILE=" + m_Part + ";bore;lathe 3; /debug=none", m_Part},
        // The file as it is named on disk.
        {"mixed-case path", "/file=" + Path("pn101") + ";BORE;LATHE 3;", m_Part},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The parsed name goes straight to the application, which is what has to match the key to
        // the stored one.
        ASSERT_TRUE(m_App.OpenDocumentFile(startup::ParseCommandLine(c.line).documentName));
        Settle();
        CQuorinDoc* doc = DocumentOf(dynamic_cast<CQuorinChart*>(m_Frame.ActiveChild()->widget()));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->m_CurrentChar, kBore);
        EXPECT_EQ(doc->m_PartFilePath, c.path);
        EXPECT_EQ(WindowTitles(), QStringList{QFileInfo(c.path).fileName() + "," + kBore});
        // value(0) is the newest entry, and an empty string when the list is empty, so an empty
        // list fails the comparison and nothing worse.
        EXPECT_EQ(m_App.m_RecentFiles.Names().value(0), c.path + "," + kBore);
        // Read before the editor is used, so the line comes from opening the window.
        QFile station(m_Dir.filePath("NODE7.txt"));
        ASSERT_TRUE(station.open(QIODevice::ReadOnly));
        const QList<QByteArray> fields = station.readAll().trimmed().split(',');
        ASSERT_GE(fields.size(), 3);
        EXPECT_EQ(QString::fromUtf8(fields[2]), kBore);

        EditWith([](QDialog&) {});
        EXPECT_TRUE(m_Frame.Commands().Trigger(kEditCharacteristic));
        // Checked after an unchanged save: had the window kept "BORE" and "LATHE 3" from the
        // command line, the save could have rewritten the stored key in capitals.
        EXPECT_EQ(DescriptionKeys(m_Part), QStringList{kBore});
        EXPECT_EQ(TableNames(m_Part), QStringList{kBore});
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
        CloseAllWindows();
        Settle();
    }
    m_App.m_KenoviewMode = "DISABLED";
}

TEST_F(EditCharacteristic, ADeniedGateOpensNoEditor)
{
    MakePart({kBore});
    OpenChart(kBore);
    // Function 6 is Edit Char. The level is set after the chart has opened, and the empty password
    // is queued as the answer to the prompt that follows.
    m_App.m_FunctionLevels[6] = "2,3";
    AnswerGate(6, "");
    // True although no editor opens: the result tells that the command was carried out, not that
    // the gate let it pass.
    EXPECT_TRUE(m_Frame.Commands().Trigger(kEditCharacteristic));
    // The password prompt is the one dialog shown, and nothing queued is left over.
    EXPECT_EQ(m_Modals.Titles(), QStringList{"PW Required"});
    EXPECT_EQ(m_Modals.Pending(), 0);
}

// The hidden double click in the top-left 11 x 11 pixels of a chart or an
// entry window opens the editor of its characteristic, behind the gate of
// Edit Char; one just outside the corner does nothing.
TEST_F(EditCharacteristic, ACornerDoubleClickOpensTheEditor)
{
    MakePart({kBore});
    CQuorinChart* chart = OpenChart(kBore);
    ASSERT_NE(chart, nullptr);
    // The main window has the focus again after the editor, as the window
    // manager gives it back.
    const auto doubleClick = [this](QWidget* widget, QPoint at) {
        // sendEvent delivers the event at once, so an editor it opens has been answered and closed
        // by the time the call returns.
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
        QApplication::setActiveWindow(&m_Frame);
        Settle();
    };
    const QString editor = "Edit characteristic: 'Bore ---- Lathe 3'";

    // One Cancel is queued for the one editor expected from the next double click.
    m_Modals.Press(kIdCancel);
    doubleClick(chart, {5, 5});
    EXPECT_EQ(m_Modals.Titles(), QStringList{editor});
    // Positions 0 to 10 count as the corner. The two points overstep it in x and in y separately,
    // so each direction is tested by itself, and the list of titles must not grow.
    doubleClick(chart, {11, 5});
    doubleClick(chart, {5, 11});
    EXPECT_EQ(m_Modals.Titles().size(), 1);

    ASSERT_TRUE(m_Frame.Commands().Trigger(kViewAsEntryForm));
    Settle();
    // The command changes the view, so the widget is fetched again from the front window.
    auto* form = dynamic_cast<CSgrpView*>(m_Frame.ActiveChild()->widget());
    ASSERT_NE(form, nullptr);
    m_Modals.Press(kIdCancel);
    // The entry form scrolls, and its mouse events arrive at the viewport. Point (10,10) is the
    // last one inside the corner.
    doubleClick(form->viewport(), {10, 10});
    EXPECT_EQ(m_Modals.Titles(), QStringList({editor, editor}));
    doubleClick(form->viewport(), {11, 10});
    EXPECT_EQ(m_Modals.Titles().size(), 2);

    // Edit Char denied: the password prompt, cancelled, and no editor.
    m_App.m_FunctionLevels[6] = "2,3";
    AnswerGate(6, "");
    doubleClick(form->viewport(), {2, 2});
    ASSERT_TRUE(m_Frame.Commands().Trigger(kViewAsXbarR));
    Settle();
    // Fetched anew, because the chart pointer from the start of the test belongs to the view
    // before the two changes.
    chart = dynamic_cast<CQuorinChart*>(m_Frame.ActiveChild()->widget());
    ASSERT_NE(chart, nullptr);
    // One queued answer serves one prompt, so the chart needs its own after the entry form used
    // the first.
    AnswerGate(6, "");
    doubleClick(chart, {0, 0});
    // The titles add up over the whole test: an editor from each kind of window, then a password
    // prompt from each.
    EXPECT_EQ(m_Modals.Titles(), QStringList({editor, editor, "PW Required", "PW Required"}));
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

} // namespace
} // namespace partfile_test
