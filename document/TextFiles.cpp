#include "document/TextFiles.h"

#include "platform/os/PathResolver.h"
#include "platform/ui/Prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

using platform::AfxMessageBox;

const QString kCrLf = QStringLiteral("\r\n");
constexpr qsizetype kMaxChars = 15000;
// The longest UTF-8 form of kMaxChars characters.
constexpr qint64 kMaxReadBytes = 4 * kMaxChars;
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

int ReadFailureCause(const QString& resolved)
{
    if (!QFileInfo::exists(resolved))
        return FolderExists(resolved) ? kCauseFileNotFound : kCauseBadPath;
    return kCauseAccessDenied;
}

int WriteFailureCause(const QString& resolved)
{
    return FolderExists(resolved) ? kCauseAccessDenied : kCauseBadPath;
}

QString CauseText(int cause)
{
    switch (cause) {
    case kCauseFileNotFound: return QStringLiteral("\n\n File Not Found.");
    case kCauseBadPath: return QStringLiteral("\n\n Invalid Path.");
    case kCauseAccessDenied: return QStringLiteral("\n\n Write Protected.");
    }
    return {};
}

void ReportOpenFailure(const QString& path, int cause, bool writing)
{
    const QString text = QStringLiteral("The file, %1, could not be opened for %2, error code #%3.")
                             .arg(path, writing ? QStringLiteral("writing") : QStringLiteral("reading"),
                                  QString::number(cause))
        + CauseText(cause);
    platform::MessageBox(text,
                         writing ? QStringLiteral("General Purpose File Write Info")
                                 : QStringLiteral("General Purpose File Read Info"),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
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

// Opens and reads the file; on failure reports (unless quiet) and sets status.
bool ReadBytes(const QString& path, qint64 maxBytes, bool quiet, QByteArray& bytes, int& status)
{
    const QString resolved = Resolved(path);
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly)) {
        status = ReadFailureCause(resolved);
        if (!quiet)
            ReportOpenFailure(path, status, false);
        return false;
    }
    bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    return true;
}

bool ReadLines(const QString& path, qsizetype maxLines, bool quiet, QStringList& lines,
               int* pStatus, bool limited)
{
    lines.clear();
    int status = kCauseNone;
    QByteArray bytes;
    bool opened = ReadBytes(path, limited ? kMaxReadBytes : -1, quiet, bytes, status);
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

bool AppendLine(const QString& path, const QString& resolved, const QString& line, int& written)
{
    QFile file(resolved);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        ReportOpenFailure(path, WriteFailureCause(resolved), true);
        return false;
    }
    qint64 position = file.size();
    const QByteArray bytes = Record(position, line);
    if (file.write(bytes) == bytes.size())
        written = 1;
    return true;
}

// Stations reading the file see the old or the new content, never a part.
bool ReplaceLines(const QString& path, const QString& resolved, int n, const QStringList& lines,
                  int& written)
{
    QByteArray bytes;
    qint64 position = 0;
    for (int i = 0; i < n; ++i)
        bytes += Record(position, lines.value(i));
    if (ReplaceFileContent(resolved, bytes) != FileReplacement::Replaced) {
        ReportOpenFailure(path, WriteFailureCause(resolved), true);
        return false;
    }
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

FileReplacement ReplaceFileContent(const QString& resolved, const QByteArray& bytes)
{
    QSaveFile file(resolved);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return FileReplacement::NotOpened;
    // commit() does not notice a failure of the last flush: flushed first, a
    // file that is not written whole is dropped when `file` goes.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return FileReplacement::NotWritten;
    return FileReplacement::Replaced;
}

bool GP_Text_Read(const QString& path, int maxLines, bool quiet, QStringList& lines, int* pStatus)
{
    return ReadLines(path, maxLines, quiet, lines, pStatus, true);
}

bool ReadAllTextLines(const QString& path, bool quiet, QStringList& lines, int* pStatus)
{
    return ReadLines(path, -1, quiet, lines, pStatus, false);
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
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString FieldText(const QString& text, QChar delimiter)
{
    const bool edged = !text.isEmpty() && (IsWhite(text.front()) || IsWhite(text.back()));
    return edged || text.contains(delimiter) || text.startsWith(u'"') ? QuotedField(text) : text;
}

QStringList SplitFields(const QString& line, int maxFields, QChar delimiter)
{
    QStringList fields;
    qsizetype position = 0;
    for (;;) {
        const QString rest = line.mid(position) + delimiter;
        QString field;
        const bool quoted = rest.startsWith(u'"');
        if (quoted) {
            // Within the quotes a doubled quote stands for one.
            qsizetype close = rest.indexOf(u'"', 1);
            while (close >= 0 && close + 1 < rest.size() && rest[close + 1] == u'"')
                close = rest.indexOf(u'"', close + 2);
            if (close < 0) {
                AfxMessageBox(QStringLiteral("Parse Error: No Matching quote."));
                break;
            }
            field = rest.mid(1, close - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            position += close + 2; // the quotes, the text and the delimiter after them
        } else {
            const qsizetype at = rest.indexOf(delimiter);
            if (at < 0 || rest.size() == 1)
                break;
            field = rest.left(at);
            position += at + 1;
        }
        if (fields.size() >= maxFields)
            break;
        fields << (quoted ? field : Trim(field));
        position = std::min(position, line.size());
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
