// Lock files of stations of different users on one shared folder: a lock is
// held only while its holder lives, whatever its file's age, owner or mode.
#include "platform/os/LockFile.h"

#include "tests/support/OtherUsers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::LockFile;
using testing_support::kStationUser;
using testing_support::kWriterUser;
using testing_support::RunAs;
using testing_support::WaitForChild;

// The station's own try, as the station's user.
LockFile::Outcome TryAsStation(LockFile& lock)
{
    const testing_support::ScopedUser station(kStationUser);
    int error = 0;
    return lock.TryLock(error);
}

// The other station takes the lock and dies holding it: its file stays.
void DieHoldingLock(const std::string& path, mode_t umask)
{
    const pid_t child = RunAs(kWriterUser, umask, [&] {
        LockFile lock(path);
        int error = 0;
        ::_exit(lock.TryLock(error) == LockFile::Outcome::Taken ? 0 : 1);
    });
    ASSERT_EQ(WaitForChild(child), 0);
}

// Another station that holds a lock until the test lets it go: `take`
// runs in a child of the writer's user and says whether it took the lock.
class LiveHolder {
public:
    LiveHolder(mode_t umask, const std::function<bool()>& take)
    {
        if (::pipe(m_Held) != 0 || ::pipe(m_Release) != 0)
            return;
        m_Child = RunAs(kWriterUser, umask, [&] {
            const char taken = take() ? 'y' : 'n';
            (void)!::write(m_Held[1], &taken, 1);
            char go = 0;
            (void)!::read(m_Release[0], &go, 1);
        });
        char taken = 0;
        m_Taken = ::read(m_Held[0], &taken, 1) == 1 && taken == 'y';
    }
    ~LiveHolder()
    {
        Release();
        for (int fd : {m_Held[0], m_Held[1], m_Release[0], m_Release[1]})
            ::close(fd);
    }
    bool Taken() const { return m_Taken; }
    // The holder lets go and ends; true when it ended well.
    bool Release()
    {
        if (m_Child <= 0)
            return false;
        (void)!::write(m_Release[1], "g", 1);
        return WaitForChild(std::exchange(m_Child, -1)) == 0;
    }

private:
    int m_Held[2] = {-1, -1}, m_Release[2] = {-1, -1};
    pid_t m_Child = -1;
    bool m_Taken = false;
};

struct FolderCase {
    const char* name;
    mode_t folder;
    mode_t umask;
};

class DeadHolder : public ::testing::TestWithParam<FolderCase> {};

// The lock file of a station that died is free to the others at once, in a
// group folder or a sticky one, whatever umask its maker had; and it is
// taken again when this station let it go.
TEST_P(DeadHolder, LeavesALockTheOthersTakeAtOnce)
{
    const testing_support::SharedFolder folder(GetParam().folder);
    const std::string path = folder / "DududLog.txt.lock";
    DieHoldingLock(path, GetParam().umask);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    {
        LockFile lock(path);
        EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Taken);
        LockFile other(path);
        EXPECT_EQ(TryAsStation(other), LockFile::Outcome::Held);
        const testing_support::ScopedUser station(kStationUser);
        lock.Unlock();
    }
    DieHoldingLock(path, GetParam().umask);
}

INSTANTIATE_TEST_SUITE_P(SharedFolders, DeadHolder,
                         ::testing::Values(FolderCase{"GroupFolderUmask022", 02775, 022},
                                           FolderCase{"GroupFolderUmask077", 02775, 077},
                                           FolderCase{"StickyFolder", 01777, 022},
                                           FolderCase{"StickyGroupFolder", 03775, 002}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock file only its maker may open (an earlier build's, made under
// umask 077, or one whose maker died before opening it to the group). Its
// holder died: in a folder where the station may remove it, the station
// takes the lock at once; in a sticky folder, where it may not, the maker's
// next station opens it to the group and every station takes it again.
// While its holder lives, it stays held.
class UnopenableLock : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UnopenableLock, OfADeadHolderBlocksNoStationForGood)
{
    // A stacked file system hides from /proc/locks which file is locked.
    struct statfs temporary {};
    if (::statfs(fs::temp_directory_path().c_str(), &temporary) == 0 && temporary.f_type == OVERLAYFS_SUPER_MAGIC)
        GTEST_SKIP() << "the temporary folder is on a stacked file system";
    const testing_support::SharedFolder folder(GetParam().folder);
    const std::string path = folder / "DududLog.txt.lock";
    LiveHolder live(GetParam().umask, [&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    });
    ASSERT_TRUE(live.Taken());
    LockFile lock(path);
    const bool twoUsers = testing_support::CanSwitchUsers();
    EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Held);
    ASSERT_TRUE(live.Release());
    const bool sticky = (GetParam().folder & S_ISVTX) != 0;
    if (sticky && twoUsers) {
        EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Held);
        DieHoldingLock(path, GetParam().umask);
    }
    EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Taken);
    LockFile other(path);
    EXPECT_EQ(TryAsStation(other), LockFile::Outcome::Held);
}

INSTANTIATE_TEST_SUITE_P(SharedFolders, UnopenableLock,
                         ::testing::Values(FolderCase{"GroupFolder", 02775, 077},
                                           FolderCase{"StickyFolder", 01777, 077},
                                           FolderCase{"StickyGroupFolder", 03775, 077}),
                         [](const auto& info) { return std::string(info.param.name); });

// A holder that lives keeps the lock, whatever the age its file shows: a
// file time an hour ahead of this station's clock, or a day behind it,
// weighs nothing either way.
TEST(LockFileHolder, ALiveHolderKeepsItAndAFileTimeWeighsNothing)
{
    const testing_support::SharedFolder folder(02775);
    const std::string path = folder / "N2.txt.lock";
    LockFile held(path);
    LiveHolder live(077, [&] {
        int error = 0;
        return held.TryLock(error) == LockFile::Outcome::Taken;
    });
    ASSERT_TRUE(live.Taken());
    for (const long shift : {-86400L, 3600L}) {
        const timespec times[2] = {{::time(nullptr) + shift, 0}, {::time(nullptr) + shift, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        LockFile lock(path);
        EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Held) << shift;
    }
    ASSERT_TRUE(live.Release());
    // A holder that died with its file's time an hour ahead of this clock.
    DieHoldingLock(path, 077);
    const timespec ahead[2] = {{::time(nullptr) + 3600, 0}, {::time(nullptr) + 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), ahead, 0), 0);
    LockFile lock(path);
    EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Taken);
}

} // namespace
