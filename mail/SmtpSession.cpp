/*
 * Runs the client side of an SMTP session as numbered states: greeting, hello, optional login,
 * envelope, address checks, raw commands and QUIT. SmtpState turns a number into its function, and
 * each function does one small step and stores its successor in NextState, with 0 ending the run.
 * Most commands are a pair, one state that sends and one that reads the reply. A reply state
 * returns 0 without touching NextState while AwaitSmtpReply gives 1, so the same state runs again.
 * The states share the channel's CmdBuf, ReplyBuf and WorkBuf, so what one leaves there must last
 * until its reader has run.
 */
#include "SmtpSession.h"

#include <cstdio>
#include <cstring>

#include "AuthAnswer.h"
#include "Driver.h"
#include "Encodings.h"
#include "Frame.h"
#include "SysTime.h"
#include "Tarn.h"
#include "TextRoutines.h"
#include "zmxmail.h"

namespace zmx {

namespace {

// Greeting domain of a sender without '@'.
const char kDefaultDomain[] = "localhost";
constexpr int kGreetingWritableMs = 1000;

int SendCommand(ZmxChannel* ch, const char* text) { return SendLineOrFail(ch, text); }

// The first '<' ... '>' of an entry that ends at `end` (NULL: the text's end).
bool BracketedPart(const char* entry, const char* end, const char** lt, int* len) {
  // Stopping at `end` keeps the search inside one list entry, so a '<' of the next recipient is
  // not taken for this one.
  const char* stop = end ? end : entry + TextLength(entry);
  const char* open = nullptr;
  for (const char* p = entry; p < stop && !open; ++p)
    if (*p == '<') open = p;
  if (!open) return false;
  for (const char* p = open; p < stop; ++p)
    if (*p == '>') {
      *lt = open;
      *len = int(p - open + 1);
      return true;
    }
  *lt = open;
  *len = -1;
  // True with a length of -1 means '<' without '>'. Callers must test the length before using it
  // as a print width.
  return true;
}

// An envelope failure: the server gets RSET first, then the code is reported
// with the reply that caused it.
int EnvelopeFail(ZmxChannel* ch, uint32_t now, int code) {
  // Code and reply text are put aside because the answer to RSET will replace them. WorkBuf must
  // stay untouched until state 212 copies it back.
  ch->EnvelopeError = code;
  ch->EnvelopeReplyCode = ch->ReplyCode;
  CopyText(ch->WorkBuf, ch->ReplyBuf, kReplyRoom);
  ch->WaitTick = now + uint32_t(Pacing());
  ch->NextState = 211;
  // Returns 0 so that the run goes on to RSET; the failure itself is returned by state 212. RSET
  // drops the half-built envelope and leaves the connection usable for another message.
  return 0;
}

int S200Start(ZmxChannel* ch, uint32_t) {
  if (Logging(ch)) LogVersionBanner(ch);
  // The connection is made by state 101, outside this table; ResumeState carries the number at
  // which the SMTP part goes on, the greeting.
  ch->ResumeState = 201;
  ch->NextState = 101;
  return 0;
}

// The server speaks first in SMTP, so its greeting has to be read before the hello is sent.
// Otherwise it would be taken for the hello's reply.
int S201Greeting(ZmxChannel* ch, uint32_t now) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  ch->WaitTick = now + uint32_t(Pacing());
  ch->NextState = 202;
  return 0;
}

int S202Hello(ZmxChannel* ch, uint32_t now) {
  ch->MsgBytesIn = ch->AttBytesIn = ch->MsgBytesOut = ch->AttBytesOut = 0;
  // Only EHLO makes a server list its extensions, among them AUTH, so HELO is enough when no login
  // is wanted.
  const char* verb = ch->UseAuth ? "EHLO" : "HELO";
  const char* at = FindChar(ch->From, '@');
  if (at) {
    const char* gt = FindChar(at, '>');
    int len = gt ? int(gt - at - 1) : TextLength(at + 1);
    std::snprintf(ch->CmdBuf, kBufSize, "%s %.*s", verb, len, at + 1);
  } else {
    std::snprintf(ch->CmdBuf, kBufSize, "%s %s", verb, kDefaultDomain);
  }
  ChanWaitWritable(ch, kGreetingWritableMs);
  if (int e = SendCommand(ch, ch->CmdBuf)) return e;
  SetCommandWaits(ch, now, 2 * Pacing() + 200);
  ch->NextState = 203;
  return 0;
}

// Picks the first state of a login, or 0 for none, from the hello reply still in ReplyBuf. The
// order is the preference: CRAM-MD5, which does not send the password itself, then LOGIN, then
// PLAIN. For "250 AUTH LOGIN PLAIN" with both allowed in AuthMask the result is 160; with only
// PLAIN allowed it is 170.
int ChooseAuthentication(ZmxChannel* ch) {
  if (!ch->UseAuth) return 0;
  const char* auth = FindText(ch->ReplyBuf, "AUTH");
  if (!auth) return 0;
  if ((ch->AuthMask & ZMX_AUTH_CRAM_MD5) && FindText(auth, " CRAM-MD5")) return 150;
  // The second form accepts servers that write "AUTH=LOGIN" instead of a blank after AUTH.
  if ((ch->AuthMask & ZMX_AUTH_LOGIN) && (FindText(auth, " LOGIN") || FindText(auth, "=LOGIN")))
    return 160;
  if ((ch->AuthMask & ZMX_AUTH_PLAIN) && FindText(auth, " PLAIN")) return 170;
  LogText(ch, "No protocols!\r\n");
  // No common method is not an error here: the session goes on without a login, and only the log
  // tells.
  return 0;
}

int S203HelloReply(ZmxChannel* ch, uint32_t) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  ch->NextState = ChooseAuthentication(ch);
  return 0;
}

// A reply state that goes on to `next` once the reply is read, logging `ok`.
int ReplyThen(ZmxChannel* ch, int next, const char* ok = nullptr) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  if (ok) LogText(ch, ok);
  ch->NextState = next;
  return 0;
}

// Sends the base64 of `data` as one unbroken line (an empty one for no data).
int SendBase64(ZmxChannel* ch, const char* data, int len) {
  int n = Base64OneLine(data, len, ch->CmdBuf);
  ch->CmdBuf[n] = '\0';
  return SendBytesOrFail(ch, ch->CmdBuf, n);
}

int S150CramCommand(ZmxChannel* ch, uint32_t now) {
  if (int e = SendCommand(ch, "AUTH CRAM-MD5")) return e;
  SetCommandWaits(ch, now, 2 * Pacing());
  ch->NextState = 151;
  return 0;
}

int S151CramChallenge(ZmxChannel* ch, uint32_t) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  // Skips the three-digit code and the blank after it; a shorter reply gives an empty challenge.
  const char* encoded = TextLength(ch->ReplyBuf) > 4 ? ch->ReplyBuf + 4 : "";
  // The base64 text ends at the first CR, else at the first LF, else at the end of the reply, so
  // line-end characters are not passed to the decoder.
  int len = IndexOfChar(encoded, '\r', TextLength(encoded));
  if (len < 0) len = IndexOfChar(encoded, '\n', TextLength(encoded));
  if (len < 0) len = TextLength(encoded);
  int n = zmxDecodeBuffer(encoded, ch->WorkBuf, len);
  ch->WorkBuf[n] = '\0';
  LogFormat(ch, "Challenge '%s'\r\n", ch->WorkBuf);
  // The decoded challenge waits in WorkBuf for state 152, so no step that writes WorkBuf may come
  // between.
  ch->NextState = 152;
  return 0;
}

int S152CramAnswer(ZmxChannel* ch, uint32_t now) {
  CramMd5Answer(ch, ch->WorkBuf);
  // The answer is sent from the Challenge field, not from WorkBuf, which holds the server's
  // decoded text.
  if (int e = SendBase64(ch, ch->Challenge, TextLength(ch->Challenge))) return e;
  SetCommandWaits(ch, now, Pacing() + 200);
  ch->NextState = 153;
  return 0;
}

int S153CramReply(ZmxChannel* ch, uint32_t) { return ReplyThen(ch, 0, "AUTH CRAM-MD5 ok\r\n"); }

int S160LoginCommand(ZmxChannel* ch, uint32_t now) {
  if (int e = SendCommand(ch, "AUTH LOGIN")) return e;
  SetCommandWaits(ch, now, 2 * Pacing() + 200);
  ch->NextState = 162;
  return 0;
}

// LOGIN is a dialogue: the reply to AUTH LOGIN asks for the user, and the reply to that asks for
// the password. The prompts' wording is not looked at, so the order of states 162 and 163 is what
// matches each answer to its question.
int S162LoginUser(ZmxChannel* ch, uint32_t now) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  if (int e = SendBase64(ch, ch->User, TextLength(ch->User))) return e;
  SetCommandWaits(ch, now, Pacing());
  ch->NextState = 163;
  return 0;
}

int S163LoginPassword(ZmxChannel* ch, uint32_t now) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  if (int e = SendBase64(ch, ch->AuthPassword, TextLength(ch->AuthPassword))) return e;
  SetCommandWaits(ch, now, Pacing() + 200);
  ch->NextState = 164;
  return 0;
}

int S164LoginReply(ZmxChannel* ch, uint32_t) { return ReplyThen(ch, 0, "AUTH LOGIN ok\r\n"); }

int S170PlainCommand(ZmxChannel* ch, uint32_t now) {
  // RFC 4616: the user is both the authorization and the authentication identity.
  char credentials[200];
  int userLen = TextLength(ch->User);
  int passLen = TextLength(ch->AuthPassword);
  std::memcpy(credentials, ch->User, size_t(userLen));
  credentials[userLen] = '\0';
  std::memcpy(credentials + userLen + 1, ch->User, size_t(userLen));
  credentials[2 * userLen + 1] = '\0';
  std::memcpy(credentials + 2 * userLen + 2, ch->AuthPassword, size_t(passLen));
  // Counts both NUL separators: user "bob" and password "pw" give 2 * 3 + 2 + 2 = 10 bytes, with
  // the password at offset 8. The length is passed on because a text length would stop at the
  // first NUL.
  int total = 2 * userLen + 2 + passLen;
  int head = std::snprintf(ch->CmdBuf, kBufSize, "AUTH PLAIN ");
  int n = head + Base64OneLine(credentials, total, ch->CmdBuf + head);
  ch->CmdBuf[n] = '\0';
  if (int e = SendBytesOrFail(ch, ch->CmdBuf, n)) return e;
  SetCommandWaits(ch, now, 2 * Pacing());
  ch->NextState = 171;
  return 0;
}

int S171PlainReply(ZmxChannel* ch, uint32_t) { return ReplyThen(ch, 0, "AUTH PLAIN ok\r\n"); }

int S204MailFrom(ZmxChannel* ch, uint32_t now) {
  if (!ch->From[0]) return RecordError(ch, 0, ZMX_E_MISSING_FROM);
  const char* lt;
  int len;
  if (!BracketedPart(ch->From, nullptr, &lt, &len)) return RecordError(ch, 0, ZMX_E_MISSING_LT);
  if (len < 0) return RecordError(ch, 0, ZMX_E_MISSING_GT);
  // The brackets are part of the printed piece, so a display name before '<' never reaches the
  // command.
  std::snprintf(ch->CmdBuf, kBufSize, "MAIL FROM:%.*s", len, lt);
  if (int e = SendCommand(ch, ch->CmdBuf)) return e;
  SetCommandWaits(ch, now, Pacing());
  ch->NextState = 205;
  return 0;
}

int S205MailFromReply(ZmxChannel* ch, uint32_t now) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r == ZMX_E_SMTP_ERROR) return EnvelopeFail(ch, now, r);
  if (r < 0) return RecordError(ch, 0, r);
  ch->AddrListPos = ch->ToList;
  // A missing list counts as done from the start, so state 208 never moves AddrListPos to a NULL
  // list.
  ch->CcDone = ch->CcList == nullptr;
  ch->BccDone = ch->BccList == nullptr;
  ch->NextState = 206;
  return 0;
}

// Takes the entry at AddrListPos and moves AddrListPos behind its separator.
const char* TakeEntry(ZmxChannel* ch) {
  char* entry = ch->AddrListPos;
  char* sep = FindChar(entry, Params().AddrSeparator);
  ch->AddrSepPtr = sep;
  // Without a separator the position lands on the terminating NUL, which is how the callers see
  // the end of a list. A separator at the very end leads to the same place, so it adds no empty
  // entry.
  ch->AddrListPos = sep ? sep + 1 : entry + TextLength(entry);
  return sep;
}

// Cuts out one recipient; with 207 and 208 it forms a loop that runs once per address. Two To
// entries and one Cc make three rounds before DATA.
int S206NextRecipient(ZmxChannel* ch, uint32_t now) {
  char* entry = ch->AddrListPos;
  const char* sep = TakeEntry(ch);
  const char* lt;
  int len;
  if (!BracketedPart(entry, sep, &lt, &len)) return EnvelopeFail(ch, now, ZMX_E_EMPTY_ADDRESS);
  if (len < 0) return EnvelopeFail(ch, now, ZMX_E_MISSING_GT);
  // Points into the channel's copy of the list, so that block must live until state 208 has read
  // the address.
  ch->CurRecipient = const_cast<char*>(lt);
  ch->CurRecipientLen = len;
  ch->DeadlineTick = now + uint32_t(Params().ReplyWait);
  ch->WaitWritable = 1;
  ch->NextState = 207;
  return 0;
}

int S207RcptTo(ZmxChannel* ch, uint32_t now) {
  std::snprintf(ch->CmdBuf, kBufSize, "RCPT TO:%.*s", ch->CurRecipientLen, ch->CurRecipient);
  if (int e = SendCommand(ch, ch->CmdBuf)) return e;
  ch->DeadlineTick = now + uint32_t(Params().ReplyWait);
  ch->NextState = 208;
  return 0;
}

int S208RcptReply(ZmxChannel* ch, uint32_t now) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r == ZMX_E_SMTP_ERROR && ch->SkipRefused && ch->RcptAccepted > 0) {
    ch->WaitTick = now + uint32_t(Pacing());
    ch->NextState = 209;
    return 0;
  }
  if (r == ZMX_E_SMTP_ERROR) return EnvelopeFail(ch, now, r);
  if (r < 0) return RecordError(ch, 0, r);
  // Counts accepted recipients only; state 208 uses the count to decide whether a refusal may be
  // passed over.
  ++ch->RcptAccepted;
  int keep = ch->CurRecipientLen < 32 ? ch->CurRecipientLen : 32;
  CopyExact(ch->LastRecipient, ch->CurRecipient, keep);
  // Order of the envelope: the rest of the current list, then Cc, then Bcc, then DATA. The done
  // flag is set when a list is started, so none is walked twice.
  if (*ch->AddrListPos) {
    ch->NextState = 206;
  } else if (!ch->CcDone) {
    ch->AddrListPos = ch->CcList;
    ch->CcDone = 1;
    ch->NextState = 206;
  } else if (!ch->BccDone) {
    ch->AddrListPos = ch->BccList;
    ch->BccDone = 1;
    ch->NextState = 206;
  } else {
    ch->WaitTick = now + uint32_t(Pacing());
    ch->NextState = 209;
  }
  return 0;
}

int S209Data(ZmxChannel* ch, uint32_t now) {
  if (int e = SendCommand(ch, "DATA")) return e;
  SetCommandWaits(ch, now, Pacing());
  ch->NextState = 210;
  return 0;
}

int S210DataReply(ZmxChannel* ch, uint32_t now) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r == ZMX_E_SMTP_ERROR) return EnvelopeFail(ch, now, r);
  if (r < 0) return RecordError(ch, 0, r);
  // From here the server takes what it gets as message text, not as commands. While the flag is
  // set, SendMessageCommon starts no new message on this connection.
  ch->InData = 1;
  ch->WaitTick = now + uint32_t(2 * Pacing());
  ch->NextState = ch->BodyType == ZMX_BODY_HTML ? 220 : 221;
  return 0;
}

int S211Reset(ZmxChannel* ch, uint32_t now) {
  if (int e = SendCommand(ch, "RSET")) return e;
  SetCommandWaits(ch, now, Pacing());
  ch->NextState = 212;
  return 0;
}

int S212ResetReply(ZmxChannel* ch, uint32_t) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  // Looked at before the result of RSET itself, so a failed RSET does not hide the envelope error
  // that led here.
  int error = ch->EnvelopeError;
  if (error) {
    // The failure is reported with the server's words about it, not RSET's.
    ch->EnvelopeError = 0;
    CopyText(ch->ReplyBuf, ch->WorkBuf, kReplyRoom);
    ch->ReplyCode = ch->EnvelopeReplyCode;
    return RecordError(ch, 0, error);
  }
  if (r < 0) return RecordError(ch, 0, r);
  ch->NextState = 0;
  return 0;
}

int S258Quit(ZmxChannel* ch, uint32_t now) {
  if (int e = SendCommand(ch, "QUIT")) return e;
  SetCommandWaits(ch, now, Pacing());
  ch->NextState = 259;
  return 0;
}

int S259QuitReply(ZmxChannel* ch, uint32_t) {
  int r;
  // QUIT serves channels of both kinds; only the way the reply is read depends on Mode.
  if (ch->Mode == 'S') {
    r = AwaitSmtpReply(ch);
    if (r == 1) return 0;
  } else {
    r = ReadPop3Reply(ch);
  }
  if (r < 0 && r != ZMX_E_CLOSED) return RecordError(ch, 0, r);  // a close after QUIT is normal
  TarnDrain(ch->Slot);
  ch->NextState = 0;
  return 0;
}

// Walks a list with one VRFY per address and ends at the NUL. Unlike state 206 it sends the whole
// entry, with no search for brackets.
int S270NextAddress(ZmxChannel* ch, uint32_t now) {
  if (!*ch->AddrListPos) {
    ch->NextState = 0;
    return 0;
  }
  char* entry = ch->AddrListPos;
  const char* sep = TakeEntry(ch);
  ch->CurRecipient = entry;
  ch->CurRecipientLen = sep ? int(sep - entry) : TextLength(entry);
  ch->DeadlineTick = now + uint32_t(Params().ReplyWait);
  ch->WaitWritable = 1;
  ch->NextState = 271;
  return 0;
}

int S271Verify(ZmxChannel* ch, uint32_t now) {
  std::snprintf(ch->CmdBuf, kBufSize, "VRFY %.*s", ch->CurRecipientLen, ch->CurRecipient);
  if (int e = SendCommand(ch, ch->CmdBuf)) return e;
  SetCommandWaits(ch, now, Pacing());
  ch->NextState = 272;
  return 0;
}

int S272VerifyReply(ZmxChannel* ch, uint32_t) {
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r < 0 && r != ZMX_E_SMTP_ERROR) return RecordError(ch, 0, r);
  // Only 250 counts as verified: a 252, which promises nothing about the mailbox, gives 0 just as
  // a refusal does. Each address overwrites the result, so after a list it tells about the last
  // one.
  ch->VerifyResult = (r == 0 && ch->ReplyCode == 250) ? 1 : 0;  // a refusal is an answer
  ch->NextState = 270;
  return 0;
}

int S298RawCommand(ZmxChannel* ch, uint32_t now) {
  CopyText(ch->CmdBuf, ch->RawCommand, 32);
  if (int e = SendCommand(ch, ch->CmdBuf)) return e;
  SetCommandWaits(ch, now, Pacing());
  ch->NextState = 299;
  return 0;
}

int S299RawReply(ZmxChannel* ch, uint32_t) { return ReplyThen(ch, 0); }

}  // namespace

void LogVersionBanner(ZmxChannel* ch) {
  auto line = [ch](const char* format, int word, int build) {
    // Unpacks a version word into major (8 bits), minor and patch (4 bits each): 0x0123 is printed
    // as 1.2.3.
    LogFormat(ch, format, (word >> 8) & 0xFF, (word >> 4) & 0xF, word & 0xF, build & 0xFFFF);
  };
  line(" TN Win32 Version %d.%d.%d Build %d\r\n", TarnGetOption(-1, kTarnOptVersion),
       TarnGetOption(-1, kTarnOptBuild));
  line("ZMX Win32 Version %d.%d.%d Build %d\r\n", LibraryVersion(), LibraryBuild());
}

bool HasLineBreak(const char* text) {
  // NULL counts as having no line break, so optional texts can be passed without a test.
  return text && (FindChar(text, '\r') || FindChar(text, '\n'));
}

// Accepts printable ASCII except '<', '>' and '@', plus bytes from 192 up, so control characters
// and line breaks fail. The text must not be NULL, and an empty one passes.
bool CheckServerName(const char* text) {
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == '<' || *p == '>' || *p == '@') return false;
    if (!((*p >= 32 && *p <= 126) || *p >= 192)) return false;
  }
  return true;
}

int CheckAddressBrackets(ZmxChannel* ch, const char* text, bool listMode) {
  if (!text || !*text) return ZMX_E_EMPTY_ADDRESS;
  // These texts are later printed into command lines, where a line break would end the command
  // early and make the rest a command of its own.
  if (HasLineBreak(text)) return ZMX_E_BAD_ADDRESS_CHAR;
  // A single address is searched to its end, so a separator character inside a display name does
  // not cut it short.
  const char* end = listMode ? FindChar(text, Params().AddrSeparator) : nullptr;
  const char* lt;
  int len;
  if (!BracketedPart(text, end, &lt, &len)) return RecordError(ch, 0, ZMX_E_MISSING_LT);
  return len < 0 ? ZMX_E_MISSING_GT : 0;
}

// A new state needs its number here as well as in some NextState. NULL tells the caller that the
// number belongs to no SMTP state.
StateFn SmtpState(int state) {
  switch (state) {
    case 150: return S150CramCommand;
    case 151: return S151CramChallenge;
    case 152: return S152CramAnswer;
    case 153: return S153CramReply;
    case 160: return S160LoginCommand;
    case 162: return S162LoginUser;
    case 163: return S163LoginPassword;
    case 164: return S164LoginReply;
    case 170: return S170PlainCommand;
    case 171: return S171PlainReply;
    case 200: return S200Start;
    case 201: return S201Greeting;
    case 202: return S202Hello;
    case 203: return S203HelloReply;
    case 204: return S204MailFrom;
    case 205: return S205MailFromReply;
    case 206: return S206NextRecipient;
    case 207: return S207RcptTo;
    case 208: return S208RcptReply;
    case 209: return S209Data;
    case 210: return S210DataReply;
    case 211: return S211Reset;
    case 212: return S212ResetReply;
    case 258: return S258Quit;
    case 259: return S259QuitReply;
    case 270: return S270NextAddress;
    case 271: return S271Verify;
    case 272: return S272VerifyReply;
    case 298: return S298RawCommand;
    case 299: return S299RawReply;
    default: return nullptr;
  }
}

}  // namespace zmx

using namespace zmx;

extern "C" int zmxSmtpConnect(int chan, const char* server, const char* from, const char* replyTo) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  ch->Mode = 'S';
  LogText(ch, "*** zmxSmtpConnect\r\n");
  if (!server) return ZMX_E_NO_SERVER;
  if (!from) return ZMX_E_FROM_NULL;
  if (!CheckServerName(server)) return ZMX_E_BAD_SERVER_NAME;
  if (HasLineBreak(replyTo)) return ZMX_E_BAD_ADDRESS_CHAR;
  int check = CheckAddressBrackets(ch, from, false);
  if (check < 0) return check;
  // A reply address is optional: NULL and "" are both stored as an empty text.
  CopyText(ch->ReplyTo, replyTo && *replyTo ? replyTo : "", 128);
  CopyText(ch->Server, server, 128);
  CopyText(ch->From, from, 128);
  // Comes after the argument checks, so an open connection is closed here only for a call whose
  // arguments passed.
  if (ch->Slot >= 0) CloseChannelSocket(ch);  // a connected channel starts afresh
  ch->Port = ch->SmtpPort;
  ch->WaitWritable = 0;
  ch->NextState = 200;
  ch->ResumeState = 0;
  ch->SockCode = 0;
  ch->SavedCount = 0;
  ch->EnvelopeError = 0;
  // A fresh connection is outside any message, which lets a channel that was stuck in DATA send
  // again.
  ch->InData = 0;
  ch->WaitTick = ch->DeadlineTick = 0;
  if (!ch->AutoDrive) return 0;
  return DriveChannel(chan, false);
}
