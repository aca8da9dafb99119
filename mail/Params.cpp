// zmxIntegerParam, zmxStringParam, zmxStatistics and zmxDebug: the numbered
// settings, counters and internal texts of the library and its channels.
#include <unistd.h>

#include "DateHeader.h"
#include "ErrorTable.h"
#include "Frame.h"
#include "MimeMessage.h"
#include "SafeFile.h"
#include "SmtpSession.h"
#include "Tarn.h"
#include "TextRoutines.h"
#include "zmxmail.h"

using namespace zmx;

namespace {

// Bounds the text AppendHeaders joins in WorkBuf; that buffer must stay larger than this.
constexpr int kHeaderRoom = 8192;

// Cuts a CR or LF among the last three characters of the stored header text:
// 1 to 3 by the position cut, 4 when there was none.
int CutHeaderLineEnd(char* text) {
  // Null comes from a failed AllocAndCopy, so 0 tells the caller that no header text was stored.
  if (!text) return 0;
  int len = TextLength(text);
  for (int k = 1; k <= 3; ++k) {
    // Positions run forward from the third last character, so a CR is found before its LF and one
    // NUL removes both. "A: b\r\n" has length 6: k = 1 looks at 'b', k = 2 finds the CR at 4, and
    // the result is 2. With a lone LF, "A: b\n" gives 3.
    int pos = len - 4 + k;
    if (pos >= 0 && (text[pos] == '\r' || text[pos] == '\n')) {
      text[pos] = '\0';
      return k;
    }
  }
  return 4;
}

int SetLogFile(ZmxChannel* ch, const char* path) {
  // The global log lets go of the descriptor before it is closed; otherwise later log lines could
  // go to whatever file gets the same number next.
  SetGlobalLog(-1);
  CloseFile(&ch->LogHandle);
  int fd = OpenFileForWriting(path, 0644);
  if (fd < 0) {
    // The previous log is already closed here, so a path that cannot be opened leaves the channel
    // without a log, and the socket trace is turned off to match.
    TarnSetOption(ch->Slot, kTarnOptTrace, -1);
    return -1;
  }
  ch->LogHandle = fd;
  SetGlobalLog(fd);
  TarnSetOption(ch->Slot, kTarnOptTrace, fd);
  return fd;
}

int SaveLinesBuffer(ZmxChannel* ch, const char* path) {
  // Block ids are numbered through all channels: the channel's number times the blocks per
  // channel, plus the block's own index.
  int id = ch->Channel * kBlocksPerChannel + kBlockLines;
  const char* text = BlockData(id);
  if (!text || !*text) return ZMX_E_NULL_POINTER;
  int fd = OpenFileForWriting(path, 0644);
  if (fd < 0) {
    SetCreateErrorName(path);
    return ZMX_E_CANNOT_CREATE_FILE;
  }
  // The length is that of the text up to its first NUL, not the size of the block.
  ssize_t written = write(fd, text, size_t(TextLength(text)));
  close(fd);
  // A short write is reported by its smaller byte count; a negative result of write becomes the
  // error code.
  return written < 0 ? ZMX_E_CANNOT_CREATE_FILE : int(written);
}

int SetHeaders(ZmxChannel* ch, const char* text) {
  // Empty text removes the stored headers; the pointer is cleared because its block is gone.
  if (!*text) {
    FreeMemory(ch->Channel, kBlockHeaders, kBlockHeaders);
    ch->ExtraHeaders = nullptr;
    return 0;
  }
  // Checked before anything is replaced, so refused text leaves the earlier headers in force.
  if (!ValidHeaderLines(text)) return -1;
  ch->ExtraHeaders = AllocAndCopy(ch->Channel, kBlockHeaders, text);
  return CutHeaderLineEnd(ch->ExtraHeaders);
}

int AppendHeaders(ZmxChannel* ch, const char* text) {
  // The join happens in WorkBuf because the old text sits in the very block that is about to be
  // replaced.
  ch->WorkBuf[0] = '\0';
  if (ch->ExtraHeaders) {
    CopyText(ch->WorkBuf, ch->ExtraHeaders, kHeaderRoom);
    // Stored text has had its line end cut, so one is put back before the next header. "A: 1" and
    // "B: 2\r\n" become "A: 1\r\nB: 2\r\n", which is stored as "A: 1\r\nB: 2".
    AppendText(ch->WorkBuf, "\r\n", kHeaderRoom + 1 - TextLength(ch->WorkBuf));
  }
  // The room shrinks by what is already there: after "A: 1\r\n", 6 characters, 8187 remain.
  AppendText(ch->WorkBuf, text, kHeaderRoom + 1 - TextLength(ch->WorkBuf));
  // The joined text is checked as a whole, and before the free, so a refusal keeps the old
  // headers.
  if (!ValidHeaderLines(ch->WorkBuf)) return -1;
  FreeMemory(ch->Channel, kBlockHeaders, kBlockHeaders);
  ch->ExtraHeaders = AllocAndCopy(ch->Channel, kBlockHeaders, ch->WorkBuf);
  return CutHeaderLineEnd(ch->ExtraHeaders);
}

// The result of CopyText doubles as the set flag. Callers pass a room of 127, which fits a
// uint8_t; a length of 256 would narrow to 0.
int CopyGlobalText(char* field, uint8_t* set, const char* text, int room) {
  int n = CopyText(field, text, room);
  *set = uint8_t(n);
  return n;
}

}  // namespace

extern "C" {

int zmxIntegerParam(int chan, int code, int value) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  LogFormat(ch, "*** zmxIntegerParam(%d,%d,%ld)\r\n", chan, code, long(value));
  ZmxGlobalParams& g = Params();
  // Settings stored through this keep the low eight bits: 257 acts as 1 and 256 as 0.
  auto byte = uint8_t(value & 0xFF);
  switch (code) {
    // Values in g belong to the whole library, so setting them through one channel changes them
    // for the others too. This code sets two waits at once.
    case ZMX_IP_PACING_WAIT: g.PacingWait = g.LinePacingWait = value; break;
    case ZMX_IP_REPLY_WAIT: g.ReplyWait = value; break;
    case ZMX_IP_CONNECT_WAIT: g.ConnectWait = value; break;
    case ZMX_IP_BODY_TYPE: ch->BodyType = value & 15; break;
    case ZMX_IP_AUTO_DRIVE:
      // Only the lowest bit counts, so 2 turns auto-drive off just as 0 does. The ticks are
      // cleared so that no wait from the former way of driving carries over.
      ch->AutoDrive = value & 1;
      ch->WaitTick = ch->DeadlineTick = 0;
      break;
    case ZMX_IP_NUMBER_PREFIX: ch->NumberPrefix = value; break;
    case ZMX_IP_POLL_DELAY: g.PollDelay = value; break;
    case ZMX_IP_SAVE_UNNAMED: ch->SaveUnnamed = value; break;
    case ZMX_IP_PORT_SMTP: ch->SmtpPort = uint16_t(value); break;
    // Takes effect at the next zmxPop3Connect, which copies it to Port; values wrap at 65536, so
    // 65646 becomes 110.
    case ZMX_IP_PORT_POP3: ch->Pop3Port = uint16_t(value); break;
    case ZMX_IP_LINE_LENGTH: g.LineLength = value; break;
    // The sense is inverted: 0 sets Blocking, any other value clears it.
    case ZMX_IP_BLOCKING: ch->Blocking = value == 0 ? 1 : 0; break;
    case ZMX_IP_PASS_8BIT: g.Pass8Bit = byte; break;
    case ZMX_IP_NO_SAVED_NOTE: g.NoSavedNote = byte; break;
    case ZMX_IP_NO_TO_HEADER: g.NoToHeader = byte; break;
    case ZMX_IP_ADDR_SEPARATOR: g.AddrSeparator = char(byte); break;
    case ZMX_IP_RESERVED_24: g.Reserved24 = byte; break;
    case ZMX_IP_ATTACH_SEPARATOR: g.AttachSeparator = char(byte); break;
    case ZMX_IP_NAME_SEPARATOR: g.NameSeparator = char(byte); break;
    case ZMX_IP_TYPE_BY_EXTENSION: ch->TypeByExt = char(byte); break;
    case ZMX_IP_MIME_STATE: ch->MimeState = byte; break;
    case ZMX_IP_USE_AUTH: ch->UseAuth = char(byte); break;
    case ZMX_IP_USE_APOP: ch->UseApop = char(byte); break;
    case ZMX_IP_NUMBERED_NAMES: ch->NumberedNames = value; break;
    case ZMX_IP_SKIP_REFUSED: ch->SkipRefused = char(byte); break;
    case ZMX_IP_MARK_TEXT_PARTS: ch->MarkTextParts = char(byte); break;
    case ZMX_IP_FILE_MARKER: g.FileMarker = char(byte); break;
    case ZMX_IP_HTML_CHARSET: ch->HtmlCharset = byte; break;
    case ZMX_IP_OMIT_HEADERS: g.OmitHeaders = byte; break;
    case ZMX_IP_TEXT_ATTACHMENTS: ch->TextAttachments = char(byte); break;
    case ZMX_IP_AUTH_MASK: ch->AuthMask = byte; break;
    case ZMX_IP_XMAILER: ch->XMailer = char(byte); break;
    default: return -1;
  }
  return 1;
}

int zmxStringParam(int chan, int code, const char* text) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  if (!text) return ZMX_E_NULL_POINTER;
  LogFormat(ch, "*** zmxStringParam(%d,%d,%s)\r\n", chan, code, text);
  // Addresses and credentials go into commands: a line break would end them.
  bool commandText = code == ZMX_SP_REPLY_TO || code == ZMX_SP_FROM ||
                     code == ZMX_SP_AUTH_PASSWORD || code == ZMX_SP_AUTH_USER;
  if (commandText && HasLineBreak(text)) return ZMX_E_BAD_ADDRESS_CHAR;
  // Whole header lines of the message: a line break would start another
  // header (or end them all), so the text is refused as a header text is.
  bool headerLine = code == ZMX_SP_BODY_TYPE_TEXT || code == ZMX_SP_ENCODING_TEXT || code == ZMX_SP_ATTACH_TYPE_TEXT;
  if (headerLine && HasLineBreak(text)) return -1;
  ZmxGlobalParams& g = Params();
  switch (code) {
    case ZMX_SP_LOG_FILE: return SetLogFile(ch, text);
    case ZMX_SP_SAVE_BUFFER: return SaveLinesBuffer(ch, text);
    case ZMX_SP_REPLY_TO: return CopyText(ch->ReplyTo, text, 128);
    case ZMX_SP_HEADER: return SetHeaders(ch, text);
    case ZMX_SP_LOG_LINE:
      // Returns 0 when nothing is logged, otherwise the channel's log descriptor.
      if (!Logging(ch)) return 0;
      LogText(ch, text);
      LogText(ch, "\r\n");
      return ch->LogHandle;
    case ZMX_SP_FROM: return CopyText(ch->From, text, 128);
    case ZMX_SP_BODY_TYPE_TEXT: return CopyGlobalText(g.BodyTypeText, &g.BodyTypeSet, text, 127);
    case ZMX_SP_ENCODING_TEXT: return CopyGlobalText(g.EncodingText, &g.EncodingSet, text, 127);
    case ZMX_SP_HEADER_APPEND: return AppendHeaders(ch, text);
    case ZMX_SP_AUTH_PASSWORD: return CopyText(ch->AuthPassword, text, 64);
    // This is the same field zmxPop3Connect fills, so a later POP3 login replaces the name set
    // here.
    case ZMX_SP_AUTH_USER: return CopyText(ch->User, text, 64);
    case ZMX_SP_ATTACH_TYPE_TEXT:
      return CopyGlobalText(g.AttachTypeText, &g.AttachTypeSet, text, 127);
    case ZMX_SP_MARK_TEXT:
      // A send with alternative text is still in hand: its marker stays.
      if (ch->AltText) return 0;
      return CopyText(g.MarkText, text, 63);
    default: return -1;
  }
}

int zmxStatistics(int chan, int code) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  switch (code) {
    case ZMX_ST_STATE_COUNT: return ch->StateCount;
    case ZMX_ST_REPLY_CODE: return ch->ReplyCode;
    case ZMX_ST_SOCKET_CODE: return ch->SockCode;
    case ZMX_ST_MSG_BYTES_IN: return ch->MsgBytesIn;
    case ZMX_ST_ATT_BYTES_IN: return ch->AttBytesIn;
    // Sums two counters that the retrieval calls set back to 0, so it covers the latest retrieval,
    // not the session.
    case ZMX_ST_ALL_BYTES_IN: return ch->MsgBytesIn + ch->AttBytesIn;
    case ZMX_ST_MSG_BYTES_OUT: return ch->MsgBytesOut;
    case ZMX_ST_ATT_BYTES_OUT: return ch->AttBytesOut;
    case ZMX_ST_ALL_BYTES_OUT: return ch->MsgBytesOut + ch->AttBytesOut;
    case ZMX_ST_VERSION: return LibraryVersion();
    case ZMX_ST_MESSAGE_COUNT: return ch->MsgCount;
    case ZMX_ST_MESSAGE_SIZE: return ch->MsgSize;
    // With auto-drive off, this is how the caller learns the length zmxGetEmailLines would have
    // returned; the text has no closing NUL to measure it by.
    case ZMX_ST_BUFFER_BYTES: return ch->OutBufLen;
    case ZMX_ST_CONNECTED:
      // Errors are asked for first, so a failed socket is reported as ZMX_E_CONNECT and not as 1
      // or 0.
      if (TarnSelect(ch->Slot, kTarnError) != 0) return ZMX_E_CONNECT;
      return TarnSelect(ch->Slot, kTarnWritable) ? 1 : 0;
    case ZMX_ST_ATTACHMENTS_SAVED: return ch->SavedCount;
    case ZMX_ST_VERIFY_RESULT: return ch->VerifyResult;
    case ZMX_ST_BUILD: return LibraryBuild();
    case ZMX_ST_SOCKET_SLOT: return ch->Slot;
    case ZMX_ST_RECIPIENTS_ACCEPTED: return ch->RcptAccepted;
    default: return -1;
  }
}

int zmxDebug(int chan, int type, char* buf, int bufLen) {
  // Here chan carries a request instead of a channel number, so this comes before the buffer test
  // and works with a null buf.
  if (chan == ZMX_DBG_CHECK_MEMORY) {
    CheckAllBlocks("zmxDebug");
    return 0;
  }
  if (!buf || bufLen < 1) return 0;
  // Emptied before the channel is looked up, so buf holds a valid empty string even when an error
  // code is returned.
  buf[0] = '\0';
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  switch (type) {
    case ZMX_DBG_LAST_REPLY: {
      int n = CopyBounded(buf, ch->LastReply, bufLen < 129 ? bufLen : 129);
      // The count leaves out a closing CR LF, though both stay in buf: for "+OK\r\n" n is 5,
      // buf[3] is the CR, and the result is 3.
      return (n > 2 && buf[n - 2] == '\r') ? n - 2 : n;
    }
    case ZMX_DBG_SERVER_IP: return TarnRemoteAddress(ch->Slot, buf, bufLen);
    case ZMX_DBG_LOCAL_IP: return TarnLocalAddress(ch->Slot, buf, bufLen);
    case ZMX_DBG_SAVED_LIST: return CopyBounded(buf, ch->SavedList, bufLen);
    case ZMX_DBG_LAST_RECIPIENT: return CopyBounded(buf, ch->LastRecipient, bufLen);
    case ZMX_DBG_MESSAGE_BUFFER: {
      int id = ch->Channel * kBlocksPerChannel + kBlockLines;
      const char* text = BlockData(id);
      if (!text) return ZMX_E_NULL_POINTER;
      int size = BlockSize(id);
      if (size <= 0) return 0;
      // The extra one is for the NUL: a block of 300 copied to a buffer of 100 is limited to 100,
      // to a buffer of 500 to 301.
      return CopyBounded(buf, text, bufLen < size + 1 ? bufLen : size + 1);
    }
    case ZMX_DBG_DATE_HEADER:
      // WorkBuf is scratch space shared with AppendHeaders and BuildMsgPath, so its earlier
      // content is lost. The result is 0, not the length of the header.
      WriteDateHeader(ch->WorkBuf, kBufSize);
      CopyBounded(buf, ch->WorkBuf, bufLen);
      return 0;
    default:
      CopyBounded(buf, "?", bufLen);
      return 0;
  }
}

}  // extern "C"
