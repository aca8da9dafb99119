#include "SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zmx {
namespace {

// Keeps the descriptor only when it is a regular file of one name, in
// blocking mode again: a second name (a hard link planted in the folder)
// names a file elsewhere as a symbolic link would.
int KeepRegular(int fd) {
  if (fd < 0) return -1;
  struct stat st = {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) {
    close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? ELOOP : EACCES;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

constexpr int kGuard = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

}  // namespace

int OpenFileForReading(const char* path) { return KeepRegular(open(path, O_RDONLY | kGuard)); }

int OpenFileForWriting(const char* path, int mode) {
  // Emptied only once known to be a regular file of its own name.
  int fd = KeepRegular(open(path, O_WRONLY | O_CREAT | kGuard, mode));
  if (fd >= 0 && ftruncate(fd, 0) != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace zmx
