// The user-definable fields editor: its list of GLOBAL$$.QDZ's fields, a
// new field written as a row, and a field deleted.
#include "setup/userfields/UserFieldsDlg.h"
#include "tests/setup/userfields/UserFieldsFixture.h"

using namespace platform;
using namespace setup_test;
using testing_support::PressAndResult;

namespace {

using Dlg = CUserFieldsDlg;

// Wraps the modal call so that a test reads top to bottom: the test hands over its user steps,
// RunEditor queues them as the next modal script, and DoModal runs them while the editor is open.
// The int the steps return ends the dialog and comes back as the editor's result. The tests read
// the dialog's public members afterwards, because dlg belongs to the test and outlives the modal
// call.
class UserFieldsDlg : public UserFieldsFixture {
protected:
    // Runs the editor with `work` as what the user does; its result.
    int RunEditor(CUserFieldsDlg& dlg, std::function<int(CUserFieldsDlg&)> work)
    {
        // The script has to be queued before DoModal, which does not return until the dialog has
        // ended. The lambda ignores the QDialog it is given and passes dlg on, so the steps see
        // the concrete type without a cast. Both captured references stay valid because DoModal
        // returns before this method does.
        m_Modals.Then([&](QDialog&) { return work(dlg); });
        return dlg.DoModal();
    }
};

TEST_F(UserFieldsDlg, OpensWithTheSortedFieldsAndNothingToTypeIn)
{
    // Shift goes in before Batch, so the expected list order below can come from sorting and not
    // from the order of insertion.
    AddUserField("Shift", "Text", "3,PIR");
    AddUserField("Batch", "Num.", "10");
    CUserFieldsDlg dlg;
    RunEditor(dlg, [](CUserFieldsDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Choose an existing User Definable field, or click  New  to create a new one:");
        EXPECT_EQ(Lines(d.m_UserFieldList), (QStringList{"Batch\tNum.\t10", "Shift\tText\t3,PIR"}));
        // Before New is pressed the entry controls and OK are disabled, so there is nothing to
        // store by accident. The id is streamed so that a failure tells which control was enabled.
        for (int id : {Dlg::kNameId, Dlg::kTypeId, Dlg::kSizeId, Dlg::kPropagateId, Dlg::kInfoWindowId,
                       Dlg::kPrintOnReportsId, kIdOk})
            EXPECT_FALSE(Enabled(d, id)) << id;
        // The defaults, Text and 10, already stand in the disabled controls.
        EXPECT_EQ(Control<QComboBox>(&d, Dlg::kTypeId)->currentText(), "Text");
        EXPECT_EQ(Control<QLineEdit>(&d, Dlg::kSizeId)->text(), "10");
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(UserFieldsDlg, ANewFieldIsWrittenAndHandedBack)
{
    // In the expected row the format is the size, then a comma and the letters of the checked
    // boxes in the order P, I, R, with no comma when none is checked: 12 with p and r gives 12,PR.
    // The first name loses its outer blanks, Gauge shows a number field falling back to size 10,
    // and O'Brien shows that an apostrophe gets through the SQL unharmed.
    const struct {
        const char* name;
        const char* type;
        const char* size;
        bool p, i, r;
        QStringList row;
    } cases[] = {
        {"  Lot No  ", "Text", "8", false, false, true, {"Lot No", "Text", "8,R"}},
        {"Gauge", "Num.", "25", true, true, true, {"Gauge", "Num.", "10,PIR"}},
        {"O'Brien", "Date", "10", false, false, false, {"O'Brien", "Date", "10"}},
        {"Heat", "Text", "12", true, false, true, {"Heat", "Text", "12,PR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied for each case because the check below expects exactly one row; the
        // field of the case before would otherwise still be there.
        Run({"DELETE * FROM [User Definable Fields]"});
        CUserFieldsDlg dlg;
        const int result = RunEditor(dlg, [&](CUserFieldsDlg& d) {
            PressButton(&d, Dlg::kNewId);
            Type(d, Dlg::kNameId, c.name);
            // The size goes in before the type is chosen. For Gauge, 25 is entered while the type
            // is still Text, and choosing Num. then replaces it with 10, which is why its row
            // reads 10,PIR.
            Type(d, Dlg::kSizeId, c.size);
            Control<QComboBox>(&d, Dlg::kTypeId)->setCurrentText(c.type);
            Check(d, Dlg::kPropagateId, c.p);
            Check(d, Dlg::kInfoWindowId, c.i);
            Check(d, Dlg::kPrintOnReportsId, c.r);
            return PressAndResult(d, kIdOk);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(UserFieldRows(), QList<QStringList>{c.row});
        // The caller takes the new field from these members once the dialog has closed, so they
        // have to agree with the stored row: the name is the trimmed one, not the text as typed.
        EXPECT_EQ(dlg.m_FieldName, c.row[0]);
        EXPECT_EQ(dlg.m_Type, c.type);
        // The part before the first comma is the size: 8,R gives 8, and 10 without a comma gives
        // 10. For Gauge this proves that m_Size holds the forced 10 and not the 25 that was typed.
        EXPECT_EQ(QString::number(dlg.m_Size), c.row[2].section(',', 0, 0));
        EXPECT_EQ(dlg.m_Propagate, c.p);
        EXPECT_EQ(dlg.m_PrintOnReports, c.r);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(UserFieldsDlg, NumberAndDateFieldsHaveSizeTenAndNoSizeToType)
{
    CUserFieldsDlg dlg;
    RunEditor(dlg, [](CUserFieldsDlg& d) {
        PressButton(&d, Dlg::kNewId);
        // 30 is accepted while the type is still Text, so the 10 read back below must come from
        // the change to Date.
        Type(d, Dlg::kSizeId, "30");
        Control<QComboBox>(&d, Dlg::kTypeId)->setCurrentText("Date");
        EXPECT_EQ(Control<QLineEdit>(&d, Dlg::kSizeId)->text(), "10");
        EXPECT_FALSE(Enabled(d, Dlg::kSizeId));
        EXPECT_FALSE(Enabled(d, Dlg::kSizeLabelId));
        // Going back to Text must open the size again, or a user who picked a wrong type first
        // could not give a text field its size.
        Control<QComboBox>(&d, Dlg::kTypeId)->setCurrentText("Text");
        EXPECT_TRUE(Enabled(d, Dlg::kSizeId));
        return PressAndResult(d, kIdCancel);
    });
}

TEST_F(UserFieldsDlg, ForbiddenCharactersLeaveTheNameOneBoxAtATime)
{
    // One answer for each forbidden character in Lot.No!: the full stop and the exclamation mark
    // raise a box apiece, although the whole name arrives in one setText.
    m_Prompts.Answer({IDOK, IDOK});
    CUserFieldsDlg dlg;
    RunEditor(dlg, [](CUserFieldsDlg& d) {
        PressButton(&d, Dlg::kNewId);
        Type(d, Dlg::kNameId, "Lot.No!");
        // The characters are gone as soon as the boxes are answered, before OK is pressed, and the
        // rest of the name is kept, so OK stays enabled.
        EXPECT_EQ(Control<QLineEdit>(&d, Dlg::kNameId)->text(), "LotNo");
        EXPECT_TRUE(Enabled(d, kIdOk));
        return PressAndResult(d, kIdCancel);
    });
    // The count is asserted first, since the loop alone would also pass over an empty list of
    // boxes.
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    for (const PromptRecord& box : m_Prompts.Shown()) {
        EXPECT_EQ(box.text, "Sorry, you can't use the characters:   [ ] ` . !   in your field name.");
        EXPECT_EQ(box.caption, "Illegal character entered in the field name");
        EXPECT_EQ(box.Icon(), unsigned(MB_ICONEXCLAMATION));
    }
    EXPECT_TRUE(UserFieldRows().isEmpty());
}

TEST_F(UserFieldsDlg, AnEmptyNameDisablesOk)
{
    CUserFieldsDlg dlg;
    RunEditor(dlg, [](CUserFieldsDlg& d) {
        PressButton(&d, Dlg::kNewId);
        Type(d, Dlg::kNameId, "Lot");
        EXPECT_TRUE(Enabled(d, kIdOk));
        // Clearing the name after it was filled shows that OK follows each change of the text and
        // is not merely switched on once.
        Type(d, Dlg::kNameId, "");
        EXPECT_FALSE(Enabled(d, kIdOk));
        return PressAndResult(d, kIdCancel);
    });
}

TEST_F(UserFieldsDlg, ASizeOutOfRangeIsRefusedAndNothingIsWritten)
{
    // A number outside 0 to 9999 and a text that is no number get different messages. 10000 and -1
    // lie just outside the two ends of the range.
    const struct {
        const char* size;
        const char* message;
    } cases[] = {
        {"10000", "Please enter an integer between 0 and 9999."},
        {"-1", "Please enter an integer between 0 and 9999."},
        {"ten", "Please enter an integer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // m_Prompts belongs to the fixture and lives through the whole loop. Without the Clear,
        // the boxes of earlier cases would still count and the size check below would fail from
        // the second case on.
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CUserFieldsDlg dlg;
        const int result = RunEditor(dlg, [&](CUserFieldsDlg& d) {
            PressButton(&d, Dlg::kNewId);
            Type(d, Dlg::kNameId, "Lot");
            Type(d, Dlg::kSizeId, c.size);
            PressButton(&d, kIdOk);
            // A refused OK leaves the result at 0, so the dialog is still running and needs the
            // Cancel that follows to end it.
            EXPECT_TRUE(d.result() == 0) << "the dialog stays";
            return PressAndResult(d, kIdCancel);
        });
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, c.message);
        EXPECT_TRUE(UserFieldRows().isEmpty());
    }
}

TEST_F(UserFieldsDlg, TheListGivesTheFocusBackToItsLastLine)
{
    AddUserField("Batch", "Text", "10");
    AddUserField("Shift", "Text", "3,PIR");
    CUserFieldsDlg dlg;
    RunEditor(dlg, [](CUserFieldsDlg& d) {
        PressButton(&d, Dlg::kNewId);
        Type(d, Dlg::kNameId, "Lot");
        // Giving the list the focus drops the entry in progress: the name is emptied and disabled,
        // OK goes off, and Delete comes on in its place.
        Focus(d.m_UserFieldList, QEvent::FocusIn);
        EXPECT_EQ(Control<QLineEdit>(&d, Dlg::kNameId)->text(), "");
        EXPECT_FALSE(Enabled(d, Dlg::kNameId));
        EXPECT_FALSE(Enabled(d, kIdOk));
        EXPECT_TRUE(Enabled(d, Dlg::kDeleteId));
        // Row 1 is Shift, as the list is sorted. A row other than the first is used so that a
        // remembered 1 cannot be mistaken for a default of 0.
        d.m_UserFieldList->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        // Losing the focus clears the visible selection, but the row is first kept in m_LastSel;
        // the next FocusIn selects that row again.
        Focus(d.m_UserFieldList, QEvent::FocusOut);
        EXPECT_FALSE(Enabled(d, Dlg::kDeleteId));
        EXPECT_TRUE(SelectedLines(d.m_UserFieldList).isEmpty());
        EXPECT_EQ(d.m_LastSel, 1);
        Focus(d.m_UserFieldList, QEvent::FocusIn);
        EXPECT_EQ(SelectedLines(d.m_UserFieldList), QStringList{"Shift\tText\t3,PIR"});
        return PressAndResult(d, kIdCancel);
    });
}

TEST_F(UserFieldsDlg, DeletingAFieldAsksAndRemovesItsRow)
{
    AddUserField("Batch", "Text", "10");
    // AddUserField pastes the name straight into an SQL literal, so the apostrophe is doubled
    // here. The stored name is O'Brien, as the question below shows.
    AddUserField("O''Brien", "Text", "3,PIR");
    // Three answers for four presses of Delete: No and Yes for O'Brien, Yes for Batch. The fourth
    // press finds an empty list and must not ask anything.
    m_Prompts.Answer({IDNO, IDYES, IDYES});
    CUserFieldsDlg dlg;
    RunEditor(dlg, [&](CUserFieldsDlg& d) {
        Focus(d.m_UserFieldList, QEvent::FocusIn);
        d.m_UserFieldList->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        PressButton(&d, Dlg::kDeleteId);
        EXPECT_EQ(UserFieldRows().size(), 2) << "No keeps the field";
        PressButton(&d, Dlg::kDeleteId);
        EXPECT_EQ(Lines(d.m_UserFieldList), QStringList{"Batch\tText\t10"});
        // The remaining line is selected explicitly, so the test does not depend on where the
        // selection goes after a delete.
        d.m_UserFieldList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        PressButton(&d, Dlg::kDeleteId);
        EXPECT_TRUE(Lines(d.m_UserFieldList).isEmpty());
        // With no line left to delete, this press does nothing; the count of three boxes below
        // proves it.
        PressButton(&d, Dlg::kDeleteId);
        return PressAndResult(d, kIdCancel);
    });
    ASSERT_EQ(m_Prompts.Shown().size(), 3);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "The Traceability Field 'O'Brien' will be deleted.  Are you sure?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Please confirm...");
    EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_YESNO));
    EXPECT_EQ(m_Prompts.Shown()[2].text, "The Traceability Field 'Batch' will be deleted.  Are you sure?");
    EXPECT_TRUE(UserFieldRows().isEmpty());
}

TEST_F(UserFieldsDlg, AFailedDeleteKeepsTheLine)
{
    AddUserField("Batch", "Text", "10");
    CUserFieldsDlg dlg;
    RunEditor(dlg, [&](CUserFieldsDlg& d) {
        Focus(d.m_UserFieldList, QEvent::FocusIn);
        d.m_UserFieldList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        // The file goes away only after the editor has opened and filled its list, so it is the
        // delete that fails and not the opening.
        QFile::remove(m_Path);
        // Yes answers the question, the first OK the file access error, and the second OK the
        // report that the delete failed.
        m_Prompts.Answer({IDYES, IDOK, IDOK});
        PressButton(&d, Dlg::kDeleteId);
        // The line may leave the list only when the row has left the table; otherwise the list
        // would show a deletion that did not happen.
        EXPECT_EQ(Lines(d.m_UserFieldList), QStringList{"Batch\tText\t10"});
        return PressAndResult(d, kIdCancel);
    });
    ASSERT_EQ(m_Prompts.Shown().size(), 3);
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Error Accessing the file GLOBAL$$.QDZ");
    EXPECT_EQ(m_Prompts.Shown()[2].text, "Back from Delete, RETCODE FAILED!");
}

TEST_F(UserFieldsDlg, AFieldThatWasNotStoredIsNotHandedBack)
{
    AddUserField("Batch", "Text", "10");
    CUserFieldsDlg dlg;
    const int result = RunEditor(dlg, [&](CUserFieldsDlg& d) {
        PressButton(&d, Dlg::kNewId);
        Type(d, Dlg::kNameId, "Lot");
        // The file is removed after the name was typed, so the first thing to miss it is the write
        // that OK starts.
        QFile::remove(m_Path);
        m_Prompts.Answer({IDOK, IDOK});
        PressButton(&d, kIdOk);
        // A failed write must not end the dialog with IDOK, because the caller would then take
        // over a field that the table does not hold. The list does not gain the new name either.
        EXPECT_TRUE(d.result() == 0) << "the dialog stays";
        EXPECT_EQ(Lines(d.m_UserFieldList), QStringList{"Batch\tText\t10"});
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_FALSE(m_Prompts.Shown().isEmpty());
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Accessing the file GLOBAL$$.QDZ");
}

TEST_F(UserFieldsDlg, WithoutTheGlobalFileTheEditorEndsAtOnce)
{
    // The file is gone before the editor is even constructed. No modal script is queued: DoModal
    // has to return IDCANCEL by itself after the one error box, and the empty list of titles shows
    // that no dialog ran.
    QFile::remove(m_Path);
    m_Prompts.Answer(IDOK);
    CUserFieldsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_Modals.Titles().isEmpty());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Accessing the file GLOBAL$$.QDZ");
}

} // namespace

namespace {

// The columns of a list line start at the list's tab stops: the type column
// of "A\tText\t10" stands 74 dialog units right of the name.
TEST_F(UserFieldsDlg, ColumnsStandAtTheTabStops)
{
    AddUserField("A", "Text", "10");
    CUserFieldsDlg dlg;
    RunEditor(dlg, [](CUserFieldsDlg& d) {
        // The dialog is shown at a generous fixed size so that the list is laid out and its whole
        // line fits into the grabbed image.
        d.resize(900, 400);
        d.show();
        const QImage image = d.m_UserFieldList->viewport()->grab().toImage();
        const int row = d.m_UserFieldList->visualItemRect(d.m_UserFieldList->item(0)).center().y();
        // Collects the x positions where ink begins, that is, where a pixel column with something
        // dark follows one without. The name is the single letter A, so the first start is the
        // name and the second is the T of Text; a longer name would add starts between its
        // letters.
        QList<int> inkStarts;
        bool inInk = false;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            // A band of eleven pixel rows around the middle of the first line is searched, so a
            // letter is found even where its strokes miss the exact centre.
            for (int y = row - 5; y <= row + 5; ++y)
                ink = ink || qGray(image.pixel(x, y)) < 128;
            if (ink && !inInk)
                inkStarts << x;
            inInk = ink;
        }
        // A horizontal dialog unit is a quarter of the font's average character width. With an
        // average width of 8 pixels a unit is 2 pixels, and 74 units put the type column 148
        // pixels from the name.
        const qreal unit = QFontMetrics(platform::FindControl(&d, Dlg::kListGroupId)->font()).averageCharWidth() / 4.0;
        EXPECT_GE(inkStarts.size(), 3);
        // EXPECT_GE does not stop the test, so the index is guarded here. An ASSERT cannot be used
        // in this lambda, because it returns an int. The tolerance of 3 pixels leaves room for
        // rounding and for the blank edge of the letters.
        if (inkStarts.size() >= 2) {
            EXPECT_NEAR(inkStarts[1] - inkStarts[0], 74 * unit, 3);
        }
        return PressAndResult(d, kIdCancel);
    });
}

// The names the program gives columns itself are refused in any letter
// case; the dialog stays and nothing is written.
// A name holding a control character, as a paste brings it, is refused in
// a box that names the character, and nothing is written.
TEST_F(UserFieldsDlg, ANameWithAControlCharacterIsRefused)
{
    // The third name holds the Unicode line separator, which shows that the check reaches beyond
    // the ASCII control characters.
    const QList<QPair<QString, QString>> names = {
        {"Lot\nNo", "U+000A"}, {"Lot\tNo", "U+0009"}, {QString("Lot") + QChar(0x2028) + "No", "U+2028"}};
    for (const auto& [name, code] : names) {
        SCOPED_TRACE(code.toStdString());
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CUserFieldsDlg dlg;
        RunEditor(dlg, [&](CUserFieldsDlg& d) {
            PressButton(&d, Dlg::kNewId);
            Control<QLineEdit>(&d, Dlg::kNameId)->setText(name);
            // Unlike the forbidden punctuation, a control character is reported when OK is
            // pressed. Exactly one box is expected, so setting the text must not raise another.
            EXPECT_EQ(PressAndResult(d, kIdOk), 0) << "the dialog stays";
            return PressAndResult(d, kIdCancel);
        });
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, "You entered a control character (" + code +
                                                 ") in the Field Name.\nLine breaks, tabs and other characters that "
                                                 "cannot be seen are not allowed.");
        EXPECT_TRUE(UserFieldRows().isEmpty());
    }
}

TEST_F(UserFieldsDlg, ANameTheProgramUsesItselfIsRefused)
{
    // The names differ in letter case from one another, and some carry a number, as in Sample 3 or
    // desc_#2, so the comparison has to ignore case and allow for numbered names.
    for (const char* name : {"time", "DATE", "Invalidated", "date (required)", "# of PCS", "nc pcs", "Sample 3",
                             "desc_#2", "COUNT_#12"}) {
        SCOPED_TRACE(name);
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CUserFieldsDlg dlg;
        const int result = RunEditor(dlg, [&](CUserFieldsDlg& d) {
            PressButton(&d, Dlg::kNewId);
            Type(d, Dlg::kNameId, name);
            EXPECT_EQ(PressAndResult(d, kIdOk), 0) << "the dialog stays";
            return PressAndResult(d, kIdCancel);
        });
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, QString("Sorry, '%1' is a name that the program uses itself.\n\n"
                                                     "Please choose another name.").arg(name));
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Illegal field name");
        EXPECT_TRUE(UserFieldRows().isEmpty());
    }
    // These names merely begin like refused ones: Sampler like Sample 3, Date code like DATE,
    // Timer like time. A match on the beginning alone would refuse them wrongly.
    for (const char* name : {"Sampler", "Date code", "Timer"})
        EXPECT_FALSE(CUserFieldsDlg::IsProgramFieldName(name)) << name;
}

} // namespace
