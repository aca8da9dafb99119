/*
 * Prepares and checks the texts of an outgoing message: it splits list entries into path and
 * announced name, decides how each file travels, tests that the named files can be read, and turns
 * 8-bit header text into encoded words. CheckMessageFiles runs both lists through
 * ReadAttachmentEntry, which the sending states call again later, so the path tested and the path
 * opened are derived alike. The kind of an attachment follows the channel's settings and, for
 * text, the file's bytes at the time of the call. A failed file test sets the name for the error
 * text and returns -35.
 */
#include "MimeMessage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Encodings.h"
#include "ErrorTable.h"
#include "Frame.h"
#include "TextRoutines.h"
#include "SafeFile.h"

namespace zmx {

namespace {

struct ImageType {
  const char* ext;
  const char* type;
};
const ImageType kImageTypes[] = {
    {".gif", "Image/GIF"}, {".bmp", "Image/BMP"}, {".tif", "Image/TIFF"}, {".jpg", "Image/JPEG"}};

// Bytes that the text line reader would lose or change: NUL, control bytes
// other than tab, form feed and line ends, and a CR without its LF.
bool LooksBinary(const char* path) {
  int fd = OpenFileForReading(path);
  if (fd < 0) return false;
  unsigned char buf[8192];
  bool binary = false;
  // Kept across reads, so a CR as the last byte of one 8192-byte block still pairs with an LF that
  // begins the next. A CR that ends the file has no LF and makes it binary in the return below.
  bool afterCr = false;
  ssize_t n;
  while (!binary && (n = read(fd, buf, sizeof buf)) > 0)
    for (ssize_t i = 0; i < n && !binary; ++i) {
      unsigned char c = buf[i];
      binary = (afterCr && c != '\n') || (c < 32 && c != '\t' && c != '\f' && c != '\r' && c != '\n');
      afterCr = c == '\r';
    }
  close(fd);
  return binary || afterCr;
}

bool Readable(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, R_OK) == 0;
}

// Checks every entry of a list, which is cut at its separators only later.
int CheckList(const ZmxChannel* ch, const char* list) {
  char entry[1024];
  // A null or empty list passes. A separator at the very end adds no entry, but two in a row make
  // an empty one, whose empty path fails the test with -35.
  for (const char* p = list; p && *p;) {
    const char* sep = FindChar(p, Params().AttachSeparator);
    int len = sep ? int(sep - p) : TextLength(p);
    CopyExact(entry, p, len < 1023 ? len : 1023);
    AttachmentEntry e = ReadAttachmentEntry(ch, entry);
    if (!Readable(e.path)) {
      SetOpenErrorName(e.path);
      return -35;
    }
    p = sep ? sep + 1 : p + len;
  }
  return 0;
}

// Encoded words are kept short enough that "Subject: " and one word, or a
// folding blank and one word, stay within a line of 76 characters.
constexpr int kWordRoom = 67;

bool HasEightBitByte(const char* text) {
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) > 0x7F) return true;
  return false;
}

bool IsUtf8Follower(unsigned char c) { return (c & 0xC0) == 0x80; }

int CheckMarkedFile(const char* text) {
  if (!text || text[0] != Params().FileMarker) return 0;
  if (Readable(text + 1)) return 0;
  SetOpenErrorName(text);
  return -35;
}

}  // namespace

void BlankLineBreaks(char* text) {
  for (; text && *text; ++text)
    if (*text == '\r' || *text == '\n') *text = ' ';
}

AttachmentEntry ReadAttachmentEntry(const ZmxChannel* ch, const char* entry) {
  AttachmentEntry e{};
  char sepChar = Params().NameSeparator;
  int pathLen = IndexOfChar(entry, sepChar, TextLength(entry));
  if (pathLen < 0) pathLen = TextLength(entry);
  CopyExact(e.path, entry, pathLen < 1023 ? pathLen : 1023);
  // The name is sought in the whole entry: with '|' as separator, '/tmp/a.pdf|Report.pdf' gives
  // the path '/tmp/a.pdf' and the name 'Report.pdf'. Without a separator the file's own name is
  // announced.
  const char* name = FileNamePart(entry);
  const char* announced = FindChar(name, sepChar);
  CopyText(e.name, announced ? announced + 1 : name, 255);
  for (char* c = e.name; *c; ++c)
    if (*c == '\r' || *c == '\n') *c = ' ';
    else if (*c == '"') *c = '\'';
  e.kind = kAttachBinary;
  int len = TextLength(e.name);
  if (ch->TypeByExt && len > 4)
    for (const auto& image : kImageTypes)
      if (CompareNoCase(e.name + len - 4, image.ext, 4)) {
        e.kind = kAttachImage;
        e.imageType = image.type;
      }
  if (e.kind == kAttachBinary && ch->TextAttachments && !LooksBinary(e.path)) e.kind = kAttachText;
  return e;
}

int CheckMessageFiles(const ZmxChannel* ch) {
  if (int e = CheckMarkedFile(ch->MsgPtr)) return e;
  if (int e = CheckMarkedFile(ch->AltText)) return e;
  if (int e = CheckList(ch, ch->ImageList)) return e;
  return CheckList(ch, ch->AttachList);
}

bool IsUtf8(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    unsigned c = *p;
    int follow = c < 0x80                  ? 0
                 : (c >= 0xC2 && c <= 0xDF) ? 1
                 : (c >= 0xE0 && c <= 0xEF) ? 2
                 : (c >= 0xF0 && c <= 0xF4) ? 3
                                            : -1;
    if (follow < 0) return false;
    for (int i = 1; i <= follow; ++i)
      if (!IsUtf8Follower(p[i])) return false;  // the NUL is no follower
    // Overlong forms, surrogates and codes above U+10FFFF.
    if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F) || (c == 0xF0 && p[1] < 0x90) ||
        (c == 0xF4 && p[1] > 0x8F))
      return false;
    p += 1 + follow;
  }
  return true;
}

int EncodeHeaderText(const char* text, const char* charset, char* out, int size) {
  if (!HasEightBitByte(text)) return CopyBounded(out, text, size);
  bool utf8 = CompareNoCase(charset, "utf-8", 6);
  // Seven characters go to '=?', '?B?' and '?=', the rest to groups of 4 characters for 3 bytes.
  // For utf-8, 67 - 7 - 5 = 55 gives 13 groups, so 39 bytes a word; a multiple of 3 keeps padding
  // to words cut short.
  int perWord = (kWordRoom - 7 - TextLength(charset)) / 4 * 3;
  int len = TextLength(text);
  int used = 0;
  for (int pos = 0; pos < len;) {
    int take = len - pos < perWord ? len - pos : perWord;
    // A character of several bytes stays in one word.
    while (utf8 && take > 1 && pos + take < len && IsUtf8Follower(static_cast<unsigned char>(text[pos + take])))
      --take;
    char word[2 * kWordRoom];
    int n = std::snprintf(word, sizeof word, "%s=?%s?B?", used ? "\r\n " : "", charset);
    n += Base64Line(text + pos, word + n, take);
    std::memcpy(word + n, "?=", 2);  // over the line end that Base64Line wrote
    n += 2;
    // Only whole words are written, and one byte stays free for the NUL; a word that does not fit
    // ends the text there.
    if (used + n >= size) break;
    std::memcpy(out + used, word, size_t(n));
    used += n;
    pos += take;
  }
  if (size > 0) out[used] = '\0';
  return used;
}

bool ValidHeaderLines(const char* text) {
  for (const char* line = text; line && *line;) {
    int len = 0;
    while (line[len] && line[len] != '\r' && line[len] != '\n') ++len;
    bool continuation = line[0] == ' ' || line[0] == '\t';
    int colon = IndexOfChar(line, ':', len);
    if (!continuation) {
      // A missing colon gives a negative index and a leading one 0; both mean there is no header
      // name.
      if (colon < 1) return false;
      for (int i = 0; i < colon; ++i)
        if (line[i] <= ' ' || line[i] > '~') return false;
    }
    line += len;
    if (*line == '\r') ++line;
    if (*line == '\n') ++line;
    if (*line == '\r' || *line == '\n') return false;  // an empty line would end the header
  }
  return true;
}

}  // namespace zmx
