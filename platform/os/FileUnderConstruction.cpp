#include "platform/os/FileUnderConstruction.h"

#include "platform/db/DatabaseCopy.h"
#include "platform/os/PathResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace platform {

namespace {

const QString kBuildSuffix = QStringLiteral(".QDZ");

} // namespace

FileUnderConstruction::FileUnderConstruction(const QString& finalPath, const QString& stem)
    : m_FinalPath(QString::fromStdString(ResolvePath(finalPath.toStdString())))
{
    const QString folder = QFileInfo(m_FinalPath).path();
    QTemporaryFile reserved(folder + "/" + stem + " XXXXXX" + kBuildSuffix);
    reserved.setAutoRemove(false);
    m_Path = reserved.open() ? reserved.fileName() : folder + "/" + stem + " 000000" + kBuildSuffix;
}

FileUnderConstruction::~FileUnderConstruction()
{
    if (!m_Done)
        Abandon();
}

bool FileUnderConstruction::Finish()
{
    m_Done = std::rename(m_Path.toStdString().c_str(), m_FinalPath.toStdString().c_str()) == 0;
    return m_Done;
}

void FileUnderConstruction::Abandon() { db::RemoveDatabaseFile(m_Path.toStdString()); }

void FileUnderConstruction::RemoveLeftovers(const QString& folder, const QString& stem)
{
    QDir dir(QString::fromStdString(ResolvePath(folder.toStdString())));
    const QString pattern = stem + " ??????" + kBuildSuffix;
    for (const QString& name : dir.entryList({pattern, pattern + "-journal"}, QDir::Files | QDir::CaseSensitive))
        dir.remove(name);
}

} // namespace platform
