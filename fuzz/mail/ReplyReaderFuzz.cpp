// libFuzzer target: any bytes as a server's reply, put on a new connection
// to the channel, followed by the server's end of sending, and read by one
// step of the state that awaits it: the SMTP greeting, the POP3 greeting,
// the answer to STAT or to LIST. The end of sending stands for a server that
// says no more, so that no input waits for the reply time.
//
// Input: byte 0 picks the state (its value modulo 4); the rest is the reply.
// The step must end with the state's next state or one of its documented
// codes, keep the reply fields terminated, and find a malformed reply: a NUL
// byte in the first line, or a number there beyond int, is -49 (SMTP) or -63
// (POP3). Run with -dict=fuzz/mail/reply.dict, starting from the seeds in
// fuzz/mail/seeds/reply.
#include <sys/socket.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "MailFuzzSupport.h"

using namespace zmx;
using namespace fuzzmail;

namespace {

constexpr size_t kInputCap = 3 * kReplyRoom;

struct Reader {
  int state;
  int next;                  // after a well-formed reply
  int malformed;             // the code of a malformed one
  std::string_view (*number)(std::string_view line);  // the number the state reads
};

// The number a line starts with, the count after "+OK ", the size after the
// second blank.
std::string_view Leading(std::string_view line) { return line; }
std::string_view AfterFour(std::string_view line) { return line.substr(line.size() < 4 ? line.size() : 4); }
std::string_view AfterSecondBlank(std::string_view line) {
  size_t blank = line.find(' ');
  if (blank != std::string_view::npos) blank = line.find(' ', blank + 1);
  return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}
std::string_view NoNumber(std::string_view) { return {}; }

const Reader kReaders[] = {
    {201, 202, ZMX_E_SMTP_ERROR, Leading},
    {301, 303, ZMX_E_POP3_ERROR, NoNumber},
    {308, 0, ZMX_E_POP3_ERROR, AfterFour},
    {318, 0, ZMX_E_POP3_ERROR, AfterSecondBlank},
};

// Whether the digits `text` starts with make a number beyond int.
bool BeyondInt(std::string_view text) {
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  std::string_view number = text.substr(0, digits);
  while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
  return number.size() > 10 || (number.size() == 10 && number > "2147483647");
}

// A listener on 127.0.0.1 for the connection of each input.
int Listener(sockaddr_in* addr) {
  static sockaddr_in bound{};
  static int listener = [] {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof bound;
    if (bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 || listen(fd, 4) != 0)
      Fail("no listener");
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    return fd;
  }();
  *addr = bound;
  return listener;
}

// Connects the channel's slot anew; returns the server's end.
int Connect(ZmxChannel* ch) {
  sockaddr_in addr;
  int listener = Listener(&addr);
  // A slot's receive ring outlives its socket: the connection state empties it.
  ch->Slot = TarnCreate();
  RingReset(ch->Slot);
  if (ch->Slot < 0 || TarnConnect(ch->Slot, "127.0.0.1", ntohs(addr.sin_port)) != kTarnDone) Fail("no connect");
  int peer = accept(listener, nullptr, nullptr);
  if (peer < 0 || TarnWaitWritable(ch->Slot, 3000) != 1) Fail("no loopback connection");
  return peer;
}

// Ends both sides with a reset, which leaves no port waiting out its time.
void Disconnect(ZmxChannel* ch, int peer) {
  linger reset{1, 0};
  setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  close(peer);
  TarnClose(ch->Slot);
}

// The code a reply must give, or 1 when the oracle leaves it open.
int Expected(const Reader& reader, std::string_view reply) {
  size_t lf = reply.find('\n');
  std::string_view line = reply.substr(0, lf == std::string_view::npos ? reply.size() : lf + 1);
  const size_t room = reader.state == 201 ? kReplyRoom : kReplyRoom - 1;
  if (line.size() > room) return 1;
  // A line without its end may meet the end of sending first.
  if (lf == std::string_view::npos) return 1;
  if (line.find('\0') != std::string_view::npos) return reader.malformed;
  bool numberRead = reader.state == 201 || line.front() == '+';
  if (numberRead && BeyondInt(reader.number(line))) return reader.malformed;
  return 1;
}

bool Documented(const Reader& reader, int r) {
  return r == reader.state || r == reader.next || r == reader.malformed || r == ZMX_E_CLOSED ||
         (reader.state == 201 && r == ZMX_E_RESPONSE_OVERFLOW);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > kInputCap) return 0;
  static const bool attached = zmxAttach(1) == 1;
  if (!attached) Fail("attach failed");
  Params().PollDelay = 0;
  ZmxChannel* ch = ChannelAt(0);
  const Reader& reader = kReaders[data[0] % 4];
  ch->NextState = reader.state;
  ch->WaitTick = ch->DeadlineTick = 0;
  ch->WaitWritable = 0;
  ch->UseApop = 0;
  // Empty, with no NUL after the first: a reader that writes one must end it.
  std::memset(ch->ReplyBuf, 'x', kBufSize);
  std::memset(ch->LastReply, 'x', sizeof ch->LastReply);
  ch->ReplyBuf[0] = ch->LastReply[0] = '\0';

  const int peer = Connect(ch);
  const std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!reply.empty() && write(peer, reply.data(), reply.size()) != ssize_t(reply.size())) Fail("peer write");
  shutdown(peer, SHUT_WR);
  const int r = zmxDriver(0);
  if (!Documented(reader, r)) Fail("a result the state does not document");
  const int expected = Expected(reader, reply);
  if (expected != 1 && r != expected) Fail("a malformed reply read as another result");
  if (!Terminated(ch->ReplyBuf, kBufSize) || !Terminated(ch->LastReply, sizeof ch->LastReply))
    Fail("a reply field is not terminated");
  Disconnect(ch, peer);
  return 0;
}
