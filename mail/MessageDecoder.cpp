#include "MessageDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Encodings.h"
#include "Frame.h"
#include "HeaderWords.h"
#include "LineDecoders.h"
#include "TextRoutines.h"
#include "SafeFile.h"

namespace zmx {

namespace {

constexpr int kBoundaryRoom = 126;
constexpr int kBoundaries = 4;
constexpr int kSavedListSize = 1026;

enum PartEncodings { kEncodingNone = 0, kEncoding7Bit = 1, kEncodingBase64 = 2, kEncodingQuoted = 3 };

bool StartsWith(const char* line, const char* text) { return CompareNoCase(line, text, TextLength(text)); }
bool IsBlankLine(const char* line) { return line[0] == '\r' || line[0] == '\n'; }
bool AttachmentOpen(const ZmxChannel* ch) { return ch->FileHandle >= 0; }
// Header lines shown in the saved-message file, unless headers are omitted.
int HeaderResult() { return Params().OmitHeaders ? 0 : 1; }

// Writes to the saved-message file; a short write counts as a failure.
int WriteToMessage(ZmxChannel* ch, const char* text, int n) {
  if (n <= 0) return 0;
  int r = WriteToDisk(ch->MsgFileHandle, text, n);
  if (r > 0) ch->MsgBytesOut += r;
  return r < n ? -1 : r;
}

// Characters that could lead a file name out of its folder or that the
// file systems of the stations cannot store.
bool UnsafeInFileName(unsigned char c) {
  if (c >= 1 && c <= 31) return true;
  switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '=': case '>': case '?': case '\\': case '|':
    case 0x81: case 0x8D: case 0x8E: case 0x8F: case 0x90: case 0x9D: case 0x9E:
      return true;
    default:
      return false;
  }
}

// The file name of the current part: a running number, the name behind a
// running number, or the name itself; unsafe characters become '_'.
void BuildAttachmentName(ZmxChannel* ch, char* name) {
  char built[kPathRoom + 16];
  if (ch->NumberedNames > 0)
    std::snprintf(built, sizeof built, "%d.att", ch->NumberedNames);
  else if (ch->NumberPrefix)
    std::snprintf(built, sizeof built, "%d-%.128s", ch->SavedTotal + 1, ch->AttachName);
  else
    CopyText(built, ch->AttachName, kPathRoom);
  CopyText(name, built, kPathRoom);
  for (char* p = name; *p; ++p)
    if (UnsafeInFileName(static_cast<unsigned char>(*p))) *p = '_';
}

// The attachment would be the saved-message file itself, which is being written.
bool IsMessageFile(const ZmxChannel* ch, const char* path) {
  struct stat file, message;
  return ch->MsgFileHandle >= 0 && stat(path, &file) == 0 && fstat(ch->MsgFileHandle, &message) == 0 &&
         file.st_dev == message.st_dev && file.st_ino == message.st_ino;
}

// Creates (or empties) a regular file; a link, a pipe or a device of that
// name in the folder is refused rather than followed or written.
int OpenAttachment(const char* path) { return OpenFileForWriting(path, 0644); }

void CloseAttachmentFile(ZmxChannel* ch) {
  if (!AttachmentOpen(ch)) return;
  LogFormat(ch, "Closing file %d\r\n", ch->FileHandle);
  CloseFile(&ch->FileHandle);
}

// Opens the file of the current part in the attachment folder. A path that
// does not fit is refused rather than cut to another name.
bool CreateAttachmentFile(ZmxChannel* ch) {
  LogFormat(ch, "[AttachDir = '%s']\r\n", ch->AttachDir);
  LogFormat(ch, "[Filename = '%s']\r\n", ch->AttachName);
  char name[kPathRoom + 1];
  BuildAttachmentName(ch, name);
  char path[2 * kPathRoom + 2];
  int len = JoinPath(path, int(sizeof path), ch->AttachDir, name);
  CopyText(ch->AttachPath, path, kPathRoom);
  CloseAttachmentFile(ch);
  LogFormat(ch, "[Creating '%s']\r\n", path);
  if (len <= kPathRoom && !IsMessageFile(ch, path)) ch->FileHandle = OpenAttachment(path);
  if (AttachmentOpen(ch)) return true;
  LogFormat(ch, "[Cannot open '%s']\r\n", path);
  return false;
}

// Only a base64 part without a name is saved, and only when asked for.
void SaveUnnamedPart(ZmxChannel* ch) {
  if (ch->PartEncoding != kEncodingBase64 || AttachmentOpen(ch) || !ch->SaveUnnamed) return;
  if (!ch->AttachName[0]) CopyText(ch->AttachName, "noname", kPathRoom);
  CreateAttachmentFile(ch);
}

// Appends the saved file's name to the list while the whole list fits.
void AddSavedName(ZmxChannel* ch) {
  const char* name = FileNamePart(ch->AttachPath);
  int used = TextLength(ch->SavedList);
  int sep = used > 0 ? 1 : 0;
  if (used + sep + TextLength(name) + 1 > kSavedListSize) return;
  if (sep) ch->SavedList[used++] = Params().AttachSeparator;
  CopyText(ch->SavedList + used, name, kSavedListSize - 1 - used);
}

// A line that starts with one of the stored boundaries (closing lines included).
bool MatchesBoundary(const ZmxChannel* ch) {
  for (int i = 0; i < kBoundaries; ++i) {
    int len = ch->BoundaryLen[i];
    if (len != 0 && CompareNoCase(ch->ReplyBuf, ch->Boundary[i], len)) return true;
  }
  return false;
}

// After a boundary line come the headers of a new part.
void StartPart(ZmxChannel* ch) {
  ++ch->BoundaryCount;
  ch->MimeState = kMimePartHeaders;
  ch->PartEncoding = kEncodingNone;
  ch->InlineText = 0;
  ch->Rfc822Seen = 0;
  CopyText(ch->AttachName, "incoming.txt", kPathRoom);
  LogText(ch, "[Boundary line found]\r\n");
}

bool IsBoundaryLine(ZmxChannel* ch) {
  if (!MatchesBoundary(ch)) return false;
  StartPart(ch);
  return true;
}

// The last group of a base64 part, its padding left out by the sender, still
// belongs to the part: to its file, and to the message file when the part is
// shown there. The part's end, a boundary or the end of the message, writes it.
int WritePartTail(ZmxChannel* ch) {
  int n = Base64FinishStream(ch->WorkBuf, &ch->PartCarry);
  if (n == 0) return 0;
  if (AttachmentOpen(ch)) WriteToDisk(ch->FileHandle, ch->WorkBuf, n);
  return ch->InlineText ? WriteToMessage(ch, ch->WorkBuf, n) : 0;
}

// Closes the attachment being written and notes it in the saved-message file.
int SaveAttachmentNote(ZmxChannel* ch) {
  if (!AttachmentOpen(ch)) return 0;
  CloseFile(&ch->FileHandle);
  char note[kPathRoom + 32];
  int n = std::snprintf(note, sizeof note, "[Attachment saved to %c%s%c]\r\n", '"', ch->AttachPath, '"');
  int r = Params().NoSavedNote ? 0 : WriteToMessage(ch, note, n);
  LogText(ch, note);
  AddSavedName(ch);
  ++ch->SavedCount;
  ++ch->SavedTotal;
  if (ch->NumberedNames > 0) ++ch->NumberedNames;
  return r;
}

// The boundary parameter's value from position `from` of the line: the text
// between quotes, or else up to ';', a blank or the line end. Returns its length.
int BoundaryValue(const char* line, int from, const char** value) {
  if (TextLength(line) < from) return 0;
  const char* at = FindText(line + from, "Boundary=");
  if (!at) return 0;
  const char* start = at + 9;
  const char* end;
  if (*start == '"') {
    ++start;
    end = FindChar(start, '"');
    if (!end) end = start + std::strcspn(start, "\r\n");
  } else {
    end = start + std::strcspn(start, "; \t\r\n");
  }
  *value = start;
  return int(end - start);
}

bool StoreBoundary(ZmxChannel* ch, int entry, const char* value, int len) {
  if (len <= 0) return false;
  if (len > kBoundaryRoom) len = kBoundaryRoom;
  char* b = ch->Boundary[entry];
  b[0] = b[1] = '-';
  std::memcpy(b + 2, value, size_t(len));
  b[len + 2] = '\0';
  ch->BoundaryLen[entry] = len + 2;
  return true;
}

// The message's own boundary, from its Content-Type header.
bool ParseBoundary(ZmxChannel* ch) {
  if (!StartsWith(ch->ReplyBuf, "Content-Type:")) return false;
  UnfoldParameterLine(ch);
  const char* value = nullptr;
  int len = BoundaryValue(ch->ReplyBuf, 13, &value);
  if (!StoreBoundary(ch, 0, value, len)) return false;
  ch->BoundaryLen[1] = 0;
  ch->MimeState = kMimePreamble;
  CloseFile(&ch->FileHandle);
  LogFormat(ch, "[MIME boundary defined %d (%s)]\r\n", ch->BoundaryLen[0], ch->Boundary[0]);
  return true;
}

// The boundary of a multipart part, kept in the first free of entries 1-3.
bool SaveNestedBoundary(ZmxChannel* ch) {
  static const char kMultipart[] = "Content-Type: Multipart";
  if (!StartsWith(ch->ReplyBuf, kMultipart)) return false;
  int entry = 1;
  while (entry < kBoundaries && ch->BoundaryLen[entry] != 0) ++entry;
  if (entry == kBoundaries) {
    LogText(ch, "[WARNING: Boundary definition not saved!]\r\n");
    return false;
  }
  UnfoldParameterLine(ch);
  const char* value = nullptr;
  int len = BoundaryValue(ch->ReplyBuf, int(sizeof kMultipart) - 1, &value);
  if (!StoreBoundary(ch, entry, value, len)) return false;
  LogFormat(ch, "[alternate MIME boundary #%d defined %d (%s)]\r\n", entry, ch->BoundaryLen[entry],
            ch->Boundary[entry]);
  return true;
}

bool ParseTransferEncoding(ZmxChannel* ch) {
  struct Kind {
    const char* word;
    int encoding;
    const char* note;
  };
  static const Kind kKinds[] = {
      {"base64", kEncodingBase64, "[Encoding is BASE64]\r\n"},
      {"quoted-printable", kEncodingQuoted, "[Encoding is QUOTED]\r\n"},
      {"7bit", kEncoding7Bit, "[Encoding is 7-bit]\r\n"},
  };
  if (!StartsWith(ch->ReplyBuf, "Content-Transfer-Encoding:")) return false;
  for (const Kind& k : kKinds) {
    if (!FindText(ch->ReplyBuf + 26, k.word)) continue;
    ch->PartEncoding = k.encoding;
    LogText(ch, k.note);
    return true;
  }
  return false;
}

// A disposition of "inline" (without parameters) puts the part's text into
// the saved-message file; a named inline part is still saved as a file.
bool ParseDisposition(ZmxChannel* ch) {
  if (!StartsWith(ch->ReplyBuf, "Content-Disposition:")) return false;
  const char* inl = FindText(ch->ReplyBuf + 20, "inline");
  if (inl && inl[6] != ';') {
    ch->InlineText = 1;
    LogText(ch, "[inline]\r\n");
  }
  return true;
}

// A Content-Type or Content-Disposition header that names a file opens it.
void TakePartFile(ZmxChannel* ch) {
  if ((ParseDisposition(ch) || StartsWith(ch->ReplyBuf, "Content-Type:")) && ParsePartFileName(ch))
    CreateAttachmentFile(ch);
}

bool TakeMimeVersion(ZmxChannel* ch) {
  if (!StartsWith(ch->ReplyBuf, "MIME-Version: 1.0")) return false;
  ch->MimeVersionSeen = 1;
  LogText(ch, "[MIME version seen]\r\n");
  return true;
}

// Date, From, Subject and To are the headers the saved-message file shows,
// each with its continuation lines.
bool IsShownHeader(ZmxChannel* ch) {
  if (DecodeFromSubject(ch)) return true;
  if (!StartsWith(ch->ReplyBuf, "Date:") && !StartsWith(ch->ReplyBuf, "To:")) return false;
  KeepContinuations(ch);
  return true;
}

// The blank line after the message headers; it is written, and so is what
// follows it even when headers are omitted.
int EndOfHeaders(ZmxChannel* ch) {
  ch->TopHeadersDone = 1;
  if (!ch->MimeVersionSeen || ch->PartEncoding == kEncodingNone) {
    ch->MimeState = kMimeCopy;
    LogText(ch, ch->MimeVersionSeen ? "[EOH:Not doing MIME]\r\n" : "[EOH:Not doing MIME/2]\r\n");
    return 1;
  }
  ch->MimeState = kMimePartBody;
  LogText(ch, "[EOH:MIME w/o boundary]\r\n");
  SaveUnnamedPart(ch);
  return 1;
}

int MessageHeaderStep(ZmxChannel* ch) {
  if (IsBlankLine(ch->ReplyBuf)) return EndOfHeaders(ch);
  if (TakeMimeVersion(ch)) return 0;
  if (IsShownHeader(ch)) return HeaderResult();
  if (ParseBoundary(ch) || ParseTransferEncoding(ch)) return 0;
  TakePartFile(ch);
  return 0;
}

// Message headers after the Content-Type header, the preamble, and the
// boundary lines of a multipart message.
int PreambleStep(ZmxChannel* ch) {
  if (IsShownHeader(ch)) return HeaderResult();
  if (TakeMimeVersion(ch)) return 0;
  IsBoundaryLine(ch);
  if (!ch->TopHeadersDone && std::strcmp(ch->ReplyBuf, "\r\n") == 0) {
    ch->TopHeadersDone = 1;
    return 1;
  }
  return ch->MimeVersionSeen ? 0 : 1;
}

int PartHeaderStep(ZmxChannel* ch) {
  LogText(ch, "[Looking for encoding]\r\n");
  const char* line = ch->ReplyBuf;
  if (IsBlankLine(line)) {
    if (ch->Rfc822Seen) {
      ch->InlineText = 0;
      ch->Rfc822Seen = 0;
      LogText(ch, "[Ignoring blank line]\r\n");
      return 1;
    }
    ch->MimeState = kMimePartBody;
    if (!ch->InlineText) SaveUnnamedPart(ch);
    return 0;
  }
  if (ParseTransferEncoding(ch) || SaveNestedBoundary(ch)) return 0;
  if (StartsWith(line, "Content-Type: message/rfc822")) {
    ch->InlineText = 1;
    ch->Rfc822Seen = 1;
    return 0;
  }
  if (ch->MarkTextParts && StartsWith(line, "Content-Type: text")) {
    UnfoldParameterLine(ch);
    int r = WriteToMessage(ch, Params().MarkText, TextLength(Params().MarkText));
    return r < 0 ? r : HeaderResult();
  }
  TakePartFile(ch);
  return 0;
}

// A base64 part is one stream: a group may run on into the next line.
int DecodePartLine(ZmxChannel* ch, int n) {
  switch (ch->PartEncoding) {
    case kEncodingBase64: return Base64DecodeStream(ch->ReplyBuf, n, ch->WorkBuf, &ch->PartCarry);
    case kEncodingQuoted: return QpDecodeLine(ch->ReplyBuf, ch->WorkBuf);
    default: std::memcpy(ch->WorkBuf, ch->ReplyBuf, size_t(n)); return n;
  }
}

// A text part without a file is left to the line step, which writes it.
int PartBodyStep(ZmxChannel* ch) {
  if (MatchesBoundary(ch)) {
    int tail = WritePartTail(ch);  // while the settings of this part still hold
    StartPart(ch);
    int note = SaveAttachmentNote(ch);
    return tail < 0 ? tail : note < 0 ? note : 0;
  }
  if (!ch->InlineText && !AttachmentOpen(ch)) return 1;
  int n = TextLength(ch->ReplyBuf);
  ch->AttBytesIn += n;
  int got = DecodePartLine(ch, n);
  if (AttachmentOpen(ch)) WriteToDisk(ch->FileHandle, ch->WorkBuf, got);
  if (ch->InlineText) {
    int r = WriteToMessage(ch, ch->WorkBuf, got);
    if (r < 0) return r;
  }
  return 0;
}

}  // namespace

void ResetDecoder(ZmxChannel* ch) {
  CloseFile(&ch->FileHandle);
  for (int i = 0; i < kBoundaries; ++i) ch->BoundaryLen[i] = 0;
  ch->BoundaryCount = ch->SavedCount = 0;
  ch->PartEncoding = kEncodingNone;
  ch->PartCarry.Count = 0;
  ch->TopHeadersDone = ch->MimeVersionSeen = ch->InlineText = ch->Rfc822Seen = 0;
  ch->SavedList[0] = ch->AttachName[0] = ch->AttachPath[0] = '\0';
  if (ch->MimeState != kMimeRaw) ch->MimeState = kMimeStart;
}

int WriteToDisk(int fd, const char* text, int n) {
  ssize_t written = write(fd, text, size_t(n));
  int error = errno;
  int result = written < 0 ? -1 : int(written);
  int log = GlobalLog();
  if (log < 0) return result;
  char line[96];
  int len = 0;
  if (written < 0) len = std::snprintf(line, sizeof line, "WriteToDisk(%d) error %d\r\n", fd, error);
  len += std::snprintf(line + len, sizeof line - size_t(len), "WriteToDisk(%d,...,%d) %d bytes\r\n", fd, n, result);
  [[maybe_unused]] ssize_t w = write(log, line, size_t(len));
  return result;
}

int MimeHeaderStep(ZmxChannel* ch) {
  switch (ch->MimeState) {
    case kMimeStart:
      ch->MimeState = kMimeHeaders;
      return MessageHeaderStep(ch);
    case kMimeHeaders: return MessageHeaderStep(ch);
    case kMimePreamble: return PreambleStep(ch);
    case kMimePartHeaders: return PartHeaderStep(ch);
    case kMimePartBody: return PartBodyStep(ch);
    default: return 1;
  }
}

int DecodeReceivedLine(ZmxChannel* ch, int n) {
  int write = 1;
  if (ch->MimeState >= kMimeStart) {
    write = MimeHeaderStep(ch);
    if (write < 0) return write;
    if ((Params().OmitHeaders & 1) && !ch->TopHeadersDone) write = 0;
    n = TextLength(ch->ReplyBuf);
  }
  if (!write) return 0;
  ch->MsgBytesIn += n;
  if (ch->PartEncoding == kEncodingQuoted) {
    int m = QpDecodeLine(ch->ReplyBuf, ch->WorkBuf);
    return WriteToMessage(ch, ch->WorkBuf, m);
  }
  return WriteToMessage(ch, ch->ReplyBuf, n);
}

int EndOfMessage(ZmxChannel* ch) {
  int tail = WritePartTail(ch);
  int note = SaveAttachmentNote(ch);
  return tail < 0 ? tail : note;
}

}  // namespace zmx
