/*
 * Keeps TCP connections in a fixed table of slots and hands out the slot's index as the handle.
 * TarnInit must come first, since SlotAt turns down each index until the slot count is set;
 * TarnCreate then claims a slot with a nonblocking socket, TarnConnect starts the connect and
 * TarnClose gives the slot back. The peeking calls move received bytes into the slot's ring, and
 * TarnRead empties that ring before it turns to the socket, which keeps the bytes in order. Failed
 * system calls mostly come back as negated Windows Sockets numbers.
 */
#include "Tarn.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "SocketErrors.h"
#include "SysTime.h"
#include "TextRoutines.h"

namespace zmx {

namespace {

// Head == Tail means empty, so one place stays free and at most 255 bytes fit; the peeking calls
// cut their lengths to match.
constexpr int kRingSize = 256;
constexpr int kHostRoom = 128;
// A send that the peer does not take for this long has failed.
constexpr int kSendStallMs = 60000;  // until the owner sets its own wait
constexpr int kLingerSeconds = 5;
// TarnGetOption reads four hex digits at offsets 5 and 14, so the parts before them must keep
// their length.
const char kTarnVersionText[] = "$VER 0109 BLD 0001 MAY03 TN$";

// Socket is -1 while none is open, and Ring holds bytes received but not yet read, from Head up to
// Tail. TraceHandle is borrowed: nothing here closes it. RemoteIP and RemotePort are in host byte
// order, Address in network order.
struct TarnSlot {
  int Index = 0;
  bool Claimed = false;
  int Socket = -1;
  sockaddr_in Address{};
  char LineBuf[256] = {};
  char RecvBuf[256] = {};
  char Ring[kRingSize] = {};
  int Head = 0;
  int Tail = 0;
  int TraceHandle = -1;
  int SendWaitMs = kSendStallMs;
  char HostName[kHostRoom] = {};
  uint32_t RemoteIP = 0;
  uint16_t RemotePort = 0;
  int Open = 0;
};

TarnSlot g_slots[kTarnSlots];
int g_slotCount = 0;
std::mutex g_slotLock;
char g_drain[256];

// Checks the index against the count given to TarnInit, not whether the slot is claimed, so
// callers still have to look at Socket.
TarnSlot* SlotAt(int slot) {
  return (slot >= 0 && slot < g_slotCount) ? &g_slots[slot] : nullptr;
}

void Trace(TarnSlot* s, const char* tag, const char* data, int len) {
  if (s->TraceHandle < 0 || len <= 0) return;
  [[maybe_unused]] ssize_t a = write(s->TraceHandle, tag, std::strlen(tag));
  [[maybe_unused]] ssize_t b = write(s->TraceHandle, data, size_t(len));
}

// Adding kRingSize keeps the remainder positive after a wrap: Head 250 and Tail 4 give (4 - 250 +
// 256) % 256 = 10.
int RingCount(const TarnSlot* s) { return (s->Tail - s->Head + kRingSize) % kRingSize; }

// Takes up to len bytes out of the ring.
int RingTake(TarnSlot* s, char* buf, int len, bool consume) {
  int n = 0;
  int head = s->Head;
  while (n < len && head != s->Tail) {
    buf[n++] = s->Ring[head];
    head = (head + 1) % kRingSize;
  }
  // A peek leaves Head alone, so the next call sees the same bytes again.
  if (consume) s->Head = head;
  return n;
}

// Does not check for room: the caller must keep the total at 255 or less, or Tail would catch up
// with Head and a full ring would read as empty.
void RingPut(TarnSlot* s, const char* data, int len) {
  for (int i = 0; i < len; ++i) {
    s->Ring[s->Tail] = data[i];
    s->Tail = (s->Tail + 1) % kRingSize;
  }
}

// Gives 0 for a timeout, a failed poll and a missing socket alike. poll may set POLLERR and
// POLLHUP in the result without being asked for them.
short PollOnce(const TarnSlot* s, short events, int ms) {
  if (s->Socket < 0) return 0;
  pollfd p{s->Socket, events, 0};
  int r;
  do {
    r = poll(&p, 1, ms);
  } while (r < 0 && errno == EINTR);
  return r > 0 ? p.revents : 0;
}

bool Writable(const TarnSlot* s) {
  short r = PollOnce(s, POLLOUT, 0);
  return (r & POLLOUT) && !(r & POLLERR);
}

// Readable also when the peer closed or the socket failed: the receive tells.
bool Readable(const TarnSlot* s, int ms) {
  return PollOnce(s, POLLIN, ms) & (POLLIN | POLLHUP | POLLERR);
}

// A dotted address of exactly four decimal parts, each below 256.
bool ParseDotted(const char* host, uint32_t* ip) {
  in_addr addr{};
  if (inet_pton(AF_INET, host, &addr) != 1) return false;
  *ip = ntohl(addr.s_addr);
  return true;
}

int FormatAddress(uint32_t ip, char* buf, int len) {
  if (!buf || len < 17) return 0;
  return std::snprintf(buf, size_t(len), "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 255,
                       (ip >> 8) & 255, ip & 255);
}

}  // namespace

// Resets the whole table whatever the count, which is held to 0 to 64 (100 becomes 64, -3 becomes
// 0). Sockets still open are forgotten, not closed, so this belongs before the first TarnCreate.
int TarnInit(int count) {
  g_slotCount = count < kTarnSlots ? (count < 0 ? 0 : count) : kTarnSlots;
  for (int i = 0; i < kTarnSlots; ++i) {
    g_slots[i] = TarnSlot{};
    g_slots[i].Index = i;
  }
  return kTarnDone;
}

// Afterwards SlotAt turns down every index and TarnClose can no longer reach a socket, so the
// slots have to be closed first.
int TarnTerm() {
  g_slotCount = 0;
  return kTarnDone;
}

int TarnCreate() {
  TarnSlot* s = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_slotLock);
    for (int i = 0; i < g_slotCount && !s; ++i)
      if (!g_slots[i].Claimed) s = &g_slots[i];
    if (!s) return kTarnNoFreeSlot;
    s->Claimed = true;
  }
  // Opened outside the lock, because the claim already reserves the slot; if it fails, the claim
  // is given back.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (fd < 0) {
    s->Claimed = false;
    return kTarnNoSocket;
  }
  s->Socket = fd;
  s->Open = 1;
  // Trace and send wait return to their defaults here, so TarnSetOption has to follow TarnCreate.
  s->TraceHandle = -1;
  s->SendWaitMs = kSendStallMs;
  return s->Index;
}

// Takes a dotted address as it is and asks the resolver only for other text. A name of 127
// characters fits; 128 gives kTarnHostTooLong.
int TarnSetHost(int slot, const char* host) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  if (TextLength(host) >= kHostRoom) return kTarnHostTooLong;
  CopyText(s->HostName, host, kHostRoom - 1);
  uint32_t ip;
  if (ParseDotted(s->HostName, &ip)) {
    s->RemoteIP = ip;
    return kTarnDone;
  }
  return TarnResolve(slot) < 1 ? kTarnNotResolved : kTarnDone;
}

int TarnResolve(int slot) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  addrinfo hints{};
  // Limiting the answer to IPv4 is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* answer = nullptr;
  int rc = getaddrinfo(s->HostName, nullptr, &hints, &answer);
  if (rc != 0) return -ResolverCode(rc);
  uint32_t ip = ntohl(reinterpret_cast<sockaddr_in*>(answer->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(answer);
  if (ip == 0) return kTarnNotOpen;
  s->RemoteIP = ip;
  return kTarnDone;
}

int TarnConnect(int slot, const char* host, int port) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  s->RemotePort = uint16_t(port);
  TarnSetHost(slot, host);
  if (s->TraceHandle >= 0) {
    int n = std::snprintf(s->LineBuf, sizeof s->LineBuf, "Socket=%d, RemoteIP=%lx, RemotePort=%d\r\n",
                          s->Socket, static_cast<unsigned long>(s->RemoteIP), port);
    [[maybe_unused]] ssize_t w = write(s->TraceHandle, s->LineBuf, size_t(n));
  }
  s->Address = sockaddr_in{};
  s->Address.sin_family = AF_INET;
  s->Address.sin_port = htons(s->RemotePort);
  s->Address.sin_addr.s_addr = htonl(s->RemoteIP);
  // On a nonblocking socket EINPROGRESS is the usual start of a connect and counts as done.
  // Whether it succeeded shows later, when the socket polls ready and TarnSocketError is read.
  if (connect(s->Socket, reinterpret_cast<sockaddr*>(&s->Address), sizeof s->Address) != 0 &&
      errno != EINPROGRESS)
    return -WinsockCode(errno);
  return kTarnDone;
}

int TarnClose(int slot) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  if (!s->Open) return kTarnNotOpen;
  if (s->Socket < 0) return kTarnDone;
  // Let what is still unsent drain before the close, for a bounded time.
  int flags = fcntl(s->Socket, F_GETFL);
  if (flags >= 0) fcntl(s->Socket, F_SETFL, flags & ~O_NONBLOCK);
  linger wait{1, kLingerSeconds};
  setsockopt(s->Socket, SOL_SOCKET, SO_LINGER, &wait, sizeof wait);
  int rc = close(s->Socket);
  int err = errno;
  s->Socket = -1;
  s->Claimed = false;
  // EINTR counts as closed: Linux has already released the descriptor, and a second close could
  // hit one newly opened elsewhere.
  if (rc != 0 && err != EINTR) return -WinsockCode(err);
  s->Open = 0;
  return kTarnDone;
}

int TarnSelect(int slot, int kind) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  switch (kind) {
    case kTarnReadable:
      return (PollOnce(s, POLLIN, 0) & POLLIN) ? 1 : 0;
    case kTarnWritable:
      return (PollOnce(s, POLLOUT, 0) & POLLOUT) ? 1 : 0;
    case kTarnError:
      // No event is requested, since poll reports POLLERR unasked.
      return (PollOnce(s, 0, 0) & POLLERR) ? 1 : 0;
    default:
      return kTarnBadKind;
  }
}

int TarnSocketError(int slot) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  int err = 0;
  socklen_t len = sizeof err;
  // Reading SO_ERROR also clears it, so the same error is reported only once.
  if (s->Socket < 0 || getsockopt(s->Socket, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return 0;
  return err ? -WinsockCode(err) : 0;
}

int TarnWaitWritable(int slot, int ms) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return 0;
  short r = PollOnce(s, POLLOUT, ms < 0 ? 0 : ms);
  return (r & POLLOUT) && !(r & POLLERR) ? 1 : 0;
}

int TarnWaitReadable(int slot, int ms) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return 0;
  // Bytes in the ring have left the kernel, so poll alone could time out while data is waiting
  // here.
  if (RingCount(s) > 0) return 1;
  return Readable(s, ms < 0 ? 0 : ms) ? 1 : 0;
}

int TarnPeek(int slot, char* buf, int len) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  if (len > kRingSize - 1) len = kRingSize - 1;
  // Receives only into an empty ring, so a repeated peek shows the same bytes even when more have
  // arrived.
  if (RingCount(s) == 0) {
    if (!Writable(s)) return kTarnGone;
    if (Readable(s, 0)) {
      ssize_t got = recv(s->Socket, s->RecvBuf, size_t(len), MSG_DONTWAIT);
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) got = 0;
      else if (got <= 0) return kTarnGone;
      RingPut(s, s->RecvBuf, int(got));
    }
  }
  return RingTake(s, buf, len, false);
}

int TarnPeekLine(int slot, char* buf, int len, int ms) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  if (len > kRingSize - 1) len = kRingSize - 1;
  uint32_t end = TickCount() + uint32_t(ms < 0 ? 0 : ms);
  for (;;) {
    int n = RingTake(s, buf, len, false);
    if (const void* lf = std::memchr(buf, '\n', size_t(n))) return int(static_cast<const char*>(lf) - buf) + 1;
    if (n == len) return n;
    // The signed difference survives the tick's wrap: with end 100 and a tick of 4294967290, 106
    // ms are left.
    int left = int(end - TickCount());
    if (!Readable(s, left < 0 ? 0 : left)) return n;
    // The ring takes the new bytes behind those it holds, up to len in all.
    ssize_t got = recv(s->Socket, s->RecvBuf, size_t(len - n), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) return n > 0 ? n : kTarnGone;
    RingPut(s, s->RecvBuf, int(got));
  }
}

// Ring bytes go first because they are older, and one recv then adds what is already there. The
// trace marks ring bytes "R: " and bytes straight from the socket "r: ".
int TarnRead(int slot, char* buf, int len) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  if (len < 1) return kTarnBadLength;
  int n = RingTake(s, buf, len, true);
  Trace(s, "R: ", buf, n);
  if (n == len) return n;
  if (!Writable(s)) return kTarnGone;
  if (!Readable(s, 0)) return n;
  ssize_t got = recv(s->Socket, buf + n, size_t(len - n), MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return n;
  if (got <= 0) return kTarnGone;
  Trace(s, "r: ", buf + n, int(got));
  return n + int(got);
}

int TarnRecvLine(int slot, char* buf, int size) {
  int n = TarnPeek(slot, buf, size - 1);
  if (n <= 0) return n;
  // A line ends at its LF, whatever bytes come before it.
  const void* lf = std::memchr(buf, '\n', size_t(n));
  int take = lf ? int(static_cast<const char*>(lf) - buf) + 1 : n;
  // take is never more than the peek left in the ring, so this read is served from the ring alone.
  int got = TarnRead(slot, buf, take);
  if (got <= 0) return got;
  buf[got] = '\0';
  return got;
}

// Joins the pieces of one line: "250 " followed by "OK\r\n" returns 8. A pause longer than
// nextWait returns the unfinished line, so the caller must look for the LF.
int TarnRecvLines(int slot, char* buf, int size, int firstWait, int nextWait) {
  if (!TarnWaitReadable(slot, firstWait)) return 0;
  int r = TarnRecvLine(slot, buf, size);
  if (r <= 0) return r;
  int total = r;
  while (total < size - 1) {
    if (buf[total - 1] == '\n') return total;
    if (!TarnWaitReadable(slot, nextWait)) return total;
    r = TarnRecvLine(slot, buf + total, size - total);
    if (r < 0) return r;
    if (r == 0) return total;
    total += r;
  }
  return total;
}

// Returns len or a failure, not a partial count; after a failure, part of the data may already
// have gone out.
int TarnSend(int slot, const char* buf, int len) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  if (len < 1) return kTarnBadLength;
  // A full send buffer is a peer not taking data, not a closed connection.
  short ready = s->Socket < 0 ? short(POLLERR) : PollOnce(s, POLLOUT, s->SendWaitMs);
  if (ready & POLLERR) return kTarnGone;
  if (!(ready & POLLOUT)) return kTarnSendStalled;
  int sent = 0;
  while (sent < len) {
    // Without MSG_NOSIGNAL, sending on a closed connection would raise SIGPIPE, which by default
    // ends the process.
    ssize_t n = send(s->Socket, buf + sent, size_t(len - sent), MSG_NOSIGNAL);
    if (n > 0) {
      sent += int(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The wait starts anew at each stall, so SendWaitMs limits one stall and not the whole send.
      if (!(PollOnce(s, POLLOUT, s->SendWaitMs) & POLLOUT)) return kTarnSendStalled;
      continue;
    }
    return -WinsockCode(n < 0 ? errno : EPIPE);
  }
  Trace(s, "S: ", buf, len);
  return len;
}

int TarnSendText(int slot, const char* text) { return TarnSend(slot, text, TextLength(text)); }

int TarnSendLine(int slot, const char* text) {
  int len = TextLength(text);
  // A short line goes out with its CR LF in one send; 125 characters and 2 make 127, which fits
  // line.
  if (len < 126) {
    char line[128];
    std::memcpy(line, text, size_t(len));
    line[len] = '\r';
    line[len + 1] = '\n';
    return TarnSend(slot, line, len + 2);
  }
  int first = TarnSend(slot, text, len);
  if (first < 0) return first;
  int second = TarnSend(slot, "\r\n", 2);
  return second < 0 ? second : first + 2;
}

int TarnLocalAddress(int slot, char* buf, int len) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  if (!buf || len < 17 || s->Socket < 0) return 0;
  socklen_t size = sizeof s->Address;
  // Overwrites the peer's address that TarnConnect stored; TarnRemoteAddress works from RemoteIP
  // and is not affected.
  if (getsockname(s->Socket, reinterpret_cast<sockaddr*>(&s->Address), &size) != 0) return 0;
  return FormatAddress(ntohl(s->Address.sin_addr.s_addr), buf, len);
}

int TarnRemoteAddress(int slot, char* buf, int len) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  return FormatAddress(s->RemoteIP, buf, len);
}

int TarnSetOption(int slot, int option, int value) {
  TarnSlot* s = SlotAt(slot);
  if (option == kTarnOptTrace) {
    if (s) s->TraceHandle = value;
  } else if (option == kTarnOptSendWait) {
    // poll takes a negative timeout as no limit, so a negative wait becomes 0.
    if (s) s->SendWaitMs = value < 0 ? 0 : value;
  } else {
    return kTarnBadOption;
  }
  return kTarnDone;
}

int TarnGetOption(int slot, int option) {
  // Version and build are answered before the slot is looked up, so any slot number will do. The
  // digits 0109 are read as hex, giving 265.
  if (option == kTarnOptVersion) return HexValue(kTarnVersionText + 5, 4);
  if (option == kTarnOptBuild) return HexValue(kTarnVersionText + 14, 4);
  TarnSlot* s = SlotAt(slot);
  if (option == kTarnOptOpen) return s ? s->Open : 0;
  return s ? kTarnBadOption : kTarnBadSlot;
}

int TarnDrain(int slot) {
  while (TarnWaitReadable(slot, 0) && TarnRead(slot, g_drain, 255) > 0) {
  }
  return kTarnDone;
}

// Drops bytes that were peeked but not read; TarnCreate and TarnClose leave Head and Tail as they
// are.
int RingReset(int slot) {
  TarnSlot* s = SlotAt(slot);
  if (!s) return kTarnBadSlot;
  s->Head = s->Tail = 0;
  return kTarnDone;
}

}  // namespace zmx
