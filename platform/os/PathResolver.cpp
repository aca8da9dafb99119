#include "platform/os/PathResolver.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x))
                   == std::tolower(static_cast<unsigned char>(y));
           });
}

// The name as given when it exists; else the one entry of `folder` whose
// name matches `name` case-blind; else (no match, or several that differ
// only in case) `name`.
std::string MatchEntry(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    if (fs::exists(folder / name, ec))
        return name;
    std::string found;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (!EqualNoCase(entry, name))
            continue;
        if (!found.empty())
            return name;
        found = std::move(entry);
    }
    return found.empty() ? name : found;
}

} // namespace

std::string NormalizeSeparators(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string ResolvePath(std::string_view path)
{
    std::string normal = NormalizeSeparators(path);
    std::error_code ec;
    if (normal.empty() || fs::exists(normal, ec))
        return normal;

    fs::path resolved;
    std::size_t pos = 0;
    if (normal.front() == '/') {
        resolved = "/";
        pos = 1;
    }
    bool first = true;
    while (pos <= normal.size()) {
        std::size_t slash = normal.find('/', pos);
        std::string part = normal.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!part.empty()) {
            if (part == "." || part == "..")
                resolved /= part;
            else
                resolved /= MatchEntry(first && resolved.empty() ? fs::path() : resolved, part);
            first = false;
        }
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    std::string out = resolved.string();
    if (normal.size() > 1 && normal.back() == '/' && out.back() != '/')
        out += '/';
    return out;
}

bool PathExists(std::string_view path)
{
    std::error_code ec;
    return fs::exists(ResolvePath(path), ec);
}

} // namespace platform
