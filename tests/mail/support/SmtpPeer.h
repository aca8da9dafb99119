// A real SMTP server for the mail tests: Debian's aiosmtpd, run with the
// system python3 on a free port of 127.0.0.1 and stopped by the destructor.
#pragma once

#include <sys/types.h>

#include <string>

class SmtpPeer {
 public:
  SmtpPeer(const std::string& user, const std::string& password);
  ~SmtpPeer();
  SmtpPeer(const SmtpPeer&) = delete;
  SmtpPeer& operator=(const SmtpPeer&) = delete;

  // 0 when the server did not come up.
  int Port() const { return port_; }
  // Waits (bounded) for the n-th message received and returns its bytes.
  std::string Message(int n, int boundMs = 5000) const;
  // The envelope recipients of the n-th message, one a line (after Message).
  std::string Recipients(int n) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string dir_;
};
