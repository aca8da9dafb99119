// The library's records: the settings shared by all channels and one record
// per channel, which lives in the channel's memory block 0.
#pragma once

#include <cstdint>

namespace zmx {

constexpr int kMaxChannels = 128;
constexpr int kBlocksPerChannel = 11;
constexpr int kBufSize = 8194;
constexpr int kReplyRoom = 4096;
// Room for a name or path in the channel's 130-byte path fields.
constexpr int kPathRoom = 128;

// Memory blocks of a channel (block id = channel * 11 + n).
enum BlockIndex {
  kBlockRecord = 0,
  kBlockTo = 1,
  kBlockCc = 2,
  kBlockBcc = 3,
  kBlockSubject = 4,
  kBlockMessage = 5,
  kBlockImages = 6,
  kBlockAltText = 7,
  kBlockAttachments = 8,
  kBlockHeaders = 9,
  kBlockLines = 10,
};

// The characters of an unfinished base64 group, kept from one line to the next.
struct Base64Carry {
  char Chars[4];
  int32_t Count;
};

struct ZmxGlobalParams {
  int32_t PacingWait = 25;
  int32_t LinePacingWait = 0;
  int32_t ReplyWait = 60000;
  int32_t ConnectWait = 60000;
  int32_t PollDelay = 100;
  int32_t LineLength = 78;
  uint8_t Pass8Bit = 0;
  uint8_t NoSavedNote = 0;
  uint8_t NoToHeader = 0;
  uint8_t OmitHeaders = 0;
  uint8_t Reserved24 = 1;
  char AddrSeparator = ';';
  char AttachSeparator = ';';
  char NameSeparator = '|';
  char FileMarker = '@';
  char QuoteChar = '"';
  char MarkText[64] = "ZMX:";
  char BodyTypeText[128] = "";
  uint8_t BodyTypeSet = 0;
  char EncodingText[128] = "";
  uint8_t EncodingSet = 0;
  char AttachTypeText[128] = "";
  uint8_t AttachTypeSet = 0;
};

// File descriptors are -1 when none is open (0 is a valid descriptor).
struct ZmxChannel {
  int32_t Channel;
  char WorkBuf[kBufSize];
  char CmdBuf[kBufSize];
  char ReplyBuf[kBufSize];
  char MsgWindow[kBufSize];
  char Boundary[4][130];
  char LastReply[130];
  char Server[130];
  char From[130];
  char ReplyTo[130];
  char User[66];
  char Pop3Password[66];
  char EmailFile[130];
  char EmailDir[130];
  char AttachDir[130];
  char AttachName[130];
  char MsgPath[130];
  char AttachPath[130];
  char SavedList[1026];
  char RawCommand[34];
  char AuthPassword[66];
  char Challenge[130];
  char LastRecipient[36];
  int32_t RcptAccepted;
  char* AddrListPos;
  char* ToList;
  char* CcList;
  char* BccList;
  char* Subject;
  char* ExtraHeaders;
  char* MsgPtr;
  char* AltText;
  char* ImageList;
  char* AttachList;
  char* AttachBegPtr;
  char* AttachEndPtr;
  char* AddrSepPtr;
  int32_t Slot;
  uint32_t WaitTick;
  uint32_t DeadlineTick;
  int32_t StateCount;
  int32_t MsgBytesIn, AttBytesIn, MsgBytesOut, AttBytesOut;
  int32_t BodyInMemory;
  int32_t CcDone, BccDone;
  uint16_t Port;
  uint16_t SmtpPort;
  uint16_t Pop3Port;
  int32_t ReplyCode;
  int FileHandle;
  int AltHandle;
  int32_t PrevState;
  int32_t ThisState;
  int32_t NextState;
  int32_t ResumeState;
  int32_t SockCode;
  int LogHandle;
  int32_t MsgCount;
  char Mode;
  int32_t MsgNbr;
  int32_t MsgSize;
  int32_t TopLines;
  int MsgFileHandle;
  char* OutBuf;
  int32_t OutBufSize;
  int32_t OutBufLen;
  uint8_t MimeState;
  char MimeVersionSeen;
  int32_t BoundaryLen[4];
  int32_t BoundaryCount;
  int32_t PartEncoding;
  // Base64 characters of the current part not yet making a whole group.
  Base64Carry PartCarry;
  int32_t VerifyResult;
  int32_t SavedCount;
  int32_t SavedTotal;
  char* CurRecipient;
  // Length of the recipient's <...> part; the list text itself stays unchanged.
  int32_t CurRecipientLen;
  // An envelope failure waiting for its RSET, and the reply that caused it.
  int32_t EnvelopeError;
  int32_t EnvelopeReplyCode;
  char WaitWritable;
  char InlineText;
  int32_t AutoDrive;
  int32_t NumberPrefix;
  int32_t BodyType;
  char PendingChar;
  char TopHeadersDone;
  char TypeByExt;
  int32_t MsgWinPos, MsgWinEnd, MsgWinEof;
  int32_t SaveUnnamed;
  int32_t Blocking;
  int32_t ContentIdCount;
  int32_t NumberedNames;
  char IsImage;
  // The current list entry goes as quoted-printable text.
  char TextPart;
  char UseAuth;
  char UseApop;
  char Rfc822Seen;
  char TextAttachments;
  char SkipRefused;
  char MarkTextParts;
  uint8_t AuthMask;
  char XMailer;
  char HtmlMessage;
  char MixedOpen;
  char ImagesPending;
  uint8_t HtmlCharset;
  // Source of the body line reader: text in memory from ReadPtr, or ReadFd.
  char* ReadPtr;
  int ReadFd;
  // How the reader makes lines: quoted-printable, plain, or verbatim.
  uint8_t LineMode;
  // Between the DATA reply and the final "." the server takes every line as
  // message text: after a failure there nothing more may be sent.
  char InData;
};

}  // namespace zmx
