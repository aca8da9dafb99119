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

// The lock of a build: held by its builder while it lives.
std::unique_ptr<LockFile> BuildLock(const QString& buildPath)
{
    return std::make_unique<LockFile>((buildPath + ".lock").toStdString());
}

bool Take(LockFile& lock)
{
    int error = 0;
    return lock.TryLock(error) == LockFile::Outcome::Taken;
}

// Removes the builds of `stem` in `folder` whose builder was killed. A build
// without a lock file is one whose builder is about to lock it: left alone.
void RemoveLeftovers(const QString& folder, const QString& stem)
{
    QDir dir(folder);
    const QString pattern = stem + " ??????" + kBuildSuffix;
    for (const QString& name : dir.entryList({pattern}, QDir::Files | QDir::CaseSensitive)) {
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path + ".lock"))
            continue;
        const std::unique_ptr<LockFile> lock = BuildLock(path);
        if (Take(*lock))
            db::RemoveDatabaseFile(path.toStdString());
    }
}

} // namespace

FileUnderConstruction::FileUnderConstruction(const QString& finalPath, const QString& stem)
    : m_FinalPath(QString::fromStdString(WritePath(finalPath.toStdString())))
{
    const QString folder = QFileInfo(m_FinalPath).path();
    RemoveLeftovers(folder, stem);
    QTemporaryFile reserved(folder + "/" + stem + " XXXXXX" + kBuildSuffix);
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        m_Path = folder + "/" + stem + " 000000" + kBuildSuffix;
        return;
    }
    m_Path = reserved.fileName();
    m_Lock = BuildLock(m_Path);
    Take(*m_Lock);
}

FileUnderConstruction::~FileUnderConstruction()
{
    if (!m_Done)
        Abandon();
}

bool FileUnderConstruction::Finish()
{
    m_Done = std::rename(m_Path.toStdString().c_str(), m_FinalPath.toStdString().c_str()) == 0;
    if (m_Done && m_Lock)
        m_Lock->Unlock();
    return m_Done;
}

void FileUnderConstruction::Abandon()
{
    db::RemoveDatabaseFile(m_Path.toStdString());
    if (m_Lock)
        m_Lock->Unlock();
}

} // namespace platform
