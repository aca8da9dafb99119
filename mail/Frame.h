// The library frame: attach and release, the channel table, the guarded
// memory blocks, the per-channel debug log and the error trace.
#pragma once

#include <cstdint>

#include "Channel.h"

namespace zmx {

constexpr int kBlockCount = kMaxChannels * kBlocksPerChannel;

// Block codes; they stay inside the library.
constexpr int kBlockBadId = -100;
constexpr int kBlockNoMemory = -102;
constexpr int kBlockInUse = -103;
constexpr int kBlockFree = -104;
constexpr int kBlockMismatch = -105;
constexpr int kBlockDamaged = -106;

struct ZmxBlock {
  char* Data = nullptr;  // the allocation; its guard bytes surround the payload
  int32_t Size = 0;
  bool InUse = false;
  uint16_t Id = 0;
};

// Library state of one process.
int ChannelCount();
ZmxGlobalParams& Params();
ZmxBlock* BlockRecord(int id);
const char* BoundaryBase();
const char* EmptyText();
int GlobalLog();
void SetGlobalLog(int fd);
// The library's version word 0x364 and build 5.
int LibraryVersion();
int LibraryBuild();

// The channel record, or NULL with *code set to -71 (not attached) or -73.
ZmxChannel* ChannelFor(int chan, int* code);
ZmxChannel* ChannelAt(int chan);

char* AllocateMemory(int chan, int n, int size);
int BlockAlloc(int id, int size);
char* BlockData(int id);
int BlockSize(int id);
int BlockInUse(int id);
int BlockCheck(int id);
int BlockFree(int id);
void FreeMemory(int chan, int first, int last);
char* AllocAndCopy(int chan, int n, const char* text);
void LogBlockError(const char* what, int chan, int n, int code);
void ClearBlockTable();
int InitChannel(int chan);
int CloseChannelSocket(ZmxChannel* ch);
int RecordError(ZmxChannel* ch, int sockCode, int zmxCode);
void CheckAllBlocks(const char* caller);
// The corruption warning: to stderr and to the most recent debug log.
void ShowWarning(const char* text);

// Debug log of a channel: one unbuffered write per text.
bool Logging(const ZmxChannel* ch);
void LogText(ZmxChannel* ch, const char* text);
void LogBytes(ZmxChannel* ch, const char* data, int len);
void LogFormat(ZmxChannel* ch, const char* format, ...) __attribute__((format(printf, 2, 3)));
void CloseFile(int* fd);

}  // namespace zmx
