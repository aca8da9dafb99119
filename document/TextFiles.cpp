#include "document/TextFiles.h"

#include "document/SharedFileLock.h"
#include "platform/os/FileCause.h"
#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"
#include "platform/text/LineText.h"
#include "platform/ui/Prompt.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

namespace {

using platform::AfxMessageBox;

const QString kCrLf = QStringLiteral("\r\n");
constexpr qsizetype kMaxChars = 15000;
// The longest UTF-8 form of kMaxChars characters.
constexpr std::size_t kMaxReadBytes = 4 * kMaxChars;
// The bound of a file read whole to be written back (a station file, the
// station log): far beyond what any station writes, so a file over it is no
// station's, and it is refused rather than filling memory.
constexpr std::size_t kMaxWholeBytes = kMaxTextBytes;
constexpr int kMaxDriveEntries = 9;
constexpr qint64 kWarnPosition = 64000;
constexpr qsizetype kWarnRecordLength = 500;

// The white space of the C library's isspace in the C locale.
bool IsWhite(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString TrimRight(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && IsWhite(s[end - 1]))
        --end;
    return s.left(end);
}

QString Trim(const QString& s)
{
    qsizetype start = 0;
    while (start < s.size() && IsWhite(s[start]))
        ++start;
    return TrimRight(s.mid(start));
}

QString Resolved(const QString& path)
{
    return QString::fromStdString(platform::ResolvePath(path.toStdString()));
}

bool FolderExists(const QString& resolved)
{
    return QFileInfo(QFileInfo(resolved).absolutePath()).isDir();
}

// A file beyond the bound of its read, told as such and not as a full disk.
FileFailure TooLarge() { return {kCauseGeneric, QStringLiteral("File Too Large.")}; }

// A read tells only its cause, so its words follow from the cause alone.
QString ReadCauseWords(int cause)
{
    switch (cause) {
    case kCauseFileNotFound: return QStringLiteral("File Not Found.");
    case kCauseBadPath: return QStringLiteral("Invalid Path.");
    case kCauseAccessDenied: return QStringLiteral("Write Protected.");
    }
    return {};
}

QString OpenFailureText(const QString& path, const FileFailure& failure, bool writing)
{
    return QStringLiteral("The file, %1, could not be opened for %2, error code #%3.")
               .arg(path, writing ? QStringLiteral("writing") : QStringLiteral("reading"),
                    QString::number(failure.cause))
        + (failure.words.isEmpty() ? QString() : "\n\n " + failure.words);
}

void ReportOpenFailure(const QString& path, const FileFailure& failure, bool writing)
{
    SharedFileLock::TellWhenFree([text = OpenFailureText(path, failure, writing), writing] {
        platform::MessageBox(text,
                             writing ? QStringLiteral("General Purpose File Write Info")
                                     : QStringLiteral("General Purpose File Read Info"),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
    });
}

// Lines ended by a lone LF (files made on this platform) count as CR LF lines.
QString NormaliseLineEnds(QString text)
{
    return text.replace(kCrLf, QStringLiteral("\n")).replace(u'\n', kCrLf);
}

// Cuts text into its non-empty CR LF lines. After a line break the rest loses
// its trailing white space once (so the last line does), and all leading
// white space when it begins with a blank. Returns false when more than
// maxLines lines (maxLines >= 0) were found; lines then holds the first ones.
bool SplitLines(QString text, qsizetype maxLines, QStringList& lines)
{
    if (text.isEmpty())
        return true;
    if (!text.endsWith(kCrLf))
        text += kCrLf;
    qsizetype pos = 0;
    bool restTrimmed = false;
    for (qsizetype p; (p = text.indexOf(kCrLf, pos)) >= 0;) {
        if (maxLines >= 0 && lines.size() == maxLines)
            return false;
        if (p > pos)
            lines << text.mid(pos, p - pos);
        pos = p + 2;
        if (!restTrimmed) {
            // Later rests end in the same non-blank text, so once is enough.
            text = TrimRight(text.mid(pos)) + kCrLf;
            pos = 0;
            restTrimmed = true;
        }
        if (pos < text.size() && text[pos] == u' ')
            while (pos < text.size() && IsWhite(text[pos]))
                ++pos;
        if (text.size() - pos == 2 && text.endsWith(kCrLf))
            pos = text.size();
    }
    return true;
}

// Reads at most maxBytes of the regular file; on failure reports (unless
// quiet) and sets status. A file over the bound fails unless cutting is
// allowed; `pCut` tells whether it was cut.
bool ReadBytes(const QString& path, std::size_t maxBytes, bool cut, platform::Links links, bool quiet,
               QByteArray& bytes, int& status, bool* pCut = nullptr)
{
    const QString resolved = Resolved(path);
    const platform::RegularFileRead read = platform::ReadRegularFile(resolved.toStdString(), maxBytes, links);
    if (pCut)
        *pCut = read.error == 0 && !read.whole;
    FileFailure failure;
    if (read.error != 0)
        failure = FileFailureOf(read.error, resolved);
    else if (!read.whole && !cut)
        failure = TooLarge();
    if (failure.cause != kCauseNone) {
        status = failure.cause;
        if (!quiet)
            ReportOpenFailure(path, failure, false);
        return false;
    }
    bytes = QByteArray::fromStdString(read.bytes);
    return true;
}

bool ReadLines(const QString& path, qsizetype maxLines, bool quiet, QStringList& lines,
               int* pStatus, bool limited, platform::Links links)
{
    lines.clear();
    int status = kCauseNone;
    QByteArray bytes;
    bool opened = ReadBytes(path, limited ? kMaxReadBytes : kMaxWholeBytes, limited, links, quiet, bytes, status);
    if (opened) {
        QString text = DecodeText(bytes);
        if (limited)
            text.truncate(kMaxChars);
        if (!SplitLines(NormaliseLineEnds(text), maxLines, lines)) {
            status = 1;
            if (!quiet)
                platform::MessageBox(QStringLiteral("The file, %1, exceeded %2 records.")
                                         .arg(path, QString::number(maxLines)),
                                     QStringLiteral("General Purpose File Read Info"),
                                     platform::MB_OK | platform::MB_ICONEXCLAMATION);
        }
    }
    if (pStatus)
        *pStatus = status;
    return opened;
}

// One record (line + CR LF); records that the design's fixed buffer could
// not take are still written whole after the warning.
QByteArray Record(qint64& position, const QString& line)
{
    const QString record = line + kCrLf;
    if (position > kWarnPosition || record.size() > kWarnRecordLength)
        AfxMessageBox(QStringLiteral("WARNING! Record Length is %1 bytes and file position = %2 \n\n Contact QDZ.")
                          .arg(record.size())
                          .arg(position));
    const QByteArray bytes = record.toUtf8();
    position += bytes.size();
    return bytes;
}

bool WriteWhole(const QString& path, const QString& resolved, const QByteArray& bytes)
{
    int error = 0;
    const platform::Sharing sharing =
        SharedFileLock::HeldFor(path) ? platform::Sharing::Group : platform::Sharing::Private;
    if (ReplaceFileContent(resolved, bytes, &error, sharing) == FileReplacement::Replaced)
        return true;
    ReportOpenFailure(path, FileFailureOf(error, resolved), true);
    return false;
}

// The old bytes as they are, the record after them, written whole: a reader
// sees the file with or without the new line, never a part of it.
bool AppendLine(const QString& path, const QString& resolved, const QString& line, int& written)
{
    const platform::RegularFileRead old =
        platform::ReadRegularFile(resolved.toStdString(), kMaxWholeBytes, platform::Links::Refuse);
    if ((old.error != 0 && old.error != ENOENT) || !old.whole) {
        ReportOpenFailure(path, old.whole ? FileFailureOf(old.error, resolved) : TooLarge(), true);
        return false;
    }
    qint64 position = qint64(old.bytes.size());
    if (!WriteWhole(path, resolved, QByteArray::fromStdString(old.bytes) + Record(position, line)))
        return false;
    written = 1;
    return true;
}

bool ReplaceLines(const QString& path, const QString& resolved, int n, const QStringList& lines,
                  int& written)
{
    QByteArray bytes;
    qint64 position = 0;
    for (int i = 0; i < n; ++i)
        bytes += Record(position, lines.value(i));
    if (!WriteWhole(path, resolved, bytes))
        return false;
    written = n;
    return true;
}

struct DriveEntry {
    QString prefix;
    QString replacement;
};

// "PREFIX=REPLACEMENT" with a prefix longer than two characters, otherwise
// the two-character prefix, one separator character and the replacement.
DriveEntry ParseDriveEntry(const QString& entry)
{
    const qsizetype eq = entry.indexOf(u'=');
    if (eq > 2)
        return {entry.left(eq), entry.mid(eq + 1)};
    if (entry.size() < 3)
        return {};
    return {entry.left(2), entry.mid(3)};
}

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// A longer prefix must end at a folder boundary: /MNT/F does not match /MNT/FOO.
bool PrefixMatches(const QString& upperPath, const QString& prefix)
{
    if (prefix.isEmpty() || !upperPath.startsWith(prefix))
        return false;
    return prefix.size() <= 2 || upperPath.size() == prefix.size() || IsSeparator(prefix.back())
        || IsSeparator(upperPath[prefix.size()]);
}

} // namespace

FileFailure FileFailureOf(int error, const QString& resolved)
{
    switch (error) {
    case ENOENT:
        return FolderExists(resolved) ? FileFailure{kCauseFileNotFound, QStringLiteral("File Not Found.")}
                                      : FileFailure{kCauseBadPath, QStringLiteral("Invalid Path.")};
    case ENOTDIR: case ENAMETOOLONG:
        return {kCauseBadPath, QStringLiteral("Invalid Path.")};
    case EACCES: case EPERM: case EROFS: case EISDIR:
        return {kCauseAccessDenied, QStringLiteral("Write Protected.")};
    case ELOOP:
        return {kCauseAccessDenied, QStringLiteral("Symbolic Link.")};
    case ENOSPC: case EDQUOT: case EFBIG:
        return {kCauseDiskFull, QStringLiteral("Disk Full.")};
    case EWOULDBLOCK:
        return {kCauseLockViolation, QStringLiteral("Locking Violation.")};
    }
    return {int(FileCauseFromErrno(error, resolved.toStdString())), QString::fromLocal8Bit(std::strerror(error)) + u'.'};
}

QString DecodeText(QByteArray bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool IsUtf8Text(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    QStringDecoder utf8(QStringConverter::Utf8);
    // The decoder checks only what it is asked to decode.
    [[maybe_unused]] const QString text = utf8.decode(QByteArrayView(bytes).first(nul >= 0 ? nul : bytes.size()));
    return !utf8.hasError();
}

FileReplacement ReplaceFileContent(const QString& resolved, const QByteArray& bytes, int* pError,
                                   platform::Sharing sharing)
{
    const platform::FileReplaceResult result =
        platform::ReplaceRegularFile(resolved.toStdString(), bytes.toStdString(), platform::Sync::Disk, sharing);
    if (pError)
        *pError = result.error;
    switch (result.stage) {
    case platform::ReplaceStage::Done: return FileReplacement::Replaced;
    case platform::ReplaceStage::NotCreated: return FileReplacement::NotOpened;
    case platform::ReplaceStage::NotWritten: break;
    }
    return FileReplacement::NotWritten;
}

bool GP_Text_Read(const QString& path, int maxLines, bool quiet, QStringList& lines, int* pStatus,
                  platform::Links links)
{
    return ReadLines(path, maxLines, quiet, lines, pStatus, true, links);
}

bool ReadTextUpToBound(const QString& path, bool quiet, QString& text, bool& cut, int* pStatus)
{
    int status = kCauseNone;
    QByteArray bytes;
    const bool opened =
        ReadBytes(path, kMaxTextBytes, true, platform::Links::Follow, quiet, bytes, status, &cut);
    text = opened ? DecodeText(bytes) : QString();
    if (pStatus)
        *pStatus = status;
    return opened;
}

bool ReadAllTextLines(const QString& path, bool quiet, QStringList& lines, int* pStatus)
{
    return ReadLines(path, -1, quiet, lines, pStatus, false, platform::Links::Refuse);
}

QString ReadFailureText(const QString& path, int cause)
{
    return OpenFailureText(path, {cause, ReadCauseWords(cause)}, false);
}

void ReportWriteFailure(const QString& path, int error)
{
    ReportOpenFailure(path, FileFailureOf(error, Resolved(path)), true);
}

bool GP_Text_Write(const QString& path, int n, const QStringList& lines, int* pWritten)
{
    int written = 0;
    bool ok = false;
    if (n != kAppendLine && n < 1) {
        AfxMessageBox(QStringLiteral("ERROR!! nmax=0 in GP_Text_Write.\n\n Contact QDZ!"));
    } else {
        const QString resolved = Resolved(path);
        ok = n == kAppendLine ? AppendLine(path, resolved, lines.value(0), written)
                              : ReplaceLines(path, resolved, n, lines, written);
    }
    if (pWritten)
        *pWritten = written;
    return ok;
}

QString QuotedField(const QString& text)
{
    return u'"' + platform::text::OneLine(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString FieldText(const QString& given, QChar delimiter)
{
    const QString text = platform::text::OneLine(given);
    const bool edged = !text.isEmpty() && (IsWhite(text.front()) || IsWhite(text.back()));
    return edged || text.contains(delimiter) || text.startsWith(u'"') ? QuotedField(text) : text;
}

QStringList SplitFields(const QString& line, int maxFields, QChar delimiter)
{
    // One pass over the line, as if it ended with one more delimiter: each
    // field is read once, however long the line.
    const qsizetype size = line.size();
    const auto at = [&](qsizetype i) { return i < size ? line[i] : delimiter; };
    QStringList fields;
    qsizetype position = 0;
    for (;;) {
        QString field;
        const bool quoted = at(position) == u'"';
        if (quoted) {
            // Within the quotes a doubled quote stands for one.
            qsizetype close = position + 1;
            for (; close <= size; ++close) {
                if (at(close) != u'"')
                    field += at(close);
                else if (close + 1 <= size && at(close + 1) == u'"')
                    field += line[close++];
                else
                    break;
            }
            if (close > size) {
                AfxMessageBox(QStringLiteral("Parse Error: No Matching quote."));
                break;
            }
            position = close + 2; // the quotes, the text and the delimiter after them
        } else {
            if (position == size)
                break;
            qsizetype end = line.indexOf(delimiter, position);
            if (end < 0)
                end = size;
            field = line.mid(position, end - position);
            position = end + 1;
        }
        if (fields.size() >= maxFields)
            break;
        fields << (quoted ? field : Trim(field));
        position = std::min(position, size);
    }
    return fields;
}

QString MapDrivePath(const QString& path, const QString& driveTable)
{
    const QString upperPath = path.toUpper();
    QString out = path;
    qsizetype matched = 0;
    for (const QString& entry : SplitFields(driveTable.toUpper(), kMaxDriveEntries, u',')) {
        const DriveEntry drive = ParseDriveEntry(entry);
        if (PrefixMatches(upperPath, drive.prefix) && drive.prefix.size() >= matched) {
            matched = drive.prefix.size();
            out = drive.replacement + upperPath.mid(matched);
        }
    }
    return out;
}
