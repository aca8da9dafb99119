// The exports that only start an exchange of the engine (close, abort, raw
// command, VRFY and the POP3 operations) and the address syntax test.
#include "Driver.h"
#include "Frame.h"
#include "MessageDecoder.h"
#include "SmtpSession.h"
#include "Tarn.h"
#include "TextRoutines.h"
#include "zmxmail.h"

using namespace zmx;

namespace {

// Steps 5 to 9 of every operation: the first state, then drive or return.
int Start(ZmxChannel* ch, int firstState, bool clearWaits) {
  // These fields are set before the auto-drive test, so a caller who drives by hand also finds the
  // exchange ready at its first state, with no resume point or socket code left from an earlier
  // one.
  ch->NextState = firstState;
  ch->ResumeState = 0;
  ch->SockCode = 0;
  if (clearWaits) ch->WaitTick = ch->DeadlineTick = 0;
  if (!ch->AutoDrive) return 0;
  return DriveChannel(ch->Channel, false);
}

// On nullptr, *code holds the reason: either what ChannelFor stored or ZMX_E_POP3_ONLY for a
// channel in another mode. The log line comes before the mode check, so refused calls are logged
// too.
ZmxChannel* Pop3Channel(int chan, const char* logLine, int* code) {
  ZmxChannel* ch = ChannelFor(chan, code);
  if (!ch) return nullptr;
  LogText(ch, logLine);
  if (ch->Mode != 'P') {
    *code = ZMX_E_POP3_ONLY;
    return nullptr;
  }
  return ch;
}

// A POP3 exchange: the first state, the socket to be writable first, then
// drive; with auto-drive off the caller drives and reads the outcome later.
int StartPop3(ZmxChannel* ch, int firstState) {
  // Must be set before Start, which may run the whole exchange before it returns.
  ch->WaitWritable = 1;
  return Start(ch, firstState, true);
}

// The result of a POP3 exchange that answers with a value of the record.
int Pop3Value(ZmxChannel* ch, int r, const int32_t& value) {
  // The value is taken by reference because callers pass the field in the same argument list as
  // StartPop3, and C++ leaves the order of arguments open. The field is read here, after the drive
  // has filled it; a copy could hold the old number.
  return (r < 0 || !ch->AutoDrive) ? r : value;
}

// Closes the socket and frees the texts of the channel's operations.
int CloseChannel(ZmxChannel* ch, int result) {
  CloseChannelSocket(ch);
  CloseFile(&ch->FileHandle);
  CloseFile(&ch->AltHandle);
  // Blocks 1 to 10 include the library's own TOP buffer, so its text has to be fetched or saved
  // before the close.
  FreeMemory(ch->Channel, 1, 10);
  // These pointers are cleared together with the blocks, since later calls test some of them:
  // AppendHeaders would otherwise join new text to a freed ExtraHeaders.
  ch->ToList = ch->CcList = ch->BccList = ch->Subject = ch->ExtraHeaders = nullptr;
  ch->MsgPtr = ch->AltText = ch->ImageList = ch->AttachList = ch->AddrListPos = nullptr;
  ch->AttachBegPtr = ch->AttachEndPtr = ch->ReadPtr = nullptr;
  ch->InData = 0;
  // Mode 0 is neither 'P' nor 'S', so POP3 operations, VRFY and raw commands are refused until a
  // connect sets it again.
  ch->Mode = 0;
  return result;
}

// Applies to what stands between the angle brackets. Anything outside this set, such as a blank or
// '+', makes zmxVerifyFormat answer ZMX_E_BAD_ADDRESS_CHAR.
bool AddressCharacter(char c) {
  return c == '_' || c == '-' || c == '/' || c == '.' || c == '@' || c == '$' || c == '&' ||
         c == '\'' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

extern "C" {

int zmxClose(int chan) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  LogText(ch, "*** zmxClose\r\n");
  // The slot test comes first so that a negative slot never reaches TarnGetOption.
  if (ch->Slot < 0 || TarnGetOption(ch->Slot, kTarnOptOpen) != 1) return 0;
  CloseFile(&ch->MsgFileHandle);
  if (ch->InData) return CloseChannel(ch, 0);  // a QUIT now would end up in the broken message
  ch->WaitWritable = 1;
  ch->NextState = 258;
  ch->ResumeState = ch->SockCode = 0;
  ch->WaitTick = ch->DeadlineTick = 0;
  // The QUIT is merely prepared here; closing now would take away the socket it still has to be
  // sent through.
  if (!ch->AutoDrive) return 0;
  // The drive is an argument, so QUIT has run before CloseChannel starts. Its result is returned
  // even when it is an error, and the channel is closed either way.
  return CloseChannel(ch, DriveChannel(chan, true));
}

int zmxAbort(int chan) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  LogText(ch, "*** zmxAbort\r\n");
  ch->ResumeState = ch->SockCode = 0;
  // Auto-drive is switched back on; a caller who drives by hand must turn it off again after an
  // abort.
  ch->AutoDrive = 1;
  CloseChannelSocket(ch);
  // With the socket gone no broken message is left, and an idle channel
  // waits for nothing.
  ch->InData = 0;
  ch->WaitWritable = 0;
  ch->NextState = 0;
  return 1;
}

int zmxCommand(int chan, const char* cmd) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  LogText(ch, "*** zmxCommand\r\n");
  if (!cmd) return ZMX_E_NULL_POINTER;
  if (HasLineBreak(cmd)) return ZMX_E_BAD_ADDRESS_CHAR;
  CopyText(ch->RawCommand, cmd, 32);
  ch->ResumeState = ch->SockCode = 0;
  // The wait ticks are cleared just for auto-drive; with it off they keep their values.
  if (ch->Mode == 'P') return Start(ch, 398, ch->AutoDrive == 1);
  if (ch->Mode != 'S') return ZMX_E_BAD_SERVER_NAME;
  // While message data is being sent, the server would take a command line as part of the message.
  if (ch->InData) return ZMX_E_NOT_CONNECTED;
  return Start(ch, 298, ch->AutoDrive == 1);
}

int zmxVerifyUser(int chan, const char* address) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  if (ch->Mode != 'S') return ZMX_E_SMTP_ONLY;
  LogText(ch, "*** zmxVerifyUser\r\n");
  if (!address || !*address) return ZMX_E_NO_RECIPIENT;
  if (HasLineBreak(address)) return ZMX_E_BAD_ADDRESS_CHAR;
  if (ch->InData) return ZMX_E_NOT_CONNECTED;
  // The exchange works on a copy, so the caller's string need not outlive a hand-driven VRFY.
  // AddrListPos and ToList share this one block.
  ch->AddrListPos = AllocAndCopy(chan, kBlockTo, address);
  if (!ch->AddrListPos) return ZMX_E_NO_MEMORY;
  ch->ToList = ch->AddrListPos;
  int r = Start(ch, 270, ch->AutoDrive == 1);
  // With auto-drive off the answer is not known yet; zmxStatistics delivers it later under
  // ZMX_ST_VERIFY_RESULT.
  return (r < 0 || !ch->AutoDrive) ? r : ch->VerifyResult;
}

int zmxVerifyFormat(const char* address) {
  if (!address) return ZMX_E_NULL_POINTER;
  if (!*address) return ZMX_E_EMPTY_ADDRESS;
  // Only the text before the first separator is checked. With ',' as separator, "<a@b>,x" gives
  // limit 5, while "Doe, J <j@x>" gives 3 and so ends as ZMX_E_MISSING_LT.
  int limit = IndexOfChar(address, Params().AddrSeparator, TextLength(address));
  if (limit < 0) limit = TextLength(address);
  int lt = IndexOfChar(address, '<', limit);
  if (lt < 0) return ZMX_E_MISSING_LT;
  int gt = IndexOfChar(address, '>', limit);
  // The first '>' counts: in "a>b <c@d>" it is at 1, before the '<' at 4, so the closing bracket
  // is taken as missing.
  if (gt < 0 || gt < lt) return ZMX_E_MISSING_GT;
  // "<>" gets its own code; the loop below would not run for it and it would end as
  // ZMX_E_MISSING_AT.
  if (gt == lt + 1) return ZMX_E_NULL_POINTER;
  if (address[lt + 1] == '@' || address[gt - 1] == '@') return ZMX_E_EMPTY_ADDRESS;
  int ats = 0;
  for (int i = lt + 1; i < gt; ++i) {
    if (address[i] == '@' && ++ats > 1) return ZMX_E_TOO_MANY_AT;
    if (!AddressCharacter(address[i])) return ZMX_E_BAD_ADDRESS_CHAR;
  }
  return ats == 0 ? ZMX_E_MISSING_AT : 1;
}

int zmxPop3Connect(int chan, const char* server, const char* user, const char* password) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  ch->Mode = 'P';
  LogText(ch, "*** zmxPop3Connect\r\n");
  if (!server) return ZMX_E_NO_SERVER;
  if (!user) return ZMX_E_NO_USER;
  if (!password) return ZMX_E_NO_PASSWORD;
  if (!CheckServerName(server)) return ZMX_E_BAD_SERVER_NAME;
  if (HasLineBreak(user) || HasLineBreak(password)) return ZMX_E_BAD_ADDRESS_CHAR;
  CopyText(ch->Server, server, 128);
  CopyText(ch->User, user, 64);
  CopyText(ch->Pop3Password, password, 64);
  // The port is taken over here, so ZMX_IP_PORT_POP3 has to be set before the connect.
  ch->Port = ch->Pop3Port;
  ch->MsgCount = ch->SavedCount = 0;
  // A flag left by a broken SMTP message would make zmxClose skip the QUIT of this session.
  ch->InData = 0;
  if (ch->Slot >= 0) CloseChannelSocket(ch);  // a connected channel starts afresh
  ch->WaitWritable = 0;
  return Start(ch, 300, true);
}

int zmxGetEmailCount(int chan) {
  int err = 0;
  ZmxChannel* ch = Pop3Channel(chan, "*** zmxGetEmailCount\r\n", &err);
  if (!ch) return err;
  return Pop3Value(ch, StartPop3(ch, 307), ch->MsgCount);
}

int zmxGetEmailSize(int chan, int msgNbr) {
  int err = 0;
  ZmxChannel* ch = Pop3Channel(chan, "*** zmxGetEmailSize\r\n", &err);
  if (!ch) return err;
  if (msgNbr <= 0) return ZMX_E_NO_SUCH_MESSAGE;
  ch->MsgNbr = msgNbr;
  return Pop3Value(ch, StartPop3(ch, 317), ch->MsgSize);
}

int zmxDeleteEmail(int chan, int msgNbr) {
  int err = 0;
  ZmxChannel* ch = Pop3Channel(chan, "*** zmxDelete\r\n", &err);
  if (!ch) return err;
  if (msgNbr <= 0) return ZMX_E_NO_SUCH_MESSAGE;
  ch->MsgNbr = msgNbr;
  // POP3 servers remove marked messages at QUIT, so a session ended by zmxAbort leaves them in
  // place.
  return StartPop3(ch, 315);
}

int zmxGetEmailLines(int chan, int msgNbr, int lines, char* buf, int bufLen) {
  int err = 0;
  ZmxChannel* ch = Pop3Channel(chan, "*** zmxGetEmailLines\r\n", &err);
  if (!ch) return err;
  if (msgNbr <= 0) return ZMX_E_NO_SUCH_MESSAGE;
  if (!buf || (buf[0] == '*' && buf[1] == '\0')) {
    // The library's own buffer, block 10, read later through zmxDebug or
    // written to a file with zmxStringParam.
    FreeMemory(chan, kBlockLines, kBlockLines);
    buf = AllocateMemory(chan, kBlockLines, bufLen + 2);
    if (!buf) return ZMX_E_NO_MEMORY;
  } else if (bufLen < 128) {
    return ZMX_E_BUFFER_SMALL;
  }
  // TOP with 0 lines returns the headers alone, which is what a negative count becomes.
  ch->TopLines = lines < 0 ? 0 : lines;
  ch->MsgNbr = msgNbr;
  // The engine keeps this pointer, so with auto-drive off the caller's buffer must live until the
  // exchange has ended.
  ch->OutBuf = buf;
  ch->OutBufSize = bufLen;
  ch->OutBufLen = 0;
  ch->EmailDir[0] = ch->AttachDir[0] = '\0';
  // S314TopLine takes MsgBytesIn 0 as the mark of the status line; without the reset a -ERR would
  // be stored as text and not noticed.
  ch->MsgBytesIn = ch->AttBytesIn = 0;
  return Pop3Value(ch, StartPop3(ch, 311), ch->OutBufLen);
}

int zmxGetEmailFile(int chan, int msgNbr, const char* fileName, const char* emailDir,
                    const char* attachDir) {
  int err = 0;
  ZmxChannel* ch = Pop3Channel(chan, "*** zmxGetEmailFile\r\n", &err);
  if (!ch) return err;
  if (msgNbr <= 0) return ZMX_E_NO_SUCH_MESSAGE;
  if (!fileName) return ZMX_E_NO_FILENAME;
  if (!emailDir) return ZMX_E_NO_EMAIL_PATH;
  if (!attachDir) return ZMX_E_NO_ATTACH_PATH;
  ch->MsgNbr = msgNbr;
  CopyText(ch->EmailFile, fileName, 128);
  CopyText(ch->EmailDir, emailDir, 128);
  CopyText(ch->AttachDir, attachDir, 128);
  ch->OutBuf = nullptr;
  ch->OutBufSize = ch->OutBufLen = 0;
  ch->MsgBytesIn = ch->AttBytesIn = 0;
  ResetDecoder(ch);
  return StartPop3(ch, 310);
}

int zmxGetEmailUID(int chan, int msgNbr, char* buf, int bufLen) {
  int err = 0;
  ZmxChannel* ch = Pop3Channel(chan, "*** zmxGetEmailUID\r\n", &err);
  if (!ch) return err;
  if (!buf) return ZMX_E_BUFFER_NULL;
  if (bufLen < 128) return ZMX_E_BUFFER_SMALL;
  ch->MsgNbr = msgNbr;
  ch->OutBuf = buf;
  // One byte is held back for the NUL that S321UidlLine writes behind the text: with bufLen 128 it
  // lands at index 127 at the latest.
  ch->OutBufSize = bufLen - 1;
  ch->OutBufLen = 0;
  int r = StartPop3(ch, 320);
  return (r < 0 || !ch->AutoDrive) ? r : TextLength(buf);
}

}  // extern "C"
