// A date typed with a two-digit year is stored with the century the form
// gives it when the Date field is left (in 2026: 80 is 1980, 75 is 2075),
// whichever way the subgroup is saved: after leaving the field, or
// straight from it.
#include "tests/app/entry_typing/PartFileForm.h"
#include "tests/support/WindowSystemKeys.h"

#include <functional>

namespace typed_date_test {

using namespace entrytest;

const QString kKey = "DIAMETER ---- STAMPING";
constexpr int kDate = 0, kSample = 2;

// One characteristic with a single sample per subgroup, so one reading completes a subgroup and
// its Enter is already the last sample's.
class TypedDateTest : public PartFileFormTest {
protected:
    TypedDateTest()
    {
        partfiles::CreatePartFile(Path(), "PN101");
        partfiles::Characteristic c(kKey);
        c.sgSize = 1;
        partfiles::AddCharacteristic(Path(), c);
        // AutoSave is what lets Enter in the last sample save with no button; the fourth way of
        // saving below depends on it.
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', [AutoSave] = -1"});
    }

    // A new subgroup of an empty table.
    CSgrpView* OpenForm()
    {
        // Rows of the case before are cleared, so that StoredDates() returns just the row this
        // case saves.
        partfiles::RunSql(Path(), {"DELETE FROM [" + StoredTableName(kKey) + "]"});
        return OpenNewSubgroup(kKey);
    }

    // The date of each stored row, day/month/year.
    QStringList StoredDates() const
    {
        QStringList dates;
        // The date is the first space-separated part of a row. With nothing stored the list is
        // empty, so a save that did not happen fails the comparison too.
        for (const QString& row : StoredRows(Path(), kKey))
            dates << row.section(' ', 0, 0);
        return dates;
    }

    // The Date field's text replaced by `date`, typed.
    static void TypeDate(CSgrpView* view, const QString& date)
    {
        // The focus stays in the Date field afterwards; each caller decides how the field is left.
        view->FieldEdit(kDate)->setFocus(Qt::MouseFocusReason);
        view->FieldEdit(kDate)->selectAll();
        TypeKeys(date);
    }
};

TEST_F(TypedDateTest, ATwoDigitYearIsStoredWithTheFormsCenturyOnEveryWayOfSaving)
{
    const struct {
        const char* name;
        std::function<void(QWindow*, CSgrpView*, const QString&)> enterAndSave;
    } ways[] = {
        {"left by Tab, then Save",
         [](QWindow*, CSgrpView* v, const QString& date) {
             TypeDate(v, date);
             PressKey(Qt::Key_Tab);
             v->Button(1006)->click();
         }},
        {"Save from the Date field",
         [](QWindow*, CSgrpView* v, const QString& date) {
             TypeDate(v, date);
             // click() does not move the focus, so the Date field has not been left when Save
             // runs.
             v->Button(1006)->click();
         }},
        {"Alt+S from the Date field",
         [](QWindow* window, CSgrpView* v, const QString& date) {
             TypeDate(v, date);
             testing_support::PressWindowKey(window, Qt::Key_S, Qt::AltModifier);
         }},
        {"the automatic save of the last sample's Enter",
         [](QWindow*, CSgrpView* v, const QString& date) {
             TypeDate(v, date);
             PressKey(Qt::Key_Tab);
             v->FieldEdit(kSample)->setFocus(Qt::TabFocusReason);
             // The sample already holds the 5 typed before the date; selected, it is replaced by
             // the 6 instead of becoming 56.
             v->FieldEdit(kSample)->selectAll();
             TypeKeys("6");
             PressKey(Qt::Key_Return);
         }},
    };
    // Typed as month/day/year, read back as day/month/year. With the clock in 2026, 75 and 76 are
    // the two sides of the century's turn: 75 goes forward to 2075, 76 back to 1976.
    const struct {
        const char* typed;
        const char* stored;
    } dates[] = {{"10/5/80", "05/10/1980"}, {"10/5/26", "05/10/2026"}, {"10/5/75", "05/10/2075"},
                 {"10/5/76", "05/10/1976"}, {"1/2/00", "02/01/2000"}};
    // Set before a form opens, in place of the fixture's 2004, because the expected centuries hold
    // for 2026.
    m_Clock.Set({2026, 12, 14, 9, 0, 0, 0});
    for (const auto& way : ways) {
        for (const auto& d : dates) {
            CSgrpView* view = OpenForm();
            ASSERT_NE(view, nullptr);
            // The reading goes in first, so that the date is the last thing typed before the ways
            // that save straight from its field.
            view->FieldEdit(kSample)->setFocus(Qt::MouseFocusReason);
            TypeKeys("5");
            way.enterAndSave(m_Frame.windowHandle(), view, d.typed);
            Settle();
            EXPECT_EQ(StoredDates(), QStringList{d.stored}) << way.name << " " << d.typed;
        }
    }
    EXPECT_EQ(m_Prompts.Texts(), QStringList());
}

} // namespace typed_date_test
