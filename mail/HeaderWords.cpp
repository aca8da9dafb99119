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

// Character sets whose words are decoded; their bytes are kept as they are.
const char* const kCharsets[] = {"iso-8859-1", "windows-1252", "big5"};
// The encoded-word forms EncodedWordType looks for, in its order of preference.
struct WordForms {
  const char* q;
  const char* b;
};
const WordForms kForms[] = {
    {"=?iso-8859-1?q?", "=?iso-8859-1?b?"},
    {"=?windows-1252?q?", "=?windows-1252?b?"},
    {"=?big5?q?", "=?big5?b?"},
};

constexpr int kAttachNameRoom = 128;
constexpr int kCharsetRoom = 64;
constexpr int kPeekRoom = 255;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineSpace(char c) { return IsBlank(c) || c == '\r' || c == '\n'; }

// The next received line continues the header when it starts with a blank
// or a tab and holds more than blanks (RFC 5322 section 2.2.3); the blank line
// ending the headers never does. The line is awaited whole within the reply
// wait and left in place for the line reader, so that how the network cut the
// lines changes nothing.
bool ContinuationFollows(ZmxChannel* ch) {
  char next[kPeekRoom];
  int n = TarnPeekLine(ch->Slot, next, kPeekRoom, Params().ReplyWait);
  if (n < 1 || !IsBlank(next[0])) return false;
  for (int i = 1; i < n; ++i)
    if (!IsLineSpace(next[i])) return true;
  return false;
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

// One encoded word "=?charset?Q|B?text?=" at `at`.
struct EncodedWord {
  bool known;      // a character set the library decodes
  char letter;     // 'Q' or 'B'
  const char* text;
  int textLen;
  const char* after;  // just behind the closing "?="
};

bool IsTokenChar(unsigned char c) { return c > ' ' && c < 127 && c != '?'; }

bool KnownCharset(const char* name, int len) {
  // A language may follow the name behind '*' (RFC 2231).
  for (int i = 0; i < len; ++i)
    if (name[i] == '*') len = i;
  for (const char* known : kCharsets)
    if (TextLength(known) == len && CompareNoCase(name, known, len)) return true;
  return false;
}

bool ParseWord(const char* at, EncodedWord* w) {
  if (at[0] != '=' || at[1] != '?') return false;
  const char* charset = at + 2;
  int len = 0;
  while (IsTokenChar(static_cast<unsigned char>(charset[len])) && len <= kCharsetRoom) ++len;
  if (len == 0 || len > kCharsetRoom || charset[len] != '?') return false;
  char letter = char(charset[len + 1] & ~0x20);
  if ((letter != 'Q' && letter != 'B') || charset[len + 2] != '?') return false;
  const char* text = charset + len + 3;
  const char* end = text;
  while (IsTokenChar(static_cast<unsigned char>(*end))) ++end;
  if (end[0] != '?' || end[1] != '=') return false;
  *w = {KnownCharset(charset, len), letter, text, int(end - text), end + 2};
  return true;
}

// The bytes of a word's text; never more than the text has characters.
int DecodeWordText(const EncodedWord& w, char* out) {
  if (w.letter == 'B') {
    Base64Carry carry{};
    int n = Base64DecodeStream(w.text, w.textLen, out, &carry);
    return n + Base64FinishStream(out + n, &carry);
  }
  int n = 0;
  for (int i = 0; i < w.textLen; ++i) {
    char c = w.text[i];
    if (c == '_') {
      out[n++] = ' ';  // the q form writes a blank as an underscore
    } else if (c == '=' && i + 2 < w.textLen && IsHexDigit(w.text[i + 1]) && IsHexDigit(w.text[i + 2])) {
      out[n++] = char(HexValue(w.text + i + 1, 2));
      i += 2;
    } else {
      out[n++] = c;
    }
  }
  return n;
}

// Where a decodable word starts after only white space from `from`, or NULL.
const char* NextAdjacentWord(const char* from) {
  while (IsLineSpace(*from)) ++from;
  EncodedWord w;
  return ParseWord(from, &w) && w.known ? from : nullptr;
}

// Ends the line in CR LF without trailing blanks, then joins it with its
// continuation, which replaces the CR LF and loses its leading blanks and tabs.
bool JoinFolded(ZmxChannel* ch) {
  char* line = ch->ReplyBuf;
  int k = TextLength(line);
  while (k > 2 && IsLineSpace(line[k - 1])) --k;
  if (k < 3 || k > kBufSize - 3) return false;
  line[k] = '\r';
  line[k + 1] = '\n';
  line[k + 2] = '\0';
  if (!ContinuationFollows(ch)) return false;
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
  for (const WordForms& f : kForms) {
    if (FindText(text, f.q)) return 1;
    if (FindText(text, f.b)) return 2;
  }
  return 0;
}

int DecodeWords(const char* in, char* out) {
  int n = 0;
  const char* p = in;
  while (*p) {
    EncodedWord w;
    if (!ParseWord(p, &w) || !w.known) {
      out[n++] = *p++;
      continue;
    }
    n += DecodeWordText(w, out + n);
    p = w.after;
    // White space between two encoded words only separates them.
    if (const char* next = NextAdjacentWord(p)) p = next;
  }
  out[n] = '\0';
  return n;
}

void DecodeEncodedWords(ZmxChannel* ch) {
  char* line = ch->ReplyBuf;
  if (TextLength(line) < 4) return;
  int n = DecodeWords(line + 4, ch->WorkBuf);
  std::memcpy(line + 4, ch->WorkBuf, size_t(n) + 1);
}

bool DecodeFromSubject(ZmxChannel* ch) {
  char* line = ch->ReplyBuf;
  if (!CompareNoCase(line, "Subject:", 8) && !CompareNoCase(line, "From:", 5)) return false;
  LogText(ch, "[From/Subject]\n");
  if (EncodedWordType(line) != 0) LogText(ch, "[8859/1252]\r\n");
  // Every folded continuation belongs to the header and may hold words too.
  KeepContinuations(ch);
  DecodeEncodedWords(ch);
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

void KeepContinuations(ZmxChannel* ch) {
  while (ContinuationFollows(ch) && JoinContinuation(ch)) {
  }
}

void UnfoldParameterLine(ZmxChannel* ch) {
  while (JoinFolded(ch)) {
  }
}

bool ParsePartFileName(ZmxChannel* ch) {
  UnfoldParameterLine(ch);
  char* line = ch->ReplyBuf;
  if (TextLength(line) < 13) return false;
  if (EncodedWordType(line + 13) != 0) {
    LogText(ch, "[iso-8859]\r\n");
    LogFormat(ch, "[r:%s]\r\n", line);
  }
  const char* end = nullptr;
  const char* value = NameValue(line + 13, &end);
  if (!value) return false;
  char raw[kBufSize];
  CopyExact(raw, value, int(end - value));
  char decoded[kBufSize];
  DecodeWords(raw, decoded);
  // Folders go after decoding, so that an encoded path cannot lead the
  // attachment out of its directory.
  const char* name = FileNamePart(decoded);
  if (*name == '\\' || *name == '/' || *name == ':') ++name;  // a lone leading separator
  if (!UsableFileName(name)) return false;
  CopyText(ch->AttachName, name, kAttachNameRoom);
  LogFormat(ch, "[Filename='%s']\r\n", ch->AttachName);
  return true;
}

}  // namespace zmx
