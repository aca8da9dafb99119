// libFuzzer target: any bytes as the lines of a retrieved message, run through
// the message decoder as the POP3 line step runs them. The decoder must keep
// its fields terminated, write nothing beyond them, and create nothing but
// regular files inside the attachment folder.
//
// Input: byte 0 switches the naming and writing options (one bit each); the
// rest is split into lines at LF, each cut to the 4095 bytes of a read. Run
// with -dict=fuzz/mail/message.dict, starting from the seeds in
// fuzz/mail/seeds/message (multipart, nested, base64 in short and long lines).
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Frame.h"
#include "LineDecoders.h"
#include "MessageDecoder.h"
#include "TextRoutines.h"
#include "zmxmail.h"

using namespace zmx;
namespace fs = std::filesystem;

namespace {

constexpr unsigned char kGuard = 0xA5;
constexpr size_t kLineRoom = 4095;

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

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

// A channel without a socket: folded headers find no further line.
ZmxChannel* Channel() {
  static ZmxChannel* ch = [] {
    if (zmxAttach(1) != 1) Fail("attach failed");
    Params().ReplyWait = 0;
    return ChannelAt(0);
  }();
  return ch;
}

void SetOptions(ZmxChannel* ch, unsigned bits) {
  ch->NumberedNames = (bits & 1) ? 1 : 0;
  ch->NumberPrefix = (bits >> 1) & 1;
  ch->SaveUnnamed = (bits >> 2) & 1;
  ch->MarkTextParts = char((bits >> 3) & 1);
  Params().OmitHeaders = uint8_t((bits >> 4) & 1);
  Params().NoSavedNote = uint8_t((bits >> 5) & 1);
}

bool Terminated(const char* field, size_t size) { return std::memchr(field, '\0', size) != nullptr; }

bool Intact(const char* field, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (static_cast<unsigned char>(field[i]) != kGuard) return false;
  return true;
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
  if (size < 1) return 0;
  ZmxChannel* ch = Channel();
  SetOptions(ch, data[0]);
  std::string path = Folder() + "/m.txt";
  ch->MsgFileHandle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (ch->MsgFileHandle < 0) Fail("no message file");
  CopyText(ch->AttachDir, (Folder() + "/att").c_str(), 128);
  ch->MimeState = kMimeStart;
  ResetDecoder(ch);
  std::memset(ch->CmdBuf, kGuard, kBufSize);
  std::memset(ch->MsgWindow, kGuard, kBufSize);

  const char* text = reinterpret_cast<const char*>(data) + 1;
  size_t left = size - 1;
  while (left > 0) {
    const char* lf = static_cast<const char*>(std::memchr(text, '\n', left));
    size_t n = lf ? size_t(lf - text) + 1 : left;
    if (n > kLineRoom) n = kLineRoom;
    std::memcpy(ch->ReplyBuf, text, n);
    ch->ReplyBuf[n] = '\0';
    text += n;
    left -= n;
    int len = int(n);
    if (ch->ReplyBuf[0] == '.') len = UnstuffLine(ch->ReplyBuf, len);
    DecodeReceivedLine(ch, len);
    CheckChannel(ch);
  }
  SaveAttachmentNote(ch);
  CloseFile(&ch->MsgFileHandle);
  CheckChannel(ch);
  CheckFolders();
  return 0;
}
