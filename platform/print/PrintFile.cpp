#include "platform/print/PrintFile.h"

#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <unistd.h>

namespace platform {
namespace {

// Bytes held before they are written: the PDF engine writes in small pieces.
constexpr qsizetype kHeldBytes = 64 * 1024;

// The hidden name the file is built under: its own name between a dot and
// a random suffix, its name cut where the whole would pass the system's
// limit for one name, so that any name the system takes can be printed to.
QString BuildName(const QString& fileName, const QString& suffix)
{
    QString name = fileName;
    auto length = [&] { return QFile::encodeName("." + name + "." + suffix).size(); };
    while (!name.isEmpty() && length() > NAME_MAX)
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    return "." + name + "." + suffix;
}

// Taken before the job begins and again before the name is taken.
bool RefuseDatabase(const QString& path, int& error, bool& overDatabase)
{
    if (!HoldsDatabase(path))
        return false;
    overDatabase = true;
    error = EEXIST;
    return true;
}

} // namespace

bool HoldsDatabase(const QString& path)
{
    static const QByteArray kHeader("SQLite format 3\0", 16);
    if (platform::ReadRegularFile(QFile::encodeName(path).toStdString(), kHeader.size()).bytes == kHeader.toStdString())
        return true;
    // A database's journal belongs to it: written over, the next open could
    // not roll back what a killed station left half done.
    for (const QString companion : {"-journal", "-wal", "-shm"})
        if (path.endsWith(companion, Qt::CaseInsensitive))
            return HoldsDatabase(path.chopped(companion.size()));
    return false;
}

PrintFile::PrintFile(const QString& path) : m_Path(QString::fromStdString(WritePath(path.toStdString()))) {}

PrintFile::~PrintFile() { Discard(); }

bool PrintFile::open(OpenMode mode)
{
    const QFileInfo target(m_Path);
    if (RefuseDatabase(m_Path, m_Error, m_OverDatabase))
        return false;
    // A name the system cannot take is told before any page is drawn.
    if (QFile::encodeName(target.fileName()).size() > NAME_MAX || QFile::encodeName(m_Path).size() >= PATH_MAX) {
        m_Error = ENAMETOOLONG;
        return false;
    }
    // Created as any new file is (the process's umask applies), under a name
    // no other job takes.
    for (int attempt = 0; attempt < 100 && m_Fd < 0; ++attempt) {
        const QString suffix = QString::number(QRandomGenerator::global()->generate(), 36);
        m_BuildPath = target.dir().filePath(BuildName(target.fileName(), suffix));
        m_Fd = CreateNewFile(QFile::encodeName(m_BuildPath).toStdString(), m_Error);
        if (m_Fd < 0 && m_Error != EEXIST)
            break;
    }
    if (m_Fd < 0) {
        m_BuildPath.clear();
        return false;
    }
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 PrintFile::writeData(const char* data, qint64 size)
{
    if (m_Error != 0)
        return -1;
    m_Held.append(data, size);
    if (m_Held.size() >= kHeldBytes && !Flush())
        return -1;
    return size;
}

bool PrintFile::Flush()
{
    const char* data = m_Held.constData();
    qsizetype left = m_Held.size();
    while (left > 0 && m_Error == 0) {
        const ssize_t written = ::write(m_Fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_Error = written < 0 ? errno : ENOSPC;
            break;
        }
        data += written;
        left -= written;
    }
    m_Held.clear();
    return m_Error == 0;
}

bool PrintFile::Commit()
{
    if (m_Fd < 0)
        return false;
    Flush();
    // A network file system may say only at the close that the data did not fit.
    if (::close(m_Fd) != 0 && m_Error == 0)
        m_Error = errno;
    m_Fd = -1;
    QIODevice::close();
    if (m_Error == 0 && !RefuseDatabase(m_Path, m_Error, m_OverDatabase)
        && std::rename(QFile::encodeName(m_BuildPath).constData(), QFile::encodeName(m_Path).constData()) != 0)
        m_Error = errno;
    if (m_Error != 0) {
        Discard();
        return false;
    }
    m_BuildPath.clear();
    return true;
}

void PrintFile::Discard()
{
    if (m_Fd >= 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
    if (!m_BuildPath.isEmpty()) {
        RemoveMadeFile(QFile::encodeName(m_BuildPath).toStdString());
        m_BuildPath.clear();
    }
    if (isOpen())
        QIODevice::close();
}

} // namespace platform
