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
// A malformed reply (a NUL byte in a line, a first code that is not three
// digits from 200 to 599) is -49 at once. One deadline, the reply wait,
// holds for the whole reply however its bytes arrive.
int ReadSmtpReply(ZmxChannel* ch);
// Reads one POP3 status line, whole within the reply wait however its
// bytes arrive: 0, -63 (also for a line holding a NUL byte), -8, -31 for a
// line longer than the reply room, or a negative socket code. After -8 and
// -31 the connection is closed: the rest of the line must not be read as
// the next answer.
int ReadPop3Reply(ZmxChannel* ch);
// Reads one line into ReplyBuf, whole within the reply wait from now however
// its bytes arrive: its length, 0 when nothing came, -8 for a line begun and
// not ended in time, or a negative socket code. A line longer than the reply
// room is -31, or with `chunks` (message data) handed on a room at a time.
int ReadLine(ZmxChannel* ch, bool chunks);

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

// The number a POP3 answer carries at `text`: unsigned decimal digits
// ending at a blank or the end of the line, within int; 0 at the end of the
// line (no number given); nothing for anything else (a sign, a letter, a
// number beyond int), which makes the answer a malformed one.
std::optional<int> AnswerNumber(const char* text);

// The code of an SMTP reply line: three digits from 200 to 599 followed by
// a blank, a "-" or the end of the line; nothing for anything else.
std::optional<int> ReplyCode(const char* line);

}  // namespace zmx
