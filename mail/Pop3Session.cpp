// The POP3 side of the engine: greeting and login (APOP or USER/PASS), STAT,
// LIST, UIDL, DELE, TOP into a buffer, RETR into a file and raw commands.
// QUIT is the shared state pair 258/259.
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "Driver.h"
#include "ErrorTable.h"
#include "Frame.h"
#include "LineDecoders.h"
#include "Md5.h"
#include "MessageDecoder.h"
#include "SmtpSession.h"
#include "SysTime.h"
#include "Tarn.h"
#include "TextRoutines.h"
#include "zmxmail.h"
#include "SafeFile.h"

namespace zmx {

namespace {

int ReplyWait() { return Params().ReplyWait; }

// Sends one command; a failure ends the step with `failCode`.
int SendCommand(ZmxChannel* ch, const char* text, int failCode) {
  int r = SendLine(ch, text);
  return r < 0 ? SendFailure(ch, r, failCode) : 0;
}

// Formats the command into CmdBuf, sends it and sets the waits for its reply.
int Command(ZmxChannel* ch, uint32_t now, int failCode, int pacing, int next, const char* format,
            ...) __attribute__((format(printf, 6, 7)));
int Command(ZmxChannel* ch, uint32_t now, int failCode, int pacing, int next, const char* format,
            ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(ch->CmdBuf, kBufSize, format, args);
  va_end(args);
  if (int e = SendCommand(ch, ch->CmdBuf, failCode)) return e;
  SetCommandWaits(ch, now, pacing);
  return Go(ch, next);
}

// The status line once data is ready within lookMs: 1 while nothing is there
// (the state stays), else the reader's result.
int AwaitPop3Reply(ZmxChannel* ch, int lookMs) {
  if (!ChanWaitReadable(ch, lookMs)) return 1;
  return ReadPop3Reply(ch);
}

// The status line of STAT, LIST or DELE: 1 while nothing is there, 0 on
// +OK, else the recorded error (-ERR is -63: a refused delete or count must
// not read as a done one).
int AwaitAnswer(ZmxChannel* ch) {
  int r = AwaitPop3Reply(ch, kReplyLookMs);
  if (r == 1) return 1;
  return r < 0 ? RecordError(ch, 0, r) : 0;
}

// --- greeting and login ---------------------------------------------------

int S300Start(ZmxChannel* ch, uint32_t) {
  if (Logging(ch)) LogVersionBanner(ch);
  ch->ResumeState = 301;
  return Go(ch, 101);
}

// The APOP timestamp: the greeting's first '<' up to the next '>'.
void TakeTimestamp(ZmxChannel* ch) {
  ch->Challenge[0] = '\0';
  const char* lt = FindChar(ch->ReplyBuf, '<');
  const char* gt = lt ? FindChar(lt, '>') : nullptr;
  if (gt) CopyText(ch->Challenge, lt, int(gt - lt + 1) < kPathRoom ? int(gt - lt + 1) : kPathRoom);
}

int S301Greeting(ZmxChannel* ch, uint32_t now) {
  if (ChanWaitWritable(ch, Params().PollDelay) != 1) return 0;
  if (!ChanWaitReadable(ch, Params().PollDelay)) return 0;
  LogText(ch, "Greeting seen\r\n");
  int r = ReadPop3Reply(ch);
  if (r < 0) return RecordError(ch, 0, r);
  TakeTimestamp(ch);
  ch->WaitTick = now + uint32_t(Pacing());
  return Go(ch, ch->UseApop ? 302 : 303);
}

int S302Apop(ZmxChannel* ch, uint32_t now) {
  if (!ch->Challenge[0]) return RecordError(ch, 0, ZMX_E_NO_APOP_TIMESTAMP);
  Md5Context md5;
  Md5Init(&md5);
  Md5Update(&md5, ch->Challenge, unsigned(TextLength(ch->Challenge)));
  Md5Update(&md5, ch->Pop3Password, unsigned(TextLength(ch->Pop3Password)));
  unsigned char digest[16];
  Md5Final(digest, &md5);
  char hex[33];
  DigestToHex(digest, hex);
  std::snprintf(ch->Challenge, sizeof ch->Challenge, "%s %s", ch->User, hex);
  return Command(ch, now, ZMX_E_READ, Pacing() + 200, 306, "APOP %s", ch->Challenge);
}

int S303User(ZmxChannel* ch, uint32_t now) {
  return Command(ch, now, ZMX_E_READ, Pacing(), 304, "USER %s", ch->User);
}

int S304UserReply(ZmxChannel* ch, uint32_t) {
  int r = AwaitPop3Reply(ch, Params().PollDelay);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  ch->WaitWritable = 1;
  return Go(ch, 305);
}

int S305Pass(ZmxChannel* ch, uint32_t now) {
  return Command(ch, now, ZMX_E_READ, Pacing() + 200, 306, "PASS %s", ch->Pop3Password);
}

int S306LoginReply(ZmxChannel* ch, uint32_t) {
  int r = AwaitPop3Reply(ch, Params().PollDelay);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  return Go(ch, 0);
}

// --- STAT, DELE, LIST -------------------------------------------------------

int S307Stat(ZmxChannel* ch, uint32_t now) {
  ch->MsgCount = 0;
  return Command(ch, now, ZMX_E_READ, Pacing(), 308, "STAT");
}

// The number an answer carries at `text`; a number out of range makes the
// answer a malformed one.
int TakeNumber(ZmxChannel* ch, const char* text, int* field) {
  const std::optional<int> value = AnswerNumber(text);
  if (!value) {
    ch->ReplyCode = 500;
    return RecordError(ch, 0, ZMX_E_POP3_ERROR);
  }
  *field = *value;
  return Go(ch, 0);
}

// "+OK 2 320": the count follows the first four characters.
int S308StatReply(ZmxChannel* ch, uint32_t) {
  if (int e = AwaitAnswer(ch)) return e < 0 ? e : 0;
  const char* count = ch->ReplyBuf;
  for (int i = 0; i < 4 && *count; ++i) ++count;
  return TakeNumber(ch, count, &ch->MsgCount);
}

int S315Delete(ZmxChannel* ch, uint32_t now) {
  return Command(ch, now, ZMX_E_READ, Pacing(), 316, "DELE %d", ch->MsgNbr);
}

int S316DeleteReply(ZmxChannel* ch, uint32_t) {
  if (int e = AwaitAnswer(ch)) return e < 0 ? e : 0;
  return Go(ch, 0);
}

int S317List(ZmxChannel* ch, uint32_t now) {
  ch->MsgSize = 0;
  return Command(ch, now, ZMX_E_READ, Pacing(), 318, "LIST %d", ch->MsgNbr);
}

// "+OK 2 320": the size follows the second blank.
int S318ListReply(ZmxChannel* ch, uint32_t) {
  if (int e = AwaitAnswer(ch)) return e < 0 ? e : 0;
  const char* blank = FindChar(ch->ReplyBuf, ' ');
  if (blank) blank = FindChar(blank + 1, ' ');
  return blank ? TakeNumber(ch, blank + 1, &ch->MsgSize) : Go(ch, 0);
}

// --- multi-line answers -----------------------------------------------------

// The next line of a multi-line answer into ReplyBuf: its length, 0 while
// nothing is there, or a negative code.
int NextLine(ZmxChannel* ch) { return ReadLine(ch, true); }

bool IsEndLine(const char* line) { return line[0] == '.' && (line[1] == '\r' || line[1] == '\n'); }

// A -ERR status line: the server refuses, and no list or message follows.
bool Refused(ZmxChannel* ch, bool statusLine) {
  if (!statusLine) return false;
  CopyText(ch->LastReply, ch->ReplyBuf, 128);
  ch->ReplyCode = ch->ReplyBuf[0] == '+' ? 100 : 500;
  return ch->ReplyCode == 500;
}

// What the end of RETR and TOP leaves: no input waiting and no file open.
void FinishRetrieval(ZmxChannel* ch) {
  TarnDrain(ch->Slot);
  LogText(ch, "[CLOSE]\r\n");
  EndOfMessage(ch);
  if (ch->MsgFileHandle >= 0) {
    LogFormat(ch, "Email: File %d closed\r\n", ch->MsgFileHandle);
    CloseFile(&ch->MsgFileHandle);
  }
}

// A retrieval that cannot be completed still closes its file; the caller
// learns that the message is incomplete.
int FailRetrieval(ZmxChannel* ch, int code) {
  FinishRetrieval(ch);
  return RecordError(ch, 0, code);
}

int LineReadFailure(ZmxChannel* ch, int n, const char* eofNote) {
  if (n == kTarnGone) {
    LogText(ch, eofNote);
    return FailRetrieval(ch, ZMX_E_CLOSED);
  }
  return FailRetrieval(ch, n);
}

// Appends what fits of a line to OutBuf; the rest is dropped.
void AppendToOutBuf(ZmxChannel* ch, const char* line, int n) {
  int room = ch->OutBufSize - ch->OutBufLen;
  int keep = n < room ? n : (room > 0 ? room : 0);
  for (int i = 0; i < keep; ++i) ch->OutBuf[ch->OutBufLen + i] = line[i];
  ch->OutBufLen += keep;
}

int S311Top(ZmxChannel* ch, uint32_t now) {
  LogText(ch, "[Saving to buffer]\r\n");
  return Command(ch, now, ZMX_E_READ, Pacing(), 314, "TOP %d %d", ch->MsgNbr, ch->TopLines);
}

// One line of the TOP answer into OutBuf, dot-unstuffed; what does not fit is
// dropped and no NUL follows.
int S314TopLine(ZmxChannel* ch, uint32_t) {
  int n = NextLine(ch);
  if (n == 0) return 0;
  if (n < 0) return LineReadFailure(ch, n, "[EOF]\r\n");
  const char* line = ch->ReplyBuf;
  if (IsEndLine(line)) return Go(ch, 313);
  bool statusLine = ch->MsgBytesIn == 0;
  if (!statusLine && line[0] == '.') {
    ++line;
    --n;
  }
  ch->MsgBytesIn += n;
  AppendToOutBuf(ch, line, n);
  if (Refused(ch, statusLine)) return FailRetrieval(ch, ZMX_E_POP3_ERROR);
  ch->DeadlineTick = TickCount() + uint32_t(ReplyWait());
  return 0;
}

// Raw saving: the answer goes to the file exactly as received, status line,
// dot-stuffing and final "." line included.
int S309RawLine(ZmxChannel* ch, uint32_t) {
  int n = NextLine(ch);
  if (n == 0) return FailRetrieval(ch, ZMX_E_TIMED_OUT);
  if (n < 0) return LineReadFailure(ch, n, "[EOF2]\r\n");
  bool statusLine = ch->MsgBytesIn == 0;
  ch->MsgBytesIn += n;
  ssize_t written = write(ch->MsgFileHandle, ch->ReplyBuf, size_t(n));
  if (written > 0) ch->MsgBytesOut += int(written);
  if (written != n) {
    SetCreateErrorName(ch->MsgPath);
    return FailRetrieval(ch, ZMX_E_CANNOT_CREATE_FILE);
  }
  if (Refused(ch, statusLine)) return FailRetrieval(ch, ZMX_E_POP3_ERROR);
  if (IsEndLine(ch->ReplyBuf)) return Go(ch, 313);
  ch->DeadlineTick = TickCount() + uint32_t(ReplyWait());
  return 0;
}

// Decoded saving: one received line per step through the message decoder.
int S312DecodedLine(ZmxChannel* ch, uint32_t) {
  int n = NextLine(ch);
  if (n == 0) return FailRetrieval(ch, ZMX_E_TIMED_OUT);
  if (n < 0) return LineReadFailure(ch, n, "[EOF1]\r\n");
  bool statusLine = ch->MimeState == kMimeStart;
  if (Refused(ch, statusLine)) return FailRetrieval(ch, ZMX_E_POP3_ERROR);
  if (IsEndLine(ch->ReplyBuf)) return Go(ch, 313);
  if (ch->ReplyBuf[0] == '.') n = UnstuffLine(ch->ReplyBuf, n);
  if (DecodeReceivedLine(ch, n) < 0) {
    SetCreateErrorName(ch->MsgPath);
    return FailRetrieval(ch, ZMX_E_CANNOT_CREATE_FILE);
  }
  ch->DeadlineTick = TickCount() + uint32_t(ReplyWait());
  return 0;
}

int S313Close(ZmxChannel* ch, uint32_t) {
  FinishRetrieval(ch);
  return Go(ch, 0);
}

// The saved-message path: the folder, a '/' unless it ends with one, the name.
// A path that does not fit is refused rather than cut to another file's name.
bool BuildMsgPath(ZmxChannel* ch) {
  int n = JoinPath(ch->WorkBuf, kBufSize, ch->EmailDir, ch->EmailFile);
  CopyText(ch->MsgPath, ch->WorkBuf, kPathRoom);
  return n <= kPathRoom;
}

int S310Retrieve(ZmxChannel* ch, uint32_t now) {
  bool fits = BuildMsgPath(ch);
  LogFormat(ch, "Email: Saving to '%s'\r\n", ch->WorkBuf);
  CloseFile(&ch->MsgFileHandle);
  // A link at the name is refused: following it would overwrite its target.
  if (fits) ch->MsgFileHandle = OpenFileForWriting(ch->MsgPath, 0644);
  if (ch->MsgFileHandle < 0) {
    ch->MsgFileHandle = -1;
    SetCreateErrorName(ch->WorkBuf);
    return RecordError(ch, 0, ZMX_E_CANNOT_CREATE_FILE);
  }
  LogFormat(ch, "Email: File %d opened\r\n", ch->MsgFileHandle);
  std::snprintf(ch->CmdBuf, kBufSize, "RETR %d", ch->MsgNbr);
  if (int e = SendCommand(ch, ch->CmdBuf, ZMX_E_READ)) {
    CloseFile(&ch->MsgFileHandle);
    return e;
  }
  ch->DeadlineTick = now + uint32_t(ReplyWait());
  // ZMX_IP_MIME_STATE 1 saves the message raw; otherwise it is decoded.
  if (ch->MimeState == kMimeRaw) {
    ch->WaitTick = 0;
    return Go(ch, 309);
  }
  ch->WaitTick = now + uint32_t(Pacing());
  return Go(ch, 312);
}

// UIDL without a number (also for 0, which names no message) asks for the
// whole list.
int S320Uidl(ZmxChannel* ch, uint32_t now) {
  if (ch->MsgNbr <= 0) return Command(ch, now, ZMX_E_WRITE, Pacing(), 321, "UIDL");
  return Command(ch, now, ZMX_E_WRITE, Pacing(), 321, "UIDL %d", ch->MsgNbr);
}

// One line of the UIDL answer into OutBuf, each followed by a NUL; for one
// message the status line is the whole answer.
int S321UidlLine(ZmxChannel* ch, uint32_t) {
  int n = NextLine(ch);
  if (n == 0) return 0;
  if (n < 0) return LineReadFailure(ch, n, "[EOF]\r\n");
  const char* line = ch->ReplyBuf;
  if (line[0] == '.' && line[1] != '.') {
    if (ch->OutBufLen < ch->OutBufSize) ch->OutBuf[ch->OutBufLen] = '\0';
    return Go(ch, 0);
  }
  bool statusLine = ch->OutBufLen == 0;
  AppendToOutBuf(ch, line, n);
  ch->OutBuf[ch->OutBufLen] = '\0';
  if (Refused(ch, statusLine)) return FailRetrieval(ch, ZMX_E_POP3_ERROR);
  if (ch->MsgNbr > 0) return Go(ch, 0);
  ch->DeadlineTick = TickCount() + uint32_t(ReplyWait());
  return 0;
}

// --- raw command --------------------------------------------------------------

int S398RawCommand(ZmxChannel* ch, uint32_t now) {
  return Command(ch, now, ZMX_E_WRITE, Pacing(), 399, "%.32s", ch->RawCommand);
}

int S399RawReply(ZmxChannel* ch, uint32_t) {
  int r = AwaitPop3Reply(ch, kReplyLookMs);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  return Go(ch, 0);
}

}  // namespace

StateFn Pop3State(int state) {
  switch (state) {
    case 300: return S300Start;
    case 301: return S301Greeting;
    case 302: return S302Apop;
    case 303: return S303User;
    case 304: return S304UserReply;
    case 305: return S305Pass;
    case 306: return S306LoginReply;
    case 307: return S307Stat;
    case 308: return S308StatReply;
    case 309: return S309RawLine;
    case 310: return S310Retrieve;
    case 311: return S311Top;
    case 312: return S312DecodedLine;
    case 313: return S313Close;
    case 314: return S314TopLine;
    case 315: return S315Delete;
    case 316: return S316DeleteReply;
    case 317: return S317List;
    case 318: return S318ListReply;
    case 320: return S320Uidl;
    case 321: return S321UidlLine;
    case 398: return S398RawCommand;
    case 399: return S399RawReply;
    default: return nullptr;
  }
}

}  // namespace zmx
