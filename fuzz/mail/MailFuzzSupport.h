// What the mail fuzz targets share: channel 0 connected to a peer socket on
// 127.0.0.1 (what a target writes to the peer waits on the channel's socket
// as a server's data would; waits only look once), and guard bytes around
// the fields a decoder must not write.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Frame.h"
#include "Tarn.h"
#include "zmxmail.h"

namespace fuzzmail {

constexpr unsigned char kGuard = 0xA5;

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

struct Loopback {
  zmx::ZmxChannel* ch;
  int peer;
};

inline const Loopback& LoopbackChannel() {
  static Loopback link = [] {
    if (zmxAttach(1) != 1) Fail("attach failed");
    zmx::Params().ReplyWait = 0;
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    zmx::ZmxChannel* c = zmx::ChannelAt(0);
    c->Slot = zmx::TarnCreate();
    zmx::TarnConnect(c->Slot, "127.0.0.1", ntohs(addr.sin_port));
    int peer = accept(listener, nullptr, nullptr);
    close(listener);
    if (peer < 0 || zmx::TarnWaitWritable(c->Slot, 3000) != 1) Fail("no loopback connection");
    return Loopback{c, peer};
  }();
  return link;
}

// Puts bytes on the channel's socket; loopback buffers hold megabytes, so the
// write never waits for a reader.
inline void Feed(const char* data, size_t n) {
  if (n > 0 && write(LoopbackChannel().peer, data, n) != ssize_t(n)) Fail("peer write");
}

inline bool Terminated(const char* field, size_t size) { return std::memchr(field, '\0', size) != nullptr; }

inline void Guard(char* field, size_t size) { std::memset(field, kGuard, size); }

// Compared with memcmp rather than a loop, which the coverage counters of
// every byte would slow down.
inline bool Intact(const char* field, size_t size) {
  static const std::vector<char> guard(zmx::kBufSize, char(kGuard));
  return size <= guard.size() && std::memcmp(field, guard.data(), size) == 0;
}

}  // namespace fuzzmail
