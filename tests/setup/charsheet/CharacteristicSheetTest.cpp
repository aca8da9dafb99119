// The characteristic sheet with its Required Info, Formats and Misc. Options
// pages as a user works them: what OK allows, what the pages refuse with
// which boxes, and the values they leave in the page records.
#include "platform/dialogs/PartFileDialog.h"
#include "platform/ui/SpinButton.h"
#include "setup/charsheet/CNewCharStartupPage.h"
#include "tests/setup/charsheet/SheetFixture.h"
#include "tests/support/WindowSystemKeys.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace charsheet_test;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;
using testing_support::ScriptedPrompts;
using Required = CNewCharRequiredPage;

namespace {

// One text serves all three tolerance types, even those that use only one of the limits.
const QString kSpecText = "The USL must be greater than the Target and\nthe Target must be greater than the LSL";
// The name and the dept/process each have their own text, so a test can tell which field was
// refused and in what order. The texts are compared whole, including the space before the line
// break.
const QString kCharText = "You entered an invalid character in the Characteristic.\nYou are not allowed to use:    ` ' ! : [ ] | \n"
                          "or include four dashes (----) in a row.";
const QString kDeptText = "You entered an invalid character in the Dept / Process.\nYou are not allowed to use:    ` ' ! : [ ] | \n"
                          "or include four dashes (----) in a row.";

// Reads the eight format edits in the order scale, specs, calcs, samples, each left before right.
// Edits and their arrows alternate in the numbering, hence the step of 2: i = 3 reads kFirstEditId
// + 6, the right side of specs. The callers turn to the Formats page first.
QStringList FormatTexts(const QWidget* sheet)
{
    QStringList texts;
    for (int i = 0; i < 8; ++i)
        texts << Edit(sheet, CNewCharFormatPage::kFirstEditId + 2 * i)->text();
    return texts;
}

TEST_F(CharacteristicSheet, AllDoneFollowsTheRequiredFields)
{
    Run([](CQDZPropertySheet& s) {
        QPushButton* ok = s.OkButton();
        EXPECT_EQ(ok->text(), "All Done (Save)");
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(s.CancelButton()->text(), "Cancel");
        FillValid(s);
        EXPECT_TRUE(ok->isEnabled());
        // m_OKEnabled goes along with the button, 1 while it is on and 0 while it is off, so both
        // are checked.
        EXPECT_EQ(s.m_OKEnabled, 1);
        // A size of 0 counts as not filled in, just like an empty one. A size that is too large,
        // such as 100, leaves the button on and is refused only when OK is pressed.
        for (const char* size : {"", "0"}) {
            Type(&s, Required::kSubgroupSizeId, size);
            EXPECT_FALSE(ok->isEnabled()) << size;
        }
        // The size is put back first, so that the empty LSL alone is what turns the button off.
        Type(&s, Required::kSubgroupSizeId, "5");
        Type(&s, Required::kLslId, "");
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(s.m_OKEnabled, 0);
        // Attribute data need only the two names.
        Button(&s, Required::kAttributeId)->click();
        // The LSL is still empty from above, so with these two cleared only the target and the
        // names remain filled in.
        Type(&s, Required::kUslId, "");
        Type(&s, Required::kSubgroupSizeId, "");
        EXPECT_TRUE(ok->isEnabled());
        Type(&s, Required::kDeptProcessId, "");
        EXPECT_FALSE(ok->isEnabled());
        return PressAndResult(s, kIdCancel);
    });
}

// One row of the specification table: the tolerance button to press, the three limits as typed,
// and whether the page may then be left.
struct SpecCase {
    int toleranceButton;
    const char* usl;
    const char* target;
    const char* lsl;
    bool passes;
};

TEST_F(CharacteristicSheet, SpecificationsAreCheckedByToleranceType)
{
    // Equal values pass for each type. A limit counts only if the type uses it: for upper spec
    // only, 10/5/99 passes although 99 is above the target, while 4/5/0 fails because 4 is below
    // 5. For lower spec only, 0/5/7 fails because 7 is above 5, and the USL of 0 plays no part.
    const SpecCase cases[] = {
        {Required::kBilateralId, "5", "5", "5", true},     {Required::kUpperSpecOnlyId, "5", "5", "5", true},
        {Required::kLowerSpecOnlyId, "5", "5", "5", true}, {Required::kBilateralId, "10", "5", "6", false},
        {Required::kUpperSpecOnlyId, "10", "5", "99", true}, {Required::kUpperSpecOnlyId, "4", "5", "0", false},
        {Required::kLowerSpecOnlyId, "0", "5", "7", false}, {Required::kLowerSpecOnlyId, "0", "5", "3", true},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(c.toleranceButton).arg(c.usl, c.target, c.lsl).toStdString());
        // Each case has its own prompts, so the count of boxes starts from zero and no answer
        // carries over to the next case.
        ScriptedPrompts prompts;
        if (!c.passes)
            prompts.Answer(IDOK);
        Run([&c](CQDZPropertySheet& s) {
            FillValid(s);
            Button(&s, c.toleranceButton)->click();
            Type(&s, Required::kUslId, c.usl);
            Type(&s, Required::kTargetId, c.target);
            Type(&s, Required::kLslId, c.lsl);
            // SetActivePage returns false when the current page refuses to be left, so its result
            // is the outcome of the check.
            EXPECT_EQ(s.SetActivePage(kOptionalPage), c.passes);
            return PressAndResult(s, kIdCancel);
        });
        ASSERT_EQ(prompts.Shown().size(), c.passes ? 0 : 1);
        if (!c.passes) {
            EXPECT_EQ(prompts.Shown()[0].text, kSpecText);
            EXPECT_EQ(prompts.Shown()[0].caption, "Invalid Specifications...");
            EXPECT_EQ(prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
        }
    }
}

TEST_F(CharacteristicSheet, ToleranceButtonsEnableTheirLimits)
{
    Run([](CQDZPropertySheet& s) {
        // Reads the three edits afresh on each call, in the order USL, Target, LSL. The target
        // stays on throughout, since each type compares against it.
        const auto limits = [&s] {
            return QList<bool>{Enabled(&s, Required::kUslId), Enabled(&s, Required::kTargetId),
                               Enabled(&s, Required::kLslId)};
        };
        // The parentheses around the list are needed: braces do not shield commas from the
        // preprocessor, which would split it into several macro arguments.
        EXPECT_EQ(limits(), (QList<bool>{true, true, true}));
        Button(&s, Required::kUpperSpecOnlyId)->click();
        EXPECT_EQ(limits(), (QList<bool>{true, true, false}));
        Button(&s, Required::kLowerSpecOnlyId)->click();
        EXPECT_EQ(limits(), (QList<bool>{false, true, true}));
        return PressAndResult(s, kIdCancel);
    });
}

TEST_F(CharacteristicSheet, InvalidNamesAndSpecificationsShowTheirBoxesInOrderAndThePageStays)
{
    // A single press of OK brings three boxes, since the page goes on checking after the first
    // fault. Each box needs its own answer.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        // Three faults at once: brackets in the name, four dashes in the dept/process, and an LSL
        // of 6, which is above the target from FillValid. The point at the end is no fault but is
        // extended.
        Type(&s, Required::kCharNameId, "Bore[1]");
        Type(&s, Required::kDeptProcessId, "Grind----ing.");
        Type(&s, Required::kLslId, "6");
        PressButton(&s, kIdOk);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(s.GetActiveIndex(), 0);
        // The point at the end got its "_" and the page shows it.
        EXPECT_EQ(Edit(&s, Required::kDeptProcessId)->text(), "Grind----ing._");
        return PressAndResult(s, kIdCancel);
    });
    ASSERT_EQ(m_Prompts.Shown().size(), 3);
    // The specifications are checked before the names, and the characteristic before the
    // dept/process.
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{kSpecText, kCharText, kDeptText}));
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Invalid characters entered...");
    EXPECT_EQ(m_Prompts.Shown()[2].caption, "Invalid characters entered...");
}

// "|" would become "/" in the description row's key but not in the table's
// name, so the characteristic could not be opened: it is refused.
TEST_F(CharacteristicSheet, AVerticalBarInANameIsRefusedAndThePageStays)
{
    // Both fields hold the bar and each gets its own box, so two answers are queued.
    m_Prompts.Answer({IDOK, IDOK});
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        Type(&s, Required::kCharNameId, "Bore|1");
        Type(&s, Required::kDeptProcessId, "a|b");
        PressButton(&s, kIdOk);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(s.GetActiveIndex(), 0);
        return PressAndResult(s, kIdCancel);
    });
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{kCharText, kDeptText}));
}

// A name holding a control character could not be seen or typed again and
// would split the lines of the station files and layouts it is written to:
// typed or pasted, it is refused in a box naming the character, and the
// page stays.
TEST_F(CharacteristicSheet, ANameHoldingAControlCharacterIsRefusedTypedOrPasted)
{
    // The null, U+0085 and U+2028 are added as QChar: a null inside a plain literal would end the
    // text there, and the other two lie outside ASCII, where a single char would not stand for
    // them.
    const struct {
        QString text;
        const char* code;
    } cases[] = {{"Len\nX,8", "U+000A"},          {"Len\rX", "U+000D"},
                 {"Len\tX", "U+0009"},            {"Len\x1b[31mRED", "U+001B"},
                 {QString("Len") + QChar(0) + "X", "U+0000"}, {QString("Len") + QChar(0x85) + "X", "U+0085"},
                 {QString("Len") + QChar(0x2028) + "X", "U+2028"}, {QString("Len") + QChar(0x7F), "U+007F"}};
    for (const auto& c : cases) {
        for (int field : {Required::kCharNameId, Required::kDeptProcessId}) {
            // Eight texts in two fields, typed and pasted, open 32 sheets. Each differs from a
            // valid sheet in one field only.
            for (bool pasted : {false, true}) {
                SCOPED_TRACE(std::string(c.code) + (pasted ? " pasted" : " typed"));
                // The prompts are shared by all rounds, so they are emptied first; otherwise the
                // count of one box below would fail from the second round on.
                m_Prompts.Clear();
                m_Prompts.Answer({IDOK});
                Run([&](CQDZPropertySheet& s) {
                    FillValid(s);
                    // paste() inserts at the cursor, so the name from FillValid has to go first.
                    Type(&s, field, "");
                    if (pasted) {
                        QGuiApplication::clipboard()->setText(c.text);
                        Edit(&s, field)->paste();
                    } else {
                        Type(&s, field, c.text);
                    }
                    // The edit must keep the character as it came. If it dropped or replaced it,
                    // the name would change without a word and OK would have nothing to refuse.
                    EXPECT_EQ(Edit(&s, field)->text(), c.text);
                    PressButton(&s, kIdOk);
                    EXPECT_TRUE(s.isVisible());
                    return PressAndResult(s, kIdCancel);
                });
                const QString what = field == Required::kCharNameId ? "Characteristic" : "Dept / Process";
                // One box even for the text with U+001B, which also contains "[": the box about
                // the control character comes instead of the one about forbidden characters, not
                // in addition to it.
                ASSERT_EQ(m_Prompts.Shown().size(), 1);
                EXPECT_EQ(m_Prompts.Shown()[0].text,
                          QString("You entered a control character (%1) in the %2.\nLine breaks, tabs and other "
                                  "characters that cannot be seen are not allowed.")
                              .arg(c.code, what));
                EXPECT_EQ(m_Prompts.Shown()[0].caption, "Invalid characters entered...");
            }
        }
    }
}

TEST_F(CharacteristicSheet, ADeptProcessEndingInAPointGetsAnUnderscore)
{
    EXPECT_EQ(Run([](CQDZPropertySheet& s) {
                  FillValid(s);
                  Type(&s, Required::kDeptProcessId, "O.D.");
                  return PressAndResult(s, kIdOk);
              }),
              IDOK);
    // Only a point at the very end matters: "O.D." keeps the one in the middle and becomes
    // "O.D._".
    EXPECT_EQ(m_Required.m_DeptProcess, "O.D._");
    EXPECT_EQ(m_Required.m_CharName, "Bore");
    EXPECT_EQ(m_Required.m_USL, 10.0);
    EXPECT_EQ(m_Required.m_StartupView, "E"); // the new characteristic's "EDIT"
}

// The names count characters, as the table name's column does: a character
// beyond the Basic Multilingual Plane fits as the 25th of the name (20th of
// the dept/process) and goes in whole; one more is refused whole.
TEST_F(CharacteristicSheet, NamesTakeWholeCharactersUpToTheirWidth)
{
    // One character of four UTF-8 bytes, which QString holds as two UTF-16 units. A limit counted
    // in units would refuse it in the last place or cut it in half.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(Run([&](CQDZPropertySheet& s) {
                  FillValid(s);
                  const struct {
                      int id;
                      int width;
                  } names[] = {{Required::kCharNameId, 25}, {Required::kDeptProcessId, 20}};
                  for (const auto& n : names) {
                      QLineEdit* edit = Edit(&s, n.id);
                      edit->clear();
                      // For the name, 24 letters and one such character make 25 characters but 26
                      // units. The second one and the "N" would each be the 26th character and are
                      // left out.
                      edit->insert(QString(n.width - 1, u'N'));
                      edit->insert(smile);
                      edit->insert(smile);
                      edit->insert("N");
                      EXPECT_EQ(edit->text(), QString(n.width - 1, u'N') + smile) << n.id;
                  }
                  return PressAndResult(s, kIdOk);
              }),
              IDOK);
    // No box may appear: a full-width name with such a character is valid when OK checks it, not
    // just while it is typed.
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(m_Required.m_CharName, QString(24, u'N') + smile);
    EXPECT_EQ(m_Required.m_DeptProcess, QString(19, u'N') + smile);
}

// One row of the preset table: the special options, the size in the record, and how the size edit
// then opens. A negative stored size shows without its sign and with the edit off.
struct PresetCase {
    const char* options;
    int storedSize;
    const char* shown;
    bool enabled;
};

TEST_F(CharacteristicSheet, SgSizePresetsOnlyANewCharacteristicsSizeFrom1To25)
{
    // 12 lies within 1 to 25 and replaces the stored 5. 30 and 0 lie outside, so the 5 stays,
    // although 30 could be typed by hand. With -5 stored the size is fixed, and even a valid
    // preset is ignored.
    const PresetCase cases[] = {
        {"SGSIZE=12, MEDIAN=1", 5, "12", true},
        {"SGSIZE=30", 5, "5", true},
        {"sgsize=0", 5, "5", true},
        {"SGSIZE=12", -5, "5", false},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.options);
        m_SpecialOptions = c.options;
        // Set anew for each case before the sheet is built, so nothing from the previous sheet
        // carries over.
        m_Required.m_SubgroupSize = c.storedSize;
        Run([&c](CQDZPropertySheet& s) {
            EXPECT_EQ(Edit(&s, Required::kSubgroupSizeId)->text(), c.shown);
            EXPECT_EQ(Enabled(&s, Required::kSubgroupSizeId), c.enabled);
            return PressAndResult(s, kIdCancel);
        });
    }
}

TEST_F(CharacteristicSheet, ASizeOutOfRangeIsRefusedWithTheFocusOnTheSize)
{
    m_Prompts.Answer(IDOK);
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        Type(&s, Required::kSubgroupSizeId, "100");
        PressButton(&s, kIdOk);
        EXPECT_TRUE(s.isVisible());
        // The focus goes to the refused size, so the user can correct it at once.
        EXPECT_EQ(s.focusWidget(), Edit(&s, Required::kSubgroupSizeId));
        return PressAndResult(s, kIdCancel);
    });
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Please enter an integer between 1 and 99."});
}

TEST_F(CharacteristicSheet, SwitchingToVariableReplacesAnAttributeViewBySubgroupEntry)
{
    Run([](CQDZPropertySheet& s) {
        Button(&s, Required::kAttributeId)->click();
        EXPECT_EQ(Control<QLabel>(&s, Required::kSizeLabelId)->text(),
                  "Maximum no. of NC Descriptions in any given Subgroup:");
        EXPECT_TRUE(Enabled(&s, Required::kAttFileId));
        // This view is offered for attribute data only, so the switch back to variable data must
        // not leave it selected.
        Button(&s, Required::kFirstViewId + 4)->click(); // "P"
        Button(&s, Required::kVariableId)->click();
        EXPECT_FALSE(Button(&s, Required::kFirstViewId + 4)->isChecked());
        EXPECT_TRUE(Button(&s, Required::kFirstViewId + 3)->isChecked()); // "Subgroup Entry"
        EXPECT_FALSE(Enabled(&s, Required::kFirstViewId + 4));
        EXPECT_FALSE(Enabled(&s, Required::kAttFileId));
        FillValid(s);
        EXPECT_TRUE(s.SetActivePage(kFormatsPage));
        // Sample decimals of 3 in the last place show that the sheet is back to variable data here
        // as well.
        EXPECT_EQ(FormatTexts(&s), (QStringList{"2", "3", "2", "3", "2", "4", "2", "3"}));
        return PressAndResult(s, kIdCancel);
    });
    // "E" is how Subgroup Entry is stored; the "P" chosen for a moment leaves no trace.
    EXPECT_EQ(m_Required.m_StartupView, "E");
}

TEST_F(CharacteristicSheet, AStoredViewWithSubgroupEntryComesBackUnchanged)
{
    // The text has two parts, a view and the added subgroup entry. Both must be read into their
    // controls and put together again in the same form.
    m_Required.m_StartupView = "H,SG";
    Run([](CQDZPropertySheet& s) {
        EXPECT_TRUE(Button(&s, Required::kFirstViewId + 2)->isChecked()); // "Histogram"
        EXPECT_TRUE(Button(&s, Required::kSgEntryId)->isChecked());
        FillValid(s);
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Required.m_StartupView, "H,SG");
}

TEST_F(CharacteristicSheet, EditModeFixesTheNamesAndTheDataType)
{
    m_Required.m_CharName = "Bore";
    m_Required.m_DeptProcess = "Grinding";
    // Data type 1 is attribute data, which is why the "P" view is on and selected below.
    m_Required.m_DataType = 1;
    m_Required.m_StartupView = "P";
    Run([](CQDZPropertySheet& s) {
        for (int id : {Required::kCharNameId, Required::kDeptProcessId, Required::kVariableId, Required::kAttributeId,
                       Required::kCloneId})
            EXPECT_FALSE(Enabled(&s, id)) << id;
        EXPECT_TRUE(Enabled(&s, Required::kFirstViewId + 4));
        EXPECT_TRUE(Button(&s, Required::kFirstViewId + 4)->isChecked());
        // On without typing anything: the names come from the record, and attribute data need
        // nothing else.
        EXPECT_TRUE(s.OkButton()->isEnabled());
        return PressAndResult(s, kIdCancel);
    }, "Edit characteristic: 'Bore ---- Grinding'");
}

// A characteristic stored with a control character in its name by an
// earlier build is edited as any other: its names are fixed here, and OK
// takes the edit without a box about them.
TEST_F(CharacteristicSheet, EditingACharacteristicStoredWithAControlCharacterTakesOk)
{
    m_Required.m_CharName = "Len\nX,8";
    m_Required.m_DeptProcess = QString("Grind") + QChar(0x2028);
    const int result = Run([](CQDZPropertySheet& s) {
        // Variable data need their limits before All Done turns on. The names cannot be typed
        // here, so these are the only edits.
        Type(&s, Required::kUslId, "10");
        Type(&s, Required::kTargetId, "5");
        Type(&s, Required::kLslId, "0");
        // The title shows a space where the stored names have the line break and U+2028, while the
        // names themselves stay as they are.
        return PressAndResult(s, kIdOk);
    }, "Edit characteristic: 'Len X,8 ---- Grind '");
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    // OK must not clean the name either: it comes back with its line break.
    EXPECT_EQ(m_Required.m_CharName, "Len\nX,8");
}

TEST_F(CharacteristicSheet, FormatsOfANewCharacteristicAndOfOneStoredWithout)
{
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        s.SetActivePage(kFormatsPage);
        EXPECT_EQ(FormatTexts(&s), (QStringList{"2", "3", "2", "3", "2", "4", "2", "3"}));
        return PressAndResult(s, kIdCancel);
    });
    // Eight zeros stand for a characteristic stored without formats. The page then shows the usual
    // values instead of zeros.
    m_Format = {0, 0, 0, 0, 0, 0, 0, 0};
    Run([this](CQDZPropertySheet& s) {
        FillValid(s);
        s.SetActivePage(kFormatsPage);
        // The sample decimals are the ones the Required Info page set for variable data.
        EXPECT_EQ(FormatTexts(&s), (QStringList{"2", "3", "2", "3", "2", "4", "2", "3"}));
        return PressAndResult(s, kIdOk);
    });
    // OK writes the values shown into the record, so the zeros are gone afterwards.
    EXPECT_EQ(m_Format.m_FMTcalcs_Right, 4);
    EXPECT_EQ(m_Format.m_FMTsamps_Left, 2);
}

// Differs from the zero case of a new characteristic in the last value alone: when editing, the
// sample decimals stay 0 instead of becoming 3.
TEST_F(CharacteristicSheet, StoredZeroFormatsOfAnEditedCharacteristicOpenAs23And24And20)
{
    m_Format = {0, 0, 0, 0, 0, 0, 0, 0};
    m_Required.m_CharName = "Bore";
    m_Required.m_DeptProcess = "Grinding";
    m_Required.m_SubgroupSize = -5;
    Run([](CQDZPropertySheet& s) {
        s.SetActivePage(kFormatsPage);
        EXPECT_EQ(FormatTexts(&s), (QStringList{"2", "3", "2", "3", "2", "4", "2", "0"}));
        return PressAndResult(s, kIdOk);
    }, "Edit characteristic: 'Bore ---- Grinding'");
    const CNewCharFormat expected = {2, 3, 2, 3, 2, 4, 2, 0};
    // std::tie compares the eight fields as one tuple, so the record needs no comparison operator
    // of its own.
    EXPECT_EQ(std::tie(m_Format.m_FMTscale_Left, m_Format.m_FMTscale_Right, m_Format.m_FMTspecs_Left,
                       m_Format.m_FMTspecs_Right, m_Format.m_FMTcalcs_Left, m_Format.m_FMTcalcs_Right,
                       m_Format.m_FMTsamps_Left, m_Format.m_FMTsamps_Right),
              std::tie(expected.m_FMTscale_Left, expected.m_FMTscale_Right, expected.m_FMTspecs_Left,
                       expected.m_FMTspecs_Right, expected.m_FMTcalcs_Left, expected.m_FMTcalcs_Right,
                       expected.m_FMTsamps_Left, expected.m_FMTsamps_Right));
}

TEST_F(CharacteristicSheet, AFormatEditTakesAnyIntegerButItsArrowsStayWithin0To9)
{
    m_Prompts.Answer(IDOK);
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        s.SetActivePage(kFormatsPage);
        QLineEdit* scaleLeft = Edit(&s, CNewCharFormatPage::kFirstEditId);
        // The arrows of an edit carry the number right after it.
        auto* arrows = Control<SpinButton>(&s, CNewCharFormatPage::kFirstEditId + 1);
        // 9 is the top of the arrows' range, so a step up leaves it there.
        scaleLeft->setText("9");
        arrows->Step(1);
        EXPECT_EQ(scaleLeft->text(), "9");
        scaleLeft->setText("x");
        // Text that is not an integer keeps the user on the page and brings the one box expected
        // below.
        EXPECT_FALSE(s.SetActivePage(kMiscPage));
        // 12 is beyond the arrows' range but typed by hand, so OK takes it and the record keeps
        // it.
        scaleLeft->setText("12");
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Please enter an integer."});
    EXPECT_EQ(m_Format.m_FMTscale_Left, 12);
}

TEST_F(CharacteristicSheet, MiscOptionsGiveTheirSpare2Text)
{
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        s.SetActivePage(kMiscPage);
        EXPECT_FALSE(Enabled(&s, CNewCharStartupPage::kFirstPopupId + 6));
        Button(&s, CNewCharStartupPage::kFirstShowId + 3)->click();  // Median
        Button(&s, CNewCharStartupPage::kFirstPopupId + 4)->click(); // pop-up Range
        return PressAndResult(s, kIdOk);
    });
    // Compared whole, so a flag at the wrong position fails the test just as a missing one does.
    EXPECT_EQ(m_Misc.Spare2Text(), "**00000010010000xxxxxxxxxx,0050,0080,0300,0200");
}

TEST_F(CharacteristicSheet, ASheetThatOnlyShowsHasItsFocusOnClose)
{
    // Built by hand instead of through Run, because the OK button and the Cancel caption must be
    // set before DoModal shows the sheet.
    CQDZPropertySheet sheet("View Information about this Part");
    sheet.AddPage(new CNewCharStartupPage(m_Misc));
    sheet.m_ShowOK = 0;
    sheet.m_CancelCaption = "Close";
    m_Modals.Then([](QDialog& d) {
        // The sheet is the only dialog this test opens, so the cast holds.
        auto& s = static_cast<CQDZPropertySheet&>(d);
        EXPECT_FALSE(s.OkButton()->isVisible());
        EXPECT_EQ(s.CancelButton()->text(), "Close");
        // With OK hidden, the focus must land on the one button left.
        EXPECT_EQ(d.focusWidget(), s.CancelButton());
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(CharacteristicSheet, TheAttributeFileChooserTakesOnlyAFileThatExists)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("BENT.ATT");
    // An empty file is enough, since the chooser only asks whether the file exists.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    m_Prompts.Answer(IDOK);
    Run([&](CQDZPropertySheet& s) {
        Button(&s, Required::kAttributeId)->click();
        FillValid(s);
        // The missing file comes first, so the edit is still without a path when the refusal is
        // checked. Only that round uses the queued answer.
        for (const QString& chosen : {dir.filePath("MISSING.ATT"), existing}) {
            // Queued before the click below, which opens the dialog and returns once it is closed.
            m_Modals.Then([chosen](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Select the Attribute Desc. File for Subgroup data entry");
                Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText(chosen);
                return PressAndResult(d, kIdOk);
            });
            Button(&s, Required::kBrowseAttFileId)->click();
            if (chosen == existing)
                EXPECT_EQ(Edit(&s, Required::kAttFileId)->text(), existing);
            else
                EXPECT_NE(Edit(&s, Required::kAttFileId)->text(), chosen);
        }
        return PressAndResult(s, kIdOk);
    });
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Sorry, unable to find the .ATT File '" + dir.filePath("MISSING.ATT") + "'.\n\nPlease choose a different file.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");
    EXPECT_EQ(m_Required.m_AttFile, existing);
}

// The sheet starts on the characteristic's name; after the tabs Tab goes to
// the page's fields before All Done and Cancel; Ctrl+Tab and Ctrl+Shift+Tab
// turn the pages from anywhere, onto the page's first field.
TEST_F(CharacteristicSheet, TheKeyboardStartsOnTheNameAndCtrlTabTurnsPagesFromAnywhere)
{
    Run([](CQDZPropertySheet& s) {
        EXPECT_EQ(s.focusWidget(), Edit(&s, Required::kCharNameId));
        // Follows the focus chain from the tab bar as the Tab key would, passing over widgets that
        // are hidden, disabled or not reached by Tab. The loop moves on before it tests, so the
        // tab bar itself is never the result.
        QWidget* next = s.findChild<QTabBar*>();
        do
            next = next->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled());
        EXPECT_TRUE(s.GetActivePage()->isAncestorOf(next)) << next->objectName().toStdString();

        // Ctrl+Tab leaves the page like any other page turn, so its fields must be valid first.
        FillValid(s);
        QApplication::setActiveWindow(&s);
        // Cancel lies outside the pages, which makes this the test of "from anywhere".
        s.CancelButton()->setFocus();
        // The key goes to the window rather than to a widget, so it takes the way a real key press
        // does and the sheet can catch it whatever has the focus.
        testing_support::PressWindowKey(s.windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(s.GetActiveIndex(), kOptionalPage);
        EXPECT_TRUE(s.GetActivePage()->isAncestorOf(s.focusWidget()));
        // Qt reports Tab with Shift held as Key_Backtab, so the way back needs that key and not
        // Key_Tab.
        testing_support::PressWindowKey(s.windowHandle(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(s.GetActiveIndex(), kRequiredPage);
        EXPECT_EQ(s.focusWidget(), Edit(&s, Required::kCharNameId));
        return PressAndResult(s, kIdCancel);
    });
}

} // namespace
