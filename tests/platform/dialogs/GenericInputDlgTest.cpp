/*
 * Runs one dialog class through its numbered templates and checks both directions of its text
 * exchange. The caller fills slots, each pairing a label id and text with an edit id and text, and
 * DoModal puts them into the controls. OK copies the edits back into the slots, while Cancel
 * leaves the slots alone. Scripts queued before DoModal play the user on the open dialog. Some
 * tests run the same object twice, because nothing of the first run may linger in the second.
 */
#include "platform/dialogs/GenericInputDlg.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompt.h"
#include "tests/support/ScriptedModals.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;

namespace {

// Tries each kind of control that carries text. A missing control passes through every cast as
// null and ends at the failure, which is recorded without stopping the script; the caller then
// gets an empty text.
QString TextOf(QDialog& dialog, int id)
{
    QWidget* control = FindControl(&dialog, id);
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* multiLine = qobject_cast<QPlainTextEdit*>(control))
        return multiLine->toPlainText();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    ADD_FAILURE() << "no text control id" << id;
    return {};
}

// Works on single-line edits. The assertion leaves just this helper, so a script goes on after a
// missing edit with the failure recorded.
void Type(QDialog& dialog, int id, const QString& text)
{
    auto* edit = Control<QLineEdit>(&dialog, id);
    ASSERT_NE(edit, nullptr) << "no edit id" << id;
    edit->setText(text);
}

// What a template must contain: ids of labels, ids of edits, and buttons as id and text.
struct TemplateCase {
    int templateId;
    const char* caption;
    QList<int> statics;
    QList<int> edits;
    QList<QPair<int, const char*>> buttons;
};

// Both ends are included: 1324 to 1348 in steps of 2 gives 13 ids.
QList<int> Range(int first, int last, int step = 1)
{
    QList<int> ids;
    for (int id = first; id <= last; id += step)
        ids << id;
    return ids;
}

} // namespace

TEST(GenericInputDlg, EachTemplateHasItsCaptionControlsAndButtons)
{
    // In template 2013 labels and edits alternate, even ids for labels and odd ones for edits,
    // with two more edits at 1322 and 1323 ahead of the row.
    const QList<TemplateCase> cases = {
        {150, "List of Characteristics for the Selected Part", {}, {}, {{1, "Close"}}},
        {157, "Fill in the Update fields and click OK", {}, {1038, 1040}, {{1, "OK"}, {2, "Cancel"}}},
        {196, "PW Required", {1201}, {1200}, {{1, "OK"}, {2, "Cancel"}}},
        {197, "Are You Sure?", {1209}, {}, {{1, "Yes"}, {2, "Go Back"}}},
        {201, "Delete which Subgroups?", {1255}, {1256}, {{1, "OK"}, {2, "Cancel"}}},
        {2003, "Out-of-Control Reason Required", {1210}, {1211}, {{1, "OK"}}},
        {2008, "Edit the Char / Dept ...", {1290, 1291}, {1289, 1288}, {{1, "OK"}, {2, "Cancel"}}},
        {2010, "Database Error", {1304}, {1305}, {{1, "OK"}}},
        {2012, "Information", Range(1315, 1320), Range(1310, 1314), {{1, "OK"}, {2, "Cancel"}}},
        {2013, "Edit Password Info ...", Range(1324, 1348, 2), QList<int>{1322, 1323} + Range(1325, 1349, 2),
         {{1, "OK"}, {2, "Cancel"}}},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.templateId);
        // The dialog is not run here; caption and controls have to exist once it is constructed.
        CGenericInputDlg dlg(c.templateId);
        EXPECT_EQ(dlg.windowTitle(), c.caption);
        for (int id : c.statics)
            EXPECT_NE(Control<QLabel>(&dlg, id), nullptr) << "static " << id;
        for (int id : c.edits) {
            QWidget* edit = FindControl(&dlg, id);
            // Either kind of edit will do, since some templates use a multi-line one.
            EXPECT_TRUE(qobject_cast<QLineEdit*>(edit) || qobject_cast<QPlainTextEdit*>(edit)) << "edit " << id;
        }
        for (auto [id, text] : c.buttons) {
            auto* button = Control<QAbstractButton>(&dlg, id);
            // Stops the test here, as the next line uses the pointer.
            ASSERT_NE(button, nullptr) << "button " << id;
            EXPECT_EQ(button->text(), text);
        }
        // Looking up the listed buttons would not notice an extra one, so templates with a single
        // button are checked for a stray Cancel.
        if (c.buttons.size() == 1) {
            EXPECT_EQ(FindControl(&dlg, kIdCancel), nullptr);
        }
    }
    // The edit of this template must mask what is typed.
    CGenericInputDlg prompt(196);
    EXPECT_EQ(Control<QLineEdit>(&prompt, 1200)->echoMode(), QLineEdit::Password);
}

TEST(GenericInputDlg, SlotFourDisableHidesLabelAndEditWhileSlotThreeShowsTheWord)
{
    CGenericInputDlg dlg(2012);
    // Both slots get the same word. In slot 3 it is plain text to show; in slot 4 it hides and
    // disables the label and the edit.
    dlg.m_Slots[3] = {1318, "DISABLE", 1313, "DISABLE"};
    dlg.m_Slots[4] = {1319, "DISABLE", 1314, "DISABLE"};
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        for (int id : {1318, 1313}) {
            EXPECT_TRUE(FindControl(&d, id)->isVisible()) << id;
            EXPECT_TRUE(FindControl(&d, id)->isEnabled()) << id;
            EXPECT_EQ(TextOf(d, id), "DISABLE");
        }
        for (int id : {1319, 1314}) {
            EXPECT_FALSE(FindControl(&d, id)->isVisible()) << id;
            EXPECT_FALSE(FindControl(&d, id)->isEnabled()) << id;
        }
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);

    // A later run with other texts shows slot 4 again, as a new dialog would.
    dlg.m_Slots[4] = {1319, "Label Check...", 1314, "ok"};
    modals.Then([](QDialog& d) {
        EXPECT_TRUE(FindControl(&d, 1319)->isVisible());
        EXPECT_TRUE(FindControl(&d, 1314)->isEnabled());
        EXPECT_EQ(TextOf(d, 1319), "Label Check...");
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(GenericInputDlg, OkAndEnterReadBackEveryEditIncludingTheSlotsNeverShown)
{
    // The two ways to accept: a press of the OK button, and the accept call that stands for Enter.
    const QList<std::function<void(QDialog&)>> endings = {
        [](QDialog& d) { EXPECT_TRUE(PressButton(&d, kIdOk)); },
        [](QDialog& d) { d.accept(); },
    };
    for (const auto& end : endings) {
        CGenericInputDlg dlg(2012);
        dlg.m_Caption = "Information for Printed Histogram Report";
        dlg.m_TitleId = 1320;
        dlg.m_TitleText = "The Information shown below will \n appear on the printed Histogram Report.\n";
        dlg.m_Slots[0] = {1315, "Audit Date ...", 1310, "3/4/2024"};
        dlg.m_Slots[1] = {1316, "Inspector  ...", 1311, ""};
        // Slot 22 is not put on screen, so its label and edit stay empty below. Its edit is still
        // read back on OK, which replaces "Never shown" with "Bin 7" and leaves the label text as
        // it was.
        dlg.m_Slots[22] = {1317, "Never shown", 1312, "Never shown"};
        ScriptedModals modals;
        // The ending is captured by reference, which holds because DoModal runs the script within
        // the same pass of the loop.
        modals.Then([&end](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Information for Printed Histogram Report");
            EXPECT_EQ(TextOf(d, 1320), "The Information shown below will \n appear on the printed Histogram Report.\n");
            EXPECT_EQ(TextOf(d, 1315), "Audit Date ...");
            EXPECT_EQ(TextOf(d, 1310), "3/4/2024");
            EXPECT_EQ(TextOf(d, 1317), "");
            EXPECT_EQ(TextOf(d, 1312), "");
            Type(d, 1311, "J. Smith");
            Type(d, 1312, "Bin 7");
            end(d);
            return d.result();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_Slots[0].EditText, "3/4/2024");
        EXPECT_EQ(dlg.m_Slots[1].EditText, "J. Smith");
        EXPECT_EQ(dlg.m_Slots[22].EditText, "Bin 7");
        EXPECT_EQ(dlg.m_Slots[22].LabelText, "Never shown");
        EXPECT_EQ(dlg.GetEditText(1311), "J. Smith");
        // An id that belongs to no edit gives an empty text.
        EXPECT_EQ(dlg.GetEditText(0), "");
    }
}

TEST(GenericInputDlg, CancelAndEscapeLeaveEveryTextAsTheCallerSetIt)
{
    const QList<std::function<void(QDialog&)>> endings = {
        [](QDialog& d) { EXPECT_TRUE(PressButton(&d, kIdCancel)); },
        [](QDialog& d) { d.reject(); },
    };
    for (const auto& end : endings) {
        CGenericInputDlg dlg(2008);
        dlg.m_Slots[0] = {1290, "Bore", 1289, "Bore"};
        dlg.m_Slots[1] = {1291, "Lathe 3", 1288, "Lathe 3"};
        // This slot names the same edit as slot 0. After Cancel neither may have taken the typed
        // "Bore.1".
        dlg.m_Slots[21] = {0, "", 1289, "kept"};
        ScriptedModals modals;
        modals.Then([&end](QDialog& d) {
            // Both edits are changed first, so that any reading back on Cancel would show in the
            // slots.
            Type(d, 1289, "Bore.1");
            Type(d, 1288, "Lathe 4");
            end(d);
            return d.result();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_Slots[0].EditText, "Bore");
        EXPECT_EQ(dlg.m_Slots[1].EditText, "Lathe 3");
        EXPECT_EQ(dlg.m_Slots[21].EditText, "kept");
    }
}

TEST(GenericInputDlg, ListShowsTheLinesInTheCallersOrderOnEveryRun)
{
    CGenericInputDlg dlg(150);
    dlg.m_Caption = "List of Characteristics for the Selected Part";
    dlg.m_ListId = 1086;
    // Deliberately out of alphabetical order, so a sorted list would fail the check.
    dlg.m_ListItems = {"Width ---- Press 5", "Bore ---- Lathe 3", "Dia. 1 ---- Turning"};
    ScriptedModals modals;
    auto check = [](QDialog& d) {
        auto* list = Control<QListWidget>(&d, 1086);
        QStringList lines;
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        EXPECT_EQ(lines, QStringList({"Width ---- Press 5", "Bore ---- Lathe 3", "Dia. 1 ---- Turning"}));
        return PressAndResult(d, kIdOk);
    };
    // One script for each DoModal. If the second run added to the list instead of filling it anew,
    // it would show six lines.
    modals.Then(check).Then(check);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Items are read by index from zero after the dialog has closed; index 3 is one past the last
    // and gives an empty text.
    EXPECT_EQ(dlg.GetListItem(1), "Bore ---- Lathe 3");
    EXPECT_EQ(dlg.GetListItem(3), "");
}

TEST(GenericInputDlg, TextsAreShownAsGivenAndMultiLineEditsGiveCrLf)
{
    CGenericInputDlg dlg(2010);
    dlg.m_Slots[0] = {1304, "<UPDATE [Bore] SET x = 1>", 1305, "File Not found: a.txt \r\n\r\nPlease re-start."};
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        // Qt's automatic format could take text in angle brackets for markup, so the label has to
        // be set to plain text.
        EXPECT_EQ(Control<QLabel>(&d, 1304)->textFormat(), Qt::PlainText);
        EXPECT_EQ(TextOf(d, 1304), "<UPDATE [Bore] SET x = 1>");
        // The edit holds plain line feeds, and reading back turns each into CR LF. The caller's
        // "\r\n\r\n" becomes "\n\n" on screen and comes back as it was, so an untouched text is
        // unchanged after OK.
        EXPECT_EQ(TextOf(d, 1305), "File Not found: a.txt \n\nPlease re-start.");
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Slots[0].EditText, "File Not found: a.txt \r\n\r\nPlease re-start.");
}
