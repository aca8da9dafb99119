#include "entry/gage/FileDataReader.h"

#include "entry/gage/GageRecord.h"
#include "platform/os/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace gage {
namespace {

// A line too long to be a record is passed over in steps of kScanChunk, at
// most kScanBytes a tick, so that a tick stays short however long it is.
constexpr std::size_t kScanChunk = 64 * 1024;
constexpr std::int64_t kScanBytes = std::int64_t(64) << 20;
// The mark of taken lines is a few numbers.
constexpr std::size_t kMarkBytes = 256;

// Fills `bytes` (its size: how many are wanted) from `from` on; the bytes
// read are returned, the rest of `bytes` is left as it was.
std::size_t ReadInto(int fd, std::int64_t from, std::string& bytes)
{
    std::size_t got = 0;
    while (fd >= 0 && from >= 0 && got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, off_t(from + std::int64_t(got)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    return got;
}

std::string ReadBytes(int fd, std::int64_t from, std::int64_t count)
{
    std::string bytes(std::size_t(std::max<std::int64_t>(count, 0)), '\0');
    bytes.resize(ReadInto(fd, from, bytes));
    return bytes;
}

int OpenFile(const std::string& path, int& error)
{
    return platform::OpenRegularFile(path, error, platform::Links::Refuse);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// The byte-order mark at the start of a file: its length and what it says.
struct ByteOrderMark {
    std::size_t bytes = 0;
    bool utf16 = false, bigEndian = false;
};

ByteOrderMark MarkOf(std::string_view head)
{
    if (head.substr(0, 2) == "\xFF\xFE")
        return {2, true, false};
    if (head.substr(0, 2) == "\xFE\xFF")
        return {2, true, true};
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        return {3, false, false};
    return {};
}

// Whether the open file's last character ends a line: no line of it is
// being written.
bool EndsWithLineEnd(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0)
        return false;
    const ByteOrderMark mark = MarkOf(ReadBytes(fd, 0, 3));
    if (!mark.utf16) {
        const std::string last = ReadBytes(fd, st.st_size - 1, 1);
        return last == "\n" || last == "\r";
    }
    const std::string last = ReadBytes(fd, st.st_size - 2, 2);
    const char low = mark.bigEndian ? last.back() : last.front();
    const char high = mark.bigEndian ? last.front() : last.back();
    return st.st_size % 2 == 0 && high == 0 && (low == '\n' || low == '\r');
}

// What the mark keeps of the bytes taken (FNV-1a, going on from `hash`):
// of the last ones, so that a file rewritten in place while no run read it
// is told from the one marked, and of all, so that a copy of the file (a
// folder copied, restored or moved) is told as the one marked.
std::uint64_t Fingerprint(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull)
{
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// The folder a file stands in, as the mark names it: a copy of the file
// stands in another folder, a new file made under the name in the same.
std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return {};
    return std::to_string(std::uint64_t(st.st_dev)) + ':' + std::to_string(std::uint64_t(st.st_ino));
}

// Only where every writer goes through this kernel does a lease know them
// all: over a network or a user-space file system a writer elsewhere goes
// unseen, and the lease is granted all the same.
bool LeaseSeesEveryWriter(int fd)
{
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0
           && (static_cast<unsigned long>(fs.f_type) == OVERLAYFS_SUPER_MAGIC
               || platform::LocalFileSystem(static_cast<unsigned long>(fs.f_type)));
}

// The fingerprint of the first `count` bytes of the file, read a chunk at
// a time.
std::uint64_t FingerprintOfStart(int fd, std::int64_t count)
{
    std::uint64_t hash = Fingerprint({});
    std::string buffer(kScanChunk, '\0');
    for (std::int64_t at = 0; at < count;) {
        const std::size_t got = ReadInto(fd, at, buffer);
        if (got == 0)
            break;
        const std::size_t use = std::size_t(std::min<std::int64_t>(std::int64_t(got), count - at));
        hash = Fingerprint(std::string_view(buffer).substr(0, use), hash);
        at += std::int64_t(use);
    }
    return hash;
}

// A read lease is granted only while no descriptor has the file open for
// writing; readers do not count. An open for writing meanwhile waits until
// the lease is given back. The break is announced by a signal: one whose
// default is to be ignored, for the lease is given back at once. Unknown
// where the lease says nothing: a file of another owner (a lease is granted
// to its owner only) or one of a file system it does not see.
Lease TakeLease(int fd)
{
    if (!LeaseSeesEveryWriter(fd))
        return Lease::Unknown;
    ::fcntl(fd, F_SETSIG, SIGURG);
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        return Lease::Taken;
    return errno == EAGAIN || errno == EBUSY ? Lease::Refused : Lease::Unknown;
}

void GiveBackLease(int fd) { ::fcntl(fd, F_SETLEASE, F_UNLCK); }

} // namespace

std::optional<FileDataReader::Stamp> FileDataReader::StampOf(int fd)
{
    struct statx st {};
    if (fd < 0 || ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 || !S_ISREG(st.stx_mode))
        return std::nullopt;
    const auto nanoseconds = [](const statx_timestamp& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return Stamp{std::uint64_t(st.stx_dev_major) << 32 | st.stx_dev_minor, std::uint64_t(st.stx_ino),
                 (st.stx_mask & STATX_BTIME) ? nanoseconds(st.stx_btime) : 0, std::int64_t(st.stx_size),
                 nanoseconds(st.stx_mtime)};
}

std::optional<FileDataReader::Stamp> FileDataReader::StampOfPath(const std::string& path)
{
    int error = 0;
    const platform::FileDescriptor file(OpenFile(path, error));
    return StampOf(file.Get());
}

void FileDataReader::Reset()
{
    m_Offset = 0;
    m_Stamp.reset();
    m_Tail.clear();
    m_Taken = Fingerprint({});
    m_Encoding = Encoding::Bytes;
    m_StillTicks = 0;
    m_LinesTaken = 0;
    m_AfterCr = false;
    m_PassingOver = false;
    m_Data.clear();
    m_Pos = 0;
}

// Where the offset taken of the renamed file is kept: beside it, as
// FILEDATA.TAKEN.
std::string FileDataReader::ProgressPath() const
{
    return std::filesystem::path(m_Taking).replace_extension(".TAKEN").string();
}

// Deleting when done, the renamed file is read while there is one (or
// anything under its name); else FILEDATA.TXT is renamed when it ends with a
// line end or was taken whole, or read where it is. A file the folder keeps
// from being renamed (a sticky folder, a file of another user) stays where
// it is: it is read there, its progress kept in the mark.
std::string FileDataReader::PathToRead(const std::string& file, const std::string& taking)
{
    if (!m_DeleteWhenDone)
        return file;
    if (Exists(taking))
        return taking;
    int error = 0;
    const platform::FileDescriptor current(OpenFile(file, error));
    const std::optional<Stamp> now = StampOf(current.Get());
    if (!now) {
        m_KeptInPlace = false;
        return file;
    }
    const bool takenWhole = now->size > 0 && m_Path == file && m_Stamp && m_Stamp->SameFile(*now)
                            && now->size == m_Offset;
    if (!takenWhole && !EndsWithLineEnd(current.Get()))
        return file;
    if (::rename(file.c_str(), taking.c_str()) == 0) {
        m_KeptInPlace = false;
        return taking;
    }
    if (errno == EPERM || errno == EACCES)
        m_KeptInPlace = true;
    return file;
}

// A renamed file met for the first time goes on from the offset an earlier
// run kept for it, when the kept offset is of this very file.
void FileDataReader::ResumeMarked(const Stamp& now)
{
    std::istringstream in(platform::ReadRegularFile(ProgressPath(), kMarkBytes, platform::Links::Refuse).bytes);
    std::int64_t offset = 0;
    int lines = 0;
    std::uint64_t device = 0, inode = 0, fingerprint = 0, whole = 0;
    std::int64_t born = 0;
    if (!(in >> offset >> lines >> device >> inode >> born) || offset < 0 || offset > now.size || lines < 0)
        return;
    const std::int64_t kept = std::min<std::int64_t>(offset, kTailBytes);
    std::string tail = ReadBytes(m_File.Get(), offset - kept, kept);
    const bool printed = bool(in >> fingerprint);
    if (printed && fingerprint != Fingerprint(tail))
        return;
    // Marks of earlier builds name the file by its inode alone.
    const std::uint64_t taken = FingerprintOfStart(m_File.Get(), offset);
    const bool sameFile = device == now.device && inode == now.inode && born == now.born;
    // Another file with the bytes taken is the marked one copied elsewhere
    // only where the mark was made in another folder; in its own folder it
    // is a new file that begins with the same readings.
    std::string folder;
    const bool copied = printed && in >> whole && whole == taken && !(in >> folder && folder == FolderOf(m_Path));
    if (!sameFile && !copied)
        return;
    m_Offset = offset;
    m_LinesTaken = lines;
    m_Tail = std::move(tail);
    m_Taken = taken;
}

bool FileDataReader::MarkTaken() const
{
    if (!m_DeleteWhenDone || !m_Stamp)
        return true;
    // Replaced whole, so that a kill leaves the old offset or the new one,
    // never a piece. Not waited onto the disk: the mark follows the row of
    // a stored subgroup, and the shorter the time between them, the less a
    // kill can repeat. Every station of the folder's group may write it,
    // in place where the folder refuses the replacement (a sticky folder).
    std::ostringstream text;
    text << m_Offset << ' ' << m_LinesTaken << ' ' << m_Stamp->device << ' ' << m_Stamp->inode << ' '
         << m_Stamp->born << ' ' << Fingerprint(m_Tail) << ' ' << m_Taken << ' ' << FolderOf(m_Path) << '\n';
    return platform::ReplaceRegularFile(ProgressPath(), text.str(), platform::Sync::System, platform::Sharing::Group)
               .stage
           == platform::ReplaceStage::Done;
}

// Whether a removed file still kept holds bytes not yet taken.
bool FileDataReader::OrphanHasUntaken() const
{
    const std::optional<Stamp> stamp = StampOf(m_File.Get());
    return (stamp && stamp->size > m_Offset) || (m_Orphan && m_Orphan->OrphanHasUntaken());
}

bool FileDataReader::HasUntaken(const std::string& file, const std::string& taking, bool deleteWhenDone) const
{
    if (m_Orphan && m_Orphan->OrphanHasUntaken())
        return true;
    const std::string path = deleteWhenDone && Exists(taking) ? taking : file;
    const std::optional<Stamp> stamp = StampOfPath(path);
    if (!stamp)
        return false;
    if (m_Stamp && m_Path == path && m_Stamp->SameFile(*stamp))
        return stamp->size > m_Offset;
    return stamp->size > 0;
}

// The bytes before the point reached are no longer the ones taken: a writer
// truncated the file and wrote it again.
bool FileDataReader::RewrittenInPlace() const
{
    return !m_Tail.empty()
           && ReadBytes(m_File.Get(), m_Offset - std::int64_t(m_Tail.size()), std::int64_t(m_Tail.size())) != m_Tail;
}

void FileDataReader::BeginTick(const std::string& file, const std::string& taking, bool deleteWhenDone)
{
    if (m_Orphan && m_Orphan->BeginOrphanTick())
        m_Orphan.reset();
    m_File.Reset();
    m_Data.clear();
    m_Pos = 0;
    m_ReadToEnd = false;
    m_DeleteWhenDone = deleteWhenDone;
    m_Taking = taking;
    m_Named = file;
    const std::string path = PathToRead(file, taking);
    int error = 0;
    m_File.Reset(OpenFile(path, error));
    m_NoFile = m_File.Get() < 0 && error != ENOENT ? std::filesystem::path(path).filename().string() : std::string();
    m_Unreadable = !m_NoFile.empty() && error == EACCES && IsRegularFile(path);
    const std::optional<Stamp> stamp = StampOf(m_File.Get());
    // The file just renamed keeps what was taken of it.
    if (path != m_Path && !(stamp && m_Stamp && m_Stamp->SameFile(*stamp)))
        Reset();
    m_Path = path;
    if (!stamp) {
        Reset();
        return;
    }
    const bool sameFile = m_Stamp && m_Stamp->SameFile(*stamp);
    const bool rewritten = sameFile && (stamp->size < m_Offset || RewrittenInPlace());
    if (m_Stamp && (!sameFile || rewritten))
        Reset();
    // A mark made before a rewrite counts bytes that are gone.
    if (!m_Stamp && m_DeleteWhenDone && !rewritten)
        ResumeMarked(*stamp);
    if (!m_Stamp || !m_Stamp->SameFile(*stamp))
        m_Watch.Follow(m_File.Get());
    m_StillTicks = m_Stamp == stamp ? m_StillTicks + 1 : 0;
    m_Stamp = stamp;
    ReadPiece();
    TakeByteOrderMark();
}

// The file's first bytes say how its characters are written; at its start,
// the mark itself is passed over.
void FileDataReader::TakeByteOrderMark()
{
    const ByteOrderMark mark = MarkOf(ReadBytes(m_File.Get(), 0, 3));
    m_Encoding = !mark.utf16 ? Encoding::Bytes : mark.bigEndian ? Encoding::Utf16Be : Encoding::Utf16Le;
    if (m_Offset == 0 && mark.bytes > 0 && m_Data.size() >= mark.bytes)
        Consume(mark.bytes);
}

void FileDataReader::ReadPiece()
{
    const std::int64_t left = m_Stamp->size - m_Offset;
    m_Data = ReadBytes(m_File.Get(), m_Offset, std::min(left, std::int64_t(kPieceBytes)));
    m_Pos = 0;
    m_ReadToEnd = std::int64_t(m_Data.size()) == left;
}

void FileDataReader::Remember(std::string_view taken)
{
    m_Taken = Fingerprint(taken, m_Taken);
    if (taken.size() >= kTailBytes) {
        m_Tail.assign(taken.substr(taken.size() - kTailBytes));
        return;
    }
    m_Tail.append(taken);
    if (m_Tail.size() > kTailBytes)
        m_Tail.erase(0, m_Tail.size() - kTailBytes);
}

void FileDataReader::Consume(std::size_t bytes)
{
    Remember(std::string_view(m_Data).substr(m_Pos, bytes));
    m_Pos += bytes;
    m_Offset += std::int64_t(bytes);
}

char32_t FileDataReader::UnitAt(std::string_view data, std::size_t at) const
{
    if (m_Encoding == Encoding::Bytes)
        return at < data.size() ? char32_t(static_cast<unsigned char>(data[at])) : 0xFFFF;
    if (at + 1 >= data.size())
        return 0xFFFF;
    const auto first = static_cast<unsigned char>(data[at]);
    const auto second = static_cast<unsigned char>(data[at + 1]);
    return m_Encoding == Encoding::Utf16Le ? char32_t(first | second << 8) : char32_t(first << 8 | second);
}

std::size_t FileDataReader::FindLineEnd(std::string_view data, std::size_t from) const
{
    if (m_Encoding == Encoding::Bytes)
        return data.find_first_of("\r\n", from);
    for (std::size_t at = from; at + 1 < data.size(); at += 2)
        if (const char32_t unit = UnitAt(data, at); unit == U'\r' || unit == U'\n')
            return at;
    return std::string_view::npos;
}

// The characters of a line in UTF-8 (a UTF-16 half without its other half
// becomes U+FFFD).
std::string FileDataReader::Decoded(std::string_view bytes) const
{
    if (m_Encoding == Encoding::Bytes)
        return std::string(bytes);
    Text text;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char32_t c = UnitAt(bytes, at);
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size()) {
            const char32_t low = UnitAt(bytes, at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        text += c;
    }
    return Utf8(text);
}

// Passes over the rest of a line too long to be a record, on past this
// tick's piece; true once its end is passed, with the piece after it read.
bool FileDataReader::PassOver()
{
    if (const std::size_t end = FindLineEnd(m_Data, m_Pos); end != std::string::npos) {
        m_AfterCr = UnitAt(m_Data, end) == U'\r';
        Consume(end + UnitBytes() - m_Pos);
        m_PassingOver = false;
        return true;
    }
    Consume(m_Data.size() - m_Pos);
    std::string buffer(kScanChunk, '\0');
    for (std::int64_t scanned = 0; scanned < kScanBytes && m_Offset < m_Stamp->size;) {
        const std::size_t got = ReadInto(m_File.Get(), m_Offset, buffer);
        const std::string_view chunk =
            std::string_view(buffer).substr(0, std::size_t(std::min<std::int64_t>(got, m_Stamp->size - m_Offset)));
        if (chunk.empty())
            break;
        if (const std::size_t end = FindLineEnd(chunk, 0); end != std::string::npos) {
            m_AfterCr = UnitAt(chunk, end) == U'\r';
            Remember(chunk.substr(0, end + UnitBytes()));
            m_Offset += std::int64_t(end + UnitBytes());
            m_PassingOver = false;
            ReadPiece();
            return true;
        }
        Remember(chunk);
        m_Offset += std::int64_t(chunk.size());
        scanned += std::int64_t(chunk.size());
    }
    // A renamed file that ends within the line is done once it stands still.
    m_ReadToEnd = m_Offset == m_Stamp->size && m_StillTicks >= kStillTicks;
    return false;
}

// Where no lease can say, a writer may still write unless one was seen to
// close the file after its last write, or the file stood still so long that
// no gage program is taken to be within a line.
bool FileDataReader::NoWriterSeen(Lease lease)
{
    if (lease != Lease::Unknown)
        return lease == Lease::Taken;
    return m_Watch.ClosedAfterLastWrite() || m_StillTicks >= kIdleTicks;
}

// No program has the file open for writing: it cannot grow.
bool FileDataReader::CannotGrow()
{
    const Lease lease = TakeLease(m_File.Get());
    if (lease == Lease::Taken)
        GiveBackLease(m_File.Get());
    return NoWriterSeen(lease);
}

// A last line without its end is whole once the file stood still and no
// program that could go on writing it has it open for writing.
bool FileDataReader::LastLineMayBeTaken()
{
    return m_ReadToEnd && m_StillTicks >= kStillTicks && CannotGrow();
}

// Every line of the renamed file is taken: it goes, and its kept offset
// with it, unless a program still has it open for writing or it
// grew meanwhile. The lease held across the check and the removal keeps any
// other open waiting until the file is gone. Without a lease it goes too
// once a newer file waits under the name; a writer that kept it open may
// still write to it after the removal: its descriptor is kept, and what it
// gains is read on.
void FileDataReader::Finish()
{
    if (!ReadingRenamedFile() || m_Pos < m_Data.size() || !m_ReadToEnd || !m_Stamp)
        return;
    const int fd = m_File.Get();
    const Lease lease = TakeLease(fd);
    const bool closed = lease == Lease::Taken || (lease == Lease::Unknown && m_Watch.ClosedAfterLastWrite());
    // A newer file under the name waits for this one to go.
    const bool newerWaits = lease == Lease::Unknown && Exists(m_Named);
    const std::optional<Stamp> now = NoWriterSeen(lease) || newerWaits ? StampOf(fd) : std::nullopt;
    std::error_code error;
    const bool removed = now && now->size == m_Offset && std::filesystem::remove(m_Path, error);
    if (lease == Lease::Taken)
        GiveBackLease(fd);
    if (!removed)
        return;
    std::filesystem::remove(ProgressPath(), error);
    if (!closed)
        KeepAsOrphan();
    m_File.Reset();
    Reset();
}

// The removed file goes on being read through its descriptor, from where
// this reader stands, until a writer is seen to close it or it stands still
// for kIdleTicks once more. Files removed before it are read first.
void FileDataReader::KeepAsOrphan()
{
    auto kept = std::make_unique<FileDataReader>();
    kept->m_Orphan = std::move(m_Orphan);
    m_Orphan = std::move(kept);
    // The oldest beyond kMaxOrphans is let go: its writer long stood still.
    FileDataReader* last = m_Orphan.get();
    for (int depth = 1; last->m_Orphan && depth < kMaxOrphans; ++depth)
        last = last->m_Orphan.get();
    last->m_Orphan.reset();
    FileDataReader& orphan = *m_Orphan;
    orphan.m_File = std::move(m_File);
    orphan.m_Path = m_Path;
    orphan.m_Offset = m_Offset;
    orphan.m_Stamp = m_Stamp;
    orphan.m_Tail = m_Tail;
    orphan.m_Encoding = m_Encoding;
    orphan.m_AfterCr = m_AfterCr;
    orphan.m_PassingOver = m_PassingOver;
    orphan.m_Watch.Follow(orphan.m_File.Get());
}

// A tick of a removed file: true once it is read to its end and nothing
// more is awaited from its writer.
bool FileDataReader::BeginOrphanTick()
{
    if (m_Orphan && m_Orphan->BeginOrphanTick())
        m_Orphan.reset();
    const std::optional<Stamp> stamp = StampOf(m_File.Get());
    if (!stamp)
        return !m_Orphan;
    m_StillTicks = m_Stamp == stamp ? m_StillTicks + 1 : 0;
    m_Stamp = stamp;
    ReadPiece();
    return !m_Orphan && m_Data.empty() && !m_PassingOver && NoWriterSeen(Lease::Unknown);
}

std::optional<std::string> FileDataReader::NextLine()
{
    if (m_Orphan)
        if (std::optional<std::string> line = m_Orphan->NextLine())
            return line;
    while (m_Stamp) {
        if (m_PassingOver && !PassOver())
            break;
        if (m_Pos >= m_Data.size())
            break;
        if (std::exchange(m_AfterCr, false) && UnitAt(m_Data, m_Pos) == U'\n') {
            Consume(UnitBytes());
            continue;
        }
        const std::size_t end = FindLineEnd(m_Data, m_Pos);
        std::string line;
        if (end != std::string::npos) {
            line = Decoded(std::string_view(m_Data).substr(m_Pos, end - m_Pos));
            m_AfterCr = UnitAt(m_Data, end) == U'\r';
            Consume(end + UnitBytes() - m_Pos);
        } else if (m_Pos == 0 && m_Data.size() == kPieceBytes) {
            m_PassingOver = true;
            ++m_LinesPassedOver;
            continue;
        } else if (LastLineMayBeTaken()) {
            line = Decoded(std::string_view(m_Data).substr(m_Pos));
            Consume(m_Data.size() - m_Pos);
        } else {
            break;
        }
        const auto first = std::find_if_not(line.begin(), line.end(), IsBlank);
        line.erase(line.begin(), first);
        if (!line.empty()) {
            ++m_LinesTaken;
            return line;
        }
    }
    Finish();
    return std::nullopt;
}

} // namespace gage
