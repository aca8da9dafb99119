#include "document/DocumentName.h"

#include "platform/db/JournalName.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <QFileInfo>


namespace {

const QString kExtension = QStringLiteral(".MDB");

} // namespace

QString WithoutPartExtension(const QString& path)
{
    return path.endsWith(kExtension, Qt::CaseInsensitive) ? path.chopped(kExtension.size()) : path;
}

bool SamePartFile(const QString& a, const QString& b)
{
    return platform::SameFile((WithoutPartExtension(a) + kExtension).toStdString(),
                              (WithoutPartExtension(b) + kExtension).toStdString());
}

bool SameDocument(const QString& a, const QString& b)
{
    const std::optional<DocumentName> first = SplitDocumentName(a);
    const std::optional<DocumentName> second = SplitDocumentName(b);
    if (!first || !second)
        return a == b;
    return first->key.compare(second->key, Qt::CaseInsensitive) == 0 && SamePartFile(first->path, second->path);
}

bool IsPartFile(const QString& path)
{
    return !path.isEmpty() && platform::PathExists((WithoutPartExtension(path) + kExtension).toStdString());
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
    if (name.size() <= 2 * kKept)
        return path;
    return path.left(slash + 1) + name.left(kKept) + QStringLiteral("...") + name.right(kKept);
}

// What a box says of the name of the Part file at `path` and its limit.
QString NameTooLongText(const QString& path)
{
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
    if (platform::db::JournalNameFits(path.toStdString()))
        return false;
    platform::MessageBox(NameTooLongText(path)
                             + QStringLiteral("\n\nNo change to it can be saved: the Part File is opened read-only. "
                                              "Rename it to a shorter name to change it."),
                         QStringLiteral("Part File opened read-only"), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return true;
}
