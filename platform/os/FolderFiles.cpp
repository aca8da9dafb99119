/*
 * Walks a folder without throwing: one that cannot be opened gives an empty list, and an error on
 * the way ends the list with the names read so far.
 */
#include "platform/os/FolderFiles.h"

#include "platform/os/PathResolver.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

QStringList FileNamesIn(const QString& folder)
{
    const fs::path root = ResolvePath(folder.toStdString());
    QStringList names;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string bytes = it->path().filename().string();
        // Kept apart from ec, so that an entry whose status cannot be read is skipped without
        // ending the walk.
        std::error_code statusError;
        if (!it->is_regular_file(statusError))
            continue;
        const std::string text = NameText(bytes);
        const bool leadsBack = text == bytes || ResolvePath((root / text).string()) == (root / bytes).string();
        names << (leadsBack ? QString::fromStdString(text) : QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    }
    return names;
}

} // namespace platform
