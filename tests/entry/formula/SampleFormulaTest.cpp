// The formula language alone: operators and their operands, functions,
// bounds and pop-up words.
#include "entry/formula/SampleFormula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

using formula::Popup;
using formula::SampleFormula;

// Operands held in maps, so that the formula language can be tested without a form or documents. A
// name or key that is not in its map gives 0, which the rows with an unknown field or tag rely on.
class MapOperands : public formula::FormulaOperands {
public:
    // The transparent comparator lets find take a string_view. With the default one the calls
    // below would not compile, because a string_view does not convert to a string implicitly.
    std::map<std::string, double, std::less<>> fields;
    std::map<std::string, double, std::less<>> tags;
    std::string lastFieldAsked;

    double FieldValue(std::string_view upperName) override
    {
        // Kept before the lookup, so a test can see the name asked for even when no such field
        // exists.
        lastFieldAsked = upperName;
        auto it = fields.find(upperName);
        return it == fields.end() ? 0.0 : it->second;
    }
    double TaggedSample(std::string_view key) override
    {
        auto it = tags.find(key);
        return it == tags.end() ? 0.0 : it->second;
    }
};

// The applied flag tells whether an operation ran, not whether the value changed: "+[NO SUCH
// FIELD]" gives 2 for 2 and still counts as applied.
struct ApplyCase {
    const char* formula;
    double in;
    double out;
    bool applied;
};

class ApplyTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyTest, GivesTheValueAndTheAppliedMark)
{
    const ApplyCase& c = GetParam();
    MapOperands operands;
    // The keys are in capitals because FieldValue is given the name in capitals. "A-2" is there to
    // show that a minus inside brackets is part of the name and not an operator.
    operands.fields = {{"SAMPLE 2", 4.0}, {"A-2", 1.0}};
    operands.tags = {{"ABC", 10.0}};
    const formula::FormulaResult r = SampleFormula(c.formula).Apply(c.in, operands);
    EXPECT_DOUBLE_EQ(r.value, c.out) << c.formula;
    EXPECT_EQ(r.applied, c.applied) << c.formula;
}

// Operations run from left to right: "*2+3" on 4 gives 8 and then 11, "-5@ABS" on 2 gives -3 and
// then 3. The six "@U01" numbers are coefficients of rising powers, so (1,2,0,0,0,0) on 3 is 1 + 2
// * 3 = 7 and a final 1 alone gives 2 to the fifth, 32. With any other number of fields the
// function is skipped and the value stays. An operator without an operand uses 0, so "*" turns 4
// into 0.
INSTANTIATE_TEST_SUITE_P(
    Formulas, ApplyTest,
    ::testing::Values(
        ApplyCase{"*25.4", 2, 50.8, true},
        ApplyCase{"*25.4 MIN=0 MAX=100 POPUP=WARN", 2, 50.8, true},
        ApplyCase{"/2", 7, 3.5, true},
        ApplyCase{"+3", 7, 10, true},
        ApplyCase{"-1.5", 4, 2.5, true},
        ApplyCase{"*2+3", 4, 11, true},
        ApplyCase{"*-2", 3, -6, true},
        ApplyCase{"/-2", 3, -1.5, true},
        ApplyCase{"*2.5e1", 2, 50, true},
        // A signed operand and an exponent's sign are part of the number.
        ApplyCase{"+-2", 5, 3, true},
        ApplyCase{"*1E-5", 200000, 2, true},
        ApplyCase{"+[SAMPLE 2]", 3, 7, true},
        ApplyCase{"+[sample 2]", 3, 7, true},
        ApplyCase{"+[A-2]", 2, 3, true},
        ApplyCase{"+[NO SUCH FIELD]", 2, 2, true},
        ApplyCase{"+{ABC}", 1, 11, true},
        ApplyCase{"-{XYZ}", 1, 1, true},
        ApplyCase{"@ABS", -2, 2, true},
        ApplyCase{"-5@ABS", 2, 3, true},
        ApplyCase{"@U00", 1, 5.125, true},
        ApplyCase{"@U00*2", 1, 5.125, true},
        ApplyCase{"@U01(1,2,0,0,0,0)", 3, 7, true},
        ApplyCase{"@U01(0,0,0,0,0,1)", 2, 32, true},
        ApplyCase{"@U01( 1 , 0 , 1 , 0 , 0 , 0 )", 2, 5, true},
        // Anything after the closing parenthesis makes a seventh field.
        ApplyCase{"@U01(1,2,0,0,0,0) MAX=5", 3, 3, false},
        ApplyCase{"@U01(1,2,0,0,0,0) ", 3, 3, false},
        ApplyCase{"@U01(1,2)", 3, 3, false},
        ApplyCase{"@U01", 3, 3, false},
        // Bounds, pop-up words and tags leave the value alone.
        ApplyCase{"MIN=-5 MAX=1E-5", 4, 4, false},
        ApplyCase{"#PA-1 POPUP=DENY", 4, 4, false},
        ApplyCase{"", 4, 4, false},
        ApplyCase{"*", 4, 0, true}));

TEST(SampleFormulaTest, FieldNameRunsToTheClosingBracket)
{
    MapOperands operands;
    // The name ends at the bracket, so the "*2" behind it is not part of it. Without a closing
    // bracket the name runs to the end of the formula, as the second call shows.
    SampleFormula("+[LOT NO]*2").Apply(1, operands);
    EXPECT_EQ(operands.lastFieldAsked, "LOT NO");
    SampleFormula("+[UNCLOSED").Apply(1, operands);
    EXPECT_EQ(operands.lastFieldAsked, "UNCLOSED");
}

TEST(SampleFormulaTest, DivisionByZeroIsNeverReasonable)
{
    MapOperands operands;
    // The formula has no bounds, so it is the infinite result itself that makes the value
    // unreasonable.
    const SampleFormula f("/0");
    const double v = f.Apply(5, operands).value;
    EXPECT_FALSE(std::isfinite(v));
    EXPECT_FALSE(f.IsReasonable(v));
}

struct BoundCase {
    const char* formula;
    double value;
    bool reasonable;
};

class BoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundTest, ChecksMinAndMax)
{
    const BoundCase& c = GetParam();
    EXPECT_EQ(SampleFormula(c.formula).IsReasonable(c.value), c.reasonable) << c.formula << " " << c.value;
}

// Both bounds are inclusive: 0 and 10 pass for MIN=0 MAX=10. "MAX=" without a number is a bound of
// 0 and not a missing one, so 0.1 fails. Without bounds any finite value passes.
INSTANTIATE_TEST_SUITE_P(
    Bounds, BoundTest,
    ::testing::Values(BoundCase{"MIN=0 MAX=10", 12, false}, BoundCase{"MIN=0 MAX=10", 10, true},
                      BoundCase{"MIN=0 MAX=10", 0, true}, BoundCase{"MIN=0 MAX=10", -0.1, false},
                      BoundCase{"MIN=-5", -5, true}, BoundCase{"MIN=-5", -5.01, false},
                      BoundCase{"max=2.5", 2.6, false}, BoundCase{"MAX=", 0.1, false},
                      BoundCase{"*2", 1e300, true}, BoundCase{"", -1e300, true}));

TEST(SampleFormulaTest, BoundsAreReadFromElevenCharacters)
{
    // Of the fourteen digits the first eleven are read and the rest dropped.
    EXPECT_EQ(SampleFormula("MAX=12345678901234").Max(), 12345678901.0);
    // The comma ends the number, even though it falls within the eleven characters.
    EXPECT_EQ(SampleFormula("MIN=0.5,MAX=7").Min(), 0.5);
    // A missing bound is an empty optional and so differs from a bound of 0.
    EXPECT_FALSE(SampleFormula("*2").Min().has_value());
}

TEST(SampleFormulaTest, PopupWarnWinsOverDeny)
{
    // WARN wins although DENY comes first; the words are also found in small letters.
    EXPECT_EQ(SampleFormula("POPUP=DENY POPUP=WARN").PopupMode(), Popup::Warn);
    EXPECT_EQ(SampleFormula("popup=deny").PopupMode(), Popup::Deny);
    EXPECT_EQ(SampleFormula("MIN=0").PopupMode(), Popup::None);
}

} // namespace
