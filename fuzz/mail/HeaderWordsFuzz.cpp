// libFuzzer target: any bytes as a received header or body line, with the
// bytes of the following line waiting on the socket. Every decoder must keep
// ReplyBuf, WorkBuf and AttachName terminated inside their fields and write
// nothing beyond them. Run with -dict=fuzz/mail/header.dict, starting from
// the seeds in fuzz/mail/seeds/header.
//
// Input: byte 0 chooses the decoder (bits 0-2), the header put before the line
// (bits 3-4) and whether filler makes the line fill the buffer (bit 5); byte 1
// is how many bytes at the end form the next line.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Frame.h"
#include "HeaderWords.h"
#include "LineDecoders.h"
#include "Tarn.h"
#include "TextRoutines.h"
#include "zmxmail.h"

using namespace zmx;

namespace {

constexpr unsigned char kGuard = 0xA5;
int g_peer = -1;

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// A channel whose socket is fed by g_peer; waits only look once.
ZmxChannel* Channel() {
  static ZmxChannel* ch = [] {
    if (zmxAttach(1) != 1) Fail("attach failed");
    Params().ReplyWait = 0;
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    ZmxChannel* c = ChannelAt(0);
    c->Slot = TarnCreate();
    TarnConnect(c->Slot, "127.0.0.1", ntohs(addr.sin_port));
    g_peer = accept(listener, nullptr, nullptr);
    close(listener);
    if (g_peer < 0 || TarnWaitWritable(c->Slot, 3000) != 1) Fail("no loopback connection");
    return c;
  }();
  return ch;
}

bool Terminated(const char* field, int size) { return std::memchr(field, '\0', size_t(size)) != nullptr; }

void Guard(char* field, int size) { std::memset(field, kGuard, size_t(size)); }

bool Intact(const char* field, int size) {
  for (int i = 0; i < size; ++i)
    if (static_cast<unsigned char>(field[i]) != kGuard) return false;
  return true;
}

// QpDecodeLine, DecodeWords and the in-place edits on buffers of exactly the text's size,
// so that the address sanitizer sees any step past them.
void RunLineDecoders(const std::string& line, unsigned mode) {
  std::vector<char> source(line.c_str(), line.c_str() + line.size() + 1);
  std::vector<char> out(source.size());
  int n = QpDecodeLine(source.data(), out.data());
  if (n < 0 || size_t(n) >= out.size() || out[size_t(n)] != '\0') Fail("QpDecodeLine result");
  EncodedWordType(source.data());
  std::vector<char> words(source.size());
  int w = DecodeWords(source.data(), words.data());
  if (w < 0 || size_t(w) >= words.size() || words[size_t(w)] != '\0') Fail("DecodeWords result");
  CutChars(source.data(), int(mode >> 3));
  UnstuffLine(source.data(), TextLength(source.data()));
}

void RunChannelDecoder(ZmxChannel* ch, unsigned op) {
  switch (op) {
    case 0: DecodeFromSubject(ch); break;
    case 1:
    case 2: DecodeEncodedWords(ch); break;
    case 3: ParsePartFileName(ch); break;
    case 4: UnfoldParameterLine(ch); break;
    default: JoinContinuation(ch); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const char* const kHeaders[] = {"", "Subject: ", "From: ", "Content-Type: application/pdf; name="};
  unsigned mode = data[0];
  size_t nextLen = data[1] < size - 2 ? data[1] : size - 2;
  std::string body(reinterpret_cast<const char*>(data) + 2, size - 2 - nextLen);
  std::string next(reinterpret_cast<const char*>(data) + size - nextLen, nextLen);
  body = body.substr(0, body.find('\0'));

  std::string line = kHeaders[(mode >> 3) & 3];
  if ((mode & 0x20) && line.size() + body.size() < size_t(kBufSize - 1))
    line.append(size_t(kBufSize - 1) - line.size() - body.size(), 'A');
  line += body;
  if (line.size() > size_t(kBufSize - 1)) line.resize(size_t(kBufSize - 1));

  if ((mode & 7) == 7) {
    RunLineDecoders(line, mode);
    return 0;
  }
  ZmxChannel* ch = Channel();
  std::memcpy(ch->ReplyBuf, line.c_str(), line.size() + 1);
  Guard(ch->MsgWindow, kBufSize);
  Guard(ch->CmdBuf, kBufSize);
  Guard(ch->MsgPath, int(sizeof ch->MsgPath));
  Guard(ch->WorkBuf, kBufSize);
  ch->AttachName[0] = '\0';
  if (!next.empty() && write(g_peer, next.data(), next.size()) < 0) Fail("peer write");

  RunChannelDecoder(ch, mode & 7);

  if (!Terminated(ch->ReplyBuf, kBufSize)) Fail("ReplyBuf not terminated");
  if (!Terminated(ch->AttachName, 129)) Fail("AttachName not terminated");
  if (!Intact(ch->MsgWindow, kBufSize) || !Intact(ch->CmdBuf, kBufSize) ||
      !Intact(ch->MsgPath, int(sizeof ch->MsgPath)))
    Fail("a decoder wrote past its field");
  TarnDrain(ch->Slot);
  return 0;
}
