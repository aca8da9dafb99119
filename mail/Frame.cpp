/*
 * Keeps the library's process-wide state in one Library object and hands out channels, memory
 * blocks and log output from it. zmxAttach numbers the block table, allocates one record per
 * channel and publishes the channel count only at the end; zmxRelease takes this down in two
 * passes. AllocateMemory and AllocAndCopy turn a channel and an index into a block id, and the
 * blocks they hand out carry guard bytes that BlockCheck tests later. Block failures travel as
 * negative codes, while RecordError traces a channel's error and resets its states.
 */
#include "Frame.h"

#include <unistd.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "SysTime.h"
#include "Tarn.h"
#include "TextRoutines.h"
#include "zmxmail.h"

namespace zmx {

namespace {

// LibraryVersion and LibraryBuild read four hexadecimal digits at the fixed offsets 5 and 14, here
// "0364" and "0005", so an edit must keep this layout.
const char kVersionText[] = "$VER 0364 BLD 0005 JUN03 ZMX$";
constexpr char kGuardFront = 'U';
constexpr char kGuardBack = 'z';
// The payload starts this far into its allocation, so that a channel record
// placed in a block is aligned; the front guard byte sits just before it.
constexpr size_t kLead = alignof(std::max_align_t);

struct Library {
  int ChannelCount = 0;
  ZmxChannel* ChannelTable[kMaxChannels] = {};
  ZmxBlock BlockTable[kBlockCount];
  std::mutex AttachLock;
  int GlobalLog = -1;
  char BoundaryBase[32] = "===ZMX000000000===";
  char EmptyText[1] = "";
  ZmxGlobalParams Params;
};

// The object is built on the first call, so it is ready even for code that runs before main.
Library& Lib() {
  static Library lib;
  return lib;
}

// n must stay below kBlocksPerChannel, or the id falls into the range of the next channel.
int BlockId(int chan, int n) { return chan * kBlocksPerChannel + n; }

// The record of a valid id, or NULL with the block code in *code.
ZmxBlock* CheckedBlock(int id, int* code) {
  if (id < 0 || id >= kBlockCount) {
    *code = kBlockBadId;
    return nullptr;
  }
  ZmxBlock* b = &Lib().BlockTable[id];
  // ClearBlockTable writes the ids. Before it has run, each record holds 0, so an id other than 0
  // is refused here.
  if (b->Id != id) {
    *code = kBlockMismatch;
    return nullptr;
  }
  return b;
}

void CloseChannelFiles(ZmxChannel* ch) {
  CloseFile(&ch->FileHandle);
  CloseFile(&ch->AltHandle);
  CloseFile(&ch->MsgFileHandle);
}

// Frees the records of channels 0 to count-1 after a failed attach.
void UndoChannels(int count) {
  for (int chan = count - 1; chan >= 0; --chan) {
    FreeMemory(chan, 0, 0);
    Lib().ChannelTable[chan] = nullptr;
  }
}

}  // namespace

int ChannelCount() { return Lib().ChannelCount; }
ZmxGlobalParams& Params() { return Lib().Params; }
const char* BoundaryBase() { return Lib().BoundaryBase; }
const char* EmptyText() { return Lib().EmptyText; }
int GlobalLog() { return Lib().GlobalLog; }
void SetGlobalLog(int fd) { Lib().GlobalLog = fd; }
int LibraryVersion() { return HexValue(kVersionText + 5, 4); }
int LibraryBuild() { return HexValue(kVersionText + 14, 4); }

ZmxBlock* BlockRecord(int id) {
  return (id >= 0 && id < kBlockCount) ? &Lib().BlockTable[id] : nullptr;
}

// Tests against the table size, not the attached count, so it already finds records while
// zmxAttach is still filling the table. ChannelFor accepts attached channels only.
ZmxChannel* ChannelAt(int chan) {
  return (chan >= 0 && chan < kMaxChannels) ? Lib().ChannelTable[chan] : nullptr;
}

ZmxChannel* ChannelFor(int chan, int* code) {
  if (Lib().ChannelCount == 0) {
    *code = ZMX_E_NOT_ATTACHED;
    return nullptr;
  }
  if (chan < 0 || chan >= Lib().ChannelCount) {
    *code = ZMX_E_CHANNEL_RANGE;
    return nullptr;
  }
  return Lib().ChannelTable[chan];
}

// Returns the id itself on success, so callers tell a failure by its negative sign. A block in use
// is refused, not replaced.
int BlockAlloc(int id, int size) {
  int code = 0;
  ZmxBlock* b = CheckedBlock(id, &code);
  if (!b) return code;
  if (b->InUse) return kBlockInUse;
  if (size < 0) return kBlockNoMemory;
  // With kLead at 16 and a size of 10 this takes 28 bytes: front guard at 15, payload from 16 to
  // 25, back guard at 26 and one zero byte behind it. The zeroing matters, since InitChannel sets
  // just the fields that start with another value.
  auto* data = static_cast<char*>(std::calloc(kLead + size_t(size) + 2, 1));
  if (!data) return kBlockNoMemory;
  data[kLead - 1] = kGuardFront;
  data[kLead + size_t(size)] = kGuardBack;
  b->Data = data;
  b->Size = size;
  b->InUse = true;
  return id;
}

char* BlockData(int id) {
  int code = 0;
  ZmxBlock* b = CheckedBlock(id, &code);
  return (b && b->InUse && b->Data) ? b->Data + kLead : nullptr;
}

int BlockSize(int id) {
  int code = 0;
  ZmxBlock* b = CheckedBlock(id, &code);
  if (!b) return code;
  return b->InUse ? b->Size : kBlockFree;
}

int BlockInUse(int id) {
  int code = 0;
  ZmxBlock* b = CheckedBlock(id, &code);
  if (!b) return code;
  return b->InUse ? 1 : 0;
}

// Gives 1 only when both guard bytes are intact; an overwritten one means that a write ran over an
// end of the payload.
int BlockCheck(int id) {
  int code = 0;
  ZmxBlock* b = CheckedBlock(id, &code);
  if (!b) return code;
  if (!b->InUse || !b->Data || b->Size == 0) return kBlockFree;
  if (b->Data[kLead - 1] != kGuardFront || b->Data[kLead + size_t(b->Size)] != kGuardBack) return kBlockDamaged;
  return 1;
}

int BlockFree(int id) {
  int code = 0;
  ZmxBlock* b = CheckedBlock(id, &code);
  if (!b) return code;
  if (!b->InUse) return kBlockFree;
  std::free(b->Data);
  b->InUse = false;
  return 1;
}

// Free blocks are passed over, so a range may include unused indexes. A mismatched or damaged
// block is logged instead of freed and ends the loop, leaving the later indexes as they are.
void FreeMemory(int chan, int first, int last) {
  for (int n = first; n <= last; ++n) {
    int r = BlockCheck(BlockId(chan, n));
    if (r == 1) {
      BlockFree(BlockId(chan, n));
    } else if (r == kBlockMismatch || r == kBlockDamaged) {
      LogBlockError("FreeMemory Error", chan, n, r);
      return;
    }
  }
}

char* AllocateMemory(int chan, int n, int size) {
  int r = BlockAlloc(BlockId(chan, n), size);
  if (r < 0) {
    LogBlockError("AllocateMemory Error", chan, n, r);
    return nullptr;
  }
  return BlockData(r);
}

// Replaces whatever block n held. The old block is freed before the copy, so text must not point
// into it. For "abc" the block gets 5 bytes: three characters, the NUL and a spare zero.
char* AllocAndCopy(int chan, int n, const char* text) {
  if (TextLength(text) == 0) {
    LogBlockError("AllocAndCopy Error 1", chan, n, 0);
    return nullptr;
  }
  int id = BlockId(chan, n);
  if (BlockInUse(id) == 1) BlockFree(id);
  int len = TextLength(text);
  int r = BlockAlloc(id, len + 2);
  if (r < 0) {
    LogBlockError("AllocAndCopy Error 2", chan, n, r);
    return nullptr;
  }
  char* payload = BlockData(id);
  std::memcpy(payload, text, size_t(len) + 1);
  return payload;
}

void LogBlockError(const char* what, int chan, int n, int code) {
  ZmxChannel* ch = ChannelAt(chan);
  if (ch) LogFormat(ch, "%s: Chan=%d, Index=%d, Code=%d\r\n", what, chan, n, code);
}

// Must run before the first BlockAlloc, because CheckedBlock compares the ids set here. Pointers
// into blocks still in use become invalid.
void ClearBlockTable() {
  for (int id = 0; id < kBlockCount; ++id) {
    ZmxBlock& b = Lib().BlockTable[id];
    if (b.InUse) std::free(b.Data);
    b = ZmxBlock{};
    b.Id = uint16_t(id);
  }
}

int InitChannel(int chan) {
  auto* ch = reinterpret_cast<ZmxChannel*>(AllocateMemory(chan, kBlockRecord, sizeof(ZmxChannel)));
  if (!ch) return ZMX_E_NO_MEMORY;
  Lib().ChannelTable[chan] = ch;
  ch->Channel = chan;
  ch->Slot = -1;
  ch->PrevState = -2;
  ch->ThisState = -1;
  ch->AutoDrive = 1;
  ch->SmtpPort = 25;
  ch->Pop3Port = 110;
  ch->TypeByExt = 1;
  ch->AuthMask = 255;
  // 0 is a valid descriptor, so the zeroed record needs -1 here; otherwise closing an unused
  // channel would close descriptor 0.
  ch->FileHandle = ch->AltHandle = ch->LogHandle = ch->MsgFileHandle = ch->ReadFd = -1;
  return 1;
}

// Returns 999 when no socket is open, else the result of TarnClose. Slot is reset last because the
// log line still prints it.
int CloseChannelSocket(ZmxChannel* ch) {
  if (ch->Slot < 0) return 999;
  int r = TarnClose(ch->Slot);
  LogFormat(ch, "tarnet: %d closed\r\n", ch->Slot);
  ch->Slot = -1;
  return r;
}

// Returns zmxCode, so a caller can record and return in one statement. The trace shows the states
// before they change. With logging on, a negative code makes the texts overwrite WorkBuf, so
// nothing needed later may be kept there.
int RecordError(ZmxChannel* ch, int sockCode, int zmxCode) {
  if (Logging(ch)) {
    LogFormat(ch, "ERROR(%lu): SockCode=%d ZmxCode=%d PrevState=%d ThisState=%d NextState=%d\r\n",
              static_cast<unsigned long>(TickCount()), sockCode, zmxCode, ch->PrevState,
              ch->ThisState, ch->NextState);
    // The texts run on into the next log line, as the trace has always read.
    if (zmxCode < 0 && zmxErrorText(ch->Channel, zmxCode, ch->WorkBuf, 128) > 0)
      LogText(ch, ch->WorkBuf);
    if (sockCode < 0 && zmxErrorText(ch->Channel, sockCode, ch->WorkBuf, 128) > 0)
      LogText(ch, ch->WorkBuf);
  }
  // Only a negative zmxCode changes the channel; a socket code alone is logged but not stored.
  if (zmxCode < 0) {
    ch->NextState = 0;
    ch->PrevState = ch->ThisState;
    ch->ThisState = -1;
    ch->SockCode = sockCode;
  }
  SleepMs(0);
  return zmxCode;
}

void CheckAllBlocks(const char* caller) {
  char text[128];
  for (int id = 0; id < kBlockCount; ++id) {
    if (!Lib().BlockTable[id].InUse || BlockCheck(id) != kBlockDamaged) continue;
    std::snprintf(text, sizeof text, "Memory Corrupted (%s): ID=%d Err=%d", caller, id, kBlockDamaged);
    ShowWarning(text);
  }
}

void ShowWarning(const char* text) {
  std::fprintf(stderr, "Info: %s\n", text);
  if (Lib().GlobalLog >= 0) {
    std::string line = std::string("Info: ") + text + "\r\n";
    [[maybe_unused]] ssize_t w = write(Lib().GlobalLog, line.data(), line.size());
  }
}

bool Logging(const ZmxChannel* ch) { return ch && ch->LogHandle >= 0; }

void LogBytes(ZmxChannel* ch, const char* data, int len) {
  if (Logging(ch) && len > 0) {
    [[maybe_unused]] ssize_t w = write(ch->LogHandle, data, size_t(len));
  }
}

void LogText(ZmxChannel* ch, const char* text) { LogBytes(ch, text, TextLength(text)); }

void LogFormat(ZmxChannel* ch, const char* format, ...) {
  if (!Logging(ch)) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // 1023 characters still fit with their NUL; 1024 need the longer buffer. A negative result from
  // a formatting failure also comes here, and LogBytes drops it.
  if (n < int(sizeof line)) {
    LogBytes(ch, line, n);
    return;
  }
  std::string longLine(size_t(n) + 1, '\0');
  // The first pass has used up the argument list, so it must be started again.
  va_start(args, format);
  std::vsnprintf(longLine.data(), longLine.size(), format, args);
  va_end(args);
  LogBytes(ch, longLine.data(), n);
}

// Leaves -1 behind, which makes a second call harmless.
void CloseFile(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

}  // namespace zmx

using namespace zmx;

extern "C" {

int zmxAttach(int channels) {
  Library& lib = Lib();
  if (lib.ChannelCount != 0) return ZMX_E_ALREADY_ATTACHED;
  if (channels < 0 || channels > kMaxChannels) return ZMX_E_CHANNEL_RANGE;
  std::lock_guard<std::mutex> hold(lib.AttachLock);
  TarnInit(kMaxChannels);
  ClearBlockTable();
  for (int chan = 0; chan < channels; ++chan) {
    int r = InitChannel(chan);
    if (r < 0) {
      // If channel 3 fails, channels 2, 1 and 0 are undone; the failed one has no record to free.
      UndoChannels(chan);
      TarnTerm();
      return r;
    }
  }
  // Set after all records exist, so that ChannelFor reports "not attached" until then.
  lib.ChannelCount = channels;
  // Even a 20-digit tick count fits: 6 + 20 + 3 characters and the NUL make 30 of the 32 bytes.
  std::snprintf(lib.BoundaryBase, sizeof lib.BoundaryBase, "===ZMX%lu===",
                static_cast<unsigned long>(TickCount()));
  return 1;
}

int zmxRelease(void) {
  Library& lib = Lib();
  if (lib.ChannelCount == 0) return 1;
  std::lock_guard<std::mutex> hold(lib.AttachLock);
  // Only forgets the descriptor; nothing is closed here.
  lib.GlobalLog = -1;
  for (int chan = lib.ChannelCount - 1; chan >= 0; --chan) {
    ZmxChannel* ch = lib.ChannelTable[chan];
    if (!ch) continue;
    if (ch->Slot >= 0) CloseChannelSocket(ch);
    CloseChannelFiles(ch);
    if (Logging(ch)) {
      LogFormat(ch, "*** Releasing channel %d ***\r\n", chan);
      CloseFile(&ch->LogHandle);
    }
    // The record in block 0 waits for the second loop, since LogBlockError still looks it up while
    // these blocks are freed.
    FreeMemory(chan, 1, 10);
  }
  for (int chan = lib.ChannelCount - 1; chan >= 0; --chan) {
    FreeMemory(chan, 0, 0);
    lib.ChannelTable[chan] = nullptr;
  }
  lib.ChannelCount = 0;
  TarnTerm();
  return 1;
}

}  // extern "C"
