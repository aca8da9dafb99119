/*
 * Runs the chooser dialog against a fake document and checks what it shows and what it writes
 * back. Each test fills the document's names and queues a script before calling DoModal. The
 * script then works on the open dialog: it inspects the controls, changes the selection and
 * presses a button. The dialog reads its lines from the document and on OK replaces them there
 * with the chosen ones, so the same list is both input and result.
 */
#include "platform/dialogs/CharacteristicChooserDlg.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompt.h"
#include "tests/support/ScriptedModals.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;

namespace {

struct FakeDoc : CharTableNameList {
    QString path = "/parts/P1";
    QStringList names;
    // Counts the calls, which tells OK with an empty choice (one write) from Cancel (none).
    int writes = 0;

    QString PartFilePath() const override { return path; }
    QStringList CharTableNames() const override { return names; }
    void SetCharTableNames(const QStringList& chosen) override
    {
        names = chosen;
        ++writes;
    }
};

QListWidget* List(QDialog& d) { return Control<QListWidget>(&d, CCharacteristicChooserDlg::kListId); }

QStringList Lines(QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

// Goes by row, so the result is in list order whatever order the lines were selected in.
QStringList Selected(QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            lines << list->item(row)->text();
    return lines;
}

} // namespace

TEST(CharacteristicChooser, OneCharacteristicStartsSelectedInEitherMode)
{
    for (bool multi : {true, false}) {
        SCOPED_TRACE(multi);
        FakeDoc doc;
        // With a single name the script selects nothing itself: the line has to be selected
        // already, and OK then writes it back.
        doc.names = {"Bore ---- Lathe 3"};
        CCharacteristicChooserDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_bMultiSelect = multi;
        ScriptedModals modals;
        modals.Then([multi](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "/parts/P1");
            EXPECT_EQ(List(d)->selectionMode(),
                      multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
            EXPECT_EQ(Selected(List(d)), QStringList{"Bore ---- Lathe 3"});
            return PressAndResult(d, kIdOk);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(doc.names, QStringList{"Bore ---- Lathe 3"});
    }
}

TEST(CharacteristicChooser, ListIsSortedAndTheChoiceComesBackInListOrder)
{
    FakeDoc doc;
    // The expected order ignores case. By character code "Bore" and "Dia." would come before
    // "angle", as capitals sort before small letters.
    doc.names = {"width ---- Press 5", "Bore ---- Lathe 3", "Dia. 1 ---- Turning", "angle ---- Mill"};
    CCharacteristicChooserDlg dlg;
    // The selection mode is left at its default, which has to allow several lines, as two are
    // chosen below.
    dlg.m_pDoc = &doc;
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        QListWidget* list = List(d);
        EXPECT_EQ(Lines(list), QStringList({"angle ---- Mill", "Bore ---- Lathe 3", "Dia. 1 ---- Turning",
                                            "width ---- Press 5"}));
        // The keyboard starts on the list's first line, chosen.
        EXPECT_EQ(Selected(list), QStringList{"angle ---- Mill"});
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(d.focusWidget(), list);
        // Without this the first line, selected from the start, would be part of the result.
        list->clearSelection();
        // Row 3 is selected before row 1, yet the names have to come back as row 1, then row 3.
        list->item(3)->setSelected(true);
        list->item(1)->setSelected(true);
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(doc.names, QStringList({"Bore ---- Lathe 3", "width ---- Press 5"}));
}

// A key an earlier build stored with a line break is one line of the list,
// and the key chosen comes back as stored, so that its chart opens.
TEST(CharacteristicChooser, AKeyStoredWithALineBreakIsOneLineAndComesBackAsStored)
{
    FakeDoc doc;
    doc.names = {"Len\nX,8 ---- Turning", "Bore ---- Lathe 3"};
    CCharacteristicChooserDlg dlg;
    dlg.m_pDoc = &doc;
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        // The line break is shown as a space. Sorting moves this key from first in the document to
        // row 1, so neither the shown text nor the row number gives the stored key directly.
        EXPECT_EQ(Lines(List(d)), QStringList({"Bore ---- Lathe 3", "Len X,8 ---- Turning"}));
        List(d)->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(doc.names, QStringList{"Len\nX,8 ---- Turning"});
}

TEST(CharacteristicChooser, OkWithNothingSelectedLeavesNoName)
{
    FakeDoc doc;
    doc.names = {"Bore ---- Lathe 3"};
    CCharacteristicChooserDlg dlg;
    dlg.m_pDoc = &doc;
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        List(d)->clearSelection();
        return PressAndResult(d, kIdOk);
    });
    // An empty choice is still an OK: the document's names are replaced by an empty list.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(doc.names.size(), 0);
    EXPECT_EQ(doc.writes, 1);
}

TEST(CharacteristicChooser, CancelKeepsTheDocumentsNames)
{
    FakeDoc doc;
    doc.names = {"Bore ---- Lathe 3", "Dia. 1 ---- Turning"};
    CCharacteristicChooserDlg dlg;
    dlg.m_pDoc = &doc;
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        // The selection is changed first, so that a Cancel that wrote it back would show.
        List(d)->item(0)->setSelected(true);
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(doc.names, QStringList({"Bore ---- Lathe 3", "Dia. 1 ---- Turning"}));
    EXPECT_EQ(doc.writes, 0);
}

TEST(CharacteristicChooser, CloneModeNamesTheButtonAndHidesTheHeading)
{
    for (bool clone : {false, true}) {
        SCOPED_TRACE(clone);
        FakeDoc doc;
        doc.names = {"Bore ---- Lathe 3", "Dia. 1 ---- Turning"};
        CCharacteristicChooserDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_bClone = clone;
        // Cloning is run with single selection and opening with multiple, the pairing that the two
        // headings suggest.
        dlg.m_bMultiSelect = !clone;
        ScriptedModals modals;
        modals.Then([clone](QDialog& d) {
            EXPECT_EQ(Control<QAbstractButton>(&d, kIdOk)->text(), clone ? "Clone" : "OK");
            // A widget counts as visible only while its dialog is shown, so this has to be checked
            // inside the script. The heading keeps its text even when hidden.
            EXPECT_EQ(Control<QLabel>(&d, 1136)->isVisible(), !clone);
            EXPECT_EQ(Control<QLabel>(&d, 1136)->text(), "Open which Characteristic(s)?");
            EXPECT_EQ(Control<QLabel>(&d, 1137)->text(), clone ? "          Clone which Characteristic?" : "");
            // Making the line current also selects it and drops the first one in both modes, so
            // exactly one name comes back.
            List(d)->setCurrentRow(1);
            return PressAndResult(d, kIdOk);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(doc.names, QStringList{"Dia. 1 ---- Turning"});
    }
}
