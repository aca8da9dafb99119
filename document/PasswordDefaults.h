#pragma once
// The Passwords table of GLOBAL$$.QDZ as a new installation has it: the
// password row and 25 numbered functions open to every level. Used by the
// program when it finds the table missing and by the build when it makes the
// shipped GLOBAL$$.QDZ, so both hold the same rows. Free of Qt.
#include <array>
#include <string>
#include <vector>

namespace passwords {

inline constexpr const char* kCreateTable = "CREATE TABLE [Passwords] (Function text(50), Levels text(20))";

// Level-2 and level-3 passwords, joined by a comma in the first row.
inline constexpr const char* kDefaultLevels = "PELTAR,PELTAR2";
inline constexpr const char* kAllLevels = "1,2,3";
inline constexpr int kFunctions = 25;

// [Function] of function `number` (1 to 25): names padded with blanks as
// stored, "4 Edit Part File  ", "11 For Future Use  ".
inline std::string DefaultFunctionName(int number)
{
    static constexpr std::array<const char*, 10> kNamed = {
        "1 View Global Pref", "2 Save Global Pref", "3 Delete Part File", "4 Edit Part File  ",
        "5 Delete Char     ", "6 Edit Char       ", "7 Delete SG       ", "8 Edit SG         ",
        "9 Print           ", "10 Layout Changes ",
    };
    if (number >= 1 && number <= int(kNamed.size()))
        return kNamed[std::size_t(number - 1)];
    return std::to_string(number) + " For Future Use  ";
}

// The INSERT statements of the 26 default rows, password row first.
inline std::vector<std::string> DefaultRowStatements()
{
    auto insert = [](const std::string& function, const std::string& levels) {
        return "INSERT INTO [Passwords] ([Function],[Levels]) VALUES ('" + function + "','" + levels + "')";
    };
    std::vector<std::string> statements{insert("Passwords", kDefaultLevels)};
    for (int number = 1; number <= kFunctions; ++number)
        statements.push_back(insert(DefaultFunctionName(number), kAllLevels));
    return statements;
}

} // namespace passwords
