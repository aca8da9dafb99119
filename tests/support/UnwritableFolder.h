#pragma once
// A folder no new file can be made in, whoever runs the test: without write
// permission for a user, immutable for root (who writes past any mode).
// The files already in it stay writable.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

class ScopedUnwritableFolder {
public:
    explicit ScopedUnwritableFolder(const QString& folder) : m_Path(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            m_Set = ::chmod(m_Path.constData(), 0555) == 0;
            return;
        }
        m_Fd = ::open(m_Path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (m_Fd >= 0 && ::ioctl(m_Fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_Set = ::ioctl(m_Fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ScopedUnwritableFolder()
    {
        if (m_Fd >= 0) {
            int flags = 0;
            if (m_Set && ::ioctl(m_Fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(m_Fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(m_Fd);
        } else if (m_Set) {
            ::chmod(m_Path.constData(), 0755);
        }
    }
    ScopedUnwritableFolder(const ScopedUnwritableFolder&) = delete;
    ScopedUnwritableFolder& operator=(const ScopedUnwritableFolder&) = delete;

    // False where the system would not make the folder so (no capability,
    // a file system without the flag): the test cannot run then.
    bool IsSet() const { return m_Set; }

private:
    QByteArray m_Path;
    int m_Fd = -1;
    bool m_Set = false;
};

} // namespace testing_support
