/*
 * Runs the server script as a child process and exchanges data with it through a pipe and a fresh
 * temporary directory. The constructor takes the port from the first line the child prints, and
 * the port stays 0 when no line comes. Received messages are then read as numbered files from the
 * directory, which the destructor removes once the child has ended.
 */
#include "SmtpPeer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

constexpr int kStartBoundMs = 10000;
constexpr int kStopBoundMs = 5000;
const char kPython[] = "/usr/bin/python3";  // Debian's own, which sees python3-aiosmtpd

using Clock = std::chrono::steady_clock;

bool Before(Clock::time_point end) { return Clock::now() < end; }

}  // namespace

SmtpPeer::SmtpPeer(const std::string& user, const std::string& password) {
  char pattern[] = "/tmp/zmx-smtp-XXXXXX";
  if (!mkdtemp(pattern)) return;
  dir_ = pattern;
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string script = ZMX_AIOSMTPD_SCRIPT;
  const char* argv[] = {kPython, script.c_str(), user.c_str(), password.c_str(), dir_.c_str(), nullptr};
  if (posix_spawn(&pid_, kPython, &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go, or the read below would never see the end of the
  // pipe when the child exits early.
  close(out[1]);
  std::string line;
  auto end = Clock::now() + std::chrono::milliseconds(kStartBoundMs);
  while (pid_ > 0 && Before(end) && line.find('\n') == std::string::npos) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[64];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, size_t(n));
  }
  close(out[0]);
  // An empty line gives 0, which Port() reports as not started.
  port_ = std::atoi(line.c_str());
}

SmtpPeer::~SmtpPeer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    auto end = Clock::now() + std::chrono::milliseconds(kStopBoundMs);
    int status = 0;
    // WNOHANG returns 0 while the child still runs. After the bound SIGKILL ends it, so the
    // blocking wait can follow, and either way the child is reaped.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (!Before(end)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

// When the file does not appear in time, the stream fails to open and the result is an empty
// string.
std::string SmtpPeer::Message(int n, int boundMs) const {
  std::string path = dir_ + "/message-" + std::to_string(n) + ".eml";
  auto end = Clock::now() + std::chrono::milliseconds(boundMs);
  while (!std::filesystem::exists(path) && Before(end))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string SmtpPeer::Recipients(int n) const {
  std::ifstream in(dir_ + "/message-" + std::to_string(n) + ".rcpt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
