#pragma once
// What another user of a shared folder plants beside a database file: the
// hot journal of a station killed in the middle of a change, ending in the
// record by which a journal names the list of a multi-file transaction. The
// engine's own file layer, rolling such a journal back, deletes the file
// that record names.
#include "tests/support/WritingStation.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// Leaves the hot journal of a station killed after it had spilled a large
// change into `database`.
inline bool KillStationWhileChanging(const std::string& database)
{
    WritingStation station(database, 2, LargeBatch(), 60);
    return station.Ready();
}

// The journal's record naming `name` as the multi-file transaction's list.
inline std::string SuperJournalRecord(const std::string& name)
{
    const auto bigEndian = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    std::uint32_t sum = 0;
    for (char c : name)
        sum += std::uint32_t(c);
    static const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    return bigEndian(0) + name + bigEndian(std::uint32_t(name.size())) + bigEndian(sum)
           + std::string(reinterpret_cast<const char*>(magic), 8);
}

// Plants beside `database` the hot journal a killed station left in a copy
// of it, naming `named`; the database itself is left as it was.
inline bool PlantJournalNaming(const std::string& database, const std::string& named)
{
    namespace fs = std::filesystem;
    const std::string spare = database + ".spare";
    std::error_code error;
    fs::copy_file(database, spare, fs::copy_options::overwrite_existing, error);
    if (error || !KillStationWhileChanging(spare))
        return false;
    std::string journal;
    {
        std::ifstream in(spare + "-journal", std::ios::binary);
        journal.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(spare, error);
    fs::remove(spare + "-journal", error);
    std::ofstream out(database + "-journal", std::ios::binary);
    out << journal << SuperJournalRecord(named);
    return !journal.empty() && out.good();
}

} // namespace testing_support
