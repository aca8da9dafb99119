#pragma once
// A folder on a file system of its own, a few blocks large, that Fill()
// leaves without a free byte: a write there fails as on a full disk
// (ENOSPC). Mounting needs the right to mount; IsMounted() says whether
// the folder could be made.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

class ScopedFullFolder {
public:
    ScopedFullFolder()
    {
        std::string pattern = "/tmp/quorin-full-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return;
        m_Path = pattern;
        m_Mounted = ::mount("tmpfs", m_Path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
    }
    ~ScopedFullFolder()
    {
        if (m_Mounted)
            ::umount2(m_Path.c_str(), MNT_DETACH);
        if (!m_Path.empty())
            ::rmdir(m_Path.c_str());
    }
    ScopedFullFolder(const ScopedFullFolder&) = delete;
    ScopedFullFolder& operator=(const ScopedFullFolder&) = delete;

    bool IsMounted() const { return m_Mounted; }
    QString Path() const { return QString::fromStdString(m_Path); }
    QString FilePath(const QString& name) const { return Path() + "/" + name; }

    // Takes every free block with the file "filler"; true when the folder is full.
    bool Fill() const
    {
        const int fd = ::open((m_Path + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        std::size_t size = block.size();
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size);
            if (n > 0)
                continue;
            if (n < 0 && errno == ENOSPC && size > 1) {
                size = 1;
                continue;
            }
            break;
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    std::string m_Path;
    bool m_Mounted = false;
};

} // namespace testing_support
