/*
 * Finds files on a case-sensitive disk from paths whose separators or letter case may differ.
 * ResolvePath rebuilds a path from left to right, and each component is looked up by MatchEntry in
 * the folder found so far. Names are compared after NameText has made both sides UTF-8, so the
 * byte encoding on disk does not matter. The other lookups build on ResolvePath and differ in how
 * they treat the last name. No state is kept between calls: each answer reflects the disk at that
 * moment.
 */
#include "platform/os/PathResolver.h"

#include "platform/text/CaseFold.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Strict UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > s.size())
            return false;
        // Keeps the payload bits of the lead byte: for length 2 the mask is 0x1F, for 3 it is
        // 0x0F, for 4 it is 0x07.
        char32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, the smallest code that needs that many bytes. C0 AF decodes to 0x2F,
        // below 0x80, so it is refused as overlong.
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return text::EqualFolded(NameText(a), NameText(b)); }

// The entries of `folder` whose names match `name` case-blind.
std::vector<std::string> Matches(const fs::path& folder, std::string_view name)
{
    std::vector<std::string> found;
    std::error_code ec;
    // A folder that cannot be opened gives no matches, and an error midway ends the loop with
    // those found so far.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, name))
            found.push_back(std::move(entry));
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// The name as given when it exists; else the one entry of `folder` whose
// name matches `name` case-blind; else (none, or several to choose from)
// `name`.
std::string MatchEntry(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    // An exact name wins even when other entries match it case-blind.
    if (fs::exists(folder / name, ec))
        return name;
    std::vector<std::string> found = Matches(folder, name);
    return found.size() == 1 ? found.front() : name;
}

} // namespace

std::string NameText(std::string_view name)
{
    if (IsUtf8(name))
        return std::string(name);
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // Each high byte becomes two: 0xE9 gives 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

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
    // Besides saving the walk, this keeps an existing path's spelling untouched.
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
            // Directory listings leave out "." and "..", so these are passed on without a lookup.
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
    // Joining components loses a trailing slash. WritePath appends a file name straight to this
    // result, so the slash must come back.
    if (normal.size() > 1 && normal.back() == '/' && out.back() != '/')
        out += '/';
    return out;
}

std::vector<std::string> CaseBlindMatches(std::string_view path)
{
    const std::string normal = NormalizeSeparators(path);
    const std::size_t slash = normal.rfind('/');
    if (slash == std::string::npos)
        return Matches(fs::path(), normal);
    const fs::path folder = ResolvePath(normal.substr(0, slash + 1));
    std::vector<std::string> found = Matches(folder, normal.substr(slash + 1));
    for (std::string& name : found)
        name = (folder / name).string();
    return found;
}

bool PathExists(std::string_view path)
{
    std::error_code ec;
    return fs::exists(ResolvePath(path), ec);
}

std::string WritePath(std::string_view path)
{
    const std::string normal = NormalizeSeparators(path);
    const std::size_t slash = normal.rfind('/');
    // A bare name needs no folder lookup; a path ending in a slash has no file name to preserve,
    // so all of it is resolved.
    if (slash == std::string::npos || slash + 1 == normal.size())
        return slash == std::string::npos ? normal : ResolvePath(normal);
    return ResolvePath(normal.substr(0, slash + 1)) + normal.substr(slash + 1);
}

bool SameFile(std::string_view a, std::string_view b)
{
    const fs::path first = ResolvePath(a);
    const fs::path second = ResolvePath(b);
    std::error_code ec;
    // Comparing the files themselves also catches two names joined by a link.
    if (fs::exists(first, ec) && fs::exists(second, ec))
        return fs::equivalent(first, second, ec);
    const auto whole = [](const fs::path& p) {
        std::error_code error;
        const fs::path absolute = fs::absolute(p, error);
        const fs::path canonical = fs::weakly_canonical(absolute, error);
        return error ? absolute.lexically_normal() : canonical;
    };
    return whole(first) == whole(second);
}

} // namespace platform
