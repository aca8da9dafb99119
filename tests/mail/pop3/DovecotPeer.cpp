/*
 * Runs a private Dovecot out of a temporary folder for as long as the object lives. Configure
 * picks the account, folder and port and writes the settings; Launch needs all of these and forks
 * the server with its log on a pipe. The constructor then reads that pipe until the start line
 * appears and sets the port to 0 if it does not. The destructor uses the same pipe to learn that
 * the processes have ended, then removes the folder.
 */
#include "DovecotPeer.h"

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "MailTestSupport.h"

namespace {

constexpr int kStartBoundMs = 10000;
constexpr int kStopBoundMs = 5000;
const char kDovecot[] = "/usr/sbin/dovecot";
const char kReadyLine[] = "starting up";

using Clock = std::chrono::steady_clock;

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Never negative, because poll takes a negative timeout as no limit at all.
int MsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

}  // namespace

bool DovecotPeer::Installed() { return access(kDovecot, X_OK) == 0; }

DovecotPeer::DovecotPeer(const std::string& user, const std::string& password,
                         const std::vector<std::string>& messages) {
  if (!Installed() || !Configure(user, password, messages)) return;
  Launch();
  // Dovecot logs its start once its listeners are open.
  auto end = Clock::now() + std::chrono::milliseconds(kStartBoundMs);
  // The start line may arrive split over two reads, so the search covers the whole log collected
  // so far. The time limit is for the loop as a whole, not for each read.
  while (pid_ > 0 && log_.find(kReadyLine) == std::string::npos && MsLeft(end) > 0) {
    pollfd p{logFd_, POLLIN, 0};
    if (poll(&p, 1, MsLeft(end)) <= 0) break;
    char buf[512];
    ssize_t n = read(logFd_, buf, sizeof buf);
    if (n <= 0) break;
    log_.append(buf, size_t(n));
  }
  if (log_.find(kReadyLine) == std::string::npos) port_ = 0;
}

// Every folder above the Maildir must be open to the user Dovecot runs as: a
// 0755 folder in /tmp, owned by that user.
bool DovecotPeer::Configure(const std::string& user, const std::string& password,
                            const std::vector<std::string>& messages) {
  // The account record lies in storage that later lookups may overwrite, so its fields are copied
  // at once.
  const passwd* pw = geteuid() == 0 ? getpwnam("nobody") : getpwuid(geteuid());
  if (!pw) return false;
  uid_ = pw->pw_uid;
  gid_ = pw->pw_gid;
  runAs_ = pw->pw_name;
  const group* gr = getgrgid(gid_);
  if (!gr) return false;
  group_ = gr->gr_name;
  char pattern[] = "/tmp/zmx-pop3-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  // Set as soon as the folder exists, so the destructor removes it even if a later step returns
  // false.
  dir_ = pattern;
  chmod(dir_.c_str(), 0755);
  std::string maildir = dir_ + "/home/" + user + "/Maildir";
  for (const char* sub : {"/cur", "/new", "/tmp"}) std::filesystem::create_directories(maildir + sub);
  std::filesystem::create_directories(dir_ + "/run");
  std::filesystem::create_directories(dir_ + "/state");
  // The names rise with the index, 1000, 1001 and so on, since the tests ask for messages by their
  // position in the vector, counted from 1.
  for (size_t i = 0; i < messages.size(); ++i)
    Write(maildir + "/new/" + std::to_string(1000 + i) + ".zmxtest", messages[i]);
  Write(dir_ + "/passwd", user + ":{PLAIN}" + password + "\n");
  port_ = mailtest::ClosedPort();  // free now; Dovecot takes it
  // APOP hashes the password itself, so it must be stored in plain form. Without root rights
  // Dovecot can neither chroot nor change user, hence the empty chroot settings and the same
  // account for every role.
  Write(dir_ + "/dovecot.conf",
        "base_dir = " + dir_ + "/run\n"
        "state_dir = " + dir_ + "/state\n"
        "log_path = /dev/stderr\n"
        "protocols = pop3\n"
        "listen = 127.0.0.1\n"
        "ssl = no\n"
        "disable_plaintext_auth = no\n"
        "auth_mechanisms = plain apop\n"
        "auth_failure_delay = 0\n"
        "stats_writer_socket_path =\n"
        "default_login_user = " + runAs_ + "\n"
        "default_internal_user = " + runAs_ + "\n"
        "default_internal_group = " + group_ + "\n"
        "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u " + dir_ + "/passwd\n}\n"
        "userdb {\n  driver = static\n  args = uid=" + runAs_ + " gid=" + group_ + " home=" + dir_ + "/home/%u\n}\n"
        "mail_location = maildir:~/Maildir\n"
        "service anvil {\n  chroot =\n}\n"
        "service pop3-login {\n  chroot =\n"
        "  inet_listener pop3 {\n    address = 127.0.0.1\n    port = " + std::to_string(port_) + "\n  }\n}\n");
  // This has to follow the last write, or a later file would keep the wrong owner. The iterator
  // does not visit dir_ itself, which is changed separately.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
    if (lchown(entry.path().c_str(), uid_, gid_) != 0) return false;
  return chown(dir_.c_str(), uid_, gid_) == 0;
}

void DovecotPeer::Launch() {
  // Built before the fork, since the child may not allocate memory.
  std::string conf = dir_ + "/dovecot.conf";
  int out[2];
  if (pipe(out) != 0) return;
  bool asRoot = geteuid() == 0;
  pid_ = fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec. Dovecot and its
    // services form a process group of their own, which is stopped as one.
    setpgid(0, 0);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    // Groups go first: after setuid the process no longer has the right to change them.
    if (asRoot && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) _exit(127);
    execl(kDovecot, kDovecot, "-F", "-c", conf.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ > 0) setpgid(pid_, pid_);  // whichever of the two comes first
  // While the parent held a write end, reading the log would never reach its end.
  close(out[1]);
  logFd_ = out[0];
}

DovecotPeer::~DovecotPeer() {
  if (pid_ > 0) {
    kill(-pid_, SIGTERM);
    // Every Dovecot process holds the log pipe: its end means all have gone.
    auto end = Clock::now() + std::chrono::milliseconds(kStopBoundMs);
    char buf[512];
    while (MsLeft(end) > 0) {
      pollfd p{logFd_, POLLIN, 0};
      if (poll(&p, 1, MsLeft(end)) <= 0 || read(logFd_, buf, sizeof buf) <= 0) break;
    }
    // Reached with no time left only if some process ignored SIGTERM; waitpid then collects the
    // server in either case.
    if (MsLeft(end) == 0) kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (logFd_ >= 0) close(logFd_);
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}
