// Creating a Part file from the master file and characteristics in it, as a
// user does it from the File menu: the dialogs in their order, the boxes,
// and the rows and tables the Part file then holds.
#include "charts/view/Quorinch.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/serial/PortSettingsDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "platform/ui/SpinButton.h"
#include "setup/charsheet/CNewCharFormatPage.h"
#include "setup/charsheet/CNewCharGagePage.h"
#include "setup/charsheet/CNewCharOptionalPage.h"
#include "setup/charsheet/CNewCharRequiredPage.h"
#include "setup/charsheet/CNewCharStartupPage.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/partdef/PartDefinitionDlg.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PartFiles.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/WritingStation.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace platform;
using testing_support::PressAndResult;
using Required = CNewCharRequiredPage;
using Optional = CNewCharOptionalPage;
using Gage = CNewCharGagePage;
using testing_support::PseudoTerminal;
using testing_support::ScopedCommDevice;

namespace {

// Command ids as the menu sends them. Tests that trigger these go through the frame's command
// table; the others call OnNewPartFile() or EditCharacteristicWizard() directly and so start one
// step later.
constexpr int kNewPartFile = 32794;
constexpr int kNewCharacteristic = 32796;
const QString kFileDialogTitle = "Enter the File Name for this new Part";
// The box that ends a successful creation: IDYES opens the new characteristic, IDNO leaves it
// closed. Where a test finds it as the sole prompt, the whole creation ran without an error box.
const QString kOpenQuestion = "Do you wish to open this Part / Characteristic file now?";

// The dialogs are modal, so a test must queue its answers before it starts the command: m_Modals
// takes handlers for dialogs, m_Prompts takes button ids for message boxes. Both are used up in
// the order queued and keep a record, which the test compares afterwards. A queue that doesn't
// match the real sequence of dialogs puts an answer into the wrong one.
class NewPartFile : public WindowsFixture {
protected:
    NewPartFile()
    {
        // The working folder is the temporary one, and New Part File takes its master from there:
        // the failed-copy message names MR$$97.QDZ by its path in m_Dir.
        m_App.m_WorkingFolder = m_Dir.path();
        m_App.m_ScreenFont = "Arial";
        m_App.m_KenoviewMode = "DISABLED";
        // Each test gets its own copies of the masters, because some tests delete one, drop a
        // table from it or make it read-only. EXPECT is used since a fatal ASSERT can't stand in a
        // constructor.
        for (const char* file : {"GLOBAL$$.QDZ", "MR$$97.QDZ", "MR$$2000.QDZ"})
            EXPECT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/" + QString(file), m_Dir.filePath(file)));
    }
    ~NewPartFile() override
    {
        // The windows must go in the destructor's body: m_Dir is destroyed after it and takes the
        // folder with the open Part files away.
        CloseAllWindows();
        Settle();
    }

    // The file dialog takes `name` and is left with its OK button.
    void ChooseFile(const QString& name)
    {
        // `name` is captured by value, because the handler runs only when the command shows the
        // dialog, long after ChooseFile() has returned.
        m_Modals.Then([name](QDialog& d) {
            Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText(name);
            return PressAndResult(d, kIdOk);
        });
    }
    // The part definition dialog gets a description and is confirmed.
    void DefinePart()
    {
        // Two handlers are queued for one call, since confirming the definition brings up a second
        // dialog. The part number is left as the dialog offers it, which is the file name without
        // its extension.
        m_Modals.Then([](QDialog& d) {
            Control<QLineEdit>(&d, CPartDefinitionDlg::kPartDescriptionId)->setText("Gear");
            return PressAndResult(d, kIdOk);
        });
        // This one answers "Are You Sure?". Cancelling or cloning doesn't lead to that question,
        // so those tests queue their own handler instead of calling DefinePart().
        m_Modals.Then([](QDialog& confirm) { return PressAndResult(confirm, kIdOk); });
    }
    // Required Info filled with a variable characteristic, then "All Done (Save)".
    void FillRequiredInfo(const QString& name, const QString& dept)
    {
        FillSheet(name, dept, [](QDialog&) {});
    }
    // Required Info filled as above, `more` on the other pages, then "All Done (Save)".
    void FillSheet(const QString& name, const QString& dept, std::function<void(QDialog&)> more)
    {
        // The captures are copies for the same reason as in ChooseFile(). The sheet is one dialog
        // with several pages, so controls on pages not yet clicked can be found from `d` as well.
        m_Modals.Then([name, dept, more](QDialog& d) {
            Control<QLineEdit>(&d, Required::kCharNameId)->setText(name);
            Control<QLineEdit>(&d, Required::kDeptProcessId)->setText(dept);
            // A tolerance with both limits around the target: 9.5 to 10.5 around 10. The row is
            // then saved with [Unilateral] 0.
            Control<QLineEdit>(&d, Required::kUslId)->setText("10.5");
            Control<QLineEdit>(&d, Required::kTargetId)->setText("10");
            Control<QLineEdit>(&d, Required::kLslId)->setText("9.5");
            Control<QAbstractButton>(&d, Required::kFirstViewId)->click(); // "XBar R"
            // `more` runs after the required fields are filled and before OK, so it can also
            // change what was just set on the first page, such as the subgroup size or the type of
            // standard deviation.
            more(d);
            return PressAndResult(d, kIdOk);
        });
    }
    // The user clicks the tab of page `index`.
    static void ClickTab(QDialog& sheet, int index) { sheet.findChild<QTabWidget*>()->setCurrentIndex(index); }

    static QStringList Tables(const QString& path)
    {
        // The file is opened through a Database of its own, so the answer comes from what is
        // stored in the Part file and not from what a document holds in memory.
        db::Database database;
        database.Open(path.toStdString());
        QStringList names;
        for (const std::string& name : database.TableNames())
            names << QString::fromStdString(name);
        return names;
    }
    static QList<QStringList> Rows(const QString& path, const QString& select)
    {
        // Each row comes back as a list of texts, so numbers are compared as they print: a
        // subgroup size of 5 is "5".
        return partfiles::Rows(path, select);
    }
    // The frame is active again once the dialogs are gone, as the window
    // manager makes it.
    QString ActiveDocumentName()
    {
        QApplication::setActiveWindow(&m_Frame);
        Settle();
        CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
        // The result is path, comma, characteristic, or an empty string without an active
        // document. The path is the document's own form: ".MDB" is dropped from it, while a typed
        // ".mdb" stays, as the test with the extension's case twin shows.
        return doc ? doc->m_PartFilePath + "," + doc->m_CurrentChar : QString();
    }

    // The folder is removed with this member. As part of the base class it exists before a derived
    // fixture's members are initialised, which NewCharacteristic relies on for its path.
    QTemporaryDir m_Dir;
};

TEST_F(NewPartFile, ANewPartFileGetsItsDescriptionAndFirstCharacteristicWhichThenOpens)
{
    // The name is typed without an extension and the file is expected with ".MDB", which the
    // command adds.
    const QString path = m_Dir.filePath("GEAR12.MDB");
    ChooseFile(m_Dir.filePath("GEAR12"));
    DefinePart();
    FillRequiredInfo("Bore", "Grinding");
    // Queued before the trigger like the dialogs, though the box appears last. IDYES makes the
    // command open the characteristic, which the check of the active document needs.
    m_Prompts.Answer(IDYES);
    ASSERT_TRUE(m_Frame.Commands().Trigger(kNewPartFile));
    Settle();

    // Four dialogs in this order: file name, definition, confirmation, characteristic sheet. The
    // sheet says "for this part" here, but names the part when it is started from a window further
    // down.
    EXPECT_EQ(m_Modals.Titles(), (QStringList{kFileDialogTitle,
                                              "Create a New Part File           (compatibilty: Access 97)",
                                              "Are You Sure?", "Create a new Characteristic for this part"}));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{kOpenQuestion});
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Please confirm...");
    EXPECT_EQ(Rows(path, "SELECT [Part Number], [Description] FROM [_QDZ1_Part Description]"),
              (QList<QStringList>{{"GEAR12", "Gear"}}));
    // Nothing in the dialogs asked for these three fields; a new Part file has them from the
    // start.
    EXPECT_EQ(Rows(path, "SELECT [Name] FROM [_QDZ3_Variable Field Descriptions]"),
              (QList<QStringList>{{"Date"}, {"Time"}, {"Invalidated"}}));
    // Only the name, the department, the three limits and the view were entered. The subgroup size
    // 5, the formats 2 and 3, "R/d2" and the [Spare2] text are what an untouched sheet saves, so a
    // changed default shows up here.
    EXPECT_EQ(Rows(path, "SELECT [Characteristic ---- Dept/Process], [Attribute/Variable], [Unilateral], [SG Size], "
                         "[USL], [Target], [LSL], [StartupViewType], [FMTsamps_Left], [FMTsamps_Right], [ChOpt SD Type], "
                         "[Spare2] FROM [_QDZ2_Char Descriptions]"),
              (QList<QStringList>{{"Bore ---- Grinding", "V", "0", "5", "10.5", "10", "9.5", "X", "2", "3", "R/d2",
                                   "**00000000000000xxxxxxxxxx,0050,0080,0300,0200"}}));
    // The subgroups of a characteristic have a table of their own, named by its key: name, " ----
    // " and department.
    EXPECT_TRUE(Tables(path).contains("Bore ---- Grinding"));
    EXPECT_EQ(ActiveDocumentName(), m_Dir.filePath("GEAR12") + ",Bore ---- Grinding");

    // From its window a second characteristic joins the same Part file.
    m_Prompts.Clear();
    // The name "Bore" is used again with another department. The key is made of both, so this is a
    // second characteristic and not a duplicate.
    FillRequiredInfo("Bore", "Honing");
    m_Prompts.Answer(IDNO);
    ASSERT_TRUE(m_Frame.Commands().Trigger(kNewCharacteristic));
    Settle();
    // Clear() emptied only the prompts; the dialog titles of the first command are still in the
    // record, hence last().
    EXPECT_EQ(m_Modals.Titles().last(), "Create a New Characteristic for Part: GEAR12");
    EXPECT_EQ(m_Prompts.Texts(), QStringList{kOpenQuestion});
    EXPECT_EQ(Rows(path, "SELECT [Characteristic ---- Dept/Process] FROM [_QDZ2_Char Descriptions] "
                         "ORDER BY [Characteristic ---- Dept/Process]"),
              (QList<QStringList>{{"Bore ---- Grinding"}, {"Bore ---- Honing"}}));
    EXPECT_TRUE(Tables(path).contains("Bore ---- Honing"));
}

// A clone of SAMPLE.MDB: the new file lists both characteristics without
// subgroups, under the part number typed; New Part File then makes and
// opens nothing more.
TEST_F(NewPartFile, ACloneOfTheSamplePartFileEndsTheCommand)
{
    const QString sample = m_Dir.filePath("SAMPLE.MDB");
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/SAMPLE.MDB", sample));
    // QFile::copy() hands on the permissions of its source, so a read-only SAMPLE.MDB would give a
    // read-only copy. The owner's rights are set explicitly to make the test independent of that.
    QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
    const QString path = m_Dir.filePath("GEAR14.MDB");
    ChooseFile(m_Dir.filePath("GEAR14"));
    // `this` is captured because the handler queues a further dialog while it runs itself.
    m_Modals.Then([sample, this](QDialog& d) {
        EXPECT_EQ(Control<QLineEdit>(&d, CPartDefinitionDlg::kPartNumberId)->text(), "GEAR14");
        // The number typed differs from the file name, so the check of the row further down can
        // tell which of the two was stored.
        Control<QLineEdit>(&d, CPartDefinitionDlg::kPartNumberId)->setText("GEAR-14");
        // Pressing Clone opens the file chooser from inside this dialog. Its handler must
        // therefore be queued before the button is pressed, or the chooser would find no answer.
        ChooseFile(sample);
        return PressAndResult(d, CPartDefinitionDlg::kCloneId);
    });
    m_Prompts.Answer({IDOK, IDOK});
    ASSERT_TRUE(m_Frame.Commands().Trigger(kNewPartFile));
    Settle();

    EXPECT_EQ(m_Modals.Titles(), (QStringList{kFileDialogTitle,
                                              "Create a New Part File           (compatibilty: Access 97)",
                                              "Select the Part File that you wish to Clone ..."}));
    // ASSERT, because the next line reads the second record, which must exist.
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Your New Part File has been Cloned.");
    // The part number is the one typed in the dialog, while the description is taken over from the
    // sample; it is read from there so that the test doesn't depend on its wording.
    EXPECT_EQ(Rows(path, "SELECT [Part Number], [Description] FROM [_QDZ1_Part Description]"),
              (QList<QStringList>{{"GEAR-14", Rows(sample, "SELECT [Description] FROM [_QDZ1_Part Description]")[0][0]}}));
    EXPECT_EQ(Rows(path, "SELECT [Characteristic ---- Dept/Process] FROM [_QDZ2_Char Descriptions] "
                         "ORDER BY [Characteristic ---- Dept/Process]"),
              (QList<QStringList>{{"Diameter ---- Turning"}, {"Surface Defects ---- Final Inspection"}}));
    // Both tables exist in the clone but hold no rows: the setup of a characteristic is copied,
    // its measurements are not.
    EXPECT_EQ(partfiles::RowCount(path, "Diameter ---- Turning"), 0);
    EXPECT_EQ(partfiles::RowCount(path, "Surface Defects ---- Final Inspection"), 0);
    EXPECT_EQ(m_Frame.CountChildWindows(), 0);
}

// Each refusal brings the file dialog back, so three dialogs are queued for two bad names, and the
// last is cancelled to end the loop.
TEST_F(NewPartFile, ACommaOrAnExistingNameIsRefusedAndTheDialogComesAgain)
{
    partfiles::CreatePartFile(m_Dir.filePath("Gear.MDB"), "Gear");
    ChooseFile(m_Dir.filePath("a,b"));
    ChooseFile(m_Dir.filePath("Gear"));
    m_Modals.Press(kIdCancel);
    m_Prompts.Answer({IDOK, IDOK});
    m_Frame.OnNewPartFile();

    EXPECT_EQ(m_Modals.Titles(), QStringList(3, kFileDialogTitle));
    // The first message quotes the name as typed, the second with ".MDB" added: the comma is
    // reported before the extension matters, and the existing file is looked for under the full
    // name.
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"Error:  Your file name: '" + m_Dir.filePath("a,b") +
                               "' \n\nmay NOT contain COMMAs.\n\n\t     Please enter another name.",
                           "Error:  The file '" + m_Dir.filePath("Gear.MDB") +
                               "' already exists.\n\n\t     Please choose another name."}));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
    // Neither refused name left a file behind; the one made at the start of the test is still
    // alone.
    EXPECT_EQ(QDir(m_Dir.path()).entryList({"*.mdb", "*.MDB"}), QStringList{"Gear.MDB"});
}

// A file name with a control character would not be found again from the
// station's line or a layout, which hold it as a blank: it is refused in a
// box naming the character, and the dialog comes again.
TEST_F(NewPartFile, ANameWithAControlCharacterIsRefusedAndTheDialogComesAgain)
{
    // The name holds two control characters, an escape and a line break. The box names the first,
    // U+001B.
    ChooseFile(m_Dir.filePath("PN\x1b[31mRED\nX"));
    m_Modals.Press(kIdCancel);
    m_Prompts.Answer(IDOK);
    m_Frame.OnNewPartFile();

    EXPECT_EQ(m_Modals.Titles(), QStringList(2, kFileDialogTitle));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"You entered a control character (U+001B) in the File Name.\nLine "
                                             "breaks, tabs and other characters that cannot be seen are not allowed."});
    EXPECT_TRUE(QDir(m_Dir.path()).entryList({"*.mdb", "*.MDB"}).isEmpty());
}

// A Part file is made under exactly the name typed: a file whose name
// differs only in letter case is left as it is, beside the new one.
TEST_F(NewPartFile, ACaseTwinOfAnExistingFileIsMadeBesideIt)
{
    // The test needs a file system that tells upper and lower case apart, since "Gear.MDB" and
    // "GEAR.MDB" must be able to exist together.
    partfiles::CreatePartFile(m_Dir.filePath("Gear.MDB"), "Gear");
    ChooseFile(m_Dir.filePath("GEAR"));
    DefinePart();
    FillRequiredInfo("Bore", "Grinding");
    m_Prompts.Answer(IDNO);
    m_Frame.OnNewPartFile();
    Settle();
    // The open question is the only box, so the existing twin wasn't taken for the same file,
    // which would have brought "already exists".
    EXPECT_EQ(m_Prompts.Texts(), QStringList{kOpenQuestion});
    EXPECT_EQ(QDir(m_Dir.path()).entryList({"*.MDB"}, QDir::Files, QDir::Name), (QStringList{"GEAR.MDB", "Gear.MDB"}));
    // The old file still holds its own part number, so the new one was not written over it.
    EXPECT_EQ(Rows(m_Dir.filePath("Gear.MDB"), "SELECT [Part Number] FROM [_QDZ1_Part Description]"),
              QList<QStringList>{{"Gear"}});
    EXPECT_TRUE(Tables(m_Dir.filePath("GEAR.MDB")).contains("Bore ---- Grinding"));
}

// A new part.mdb beside part.MDB is built and opened as itself: "Open now"
// opens its characteristic, and part.MDB stays byte for byte.
TEST_F(NewPartFile, ANewFileBesideItsExtensionsCaseTwinOpensAsItself)
{
    const QString upper = m_Dir.filePath("part.MDB");
    partfiles::CreatePartFile(upper, "UPPER");
    partfiles::AddCharacteristic(upper, partfiles::Characteristic("Surface ---- Final"));
    // Read after the setup has finished writing, so that any later difference comes from the
    // command under test.
    const QByteArray upperBytes = testing_support::ReadBytes(upper);
    // Here the extension is typed too. It is kept in its lower case, and no ".MDB" is added after
    // it.
    ChooseFile(m_Dir.filePath("part.mdb"));
    DefinePart();
    FillRequiredInfo("Bore", "Grinding");
    m_Prompts.Answer(IDYES);
    m_Frame.OnNewPartFile();
    Settle();
    EXPECT_EQ(m_Prompts.Texts(), QStringList{kOpenQuestion});
    // The characteristic "Bore" exists only in part.mdb; part.MDB has "Surface". Opening the wrong
    // twin would show in both halves of this text.
    EXPECT_EQ(ActiveDocumentName(), m_Dir.filePath("part.mdb") + ",Bore ---- Grinding");
    CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_DbPath, m_Dir.filePath("part.mdb"));
    EXPECT_EQ(doc->m_PartNumber, "part");
    // Comparing bytes also catches a write that leaves the rows looking the same.
    EXPECT_EQ(testing_support::ReadBytes(upper), upperBytes);
}

// A name whose journal ("-journal" added) would pass the folder's limit of
// 255 bytes is refused with the limit named, and the dialog comes again.
TEST_F(NewPartFile, ANameTooLongForItsJournalIsRefusedAndTheDialogComesAgain)
{
    // With ".MDB" the name has 244 + 4 = 248 bytes, and its journal 248 + 8 = 256, one over the
    // limit. The longest name allowed is 255 - 8 = 247 bytes, the number the box gives.
    const QString name = m_Dir.filePath(QString(244, u'L')); // 248 bytes with ".MDB"
    ChooseFile(name);
    m_Modals.Press(kIdCancel);
    m_Prompts.Answer(IDOK);
    m_Frame.OnNewPartFile();
    EXPECT_EQ(m_Modals.Titles(), QStringList(2, kFileDialogTitle));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Part File name too long");
    // The box shortens the long name: its first 30 characters, "...", then its last 30, which are
    // 26 letters and ".MDB". The byte count it states is that of the full name.
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The name of the Part File:\n\n" + m_Dir.path() + "/" + QString(30, u'L') + "..." + QString(26, u'L')
                  + ".MDB\n\nhas 248 bytes. A Part File name may have at most 247 bytes, its extension included, so "
                    "that the journal file kept beside it (the same name with \"-journal\" added) fits the folder's "
                    "limit.\n\nPlease choose a shorter name.");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(QDir(m_Dir.path()).entryList({"*.MDB"}).isEmpty());
}

// The file chooser reads a typed '"' as quoting a list of names; the new
// Part file still takes the name exactly as typed, and opens under it.
TEST_F(NewPartFile, ANameWithQuotesIsTheFilesNameAsTyped)
{
    // The first name carries an apostrophe, a quote, square brackets, letters outside ASCII and a
    // blank at its end. It has to survive as a path and also as a part number stored in a table.
    // The second is quoted as a whole, so unquoting would leave just Gear.
    for (const QString& name : {QString("P'x\"[1] é€ "), QString("\"Gear\"")}) {
        SCOPED_TRACE(name.toStdString());
        // Both names run in one fixture, so the prompts of the first round must go before the
        // second is checked.
        m_Prompts.Clear();
        const QString path = m_Dir.filePath(name + ".MDB");
        ChooseFile(m_Dir.filePath(name));
        DefinePart();
        FillRequiredInfo("Bore", "Grinding");
        m_Prompts.Answer(IDYES);
        m_Frame.OnNewPartFile();
        Settle();

        EXPECT_EQ(m_Prompts.Texts(), QStringList{kOpenQuestion});
        // ASSERT, since reading rows from a file that was not made would tell nothing more.
        ASSERT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(Rows(path, "SELECT [Part Number] FROM [_QDZ1_Part Description]"), QList<QStringList>{{name}});
        EXPECT_TRUE(Tables(path).contains("Bore ---- Grinding"));
        EXPECT_EQ(ActiveDocumentName(), m_Dir.filePath(name) + ",Bore ---- Grinding");
    }
    // Two files for two names: no further Part file was made under an unquoted or split name.
    EXPECT_EQ(QDir(m_Dir.path()).entryList({"*.MDB"}).size(), 2);
}

TEST_F(NewPartFile, CancelInThePartDefinitionLeavesNoPartFile)
{
    ChooseFile(m_Dir.filePath("GEAR12"));
    m_Modals.Press(kIdCancel);
    m_Frame.OnNewPartFile();
    // The file dialog and the definition only: after Cancel neither "Are You Sure?" nor the sheet
    // comes up.
    EXPECT_EQ(m_Modals.Titles().size(), 2);
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("GEAR12.MDB")));
    // The application keeps the chosen path, extension added, from the moment the file dialog is
    // accepted. Cancelling later doesn't reset it, so the path is no proof that the file exists.
    EXPECT_EQ(m_App.m_NewPartFilePath, m_Dir.filePath("GEAR12.MDB"));
}

TEST_F(NewPartFile, Access2000CopiesItsReadOnlyMasterIntoAWritablePartFile)
{
    const QString master = m_Dir.filePath("MR$$2000.QDZ");
    // The extra table marks this master. If it turns up in the new Part file, the 2000 master was
    // copied and not the 97 one.
    partfiles::RunSql(master, {"CREATE TABLE [Made From 2000] ([X] SHORT)"});
    // The rights are taken away after the table is added, since adding it needs write access to
    // the file.
    QFile::setPermissions(master, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The choice of master comes from this option text, with AccessVer as one entry among others.
    // The other tests leave it alone and get "Access 97".
    m_App.m_SpecialOptions = "MEDIAN=1, AccessVer=2000, ";
    ChooseFile(m_Dir.filePath("NEW.mdb"));
    DefinePart();
    m_Modals.Press(kIdCancel); // the sheet: the Part file stays, without characteristics
    m_Frame.OnNewPartFile();

    EXPECT_EQ(m_Modals.Titles()[1], "Create a New Part File           (compatibilty: Access 2000)");
    const QString path = m_Dir.filePath("NEW.mdb");
    EXPECT_TRUE(Tables(path).contains("Made From 2000"));
    // The copy must not inherit the master's read-only state, or the part description could not be
    // written into it.
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
    EXPECT_EQ(Rows(path, "SELECT [Part Number] FROM [_QDZ1_Part Description]"), QList<QStringList>{{"NEW"}});
}

TEST_F(NewPartFile, AFailingCopyShowsItsMessageAndCreatesNothing)
{
    // Without its master the copy has no source. The failure comes only after both definition
    // dialogs, so DefinePart() is still needed, but no sheet is queued because the command stops
    // before it.
    ASSERT_TRUE(QFile::remove(m_Dir.filePath("MR$$97.QDZ")));
    ChooseFile(m_Dir.filePath("GEAR12"));
    DefinePart();
    m_Prompts.Answer(IDOK);
    m_Frame.OnNewPartFile();

    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The error 'File not found' occurred while copying the file:\n\n'" + m_Dir.filePath("MR$$97.QDZ") +
                  "'\n\nto:\n\n'" + m_Dir.filePath("GEAR12.MDB") + "'\n\nThe part file has not been created.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error creating a Part File");
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("GEAR12.MDB")));
}

// On a file system with 16 KB left for the 32 KB master the copy runs out of
// room: the box names a full disk and no file is left.
TEST_F(NewPartFile, ACopyOntoAFullDiskSaysSoAndLeavesNoFile)
{
    // The block below runs in a child process, whose record of prompts is lost when it ends. The
    // texts travel back through this file.
    const QString shown = m_Dir.filePath("shown.txt");
    // EXPECT_EXIT keeps the file size limit inside the child; in the test process it would hold
    // for later tests too. The child leaves through _exit(), which runs no destructors, so its
    // copy of m_Dir doesn't delete the folder the parent still reads. Its exit code is 0 only if
    // the texts were written, and they are far smaller than the 16384 bytes allowed.
    EXPECT_EXIT(
        {
            testing_support::LimitFileSize(16384);
            ChooseFile(m_Dir.filePath("GEAR12"));
            DefinePart();
            m_Prompts.Answer(IDOK);
            m_Frame.OnNewPartFile();
            QFile out(shown);
            _exit(out.open(QIODevice::WriteOnly) && out.write(m_Prompts.Texts().join("|").toUtf8()) >= 0 && out.flush() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    QFile out(shown);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()),
              "The error 'Disk Full' occurred while copying the file:\n\n'" + m_Dir.filePath("MR$$97.QDZ") +
                  "'\n\nto:\n\n'" + m_Dir.filePath("GEAR12.MDB") + "'\n\nThe part file has not been created.");
    // Just the three masters and the child's report are left: no partial GEAR12.MDB and no
    // temporary file of the copy.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"GLOBAL$$.QDZ", "MR$$2000.QDZ", "MR$$97.QDZ", "shown.txt"}));
}

TEST_F(NewPartFile, AFailingPartDescriptionRemovesTheHalfMadeFileAndSaysSo)
{
    // Dropping the table from the master lets the copy succeed and makes the next step, writing
    // the description into the new file, fail.
    partfiles::RunSql(m_Dir.filePath("MR$$97.QDZ"), {"DROP TABLE [_QDZ1_Part Description]"});
    ChooseFile(m_Dir.filePath("GEAR12"));
    DefinePart();
    // The one failure is reported by three boxes in turn, and each needs an answer.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    m_Frame.OnNewPartFile();

    const QStringList texts = m_Prompts.Texts();
    ASSERT_EQ(texts.size(), 3);
    // Only the start of this message is compared; the streamed text shows the whole of it if the
    // check fails.
    EXPECT_TRUE(texts[0].startsWith("An error occurred trying to write the Part Description")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Error Writing PDTable in IF");
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONSTOP));
    EXPECT_EQ(texts[2], "The part file '" + m_Dir.filePath("GEAR12.MDB") + "' has not been created.");
    EXPECT_EQ(m_Prompts.Shown()[2].caption, "Error creating a Part File");
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("GEAR12.MDB")));
    EXPECT_EQ(m_Modals.Titles().size(), 3); // no characteristic sheet
}

// Starts with a finished Part file and no open window, so that a test deals with the sheet alone
// and not with the dialogs of New Part File.
class NewCharacteristic : public NewPartFile {
protected:
    NewCharacteristic()
    {
        partfiles::CreatePartFile(m_Path, "PN7");
        // EditCharacteristicWizard() works on the frame's current Part file. Setting it here
        // stands in for the step in which New Part File would have chosen it.
        m_Frame.m_PartFilePath = m_Path;
    }
    // Initialised before the constructor's body runs, which already uses it to create the file.
    QString m_Path = m_Dir.filePath("PN7.MDB");
};

TEST_F(NewCharacteristic, AKeyWithPointsGetsItsTableWithMiddleDotsAndOpensByItsName)
{
    FillRequiredInfo("O.D.", "Grinding");
    m_Prompts.Answer(IDYES);
    m_Frame.EditCharacteristicWizard(true, true);
    Settle();

    // The points of "O.D." become middle dots (U+00B7) in the table's name and in the key stored
    // in the description row. The two must agree, because the key is what leads to the table.
    EXPECT_TRUE(Tables(m_Path).contains(QString::fromUtf8("O\u00B7D\u00B7 ---- Grinding")));
    EXPECT_EQ(Rows(m_Path, "SELECT [Characteristic ---- Dept/Process] FROM [_QDZ2_Char Descriptions]"),
              QList<QStringList>{{QString::fromUtf8("O\u00B7D\u00B7 ---- Grinding")}});
    // The document shows the name with plain points again, so code that goes from m_CurrentChar to
    // the table has to convert it.
    EXPECT_EQ(ActiveDocumentName(), m_Dir.filePath("PN7") + ",O.D. ---- Grinding");
}

// Names in letters whose capitals are longer or of another form are made
// and open at once as made, their chart with them.
TEST_F(NewCharacteristic, NamesInEveryAlphabetAreMadeAndOpen)
{
    // "Maß" in capitals is MASS, one letter longer. The final ς of "Σοφός" shares its capital with
    // σ, and the capital of ı is I, whose usual small letter is i. Looking up a key through its
    // capitals and back could therefore miss these.
    const std::pair<QString, QString> names[] = {
        {"Maß", "Drehen"}, {"Διάμετρος", "Τόρνος"}, {"Kılıç", "Montaj"}, {"Đường kính", "Tiện"},
        {"Größe", "Prüfung"}, {"Dicke 5µm", "Läppen"}, {"Σοφός", "Λείανση"},
    };
    // The names go into the same Part file one after the other, so later ones must also be told
    // apart from those already there.
    for (const auto& [name, dept] : names) {
        SCOPED_TRACE(name.toStdString());
        m_Prompts.Clear();
        FillRequiredInfo(name, dept);
        m_Prompts.Answer(IDYES);
        m_Frame.EditCharacteristicWizard(true, true);
        Settle();
        const QString key = name + " ---- " + dept;
        EXPECT_EQ(m_Prompts.Texts(), QStringList{kOpenQuestion});
        EXPECT_TRUE(Tables(m_Path).contains(key));
        EXPECT_EQ(ActiveDocumentName(), m_Dir.filePath("PN7") + "," + key);
        // The active child must hold a chart; the cast gives null for another kind of window.
        EXPECT_NE(dynamic_cast<CQuorinChart*>(m_Frame.ActiveChild()->widget()), nullptr);
    }
}

TEST_F(NewCharacteristic, ARefusedDescriptionRowLeavesNoSubgroupTable)
{
    // With the description table gone the sheet can still be filled and confirmed, but its row
    // can't be stored.
    partfiles::RunSql(m_Path, {"DROP TABLE [_QDZ2_Char Descriptions]"});
    FillRequiredInfo("Bore", "Grinding");
    // Answers for up to three boxes are queued; the test fixes only the first one's text and
    // doesn't count them.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    m_Frame.EditCharacteristicWizard(true, true);

    ASSERT_FALSE(m_Prompts.Shown().isEmpty());
    EXPECT_TRUE(m_Prompts.Texts()[0].startsWith("An error occurred trying to write the Characteristic Description"))
        << m_Prompts.Texts()[0].toStdString();
    EXPECT_FALSE(m_Prompts.Texts().contains(kOpenQuestion));
    // A subgroup table without a description row would belong to no listed characteristic, so none
    // may be left after the failure.
    EXPECT_FALSE(Tables(m_Path).contains("Bore ---- Grinding"));
}

TEST_F(NewCharacteristic, WithoutAWindowNothingIsCreated)
{
    m_Prompts.Answer(IDOK);
    // The command looks for an active document first. The frame's m_PartFilePath is set by the
    // fixture, but that isn't enough, which is why the other tests of this fixture call the wizard
    // directly.
    ASSERT_TRUE(m_Frame.Commands().Trigger(kNewCharacteristic));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Unable to find an active document"});
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "An unexpected error has occurred");
    EXPECT_TRUE(m_Modals.Titles().isEmpty());
    // Tables of characteristics are known by the "----" in their names; the filter leaves out the
    // file's own tables.
    EXPECT_EQ(Tables(m_Path).filter("----").size(), 0);
}

// The values are tab indexes passed to ClickTab(), so their order must follow the order of the
// sheet's pages. The next test checks that order by the tabs' titles.
enum PageIndex { kRequiredPage, kOptionalPage, kInputPage, kFormatsPage, kMiscPage };

// The first tool button of the spin control is the one that counts up. The port starts at none, so
// the number of clicks is the port number.
void ClickPortUp(QDialog& sheet) { Control<SpinButton>(&sheet, Gage::kPortSpinId)->findChildren<QToolButton*>()[0]->click(); }
// The button's text also shows the port's current settings, and it is enabled only once a port is
// chosen.
QPushButton* Parameters(QDialog& sheet) { return Control<QPushButton>(&sheet, Gage::kCommParametersId); }

TEST_F(NewCharacteristic, FivePagesAndThePortSettingsChosenOnInputOptionsAreSaved)
{
    // Port 1 gets a pseudo terminal as its device for the length of this test. The declaration
    // order matters: port1 is destroyed first, while the terminal it points to still exists.
    PseudoTerminal terminal;
    ScopedCommDevice port1(1, terminal.Path());
    FillSheet("Bore", "Grinding", [this](QDialog& d) {
        auto* tabs = d.findChild<QTabWidget*>();
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        EXPECT_EQ(titles, (QStringList{"Required Info", "Optional Info", "Input Options", "Formats", "Misc. Options"}));
        ClickTab(d, kInputPage);
        EXPECT_EQ(tabs->currentIndex(), kInputPage);
        EXPECT_FALSE(Parameters(d)->isEnabled());
        ClickPortUp(d);
        // An ASSERT inside this lambda leaves only the lambda. FillSheet() still presses OK
        // afterwards, so the sheet closes and the test goes on.
        ASSERT_TRUE(Parameters(d)->isEnabled());
        // Queued before the click below, because that click doesn't return until the settings
        // dialog is closed.
        m_Modals.Then([](QDialog& settings) {
            using Port = PortSettingsDialog;
            Control<QComboBox>(&settings, Port::kBaudRateId)->setCurrentText("4800");
            Control<QComboBox>(&settings, Port::kParityId)->setCurrentText("Even");
            Control<QComboBox>(&settings, Port::kDataBitsId)->setCurrentText("7");
            Control<QComboBox>(&settings, Port::kStopBitsId)->setCurrentText("1");
            Control<QComboBox>(&settings, Port::kHandshakingId)->setCurrentText("Xon / Xoff");
            return PressAndResult(settings, kIdOk);
        });
        Parameters(d)->click();
        // The button adds the handshaking as "sw", but the table keeps it apart: [Comm Parms] ends
        // with the stop bits and [Comm Handshaking] holds 1.
        EXPECT_EQ(Parameters(d)->text(), "4800,E,7,1,sw");
    });
    m_Prompts.Answer(IDNO);
    m_Frame.EditCharacteristicWizard(true, true);

    EXPECT_EQ(m_Modals.Titles(), (QStringList{"Create a new Characteristic for this part", "Port 1 Settings"}));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{kOpenQuestion});
    EXPECT_EQ(Rows(m_Path, "SELECT [Comm Port], [Comm Handshaking], [Comm Parms] FROM [_QDZ2_Char Descriptions]"),
              (QList<QStringList>{{"1", "1", "4800,E,7,1"}}));
}

// `name` becomes the characteristic's name, so each case has a row of its own to be found by.
// `warnings` lists the boxes in the order they must appear.
struct GageIdCase {
    const char* name;
    const char* gageId;
    const char* position;
    QStringList warnings;
};

const QString kBlankWarning = "Warning:  'Gage ID' (Input Options) starts with a blank.";
const QString kPositionWarning =
    "Warning:  'Position of Gage ID' (Input Options) should not be zero if a GageID is specified.";

TEST_F(NewCharacteristic, AGageIdStartingWithABlankOrWithoutPositionIsWarnedOfAndSavedAllTheSame)
{
    // The two checks are independent: C breaks both rules and gets both boxes, the blank first. D
    // shows that position 0 is accepted as long as there is no gage id.
    const GageIdCase cases[] = {
        {"A", " G1", "5", {kBlankWarning}},
        {"B", "G1", "0", {kPositionWarning}},
        {"C", " G1", "0", {kBlankWarning, kPositionWarning}},
        {"D", "", "0", {}},
    };
    for (const GageIdCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Prompts.Clear();
        FillSheet(c.name, "Grinding", [&c](QDialog& d) {
            ClickTab(d, kInputPage);
            Control<QLineEdit>(&d, Gage::kGageIdId)->setText(c.gageId);
            Control<QLineEdit>(&d, Gage::kFirstPositionId)->setText(c.position);
        });
        // One OK for each expected warning, then the answer to the open question. An unexpected
        // warning would take the IDNO meant for that question.
        for (int i = 0; i < c.warnings.size(); ++i)
            m_Prompts.Answer(IDOK);
        m_Prompts.Answer(IDNO);
        m_Frame.EditCharacteristicWizard(true, true);

        const QList<PromptRecord>& shown = m_Prompts.Shown();
        ASSERT_EQ(shown.size(), c.warnings.size() + 1);
        for (int i = 0; i < c.warnings.size(); ++i) {
            EXPECT_EQ(shown[i].text, c.warnings[i]);
            EXPECT_EQ(shown[i].caption, "Possible entry error ...");
            EXPECT_EQ(shown[i].Icon(), unsigned(MB_ICONEXCLAMATION));
        }
        EXPECT_EQ(shown.last().text, kOpenQuestion);
        // The row holds the gage id with its leading blank and the position 0: a warning changes
        // nothing in what is saved.
        EXPECT_EQ(Rows(m_Path, QString("SELECT [Gage-ID], [Gage-IDPos] FROM [_QDZ2_Char Descriptions] WHERE "
                                       "[Characteristic ---- Dept/Process] = '%1 ---- Grinding'")
                                   .arg(c.name)),
                  (QList<QStringList>{{c.gageId, c.position}}));
    }
}

struct ApplyCase {
    const char* name;
    bool ticked;
    const char* stored;
};

// The table holds -1 for a ticked box, the value Access uses for True. A document reads it back as
// 1, as "apply=11" in the last test shows.
TEST_F(NewCharacteristic, ApplyToGageInputTickedIsStoredAsMinusOne)
{
    const ApplyCase cases[] = {{"Ticked", true, "-1"}, {"Unticked", false, "0"}};
    for (const ApplyCase& c : cases) {
        FillSheet(c.name, "Grinding", [&c](QDialog& d) {
            ClickTab(d, kInputPage);
            if (c.ticked)
                Control<QAbstractButton>(&d, Gage::kApplyToGageId)->click();
        });
        m_Prompts.Answer(IDNO);
        m_Frame.EditCharacteristicWizard(true, true);
        EXPECT_EQ(Rows(m_Path, QString("SELECT [ApplyToGage] FROM [_QDZ2_Char Descriptions] WHERE "
                                       "[Characteristic ---- Dept/Process] = '%1 ---- Grinding'")
                                   .arg(c.name)),
                  QList<QStringList>{{c.stored}})
            << c.name;
    }
}

// Every page filled through its controls; the document reads back what was filled.
TEST_F(NewCharacteristic, FiveFilledPagesAreReadBackAsFilled)
{
    // These steps run after the required fields are filled, so the size 4 and the RMS button
    // replace the sheet's defaults of 5 and "R/d2".
    FillSheet("Width", "Cut", [](QDialog& d) {
        Control<QAbstractButton>(&d, Required::kRmsId)->click();
        Control<QLineEdit>(&d, Required::kSubgroupSizeId)->setText("4");
        ClickTab(d, kOptionalPage);
        Control<MultiLineEdit>(&d, Optional::kSpecialInstId)->setPlainText("Use gage 7\nSD=RMS");
        Control<MultiLineEdit>(&d, Optional::kInspectionInfoId)->setPlainText("Check twice");
        Control<QLineEdit>(&d, Optional::kCadFilenameId)->setText("/pics/width.jpg");
        Control<QAbstractButton>(&d, Optional::kAutoSaveId)->click();
        Control<QAbstractButton>(&d, Optional::kModifiedLimitsId)->click();
        Control<QLineEdit>(&d, Optional::kAutoModId)->setText("0.75");
        Control<QLineEdit>(&d, Optional::kMaxSGsId)->setText("500");
        // Nine edits with consecutive ids. They are read back below as UCLx, LCLx, UCLr, LCLr,
        // VSXL, VSXI, VSRI, VSHL and VSHI, so this order, the ids and the "limits=" entry must
        // stay in step.
        const QStringList limits = {"10.6", "9.4", "0.5", "0.01", "9", "0.1", "0.05", "8.5", "0.25"};
        for (int i = 0; i < limits.size(); ++i)
            Control<QLineEdit>(&d, Optional::kFirstLimitId + i)->setText(limits[i]);
        // The choice "5" in these two boxes isn't what the document holds afterwards: 3 is
        // expected for the sigmas and 4 for m_MAWS.
        Control<QComboBox>(&d, Optional::kHistogramSigmasId)->setCurrentText("5");
        Control<QComboBox>(&d, Optional::kMAWSId)->setCurrentText("5");
        ClickTab(d, kInputPage);
        // Three clicks give port 3. Its settings dialog isn't opened, so the parameters expected
        // below, 9600,N,8,1 with handshaking 2, are the untouched ones.
        for (int i = 0; i < 3; ++i)
            ClickPortUp(d);
        Control<QLineEdit>(&d, Gage::kGageIdId)->setText("G7");
        // In the order of the ids: position of the gage id, m_GageSPos, m_GageSBytes, then the
        // shortest and the longest record.
        const QStringList positions = {"2", "11", "6", "20", "40"};
        for (int i = 0; i < positions.size(); ++i)
            Control<QLineEdit>(&d, Gage::kFirstPositionId + i)->setText(positions[i]);
        Control<QLineEdit>(&d, Gage::kMathFormulaId)->setText("X*2");
        Control<QAbstractButton>(&d, Gage::kApplyToGageId)->click();
        Control<QAbstractButton>(&d, Gage::kApplyToKeyboardId)->click();
        Control<QLineEdit>(&d, Gage::kKBSamplePrefixId)->setText("K");
        ClickTab(d, kFormatsPage);
        Control<QLineEdit>(&d, CNewCharFormatPage::kFirstEditId)->setText("3");
        Control<QLineEdit>(&d, CNewCharFormatPage::kFirstEditId + 14)->setText("2");
        ClickTab(d, kMiscPage);
        // Counted from 0, this click sets digit 6 of m_Spare2 and the next one digit 9. That fits
        // pairs of show and pop-up: 2 * 3 = 6 and 2 * 4 + 1 = 9, which turns 00000000000000 into
        // 00000010010000.
        Control<QAbstractButton>(&d, CNewCharStartupPage::kFirstShowId + 3)->click();  // Median
        Control<QAbstractButton>(&d, CNewCharStartupPage::kFirstPopupId + 4)->click(); // pop-up Range
    });
    m_Prompts.Answer(IDNO);
    m_Frame.EditCharacteristicWizard(true, true);

    // A fresh document, not one of the frame's, so its members can only come from the Part file.
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OpenPartDatabase(partfiles::Connect(m_Path)));
    // Set before the read, since it tells ReadCharDescTable() which characteristic is wanted.
    doc.m_CurrentChar = "Width ---- Cut";
    ASSERT_TRUE(doc.ReadCharDescTable(false));
    // Fifteen significant digits keep 0.1 printing as "0.1" instead of showing the rounding of a
    // double, and whole numbers print without a decimal point.
    const auto n = [](double value) { return QString::number(value, 'g', 15); };
    // Each value carries a label, so that one comparison covers the whole sheet and a failure
    // still names the field. The control limits are optional; a missing one prints as -1, a value
    // not entered in any of them.
    const QStringList read = {
        "size=" + n(doc.m_SgSize), "USL=" + n(doc.m_USL), "view=" + doc.m_StartupViewType,
        "instructions=" + doc.m_SpecialInst, "inspection=" + doc.m_InspectionInfo, "drawing=" + doc.m_CadFilename,
        "autosave=" + n(doc.m_AutoSave), "modified=" + n(doc.m_ModifiedLimits), "automod=" + n(doc.m_AutoMod),
        "maxsgs=" + n(doc.m_MaxSGs),
        "limits=" + QStringList{n(doc.m_UCLx.value_or(-1)), n(doc.m_LCLx.value_or(-1)), n(doc.m_UCLr.value_or(-1)),
                                n(doc.m_LCLr.value_or(-1)), n(doc.m_VSXL), n(doc.m_VSXI), n(doc.m_VSRI), n(doc.m_VSHL),
                                n(doc.m_VSHI)}.join(' '),
        "sigmas=" + n(doc.m_HistogramSigmas), "maws=" + n(doc.m_MAWS), "port=" + n(doc.m_CommPort),
        "parms=" + doc.m_CommParms + "," + n(doc.m_CommHandshaking), "gageid=" + doc.m_GageID,
        "positions=" + QStringList{n(doc.m_GageIDPos), n(doc.m_GageSPos), n(doc.m_GageSBytes),
                                   n(doc.m_MinGageRecLen), n(doc.m_MaxGageRecLen)}.join(' '),
        "formula=" + doc.m_MathFormula, "apply=" + n(doc.m_ApplyToGage) + n(doc.m_ApplyToKeyboard),
        "prefix=" + doc.m_KBSamplePrefix, "scale=" + n(doc.m_FmtScaleLeft), "samples=" + n(doc.m_FmtSampsRight),
        "spare2=" + doc.m_Spare2};
    // Mostly the values as typed. The line break comes back as "\r\n", since the text is stored
    // with Windows line ends.
    const QStringList expected = {
        "size=4", "USL=10.5", "view=X", "instructions=Use gage 7\r\nSD=RMS", "inspection=Check twice",
        "drawing=/pics/width.jpg", "autosave=1", "modified=1", "automod=0.75", "maxsgs=500",
        "limits=10.6 9.4 0.5 0.01 9 0.1 0.05 8.5 0.25", "sigmas=3", "maws=4", "port=3", "parms=9600,N,8,1,2",
        "gageid=G7", "positions=2 11 6 20 40", "formula=X*2", "apply=11", "prefix=K", "scale=3", "samples=2",
        "spare2=**00000010010000xxxxxxxxxx,0050,0080,0300,0200"};
    EXPECT_EQ(read, expected);
    // The type of standard deviation is not among the values above, so it is read from the table
    // directly.
    EXPECT_EQ(Rows(m_Path, "SELECT [ChOpt SD Type] FROM [_QDZ2_Char Descriptions]"), QList<QStringList>{{"RMS"}});
}

} // namespace
