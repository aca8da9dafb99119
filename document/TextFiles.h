#pragma once
// Whole-file work on the small CR LF text files of the program (station
// files, the station log, SCOPETAB.TXT, InitialPosition.txt ...), the field
// splitter for their comma lines and the drive-prefix translation of paths.
// Every failure is reported in a message box here; nothing throws.
#include "platform/os/RegularFile.h"

#include <QByteArray>
#include <cstddef>
#include <QString>
#include <QStringList>

// Platform file-error causes reported in the "error code #%d" of the boxes.
enum TextFileCause : int {
    kCauseNone = 0,
    kCauseGeneric = 1,
    kCauseFileNotFound = 2,
    kCauseBadPath = 3,
    kCauseAccessDenied = 5,
    kCauseLockViolation = 12,
    kCauseDiskFull = 13,
};

// Text up to the first NUL byte; UTF-8 unless the bytes are not valid UTF-8,
// then Latin-1. A sequence cut at the end of the bytes read is not an error.
QString DecodeText(QByteArray bytes);
// Whether DecodeText takes `bytes` (up to their first NUL) as UTF-8.
bool IsUtf8Text(const QByteArray& bytes);

// The n of GP_Text_Write that appends the first line at the end of the file.
inline constexpr int kAppendLine = -99;

// Reads at most 15,000 characters of the file into its non-empty lines, at
// most maxLines of them. Only a regular file is read (a FIFO or a device under
// the name fails at once with cause 5); with Links::Refuse a symbolic link
// under the name fails the same way, for files of a folder others write. A line that follows a line break and begins with a
// blank loses its leading white space; the last line loses its trailing
// white space. Returns false when the file cannot be opened (status = its
// cause, with a box unless quiet); more than maxLines lines give the first
// maxLines, status 1 and (unless quiet) a box.
bool GP_Text_Read(const QString& path, int maxLines, bool quiet, QStringList& lines,
                  int* pStatus = nullptr, platform::Links links = platform::Links::Follow);

// The bound of a text file read to its end (1 MiB): far above what the
// program writes into any of them.
inline constexpr std::size_t kMaxTextBytes = 1 << 20;

// The file as it is, to its end or to kMaxTextBytes, `cut` telling whether
// the bound cut it; false with status and (unless quiet) the box of
// GP_Text_Read when it cannot be opened.
bool ReadTextUpToBound(const QString& path, bool quiet, QString& text, bool& cut, int* pStatus = nullptr);

// The same line rules over the whole file, with no line limit: the read half
// of a read-modify-write, which must never write back less than the file
// held. A file over 1 MiB fails (cause 1) rather than being cut; a link
// under the name is not followed.
bool ReadAllTextLines(const QString& path, bool quiet, QStringList& lines,
                      int* pStatus = nullptr);

// Writes the first n lines, each ended by CR LF (a caller makes each line of
// its fields with FieldText, QuotedField or platform::text::OneLine, so that
// a field never becomes two lines), as the whole new content of
// the file (entries beyond the list are written as empty lines), replacing
// the file in one rename so that a reader sees the old or the new content.
// n = kAppendLine appends lines[0] at the end instead, creating the file when
// missing, by the same whole replacement. Nothing is written through a link
// or over anything but a regular file: the box names the file and the reason
// (a full disk or the file-size limit "Disk Full", no right to write "Write
// Protected", a link "Symbolic Link", else the system's words). n = 0 (or any other count below 1) is a caller's fault: it is
// reported and the file is left alone. Returns false when nothing could be
// written.
bool GP_Text_Write(const QString& path, int n, const QStringList& lines, int* pWritten = nullptr);

// A failed open or write as the boxes tell it: the cause number and its
// words ("Disk Full.", "Write Protected.", ...), from the system's error.
struct FileFailure {
    int cause = kCauseNone;
    QString words;
};
FileFailure FileFailureOf(int error, const QString& resolved);

enum class FileReplacement { Replaced, NotOpened, NotWritten };

// Writes `bytes` as the whole new content of the file at `resolved` (a path
// already resolved): a new file in the same folder, renamed over the old one
// once all of it is written, so that a reader sees the old or the new
// content and a failed write (a full disk) leaves the old content whole.
// Where the folder takes no new file, nothing is written (the file is never
// written in place), but for a file shared between stations (written under
// its lock), written as platform::Sharing::Group says. A link or anything
// but a regular file under the name is refused. Reports nothing; *pError
// gets the system's error of a failure.
FileReplacement ReplaceFileContent(const QString& resolved, const QByteArray& bytes, int* pError = nullptr,
                                   platform::Sharing sharing = platform::Sharing::Private);

// The reader's box text for a file that could not be read with `cause`.
QString ReadFailureText(const QString& path, int cause);

// The writer's box for `path` that could not be written with the system's
// `error`, as GP_Text_Write shows it.
void ReportWriteFailure(const QString& path, int error);

// Cuts line at delimiter into at most maxFields fields; a field that begins
// with a double quote runs to the next double quote (quotes removed), so it
// may hold the delimiter and keeps its blanks; within it a doubled quote
// stands for one. Every other field is trimmed.
QStringList SplitFields(const QString& line, int maxFields, QChar delimiter = u',');

// The text in double quotes, each of its quotes doubled: a field that
// SplitFields gives back whole, delimiters and quotes included. Every field
// writer here stays on its line: a line break, a NUL or another control
// character but the tab is written as a blank (platform::text::OneLine).
QString QuotedField(const QString& text);

// A field as written to a file that SplitFields reads: QuotedField when the
// text holds the delimiter, begins with a quote, or begins or ends with a
// blank; the text as it is otherwise.
QString FieldText(const QString& text, QChar delimiter = u',');

// Translates the prefix of path through the drive table: up to 9 entries
// separated by ",", each a prefix, a separator and a replacement. The design's
// two-character prefixes ("F:=\\SRV\DATA", any separator) and longer prefixes
// ending at "=" ("/mnt/f=//srv/data") may be mixed; the longest matching
// prefix wins, a later entry over an earlier one of the same length. The
// comparison ignores case and a matched path comes out upper-cased; a path
// that no entry matches comes out exactly as passed in.
QString MapDrivePath(const QString& path, const QString& driveTable);
