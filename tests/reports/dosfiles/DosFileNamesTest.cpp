// Names of the DOS files: which are headers, their numbers and data files.
#include "DosFixtures.h"

#include "reports/dosfiles/DosFileNames.h"
#include "reports/dosfiles/DosText.h"

#include <algorithm>

namespace {

TEST(DosFileNamesTest, HeaderNames)
{
    // What follows the prefix need not be a number. HEADR2010 passes because only the exact name
    // HEADR201 is excluded, not names that begin with it.
    for (const char* name : {"HEADR5", "headr5", "HEADR0005", "HeadR12", "HEADR2010", "HEADRX"})
        EXPECT_TRUE(IsDosHeaderName(name)) << name;
    for (const char* name : {"HEADR5.BAK", "HEADR201", "headr201", "HEAD5", "DATA5", "HEADR.", "XHEADR5"})
        EXPECT_FALSE(IsDosHeaderName(name)) << name;
}

TEST(DosFileNamesTest, FileNumbers)
{
    // Leading zeros are dropped, and a name without digits after the prefix gives 0. Folders with
    // either kind of slash are skipped, so digits in a folder name do not count.
    const std::vector<std::pair<const char*, int>> cases = {
        {"HEADR7", 7},      {"HEADR12", 12},        {"HEADR123", 123},          {"HEADR1234", 1234},
        {"HEADR0005", 5},   {"HEADRX", 0},          {"headr12", 12},            {"C:\\DOS\\HEADR250", 250},
        {"/data/dos/headr7", 7}, {"HEADR", 0},     {"HEADR9999", 9999},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(DosFileNumber(name), number) << name;
}

TEST(DosFileNamesTest, HighestFileNumberFollowsTheSpecialOptions)
{
    // Without the keyword the limit is 200. The keyword is found in lower case and behind another
    // option.
    EXPECT_EQ(MaxDosFileNumber(options::OptionText("")), 200);
    EXPECT_EQ(MaxDosFileNumber(options::OptionText("TREE2, dosconvert=9999, ")), 9999);
}

TEST(DosFileNamesTest, DataFilePaths)
{
    // The digits are carried over as text: HEADR0005 becomes DATA0005, although its file number is
    // 5.
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"C:\\Dos\\headr12", "C:\\Dos\\DATA12"},       // the folder as written, the name upper-cased
        {"C:\\DOS\\HEADR0005", "C:\\DOS\\DATA0005"},
        {"/srv/dos/headr7", "/srv/dos/DATA7"},
        {"HEADR12", std::nullopt},              // no folder
        {"C:\\DRIVER\\HEAD12", std::nullopt},   // its only 'R' lies in the folder
    };
    for (const auto& [header, data] : cases)
        EXPECT_EQ(DosDataFilePath(header), data) << header;
}

TEST(DosFileNamesTest, DataFileOpensThoughItsPathIsUpperCased)
{
    dostest::DosFolder folder;
    // The file is written in lower case while the derived path ends in "DATA12". On a file system
    // that respects case, opening succeeds only if the name is matched without regard to it.
    folder.Write("data12", dostest::DosRecordBytes({{0, "3/7"}}));
    const std::optional<std::string> data = DosDataFilePath(folder.Path() + "/headr12");
    ASSERT_TRUE(data.has_value());
    dostest::RecordedBoxes boxes;
    CFieldFile file(boxes);
    ASSERT_TRUE(file.OpenWithMessage(*data));
    std::string record;
    ASSERT_TRUE(file.ReadField(record, kDosRecordBytes));
    // The date comes back with its padding, "3/7" filled with blanks to five characters, so
    // callers must trim it themselves.
    EXPECT_EQ(DosRecord(record).DateText(), "3/7  ");
}

TEST(DosFileNamesTest, FolderScanKeepsPlainHeaderFilesOnly)
{
    dostest::DosFolder folder;
    // The contents are no header at all, which shows that the scan judges by name and file type
    // without reading.
    for (const char* name : {"HEADR1", "headr2", "HEADR201", "HEADR3.BAK", "DATA1", "Readme"})
        folder.Write(name, "x");
    // A folder with a valid header name has to be left out too.
    std::filesystem::create_directory(folder.Path() + "/HEADR4");
    EXPECT_EQ(FindDosHeaderFiles(folder.Path()), (std::vector<std::string>{"HEADR1", "headr2"}));
    // A missing folder gives an empty list instead of an exception.
    EXPECT_TRUE(FindDosHeaderFiles(folder.Path() + "/MISSING").empty());
}

TEST(DosFileNamesTest, FolderScanSortsByNameIgnoringCase)
{
    dostest::DosFolder folder;
    // Names are compared character by character, not by number, so HEADR12 comes before HeadR2. A
    // comparison that respected case would have put HEADRB ahead of both HeadR2 and headra.
    for (const char* name : {"headr3", "HEADR12", "HEADR1", "HeadR2", "HEADRB", "headra"})
        folder.Write(name, "x");
    EXPECT_EQ(FindDosHeaderFiles(folder.Path()),
              (std::vector<std::string>{"HEADR1", "HEADR12", "HeadR2", "headr3", "headra", "HEADRB"}));
}

TEST(DosFileNamesTest, PartNumbersAsFileNames)
{
    // Outer blanks are removed before anything else, so a leading dot is found even behind them.
    // Only the first dot is replaced: "..5" becomes "_.5". Bytes of UTF-8 letters pass unchanged.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"PN-100", "PN-100"},
        {"  A/B  ", "A_B"},
        {"a*b?c\\d>e<f\"g,h:i;j|k", "a_b_c_d_e_f_g_h_i_j_k"},
        {"", "Unknown Part Number"},
        {"     ", "Unknown Part Number"},
        {"M\xC3\xBCller 7", "M\xC3\xBCller 7"},
        {".5 INCH PIN", "_5 INCH PIN"},   // never a name that begins with "."
        {"  ..5  ", "_.5"},
    };
    for (const auto& [number, name] : cases)
        EXPECT_EQ(DosPartFileName(number), name) << number;
}

TEST(DosTextTest, Utf8KeptOtherBytesReadAsLatin1)
{
    // Text that is valid UTF-8 stays as it is. Otherwise each high byte becomes a two-byte
    // character: FC turns into C3 BC, and the three bytes of the surrogate turn into six.
    EXPECT_EQ(DosText("PN-1"), "PN-1");
    EXPECT_EQ(DosText("Caf\xC3\xA9"), "Caf\xC3\xA9");
    EXPECT_EQ(DosText("M\xFCller"), "M\xC3\xBCller");       // ü in Latin-1
    EXPECT_EQ(DosText("\xC3"), "\xC3\x83");                  // a cut sequence
    EXPECT_EQ(DosText("\xC0\xAF"), "\xC3\x80\xC2\xAF");      // an overlong '/'
    EXPECT_EQ(DosText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80"); // a surrogate
}

TEST(DosTextTest, Integers)
{
    // Reading stops at the first character that is no digit, so "12,000" gives 12, and text
    // without a leading number gives 0. Values too large for an int are held at its limits instead
    // of wrapping.
    const std::vector<std::pair<const char*, int>> cases = {
        {" 12", 12}, {"12,000", 12}, {"12000", 12000}, {"abc", 0}, {"", 0},
        {"-5", -5},  {"+7x", 7},     {"99999999999999", 2147483647}, {"-99999999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(DosInteger(text), value) << text;
}

} // namespace
