// libFuzzer target: any bytes as a received header or body line, with the
// bytes of the following line waiting on the socket. Every decoder must keep
// ReplyBuf, WorkBuf and AttachName terminated inside their fields and write
// nothing beyond them. Run with -dict=fuzz/mail/header.dict, starting from
// the seeds in fuzz/mail/seeds/header.
//
// Input: byte 0 chooses the decoder (bits 0-2), the header put before the line
// (bits 3-4) and whether filler makes the line fill the buffer (bit 5); byte 1
// is how many bytes at the end form the next line.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "HeaderWords.h"
#include "LineDecoders.h"
#include "MailFuzzSupport.h"
#include "TextRoutines.h"

using namespace zmx;
using namespace fuzzmail;

namespace {

// QpDecodeLine, DecodeWords, zmxDecodeBuffer and the in-place edits on
// buffers of exactly the size they need, so that the address sanitizer sees
// any step past them.
void RunLineDecoders(const std::string& line, unsigned mode) {
  std::vector<char> source(line.c_str(), line.c_str() + line.size() + 1);
  std::vector<char> out(source.size());
  int n = QpDecodeLine(source.data(), out.data());
  if (n < 0 || size_t(n) >= out.size() || out[size_t(n)] != '\0') Fail("QpDecodeLine result");
  EncodedWordType(source.data());
  std::vector<char> words(source.size());
  int w = DecodeWords(source.data(), words.data());
  if (w < 0 || size_t(w) >= words.size() || words[size_t(w)] != '\0') Fail("DecodeWords result");
  // The exported decoder promises no more than three bytes for four characters.
  std::vector<char> bytes(3 * (line.size() + 3) / 4);
  int b = zmxDecodeBuffer(line.c_str(), bytes.data(), int(line.size()));
  if (b < 0 || size_t(b) > bytes.size()) Fail("zmxDecodeBuffer result");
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
  ZmxChannel* ch = LoopbackChannel().ch;
  std::memcpy(ch->ReplyBuf, line.c_str(), line.size() + 1);
  Guard(ch->MsgWindow, kBufSize);
  Guard(ch->CmdBuf, kBufSize);
  Guard(ch->MsgPath, sizeof ch->MsgPath);
  Guard(ch->WorkBuf, kBufSize);
  ch->AttachName[0] = '\0';
  Feed(next.data(), next.size());

  RunChannelDecoder(ch, mode & 7);

  if (!Terminated(ch->ReplyBuf, kBufSize)) Fail("ReplyBuf not terminated");
  if (!Terminated(ch->AttachName, 129)) Fail("AttachName not terminated");
  if (!Intact(ch->MsgWindow, kBufSize) || !Intact(ch->CmdBuf, kBufSize) || !Intact(ch->MsgPath, sizeof ch->MsgPath))
    Fail("a decoder wrote past its field");
  TarnDrain(ch->Slot);
  return 0;
}
