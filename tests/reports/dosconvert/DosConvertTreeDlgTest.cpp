// The selection tree of the DOS conversion as the user meets it: a folder
// of hand-written headers scanned, arranged and shown, with the details of
// the highlighted item.
#include "reports/dosconvert/DosConvertCommand.h"
#include "reports/dosconvert/DosConvertTreeDlg.h"
#include "reports/dosconvert/DosTreeIcons.h"
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/reports/dosfiles/DosFixtures.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/ScopedAppState.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLabel>
#include <QTreeWidget>

using namespace platform;
using dostest::DosHeaderBytes;
using TreeDlg = CDosConvertTreeDlg;

namespace {

// A variable header of part `part`, characteristic `name` and `count`
// subgroups, with its customer and limits.
std::string TreeHeader(const std::string& part, const std::string& name, const std::string& count = "10",
                   const std::string& kind = "S5,")
{
    // The customer name repeats the characteristic, so a detail panel reading "Acme Dia" can only
    // have come from a header of that characteristic.
    return DosHeaderBytes({{kDosCustomerName, "Acme " + name},
                           {kDosCustomerCode, "AC1"},
                           {kDosPartNumber, part},
                           {kDosDescription, "Shaft"},
                           {kDosCharacteristic, name},
                           {kDosRevision, "B"},
                           {kDosDataKind, kind},
                           {kDosUpperSpec, "10.5"},
                           {kDosTarget, "10.0"},
                           {kDosLowerSpec, "9.5"},
                           {kDosSubgroupCount, count}});
}

class DosConvertTreeDlgTest : public ::testing::Test {
protected:
    // The recorded sound requests live outside the fixture, so requests from an earlier test would
    // otherwise be counted in this one.
    void SetUp() override { ClearSoundRequests(); }

    // Runs the dialog on the test's folder; `look` sees it while it is up,
    // then it is left with "Exit Convert Utility".
    int Run(std::function<void(TreeDlg&)> look, const QString& folder = {})
    {
        TreeDlg dlg;
        // An empty `folder` means the fixture's own folder, so this helper cannot open the dialog
        // without a folder. NoFolderIsAnError builds its dialog itself for that reason.
        dlg.m_Folder = folder.isEmpty() ? QString::fromStdString(m_Dos.Path()) : folder;
        // The step has to be queued before DoModal, which returns only once the dialog is closed.
        // It holds `dlg` and `look` by reference, and both outlive that call.
        m_Modals.Then([&](QDialog&) {
            look(dlg);
            return testing_support::PressAndResult(dlg, kIdCancel);
        });
        return dlg.DoModal();
    }

    // The tree as "part: characteristic, ..." lines.
    static QStringList Lines(const TreeDlg& dlg)
    {
        // Only two levels are read. A top item without children still gets the colon and blank,
        // which is why the placeholder appears as "No Files Found.: ".
        QStringList lines;
        for (int i = 0; i < dlg.m_Tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = dlg.m_Tree->topLevelItem(i);
            QStringList children;
            for (int k = 0; k < top->childCount(); ++k)
                children << top->child(k)->text(0);
            lines << top->text(0) + ": " + children.join(", ");
        }
        return lines;
    }

    static QString Line(const TreeDlg& dlg, int id) { return Control<QLabel>(&dlg, id)->text(); }

    static QStringList Details(const TreeDlg& dlg)
    {
        // The order of these ids fixes the order of the expected lists in the tests, so a new id
        // must be added to those lists at the same place.
        QStringList lines;
        for (int id : {TreeDlg::kPathId, TreeDlg::kCustomerNameId, TreeDlg::kCustomerCodeId, TreeDlg::kDescriptionId,
                       TreeDlg::kRevisionId, TreeDlg::kUpperLimitId, TreeDlg::kTargetId, TreeDlg::kLowerLimitId, TreeDlg::kSubgroupsId,
                       TreeDlg::kDataKindId})
            lines << Line(dlg, id);
        return lines;
    }

    // Whether `item` shows image `image` in icon mode `mode`.
    static bool Shows(const QTreeWidgetItem* item, int image, QIcon::Mode mode = QIcon::Normal)
    {
        // The pixels are compared as QImage because QPixmap has no equality operator. Both sides
        // use the same size and a device pixel ratio of 1.0, so the screen's scaling cannot make
        // equal images differ.
        return item->icon(0).pixmap(kDosTreeImageSize, 1.0, mode).toImage() ==
               DosTreeImagePixmap(image, 1.0).toImage();
    }

    static QTreeWidgetItem* Item(const TreeDlg& dlg, int top, int child = -1)
    {
        // With `child` left at -1 the part number's own item is returned. Positions are those
        // after arranging, not the order in which the files were written.
        QTreeWidgetItem* item = dlg.m_Tree->topLevelItem(top);
        return child < 0 ? item : item->child(child);
    }

    // Joined with a single "/", the same form in which the dialog keeps its `m_Files` and shows
    // the path label.
    std::string Path(const std::string& name) const { return m_Dos.Path() + "/" + name; }

    // Declared first and therefore destroyed last, so the folder still exists while the other
    // helpers are torn down.
    dostest::DosFolder m_Dos;
    testing_support::ScopedAppState m_State;
    testing_support::ScriptedPrompts m_Prompts;
    testing_support::ScriptedModals m_Modals;
};

TEST_F(DosConvertTreeDlgTest, EqualPartNumbersAreMergedUnderTheFirstAndRepeatedNamesMarked)
{
    // HEADR1 to HEADR3 differ only in the case of the part number. They end up under one item that
    // carries the spelling of the first, "PN-1".
    m_Dos.Write("HEADR1", TreeHeader("PN-1", "Dia"));
    m_Dos.Write("HEADR2", TreeHeader("pn-1", "Dia"));
    m_Dos.Write("headr3", TreeHeader("PN-1", "Len", "7"));
    // A part number of blanks is listed as "Unknown Part Number", and the kind "ATTRIBUTE" makes
    // it an attribute characteristic.
    m_Dos.Write("HEADR4", TreeHeader("  ", "Flaws", "3", "ATTRIBUTE"));
    // The slash becomes "_", so the part is listed as "A_B" and sorts ahead of "PN-1".
    m_Dos.Write("HEADR5", TreeHeader("A/B", "Bore"));
    // HEADR201 does not count as a header in either spelling, though its contents are readable.
    // "PN-9" must therefore be missing from the tree and its subgroups from the total.
    m_Dos.Write("HEADR201", TreeHeader("PN-9", "Own"));
    m_Dos.Write("headr201", TreeHeader("PN-9", "Own"));
    Run([&](TreeDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "The following Part #/Characteristics will be converted");
        EXPECT_EQ(Line(dlg, TreeDlg::kFolderId), "Folder with DOS files: " + QString::fromStdString(m_Dos.Path()));
        EXPECT_EQ(Lines(dlg), (QStringList{"A_B: Bore", "PN-1: Dia, Dia (*2), Len", "Unknown Part Number: Flaws"}));
        // 10 + 10 + 7 + 3 + 10 = 40 from HEADR1 to HEADR5. Counting either HEADR201 file would
        // give at least 50.
        EXPECT_EQ(dlg.m_SubgroupTotal, 40);

        dlg.m_Tree->setCurrentItem(Item(dlg, 1, 0));
        EXPECT_EQ(Details(dlg), (QStringList{QString::fromStdString(Path("HEADR1")), "Customer Name: Acme Dia",
                                             "Customer Code: AC1", "Description: Shaft", "Revision: B",
                                             "USL: 10.5", "Target: 10.0", "LSL: 9.5", "SGs in File:  10",
                                             "Variable Data.  SG Size:  5"}));
        // The item shown as "Dia (*2)" must still lead to HEADR2: the mark changes the text, not
        // the file behind it.
        dlg.m_Tree->setCurrentItem(Item(dlg, 1, 1));
        EXPECT_EQ(Line(dlg, TreeDlg::kPathId), QString::fromStdString(Path("HEADR2")));
        dlg.m_Tree->setCurrentItem(Item(dlg, 2, 0));
        EXPECT_EQ(Line(dlg, TreeDlg::kDataKindId), "Attribute Data");

        // Selecting a part number after a characteristic must empty the detail values, so nothing
        // of the previous file stays visible. The data kind line then carries the folder's total
        // instead.
        dlg.m_Tree->setCurrentItem(Item(dlg, 1));
        EXPECT_EQ(Details(dlg), (QStringList{"(Choose a Characteristic from list at left.)", "Customer Name: ",
                                             "Customer Code: ", "Description: ", "Revision: ", "USL: ",
                                             "Target: ", "LSL: ", "", "Total subgroups in this directory: 40"}));
    });
    // Five good headers and no TREE keyword raise neither a message nor a sound, the counterpart
    // to the keyword test below.
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    EXPECT_TRUE(SoundRequests().isEmpty());
}

TEST_F(DosConvertTreeDlgTest, TreeKeywordsStopTheArrangingAndPlayTheTrain)
{
    // The files are written in an order that is neither sorted nor grouped, so each stage that
    // runs leaves a visible change.
    m_Dos.Write("HEADR1", TreeHeader("PN-2", "Dia"));
    m_Dos.Write("HEADR2", TreeHeader("pn-1", "Len"));
    m_Dos.Write("HEADR3", TreeHeader("PN-1", "Dia"));
    m_Dos.Write("HEADR4", TreeHeader("PN-1", "Dia"));
    // TREE2 sorts but does not merge, and "pn-1" stays ahead of "PN-1" because they are equal
    // without case and keep file order. With TREE3 and TREE1 together the lower one wins, so
    // nothing is sorted. TREE4 merges and sorts the characteristics, but the second "Dia" gets no
    // "(*2)".
    const struct {
        const char* options;
        QStringList lines;
    } cases[] = {
        {"TREE2", {"pn-1: Len", "PN-1: Dia", "PN-1: Dia", "PN-2: Dia"}},
        {"TREE3, TREE1", {"PN-2: Dia", "pn-1: Len", "PN-1: Dia", "PN-1: Dia"}},
        {"tree4", {"pn-1: Dia, Dia, Len", "PN-2: Dia"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // Set before Run, since the tree is already arranged when `look` is called.
        m_State.m_SpecialOptions = c.options;
        // Cleared for each case; otherwise the second round would find two trains in the list and
        // fail.
        ClearSoundRequests();
        Run([&](TreeDlg& dlg) { EXPECT_EQ(Lines(dlg), c.lines); });
        EXPECT_EQ(SoundRequests(), QStringList{"train.wav ASYNC"});
    }
}

TEST_F(DosConvertTreeDlgTest, UnreadableHeadersAreReportedAndLeftOut)
{
    m_Dos.Write("HEADR1", TreeHeader("PN-1", "Dia"));
    // Cut to 1000 bytes, the file ends inside the field that starts at byte 660: 440 bytes are
    // wanted and 1000 - 660 = 340 are there, the numbers in the expected message.
    m_Dos.Write("HEADR2", TreeHeader("PN-1", "Cut").substr(0, 1000));
    m_Dos.Write("HEADR3", TreeHeader("PN-1", "Len"));
    // Two answers for one bad file: first the read error, then the message that names the file as
    // unreadable.
    m_Prompts.Answer({IDOK, IDOK});
    Run([&](TreeDlg& dlg) {
        EXPECT_EQ(Lines(dlg), QStringList{"PN-1: Dia, Len"});
        // The list skips the bad file, so HEADR3 takes position 1 and not 2.
        EXPECT_EQ(dlg.m_Files, (std::vector<std::string>{Path("HEADR1"), Path("HEADR3")}));
    });
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{QString::fromStdString("An error occured reading the file '" + Path("HEADR2") +
                                                  "'.\n\nIn attempting to read 440 bytes, only 340 were read."),
                           QString::fromStdString("Unable to read filename: " + Path("HEADR2"))}));
    EXPECT_EQ(m_Prompts.Shown()[1].caption, kAppName);
}

TEST_F(DosConvertTreeDlgTest, AFolderWithoutHeadersShowsNoFilesFound)
{
    // Neither name is accepted as a header: DATA1 lacks the prefix, and HEADR1.BAK has an
    // extension although its contents are a complete header.
    m_Dos.Write("DATA1", "x");
    m_Dos.Write("HEADR1.BAK", TreeHeader("PN-1", "Dia"));
    Run([&](TreeDlg& dlg) {
        EXPECT_EQ(Lines(dlg), QStringList{"No Files Found.: "});
        // The placeholder is a top item and behaves like a part number when selected, so it shows
        // the total, here 0.
        dlg.m_Tree->setCurrentItem(Item(dlg, 0));
        EXPECT_EQ(Line(dlg, TreeDlg::kDataKindId), "Total subgroups in this directory: 0");
    });
}

TEST_F(DosConvertTreeDlgTest, NoFolderIsAnError)
{
    m_Prompts.Answer(IDOK);
    // Built directly because `m_Folder` must stay empty.
    TreeDlg dlg;
    m_Modals.Then([&](QDialog&) {
        // The error does not stop the dialog from opening; it comes up with an empty tree, without
        // even the "No Files Found." item.
        EXPECT_EQ(dlg.m_Tree->topLevelItemCount(), 0);
        return testing_support::PressAndResult(dlg, kIdCancel);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"ERROR: No Directory Chosen."});
}

TEST_F(DosConvertTreeDlgTest, UndefinedSizeIsWarnedWhenListedAndWhenSelected)
{
    // "VAR" carries no number, unlike "S5,", so the header is variable data without a subgroup
    // size.
    m_Dos.Write("HEADR1", TreeHeader("PN-1", "Dia", "10", "VAR"));
    m_Prompts.Answer(IDOK);
    Run([&](TreeDlg& dlg) {
        // `look` runs once the dialog is up, so this first warning was raised while the headers
        // were being listed.
        EXPECT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "WARNING!");
        // Queued only now, so the earlier answer serves the listing and this one the selection.
        m_Prompts.Answer(IDOK);
        dlg.m_Tree->setCurrentItem(Item(dlg, 0, 0));
        // An ASSERT, because the checks that follow index the second message.
        ASSERT_EQ(m_Prompts.Shown().size(), 2);
        EXPECT_EQ(m_Prompts.Shown()[1].text,
                  "Warning! Subgroup size is not defined for this DOS Data File!\n\nPlease run 'Vantrel for DOS' "
                  "and correct this problem   \n\nbefore continuing the Convert.");
        EXPECT_EQ(m_Prompts.Shown()[1].caption, kAppName);
        EXPECT_EQ(Line(dlg, TreeDlg::kDataKindId), "Variable Data.  SG Size:  Undefined");
    });
}

TEST_F(DosConvertTreeDlgTest, ExpandAndCollapseTheWholeTree)
{
    m_Dos.Write("HEADR1", TreeHeader("PN-1", "Dia"));
    m_Dos.Write("HEADR2", TreeHeader("PN-2", "Len"));
    // Written last but sorted first: "Flaws" comes before "Len", so under PN-2 child 0 is the
    // attribute and child 1 the variable characteristic.
    m_Dos.Write("HEADR3", TreeHeader("PN-2", "Flaws", "3", "ATTR"));
    Run([&](TreeDlg& dlg) {
        // Opened by the scan, a part number still shows its closed image
        // until it is selected.
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(Item(dlg, i)->isExpanded());
            EXPECT_TRUE(Shows(Item(dlg, i), kPartClosedImage));
            EXPECT_TRUE(Shows(Item(dlg, i), kPartOpenImage, QIcon::Selected));
        }
        EXPECT_TRUE(Shows(Item(dlg, 1, 0), kAttributeImage));
        EXPECT_TRUE(Shows(Item(dlg, 1, 0), kAttributeSelectedImage, QIcon::Selected));
        EXPECT_TRUE(Shows(Item(dlg, 1, 1), kVariableImage));
        EXPECT_TRUE(Shows(Item(dlg, 1, 1), kVariableSelectedImage, QIcon::Selected));

        // Collapsing replaces the selected image as well, so a closed part number no longer looks
        // open when it is highlighted.
        EXPECT_TRUE(PressButton(&dlg, TreeDlg::kCollapseAllId));
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(Item(dlg, i)->isExpanded());
            EXPECT_TRUE(Shows(Item(dlg, i), kPartClosedImage, QIcon::Selected));
        }
        // Expanding a single item, as a click on its branch does, must change the image of that
        // item only; PN-1 stays closed.
        Item(dlg, 1)->setExpanded(true);
        EXPECT_TRUE(Shows(Item(dlg, 1), kPartOpenImage));
        EXPECT_TRUE(Shows(Item(dlg, 0), kPartClosedImage));
        // PN-2 is already open here and PN-1 is not, so the button is tested on both states.
        EXPECT_TRUE(PressButton(&dlg, TreeDlg::kExpandAllId));
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(Item(dlg, i)->isExpanded());
            EXPECT_TRUE(Shows(Item(dlg, i), kPartOpenImage));
        }
    });
}

// The source and destination choosers share one recorder in the frame, and these texts tell which
// was asked for. The line breaks belong to the compared text.
const QString kSourcePrompt =
    "Please choose the directory which contains the\nVantrel Data Files you wish to convert.";
const QString kDestinationPrompt =
    "Please choose the directory where you wish to\nstore your converted Vantrel for Windows files";

TEST_F(DosConvertTreeDlgTest, CommandShowsTheTreeUntilTheFolderChooserIsCancelled)
{
    m_Dos.Write("HEADR1", TreeHeader("PN-1", "Dia"));
    testing_support::FrameStandIn frame;
    // The frame hands out this folder at each request, and an empty one means the chooser was
    // cancelled.
    frame.m_Folder = QString::fromStdString(m_Dos.Path());
    QStringList shown;
    // The command alternates chooser and tree: chooser, tree, chooser, tree, cancelled chooser.
    // That makes three prompts for two trees. `round` is captured by value because the steps run
    // after the loop has ended.
    for (int round = 0; round < 2; ++round)
        m_Modals.Then([&, round](QDialog& dialog) {
            // ConvertDosFiles creates the dialog itself, so it is reachable only through the
            // QDialog reference. The cast holds because the tree is the only modal dialog this
            // test expects.
            auto& tree = static_cast<TreeDlg&>(dialog);
            shown << Lines(tree);
            if (round == 1)
                frame.m_Folder.clear(); // the user cancels the chooser after this tree
            return testing_support::PressAndResult(dialog, kIdCancel);
        });
    ConvertDosFiles();
    EXPECT_EQ(shown, (QStringList{"PN-1: Dia", "PN-1: Dia"}));
    EXPECT_EQ(frame.m_FolderPrompts, (QStringList{kSourcePrompt, kSourcePrompt, kSourcePrompt}));
    // Nothing pending shows that both trees really came up.
    EXPECT_EQ(m_Modals.Pending(), 0);
}

TEST_F(DosConvertTreeDlgTest, ConvertAllFilesAsksForTheDestination)
{
    m_Dos.Write("HEADR1", TreeHeader("PN-1", "Dia"));
    // Its folder is left empty, so the destination chooser returns as cancelled.
    testing_support::FrameStandIn frame;
    Run([&](TreeDlg& dlg) {
        dlg.m_Tree->setCurrentItem(Item(dlg, 0, 0));
        // Taken with a characteristic selected, so a rescan or a lost selection would show up in
        // the comparison.
        const QStringList before = Details(dlg);
        // Cancelled: nothing changes.
        EXPECT_TRUE(PressButton(&dlg, TreeDlg::kConvertAllId));
        EXPECT_EQ(frame.m_FolderPrompts, QStringList{kDestinationPrompt});
        EXPECT_TRUE(m_Prompts.Shown().isEmpty());
        EXPECT_EQ(Lines(dlg), QStringList{"PN-1: Dia"});
        EXPECT_EQ(Details(dlg), before);
        EXPECT_EQ(dlg.m_Tree->currentItem(), Item(dlg, 0, 0));
        // The main dialog must stay usable after the cancel.
        EXPECT_TRUE(dlg.isEnabled());
    });
}

TEST_F(DosConvertTreeDlgTest, ConvertAllFilesOfAnEmptyFolderSaysSo)
{
    testing_support::FrameStandIn frame;
    // A destination is chosen this time, so the command gets past the chooser and reaches the
    // check for files.
    frame.m_Folder = "/tmp";
    // One answer is enough: listing an empty folder raises no message, only the convert button
    // does.
    m_Prompts.Answer(IDOK);
    Run([&](TreeDlg& dlg) { EXPECT_TRUE(PressButton(&dlg, TreeDlg::kConvertAllId)); });
    // The folder appears here with a closing "/", while the label in the dialog shows it without
    // one.
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Sorry, there were no 'Vantrel for DOS' Data Files\nin the selected "
                                             "directory:  " +
                                             QString::fromStdString(m_Dos.Path()) + "/"});
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
}

} // namespace
