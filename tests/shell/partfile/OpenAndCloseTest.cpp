// File > Open an existing Part File: the Part-file dialog, the chooser and a
// window for each characteristic chosen; Close the current Part File.
#include "tests/shell/partfile/PartFileCommandsFixture.h"

#include "setup/charsheet/CNewCharRequiredPage.h"
#include "tests/support/FileBytes.h"

#include <QMenu>

namespace partfile_test {
namespace {

// Adds nothing to the fixture but a suite name. The command runs its dialogs one after the other
// before it returns, so the answers for the file dialog and the chooser are queued beforehand, in
// the order in which they appear.
class OpenPartFile : public PartFileCommandsFixture {};

TEST_F(OpenPartFile, EachChosenCharacteristicOpensInAWindowOfItsOwn)
{
    const QString part = MakePart("PN101", {"Bore ---- Lathe 3", "Width.2 ---- Mill", "Depth ---- Mill"});
    ChooseToOpen("PN101");
    // The first list is what the chooser should offer, in alphabetical order although the file was
    // made in another. The second is what gets picked, so Depth must stay closed.
    ChooseCharacteristics(part, {"Bore ---- Lathe 3", "Depth ---- Mill", "Width.2 ---- Mill"},
                          {"Bore ---- Lathe 3", "Width.2 ---- Mill"});
    EXPECT_TRUE(m_Frame.Commands().Trigger(57601));

    // Nothing pending means that both dialogs did appear and took their answers.
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    // The front window comes first, so the characteristic opened last heads the list.
    EXPECT_EQ(WindowTitles(), (QStringList{"PN101,Width.2 ---- Mill", "PN101,Bore ---- Lathe 3"}));
    QStringList names;
    // A document's path name is the Part file without ".MDB", a comma and the key.
    for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive())
        names << CInitFrame::DocumentOf(child)->GetPathName();
    EXPECT_EQ(names, (QStringList{part + ",Width.2 ---- Mill", part + ",Bore ---- Lathe 3"}));
    // The frame remembers the Part file alone, without a key.
    EXPECT_EQ(m_Frame.m_PartFilePath, part);
}

// A Part file in a folder whose name holds a comma opens from the dialog
// and again from the recent-file list, its key with a comma or without.
TEST_F(OpenPartFile, APartFileInAFolderWithACommaOpensAndReopensFromTheRecentList)
{
    // The folder has to exist before MakePart can create a file in it.
    ASSERT_TRUE(QDir().mkpath(Path("Line 3, east")));
    const QString part = MakePart("Line 3, east/SAMPLE", {"Bore ---- Lathe 3", "Cut, rough ---- Lathe"});
    ChooseToOpen("Line 3, east/SAMPLE.MDB");
    ChooseCharacteristics(part, {"Bore ---- Lathe 3", "Cut, rough ---- Lathe"}, {"Bore ---- Lathe 3", "Cut, rough ---- Lathe"});
    EXPECT_TRUE(m_Frame.Commands().Trigger(57601));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(WindowTitles(), (QStringList{"SAMPLE,Cut, rough ---- Lathe", "SAMPLE,Bore ---- Lathe 3"}));
    // The newest entry comes first, so Bore is second in the list.
    EXPECT_EQ(m_App.m_RecentFiles.Names(), (QStringList{part + ",Cut, rough ---- Lathe", part + ",Bore ---- Lathe 3"}));

    CloseAllWindows();
    Settle();
    // Sent as if the user pulled down the menu, so that its recent-file entries match the list
    // before one is triggered.
    emit m_Frame.TopMenu("File")->aboutToShow();
    // This command opens the second recent file, and 57616 the first.
    ASSERT_TRUE(m_Frame.Commands().Trigger(57617));
    EXPECT_EQ(WindowTitles(), QStringList{"SAMPLE,Bore ---- Lathe 3"});
    // The same command now opens the other characteristic: reopening Bore moved it to the top of
    // the list, which left Cut in second place.
    ASSERT_TRUE(m_Frame.Commands().Trigger(57617));
    EXPECT_EQ(WindowTitles(), (QStringList{"SAMPLE,Cut, rough ---- Lathe", "SAMPLE,Bore ---- Lathe 3"}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// A name holding ";" opens its own file, never the file named by the part
// before the ";", from the dialog and again from the recent-file list.
TEST_F(OpenPartFile, ANameWithASemicolonOpensItsOwnFileBesideTheShorterName)
{
    // Cut at the ";", the name "semi;colon" would lead to this file. It exists and opens well, so
    // a wrong split would show up as wrong contents and not as an error.
    const QString decoy = MakePart("semi", {"Bore ---- Lathe 3"});
    // The part number tells the two files apart once one is open.
    partfiles::RunSql(decoy + ".MDB", {"UPDATE [_QDZ1_Part Description] SET [Part Number] = 'P-DECOY'"});
    const QString part = Path("semi;colon");
    partfiles::CreatePartFile(part + ".MDB", "P-RIGHT");
    partfiles::AddCharacteristic(part + ".MDB", partfiles::Characteristic("Slot ---- Mill"));
    // One subgroup here against the five that MakePart writes gives a second mark of the right
    // file.
    partfiles::RunSql(part + ".MDB", {partfiles::SubgroupInsert("Slot ---- Mill", "10/25/2004", "08:00:00",
                                                                {"9.9", "10", "10.1", "10", "10"}, "A")});
    ChooseToOpen("semi;colon.MDB");
    ChooseCharacteristics(part, {"Slot ---- Mill"}, {"Slot ---- Mill"});
    EXPECT_TRUE(m_Frame.Commands().Trigger(57601));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    // Describes the front window by database path, part number and subgroup count. The list is
    // empty when no window is open or the window has no document, so a failed open shows as a
    // failed comparison.
    const auto opened = [this] {
        const QList<CmyMDIChildWnd*> windows = m_Frame.ChildrenFromActive();
        CQuorinDoc* doc = windows.isEmpty() ? nullptr : CInitFrame::DocumentOf(windows.first());
        return doc ? QStringList{doc->m_DbPath, doc->m_PartNumber, QString::number(doc->m_NumSgs)} : QStringList();
    };
    EXPECT_EQ(WindowTitles(), QStringList{"semi;colon,Slot ---- Mill"});
    EXPECT_EQ(opened(), (QStringList{part + ".MDB", "P-RIGHT", "1"}));
    EXPECT_EQ(m_App.m_RecentFiles.Names(), QStringList{part + ",Slot ---- Mill"});

    CloseAllWindows();
    Settle();
    emit m_Frame.TopMenu("File")->aboutToShow();
    // The first recent entry, which has to lead to the same file as the dialog did.
    ASSERT_TRUE(m_Frame.Commands().Trigger(57616));
    EXPECT_EQ(opened(), (QStringList{part + ".MDB", "P-RIGHT", "1"}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// A Part file whose name leaves no room for its journal's can be read but
// never changed: it opens read-only, and a box says why saves are refused.
TEST_F(OpenPartFile, APartFileNamedTooLongForItsJournalOpensReadOnlyAndSaysWhy)
{
    const QString key = "Bore ---- Lathe 3";
    // Adding "-journal" to the 250 bytes makes 258, more than the 255 a file name may have. The
    // longest name that works has 247 bytes, since 247 + 8 = 255.
    const QString part = Path(QString(246, u'L')); // 250 bytes with ".MDB"
    // The file is filled under a short name and renamed afterwards, because writing to it under
    // the long name is just what cannot be done.
    ASSERT_TRUE(QFile::rename(MakePart("short", {key}) + ".MDB", part + ".MDB"));
    QFile file(part + ".MDB");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are taken after the rename and before the file is opened as a Part file, for the
    // comparison at the end.
    const QByteArray before = file.readAll();
    file.close();

    m_Prompts.Answer(IDOK);
    ASSERT_TRUE(m_App.OpenDocumentFile(part + "," + key));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Part File opened read-only");
    // The name in the box is shortened to its first 30 and last 26 letters, while the size given
    // is that of the full name.
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The name of the Part File:\n\n" + Path(QString(30, u'L') + "..." + QString(26, u'L')) + ".MDB\n\nhas "
              "250 bytes. A Part File name may have at most 247 bytes, its extension included, so that the journal "
              "file kept beside it (the same name with \"-journal\" added) fits the folder's limit.\n\nNo change to "
              "it can be saved: the Part File is opened read-only. Rename it to a shorter name to change it.");
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    ASSERT_NE(doc, nullptr);
    // All five subgroups are there, so reading works in full.
    EXPECT_EQ(doc->m_NumSgs, 5);

    m_Prompts.Clear();
    // Enough answers for the boxes a refused save may bring up. How many appear is not checked.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    // A changed value gives the save something to write, so its failure comes from the file being
    // read-only.
    doc->m_CustomerName = "Northwind Gears";
    EXPECT_FALSE(doc->WritePartDescTable());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The refused save must leave every byte as it was, and no journal beside the file.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_FALSE(QFile::exists(part + ".MDB-journal"));
}

TEST_F(OpenPartFile, TheSamplePartFileOpensAsAVariableAndAnAttributeChart)
{
    // A copy in the test's own folder, so that the delivered sample is not touched by opening it.
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/SAMPLE.MDB", Path("SAMPLE.MDB")));
    const QString diameter = "Diameter ---- Turning";
    const QString defects = "Surface Defects ---- Final Inspection";
    ChooseToOpen("SAMPLE.MDB");
    ChooseCharacteristics(Path("SAMPLE"), {diameter, defects}, {diameter, defects});
    // Calls the handler directly, without going through the command table as the tests with
    // Trigger do.
    m_Frame.OnOpenPartFile();
    Settle();

    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(WindowTitles(), (QStringList{"SAMPLE," + defects, "SAMPLE," + diameter}));
    QStringList charts;
    for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive()) {
        const auto* chart = dynamic_cast<const CQuorinChart*>(child->widget());
        ASSERT_NE(chart, nullptr);
        const CQuorinDoc* doc = CInitFrame::DocumentOf(child);
        // One line per window joins the chart's type with the document's kind, subgroup size and
        // count, so chart and data are checked together: the attribute characteristic has to come
        // up as a P chart and the variable one as an X chart.
        charts << QString("%1 %2 of %3, %4 subgroups")
                      .arg(chart->m_ChartType)
                      .arg(doc->m_AttributeFlag ? "attribute" : "variable")
                      .arg(doc->m_SgSize)
                      .arg(doc->m_NumSgs);
    }
    EXPECT_EQ(charts, (QStringList{"P attribute of 4, 60 subgroups", "X variable of 5, 60 subgroups"}));
}

// Shared by the test that answers No and the one that answers Yes.
const QString kCreateOneQuestion =
    "There are no Characteristics in this Part File.\n\nDo you wish to create one now?\n\n";

TEST_F(OpenPartFile, NothingChosenOrNothingToChooseOpensNothing)
{
    // The case that asks a question stands last, because the checks after the loop look at the box
    // it leaves behind.
    const struct {
        const char* what;
        QStringList keys;
        QStringList lines;
        QStringList asked;
    } cases[] = {
        {"nothing chosen", {"Bore ---- Lathe 3"}, {"Bore ---- Lathe 3"}, {}},
        {"no characteristics, none created", {}, {}, {kCreateOneQuestion}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the boxes of the case before, so that Texts() holds those of this case alone.
        m_Prompts.Clear();
        // Queued for both cases, though the first shows no box to use it on.
        m_Prompts.Answer(IDNO);
        // The number of keys goes into the name, giving P1 and P0, so the two cases work on
        // different files.
        const QString part = MakePart(QString("P%1").arg(c.keys.size()), c.keys);
        ChooseToOpen(QFileInfo(part).fileName() + ".mdb");
        ChooseCharacteristics(part, c.lines, {});
        m_Frame.OnOpenPartFile();
        EXPECT_EQ(m_Modals.Pending(), 0);
        EXPECT_EQ(m_Prompts.Texts(), c.asked);
        EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
    }
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Please confirm...");
    EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_YESNO));
}

TEST_F(OpenPartFile, APartFileWithoutCharacteristicsOffersTheEditorOnItsOwnFields)
{
    const QString part = Path("PN303");
    // Two fields of the part's own, to be found again in the editor's field list and as columns of
    // the new table.
    partfiles::CreatePartFile(part + ".MDB", "PN303", {{"Operator", "text", "12,PIR"}, {"Lot", "number", "8,P"}});
    ChooseToOpen("PN303.mdb");
    // The first Yes creates a characteristic, the second opens it afterwards.
    m_Prompts.Answer({IDYES, IDYES});
    QStringList fieldsShown;
    m_Modals.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Create a new Characteristic for this part");
        // Copied while the sheet is open, as this is the state the editor works with.
        fieldsShown = m_App.m_FieldList;
        Control<QLineEdit>(&d, CNewCharRequiredPage::kCharNameId)->setText("Bore");
        Control<QLineEdit>(&d, CNewCharRequiredPage::kDeptProcessId)->setText("Lathe 3");
        for (int id : {CNewCharRequiredPage::kUslId, CNewCharRequiredPage::kTargetId, CNewCharRequiredPage::kLslId})
            Control<QLineEdit>(&d, id)->setText("10");
        Control<QAbstractButton>(&d, CNewCharRequiredPage::kFirstViewId)->click();
        return PressAndResult(d, kIdOk);
    });
    EXPECT_TRUE(m_Frame.Commands().Trigger(57601));
    Settle();

    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{kCreateOneQuestion, "Do you wish to open this Part / Characteristic file now?"}));
    // Date and Time are put in front of the part's own fields. Name, type and settings are
    // separated by tabs.
    EXPECT_EQ(fieldsShown, (QStringList{"Date\tDate\t10,IR", "Time\tDate\t11,IR", "Operator\ttext\t12,PIR",
                                        "Lot\tnumber\t8,P"}));
    EXPECT_EQ(TableNames(part), QStringList{"Bore ---- Lathe 3"});
    // The samples come after Date and Time and before the part's own fields, with Invalidated at
    // the end. The handler sets no subgroup size, so the five samples come from the sheet's
    // default.
    EXPECT_EQ(Columns(part, "Bore ---- Lathe 3"),
              (QStringList{"Date", "Time", "Sample 1", "Sample 2", "Sample 3", "Sample 4", "Sample 5", "Operator",
                           "Lot", "Invalidated"}));
    EXPECT_EQ(WindowTitles(), QStringList{"PN303,Bore ---- Lathe 3"});
}

TEST_F(OpenPartFile, AMissingFileIsNamedAndNothingOpens)
{
    m_Prompts.Answer(IDOK);
    // No chooser is queued, since the command has to stop at the missing file.
    ChooseToOpen("PN999.mdb");
    m_Frame.OnOpenPartFile();
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    // The file is named as it was chosen, with its folder and the lower-case extension.
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Sorry, unable to find the Part File '" + Path("PN999.mdb") + "'.\n\nPlease choose a different part.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
}

// The database of another program is refused with one box that says so,
// before any of its tables is offered as a characteristic, and is left as
// it was.
TEST_F(OpenPartFile, ADatabaseOfAnotherProgramIsNoPartFile)
{
    const QString other = Path("ORDERS.MDB");
    // Made with plain SQL, because CreatePartFile would add the tables by which a Part File is
    // known.
    partfiles::RunRawSql(other, "CREATE TABLE [Orders] ([Number] INTEGER, [Customer] TEXT)");
    const QByteArray before = testing_support::ReadBytes(other);
    m_Prompts.Answer(IDOK);
    ChooseToOpen("ORDERS.MDB");
    m_Frame.OnOpenPartFile();
    // The file dialog used up the one queued answer. No choice of characteristics is queued, as
    // the refusal has to come before the chooser.
    EXPECT_EQ(m_Modals.Pending(), 0);
    ASSERT_EQ(m_Prompts.Shown().size(), 1) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The file\n\n\t'" + other + "'\n\nis not a Part File: it holds none of the tables of a Part File.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File");
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
    // Byte for byte the same: the check for the tables must not write to a file that belongs to
    // another program.
    EXPECT_EQ(testing_support::ReadBytes(other), before);
}

TEST_F(OpenPartFile, CancelInTheFileDialogEndsTheCommand)
{
    // A file that could be opened is present, so it is the Cancel that keeps the windows away.
    MakePart("PN101", {"Bore ---- Lathe 3"});
    m_Modals.Press(kIdCancel);
    m_Frame.OnOpenPartFile();
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
}

TEST_F(OpenPartFile, CloseThePartFileLeavesOtherFilesAndTheOverview)
{
    const QString first = MakePart("PN101", {"Bore ---- Lathe 3", "Depth ---- Mill"});
    const QString second = MakePart("PN202", {"Bore ---- Lathe 3"});
    // A window that belongs to neither Part file. Its title is kept for the comparison at the end.
    Open(NewDoc(), &m_DududTemplate);
    const QString overviewTitle = m_Frame.ActiveChild()->windowTitle();
    ASSERT_TRUE(m_App.OpenDocumentFile(second + ",Bore ---- Lathe 3"));
    ASSERT_TRUE(m_App.OpenDocumentFile(first + ",Bore ---- Lathe 3"));
    ASSERT_TRUE(m_App.OpenDocumentFile(first + ",Depth ---- Mill"));
    // Depth was opened last, so index 1 is the Bore window of PN101. Closing starts from the front
    // window, and this leaves Depth, of the same file, behind it.
    m_Frame.MdiArea()->setActiveSubWindow(m_Frame.ChildrenFromActive()[1]);
    ASSERT_EQ(m_Frame.ActiveChild()->windowTitle(), "PN101,Bore ---- Lathe 3");

    EXPECT_TRUE(m_Frame.Commands().Trigger(32830));
    Settle();
    // Both PN101 windows are gone, the one in front and the one behind. PN202 has the same key
    // open and stays, so windows are matched by their file and not by their characteristic.
    EXPECT_EQ(WindowTitles(), (QStringList{"PN202,Bore ---- Lathe 3", overviewTitle}));
}

} // namespace
} // namespace partfile_test
