// The message between the DATA reply and the final "." : header lines, the
// MIME structure, the body, the alternative text, images and attachments.
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "BodyReader.h"
#include "DateHeader.h"
#include "Driver.h"
#include "Encodings.h"
#include "ErrorTable.h"
#include "Frame.h"
#include "MimeMessage.h"
#include "TextRoutines.h"
#include "zmxmail.h"
#include "SafeFile.h"

namespace zmx {

namespace {

const char kMailer[] = "Quorin zmxmail 3.6.4";
// 57 bytes make 19 groups of 3 and so 76 characters of base64, the longest line MIME allows. As a
// multiple of 3, a full block also carries no padding.
constexpr int kBase64Block = 57;

int Send(ZmxChannel* ch, const char* text) { return SendLineOrFail(ch, text); }

int SendFormat(ZmxChannel* ch, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Builds the line in CmdBuf, cut to kBufSize - 1 characters, so no argument may point into CmdBuf.
// A nonzero result is a failed send, which the states hand straight back without moving on.
int SendFormat(ZmxChannel* ch, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(ch->CmdBuf, kBufSize, format, args);
  va_end(args);
  return Send(ch, ch->CmdBuf);
}

bool MimeMessage(const ZmxChannel* ch) { return ch->HtmlMessage || ch->BodyType != 0; }

int OpenSendFile(ZmxChannel* ch, const char* path) {
  CloseFile(&ch->FileHandle);
  LogFormat(ch, "Opening file [%s]. ", path);
  ch->FileHandle = OpenFileForReading(path);
  LogFormat(ch, "Handle = %d\r\n", ch->FileHandle);
  return ch->FileHandle;
}

int OpenFailed(ZmxChannel* ch, const char* name, int handle) {
  SetOpenErrorName(name);
  return RecordError(ch, handle, ZMX_E_CANNOT_OPEN_FILE);
}

// --- header lines -------------------------------------------------------

int S220(ZmxChannel* ch, uint32_t) { return Go(ch, 221); }

int S221Mailer(ZmxChannel* ch, uint32_t) {
  if (ch->XMailer)
    if (int e = SendFormat(ch, "X-Mailer: %s", kMailer)) return e;
  return Go(ch, 223);
}

int S223Date(ZmxChannel* ch, uint32_t) {
  WriteDateHeader(ch->CmdBuf, kBufSize);
  if (int e = Send(ch, ch->CmdBuf)) return e;
  return Go(ch, 224);
}

int S224To(ZmxChannel* ch, uint32_t now) {
  if (!Params().NoToHeader) {
    if (int e = SendFormat(ch, "To: %s", ch->ToList)) return e;
    ch->WaitTick = now + uint32_t(Pacing());
  }
  return Go(ch, 225);
}

int S225From(ZmxChannel* ch, uint32_t) {
  if (ch->From[0])
    if (int e = SendFormat(ch, "From: %s", ch->From)) return e;
  return Go(ch, 226);
}

int S226ReplyTo(ZmxChannel* ch, uint32_t) {
  if (ch->ReplyTo[0])
    if (int e = SendFormat(ch, "Reply-To: %s", ch->ReplyTo)) return e;
  return Go(ch, 227);
}

const char* BodyContentType(const ZmxChannel* ch, bool* encoding);

// The character set of a subject with bytes above 0x7F: UTF-8 when it is
// that, else the body's own 8-bit set (iso-8859-8, windows-1252 or
// windows-1255) when it declares one, else Latin-1.
const char* SubjectCharset(const ZmxChannel* ch) {
  if (IsUtf8(ch->Subject)) return "utf-8";
  bool encoding = false;
  const char* type = BodyContentType(ch, &encoding);
  for (const char* set : {"iso-8859-8", "windows-1252", "windows-1255"})
    if (FindText(type, set)) return set;
  return "iso-8859-1";
}

int S227Subject(ZmxChannel* ch, uint32_t) {
  if (ch->Subject) {
    int n = CopyText(ch->CmdBuf, "Subject: ", 9);
    EncodeHeaderText(ch->Subject, SubjectCharset(ch), ch->CmdBuf + n, kBufSize - n);
    if (int e = Send(ch, ch->CmdBuf)) return e;
  }
  return Go(ch, 228);
}

// Extra header lines go out one by one, each with its own CR LF.
int S228Headers(ZmxChannel* ch, uint32_t) {
  for (const char* line = ch->ExtraHeaders; line && *line;) {
    int len = 0;
    while (line[len] && line[len] != '\r' && line[len] != '\n') ++len;
    // The line ends at a CR or LF, not at a NUL, so the length bounds the copy. The whole run of
    // line ends behind it is then skipped: 'A: 1', two line ends and 'B: 2' give two lines with no
    // empty one between, which would end the header early.
    std::snprintf(ch->CmdBuf, kBufSize, "%.*s", len, line);
    if (int e = Send(ch, ch->CmdBuf)) return e;
    line += len;
    while (*line == '\r' || *line == '\n') ++line;
  }
  return Go(ch, 229);
}

bool NeedsMime(const ZmxChannel* ch) { return MimeMessage(ch) || ch->AttachList || ch->ImageList; }

int S229Cc(ZmxChannel* ch, uint32_t) {
  if (ch->CcList)
    if (int e = SendFormat(ch, "CC: %s", ch->CcList)) return e;
  return Go(ch, NeedsMime(ch) ? 230 : 233);
}

int S230MimeVersion(ZmxChannel* ch, uint32_t) {
  if (int e = Send(ch, "MIME-Version: 1.0")) return e;
  return Go(ch, 231);
}

int S231Mixed(ZmxChannel* ch, uint32_t) {
  if (int e = SendFormat(ch, "Content-Type: multipart/mixed; boundary=\"%sMIX===\"", BoundaryBase()))
    return e;
  // For a plain body with attachments MimeMessage is false, and this flag alone sends 233 on to
  // the parts rather than straight to the body.
  ch->MixedOpen = 1;
  return Go(ch, 233);
}

// --- structure ------------------------------------------------------------

int S233EndOfHeader(ZmxChannel* ch, uint32_t) {
  if (int e = SendBytesOrFail(ch, "\r\n", 2)) return e;
  return Go(ch, (MimeMessage(ch) || ch->MixedOpen) ? 234 : 238);
}

int S234Parts(ZmxChannel* ch, uint32_t) {
  // Boundaries nest from the outside in: MIX holds REL, REL holds ALT, and ALT starts with the
  // plain-text version. A format ending in CR LF gets a second one from the send, which makes the
  // empty line that must end a part's header before the next boundary.
  const char* b = BoundaryBase();
  if (int e = SendFormat(ch, "--%sMIX===", b)) return e;
  ch->MixedOpen = 1;
  if (!ch->HtmlMessage) return Go(ch, 236);
  if (int e = SendFormat(ch, "Content-Type: multipart/related; boundary=\"%sREL===\"\r\n", b)) return e;
  if (int e = SendFormat(ch, "--%sREL===", b)) return e;
  if (int e = SendFormat(ch, "Content-Type: multipart/alternative; boundary=\"%sALT===\"\r\n", b))
    return e;
  if (int e = SendFormat(ch, "--%sALT===", b)) return e;
  return Go(ch, 400);
}

int S400AltHeader(ZmxChannel* ch, uint32_t) {
  if (int e = Send(ch, "Content-Type: text/plain\r\n")) return e;
  if (!ch->AltText) return Go(ch, 404);
  if (ch->AltText[0] == Params().FileMarker) return Go(ch, 402);
  StartReader(ch, ch->AltText, -1, kLineVerbatim);
  return Go(ch, 401);
}

int S402AltFile(ZmxChannel* ch, uint32_t) {
  CloseFile(&ch->AltHandle);
  LogFormat(ch, "Opening ALT file [%s]. ", ch->AltText + 1);
  ch->AltHandle = OpenFileForReading(ch->AltText + 1);
  LogFormat(ch, "ALT Handle = %d\r\n", ch->AltHandle);
  if (ch->AltHandle < 0) return OpenFailed(ch, ch->AltText, ch->AltHandle);
  StartReader(ch, nullptr, ch->AltHandle, kLineVerbatim);
  return Go(ch, 403);
}

// 401 (from memory) and 403 (from the file): the alternative text as lines
// like every body line, then an empty line.
int S401AltLines(ZmxChannel* ch, uint32_t now) {
  // Zero is an empty line and is sent; only a negative result is the end. Returning 0 without Go
  // keeps the state, so the next step reads the next line.
  int n = ReadBodyLine(ch, ch->CmdBuf, kBufSize);
  if (n >= 0) {
    if (int e = Send(ch, ch->CmdBuf)) return e;
    SetLineWaits(ch, now);
    return 0;
  }
  if (ch->AltHandle >= 0) {
    LogFormat(ch, "Closing ALT file %d\r\n", ch->AltHandle);
    CloseFile(&ch->AltHandle);
  }
  if (int e = SendBytesOrFail(ch, "\r\n", 2)) return e;
  return Go(ch, 404);
}

int S404AltClose(ZmxChannel* ch, uint32_t) {
  // This boundary ends the plain text and opens the HTML part. The richer form comes last because
  // mail readers take the last alternative they can show.
  if (int e = SendFormat(ch, "--%sALT===", BoundaryBase())) return e;
  return Go(ch, 236);
}

// The body's Content-Type line; *encoding tells whether a transfer-encoding
// line follows.
const char* BodyContentType(const ZmxChannel* ch, bool* encoding) {
  *encoding = true;
  if (ch->HtmlMessage) {
    // An HTML message whose body type is not ZMX_BODY_HTML carries neither a character set nor a
    // transfer encoding, whatever HtmlCharset holds, and BodyLineMode then sends its lines plain.
    if (ch->BodyType != ZMX_BODY_HTML) {
      *encoding = false;
      return "Content-Type: text/html";
    }
    switch (ch->HtmlCharset) {
      case ZMX_CHARSET_US_ASCII: return "Content-Type: text/html;  charset=us-ascii";
      case ZMX_CHARSET_ISO8859_1: return "Content-Type: text/html; charset=iso-8859-1";
      case ZMX_CHARSET_ISO8859_8: return "Content-Type: text/html; charset=iso-8859-8";
      case ZMX_CHARSET_WIN1252: return "Content-Type: text/html; charset=windows-1252";
      case ZMX_CHARSET_WIN1255: return "Content-Type: text/html; charset=windows-1255";
      default: return "Content-Type: text/html";
    }
  }
  switch (ch->BodyType) {
    case ZMX_BODY_PLAIN: return "Content-Type: text/plain";
    case ZMX_BODY_HTML: return "Content-Type: text/html";
    case ZMX_BODY_ENRICHED: return "Content-Type: text/enriched";
    case ZMX_BODY_PLAIN_ISO8859_1: return "Content-Type: text/plain; charset=iso-8859-1";
    case ZMX_BODY_PLAIN_ISO8859_8: return "Content-Type: text/plain; charset=iso-8859-8";
    case ZMX_BODY_PLAIN_WIN1252: return "Content-Type: text/plain; charset=windows-1252";
    case ZMX_BODY_PLAIN_WIN1255: return "Content-Type: text/plain; charset=windows-1255";
    case ZMX_BODY_CUSTOM: return Params().BodyTypeText;
    default:
      *encoding = false;
      return "Content-Type: text/plain";
  }
}

const char* TransferEncodingLine() {
  // The header line in 237 and the choice in BodyLineMode both come from this one text; splitting
  // them could send lines in another encoding than the one declared.
  return Params().EncodingSet ? Params().EncodingText : "Content-Transfer-Encoding: quoted-printable";
}

// The body is sent as its headers say: quoted-printable or base64 only under
// that header, plain lines otherwise.
LineMode BodyLineMode(const ZmxChannel* ch) {
  bool encoding = false;
  BodyContentType(ch, &encoding);
  if (!encoding) return kLinePlain;
  if (FindText(TransferEncodingLine(), "quoted-printable")) return kLineQuotedPrintable;
  return FindText(TransferEncodingLine(), "base64") ? kLineBase64 : kLinePlain;
}

int S236BodyType(ZmxChannel* ch, uint32_t) {
  bool encoding = false;
  const char* type = BodyContentType(ch, &encoding);
  // The part's header must end in one empty line. With an encoding to follow, the type line goes
  // out bare and 237 adds the extra CR LF; otherwise it is added here.
  if (encoding) {
    if (int e = Send(ch, type)) return e;
    return Go(ch, 237);
  }
  if (int e = SendFormat(ch, "%s\r\n", type)) return e;
  return Go(ch, 238);
}

int S237Encoding(ZmxChannel* ch, uint32_t) {
  if (int e = SendFormat(ch, "%s\r\n", TransferEncodingLine())) return e;
  return Go(ch, 238);
}

int S238BodyStart(ZmxChannel* ch, uint32_t) {
  LineMode mode = BodyLineMode(ch);
  if (ch->MsgPtr[0] == Params().FileMarker) {
    const char* name = ch->MsgPtr + 1;
    LogFormat(ch, "Opening message file [%s]\r\n", name);
    if (OpenSendFile(ch, name) < 0) return OpenFailed(ch, ch->MsgPtr, ch->FileHandle);
    StartReader(ch, nullptr, ch->FileHandle, mode);
    return Go(ch, 245);
  }
  StartReader(ch, ch->MsgPtr, -1, mode);
  return Go(ch, 241);
}

// 241 (from memory) and 245 (from a file): one body line per step.
int S241BodyLines(ZmxChannel* ch, uint32_t now) {
  int n = ReadBodyLine(ch, ch->CmdBuf, kBufSize);
  if (n >= 0) {
    ch->MsgBytesOut += n + 2;
    if (int e = Send(ch, ch->CmdBuf)) return e;
    SetLineWaits(ch, now);
    return 0;
  }
  if (ch->FileHandle >= 0) {
    LogFormat(ch, "Closing file %d\r\n", ch->FileHandle);
    CloseFile(&ch->FileHandle);
  }
  // The HTML part was the last alternative, so ALT is closed. REL is closed here only when there
  // is no image list; otherwise the image parts still belong inside it and NextEntry closes it
  // behind the last one.
  if (ch->HtmlMessage) {
    if (int e = SendFormat(ch, "--%sALT===--\r\n", BoundaryBase())) return e;
    if (!ch->ImageList)
      if (int e = SendFormat(ch, "--%sREL===--\r\n", BoundaryBase())) return e;
  }
  return Go(ch, ch->AttachBegPtr ? 260 : 251);
}

int S251EndOfData(ZmxChannel* ch, uint32_t now) {
  // The dot must stand alone on a line to end the data; the CR LF in front of it is in the text
  // and the one behind comes from the send. InData is cleared only after that send worked.
  int e = (MimeMessage(ch) || ch->MixedOpen)
              ? SendFormat(ch, "\r\n--%sMIX===--\r\n\r\n.", BoundaryBase())
              : Send(ch, "\r\n.");
  if (e) return e;
  ch->InData = 0;
  SetCommandWaits(ch, now, Pacing());
  return Go(ch, 252);
}

int S252FinalReply(ZmxChannel* ch, uint32_t) {
  // A result of 1 means the reply is not there yet, so the state stays and asks again. After the
  // reply, state 0 ends this sequence; MimeState has no handler for it.
  int r = AwaitSmtpReply(ch);
  if (r == 1) return 0;
  if (r < 0) return RecordError(ch, 0, r);
  return Go(ch, 0);
}

// --- images and attachments -----------------------------------------------

void SplitAttachmentList(ZmxChannel* ch) {
  // Cuts the list in place, so it can be walked only once and CheckMessageFiles must run before.
  // With ';' as separator, 'a.gif;b.gif' becomes the entry 'a.gif' with AttachEndPtr at 'b.gif';
  // at the last entry AttachEndPtr rests on the NUL, which NextEntry takes as the end.
  char* sep = FindChar(ch->AttachBegPtr, Params().AttachSeparator);
  if (sep) {
    *sep = '\0';
    ch->AttachEndPtr = sep + 1;
  } else {
    ch->AttachEndPtr = ch->AttachBegPtr + TextLength(ch->AttachBegPtr);
  }
  LogFormat(ch, "$$$ AttachBegPtr = [%s]\r\n", ch->AttachBegPtr);
  LogFormat(ch, "$$$ AttachEndPtr = [%s]\r\n", ch->AttachEndPtr);
}

int S260PartBoundary(ZmxChannel* ch, uint32_t) {
  // While images are pending the part belongs inside REL, beside the HTML; otherwise it goes into
  // MIX. The leading CR LF pairs make sure that the boundary starts a line.
  if (ch->ImagesPending) {
    if (int e = SendFormat(ch, "\r\n\r\n--%sREL===", BoundaryBase())) return e;
  } else {
    if (int e = SendFormat(ch, "\r\n\r\n--%sMIX===", BoundaryBase())) return e;
    ch->MixedOpen = 1;
  }
  return Go(ch, 261);
}

int S261PartType(ZmxChannel* ch, uint32_t) {
  // The split comes first, or the rest of the list would be read as part of this entry; 263 and
  // 264 rely on the same cut when they read the entry again. The kind is decided once and kept in
  // IsImage and TextPart, so the later states agree with the type line even if the file changes
  // meanwhile.
  SplitAttachmentList(ch);
  AttachmentEntry entry = ReadAttachmentEntry(ch, ch->AttachBegPtr);
  ch->IsImage = entry.kind == kAttachImage;
  ch->TextPart = entry.kind == kAttachText;
  if (ch->IsImage) {
    // The count numbers images only, in list order, so that the HTML body can refer to one as
    // 'cid:message-root.N'.
    ++ch->ContentIdCount;
    std::snprintf(ch->CmdBuf, kBufSize, "Content-Type: %s; name=\"%s\"\r\nContent-ID: <message-root.%d>",
                  entry.imageType, entry.name, ch->ContentIdCount);
  } else if (ch->TextPart) {
    std::snprintf(ch->CmdBuf, kBufSize, "Content-Type: text/plain");
  } else if (Params().AttachTypeSet) {
    std::snprintf(ch->CmdBuf, kBufSize, "%s", Params().AttachTypeText);
  } else {
    std::snprintf(ch->CmdBuf, kBufSize, "Content-Type: application/octet-stream; name=\"%s\"", entry.name);
  }
  if (int e = Send(ch, ch->CmdBuf)) return e;
  return Go(ch, 262);
}

int S262PartEncoding(ZmxChannel* ch, uint32_t) {
  // Has to agree with 264, which picks the quoted-printable reader by the same flag and base64
  // blocks otherwise.
  const char* line = ch->TextPart ? "Content-Transfer-Encoding: quoted-printable"
                                  : "Content-Transfer-Encoding: base64";
  if (int e = Send(ch, line)) return e;
  return Go(ch, 263);
}

int S263PartDisposition(ZmxChannel* ch, uint32_t now) {
  AttachmentEntry entry = ReadAttachmentEntry(ch, ch->AttachBegPtr);
  bool inline_ = ch->IsImage || (ch->TextPart && ch->TextAttachments == 1);
  if (int e = SendFormat(ch, "Content-Disposition: %s; filename=\"%s\"\r\n",
                         inline_ ? "inline" : "attachment", entry.name))
    return e;
  ch->WaitTick = now;
  return Go(ch, 264);
}

int S264PartOpen(ZmxChannel* ch, uint32_t) {
  AttachmentEntry entry = ReadAttachmentEntry(ch, ch->AttachBegPtr);
  if (OpenSendFile(ch, entry.path) < 0) return OpenFailed(ch, entry.path, ch->FileHandle);
  ch->WaitWritable = 1;
  if (!ch->TextPart) return Go(ch, 265);
  StartReader(ch, nullptr, ch->FileHandle, kLineQuotedPrintable);
  return Go(ch, 267);
}

int NextEntry(ZmxChannel* ch) {
  CloseFile(&ch->FileHandle);
  if (*ch->AttachEndPtr) {
    ch->AttachBegPtr = ch->AttachEndPtr;
    return Go(ch, 260);
  }
  // Images run first. When their list is used up, REL is closed and ImagesPending cleared before
  // 260 runs again, so that the attachments get MIX boundaries. Without attachments the message
  // ends at 251.
  if (ch->ImagesPending) {
    if (int e = SendFormat(ch, "\r\n\r\n--%sREL===--\r\n", BoundaryBase())) return e;
    ch->ImagesPending = 0;
    if (ch->AttachList) {
      ch->AttachBegPtr = ch->AttachList;
      return Go(ch, 260);
    }
  }
  return Go(ch, 251);
}

int S265Base64(ZmxChannel* ch, uint32_t now) {
  char block[kBase64Block];
  ssize_t n = read(ch->FileHandle, block, sizeof block);
  if (n > 0) {
    ch->AttBytesIn += int(n);
    // The 2 is the CR LF that Base64Line writes behind its result: a full block of 57 bytes gives
    // 76 + 2 = 78 bytes, a last one of 10 bytes 16 + 2 = 18. It goes out as bytes because it
    // already has its line end.
    int len = Base64Line(block, ch->CmdBuf, int(n)) + 2;
    ch->AttBytesOut += len;
    if (int e = SendBytesOrFail(ch, ch->CmdBuf, len)) return e;
    SetLineWaits(ch, now);
    return 0;
  }
  LogFormat(ch, "### AttachBegPtr = [%s]\r\n", ch->AttachBegPtr);
  LogFormat(ch, "### AttachEndPtr = [%s]\r\n", ch->AttachEndPtr);
  return NextEntry(ch);
}

int S267QuotedText(ZmxChannel* ch, uint32_t now) {
  int n = ReadBodyLine(ch, ch->CmdBuf, kBufSize);
  if (n < 0) return NextEntry(ch);
  ch->AttBytesIn += n;
  if (int e = Send(ch, ch->CmdBuf)) return e;
  SetLineWaits(ch, now);
  return 0;
}

}  // namespace

// Maps a state number to its step. 220 to 233 send the message header, 234 opens the parts, 400 to
// 404 send the alternative text, 236 to 245 the body, 260 to 267 repeat for each image or
// attachment, and 251 and 252 end the data. A number outside this table gives nullptr, which the
// caller has to test for.
StateFn MimeState(int state) {
  switch (state) {
    case 220: return S220;
    case 221: return S221Mailer;
    case 223: return S223Date;
    case 224: return S224To;
    case 225: return S225From;
    case 226: return S226ReplyTo;
    case 227: return S227Subject;
    case 228: return S228Headers;
    case 229: return S229Cc;
    case 230: return S230MimeVersion;
    case 231: return S231Mixed;
    case 233: return S233EndOfHeader;
    case 234: return S234Parts;
    case 236: return S236BodyType;
    case 237: return S237Encoding;
    case 238: return S238BodyStart;
    case 241: return S241BodyLines;
    case 245: return S241BodyLines;
    case 251: return S251EndOfData;
    case 252: return S252FinalReply;
    case 260: return S260PartBoundary;
    case 261: return S261PartType;
    case 262: return S262PartEncoding;
    case 263: return S263PartDisposition;
    case 264: return S264PartOpen;
    case 265: return S265Base64;
    case 267: return S267QuotedText;
    case 400: return S400AltHeader;
    case 401: return S401AltLines;
    case 402: return S402AltFile;
    case 403: return S401AltLines;
    case 404: return S404AltClose;
    default: return nullptr;
  }
}

}  // namespace zmx
