// View > View Part/Characteristic Info on real Part files: what the General
// Info page shows, and the sheet's buttons.
#include "setup/partinfo/CInfoViewGeneral.h"
#include "setup/partinfo/PartInfoSheet.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/PropertySheet.h"
#include "tests/support/SpineFixture.h"
#include "tests/support/TextRoom.h"
#include "tests/support/WindowSystemKeys.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <functional>

using namespace platform;
using namespace partfiles;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;
using General = CInfoViewGeneral;

namespace {

// A real Part file with three characteristics is created and opened in a document, whose
// specification limits are set directly in memory. The tests adjust that document and then call
// Show, which runs the modal sheet and hands it to a callback for checking before closing it. The
// Ctrl+Tab test scripts the dialog itself, because there a key has to do the closing.
class PartInfoSheet : public SpineFixture {
protected:
    void SetUp() override
    {
        CreatePartFile(Path("P1.MDB"), "SAMPLE-100");
        // A fixed date gives the creation date box an exact text to be compared with.
        RunSql(Path("P1.MDB"), {"UPDATE [_QDZ1_Part Description] SET [Creation Date] = '10/25/2004 8:05:09'"});
        // Defined out of alphabetical order.
        for (const char* key : {"Thread ---- Tapping", "O.D. ---- Grinding", "Bore ---- Lathe"})
            AddCharacteristic(Path("P1.MDB"), Characteristic(key));
        // The document holds the path without ".MDB", and the file name box is expected to show it
        // in that form.
        m_Doc.m_PartFilePath = Path("P1");
        m_Doc.m_CurrentChar = "O.D. ---- Grinding";
        ASSERT_TRUE(m_Doc.OpenPartDatabase(Connect(Path("P1"))));
        ASSERT_TRUE(m_Doc.ReadPartDescTable());
        // Seven characters wide with three decimals: 10.025 becomes " 10.025" with one leading
        // blank and 9.975 becomes "  9.975" with two. The expected texts in the tests depend on
        // this padding.
        m_Doc.m_FmtSpecs = "%7.3f";
        m_Doc.m_USL = 10.025;
        m_Doc.m_Target = 10.0;
        m_Doc.m_LSL = 9.975;
    }

    // Shows the sheet, looks at it and closes it with "Close".
    void Show(const std::function<void(PropertySheet&)>& look)
    {
        // Local to the call, so a test can use Show repeatedly and the title check below sees just
        // the dialogs of this round.
        ScriptedModals modals;
        // The handler is queued before the sheet is opened, since the modal call has to find it in
        // order to be looked at and closed.
        modals.Then([&](QDialog& d) {
            look(static_cast<PropertySheet&>(d));
            return PressAndResult(d, kIdCancel);
        });
        ShowPartInformation(m_Doc);
        // Exactly one title means that one dialog came up; without this check a sheet that never
        // opened would pass with none of the look's expectations run.
        EXPECT_EQ(modals.Titles(), QStringList{"View Information about this Part"});
    }

    static QString Box(const QWidget* sheet, int id) { return Control<QLineEdit>(sheet, id)->text(); }
    static QString Line(const QWidget* sheet, int id) { return Control<QLabel>(sheet, id)->text(); }

    CQuorinDoc m_Doc;
};

TEST_F(PartInfoSheet, TheGeneralPageShowsThePartAndTheCurrentCharacteristic)
{
    Show([&](PropertySheet& s) {
        EXPECT_EQ(s.GetActivePage()->Title(), "General Info");
        EXPECT_EQ(Box(&s, General::kFileNameId), Path("P1"));
        EXPECT_EQ(Box(&s, General::kDescriptionId), "Gear");
        EXPECT_EQ(Box(&s, General::kCustomerNameId), "ACME");
        EXPECT_EQ(Box(&s, General::kCustomerCodeId), "A1");
        EXPECT_EQ(Box(&s, General::kRevisionId), "R2");
        EXPECT_EQ(Box(&s, General::kCreationDateId), "10/25/2004 8:05:09");
        EXPECT_EQ(Box(&s, General::kUslId), " 10.025");
        EXPECT_EQ(Box(&s, General::kTargetId), " 10.000");
        EXPECT_EQ(Box(&s, General::kLslId), "  9.975");
        EXPECT_EQ(Control<QGroupBox>(&s, General::kPartGroupId)->title(), " Information on Part Number: SAMPLE-100 ");
        EXPECT_EQ(Line(&s, General::kNameLineId), "Name: 'O.D. ---- Grinding'");
        // The characteristic's table exists but has no rows, which gives 0; a missing table gives
        // -1 instead.
        EXPECT_EQ(Line(&s, General::kSubgroupLineId), "Number of Subgroups: 0");
        QStringList listed;
        const auto* list = Control<QListWidget>(&s, General::kCharListId);
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        // The list is sorted by name, while SetUp added Thread first, then O.D., then Bore.
        EXPECT_EQ(listed, (QStringList{"Bore ---- Lathe", "O.D. ---- Grinding", "Thread ---- Tapping"}));
        for (int id : {General::kFileNameId, General::kUslId})
            EXPECT_TRUE(Control<QLineEdit>(&s, id)->isReadOnly());
    });
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// A key an earlier build stored with a line break is listed as one line:
// drawn on two, its second half would read as a characteristic of its own.
TEST_F(PartInfoSheet, AKeyStoredWithALineBreakIsListedAsOneLine)
{
    AddCharacteristic(Path("P1.MDB"), Characteristic("Len\nX,8 ---- Turning"));
    Show([&](PropertySheet& s) {
        QStringList listed;
        const auto* list = Control<QListWidget>(&s, General::kCharListId);
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        // The line break turns into a single blank, and the joined name takes its sorted place
        // between Bore and O.D. Four entries in all show that the key was not split in two.
        EXPECT_EQ(listed, (QStringList{"Bore ---- Lathe", "Len X,8 ---- Turning", "O.D. ---- Grinding",
                                       "Thread ---- Tapping"}));
    });
}

TEST_F(PartInfoSheet, ASingleSidedSpecificationShowsUnilateralOnTheOtherSide)
{
    struct Case {
        int unilateral;
        QString usl, lsl;
    };
    // With 1 the upper limit is shown as a number and the lower as the word; with 2 it is the
    // other way round. Both limits keep their values in the document, so the word comes from
    // m_Unilateral and not from a missing number. The target is shown in both cases.
    for (const Case& c : {Case{1, " 10.025", "Unilateral"}, Case{2, "Unilateral", "  9.975"}}) {
        m_Doc.m_Unilateral = c.unilateral;
        Show([&](PropertySheet& s) {
            EXPECT_EQ(Box(&s, General::kUslId), c.usl);
            EXPECT_EQ(Box(&s, General::kTargetId), " 10.000");
            EXPECT_EQ(Box(&s, General::kLslId), c.lsl);
        });
    }
}

TEST_F(PartInfoSheet, ACharacteristicWithoutItsTableShowsMinusOneSubgroups)
{
    // No table of this name was added to the Part file, so counting its subgroups fails. The error
    // is answered by the script, and the sheet still opens with -1 as the count and the name as
    // given.
    m_Doc.m_CurrentChar = "Gone ---- Nowhere";
    m_Prompts.Answer(IDOK);
    Show([&](PropertySheet& s) {
        EXPECT_EQ(Line(&s, General::kSubgroupLineId), "Number of Subgroups: -1");
        EXPECT_EQ(Line(&s, General::kNameLineId), "Name: 'Gone ---- Nowhere'");
    });
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error counting the total number of subgroups");
}

// Every box shows its whole text at the default font: the path of a Part
// file in a deep folder widens the sheet instead of being cut.
TEST_F(PartInfoSheet, EveryBoxShowsItsWholeText)
{
    const QString deep = Path("Quality Records/Line 4 Grinding");
    ASSERT_TRUE(QDir().mkpath(deep));
    // The copy has the same contents as P1.MDB, so the two rounds differ in the length of the path
    // alone.
    ASSERT_TRUE(QFile::copy(Path("P1.MDB"), deep + "/SAMPLE-100.MDB"));
    for (const QString& path : {Path("P1"), deep + "/SAMPLE-100"}) {
        m_Doc.m_PartFilePath = path;
        Show([&](PropertySheet& s) {
            QCoreApplication::processEvents(); // the sheet takes the size its page asks for
            EXPECT_EQ(Box(&s, General::kFileNameId), path);
            for (int id : {General::kFileNameId, General::kDescriptionId, General::kCustomerNameId,
                           General::kCustomerCodeId, General::kRevisionId, General::kCreationDateId, General::kUslId,
                           General::kTargetId, General::kLslId}) {
                const auto* box = Control<QLineEdit>(&s, id);
                EXPECT_TRUE(testing_support::ShowsWholeText(box, box->text())) << box->text().toStdString();
            }
            // Widening has its bound: a sheet wider than the screen could pass the checks on the
            // boxes and still be partly out of view.
            EXPECT_LE(s.frameGeometry().width(), s.screen()->availableGeometry().width());
        });
    }
}

TEST_F(PartInfoSheet, TheSheetHasNoOkButtonAndItsFocusIsOnClose)
{
    Show([&](PropertySheet& s) {
        // The OK button still exists in the sheet and is merely hidden, so it can be asked for
        // here.
        EXPECT_FALSE(s.OkButton()->isVisible());
        EXPECT_EQ(s.CancelButton()->text(), "Close");
        // With the focus on Close, Enter closes the sheet, as the next test relies on.
        EXPECT_EQ(s.focusWidget(), s.CancelButton());
        QStringList titles;
        for (int i = 0; i < s.PageCount(); ++i)
            titles << s.GetPage(i)->Title();
        // This order makes Gage Info page 1, the index the Ctrl+Tab test expects.
        EXPECT_EQ(titles, (QStringList{"General Info", "Gage Info"}));
    });
}

// Ctrl+Tab turns to the Gage Info page from the Close button it starts on;
// Enter there closes the sheet and never opens the ports.
TEST_F(PartInfoSheet, CtrlTabTurnsToTheGagePageWhereEnterClosesTheSheet)
{
    ScriptedModals modals;
    // -1 is no page index, so the check after the sheet fails if the handler never ran.
    int page = -1;
    int closedWith = -1;
    modals.Then([&](QDialog& d) {
        auto& sheet = static_cast<PropertySheet&>(d);
        EXPECT_EQ(d.focusWidget(), sheet.CancelButton());
        // The keys go to the window, not to a chosen widget, so the focus decides what they reach;
        // the dialog is made the active window first.
        QApplication::setActiveWindow(&d);
        testing_support::PressWindowKey(d.windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        page = sheet.GetActiveIndex();
        testing_support::PressWindowKey(d.windowHandle(), Qt::Key_Return, {});
        // The result is read from the dialog and no button is pressed here, so a cancel result has
        // to come from the Enter key.
        closedWith = d.result();
        return closedWith;
    });
    ShowPartInformation(m_Doc);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(closedWith, kIdCancel);
    // A port that cannot be opened raises a message, so an empty list is a further sign that Enter
    // did not reach the page's open button.
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

} // namespace
