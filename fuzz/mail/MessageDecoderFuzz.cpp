// libFuzzer target: any bytes as a retrieved message, put on the channel's
// socket and read line by line through the message decoder as the POP3 line
// step reads them, so that folded headers are joined from the socket too. The
// decoder must keep its fields terminated, write nothing beyond them, and
// create nothing but regular files inside the attachment folder.
//
// Input: byte 0 switches the naming and writing options (one bit each); the
// rest is the message (lines end at LF, a read takes at most 4095 bytes). Run
// with -dict=fuzz/mail/message.dict, starting from the seeds in
// fuzz/mail/seeds/message (multipart, nested, base64 in short and long lines,
// header lines ending in ';', folds, unpadded last groups).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "LineDecoders.h"
#include "MailFuzzSupport.h"
#include "MessageDecoder.h"
#include "TextRoutines.h"

using namespace zmx;
using namespace fuzzmail;
namespace fs = std::filesystem;

namespace {

// Far below what the loopback buffers hold, so that the whole message waits
// on the socket before the first line is read.
constexpr size_t kInputCap = 1 << 20;

// The folder of the saved-message file; attachments go to its "att" folder.
const std::string& Folder() {
  static std::string folder = [] {
    char pattern[] = "/tmp/zmx-decoder-XXXXXX";
    if (!mkdtemp(pattern)) Fail("no temporary folder");
    fs::create_directory(std::string(pattern) + "/att");
    return std::string(pattern);
  }();
  return folder;
}

void SetOptions(ZmxChannel* ch, unsigned bits) {
  ch->NumberedNames = (bits & 1) ? 1 : 0;
  ch->NumberPrefix = (bits >> 1) & 1;
  ch->SaveUnnamed = (bits >> 2) & 1;
  ch->MarkTextParts = char((bits >> 3) & 1);
  Params().OmitHeaders = uint8_t((bits >> 4) & 1);
  Params().NoSavedNote = uint8_t((bits >> 5) & 1);
}

void CheckChannel(const ZmxChannel* ch) {
  if (!Intact(ch->CmdBuf, kBufSize) || !Intact(ch->MsgWindow, kBufSize)) Fail("a decoder wrote past its field");
  for (int i = 0; i < 4; ++i)
    if (ch->BoundaryLen[i] < 0 || ch->BoundaryLen[i] > 128 || !Terminated(ch->Boundary[i], 130))
      Fail("boundary outside its field");
  if (!Terminated(ch->AttachName, 129) || !Terminated(ch->AttachPath, 129) ||
      !Terminated(ch->SavedList, sizeof ch->SavedList))
    Fail("a name field is not terminated");
}

// Only the message file and the attachment folder, which holds regular files.
void CheckFolders() {
  for (const auto& entry : fs::directory_iterator(Folder())) {
    std::string name = entry.path().filename().string();
    if (name != "m.txt" && name != "att") Fail("a file outside the attachment folder");
  }
  for (const auto& entry : fs::directory_iterator(Folder() + "/att")) {
    if (!entry.is_regular_file()) Fail("not a regular file in the attachment folder");
    fs::remove(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > kInputCap) return 0;
  ZmxChannel* ch = LoopbackChannel().ch;
  SetOptions(ch, data[0]);
  std::string path = Folder() + "/m.txt";
  ch->MsgFileHandle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (ch->MsgFileHandle < 0) Fail("no message file");
  CopyText(ch->AttachDir, (Folder() + "/att").c_str(), 128);
  ch->MimeState = kMimeStart;
  ResetDecoder(ch);
  Guard(ch->CmdBuf, kBufSize);
  Guard(ch->MsgWindow, kBufSize);

  Feed(reinterpret_cast<const char*>(data) + 1, size - 1);
  int n;
  while ((n = TarnRecvLines(ch->Slot, ch->ReplyBuf, kReplyRoom, 0, 0)) > 0) {
    if (ch->ReplyBuf[0] == '.') n = UnstuffLine(ch->ReplyBuf, n);
    DecodeReceivedLine(ch, n);
    CheckChannel(ch);
  }
  TarnDrain(ch->Slot);
  EndOfMessage(ch);
  CloseFile(&ch->MsgFileHandle);
  CheckChannel(ch);
  CheckFolders();
  return 0;
}
