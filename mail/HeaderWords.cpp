#include "HeaderWords.h"

#include <climits>
#include <cstring>

#include "Encodings.h"
#include "Frame.h"
#include "LineDecoders.h"
#include "Tarn.h"
#include "TextRoutines.h"

namespace zmx {

namespace {

struct Charset {
  const char* prefix;
  const char* qForm;
  const char* bForm;
  int removed;  // the prefix with its encoding letter and '?'
};

const Charset kCharsets[] = {
    {"=?iso-8859-1?", "=?iso-8859-1?q?", "=?iso-8859-1?b?", 15},
    {"=?windows-1252?", "=?windows-1252?q?", "=?windows-1252?b?", 17},
    {"=?big5?", "=?big5?q?", "=?big5?b?", 9},
};

constexpr int kWordsPerLine = 3;
constexpr int kAttachNameRoom = 128;
constexpr int kPeekBytes = 5;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineSpace(char c) { return IsBlank(c) || c == '\r' || c == '\n'; }

// The next received bytes, left in place for the line reader; 0 without any.
int PeekAhead(ZmxChannel* ch, char* ahead) {
  int n = TarnPeek(ch->Slot, ahead, kPeekBytes);
  return n > 0 ? n : 0;
}

// A folded continuation waits: a blank or tab, then more than that byte.
bool ContinuationWaiting(ZmxChannel* ch) {
  char ahead[kPeekBytes + 1];
  int n = PeekAhead(ch, ahead);
  return n > 1 && IsBlank(ahead[0]) && !IsBlank(ahead[1]);
}

// Reads the next received line into ReplyBuf from position `at` on, never past
// the buffer; false when none came within the waits.
bool ReadLineAt(ZmxChannel* ch, int at) {
  int room = kBufSize - at < kReplyRoom ? kBufSize - at : kReplyRoom;
  if (room < 2) return false;
  long long next = 4LL * Params().ReplyWait;
  int n = TarnRecvLines(ch->Slot, ch->ReplyBuf + at, room, Params().ReplyWait,
                        next > INT_MAX ? INT_MAX : int(next));
  return n > 0;
}

// The first decoded character set's prefix in `text`, tried in the table's order.
char* FindPrefix(char* text, const Charset** found) {
  for (const Charset& cs : kCharsets) {
    if (char* at = FindText(text, cs.prefix)) {
      *found = &cs;
      return at;
    }
  }
  return nullptr;
}

// Replaces the b-encoded word at `word` (its text up to `end`, the "?=") by
// its decoded bytes and the text after it, then blanks up to the length the
// line had. Returns where the text after the word now starts.
char* DecodeBase64Word(ZmxChannel* ch, char* word, char* end) {
  int n = TextLength(word);
  *end = '\0';
  char* out = ch->WorkBuf;
  int got = Base64DecodeLine(word, out, int(end - word));
  const char* rest = end + 2;
  int restLen = n - int(rest - word);
  std::memcpy(out + got, rest, size_t(restLen));
  int total = got + restLen;
  if (restLen > 0 && total >= 2 && out[total - 2] == '\r' && out[total - 1] == '\n') total -= 2;
  // The decoded text is never longer than its base64 text, so it fits in n - 2.
  std::memcpy(word, out, size_t(total));
  std::memset(word + total, ' ', size_t(n - 2 - total));
  word[n - 2] = '\r';
  word[n - 1] = '\n';
  word[n] = '\0';
  return word + got;
}

// Joins the line with the next one when its last character before the line
// end is `c` (any character when c is 0): trailing blanks go, the next line
// replaces the CR LF and loses its leading blanks and tabs.
bool JoinOn(ZmxChannel* ch, char c) {
  char* line = ch->ReplyBuf;
  int k = TextLength(line);
  while (k > 2 && IsLineSpace(line[k - 1])) --k;
  if (k < 3 || k > kBufSize - 3) return false;
  line[k] = '\r';
  line[k + 1] = '\n';
  line[k + 2] = '\0';
  if (c && line[k - 1] != c) return false;
  if (!ReadLineAt(ch, k)) {
    line[k] = '\r';
    line[k + 1] = '\n';
    line[k + 2] = '\0';
    return false;
  }
  int lead = 0;
  while (IsBlank(line[k + lead])) ++lead;
  CutChars(line + k, lead);
  LogFormat(ch, "[Combined line follows]\n%s", line);
  return true;
}

// A line ending in '=' continues an encoded word on the next line; one
// ending in "?=" holds a complete word, and its next line is another header.
bool EndsInOpenWord(const char* line) {
  int k = TextLength(line);
  while (k > 0 && IsLineSpace(line[k - 1])) --k;
  return k >= 2 && line[k - 1] == '=' && line[k - 2] != '?';
}

// The value behind "name=" up to its end, or NULL when it has no end: a
// quoted value (a character may stand before the quote) ends at the next
// quote, any other at the next ';' or else the CR.
const char* NameValue(const char* params, const char** end) {
  const char* name = FindText(params, "name=");
  if (!name) return nullptr;
  const char* value = name + 5;
  const char* quote = value[0] == '"' ? value : (value[0] && value[1] == '"') ? value + 1 : nullptr;
  if (quote) {
    value = quote + 1;
    *end = FindChar(value, '"');
  } else {
    *end = FindChar(value, ';');
    if (!*end) *end = FindChar(value, '\r');
  }
  return *end ? value : nullptr;
}

bool UsableFileName(const char* name) {
  return name[0] && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

}  // namespace

int EncodedWordType(const char* text) {
  for (const Charset& cs : kCharsets) {
    if (FindText(text, cs.qForm)) return 1;
    if (FindText(text, cs.bForm)) return 2;
  }
  return 0;
}

void DecodeEncodedWords(ZmxChannel* ch, bool base64) {
  char* line = ch->ReplyBuf;
  if (TextLength(line) < 4) return;
  char* from = line + 4;
  for (int k = 0; k < kWordsPerLine; ++k) {
    const Charset* cs = nullptr;
    char* word = FindPrefix(from, &cs);
    if (!word) return;
    char letter = word[TextLength(cs->prefix)];
    CutChars(word, cs->removed);
    char* end = FindText(word, "?=");
    if (!end) return;
    bool bForm = letter == 'b' || letter == 'B';
    if (bForm && base64) {
      from = DecodeBase64Word(ch, word, end);
      continue;
    }
    // In the q form an underscore stands for a blank (RFC 2047).
    for (char* p = word; p < end && (letter == 'q' || letter == 'Q'); ++p)
      if (*p == '_') *p = ' ';
    CutChars(end, 2);
    from = end;
  }
}

bool DecodeFromSubject(ZmxChannel* ch) {
  char* line = ch->ReplyBuf;
  if (!CompareNoCase(line, "Subject:", 8) && !CompareNoCase(line, "From:", 5)) return false;
  LogText(ch, "[From/Subject]\n");
  int type = EncodedWordType(line);
  if (type == 0) return true;
  LogText(ch, "[8859/1252]\r\n");
  char ahead[kPeekBytes + 1];
  if (PeekAhead(ch, ahead) > 1 && IsBlank(ahead[0])) JoinContinuation(ch);
  if (type == 1) {
    DecodeEncodedWords(ch, false);
    CopyBounded(ch->WorkBuf, line, kBufSize);
    QpDecodeLine(ch->WorkBuf, line);
  } else {
    DecodeEncodedWords(ch, true);
  }
  return true;
}

bool JoinContinuation(ZmxChannel* ch) {
  char* line = ch->ReplyBuf;
  int len = TextLength(line);
  if (len < 3) return false;
  if (!ReadLineAt(ch, len)) {
    line[len] = '\0';
    return false;
  }
  LogFormat(ch, "[Combined line follows]\n%s", line);
  return true;
}

void UnfoldParameterLine(ZmxChannel* ch) {
  if (JoinOn(ch, ';')) return;
  if (ContinuationWaiting(ch)) JoinOn(ch, '\0');
}

bool ParsePartFileName(ZmxChannel* ch) {
  UnfoldParameterLine(ch);
  char* line = ch->ReplyBuf;
  if (TextLength(line) < 13) return false;
  int type = EncodedWordType(line + 13);
  if (type != 0) {
    LogText(ch, "[iso-8859]\r\n");
    if (EndsInOpenWord(line)) JoinOn(ch, '=');
    LogFormat(ch, "[r:%s]\r\n", line);
    DecodeEncodedWords(ch, false);
    if (TextLength(line) < 13) return false;
  }
  const char* end = nullptr;
  const char* value = NameValue(line + 13, &end);
  if (!value) return false;
  char raw[kBufSize];
  CopyExact(raw, value, int(end - value));
  char decoded[kBufSize];
  const char* name = raw;
  if (type == 1) {
    QpDecodeLine(raw, decoded);
    name = decoded;
  } else if (type == 2) {
    decoded[Base64DecodeLine(raw, decoded, TextLength(raw))] = '\0';
    name = decoded;
  }
  // Folders go after decoding too, so that an encoded path cannot lead the
  // attachment out of its directory.
  name = FileNamePart(name);
  if (*name == '\\' || *name == '/' || *name == ':') ++name;  // a lone leading separator
  if (!UsableFileName(name)) return false;
  CopyText(ch->AttachName, name, kAttachNameRoom);
  LogFormat(ch, "[Filename='%s']\r\n", ch->AttachName);
  return true;
}

}  // namespace zmx
