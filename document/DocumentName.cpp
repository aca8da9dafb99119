/*
 * Finds Part files on disk, and splits and compares the names that documents go by. LookUpPartFile
 * is the centre: it completes the extension, tries the exact name, then searches the folder
 * case-blind, and reports an ambiguity instead of choosing. SplitDocumentName asks it, through
 * IsPartFile, at which comma a path ends, and the comparisons build on both. The answers therefore
 * depend on which files exist at the moment of the call. The last two checks show a box when a
 * name is too long for its journal file.
 */
#include "document/DocumentName.h"

#include "platform/db/JournalName.h"
#include "platform/os/PathResolver.h"
#include "platform/text/CaseFold.h"
#include "platform/ui/Prompt.h"

#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>


namespace {

const QString kExtension = QStringLiteral(".MDB");

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

void ReportSeveralPartFiles(const QString& path, const QStringList& several)
{
    QString list;
    for (const QString& file : several)
        list += QStringLiteral("\t") + file + QStringLiteral("\n");
    platform::MessageBox(QStringLiteral("The name '%1' matches %2 Part Files that differ from it only in letter "
                                        "case:\n\n%3\nNone of them is taken for another: please choose the Part "
                                        "File by its exact name.")
                             .arg(path, QString::number(several.size()), list),
                         QStringLiteral("Several Part Files match"), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace

QString WithPartExtension(const QString& path)
{
    if (path.endsWith(kExtension, Qt::CaseInsensitive) || path.endsWith(QStringLiteral(".QDZ"), Qt::CaseInsensitive))
        return path;
    return path + kExtension;
}

QString DocumentPartPath(const QString& file)
{
    // The comparison is case-sensitive on purpose: "P7.MDB" becomes "P7", while "P7.mdb" stays
    // whole, because adding ".MDB" to "P7" would name another file.
    if (!file.endsWith(kExtension))
        return file;
    const QString stem = file.chopped(kExtension.size());
    // A stem that ends in an extension itself would be taken for the file.
    return WithPartExtension(stem) == stem ? file : stem;
}

PartFileLookup LookUpPartFile(const QString& path)
{
    const QString file = WithPartExtension(path);
    // WritePath: the folder found case-blind, the name exactly as given.
    std::error_code ec;
    // With the error code passed in, a folder that cannot be read counts as "not there" instead of
    // throwing, and the case-blind search gets its turn.
    if (std::filesystem::exists(platform::WritePath(file.toStdString()), ec))
        return {PartFileLookup::Status::Found, file, {}};
    const std::vector<std::string> matches = platform::CaseBlindMatches(file.toStdString());
    if (matches.size() == 1)
        return {PartFileLookup::Status::Found, FromStd(matches.front()), {}};
    // A name without extension that earlier builds stored ("lager" for
    // lager.mdb beside LAGER.MDB) is the one file whose name before its
    // extension is spelt as given, as those builds chose.
    if (file != path) {
        const QString stem = QFileInfo(FromStd(platform::NormalizeSeparators(path.toStdString()))).fileName();
        const auto spelt = [&](const std::string& match) { return QFileInfo(FromStd(match)).completeBaseName() == stem; };
        // Exactly one is required: should "lager.mdb" and "lager.Mdb" both exist, "lager" fits two
        // files and the result stays Several.
        if (std::count_if(matches.begin(), matches.end(), spelt) == 1)
            return {PartFileLookup::Status::Found, FromStd(*std::find_if(matches.begin(), matches.end(), spelt)), {}};
    }
    // In both remaining cases the path is the one asked for, extension added, so callers can still
    // show it or compare by it.
    PartFileLookup lookup{matches.empty() ? PartFileLookup::Status::Missing : PartFileLookup::Status::Several, file, {}};
    for (const std::string& match : matches)
        lookup.several << FromStd(match);
    return lookup;
}

PartFileLookup FindPartFile(const QString& path)
{
    PartFileLookup lookup = LookUpPartFile(path);
    if (lookup.status == PartFileLookup::Status::Several)
        ReportSeveralPartFiles(lookup.path, lookup.several);
    return lookup;
}

bool SamePartFile(const QString& a, const QString& b)
{
    // The status is not looked at: a path that is missing or ambiguous is compared under the name
    // asked for.
    return platform::SameFile(LookUpPartFile(a).path.toStdString(), LookUpPartFile(b).path.toStdString());
}

bool SameName(const QString& a, const QString& b)
{
    return platform::text::EqualFolded(a.toStdString(), b.toStdString());
}

QString FoldedName(const QString& name)
{
    return QString::fromStdString(platform::text::FoldedText(name.toStdString()));
}

bool SameDocument(const QString& a, const QString& b)
{
    const std::optional<DocumentName> first = SplitDocumentName(a);
    const std::optional<DocumentName> second = SplitDocumentName(b);
    if (!first || !second)
        return a == b;
    // The keys are compared first, which spares two more file lookups when they differ.
    return SameName(first->key, second->key) && SamePartFile(first->path, second->path);
}

bool IsPartFile(const QString& path)
{
    // Several counts as existing, so that SplitDocumentName ends the path at the right comma even
    // when the file itself is still ambiguous.
    return !path.isEmpty() && LookUpPartFile(path).status != PartFileLookup::Status::Missing;
}

std::optional<DocumentName> SplitDocumentName(const QString& name)
{
    const qsizetype first = name.indexOf(',');
    if (first < 0)
        return std::nullopt;
    for (qsizetype comma = first; comma >= 0; comma = name.indexOf(',', comma + 1))
        if (IsPartFile(name.left(comma)))
            return DocumentName{name.left(comma), name.mid(comma + 1)};
    return DocumentName{name.left(first), name.mid(first + 1)};
}

QString WholeDocumentName(const QString& name, const QString& folder)
{
    const bool whole = name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() > 1 && name[1] == u':');
    if (whole || folder.isEmpty() || name == kOverviewDocument || !name.contains(u','))
        return name;
    // The folder is joined before the split: a comma of the relative path
    // is found as part of it only where the whole path names a Part file.
    const std::optional<DocumentName> parts =
        SplitDocumentName(folder.endsWith(u'/') ? folder + name : folder + u'/' + name);
    // The split has a value here, since names without a comma were returned above. Only the path
    // gets its separators normalized; a backslash in the key is part of the key.
    return QString::fromStdString(platform::NormalizeSeparators(parts->path.toStdString())) + u',' + parts->key;
}

namespace {

// The path as a box shows it: an own name too long for one line keeps its
// beginning and its end around "...".
QString ShownPath(const QString& path)
{
    constexpr qsizetype kKept = 30;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    // A name of up to 60 characters is shown whole; one of 100 becomes its first 30, "..." and its
    // last 30. The folder is never shortened.
    if (name.size() <= 2 * kKept)
        return path;
    return path.left(slash + 1) + name.left(kKept) + QStringLiteral("...") + name.right(kKept);
}

// What a box says of the name of the Part file at `path` and its limit.
QString NameTooLongText(const QString& path)
{
    // The size is counted in UTF-8 bytes, not characters: "Maß.MDB" has 7 characters but 8 bytes.
    return QStringLiteral("The name of the Part File:\n\n%1\n\nhas %2 bytes. A Part File name may have at most %3 bytes, "
                          "its extension included, so that the journal file kept beside it (the same name with "
                          "\"-journal\" added) fits the folder's limit.")
        .arg(ShownPath(path))
        .arg(QFileInfo(path).fileName().toUtf8().size())
        .arg(platform::db::LongestDatabaseName(path.toStdString()));
}

} // namespace

bool PartFileNameFits(const QString& path)
{
    if (platform::db::JournalNameFits(path.toStdString()))
        return true;
    platform::MessageBox(NameTooLongText(path) + QStringLiteral("\n\nPlease choose a shorter name."),
                         QStringLiteral("Part File name too long"), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

bool ReportReadOnlyPartFileName(const QString& path)
{
    // The answer has the opposite sense of PartFileNameFits: true here means that the name is too
    // long and the box was shown.
    if (platform::db::JournalNameFits(path.toStdString()))
        return false;
    platform::MessageBox(NameTooLongText(path)
                             + QStringLiteral("\n\nNo change to it can be saved: the Part File is opened read-only. "
                                              "Rename it to a shorter name to change it."),
                         QStringLiteral("Part File opened read-only"), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return true;
}
