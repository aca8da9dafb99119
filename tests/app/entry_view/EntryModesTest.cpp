// The modes of the form: how a new subgroup is prefilled from the newest
// stored one and the options, which fields stay locked, and the toggle.
#include "tests/app/entry_view/EntryFormFixture.h"

namespace {

using namespace entrytest;

// Stands for a stored number that isn't there. It is used as a stored serial below, where the new
// field must come up empty rather than hold this value plus one.
const double kMissing = CQuorinDoc::kMissingValue;

// Each case stores two subgroups, starts a third and compares its first six fields. A field is
// carried only when its format has the P flag: "10,P" brings B-7 from the newer subgroup, not B-6
// from the older, while a plain "10" leaves Batch blank.
TEST_F(EntryFormTest, ANewSubgroupIsPrefilledByTheCharacteristicsRules)
{
    struct Case {
        QString options, specialInst, batchFormat, serialFormat, prefix;
        double storedSerial;
        QStringList texts; // Date, Time, Sample 1, Sample 2, Batch, Serial+
    };
    // A carried Serial+ goes up by one, so 41 gives 42, with two decimals unless TRACEPLACES says
    // otherwise. When the option is given twice the first counts: 3 then 1 shows 42.000. PROPDATE
    // works from the application's options or, in lower case, from the characteristic's own
    // instructions, and takes the date alone; the time still comes from the clock, not the stored
    // 14:03:00.
    const Case cases[] = {
        {"", "", "10,P", "6,P", "", 41, {"10/25/2004", "08:00:00", "", "", "B-7", "42.00"}},
        {"TRACEPLACES=0", "", "10", "6,P", "", 41, {"10/25/2004", "08:00:00", "", "", "", "42"}},
        {"TRACEPLACES=3,TRACEPLACES=1", "", "10", "6,P", "", 41, {"10/25/2004", "08:00:00", "", "", "", "42.000"}},
        {"", "", "10,P", "6,P", "", kMissing, {"10/25/2004", "08:00:00", "", "", "B-7", ""}},
        {"", "", "10,P", "6", "1.", 41, {"10/25/2004", "08:00:00", "1.", "1.", "B-7", ""}},
        {"AUTOTIME=OFF", "", "10", "6", "", 41, {"10/25/2004", "", "", "", "", ""}},
        {"SGTIME=AMPM", "", "10", "6", "", 41, {"10/25/2004", "08:00:00 AM", "", "", "", ""}},
        {"PROPDATE", "", "10", "6", "", 41, {"3/14/2004", "08:00:00", "", "", "", ""}},
        {"", "propdate", "10", "6", "", 41, {"3/14/2004", "08:00:00", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // The options belong to the application, not the document, so every case sets them again
        // before its form opens; otherwise the previous case's options would still apply.
        m_App.m_SpecialOptions = c.options;
        CQuorinDoc* doc = Doc(VariableFields(2, {{"Batch", "text", c.batchFormat}, {"Serial+", "number", c.serialFormat}}),
                              {{{"3/13/2004", "07:00:00", "B-6", "N"}, {1, 2, 40}},
                               {{"3/14/2004", "14:03:00", "B-7", "Y"}, {1, 2, c.storedSerial}}});
        doc->m_SpecialInst = c.specialInst;
        doc->m_KBSamplePrefix = c.prefix;
        CSgrpView* view = OpenEntry(doc);
        // From browse mode this button starts a new subgroup, but in new mode it saves, so it is
        // clicked once.
        Button(view, 1010)->click();
        const QString what = c.options + "|" + c.specialInst + "|" + c.batchFormat + "|" + c.serialFormat;
        EXPECT_EQ(FieldTexts(view, 6), c.texts) << qPrintable(what);
        // The newest stored subgroup ends in Y, and the new one must still start with the box
        // unchecked.
        EXPECT_FALSE(view->Toggle()->parentWidget()->findChild<QCheckBox*>("id1037")->isChecked());
        CloseAllWindows();
        Settle();
    }
}

// PROPDATE carries the date only when Date is the first field.
TEST_F(EntryFormTest, TheStoredDateIsCarriedOnlyWhenDateComesFirst)
{
    m_App.m_SpecialOptions = "PROPDATE";
    QList<FieldDef> fields = VariableFields(2);
    // Time is now field 0, so the stored texts below are given in that order too.
    fields.swapItemsAt(0, 1);
    CSgrpView* view = OpenEntry(Doc(fields, {{{"14:03:00", "3/14/2004", "N"}, {1, 2}}}));
    Button(view, 1010)->click();
    EXPECT_EQ(FieldTexts(view, 2), (QStringList{"08:00:00", "10/25/2004"}));
}

TEST_F(EntryFormTest, BlankNcLeavesTheCarriedDescriptionsEmpty)
{
    const QList<FieldDef> fields = {{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}, {"# of pcs", "number", "6,P"},
                                    {"NC pcs", "number", "6"},   {"Desc_#1", "text", "20,P"},  {"Count_#1", "number", "4,P"},
                                    {"Invalidated", "text", "1"}};
    // NC pcs has no P flag and stays blank in both runs although 2 is stored. With blanknc the
    // description is dropped as well, yet its count is still carried as 2.00.
    for (const QString& inst : {QString(), QString("blanknc")}) {
        CQuorinDoc* doc = Doc(fields, {{{"3/14/2004", "14:03:00", "Scratch", "N"}, {50, 2, 2}}}, 1);
        doc->m_SpecialInst = inst;
        CSgrpView* view = OpenEntry(doc);
        Button(view, 1010)->click();
        EXPECT_EQ(FieldTexts(view, 6), (QStringList{"10/25/2004", "08:00:00", "50.00", "", inst.isEmpty() ? "Scratch" : "", "2.00"}))
            << qPrintable(inst);
        CloseAllWindows();
        Settle();
    }
}

TEST_F(EntryFormTest, LockTimeStampKeepsDateAndTimeClosed)
{
    m_App.m_UserLevel = "1";
    // The toggle reaches edit mode only if the user's level is listed here.
    m_App.m_FunctionLevels[8] = "1";
    struct Case {
        QString options;
        bool openInNew, openInEdit;
    };
    const Case cases[] = {{"", true, true}, {"LOCKTIMESTAMP=NEW", false, true}, {"LOCKTIMESTAMP=ALWAYS", false, false}};
    for (const Case& c : cases) {
        m_App.m_SpecialOptions = c.options;
        CSgrpView* view = OpenEntry(Doc(VariableFields(2), Days(2)));
        Button(view, 1010)->click();
        EXPECT_EQ(view->FieldEdit(0)->isEnabled(), c.openInNew) << qPrintable(c.options);
        EXPECT_EQ(view->FieldEdit(1)->isEnabled(), c.openInNew) << qPrintable(c.options);
        EXPECT_TRUE(view->FieldEdit(2)->isEnabled());
        // In new mode this button is Cancel and returns to browse mode, from which the toggle then
        // opens edit mode.
        Button(view, 1009)->click();
        view->Toggle()->click();
        // Fields are closed in browse mode too, so without this check the ALWAYS case could pass
        // without edit mode ever being reached.
        ASSERT_TRUE(view->Toggle()->isChecked());
        EXPECT_EQ(view->FieldEdit(0)->isEnabled(), c.openInEdit) << qPrintable(c.options);
        EXPECT_EQ(view->FieldEdit(1)->isEnabled(), c.openInEdit) << qPrintable(c.options);
        CloseAllWindows();
        Settle();
    }
}

// GRAYATTR=1 keeps the non-conformity descriptions closed in new and edit
// mode (the pad fills them); their counts and the other fields stay open.
TEST_F(EntryFormTest, GrayAttrKeepsTheDescriptionsClosed)
{
    m_App.m_UserLevel = "1";
    m_App.m_FunctionLevels[8] = "1";
    const QList<FieldDef> fields = {{"Date", "Date", "10"},      {"Time", "Date", "11"},        {"# of pcs", "number", "6"},
                                    {"NC pcs", "number", "6"},   {"Desc_#1", "text", "20"},     {"Count_#1", "number", "4"},
                                    {"Desc_#2", "text", "20"},   {"Count_#2", "number", "4"},   {"Invalidated", "text", "1"}};
    auto openFields = [](CSgrpView* view) {
        QList<bool> open;
        // Stops before Invalidated, the ninth field.
        for (int i = 0; i < 8; ++i)
            open << view->FieldEdit(i)->isEnabled();
        return open;
    };
    // The second value puts the option in lower case behind another entry that merely resembles
    // it, so it must be found whatever its case or place in the list.
    for (const QString& options : {QString(), QString("Gray,grayattr=1")}) {
        m_App.m_SpecialOptions = options;
        const bool gray = !options.isEmpty();
        // Indices 4 and 6 are the two descriptions, the only fields the option closes.
        const QList<bool> expected = {true, true, true, true, !gray, true, !gray, true};
        CSgrpView* view = OpenEntry(Doc(fields, {{{"3/14/2004", "14:03:00", "Scratch", "Dent", "N"}, {50, 3, 2, 1}}}, 1));
        Button(view, 1010)->click();
        EXPECT_EQ(openFields(view), expected) << "new mode " << qPrintable(options);
        Button(view, 1009)->click();
        view->Toggle()->click();
        ASSERT_TRUE(view->Toggle()->isChecked());
        EXPECT_EQ(openFields(view), expected) << "edit mode " << qPrintable(options);
        CloseAllWindows();
        Settle();
    }
}

// A click on the toggle in new mode cancels back to the subgroup on show;
// Cancel in edit mode puts its stored values back.
TEST_F(EntryFormTest, TheToggleAndCancelGoBackToTheStoredSubgroup)
{
    m_App.m_UserLevel = "1";
    m_App.m_FunctionLevels[8] = "1";
    CSgrpView* view = OpenEntry(Doc(VariableFields(2), Days(3)));
    Button(view, 1010)->click();
    view->FieldEdit(2)->SetWindowText("99");
    view->Toggle()->click();
    EXPECT_FALSE(view->Toggle()->isChecked());
    // The toggle is down in new mode as well as edit mode, so the flag is checked separately.
    EXPECT_FALSE(view->m_bNewSubgroup);
    EXPECT_EQ(FieldTexts(view, 4), (QStringList{"3/3/2004", "08:00:00", "12.000", "10.000"}));

    view->Toggle()->click();
    ASSERT_TRUE(view->Toggle()->isChecked());
    EXPECT_EQ(Button(view, 1009)->text(), "&Cancel");
    view->FieldEdit(2)->SetWindowText("99");
    view->CancelEdit();
    EXPECT_FALSE(view->Toggle()->isChecked());
    EXPECT_EQ(FieldTexts(view, 4), (QStringList{"3/3/2004", "08:00:00", "12.000", "10.000"}));
    // The index counts from zero: 2 is the last of the three stored days, so cancelling has not
    // moved to another subgroup.
    EXPECT_EQ(view->m_CurrentSubgroup, 2);
}

} // namespace
