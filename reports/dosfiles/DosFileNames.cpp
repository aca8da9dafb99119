/*
 * Finds the header files of the older DOS program and derives from their names the file number and
 * the matching data file, and from part numbers the names of Part files. Comparisons work on
 * upper-cased copies, while returned paths keep the folder as it was written. The functions share
 * no state and can be called in any order.
 */
#include "reports/dosfiles/DosFileNames.h"

#include "document/options/OptionKeywords.h"
#include "platform/os/PathResolver.h"
#include "reports/dosfiles/DosText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

std::string_view NameOf(std::string_view path)
{
    const std::size_t sep = LastSeparator(path);
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

} // namespace

bool IsDosHeaderName(std::string_view name)
{
    const std::string upper = options::UpperCased(name);
    return upper.starts_with("HEADR") && upper.find('.') == std::string::npos && upper != "HEADR201";
}

std::vector<std::string> FindDosHeaderFiles(std::string_view folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    const std::string resolved = platform::ResolvePath(folder.empty() ? "." : folder);
    // An error on opening the folder or on a later step ends the loop without an exception; the
    // names found up to then are still returned.
    for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (IsDosHeaderName(name) && it->is_regular_file(typeError))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = options::UpperCased(a), ub = options::UpperCased(b);
        // Names that differ only in case compare equal when upper-cased, so the plain comparison
        // decides between them and keeps the order fixed.
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

int DosFileNumber(std::string_view headerPath)
{
    const std::string_view name = NameOf(headerPath);
    // Four characters hold the longest number, and the letters before a shorter one show how many
    // to skip: HEADR7 gives "ADR7" and 7, HEADR12 gives "DR12" and 12, HEADR123 gives "R123" and
    // 123, HEADR1234 gives "1234" as it is.
    const std::string tail = options::UpperCased(name.substr(name.size() - std::min<std::size_t>(4, name.size())));
    std::size_t skip = 0;
    if (tail.starts_with("R"))
        skip = 1;
    else if (tail.starts_with("D"))
        skip = 2;
    else if (tail.starts_with("A"))
        skip = 3;
    // The limit matters for very short names: a tail of "D" would ask to skip 2 of 1 characters,
    // and substr throws beyond the end.
    return DosInteger(std::string_view(tail).substr(std::min(skip, tail.size())));
}

int MaxDosFileNumber(const options::OptionText& specialOptions)
{
    return specialOptions.Has(options::keywords::kDosConvert9999) ? 9999 : 200;
}

std::string DosPartNumber(std::string_view partNumber)
{
    // Trimming comes before the replacement, so " A/B " becomes "A_B". Only a number that is blank
    // after trimming gets the substitute name; one made of "*" alone becomes "_".
    std::string name(DosTrim(partNumber));
    constexpr std::string_view kNotInFileNames = "*?/\\><\",:;|";
    std::replace_if(
        name.begin(), name.end(), [&](char c) { return kNotInFileNames.find(c) != std::string_view::npos; }, '_');
    return name.empty() ? "Unknown Part Number" : name;
}

std::string DosPartFileName(std::string_view partNumber)
{
    std::string name = DosPartNumber(partNumber);
    // A name that begins with "." would be hidden from listings.
    if (name.starts_with('.'))
        name.front() = '_';
    return name;
}

std::optional<std::string> DosDataFilePath(std::string_view headerPath)
{
    const std::size_t sep = LastSeparator(headerPath);
    if (sep == std::string_view::npos)
        return std::nullopt;
    // The last 'R' of the whole path is sought, so it may lie in a folder's name; one before the
    // last separator does not count as the header's.
    const std::size_t r = headerPath.find_last_of("Rr");
    if (r == std::string_view::npos || r < sep)
        return std::nullopt;
    // The header's own folder as it is written; only the name is upper-cased.
    const std::string given = std::string(headerPath.substr(0, sep + 1)) + "DATA" + options::UpperCased(headerPath.substr(r + 1));
    std::error_code ec;
    // Separators are converted only for this test; the path is returned as it was written.
    if (std::filesystem::exists(platform::NormalizeSeparators(given), ec))
        return given;
    const std::vector<std::string> matches = platform::CaseBlindMatches(given);
    // A single match is taken as the pair. With none or several the upper-cased name is returned,
    // so a returned path does not prove that the file exists.
    return matches.size() == 1 ? matches.front() : given;
}
