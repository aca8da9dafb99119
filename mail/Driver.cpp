#include "Driver.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>

#include "Frame.h"
#include "SysTime.h"
#include "Tarn.h"
#include "TextRoutines.h"
#include "zmxmail.h"

namespace zmx {

int Pacing() { return Params().PacingWait; }

namespace {

constexpr int kStepSleepMs = 10;
// Pieces of a reply line are awaited this long at a time.
constexpr int kPieceWaitMs = 50;

int Remaining(uint32_t end) { return int(int32_t(end - TickCount())); }

void CopyLastReply(ZmxChannel* ch, const char* line, int max) { CopyText(ch->LastReply, line, max); }

// State 101: a socket slot and its TCP socket.
int StateCreateSocket(ZmxChannel* ch, uint32_t) {
  int slot = TarnCreate();
  LogFormat(ch, "tarnet: %i created\r\n", slot);
  if (slot < 0) return RecordError(ch, ch->Slot, ZMX_E_CANNOT_CREATE_SOCKET);
  ch->Slot = slot;
  RingReset(slot);
  if (Logging(ch)) TarnSetOption(slot, kTarnOptTrace, ch->LogHandle);
  ch->NextState = 102;
  return 0;
}

// State 102: the local host name, for the log.
int StateLocalName(ZmxChannel* ch, uint32_t) {
  if (gethostname(ch->ReplyBuf, 8192) != 0) ch->ReplyBuf[0] = '\0';
  ch->ReplyBuf[8192] = '\0';
  LogFormat(ch, "LocalHost = '%s'\r\n", ch->ReplyBuf);
  ch->NextState = 104;
  return 0;
}

// State 104: the server's address, dotted or resolved.
int StateResolve(ZmxChannel* ch, uint32_t) {
  LogFormat(ch, "Server = '%s'\r\n", ch->Server);
  int r = TarnSetHost(ch->Slot, ch->Server);
  if (r < 1) return RecordError(ch, r, ZMX_E_SERVER_NOT_FOUND);
  char dotted[20];
  TarnRemoteAddress(ch->Slot, dotted, sizeof dotted);
  LogFormat(ch, "ServerIP = %s\r\n", dotted);
  ch->NextState = 105;
  return 0;
}

// State 105: start the connection.
int StateConnect(ZmxChannel* ch, uint32_t now) {
  int r = TarnConnect(ch->Slot, ch->Server, ch->Port);
  ch->WaitWritable = 0;
  if (r < 0) return RecordError(ch, r, ZMX_E_CONNECT);
  ch->WaitTick = now + uint32_t(Params().PacingWait);
  ch->DeadlineTick = now + uint32_t(Params().ConnectWait);
  ch->NextState = 106;
  return 0;
}

// State 106: wait until the connection is made (or refused).
int StateAwaitConnection(ZmxChannel* ch, uint32_t now) {
  if (TarnSelect(ch->Slot, kTarnError) == 1)
    return RecordError(ch, TarnSocketError(ch->Slot), ZMX_E_CONNECT);
  if (TarnSelect(ch->Slot, kTarnWritable) == 1) {
    ch->WaitWritable = 1;
    SetCommandWaits(ch, now, Params().PacingWait);
    ch->NextState = ch->ResumeState;
  }
  return 0;
}

StateFn ConnectionState(int state) {
  switch (state) {
    case 101: return StateCreateSocket;
    case 102: return StateLocalName;
    case 104: return StateResolve;
    case 105: return StateConnect;
    case 106: return StateAwaitConnection;
    default: return nullptr;
  }
}

// A reply is text: a NUL byte in it makes it a malformed one.
bool HoldsNul(const char* bytes, int len) { return std::memchr(bytes, '\0', size_t(len)) != nullptr; }

// Judges one whole line of an SMTP reply: true when it is the last line.
bool LastLineOfReply(const char* line, int len) {
  return len < 4 || line[3] == ' ' || line[3] == '\r' || line[3] == '\n';
}

}  // namespace

std::optional<int> AnswerNumber(const char* text) {
  const char* end = text;
  while (*end >= '0' && *end <= '9') ++end;
  const bool ended = *end == ' ' || *end == '\r' || *end == '\n' || *end == '\0';
  if (!ended) return std::nullopt;
  if (end == text) {
    if (*end == ' ') return std::nullopt;
    return 0;
  }
  int value = 0;
  if (std::from_chars(text, end, value).ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<int> ReplyCode(const char* line) {
  for (int i = 0; i < 3; ++i)
    if (line[i] < '0' || line[i] > '9') return std::nullopt;
  const char after = line[3];
  if (after != ' ' && after != '-' && after != '\r' && after != '\n' && after != '\0') return std::nullopt;
  const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
  if (code < 200 || code > 599) return std::nullopt;
  return code;
}

void SetCommandWaits(ZmxChannel* ch, uint32_t now, int pacing) {
  ch->WaitTick = now + uint32_t(pacing);
  ch->DeadlineTick = now + uint32_t(Params().ReplyWait);
}

void SetLineWaits(ZmxChannel* ch, uint32_t now) {
  ch->WaitTick = now + uint32_t(Params().LinePacingWait);
  ch->DeadlineTick = now + uint32_t(Params().ReplyWait);
  ch->WaitWritable = 1;
}

// The slot of the channel, its sends waiting no longer than a reply would.
int SendSlot(ZmxChannel* ch) {
  TarnSetOption(ch->Slot, kTarnOptSendWait, Params().ReplyWait);
  return ch->Slot;
}

int SendLine(ZmxChannel* ch, const char* text) { return TarnSendLine(SendSlot(ch), text); }
int SendText(ZmxChannel* ch, const char* text) { return TarnSendText(SendSlot(ch), text); }
int SendBytes(ZmxChannel* ch, const char* data, int len) { return TarnSend(SendSlot(ch), data, len); }

int SendFailure(ZmxChannel* ch, int sockCode, int code) {
  return RecordError(ch, sockCode, sockCode == kTarnSendStalled ? ZMX_E_TIMED_OUT : code);
}

int SendLineOrFail(ZmxChannel* ch, const char* text) {
  int r = SendLine(ch, text);
  return r < 0 ? SendFailure(ch, r, ZMX_E_WRITE) : 0;
}

int SendBytesOrFail(ZmxChannel* ch, const char* data, int len) {
  int r = SendBytes(ch, data, len);
  return r < 0 ? SendFailure(ch, r, ZMX_E_WRITE) : 0;
}
int ChanWaitWritable(ZmxChannel* ch, int ms) { return TarnWaitWritable(ch->Slot, ms); }
int ChanWaitReadable(ZmxChannel* ch, int ms) { return TarnWaitReadable(ch->Slot, ms); }

namespace {

// Gathers the pieces of one line at buf + used until its LF, or a NUL byte
// in a reply (a malformed line, judged at once), by `end`: the line's length, 0 when
// nothing came, -8 for a line begun and not ended in time, or a negative
// socket code. Once the reply room is full the line is -31, or with
// `chunks` handed on as it stands.
int GatherLine(ZmxChannel* ch, char* buf, int used, uint32_t end, bool chunks) {
  const int start = used;
  while (Remaining(end) > 0) {
    if (used >= kReplyRoom) return chunks ? used - start : ZMX_E_RESPONSE_OVERFLOW;
    int wait = Remaining(end) < kPieceWaitMs ? Remaining(end) : kPieceWaitMs;
    int n = TarnRecvLines(ch->Slot, buf + used, kReplyRoom + 1 - used, wait < 0 ? 0 : wait, 0);
    if (n < 0) return n;
    used += n;
    buf[used] = '\0';
    if (used > start && (buf[used - 1] == '\n' || (!chunks && HoldsNul(buf + start, used - start))))
      return used - start;
  }
  return used > start ? ZMX_E_TIMED_OUT : 0;
}

}  // namespace

int ReadSmtpReply(ZmxChannel* ch) {
  ch->ReplyCode = 0;
  char* buf = ch->ReplyBuf;
  int used = 0;
  bool refused = false;
  uint32_t end = TickCount() + uint32_t(Params().PollDelay) + uint32_t(Params().ReplyWait);
  buf[0] = '\0';
  // Each line is judged whole; only a whole reply within the reply time counts.
  for (;;) {
    const char* line = buf + used;
    int n = GatherLine(ch, buf, used, end, false);
    if (n == 0) return ZMX_E_TIMED_OUT;
    if (n == ZMX_E_TIMED_OUT || n == ZMX_E_RESPONSE_OVERFLOW) return n;
    if (n < 0) {
      CopyLastReply(ch, line, 127);
      return n;
    }
    used += n;
    CopyLastReply(ch, line, 127);
    if (HoldsNul(line, n)) return ZMX_E_SMTP_ERROR;
    if (ch->ReplyCode == 0) {
      const std::optional<int> code = ReplyCode(line);
      if (!code) return ZMX_E_SMTP_ERROR;
      ch->ReplyCode = *code;
      refused = ch->ReplyCode >= 400;
    }
    if (LastLineOfReply(line, n)) return refused ? ZMX_E_SMTP_ERROR : 0;
  }
}

int ReadLine(ZmxChannel* ch, bool chunks) {
  return GatherLine(ch, ch->ReplyBuf, 0, TickCount() + uint32_t(Params().ReplyWait), chunks);
}

int ReadPop3Reply(ZmxChannel* ch) {
  ch->DeadlineTick = 0;
  ch->ReplyBuf[0] = '\0';
  int n = ReadLine(ch, false);
  if (n == kTarnGone) return ZMX_E_CLOSED;
  CopyLastReply(ch, ch->ReplyBuf, 128);
  if (n == 0) n = ZMX_E_TIMED_OUT;
  // What is left of the line, or a late answer, is no answer to the next command.
  if (n == ZMX_E_TIMED_OUT || n == ZMX_E_RESPONSE_OVERFLOW) CloseChannelSocket(ch);
  if (n < 0) return n;
  if (!HoldsNul(ch->ReplyBuf, n) && ch->ReplyBuf[0] == '+') {
    ch->ReplyCode = 100;
    return 0;
  }
  ch->ReplyCode = 500;
  return ZMX_E_POP3_ERROR;
}

int AwaitSmtpReply(ZmxChannel* ch) {
  if (!ChanWaitReadable(ch, kReplyLookMs)) return 1;
  return ReadSmtpReply(ch);
}

int DriveChannel(int chan, bool stopWhenWaiting) {
  int r = zmxDriver(chan);
  while (r > 0 && !(stopWhenWaiting && r == ZMX_WAITING)) {
    SleepMs(0);
    r = zmxDriver(chan);
  }
  return r;
}

}  // namespace zmx

using namespace zmx;

extern "C" int zmxDriver(int chan) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  ch->CmdBuf[0] = '\0';
  ch->ReplyBuf[0] = '\0';
  uint32_t now = TickCount();
  if (ch->WaitTick != 0 && TickAfter(ch->WaitTick, now)) {
    int left = int(int32_t(ch->WaitTick - now));
    SleepMs(left < kStepSleepMs ? left : kStepSleepMs);
    return ZMX_WAITING;
  }
  if (ch->DeadlineTick != 0 && TickAfter(now, ch->DeadlineTick)) return RecordError(ch, 0, ZMX_E_TIMED_OUT);
  if (ch->WaitWritable && TarnSelect(ch->Slot, kTarnWritable) != 1) {
    if (ch->Slot < 0) return RecordError(ch, 0, ZMX_E_NOT_CONNECTED);
    SleepMs(kStepSleepMs);
    return ZMX_WAITING;
  }
  ch->WaitWritable = 0;
  ch->ThisState = ch->NextState;
  if (ch->ThisState > 0) ++ch->StateCount;
  if (ch->ThisState != ch->PrevState)
    LogFormat(ch, "<%3d:%lu>\r\n", ch->ThisState, static_cast<unsigned long>(now));
  if (ch->ThisState == 0) {
    ch->ThisState = -1;
    ch->WaitTick = ch->DeadlineTick = 0;
    return 0;
  }
  StateFn run = ConnectionState(ch->ThisState);
  if (!run) run = SmtpState(ch->ThisState);
  if (!run) run = MimeState(ch->ThisState);
  if (!run) run = Pop3State(ch->ThisState);
  if (!run) {
    // No state outside the table is ever set; should one be, the exchange
    // ends instead of running it again for ever.
    LogFormat(ch, "ERROR! Unknown state %d\r\n", ch->ThisState);
    return RecordError(ch, 0, ZMX_E_BAD_STATUS_FLAG);
  }
  int r = run(ch, now);
  if (r < 0) return r;
  ch->PrevState = ch->ThisState;
  ch->ThisState = -1;
  return ch->NextState;
}
