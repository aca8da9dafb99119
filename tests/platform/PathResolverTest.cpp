#include "platform/os/PathResolver.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::ResolvePath;

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("quorin-paths-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Data" / "Line 3");
        std::ofstream(root / "GLOBAL$$.QDZ") << "x";
        std::ofstream(root / "Data" / "Line 3" / "Part1.mdb") << "x";
    }
    void TearDown() override { fs::remove_all(root); }
    std::string R(const std::string& rel) const { return (root / rel).string(); }
    fs::path root;
};

TEST_F(PathResolverTest, FindsFilesWhateverTheirCase)
{
    struct Case {
        std::string given;
        std::string expected;
    } cases[] = {
        {R("GLOBAL$$.QDZ"), R("GLOBAL$$.QDZ")},                       // exists as is
        {R("Global$$.qdz"), R("GLOBAL$$.QDZ")},                       // case differs
        {R("DATA/line 3/PART1.MDB"), R("Data/Line 3/Part1.mdb")},     // every component
        {root.string() + "\\Data\\Line 3\\part1.MDB", R("Data/Line 3/Part1.mdb")},  // backslashes
        {R("data/Missing.txt"), R("Data/Missing.txt")},               // new file beside old ones
        {R("NoSuch/Dir/x.txt"), R("NoSuch/Dir/x.txt")},               // nothing matches: as given
        {R("data/"), R("Data/")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(c.given), c.expected) << c.given;
}

TEST_F(PathResolverTest, ExistenceFollowsTheResolver)
{
    EXPECT_TRUE(platform::PathExists(R("global$$.qdz")));
    EXPECT_FALSE(platform::PathExists(R("global$$.mdb")));
}

TEST_F(PathResolverTest, RelativePathsResolveInTheCurrentFolder)
{
    fs::path old = fs::current_path();
    fs::current_path(root);
    EXPECT_EQ(ResolvePath("global$$.qdz"), "GLOBAL$$.QDZ");
    EXPECT_EQ(ResolvePath("data\\LINE 3"), "Data/Line 3");
    fs::current_path(old);
}

// Names that differ only in case are different files: the name as given
// when it exists; a case-blind match only when it is the one match. Among
// several nothing is guessed, the extension's case neither.
TEST_F(PathResolverTest, NamesThatDifferOnlyInCaseAreNeverTakenForEachOther)
{
    fs::create_directories(root / "parts");
    fs::create_directories(root / "PARTS");
    std::ofstream(root / "parts" / "part.mdb") << "lower";
    std::ofstream(root / "parts" / "PART.MDB") << "upper";
    std::ofstream(root / "PARTS" / "Only.mdb") << "x";
    struct Case {
        std::string given;
        std::string expected;
    } cases[] = {
        {R("parts/part.mdb"), R("parts/part.mdb")},
        {R("parts/PART.MDB"), R("parts/PART.MDB")},
        {R("parts/Part.Mdb"), R("parts/Part.Mdb")},       // two matches: neither
        {R("parts/part.MDB"), R("parts/part.MDB")},       // two matches, however spelt before the extension
        {R("parts/PART.mdb"), R("parts/PART.mdb")},
        {R("PARTS/only.MDB"), R("PARTS/Only.mdb")},       // one match
        {R("Parts/only.mdb"), R("Parts/only.mdb")},       // two folders match: neither
        {R("parts/"), R("parts/")},
        {R("PARTS/"), R("PARTS/")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(c.given), c.expected) << c.given;
    EXPECT_FALSE(platform::PathExists(R("parts/Part.mdb")));
    EXPECT_EQ(platform::CaseBlindMatches(R("parts/Part.Mdb")),
              (std::vector<std::string>{R("parts/PART.MDB"), R("parts/part.mdb")}));
    EXPECT_EQ(platform::CaseBlindMatches(R("PARTS/ONLY.MDB")), std::vector<std::string>{R("PARTS/Only.mdb")});
    EXPECT_TRUE(platform::CaseBlindMatches(R("parts/other.mdb")).empty());
}

// A name that is not UTF-8 (Latin-1 from an older system) is found by its
// Latin-1 text; a UTF-8 file of the same text is still itself.
TEST_F(PathResolverTest, ANameInLatin1IsFoundByItsText)
{
    EXPECT_EQ(platform::NameText("lat\xe9n.MDB"), "lat\u00e9n.MDB");
    EXPECT_EQ(platform::NameText("lat\u00e9n.MDB"), "lat\u00e9n.MDB");
    EXPECT_EQ(platform::NameText("\xc0\x80.MDB"), "\u00c0\u0080.MDB"); // an overlong form is no UTF-8
    std::ofstream(root / "lat\xe9n.MDB") << "latin";
    EXPECT_EQ(ResolvePath(R("lat\u00e9n.MDB")), R("lat\xe9n.MDB"));
    EXPECT_EQ(ResolvePath(R("LAT\u00e9N.mdb")), R("lat\xe9n.MDB"));
    std::ofstream(root / "lat\u00e9n.MDB") << "utf-8";
    EXPECT_EQ(ResolvePath(R("lat\u00e9n.MDB")), R("lat\u00e9n.MDB"));
}

// The program upper-cases names by the Unicode tables: each such name finds
// its file again, whatever letters it holds.
TEST_F(PathResolverTest, NamesUpperCasedByTheProgramFindTheirFiles)
{
    for (const char* name : {"br\u00fbl\u00e9.MDB", "stra\u00dfe.MDB", "\u0434\u0430\u043d\u043d\u044b\u0435.MDB"})
        std::ofstream(root / name) << "x";
    struct Case {
        std::string given;
        std::string expected;
    } cases[] = {
        {R("BR\u00dbL\u00c9.MDB"), R("br\u00fbl\u00e9.MDB")},
        {R("STRASSE.MDB"), R("stra\u00dfe.MDB")},
        {R("\u0414\u0410\u041d\u041d\u042b\u0415.mdb"), R("\u0434\u0430\u043d\u043d\u044b\u0435.MDB")},
        {R("BRULE.MDB"), R("BRULE.MDB")}, // an accent is no letter case
        {R("Strasse.mdb"), R("stra\u00dfe.MDB")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(c.given), c.expected) << c.given;
}

// A file about to be written is the name given, in its folder as found: a
// file whose name differs in letter case is never written over.
TEST_F(PathResolverTest, AWriteGoesToTheNameAsGiven)
{
    std::ofstream(root / "keepme.pdf") << "x";
    EXPECT_EQ(platform::WritePath(R("data/line 3/KEEPME.PDF")), R("Data/Line 3/KEEPME.PDF"));
    EXPECT_EQ(platform::WritePath(R("KEEPME.PDF")), R("KEEPME.PDF"));
    EXPECT_EQ(platform::WritePath(R("keepme.pdf")), R("keepme.pdf"));
    EXPECT_EQ(platform::WritePath(root.string() + "\\DATA\\new.pdf"), R("Data/new.pdf"));
}

// Two names are one file when they lead to the same file on disk.
TEST_F(PathResolverTest, TwoNamesAreOneFileOnlyWhenTheyLeadToIt)
{
    std::ofstream(root / "Case.MDB") << "23";
    std::ofstream(root / "CASE.MDB") << "25";
    fs::create_symlink(root / "Case.MDB", root / "link.MDB");
    fs::path old = fs::current_path();
    fs::current_path(root / "Data");
    struct Case {
        std::string a, b;
        bool same;
    } cases[] = {
        {R("Case.MDB"), R("CASE.MDB"), false},
        {R("Case.MDB"), R("Case.MDB"), true},
        {R("Case.MDB"), R("link.MDB"), true},
        {R("Case.MDB"), "../Case.MDB", true},
        {R("Data/../CASE.MDB"), R("CASE.MDB"), true},
        {R("data/line 3/part1.mdb"), R("Data/Line 3/Part1.mdb"), true}, // the one file of that name
        {R("gone.MDB"), R("Gone.MDB"), false},                            // no file: the names as given
        {R("gone.MDB"), "../gone.MDB", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SameFile(c.a, c.b), c.same) << c.a << " | " << c.b;
    fs::current_path(old);
}
