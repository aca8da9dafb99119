// The part definition dialog: its lists of fields, the flags, the lines
// handed to the document layer, the remembered default fields, the user
// fields editor it opens, and the edit mode on the open Part file.
#include "setup/partdef/PartDefinitionDlg.h"

#include "document/QuorinDoc.h"
#include "setup/userfields/UserFieldsDlg.h"
#include "tests/setup/userfields/UserFieldsFixture.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/PartFiles.h"
#include "tests/support/WindowSystemKeys.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QSet>

#include <algorithm>
#include <list>

using namespace platform;
using namespace setup_test;
using testing_support::PressAndResult;
using Dlg = CPartDefinitionDlg;

namespace {

// The seven built-in fields in the order the dialog lists them. Tests pick them by row: 0 is
// Shift, 1 is Inspector, and the first user field follows at row 7.
const QStringList kBuiltInLines = {
    "Shift\tText\t 3\tx\tx\tx",          "Inspector\tText\t10\tx\tx\tx", "Machine\tText\t10\tx\tx\tx",
    "Material\tText\t10\tx\tx\tx",       "Lot Control No\tText\t10\tx\tx\tx", "Operator\tText\t10\tx\tx\tx",
    "Corrective Action\tText\t10\t\tx\tx",
};

// Compared with the label as a whole, so the blank before the line break counts.
const QString kConfirmText = "Are you sure you are ready to \nsave this Part Definition?";

// Drives the dialog from inside its modal run. Work for each window is queued in m_Modals before
// that window opens, message boxes take their answers from m_Prompts, and the tests then look at
// m_App.m_FieldList or at the database tables to see what the dialog handed over.
class PartDefinitionDlg : public UserFieldsFixture {
protected:
    // Runs `work` while the dialog is open. Windows that the work itself opens need their own
    // handler, queued inside the work just before the press that opens them.
    int RunDialog(CPartDefinitionDlg& dlg, std::function<int(CPartDefinitionDlg&)> work)
    {
        // Queued before DoModal, which comes back only once the dialog has ended. `dlg` is held by
        // reference and so must outlive the call, which it does as the caller's local.
        m_Modals.Then([&dlg, work](QDialog&) { return work(dlg); });
        return dlg.DoModal();
    }

    // Selects the lines of `rows` only, the caret on the last.
    static void Select(QListWidget* list, const QList<int>& rows)
    {
        // Each row below is added to the selection, so what an earlier step left selected has to
        // go first. The last row also becomes the current line, which Add depends on.
        list->clearSelection();
        for (int row : rows)
            list->setCurrentRow(row, QItemSelectionModel::Select);
    }

    // Presses OK and answers the confirmation with `answer` (1 Yes, 2 Go
    // Back); the text of the confirmation is checked.
    int ConfirmOk(CPartDefinitionDlg& dlg, int answer)
    {
        // The answer is queued before OK is pressed, because the press opens the confirmation. The
        // value returned is the part dialog's own result: 0 while it stays open after Go Back,
        // IDOK once Yes has closed it.
        m_Modals.Then([answer](QDialog& confirm) {
            EXPECT_EQ(confirm.windowTitle(), "Are You Sure?");
            EXPECT_EQ(Control<QLabel>(&confirm, 1209)->text(), kConfirmText);
            return PressAndResult(confirm, answer);
        });
        return PressAndResult(dlg, kIdOk);
    }

    // The query sets no order, so checks on the first and last row rely on the table giving its
    // rows back as they were written.
    QList<QStringList> DefaultFieldRows() const
    {
        return Rows("SELECT [Field Name],[Type],[Format] FROM [Default Fields]");
    }
};

TEST_F(PartDefinitionDlg, ANewPartStartsWithTheRequiredLinesAndOkWaitsForADescription)
{
    AddUserField("Pallet", "Text", "6,R");
    AddUserField("Batch", "Num.", "10");
    CPartDefinitionDlg dlg;
    dlg.m_Title = "Create a New Part File           (compatibilty: Access 2000)";
    dlg.m_PartNumber = "GEAR-12";
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Create a New Part File           (compatibilty: Access 2000)");
        EXPECT_EQ(Control<QLineEdit>(&d, Dlg::kPartNumberId)->text(), "GEAR-12");
        EXPECT_EQ(Lines(d.m_FieldsInFile), (QStringList{Dlg::kRequiredDate, Dlg::kRequiredTime}));
        // User fields follow the built-in ones, Batch ahead of Pallet although it was added
        // second. Its format "10" has no comma and shows three empty marks.
        EXPECT_EQ(Lines(d.m_FieldsToChoose),
                  kBuiltInLines + QStringList({"Batch\tNum.\t10\t\t\t", "Pallet\tText\t6\t\t\tx"}));
        // The part number is already filled in, so the missing description alone keeps OK
        // disabled.
        EXPECT_FALSE(Enabled(d, kIdOk));
        Type(d, Dlg::kPartDescriptionId, "Gear");
        EXPECT_TRUE(Enabled(d, kIdOk));
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// A part number holding a control character is refused before the
// confirmation, in a box that names the character; the dialog stays.
TEST_F(PartDefinitionDlg, APartNumberWithAControlCharacterIsRefusedBeforeTheConfirmation)
{
    CPartDefinitionDlg dlg;
    // Holds two control characters, the escape and a line break. The box names the first one it
    // meets, U+001B, and only one box is shown.
    dlg.m_PartNumber = "PN\x1b[31mRED\nX";
    m_Prompts.Answer(IDOK);
    const int result = RunDialog(dlg, [this](CPartDefinitionDlg& d) {
        Type(d, Dlg::kPartDescriptionId, "Gear");
        // A dialog that has not ended has the result 0, which tells a refused OK from one that
        // closed it.
        EXPECT_EQ(PressAndResult(d, kIdOk), 0) << "the dialog stays";
        EXPECT_EQ(m_Modals.Pending(), 0);
        Type(d, Dlg::kPartNumberId, "PN-7");
        // The refusal leaves the dialog usable: with the number corrected, the same OK now reaches
        // the confirmation. kIdOk serves here as the answer 1, Yes.
        return ConfirmOk(d, kIdOk);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "You entered a control character (U+001B) in the Part Number.\nLine "
                                         "breaks, tabs and other characters that cannot be seen are not allowed.");
    EXPECT_EQ(dlg.m_PartNumber, "PN-7");
}

// The keyboard starts on the part number, and Enter presses OK, whatever
// field it is pressed in: never the user fields editor, the first button.
TEST_F(PartDefinitionDlg, TheFocusStartsOnThePartNumberAndEnterPressesOk)
{
    CPartDefinitionDlg dlg;
    dlg.m_Title = "Create a New Part File           (compatibilty: Access 2000)";
    const int result = RunDialog(dlg, [this](CPartDefinitionDlg& d) {
        // Checked before anything is typed, since the test moves the focus itself further down.
        EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(&d, Dlg::kPartNumberId));
        Type(d, Dlg::kPartNumberId, "GEAR-12");
        Type(d, Dlg::kPartDescriptionId, "Gear");
        // Enter is to work from a field other than the one the dialog starts on.
        Control<QLineEdit>(&d, Dlg::kPartDescriptionId)->setFocus();
        // Queued by hand because ConfirmOk would press the OK button itself, and here the key has
        // to do that.
        m_Modals.Then([](QDialog& confirm) {
            EXPECT_EQ(confirm.windowTitle(), "Are You Sure?");
            return PressAndResult(confirm, 1);
        });
        // The key goes to the dialog's window and not to a button, so the focus and the default
        // button decide what it sets off.
        testing_support::PressWindowKey(d.windowHandle(), Qt::Key_Return, {});
        return d.result();
    });
    EXPECT_EQ(result, kIdOk);
    // Exactly two windows opened, in this order. Had Enter pressed the first button, the title of
    // the user fields editor would stand in the list.
    EXPECT_EQ(m_Modals.Titles(), (QStringList{dlg.windowTitle(), "Are You Sure?"}));
}

// Where ink starts along the middle of a list line, left to right.
QList<int> InkStarts(QListWidget* list, int row)
{
    // Works on the painted pixels, because the text of a line says nothing about where its tab
    // columns end up on screen.
    const QImage image = list->viewport()->grab().toImage();
    const int y = list->visualItemRect(list->item(row)).center().y();
    QList<int> starts;
    bool inInk = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        // Looks at a band of nine pixel rows, four above and four below the middle, so that a
        // letter with a blank middle row still counts. A pixel with a grey value below 128 is ink.
        for (int dy = -4; dy <= 4; ++dy)
            ink = ink || qGray(image.pixel(x, y + dy)) < 128;
        // Only the step from blank to ink is noted. Columns that read blank, ink, ink, blank, ink
        // give the starts 1 and 4.
        if (ink && !inInk)
            starts << x;
        inInk = ink;
    }
    return starts;
}

// In the program's fixed font the names are wider than the first tab stop:
// the type column moves right of the widest name, a gap between, and stands
// at one place in every line ("Corrective Action" and "Text" never meet).
TEST_F(PartDefinitionDlg, TheColumnsOfTheFieldListNeverRunTogether)
{
    // The font is set on the application before the dialog is made, so that its lists are laid out
    // with it.
    QFont fixed("Courier New");
    // A size in pixels keeps the letter widths independent of the screen's resolution.
    fixed.setPixelSize(14);
    fixed.setBold(true);
    m_App.m_hFixedFont = fixed;
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        QListWidget* list = d.m_FieldsToChoose;
        const QFontMetrics metrics(list->font());
        QList<int> typeStarts;
        for (int row = 0; row < list->count(); ++row) {
            const QString name = list->item(row)->text().section('\t', 0, 0);
            const QList<int> starts = InkStarts(list, row);
            // The gaps between letters give starts inside the name too, so its end is worked out
            // from the first ink plus the width of the text. With ink from 4 and a width of 136
            // the name ends at 140.
            const int nameEnd = starts.value(0) + metrics.horizontalAdvance(name);
            // The type column is the first start at or after that end, with one pixel allowed for
            // rounding. With starts at 131 and 160 and an end of 140, it is 160.
            const auto type = std::find_if(starts.begin(), starts.end(), [&](int x) { return x >= nameEnd - 1; });
            EXPECT_NE(type, starts.end()) << name.toStdString();
            // Without a type column there is nothing to measure, and reading through the end
            // iterator below would be undefined. The failure is already recorded, so the other
            // lines are still checked.
            if (type == starts.end())
                continue;
            // At least half an average letter has to lie between the two columns: a gap of 20
            // passes easily where the average width is 8 and 4 is enough.
            EXPECT_GE(*type - nameEnd, metrics.averageCharWidth() / 2) << name.toStdString();
            typeStarts << *type;
        }
        // Equal positions collapse in the set, so a size of 1 means that every measured line has
        // its type at the same place. A failure prints how many lines were measured.
        EXPECT_EQ(QSet<int>(typeStarts.begin(), typeStarts.end()).size(), 1) << typeStarts.size();
        return PressAndResult(d, kIdCancel);
    });
}

// m_Title is left empty here, so the dialog keeps its own caption.
TEST_F(PartDefinitionDlg, TheTemplateCaptionStandsWithoutATitle)
{
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Create New Part Number");
        return PressAndResult(d, kIdCancel);
    });
}

TEST_F(PartDefinitionDlg, RememberedDefaultFieldsFillTheFileList)
{
    // The table holds the stored form, "10,R", while the dialog shows list lines. The rows follow
    // the two required lines in the order they were inserted.
    Run({"INSERT INTO [Default Fields] ([Field Name],[Type],[Format]) VALUES ('Shift','Text',' 3,PIR')",
         "INSERT INTO [Default Fields] ([Field Name],[Type],[Format]) VALUES ('Heat','Num.','10,R')",
         "INSERT INTO [Default Fields] ([Field Name],[Type],[Format]) VALUES ('Note','Text','20,')"});
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        EXPECT_EQ(Lines(d.m_FieldsInFile),
                  (QStringList{Dlg::kRequiredDate, Dlg::kRequiredTime, "Shift\tText\t 3\tx\tx\tx",
                               "Heat\tNum.\t10\t\t\tx", "Note\tText\t20\t\t\t"}));
        return PressAndResult(d, kIdCancel);
    });
}

// A remembered field an earlier build stored with a line break is not
// made a field of a new Part file: OK names the character and the dialog
// stays until the field is removed.
TEST_F(PartDefinitionDlg, ARememberedFieldWithAControlCharacterIsRefusedAtOk)
{
    // The row is written straight into the table, past the dialogs that would check a name. The \n
    // is a C++ escape, so the SQL text holds a real line break.
    Run({"INSERT INTO [Default Fields] ([Field Name],[Type],[Format]) VALUES ('Op\nX','Text','10,')"});
    CPartDefinitionDlg dlg;
    m_Prompts.Answer(IDOK);
    const int result = RunDialog(dlg, [this](CPartDefinitionDlg& d) {
        // The faulty field is listed as it was stored, break included. Nothing is refused until
        // OK, so the user can still see the line and remove it.
        EXPECT_EQ(Lines(d.m_FieldsInFile).value(2), "Op\nX\tText\t10\t\t\t");
        Type(d, Dlg::kPartNumberId, "PN-7");
        Type(d, Dlg::kPartDescriptionId, "Gear");
        // Part number and description are both in order, which leaves the remembered field as the
        // only reason for the refusal.
        EXPECT_EQ(PressAndResult(d, kIdOk), 0) << "the dialog stays";
        EXPECT_EQ(m_Modals.Pending(), 0);
        Select(d.m_FieldsInFile, {2});
        PressButton(&d, Dlg::kRemoveId);
        return ConfirmOk(d, kIdOk);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "You entered a control character (U+000A) in the Field Name.\nLine "
                                         "breaks, tabs and other characters that cannot be seen are not allowed.");
    // Only the required lines are handed over, the removed field no longer among them.
    EXPECT_EQ(m_App.m_FieldList, (QStringList{"Date (required)\tDate\t10,IR", "Time (required)\tDate\t11,IR"}));
}

TEST_F(PartDefinitionDlg, AddingAFieldTwiceLeavesOneLineAndMovesTheSelectionOn)
{
    // The user's own Shift comes after the seven built-in fields, at row 7, with another size and
    // other flags than the built-in one at row 0.
    AddUserField("Shift", "Text", "5,P");
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        Select(d.m_FieldsToChoose, {1});
        PressButton(&d, Dlg::kAddId);
        // Adding row 1 moves the selection to row 2, so pressing Add repeatedly walks down the
        // list.
        EXPECT_EQ(SelectedLines(d.m_FieldsToChoose), QStringList{"Machine\tText\t10\tx\tx\tx"});
        // Goes back to Inspector to add it a second time, as the selection has moved on by itself.
        Select(d.m_FieldsToChoose, {1});
        PressButton(&d, Dlg::kAddId);
        // The user's own "Shift" would give the Part file a second column of that name.
        Select(d.m_FieldsToChoose, {0, 7});
        PressButton(&d, Dlg::kAddId);
        // The lines stand in the order they were added, Inspector before Shift, and not in the
        // order of the list they came from. Of the two Shift lines row 0 went in first, so size 3
        // with all marks stays and the user's size 5 is left out.
        EXPECT_EQ(Lines(d.m_FieldsInFile), (QStringList{Dlg::kRequiredDate, Dlg::kRequiredTime,
                                                        "Inspector\tText\t10\tx\tx\tx", "Shift\tText\t 3\tx\tx\tx"}));
        return PressAndResult(d, kIdCancel);
    });
}

// Column names are one name in any letter case: a user's "inspector"
// beside the built-in "Inspector" stays one line.
TEST_F(PartDefinitionDlg, AFieldNamedAsAnotherInOtherLettersIsNotAddedTwice)
{
    AddUserField("inspector", "Text", "8,R");
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        // The list to choose from keeps both spellings, seven built-in fields and one of the
        // user's. The names are compared only when fields are added.
        EXPECT_EQ(d.m_FieldsToChoose->count(), 8);
        Select(d.m_FieldsToChoose, {1, 7});
        PressButton(&d, Dlg::kAddId);
        // The built-in line, being first, goes in unchanged; size 8 and the single R mark of the
        // other are not merged into it.
        EXPECT_EQ(Lines(d.m_FieldsInFile),
                  (QStringList{Dlg::kRequiredDate, Dlg::kRequiredTime, "Inspector\tText\t10\tx\tx\tx"}));
        return PressAndResult(d, kIdCancel);
    });
}

// So in letters whose other case is longer: "MASS" is "Maß".
TEST_F(PartDefinitionDlg, AFieldNamedAsAnotherByTheCaseFoldingIsNotAddedTwice)
{
    // Lower case alone would keep these apart, "maß" and "mass". Case folding turns ß into ss, so
    // both names become "mass".
    AddUserField("Maß", "Text", "8,R");
    AddUserField("MASS", "Text", "6,R");
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        EXPECT_EQ(d.m_FieldsToChoose->count(), 9);
        // The first of the two in the list goes in, the other not.
        const QString first = Lines(d.m_FieldsToChoose)[7];
        // Which of the two is listed first is left open, so the check below compares with whatever
        // stands at row 7.
        EXPECT_TRUE(first == "Maß\tText\t8\t\t\tx" || first == "MASS\tText\t6\t\t\tx") << first.toStdString();
        Select(d.m_FieldsToChoose, {7, 8});
        PressButton(&d, Dlg::kAddId);
        EXPECT_EQ(Lines(d.m_FieldsInFile), (QStringList{Dlg::kRequiredDate, Dlg::kRequiredTime, first}));
        return PressAndResult(d, kIdCancel);
    });
}

TEST_F(PartDefinitionDlg, AddingNeedsTheCaretLineSelected)
{
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        Select(d.m_FieldsToChoose, {2});
        // Takes the selection off the current line and puts it on row 4. setSelected does not move
        // the caret, so row 2 stays current without being selected.
        d.m_FieldsToChoose->item(2)->setSelected(false);
        d.m_FieldsToChoose->item(4)->setSelected(true);
        PressButton(&d, Dlg::kAddId);
        // Nothing was added, not even the selected row 4: just the two required lines are there.
        EXPECT_EQ(d.m_FieldsInFile->count(), 2);
        return PressAndResult(d, kIdCancel);
    });
}

TEST_F(PartDefinitionDlg, TheRequiredLinesCannotBeRemoved)
{
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        // One removable field is added first, at row 2, so that the removals below have something
        // to tell apart from the required lines.
        Select(d.m_FieldsToChoose, {3});
        PressButton(&d, Dlg::kAddId);
        Select(d.m_FieldsInFile, {0, 1});
        PressButton(&d, Dlg::kRemoveId);
        EXPECT_EQ(d.m_FieldsInFile->count(), 3);
        // In a mixed selection the required lines are passed over and the rest is still removed;
        // they do not block the whole removal.
        Select(d.m_FieldsInFile, {0, 1, 2});
        PressButton(&d, Dlg::kRemoveId);
        EXPECT_EQ(Lines(d.m_FieldsInFile), (QStringList{Dlg::kRequiredDate, Dlg::kRequiredTime}));
        return PressAndResult(d, kIdCancel);
    });
}

TEST_F(PartDefinitionDlg, FlagBoxesShowAndSetTheSelectedLinesFlags)
{
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [this](CPartDefinitionDlg& d) {
        Select(d.m_FieldsToChoose, {0});
        PressButton(&d, Dlg::kAddId);
        // The flag boxes belong to the list that has the focus, so the list is given its focus
        // event before any line is selected.
        Focus(d.m_FieldsInFile, QEvent::FocusIn);
        Select(d.m_FieldsInFile, {0});
        // The required date is stored as "10,IR": no P, so the first box is clear, but an I, so
        // the second is checked.
        EXPECT_FALSE(Control<QCheckBox>(&d, Dlg::kPropagateId)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(&d, Dlg::kInfoWindowId)->isChecked());
        Select(d.m_FieldsInFile, {2});
        // Shift starts with all three marks, so one click on each box clears them one by one. Each
        // click must leave the line selected, or the next would act on nothing.
        for (int id : {Dlg::kPropagateId, Dlg::kInfoWindowId, Dlg::kPrintOnReportsId})
            Control<QCheckBox>(&d, id)->click();
        EXPECT_EQ(d.m_FieldsInFile->item(2)->text(), "Shift\tText\t 3\t\t\t");
        EXPECT_EQ(SelectedLines(d.m_FieldsInFile), QStringList{"Shift\tText\t 3\t\t\t"});
        // One click acts on all the selected lines: "10,IR" and "11,IR" both gain a P and are
        // handed over as "10,PIR" and "11,PIR".
        Select(d.m_FieldsInFile, {0, 1});
        Control<QCheckBox>(&d, Dlg::kPropagateId)->click();
        Type(d, Dlg::kPartDescriptionId, "Gear");
        EXPECT_EQ(ConfirmOk(d, kIdOk), IDOK);
        return d.result();
    });
    // The required lines cannot be removed, yet their flags can be changed. A field without flags
    // keeps its comma, " 3,".
    EXPECT_EQ(m_App.m_FieldList, (QStringList{"Date (required)\tDate\t10,PIR", "Time (required)\tDate\t11,PIR",
                                              "Shift\tText\t 3,"}));
}

TEST_F(PartDefinitionDlg, AFlagWithoutACurrentFieldIsRefused)
{
    m_Prompts.Answer(IDOK);
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        // The flags are the list's: it has the focus, no line current.
        QApplication::setActiveWindow(&d);
        d.m_FieldsInFile->setFocus(Qt::MouseFocusReason);
        // Comes after the focus, because a Qt list that gains the focus with no current line may
        // make its first line current.
        d.m_FieldsInFile->setCurrentRow(-1);
        Control<QCheckBox>(&d, Dlg::kPropagateId)->click();
        // The refused click has left both lines with the marks they had.
        EXPECT_EQ(Lines(d.m_FieldsInFile), (QStringList{Dlg::kRequiredDate, Dlg::kRequiredTime}));
        return PressAndResult(d, kIdCancel);
    });
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "You must select a field before choosing this option");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
}

TEST_F(PartDefinitionDlg, ALineWithoutItsSixColumnsIsNamed)
{
    m_Prompts.Answer(IDOK);
    CPartDefinitionDlg dlg;
    // Called directly, without running the dialog. The line has name, type and size but lacks the
    // three flag columns.
    dlg.ShowFieldFlags("Shift\tText\t3");
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Invalid listbox item: 'Shift\tText\t3'.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
}

TEST_F(PartDefinitionDlg, GoBackKeepsTheDialogAndHandsNothingOver)
{
    // A marker value: if the dialog wrote its lines before the confirmation was answered, or on
    // Cancel, this would be gone.
    m_App.m_FieldList = QStringList{"earlier"};
    CPartDefinitionDlg dlg;
    const int result = RunDialog(dlg, [this](CPartDefinitionDlg& d) {
        Type(d, Dlg::kPartDescriptionId, "Gear");
        EXPECT_EQ(ConfirmOk(d, kIdCancel), 0) << "the dialog stays";
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_App.m_FieldList, QStringList{"earlier"});
}

// The road of the New Part File command: the dialog's texts and lines, then
// the document layer writing them into the new copy of the master file.
TEST_F(PartDefinitionDlg, TheHandedOverLinesBecomeTheNewPartFilesRows)
{
    // The quote is doubled for the SQL text the field is inserted with, so the stored name is
    // O'Brien, Lot. Its quote and comma test both the writing of SQL and the splitting of the
    // format.
    AddUserField("O''Brien, Lot", "Num.", "10,R");
    CPartDefinitionDlg dlg;
    const int result = RunDialog(dlg, [this](CPartDefinitionDlg& d) {
        Type(d, Dlg::kPartNumberId, "GEAR-12");
        Type(d, Dlg::kPartDescriptionId, "Gear");
        Type(d, Dlg::kCustomerCodeId, "A1");
        Type(d, Dlg::kCustomerNameId, "ACME");
        Type(d, Dlg::kRevisionId, "R2");
        // Takes the built-in Shift and, at row 7, the user's field.
        Select(d.m_FieldsToChoose, {0, 7});
        PressButton(&d, Dlg::kAddId);
        return ConfirmOk(d, kIdOk);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ((QStringList{dlg.m_PartNumber, dlg.m_PartDescription, dlg.m_CustomerCode, dlg.m_CustomerName,
                           dlg.m_Revision}),
              (QStringList{"GEAR-12", "Gear", "A1", "ACME", "R2"}));
    EXPECT_EQ(m_App.m_FieldList, (QStringList{"Date (required)\tDate\t10,IR", "Time (required)\tDate\t11,IR",
                                              "Shift\tText\t 3,PIR", "O'Brien, Lot\tNum.\t10,R"}));

    // A copy of the real master file is used, so the rows are written into the tables a new Part
    // file actually has.
    const QString part = m_Dir.filePath("GEAR-12.MDB");
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/MR$$2000.QDZ", part));
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OpenPartDatabase(partfiles::Connect(part)));
    // Only the two texts are copied to the document by hand. The field lines reach it through
    // m_App.m_FieldList, where OK left them.
    doc.m_PartNumber = dlg.m_PartNumber;
    doc.m_PartDescription = dlg.m_PartDescription;
    ASSERT_TRUE(doc.WritePartDescTable());
    ASSERT_TRUE(doc.WriteVarFieldTable());
    // Closed before the tables are read back through a connection of their own.
    doc.ClosePartDatabase();
    // Rows reads the file named by m_Path, so it points to the new Part file for the two checks
    // and is put back afterwards.
    const QString saved = m_Path;
    m_Path = part;
    // Writing changes the lines: "Date (required)" becomes Date, Text becomes text and Num.
    // becomes number. The row Invalidated, which the dialog did not hand over, is added at the
    // end.
    EXPECT_EQ(Rows("SELECT [Name],[Type],[Format] FROM [_QDZ3_Variable Field Descriptions]"),
              (QList<QStringList>{{"Date", "Date", "10,IR"},
                                  {"Time", "Date", "11,IR"},
                                  {"Shift", "text", " 3,PIR"},
                                  {"O'Brien, Lot", "number", "10,R"},
                                  {"Invalidated", "text", "1,IR"}}));
    EXPECT_EQ(Rows("SELECT [Part Number],[Description] FROM [_QDZ1_Part Description]"),
              (QList<QStringList>{{"GEAR-12", "Gear"}}));
    m_Path = saved;
}

TEST_F(PartDefinitionDlg, SavingAsDefaultListsEveryLineAndRemembersFortyNine)
{
    CPartDefinitionDlg dlg;
    m_Prompts.Answer(IDOK);
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        // A plain Date, as an existing Part file names it. Like the two required lines, it appears
        // neither in the message nor among the remembered rows.
        d.m_FieldsInFile->addItem("Date\tDate\t10\t\tx\tx");
        // Lines are put into the list directly, without Add, to get past the limit of 49 by a
        // clear margin.
        for (int i = 1; i <= 60; ++i)
            d.m_FieldsInFile->addItem(QString("F%1\tText\t5\tx\t\t").arg(i));
        PressButton(&d, Dlg::kSaveAsDefaultId);
        return PressAndResult(d, kIdCancel);
    });
    QString expected = "The following Traceability Fields will be remembered:\n\n";
    // The message has all 60 lines in list form, each with its own line break, while the table
    // below takes F1 to F49 in stored form.
    for (int i = 1; i <= 60; ++i)
        expected += QString("F%1\tText\t5\tx\t\t\n").arg(i);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, expected);
    const QList<QStringList> rows = DefaultFieldRows();
    ASSERT_EQ(rows.size(), 49);
    EXPECT_EQ(rows.first(), (QStringList{"F1", "Text", "5,P"}));
    EXPECT_EQ(rows.last(), (QStringList{"F49", "Text", "5,P"}));
}

// A site whose list refuses a name twice stands for any write that fails
// part-way: the list saved before stays whole.
TEST_F(PartDefinitionDlg, AFailedDefaultFieldWriteKeepsTheRememberedList)
{
    // The index makes the second of two equal names fail, after the first has already been
    // accepted.
    Run({"INSERT INTO [Default Fields] ([Field Name],[Type],[Format]) VALUES ('Shift','Text',' 3,PIR')",
         "CREATE UNIQUE INDEX [OneName] ON [Default Fields] ([Field Name])"});
    CPartDefinitionDlg dlg;
    // More answers than the test counts on: the number of boxes a failed write shows is left open,
    // and only the last one is checked.
    m_Prompts.Answer({IDOK, IDOK, IDOK, IDOK});
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        // Both lines go in by addItem, since Add would refuse the second Heat. They differ in type
        // and flags, but the index looks at the name alone.
        d.m_FieldsInFile->addItem("Heat\tNum.\t10\t\t\tx");
        d.m_FieldsInFile->addItem("Heat\tText\t10\tx\t\t");
        PressButton(&d, Dlg::kSaveAsDefaultId);
        return PressAndResult(d, kIdCancel);
    });
    ASSERT_GE(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown().last().text, "Save Traceability Fields Failed.");
    // The old row is back and neither Heat line is there, so the removal of the old list and the
    // first insert were both undone.
    EXPECT_EQ(DefaultFieldRows(), (QList<QStringList>{{"Shift", "Text", " 3,PIR"}}));
}

TEST_F(PartDefinitionDlg, AFieldMadeInTheUserFieldsEditorJoinsBothLists)
{
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [this](CPartDefinitionDlg& d) {
        // Queued before the button is pressed, because the press opens the editor and returns only
        // when it has closed.
        m_Modals.Then([](QDialog& editor) {
            PressButton(&editor, CUserFieldsDlg::kNewId);
            Type(static_cast<QDialog&>(editor), CUserFieldsDlg::kNameId, "Pallet");
            Type(static_cast<QDialog&>(editor), CUserFieldsDlg::kSizeId, "6");
            Check(static_cast<QDialog&>(editor), CUserFieldsDlg::kPrintOnReportsId, true);
            return PressAndResult(editor, kIdOk);
        });
        PressButton(&d, Dlg::kEditUserFieldsId);
        // The new field goes straight into the file's list without a press of Add, and is offered
        // among the fields to choose as well.
        EXPECT_EQ(Lines(d.m_FieldsInFile),
                  (QStringList{Dlg::kRequiredDate, Dlg::kRequiredTime, "Pallet\tText\t6\t\t\tx"}));
        EXPECT_EQ(Lines(d.m_FieldsToChoose), kBuiltInLines + QStringList({"Pallet\tText\t6\t\t\tx"}));
        return PressAndResult(d, kIdCancel);
    });
    // Index 0 is the part dialog itself, so the editor is the second window opened.
    EXPECT_EQ(m_Modals.Titles()[1], "Choose an existing User Definable field, or click  New  to create a new one:");
    EXPECT_EQ(UserFieldRows(), (QList<QStringList>{{"Pallet", "Text", "6,R"}}));
}

TEST_F(PartDefinitionDlg, AFieldDeletedInTheEditorLeavesTheFieldsToChoose)
{
    AddUserField("Pallet", "Text", "6,R");
    // Answers the question the editor asks before it deletes a field.
    m_Prompts.Answer(IDYES);
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [this](CPartDefinitionDlg& d) {
        m_Modals.Then([](QDialog& editor) {
            // The cast holds because the button pressed below opens this editor and no other
            // window.
            auto& e = static_cast<CUserFieldsDlg&>(editor);
            Focus(e.m_UserFieldList, QEvent::FocusIn);
            e.m_UserFieldList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            PressButton(&e, CUserFieldsDlg::kDeleteId);
            // The editor is left with Cancel on purpose: the deletion has already been made by
            // then and is not taken back.
            return PressAndResult(e, kIdCancel);
        });
        PressButton(&d, Dlg::kEditUserFieldsId);
        // The part dialog has read the user fields again after the editor closed, although it was
        // cancelled.
        EXPECT_EQ(Lines(d.m_FieldsToChoose), kBuiltInLines);
        EXPECT_EQ(d.m_FieldsInFile->count(), 2);
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_TRUE(UserFieldRows().isEmpty());
}

TEST_F(PartDefinitionDlg, WithoutTheGlobalFileTheUserFieldsCannotBeRead)
{
    // Removed before the dialog is made, so the failure comes while its lists are being filled.
    QFile::remove(m_Path);
    m_Prompts.Answer({IDOK, IDOK});
    CPartDefinitionDlg dlg;
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        // The dialog opens as the failure left it: the built-in fields as stored.
        EXPECT_EQ(Lines(d.m_FieldsToChoose).first(), "Shift\tText\t 3,PIR");
        EXPECT_EQ(d.m_FieldsToChoose->count(), 7);
        EXPECT_EQ(Lines(d.m_FieldsInFile), (QStringList{Dlg::kRequiredDate, Dlg::kRequiredTime}));
        return PressAndResult(d, kIdCancel);
    });
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    // Two boxes come in turn: the first about opening the file, the second about the user fields
    // that could not be read from it.
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Accessing the file GLOBAL$$.QDZ");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Error reading the User Defined Fields (GLOBAL$$.QDZ)");
}

// A window's view of a document, as the main frame's active window shows it.
class DocumentView : public QLabel, public CView {
public:
    // QLabel is the first base and so is already constructed when `this` is passed to CView as its
    // widget.
    explicit DocumentView(CQuorinDoc* doc) : CView(this) { AttachDocument(doc); }
};

// Edit mode works on the Part file of the main frame's active window.
class PartDefinitionEdit : public PartDefinitionDlg {
protected:
    PartDefinitionEdit()
    {
        m_Part = m_Dir.filePath("GEAR.MDB");
        partfiles::CreatePartFile(m_Part, "GEAR", {{"Shift", "text", " 3,PIR"}, {"Heat", "number", "10,R"}});
        m_App.m_pMainWnd = &m_Frame;
        CQuorinDoc& doc = m_Docs.emplace_back();
        doc.m_AttributeFlag = 1;
        doc.m_SgSize = 2;
        EXPECT_TRUE(doc.OpenPartDatabase(partfiles::Connect(m_Part)));
        EXPECT_TRUE(doc.Read_VarFieldTable());
        m_Frame.AddChild(new DocumentView(&doc), platform::ChildViewKind::Entry);
    }
    // The views point to documents in m_Docs. This body runs before any member is destroyed, so
    // the windows close while their documents still exist.
    ~PartDefinitionEdit() override { m_Frame.MdiArea()->closeAllSubWindows(); }

    // Reads through a connection of its own, so it shows what is in the file and not what the open
    // document holds in memory.
    QList<QStringList> FieldRows() const
    {
        platform::db::Database db;
        db.Open(m_Part.toStdString());
        platform::db::Recordset rs(db);
        rs.Open("SELECT [Name],[Type],[Format] FROM [_QDZ3_Variable Field Descriptions]");
        QList<QStringList> rows;
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << QStringList{QString::fromStdString(rs.GetText(0)), QString::fromStdString(rs.GetText(1)),
                                QString::fromStdString(rs.GetText(2))};
        return rows;
    }

    QString m_Part;
    // A list does not move its elements when it grows, so the pointer each view keeps stays valid.
    // Being declared before m_Frame, it is also destroyed after it.
    std::list<CQuorinDoc> m_Docs;
    testing_support::FrameStandIn m_Frame;
};

// The two fields the fixture names, between the Date, Time and Invalidated rows of a Part file.
// The types are in the file's spelling, text and number, where the dialog shows Text and Num.
const QList<QStringList> kStoredFields = {{"Date", "Date", "10,IR"},   {"Time", "Date", "11,IR"},
                                          {"Shift", "text", " 3,PIR"}, {"Heat", "number", "10,R"},
                                          {"Invalidated", "text", "1,IR"}};

TEST_F(PartDefinitionEdit, ShowsTheOpenPartsOwnFieldsAndOffersNoOthers)
{
    CPartDefinitionDlg dlg;
    dlg.m_Title = "Edit the current Part information";
    dlg.m_PartDescription = "Gear";
    RunDialog(dlg, [](CPartDefinitionDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Edit the current Part information");
        // The date and time carry no "(required)" here, as the names are the file's own.
        // Invalidated is in the table but is not offered for editing.
        EXPECT_EQ(Lines(d.m_FieldsInFile),
                  (QStringList{"Date\tDate\t10\t\tx\tx", "Time\tDate\t11\t\tx\tx", "Shift\tText\t 3\tx\tx\tx",
                               "Heat\tNum.\t10\t\t\tx"}));
        // These controls would change which fields there are; in edit mode only their flags can
        // change.
        for (int id : {Dlg::kFieldsToChooseId, Dlg::kAddId, Dlg::kRemoveId, Dlg::kEditUserFieldsId, Dlg::kCloneId})
            EXPECT_FALSE(Enabled(d, id)) << id;
        // A double click does not pass through the disabled buttons, so the list has to ignore it
        // by itself. Heat is selected first, as a real double click would do, and all four lines
        // must remain.
        d.m_FieldsInFile->item(3)->setSelected(true);
        emit d.m_FieldsInFile->itemDoubleClicked(d.m_FieldsInFile->item(3));
        EXPECT_EQ(d.m_FieldsInFile->count(), 4);
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_EQ(FieldRows(), kStoredFields) << "Cancel writes nothing";
}

TEST_F(PartDefinitionEdit, OkRewritesTheOpenPartsFieldTable)
{
    CPartDefinitionDlg dlg;
    dlg.m_Title = "Edit the current Part information";
    dlg.m_PartDescription = "Gear";
    RunDialog(dlg, [this](CPartDefinitionDlg& d) {
        Focus(d.m_FieldsInFile, QEvent::FocusIn);
        // Row 3 is Heat, stored as "10,R". The added P is written ahead of the R, giving "10,PR",
        // whatever the order in which the flags were set.
        Select(d.m_FieldsInFile, {3});
        Control<QCheckBox>(&d, Dlg::kPropagateId)->click();
        return ConfirmOk(d, kIdOk);
    });
    // The table is compared as a whole: the other rows are unchanged, and Invalidated is still
    // there although the dialog never listed it.
    EXPECT_EQ(FieldRows(), (QList<QStringList>{{"Date", "Date", "10,IR"},
                                               {"Time", "Date", "11,IR"},
                                               {"Shift", "text", " 3,PIR"},
                                               {"Heat", "number", "10,PR"},
                                               {"Invalidated", "text", "1,IR"}}));
    // The open document is brought up to date as well as the file. Names and formats are parallel
    // lists, so the index of Heat in one finds its format in the other.
    EXPECT_EQ(m_Docs.front().m_FieldFormat.value(m_Docs.front().m_FieldName.indexOf("Heat")), "10,PR");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

} // namespace
