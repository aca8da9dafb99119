#pragma once
// Users of the tests' own making, for tests where the program and another
// writer of a shared folder are different unprivileged users. Run as root
// (as CI runs), the helpers switch to uids and a gid that no account needs
// to hold; run by an unprivileged user outright, every side is that user,
// and CanSwitchUsers() tells the tests that need two users to skip.
//
// - RunAs runs a function in a child process as a user: no supplementary
//   group, no capability, a umask of its own.
// - ScopedUser makes the calling thread open, make and lease files as a
//   user, without the capabilities that override file rights, for the life
//   of the object: the program under test, run in the test's own thread.
// - SharedFolder makes a folder with a chosen mode (sticky and setgid bits
//   too), group and access list.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <grp.h>
#include <unistd.h>

namespace testing_support {

struct TestUser {
    uid_t uid;
    gid_t gid;
};

// The users of the tests, of one group.
inline constexpr gid_t kSharedGroup = 41200;
inline constexpr TestUser kStationUser{41201, kSharedGroup};
inline constexpr TestUser kWriterUser{41202, kSharedGroup};

inline bool CanSwitchUsers() { return ::geteuid() == 0; }

// Starts `body` in a child process as `user` (as the caller where users
// cannot be switched). Its end is waited for by WaitForChild.
inline pid_t RunAs(const TestUser& user, mode_t umask, const std::function<void()>& body)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    if (CanSwitchUsers()
        && (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0
            || ::setresuid(user.uid, user.uid, user.uid) != 0))
        ::_exit(127);
    // Leaving uid 0 for another clears every capability.
    ::umask(umask);
    body();
    ::_exit(0);
}

// The child's exit status, or -1 when it did not exit.
inline int WaitForChild(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class ScopedUser {
public:
    explicit ScopedUser(const TestUser& user)
    {
        if (!CanSwitchUsers() || ::syscall(SYS_capget, &m_Header, m_Old) != 0)
            return;
        ::setfsgid(user.gid);
        ::setfsuid(user.uid);
        __user_cap_data_struct reduced[2] = {m_Old[0], m_Old[1]};
        // Leaving fsuid 0 drops the rights over files; a lease is another.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER)
                                  | (1u << CAP_LEASE) | (1u << CAP_CHOWN));
        m_Set = ::syscall(SYS_capset, &m_Header, reduced) == 0;
    }
    ~ScopedUser()
    {
        if (!m_Set)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
        ::syscall(SYS_capset, &m_Header, m_Old);
    }
    ScopedUser(const ScopedUser&) = delete;
    ScopedUser& operator=(const ScopedUser&) = delete;

private:
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Old[2]{};
    bool m_Set = false;
};

class SharedFolder {
public:
    // `mode` may hold S_ISVTX and S_ISGID; the group is kSharedGroup where
    // it can be given.
    explicit SharedFolder(mode_t mode)
    {
        std::random_device seed;
        m_Path = std::filesystem::temp_directory_path() / ("shared-" + std::to_string(seed()));
        std::filesystem::create_directories(m_Path);
        if (CanSwitchUsers())
            (void)!::chown(m_Path.c_str(), 0, kSharedGroup);
        ::chmod(m_Path.c_str(), mode);
    }
    ~SharedFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

    std::string operator/(const std::string& name) const { return (m_Path / name).string(); }
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// Gives `user` the rights `perms` (4 read, 2 write, 1 run) over `path` by
// its access list, beside the rights of its mode; false when the file
// system keeps no access lists.
inline bool GrantByAccessList(const std::string& path, uid_t user, unsigned perms)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // The access list's stored form: a version, then tag, rights and id of
    // each entry, in the order of their tags.
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const auto bits = [&](int shift) { return std::uint16_t((st.st_mode >> shift) & 7); };
    const std::uint32_t none = 0xFFFFFFFFu;
    const Entry entries[] = {{0x01, bits(6), none},
                             {0x02, std::uint16_t(perms), std::uint32_t(user)},
                             {0x04, bits(3), none},
                             {0x10, std::uint16_t(bits(3) | perms), none},
                             {0x20, bits(0), none}};
    std::vector<char> value(4 + sizeof entries);
    const std::uint32_t version = 2;
    std::memcpy(value.data(), &version, 4);
    std::memcpy(value.data() + 4, entries, sizeof entries);
    return ::setxattr(path.c_str(), "system.posix_acl_access", value.data(), value.size(), 0) == 0;
}

} // namespace testing_support
