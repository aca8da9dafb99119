// The check of a typed sample: what the field shows, what is kept, and the
// boxes that ask about or refuse an unreasonable value.
#include "entry/formula/KeyboardSampleCheck.h"

#include "document/QuorinDoc.h"
#include "tests/support/GageRecordingApp.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

using formula::KeyboardSampleCheck;
using formula::KeyboardSampleResult;
using formula::KeyboardSampleSettings;
using formula::UnreasonableAnswer;
using Step = KeyboardSampleResult::Step;

const QString kCaption = "Unreasonable Sample Value ...";
// Both kinds of box begin with this text. It ends in the typed 12, so a test that compares with it
// has to type exactly "12".
const QString kUnreasonable12 = "The Sample Value that was just entered on\n\nthe Keyboard was UNREASONABLE based on\n\n"
                                "user-defined MIN and MAX values. \n\n\n     Value Entered:  12";

// Each test puts a formula into m_Doc through Check, reads the outcome, and may pass it to Ask on
// a second checker. Boxes are answered from m_Prompts, so answers have to be queued before Ask is
// called.
class KeyboardSampleCheckTest : public ::testing::Test {
protected:
    // With m_ApplyToKeyboard at 1 the formula and its bounds take effect. The format pads to five
    // characters, which is why 7.5 is expected as " 7.50" with a leading space but 50.8 as "50.80"
    // without one.
    KeyboardSampleCheckTest()
    {
        m_Doc.m_ApplyToKeyboard = 1;
        m_Doc.m_FmtSamps = "%5.2f";
        m_Texts = {"10/25/2004", "08:00:00", "1.5", "4.5", ""};
    }

    // The formula has to be in the document before Checker() runs, because the settings are taken
    // from the document there. Passing accepted as true says that the text has already been
    // through the check.
    KeyboardSampleResult Check(const QString& formula, const QString& text, bool accepted = false)
    {
        m_Doc.m_MathFormula = formula;
        return Checker().Check(text, accepted);
    }

    // A new checker is built at each call, so a later Ask works with the formula that the last
    // Check left in m_Doc.
    KeyboardSampleCheck Checker() { return KeyboardSampleCheck(KeyboardSampleSettings::Of(m_Doc), m_Operands); }

    testing_support::ScriptedPrompts m_Prompts;
    GageRecordingApp m_App;
    CQuorinDoc m_Doc;
    QStringList m_Texts;
    // The lambda uses a field's place in the name list as its index into m_Texts, so both lists
    // need the same order and length. It reads at the time of the call, which lets a test change a
    // field between two checks.
    formula::FormOperands m_Operands{{"Date", "Time", "Sample 1", "Sample 2", "Sample 3"},
                                     [this](int i) { return m_Texts[i]; },
                                     [] { return QList<const CQuorinDoc*>(); }};
};

TEST_F(KeyboardSampleCheckTest, FormulaTransformsOnceAndFormats)
{
    KeyboardSampleResult r = Check("*25.4", "2");
    EXPECT_EQ(r.step, Step::Checked);
    EXPECT_EQ(r.result, "50.80");
    EXPECT_EQ(r.shown, "50.80");
    EXPECT_TRUE(r.reasonable);
    EXPECT_TRUE(r.applied);

    // Leaving the accepted field again only reformats it.
    r = Check("*25.4", "50.8", true);
    // Running the formula a second time would give 50.8 * 25.4 = 1290.32.
    EXPECT_EQ(r.shown, "50.80");
    EXPECT_FALSE(r.applied);
}

TEST_F(KeyboardSampleCheckTest, BracketedFieldIsTheFormsFieldAsTypedNow)
{
    // "Sample 2" is found whatever its capitals, and its text is m_Texts[3]: 3 + 4.5 = 7.5.
    EXPECT_EQ(Check("+[SAMPLE 2]", "3").result, " 7.50");
    // An emptied field counts as zero, so the typed 3 comes back unchanged.
    m_Texts[3] = "";
    EXPECT_EQ(Check("+[SAMPLE 2]", "3").result, " 3.00");
}

TEST_F(KeyboardSampleCheckTest, WithoutApplyToKeyboardOnlyFormats)
{
    m_Doc.m_ApplyToKeyboard = 0;
    // If the formula ran, 12 would become 24 and lie outside 0 to 10. With the setting off neither
    // the multiplication nor the bounds apply.
    const KeyboardSampleResult r = Check("*2 MIN=0 MAX=10", "12");
    EXPECT_TRUE(r.reasonable);
    EXPECT_EQ(r.shown, "12.00");
}

TEST_F(KeyboardSampleCheckTest, EmptyPrefixAndMarkedTexts)
{
    // The prefix is text that the field may hold before anything is typed, so a field holding just
    // the prefix counts as empty.
    m_Doc.m_KBSamplePrefix = "0.0";
    KeyboardSampleResult r = Check("*2", "");
    EXPECT_EQ(r.step, Step::Empty);
    EXPECT_TRUE(r.clearAccepted);
    EXPECT_EQ(r.shown, "");

    // Unlike the blank field above, a field with only the prefix keeps its accepted mark and its
    // text; only the result is empty.
    r = Check("*2", "0.0", true);
    EXPECT_EQ(r.step, Step::Empty);
    EXPECT_FALSE(r.clearAccepted);
    EXPECT_EQ(r.shown, "0.0");
    EXPECT_EQ(r.result, "");

    // Digits after the prefix make it a number again: 0.012 * 2 = 0.024, shown with two places.
    r = Check("*2", "0.012");
    EXPECT_EQ(r.result, " 0.02");

    // A text that already carries the "(U)" mark is left as it is and not read as a number.
    EXPECT_EQ(Check("*2", "(U) 12.00").step, Step::Untouched);
}

TEST_F(KeyboardSampleCheckTest, UnreasonableWithoutPopupIsDroppedSilently)
{
    // 12 lies above MAX. The mark goes only into the shown text, so result still holds the plain
    // formatted number.
    const KeyboardSampleResult r = Check("MIN=0 MAX=10", "12");
    EXPECT_FALSE(r.reasonable);
    EXPECT_EQ(r.result, "12.00");
    EXPECT_EQ(r.shown, "(U) 12.00");
    EXPECT_EQ(Checker().Ask(r), UnreasonableAnswer::NoPopup);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(KeyboardSampleCheckTest, PopupDenyRefusesWithANotice)
{
    const KeyboardSampleResult r = Check("MIN=0 MAX=10 POPUP=DENY", "12");
    m_Prompts.Answer(platform::IDOK);
    EXPECT_EQ(Checker().Ask(r), UnreasonableAnswer::Ignore);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    const platform::PromptRecord& box = m_Prompts.Shown()[0];
    EXPECT_EQ(box.text, kUnreasonable12 + "\n\n\nThis Sample Value will be IGNORED.");
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_EQ(box.flags, platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TASKMODAL);
}

TEST_F(KeyboardSampleCheckTest, PopupWarnAsksAndWinsOverDeny)
{
    // DENY stands first in the formula, yet the box asks: the order of the two words does not
    // matter.
    const KeyboardSampleResult r = Check("MIN=0 MAX=10 POPUP=DENY POPUP=WARN", "12");
    // One answer for each of the two Ask calls below, which take the same result and differ only
    // in the button pressed.
    m_Prompts.Answer({platform::IDYES, platform::IDNO});
    EXPECT_EQ(Checker().Ask(r), UnreasonableAnswer::UseAnyway);
    EXPECT_EQ(Checker().Ask(r), UnreasonableAnswer::Ignore);
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    const platform::PromptRecord& box = m_Prompts.Shown()[0];
    EXPECT_EQ(box.text, kUnreasonable12 + "\n\n\nDo you want to USE this Sample Value anyway?");
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_EQ(box.flags, platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TASKMODAL);
}

TEST_F(KeyboardSampleCheckTest, MessageShowsTheFormulaResultWhenApplied)
{
    // 12 * 2 = 24 exceeds 5. The bound is held against the formula's result, while the box names
    // the typed 12 first and adds the result on a line of its own.
    const KeyboardSampleResult r = Check("*2 MAX=5 POPUP=DENY", "12");
    EXPECT_EQ(r.shown, "(U) 24.00");
    m_Prompts.Answer(platform::IDOK);
    Checker().Ask(r);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              kUnreasonable12 + "\n\n   Formula Result:  24.00\n\n\nThis Sample Value will be IGNORED.");
}

TEST_F(KeyboardSampleCheckTest, ValueThatIsNoNumberIsOnlyRefused)
{
    // A division by a zero operand, and a typed number beyond the doubles.
    for (const auto& [formula, typed] : {std::pair{"/0 POPUP=WARN", "5"}, std::pair{"POPUP=WARN", "1e999"}}) {
        // Only the "/0" row needs its formula run. The other row turns it off, which shows that
        // 1e999, too large for a double, is refused even when the formula is not applied.
        m_Doc.m_ApplyToKeyboard = QString(formula).startsWith('/') ? 1 : 0;
        const KeyboardSampleResult r = Check(formula, typed);
        EXPECT_FALSE(r.reasonable) << formula;
        EXPECT_FALSE(r.finite) << formula;
        // The boxes of the previous pass have to go, or the count of one below would fail on the
        // second pass.
        m_Prompts.Clear();
        // POPUP=WARN would normally ask Yes or No. A value that is not finite gets the notice with
        // OK instead, so there is no way to use it anyway.
        m_Prompts.Answer(platform::IDOK);
        EXPECT_EQ(Checker().Ask(r), UnreasonableAnswer::Ignore) << formula;
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_TRUE(m_Prompts.Shown()[0].text.endsWith("This Sample Value will be IGNORED.")) << formula;
    }
}

TEST_F(KeyboardSampleCheckTest, TaggedOperandIsTheLastTaggedDocumentsSample)
{
    CQuorinDoc first;
    first.m_MathFormula = "#PABC";
    first.m_LastSampleText = "10.00";
    CQuorinDoc second;
    second.m_MathFormula = "min=0 #pabc";
    second.m_LastSampleText = " 12.50";
    CQuorinDoc other;
    other.m_MathFormula = "#PXYZ";
    other.m_LastSampleText = "99";
    formula::FormOperands operands({}, {}, [&] { return QList<const CQuorinDoc*>{&first, &second, &other}; });
    // Two documents carry this tag, one in small letters and after a bound; the later one in the
    // list wins, and the space before its 12.50 does no harm.
    EXPECT_DOUBLE_EQ(operands.TaggedSample("ABC"), 12.5);
    EXPECT_DOUBLE_EQ(operands.TaggedSample("XYZ"), 99);
    // A tag that no document carries gives 0 and not an error.
    EXPECT_DOUBLE_EQ(operands.TaggedSample("QQQ"), 0);
}

} // namespace
