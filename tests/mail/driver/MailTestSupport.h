// Helpers of the mail driver tests: a fixture with one attached channel and
// quick timing, a log reader, and ports where nobody answers.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "Frame.h"
#include "zmxmail.h"

namespace mailtest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of this test process for its files: test runs of other builds on
// the same machine use the same names at the same time.
inline const std::string& TestFolder() {
  struct Folder {
    std::string path;
    Folder() {
      std::string pattern = ::testing::TempDir() + "zmxmail-XXXXXX";
      path = mkdtemp(pattern.data()) ? pattern + "/" : ::testing::TempDir();
    }
    ~Folder() { std::filesystem::remove_all(path); }
  };
  static Folder folder;
  return folder.path;
}

// Ticks, socket handles and the host name vary from run to run.
inline std::string NormalizedLog(const std::string& log) {
  std::string text = std::regex_replace(log, std::regex(":[0-9]+>"), ":T>");
  text = std::regex_replace(text, std::regex("ERROR\\([0-9]+\\)"), "ERROR(T)");
  text = std::regex_replace(text, std::regex("LocalHost = '[^']*'"), "LocalHost = 'H'");
  return std::regex_replace(text, std::regex("Socket=[0-9]+"), "Socket=N");
}

inline sockaddr_in Loopback(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(uint16_t(port));
  return addr;
}

// A port on 127.0.0.1 where nothing listens.
inline int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = Loopback(0);
  socklen_t len = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// A listener whose accept queue is full, so that a further connect stays
// unanswered.
class SilentListener {
 public:
  SilentListener() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = Loopback(0);
    socklen_t len = sizeof addr;
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listen_, 0);
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    filler_ = socket(AF_INET, SOCK_STREAM, 0);
    connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
  ~SilentListener() {
    close(filler_);
    close(listen_);
  }
  int Port() const { return port_; }

 private:
  int listen_ = -1;
  int filler_ = -1;
  int port_ = 0;
};

// One attached channel with short pacing; the settings are restored after.
class MailChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zmx::Params() = zmx::ZmxGlobalParams{};
    zmx::Params().PacingWait = 1;
    zmx::Params().ReplyWait = 3000;
    zmx::Params().ConnectWait = 3000;
    ASSERT_EQ(zmxAttach(1), 1);
    ch_ = zmx::ChannelAt(0);
  }
  void TearDown() override {
    zmxRelease();
    zmx::Params() = zmx::ZmxGlobalParams{};
    if (!log_.empty()) std::remove(log_.c_str());
  }
  void StartLog(const char* name) {
    log_ = TestFolder() + name;
    ASSERT_GE(zmxStringParam(0, ZMX_SP_LOG_FILE, log_.c_str()), 0);
  }
  int ConnectTo(int port, const char* from = "Alarm <alarm@plant.example>") {
    zmxIntegerParam(0, ZMX_IP_PORT_SMTP, port);
    return zmxSmtpConnect(0, "127.0.0.1", from, "");
  }
  static long ElapsedMs(std::chrono::steady_clock::time_point start) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start)
                    .count());
  }

  zmx::ZmxChannel* ch_ = nullptr;
  std::string log_;
};

}  // namespace mailtest
