// The protocol engine: one step of one channel's state machine per call of
// zmxDriver, the timing rules, the reply readers and the channel wrappers
// over the socket layer.
#pragma once

#include <cstdint>
#include <optional>

#include "Channel.h"

namespace zmx {

// A state returns 0 to end the step normally, or the negative result of
// RecordError, which the step returns at once.
using StateFn = int (*)(ZmxChannel* ch, uint32_t now);

// A reply state that finds nothing looks again this long before it returns,
// so that a driving loop does not spin while a server thinks.
inline constexpr int kReplyLookMs = 10;

// Ends a state normally with `next` as the channel's next state.
inline int Go(ZmxChannel* ch, int next) {
  ch->NextState = next;
  return 0;
}

// The wait after a command, from the shared settings.
int Pacing();

// State tables of the session modules; NULL for a state they do not know.
StateFn SmtpState(int state);
StateFn MimeState(int state);
StateFn Pop3State(int state);

// Drives the channel until it is idle or failed (and, when asked, until the
// engine only waits). Returns the last step result.
int DriveChannel(int chan, bool stopWhenWaiting);

// Reads one SMTP reply (all its lines) into ReplyBuf: 0, -49 for a first code
// of 400 or more (after its last line), -1 closed, -8 not whole in time, -31.
// A malformed reply (a NUL byte in a line, a code beyond int) is -49 at once.
int ReadSmtpReply(ZmxChannel* ch);
// Reads one POP3 status line: 0, -63 (also for a line holding a NUL byte),
// -8, or a negative socket code.
int ReadPop3Reply(ZmxChannel* ch);

// A reply state's wait: 1 while nothing is there yet (the state stays), else
// the reader's result.
int AwaitSmtpReply(ZmxChannel* ch);

int SendLine(ZmxChannel* ch, const char* text);
int SendText(ZmxChannel* ch, const char* text);
int SendBytes(ZmxChannel* ch, const char* data, int len);
// Records a failed send: a send that found no room within the reply wait is
// a timeout (-8), any other failure `code`.
int SendFailure(ZmxChannel* ch, int sockCode, int code);
// Sends, and on failure ends the step with -52 (or -8 for a stalled send).
int SendLineOrFail(ZmxChannel* ch, const char* text);
int SendBytesOrFail(ZmxChannel* ch, const char* data, int len);
int ChanWaitWritable(ZmxChannel* ch, int ms);
int ChanWaitReadable(ZmxChannel* ch, int ms);

// Pacing after a command: no step before now + pacing, a reply by now + ReplyWait.
void SetCommandWaits(ZmxChannel* ch, uint32_t now, int pacing);
// Pacing after a line of a body, image, attachment or alternative text.
void SetLineWaits(ZmxChannel* ch, uint32_t now);

// The value of the decimal digits that `text` starts with, 0 when it starts
// with none; nothing when they make a number beyond int, which no reply
// may carry.
std::optional<int> DecimalValue(const char* text);

}  // namespace zmx
