#pragma once
// A folder seen again through a mount that records no access times (as a
// network share or a disk mounted noatime records none): the folder given,
// bound at a new path of its own. Mounting needs the right to mount;
// IsMounted() says whether it could be made.
#include <QString>

#include <cstdlib>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

class ScopedNoAccessTimeFolder {
public:
    explicit ScopedNoAccessTimeFolder(const QString& folder)
    {
        std::string pattern = "/tmp/quorin-noatime-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return;
        m_Path = pattern;
        const std::string source = folder.toStdString();
        if (::mount(source.c_str(), m_Path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return;
        m_Mounted = true;
        m_NoAccessTimes =
            ::mount(nullptr, m_Path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_NOATIME, nullptr) == 0;
    }
    ~ScopedNoAccessTimeFolder()
    {
        if (m_Mounted)
            ::umount2(m_Path.c_str(), MNT_DETACH);
        if (!m_Path.empty())
            ::rmdir(m_Path.c_str());
    }
    ScopedNoAccessTimeFolder(const ScopedNoAccessTimeFolder&) = delete;
    ScopedNoAccessTimeFolder& operator=(const ScopedNoAccessTimeFolder&) = delete;

    bool IsMounted() const { return m_Mounted && m_NoAccessTimes; }
    QString Path() const { return QString::fromStdString(m_Path); }

private:
    std::string m_Path;
    bool m_Mounted = false;
    bool m_NoAccessTimes = false;
};

} // namespace testing_support
