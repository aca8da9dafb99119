/*
 * Feeds tables of literal UTF-8 texts to the folding, comparing and matching functions and checks
 * each result against a fixed one. Both wildcard tests pass LikeCase rows to JetLike, and the
 * comparison tests look at the sign or at zero. The rest checks case conversion and that lengths
 * and positions count characters, not bytes. The tests share no state, so they can run in any
 * order.
 */
#include "platform/db/TextFold.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

struct LikeCase {
    const char* text;
    const char* pattern;
    bool match;
};

TEST(TextFoldTest, LikeWithTheEngineWildcards)
{
    // A star may have to give back what it took: "a*b?" fits "abcbd" only when the star takes
    // "bc", leaving "b" and "d". "a*a*a*a" needs four letters and "aaa" has three. A set without
    // its closing bracket matches nothing.
    const LikeCase cases[] = {
        {"Abel", "Ab*", true},        {"abel", "AB*", true},         {"Ann", "Ab*", false},
        {"Abel", "*", true},          {"", "*", true},               {"", "?", false},
        {"Abel", "?bel", true},       {"Abel", "A?l", false},        {"Sample 12", "Sample ##", true},
        {"Sample 1x", "Sample ##", false}, {"b", "[a-c]", true},     {"d", "[a-c]", false},
        {"d", "[!a-c]", true},        {"*", "[*]", true},            {"x*y", "x[*]y", true},
        {"Ärger", "ä*", true},        {"O\u00B7D\u00B7", "O?D?", true}, {"abc", "a*c*", true},
        {"abcbd", "a*b?", true},      {"aaa", "a*a*a*a", false},     {"abc", "[a", false},
        {"10/25/2004", "10/*/2004", true}, {"10/25/2004", "#/*", false}, {"10/25/2004", "##/*", true},
    };
    for (const LikeCase& c : cases) EXPECT_EQ(JetLike(c.text, c.pattern), c.match) << c.text << " LIKE " << c.pattern;
}

TEST(TextFoldTest, CaseBlindAcrossAlphabets)
{
    EXPECT_EQ(CompareCaseBlind("MÜLLER", "müller"), 0);
    EXPECT_EQ(CompareCaseBlind("ŁÓDŹ", "łódź"), 0);
    EXPECT_EQ(CompareCaseBlind("ΣΙΓΜΑ", "σιγμα"), 0);
    EXPECT_EQ(CompareCaseBlind("ПРИВЕТ", "привет"), 0);
    // Only the sign of the result counts; a text that continues past the other's end is the
    // greater one.
    EXPECT_LT(CompareCaseBlind("abc", "ABD"), 0);
    EXPECT_GT(CompareCaseBlind("abcd", "ABC"), 0);
    EXPECT_EQ(ToUpperText("o\u00B7d\u00B7 ---- grinding ÿ"), "O\u00B7D\u00B7 ---- GRINDING Ÿ");
    EXPECT_EQ(ToLowerText("ÀÉÎ"), "àéî");
    // A byte that starts no valid character stands for itself.
    EXPECT_EQ(CompareCaseBlind("a\xFF", "A\xFF"), 0);
    // Four characters in six bytes, as each middle dot takes two in UTF-8.
    EXPECT_EQ(CharCount("O\u00B7D\u00B7"), 4u);
    // Start and length are in characters too: skipping one character here skips two bytes. A start
    // past the end gives an empty text.
    EXPECT_EQ(CharSlice("\u00B7abc\u00B7", 1, 3), "abc");
    EXPECT_EQ(CharSlice("abc", 5, 2), "");
}

// One folding for names and text criteria: letters whose capitals are
// longer or of another form meet every spelling the engine may be given.
TEST(TextFoldTest, FullCaseFoldingMeetsEverySpelling)
{
    // The sharp s folds to "ss", the micro sign and the Greek mu to one letter, and the final
    // sigma to the ordinary one, so the two sides may differ in length and still be equal.
    const std::pair<const char*, const char*> same[] = {
        {"Maß ---- Drehen", "MASS ---- DREHEN"}, {"Weiß", "weiss"},       {"Mü 5µm", "MÜ 5ΜM"},
        {"5µm", "5μm"},                          {"ΣΟΦΟΣ", "σοφος"},      {"Διάμετρος", "ΔΙΆΜΕΤΡΟΣ"},
        {"Đường kính", "ĐƯỜNG KÍNH"},            {"Kılıç", "KıLıÇ"},      {"ﬁle", "FILE"},
        {"Größe ---- Prüfung", "GRÖSSE ---- PRÜFUNG"},
    };
    for (const auto& [a, b] : same) EXPECT_EQ(CompareCaseBlind(a, b), 0) << a << " / " << b;
    // Dotless ı is a letter of its own: its capital I folds to i.
    EXPECT_NE(CompareCaseBlind("Kılıç", "KILIÇ"), 0);
    EXPECT_GT(CompareCaseBlind("Masse", "Maß"), 0);  // "mass" begins "masse"
    // The folded texts are "massb" and "massa", so the fifth letter decides.
    EXPECT_GT(CompareCaseBlind("Maßb", "MASSA"), 0);
}

TEST(TextFoldTest, LikeFoldsTheTextAndThePatternAlike)
{
    const LikeCase cases[] = {
        {"Weiß", "WEISS", true},     {"Weiß", "weiss*", true},     {"WEISS", "*ß", true},
        {"Mü 5µm", "*5μm", true},    {"σοφος", "ΣΟΦ?Σ", true},     {"Διάμετρος", "διάμ*", true},
        {"Đường", "đ*ng", true},     {"Kılıç", "KI*", false},
        // "?", "#" and a set take one character of the text, however long its folding.
        {"Weiß", "Wei?", true},      {"Straße", "Stra?e", true},   {"Weiß", "Wei??", false},
        {"ﬁle", "?le", true},        {"Weiß", "Wei[ß]", true},     {"Weis", "Wei[ß]", false},
        {"Weiß", "Wei[!ß]", false},  {"Weiz", "Wei[!ß]", true},    {"MASS", "MA[ß]", false},
        {"5µm", "#μm", true},        {"Maße 5", "Ma?e #", true},
    };
    for (const LikeCase& c : cases) EXPECT_EQ(JetLike(c.text, c.pattern), c.match) << c.text << " LIKE " << c.pattern;
}

} // namespace
