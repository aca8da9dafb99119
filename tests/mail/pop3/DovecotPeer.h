// A real POP3 server for the mail tests: Dovecot on a free port of 127.0.0.1
// with one passwd-file user and a Maildir, stopped by the destructor.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class DovecotPeer {
 public:
  // The messages are Maildir files with LF line ends.
  DovecotPeer(const std::string& user, const std::string& password, const std::vector<std::string>& messages);
  ~DovecotPeer();
  DovecotPeer(const DovecotPeer&) = delete;
  DovecotPeer& operator=(const DovecotPeer&) = delete;

  static bool Installed();
  // 0 when the server did not come up.
  int Port() const { return port_; }
  // Dovecot's own log so far, for a failure message.
  const std::string& Log() const { return log_; }

 private:
  bool Configure(const std::string& user, const std::string& password,
                 const std::vector<std::string>& messages);
  void Launch();

  pid_t pid_ = -1;
  int logFd_ = -1;
  int port_ = 0;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  std::string runAs_;
  std::string group_;
  std::string dir_;
  std::string log_;
};
