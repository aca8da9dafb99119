#include "platform/db/JournalName.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::db {
namespace {

constexpr std::string_view kJournalEnding = "-journal";
// The limit of nearly every Linux file system, where the folder gives none.
constexpr long kUsualNameMax = 255;

// The nearest folder of `path` that exists, whose file system sets the limit.
fs::path ExistingFolder(const std::string& path)
{
    fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    while (!folder.empty() && !fs::is_directory(folder, ec))
        folder = folder.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

} // namespace

std::size_t LongestDatabaseName(const std::string& path)
{
    long nameMax = ::pathconf(ExistingFolder(path).c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = kUsualNameMax;
    return std::size_t(nameMax) - kJournalEnding.size();
}

bool JournalNameFits(const std::string& path)
{
    return fs::path(path).filename().native().size() <= LongestDatabaseName(path);
}

} // namespace platform::db
