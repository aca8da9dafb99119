// Lock files of stations of different users on one shared folder: a lock is
// held only while its holder lives, whatever its file's age, owner or mode.
#include "platform/os/LockFile.h"

#include "tests/support/OtherUsers.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    int held[2], release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t live = RunAs(kWriterUser, GetParam().umask, [&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const char taken = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(held[1], &taken, 1);
        char go = 0;
        (void)!::read(release[0], &go, 1);
    });
    char taken = 0;
    ASSERT_EQ(::read(held[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    LockFile lock(path);
    const bool twoUsers = testing_support::CanSwitchUsers();
    EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Held);
    ASSERT_EQ(::write(release[1], "g", 1), 1);
    ASSERT_EQ(WaitForChild(live), 0);
    const bool sticky = (GetParam().folder & S_ISVTX) != 0;
    if (sticky && twoUsers) {
        EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Held);
        DieHoldingLock(path, GetParam().umask);
    }
    EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Taken);
    LockFile other(path);
    EXPECT_EQ(TryAsStation(other), LockFile::Outcome::Held);
    for (int fd : {held[0], held[1], release[0], release[1]})
        ::close(fd);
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
    int held[2], release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = RunAs(kWriterUser, 077, [&] {
        LockFile lock(path);
        int error = 0;
        const char taken = lock.TryLock(error) == LockFile::Outcome::Taken ? 'y' : 'n';
        (void)!::write(held[1], &taken, 1);
        char go = 0;
        (void)!::read(release[0], &go, 1);
    });
    char taken = 0;
    ASSERT_EQ(::read(held[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    for (const long shift : {-86400L, 3600L}) {
        const timespec times[2] = {{::time(nullptr) + shift, 0}, {::time(nullptr) + shift, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        LockFile lock(path);
        EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Held) << shift;
    }
    ASSERT_EQ(::write(release[1], "g", 1), 1);
    ASSERT_EQ(WaitForChild(child), 0);
    // A holder that died with its file's time an hour ahead of this clock.
    DieHoldingLock(path, 077);
    const timespec ahead[2] = {{::time(nullptr) + 3600, 0}, {::time(nullptr) + 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), ahead, 0), 0);
    LockFile lock(path);
    EXPECT_EQ(TryAsStation(lock), LockFile::Outcome::Taken);
    for (int fd : {held[0], held[1], release[0], release[1]})
        ::close(fd);
}

} // namespace
