#include "document/DocumentName.h"

#include "platform/os/PathResolver.h"

#include <QFileInfo>

namespace {

const QString kExtension = QStringLiteral(".MDB");

} // namespace

QString WithoutPartExtension(const QString& path)
{
    return path.endsWith(kExtension, Qt::CaseInsensitive) ? path.chopped(kExtension.size()) : path;
}

namespace {

QString CanonicalPartFile(const QString& path)
{
    const std::string file = platform::ResolvePath((WithoutPartExtension(path) + kExtension).toStdString());
    return QFileInfo(QString::fromStdString(file)).canonicalFilePath();
}

} // namespace

bool SamePartFile(const QString& a, const QString& b)
{
    const QString file = CanonicalPartFile(a);
    return !file.isEmpty() && file == CanonicalPartFile(b);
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
