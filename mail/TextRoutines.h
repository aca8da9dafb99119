// The library's own small text routines: bounded copies, appending, searching
// and comparing without regard to ASCII case. Several export results (lengths,
// where a copy stops, what a search finds) follow from their exact rules.
#pragma once

namespace zmx {

// Copies until the NUL or n characters; a NUL always follows (dst needs n+1
// bytes). Returns the characters copied; 0 when a pointer is NULL.
int CopyText(char* dst, const char* src, int n);
// Copies at most size-1 characters and terminates within size bytes; a size
// below 1 writes nothing. Returns the characters copied.
int CopyBounded(char* dst, const char* src, int size);
// Copies exactly n bytes and puts a NUL at dst[n].
void CopyExact(char* dst, const char* src, int n);
int TextLength(const char* text);
// Appends src behind the text in dst; dst holds n bytes in all from the start
// of the appended part (NUL included) and is always terminated within them.
void AppendText(char* dst, const char* src, int n);
char* FindChar(const char* text, int c);
int IndexOfChar(const char* text, int c, int n);
// 1 when both texts end together or n positions match, 'a'-'z' as 'A'-'Z'.
int CompareNoCase(const char* a, const char* b, int n);
char* FindText(const char* text, const char* search);
int HexValue(const char* text, int n);
bool IsHexDigit(char c);
// The file-name part after the last '\\', '/' or ':' (not the first character).
const char* FileNamePart(const char* path);
// The folder, a '/' unless it ends with one, and the name, cut to fit in size
// bytes; an empty folder is the current one, giving the name alone. Returns
// the length of the whole path.
int JoinPath(char* dst, int size, const char* folder, const char* name);

}  // namespace zmx
