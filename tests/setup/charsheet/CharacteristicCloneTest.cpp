// "Clone from an existing Characteristic ...": the source from the Part
// file of the active window or from another, its settings on every page but
// the name, once per sheet.
#include "document/QuorinDoc.h"
#include "platform/dialogs/PartFileDialog.h"
#include "setup/charsheet/CNewCharGagePage.h"
#include "tests/setup/charsheet/SheetFixture.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/GageRecordingApp.h"
#include "tests/support/PartFiles.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QTemporaryDir>
#include <list>
#include <tuple>

using namespace charsheet_test;
using platform::Control;
using platform::kIdCancel;
using platform::kIdOk;
using testing_support::PressAndResult;
using Req = CNewCharRequiredPage;

namespace {

// A window's view of a document, as the main frame's active window shows it.
class DocumentView : public QLabel, public CView {
public:
    // QLabel comes first among the bases, so it is already constructed when `this` goes to CView.
    // The view works on the caller's document, which therefore has to outlive it.
    explicit DocumentView(CQuorinDoc* doc) : CView(this) { AttachDocument(doc); }
};

class CharacteristicClone : public CharacteristicSheet {
protected:
    CharacteristicClone()
    {
        m_App.m_pMainWnd = &m_Frame;
        m_App.m_WorkingFolder = m_Dir.path();
    }
    // The destructor's body runs before the members go, so the windows close while the documents
    // they show still exist.
    ~CharacteristicClone() override { m_Frame.MdiArea()->closeAllSubWindows(); }

    // A Part file `name` with the characteristics `keys`; its path without
    // the extension.
    QString MakePart(const QString& name, const QStringList& keys)
    {
        const QString path = m_Dir.filePath(name);
        partfiles::CreatePartFile(path + ".MDB", name);
        // With no keys the loop adds nothing and leaves a Part file without characteristics, which
        // StopsLeaveThePages relies on.
        for (const QString& key : keys)
            partfiles::AddCharacteristic(path + ".MDB", partfiles::Characteristic(key));
        return path;
    }

    // Sets columns in the description row of `key`. `assignments` goes into the SET clause as it
    // stands, so text values bring their own quotes. `part` has no extension, and the row must
    // exist already: an UPDATE that matches no row changes nothing, so MakePart comes first.
    void Describe(const QString& part, const QString& key, const QString& assignments)
    {
        partfiles::RunSql(part + ".MDB", {"UPDATE [_QDZ2_Char Descriptions] SET " + assignments +
                                          " WHERE [Characteristic ---- Dept/Process] = '" + key + "'"});
    }

    // A window on `key` of `part` is the active one.
    void OpenWindow(const QString& part, const QString& key)
    {
        // A std::list keeps its elements where they are when it grows, so a pointer given to an
        // earlier view stays valid when another window is opened.
        CQuorinDoc& doc = m_Docs.emplace_back();
        doc.m_PartFilePath = part;
        doc.m_CurrentChar = key;
        m_Frame.AddChild(new DocumentView(&doc), platform::ChildViewKind::Chart);
    }

    // The chooser: its lines checked, `chosen` selected and Clone pressed,
    // or Cancel when `chosen` is empty.
    void Choose(const QStringList& lines, const QString& chosen)
    {
        // The script runs later, when the dialog opens, and Choose has returned by then. It
        // therefore captures copies of `lines` and `chosen`, not references.
        m_Modals.Then([=](QDialog& d) {
            EXPECT_EQ(Control<QAbstractButton>(&d, kIdOk)->text(), "Clone");
            auto* list = Control<QListWidget>(&d, 108);
            QStringList shown;
            for (int row = 0; row < list->count(); ++row) {
                shown << list->item(row)->text();
                // Each row is set or cleared by its text, so a row selected beforehand does not
                // stay selected beside the chosen one.
                list->item(row)->setSelected(list->item(row)->text() == chosen);
            }
            // The order counts too: a part made with "Runout" before "Flatness ---- Mill" is
            // expected to list Flatness first.
            EXPECT_EQ(shown, lines);
            return PressAndResult(d, chosen.isEmpty() ? kIdCancel : kIdOk);
        });
    }

    // Scripts the file dialog: checks its title and button, enters `path` as the file name and
    // accepts. Unlike Describe and OpenWindow, it takes the path with its extension.
    void PickFile(const QString& path)
    {
        m_Modals.Then([path](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Select the Part File that you wish to Clone ....");
            EXPECT_EQ(Control<QAbstractButton>(&d, kIdOk)->text(), "Clone");
            Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText(path);
            return PressAndResult(d, kIdOk);
        });
    }

    // Runs a new characteristic's sheet: "Shaft" typed as its name,
    // `dialogs` scripting the dialogs that follow, the clone pressed, `check`
    // on the sheet; the sheet is cancelled.
    void CloneInSheet(std::function<void()> dialogs, std::function<void(CQDZPropertySheet&)> check)
    {
        Run([&](CQDZPropertySheet& s) {
            Type(&s, Req::kCharNameId, "Shaft");
            // The scripts must be queued before the click that opens their dialogs, in the order
            // the dialogs appear: the file dialog ahead of the chooser.
            dialogs();
            EXPECT_TRUE(Enabled(&s, Req::kCloneId));
            Button(&s, Req::kCloneId)->click();
            EXPECT_FALSE(Enabled(&s, Req::kCloneId)) << "once per sheet";
            check(s);
            return PressAndResult(s, kIdCancel);
        });
    }

    GageRecordingApp m_App;
    QTemporaryDir m_Dir;
    std::list<CQuorinDoc> m_Docs;
    // Declared last and so destroyed first, ahead of the documents its windows show and of the
    // application that points to it.
    testing_support::FrameStandIn m_Frame;
};

// The open part holds a single characteristic, so Yes is enough and no dialog is scripted.
TEST_F(CharacteristicClone, YesTakesTheOneCharacteristicOfTheOpenPartButItsName)
{
    const QString part = MakePart("PN101", {"Bore ---- Lathe 3"});
    // The two formats are chosen to differ from a new characteristic's own: scale left is 4
    // instead of 2, samples right 5 instead of 3. The checks at the end can thus tell a cloned
    // format from an untouched one.
    Describe(part, "Bore ---- Lathe 3",
             "[Unilateral] = 0, [USL] = 12.5, [Target] = 12, [LSL] = 11.5, [StartupViewType] = 'H,SG', "
             "[Special Inst] = 'Deburr first', [Max SGs] = 250, [Gage-ID] = 'MIC7', [Comm Port] = 0, "
             "[Comm Parms] = '4800,E,7,1', [FMTscale_Left] = 4, [FMTsamps_Right] = 5");
    OpenWindow(part, "Bore ---- Lathe 3");
    m_Prompts.Answer(platform::IDYES);
    CloneInSheet([] {}, [](CQDZPropertySheet& s) {
        EXPECT_EQ(s.windowTitle(), "Cloning PN: PN101, CH: Bore");
        EXPECT_EQ(s.GetActiveIndex(), kRequiredPage);
        // The key splits at " ---- " into "Bore" and "Lathe 3". Only the second half reaches the
        // page; the typed name stays.
        EXPECT_EQ(Edit(&s, Req::kCharNameId)->text(), "Shaft");
        EXPECT_EQ(Edit(&s, Req::kDeptProcessId)->text(), "Lathe 3");
        EXPECT_EQ(Edit(&s, Req::kUslId)->text(), "12.5");
        EXPECT_EQ(Edit(&s, Req::kTargetId)->text(), "12");
        EXPECT_EQ(Edit(&s, Req::kLslId)->text(), "11.5");
        EXPECT_EQ(Edit(&s, Req::kSubgroupSizeId)->text(), "5");
        // A size of -5 in the record would show as "5" as well, but with the edit off, so the text
        // alone does not prove that the size can still be changed.
        EXPECT_TRUE(Enabled(&s, Req::kSubgroupSizeId));
        // The stored "H,SG" sets two controls: "H" picks the view button at offset 2, and "SG"
        // ticks the subgroup entry beside it.
        EXPECT_TRUE(Button(&s, Req::kFirstViewId + 2)->isChecked()) << "Histogram";
        EXPECT_TRUE(Button(&s, Req::kSgEntryId)->isChecked());
        // A failed ASSERT returns from this lambda only, so CloneInSheet still goes on to cancel
        // the sheet.
        ASSERT_TRUE(s.SetActivePage(kInputPage));
        EXPECT_EQ(Edit(&s, CNewCharGagePage::kGageIdId)->text(), "MIC7");
        // Four fields are stored and the button shows a fifth, "hw". The text is filled in
        // although port 0 keeps the button off.
        EXPECT_EQ(Control<QAbstractButton>(&s, CNewCharGagePage::kCommParametersId)->text(), "4800,E,7,1,hw");
        EXPECT_FALSE(Enabled(&s, CNewCharGagePage::kCommParametersId)) << "no port";
    });
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Do you wish to clone the 'Bore ---- Lathe 3' characteristic of THIS part?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, " ");
    // These pages were never turned to and the sheet was cancelled, so the values can only have
    // come from the clone itself, which fills the page records without waiting for OK.
    EXPECT_EQ(m_Optional.m_SpecialInst, "Deburr first");
    EXPECT_EQ(m_Optional.m_MaxSGs, 250);
    EXPECT_EQ(m_Format.m_FMTscale_Left, 4);
    EXPECT_EQ(m_Format.m_FMTsamps_Right, 5);
}

// A key without " ---- " gives "char" and "process"; the limits edits follow
// the source's tolerance type whatever the user had chosen.
TEST_F(CharacteristicClone, TheKeyAndTheToleranceTypeOfTheSource)
{
    const QString part = MakePart("PN102", {"Runout", "Flatness ---- Mill"});
    Describe(part, "Runout", "[Unilateral] = 1");
    OpenWindow(part, "Runout");
    m_Prompts.Answer(platform::IDYES);
    CloneInSheet([this] { Choose({"Flatness ---- Mill", "Runout"}, "Runout"); }, [](CQDZPropertySheet& s) {
        EXPECT_EQ(s.windowTitle(), "Cloning PN: PN102, CH: char");
        EXPECT_EQ(Edit(&s, Req::kDeptProcessId)->text(), "process");
        EXPECT_TRUE(Enabled(&s, Req::kUslId));
        EXPECT_FALSE(Enabled(&s, Req::kLslId)) << "upper spec only";
    });
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Do you wish to clone from one of the 2 characterstics of THIS part?");

    m_Prompts.Clear();
    m_Prompts.Answer(platform::IDYES);
    // Uses Run directly, since the tolerance button has to be clicked before the clone and
    // CloneInSheet leaves no room for that.
    Run([&](CQDZPropertySheet& s) {
        Choose({"Flatness ---- Mill", "Runout"}, "Flatness ---- Mill");
        // Upper spec only turns the LSL edit off. Flatness is bilateral, so the clone has to move
        // the selected button and also turn the edit back on.
        Button(&s, Req::kUpperSpecOnlyId)->click();
        EXPECT_FALSE(Enabled(&s, Req::kLslId));
        Button(&s, Req::kCloneId)->click();
        EXPECT_EQ(Edit(&s, Req::kDeptProcessId)->text(), "Mill");
        EXPECT_TRUE(Button(&s, Req::kBilateralId)->isChecked());
        EXPECT_TRUE(Enabled(&s, Req::kUslId));
        EXPECT_TRUE(Enabled(&s, Req::kLslId)) << "bilateral";
        return PressAndResult(s, kIdCancel);
    });
}

// COMM# of the special options stands for a stored port above 0.
TEST_F(CharacteristicClone, ThePortIsTheOneInUse)
{
    m_App.m_SpecialOptions = "COMM#3";
    const QString part = MakePart("PN103", {"Bore ---- Lathe 3"});
    // The stored port 1 is above 0, so the 3 of COMM#3 takes its place. The first test stores 0
    // and there the parameters button stays off.
    Describe(part, "Bore ---- Lathe 3", "[Comm Port] = 1, [Comm Parms] = ''");
    OpenWindow(part, "Bore ---- Lathe 3");
    m_Prompts.Answer(platform::IDYES);
    CloneInSheet([] {}, [](CQDZPropertySheet& s) {
        ASSERT_TRUE(s.SetActivePage(kInputPage));
        EXPECT_EQ(Edit(&s, CNewCharGagePage::kCommPortId)->text(), "3");
        EXPECT_EQ(Control<QAbstractButton>(&s, CNewCharGagePage::kCommParametersId)->text(), "9600,N,8,1,hw");
        EXPECT_TRUE(Enabled(&s, CNewCharGagePage::kCommParametersId));
    });
    // The record holds the replaced port as well, not the 1 read from the file.
    EXPECT_EQ(m_Gage.m_CommPort, 3);
}

// A page shown before the clone shows the cloned values at once.
TEST_F(CharacteristicClone, APageShownBeforeTheCloneShowsTheClonedValues)
{
    const QString part = MakePart("PN104", {"Bore ---- Lathe 3"});
    Describe(part, "Bore ---- Lathe 3", "[Gage-ID] = 'CAL2', [Comm Port] = 2");
    OpenWindow(part, "Bore ---- Lathe 3");
    m_Prompts.Answer(platform::IDYES);
    Run([&](CQDZPropertySheet& s) {
        // The Required Info page checks its fields before it lets go, so they need valid values
        // for the page turn below to succeed.
        FillValid(s);
        // Visiting the input page and coming back gives its edits their old contents before the
        // clone runs.
        EXPECT_TRUE(s.SetActivePage(kInputPage));
        EXPECT_TRUE(s.SetActivePage(kRequiredPage));
        Button(&s, Req::kCloneId)->click();
        // Read without turning to the page again: the clone itself must have refreshed the edits,
        // not a later activation.
        EXPECT_EQ(Edit(&s, CNewCharGagePage::kGageIdId)->text(), "CAL2");
        EXPECT_EQ(Edit(&s, CNewCharGagePage::kCommPortId)->text(), "2");
        EXPECT_TRUE(Enabled(&s, CNewCharGagePage::kCommParametersId));
        return PressAndResult(s, kIdCancel);
    });
}

TEST_F(CharacteristicClone, NoGoesToTheFileDialogForAnotherPartFile)
{
    const QString open = MakePart("PN105", {"Bore ---- Lathe 3"});
    const QString other = MakePart("PN106", {"Width ---- Press 2", "Gap ---- Press 2"});
    Describe(other, "Width ---- Press 2", "[USL] = 40, [Target] = 35, [LSL] = 30");
    OpenWindow(open, "Bore ---- Lathe 3");
    m_Prompts.Answer(platform::IDNO);
    CloneInSheet(
        [&] {
            // The file dialog comes first and the chooser second, so they are scripted in that
            // order. The chooser lists the picked file's characteristics, not those of the open
            // part.
            PickFile(other + ".MDB");
            Choose({"Gap ---- Press 2", "Width ---- Press 2"}, "Width ---- Press 2");
        },
        [](CQDZPropertySheet& s) {
        EXPECT_EQ(s.windowTitle(), "Cloning PN: PN106, CH: Width");
        EXPECT_EQ(Edit(&s, Req::kDeptProcessId)->text(), "Press 2");
        EXPECT_EQ(Edit(&s, Req::kUslId)->text(), "40");
    });
    // The question about THIS part is the only box; a file that is found and has characteristics
    // brings no other.
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
}

// Of two Part files whose names differ only in the extension's case, the
// clone reads the one picked.
TEST_F(CharacteristicClone, TheFilePickedIsReadNeverItsCaseTwin)
{
    const QString open = MakePart("PN105", {"Bore ---- Lathe 3"});
    // Each twin gets its own part number and key, so the title and the chooser both tell which
    // file was read. The two can exist side by side only where the file system tells upper from
    // lower case.
    for (const auto& [name, number, key] : {std::tuple{"part.mdb", "LOWER", "Diameter ---- Turning"},
                                            std::tuple{"part.MDB", "UPPER", "Surface ---- Final"}}) {
        // Created by full name, because MakePart appends ".MDB" itself and could not make the
        // lower-case twin.
        partfiles::CreatePartFile(m_Dir.filePath(name), number);
        partfiles::AddCharacteristic(m_Dir.filePath(name), partfiles::Characteristic(key));
    }
    OpenWindow(open, "Bore ---- Lathe 3");
    m_Prompts.Answer(platform::IDNO);
    CloneInSheet(
        [&] {
            PickFile(m_Dir.filePath("part.mdb"));
            // The chooser is scripted here although the file has one characteristic, unlike the
            // first test, where Yes on a part with one needs no choice.
            Choose({"Diameter ---- Turning"}, "Diameter ---- Turning");
        },
        [](CQDZPropertySheet& s) { EXPECT_EQ(s.windowTitle(), "Cloning PN: LOWER, CH: Diameter"); });
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
}

// What stops the clone leaves the pages as they were; the button stays off.
TEST_F(CharacteristicClone, StopsLeaveThePages)
{
    // No window is open yet, so there is no part to ask about: the file dialog is the first thing
    // to appear, and the IDOK queued below answers the box about the empty file.
    const QString empty = MakePart("EMPTY", {});
    m_Prompts.Answer(platform::IDOK);
    CloneInSheet([&] { PickFile(empty + ".MDB"); }, [](CQDZPropertySheet& s) {
        EXPECT_EQ(s.windowTitle(), "Create a new Characteristic for this part");
        EXPECT_EQ(Edit(&s, Req::kDeptProcessId)->text(), "");
    });
    // An ASSERT, because the next line indexes the list and must not run when no box was shown.
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Sorry, there are no characteristics in that file.\n\nPlease choose another.");

    m_Prompts.Clear();
    const QString missing = m_Dir.filePath("NOSUCH.MDB");
    m_Prompts.Answer(platform::IDOK);
    // The check is empty because CloneInSheet already tests that the button went off; what matters
    // here is the box.
    CloneInSheet([&] { PickFile(missing); }, [](CQDZPropertySheet&) {});
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Sorry, unable to find the Part File '" + missing + "'.\n\nPlease choose a different part.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");

    m_Prompts.Clear();
    const QString two = MakePart("PN107", {"Bore ---- Lathe 3", "Slot ---- Mill"});
    OpenWindow(two, "Bore ---- Lathe 3");
    m_Prompts.Answer(platform::IDYES);
    // A window is active now, so the question comes first and Yes leads to the chooser. The empty
    // choice makes the script press Cancel there, which must leave the title and the fields alone.
    CloneInSheet([this] { Choose({"Bore ---- Lathe 3", "Slot ---- Mill"}, ""); }, [](CQDZPropertySheet& s) {
        EXPECT_EQ(s.windowTitle(), "Create a new Characteristic for this part");
        EXPECT_EQ(Edit(&s, Req::kDeptProcessId)->text(), "");
    });
    // No script is left over, so the file dialogs and the chooser really did open; an unopened one
    // would have skipped the checks inside it.
    EXPECT_EQ(m_Modals.Pending(), 0);
}

TEST_F(CharacteristicClone, TheButtonIsOffWhileACharacteristicIsEdited)
{
    // A negative size marks one that is fixed: it shows as 5 with its edit off.
    m_Required.m_SubgroupSize = -5;
    Run(
        [](CQDZPropertySheet& s) {
            EXPECT_FALSE(Enabled(&s, Req::kCloneId));
            return PressAndResult(s, kIdCancel);
        },
        "Edit characteristic: 'Bore ---- Lathe 3'");
}

} // namespace
