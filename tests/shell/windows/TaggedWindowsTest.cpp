// The main frame walks the documents of its windows from the active one, as
// a typed sample's formula reads the tagged samples of other windows.
#include "entry/formula/KeyboardSampleCheck.h"
#include "tests/shell/windows/WindowsFixture.h"

namespace {

class TaggedWindowsTest : public WindowsFixture {};

TEST_F(TaggedWindowsTest, WalksTheWindowsFromTheActiveOne)
{
    CQuorinDoc* older = NewDoc();
    older->m_MathFormula = "#PABC";
    older->m_LastSampleText = "1";
    CQuorinDoc* newer = NewDoc();
    newer->m_MathFormula = "#PABC";
    newer->m_LastSampleText = "2";
    ASSERT_TRUE(OpenChart(older));
    ASSERT_TRUE(OpenChart(newer));

    EXPECT_EQ(TheMainFrame()->DocumentsFromActive(), (QList<const CQuorinDoc*>{newer, older}));
    formula::FormOperands operands({}, {}, [] { return TheMainFrame()->DocumentsFromActive(); });
    EXPECT_DOUBLE_EQ(operands.TaggedSample("ABC"), 1);
}

} // namespace
