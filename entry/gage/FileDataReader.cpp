#include "entry/gage/FileDataReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace gage {
namespace {

// A line too long to be a record is passed over in steps of kScanChunk, at
// most kScanBytes a tick, so that a tick stays short however long it is.
constexpr std::size_t kScanChunk = 64 * 1024;
constexpr std::int64_t kScanBytes = std::int64_t(64) << 20;

std::string ReadBytes(const std::string& path, std::int64_t from, std::int64_t count)
{
    std::string bytes;
    std::ifstream in(path, std::ios::binary);
    if (!in || count <= 0)
        return bytes;
    in.seekg(from);
    bytes.resize(std::size_t(count));
    in.read(bytes.data(), count);
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Whether the file's last byte ends a line: no line of it is being written.
bool EndsWithLineEnd(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0)
        return false;
    const std::string last = ReadBytes(path, std::int64_t(size) - 1, 1);
    return last == "\n" || last == "\r";
}

// The few bytes of a regular file, never through a link and without
// waiting on a FIFO; empty for anything else.
std::string ReadSmallFile(const std::string& path)
{
    constexpr std::size_t kMostBytes = 256;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    std::string bytes(kMostBytes, '\0');
    const ssize_t got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::read(fd, bytes.data(), bytes.size()) : -1;
    ::close(fd);
    bytes.resize(got > 0 ? std::size_t(got) : 0);
    return bytes;
}

// Writes a new file of `bytes`, never through a link; false when any of it
// did not go.
bool WriteSmallFile(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return ::close(fd) == 0 && written;
}

} // namespace

std::optional<FileDataReader::Stamp> FileDataReader::StampOf(const std::string& path)
{
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 || !S_ISREG(st.stx_mode))
        return std::nullopt;
    const auto nanoseconds = [](const statx_timestamp& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return Stamp{std::uint64_t(st.stx_dev_major) << 32 | st.stx_dev_minor, std::uint64_t(st.stx_ino),
                 (st.stx_mask & STATX_BTIME) ? nanoseconds(st.stx_btime) : 0, std::int64_t(st.stx_size),
                 nanoseconds(st.stx_mtime)};
}

void FileDataReader::Reset()
{
    m_Offset = 0;
    m_Stamp.reset();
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

// Deleting when done, the renamed file is read while there is one; else
// FILEDATA.TXT is renamed when it ends with a line end or was taken whole,
// or read where it is. A kept offset belongs to the renamed file before it.
std::string FileDataReader::PathToRead(const std::string& file, const std::string& taking)
{
    if (!m_DeleteWhenDone)
        return file;
    std::error_code error;
    if (std::filesystem::exists(taking, error))
        return taking;
    const std::optional<Stamp> now = StampOf(file);
    const bool takenWhole = now && now->size > 0 && m_Path == file && m_Stamp && m_Stamp->SameFile(*now)
                            && now->size == m_Offset;
    if (!takenWhole && !EndsWithLineEnd(file))
        return file;
    std::filesystem::remove(ProgressPath(), error);
    std::filesystem::rename(file, taking, error);
    return error ? file : taking;
}

// A renamed file met for the first time goes on from the offset an earlier
// run kept for it, when the kept offset is of this very file.
void FileDataReader::ResumeMarked(const Stamp& now)
{
    std::istringstream in(ReadSmallFile(ProgressPath()));
    std::int64_t offset = 0;
    int lines = 0;
    std::uint64_t device = 0, inode = 0;
    std::int64_t born = 0;
    if (!(in >> offset >> lines >> device >> inode >> born) || device != now.device || inode != now.inode
        || born != now.born || offset < 0 || offset > now.size || lines < 0)
        return;
    m_Offset = offset;
    m_LinesTaken = lines;
}

void FileDataReader::MarkTaken() const
{
    if (!ReadingRenamedFile() || !m_Stamp)
        return;
    // Written beside and renamed over, so that a kill leaves the old offset
    // or the new one, never a piece.
    const std::string path = ProgressPath();
    const std::string fresh = path + ".new";
    std::ostringstream text;
    text << m_Offset << ' ' << m_LinesTaken << ' ' << m_Stamp->device << ' ' << m_Stamp->inode << ' '
         << m_Stamp->born << '\n';
    if (!WriteSmallFile(fresh, text.str()))
        return;
    std::error_code error;
    std::filesystem::rename(fresh, path, error);
}

void FileDataReader::BeginTick(const std::string& file, const std::string& taking, bool deleteWhenDone)
{
    m_Data.clear();
    m_Pos = 0;
    m_ReadToEnd = false;
    m_DeleteWhenDone = deleteWhenDone;
    m_Taking = taking;
    const std::string path = PathToRead(file, taking);
    const std::optional<Stamp> stamp = StampOf(path);
    // The file just renamed keeps what was taken of it.
    if (path != m_Path && !(stamp && m_Stamp && m_Stamp->SameFile(*stamp)))
        Reset();
    m_Path = path;
    if (!stamp) {
        Reset();
        return;
    }
    if (m_Stamp && (!m_Stamp->SameFile(*stamp) || stamp->size < m_Offset))
        Reset();
    if (!m_Stamp && ReadingRenamedFile())
        ResumeMarked(*stamp);
    m_StillTicks = m_Stamp == stamp ? m_StillTicks + 1 : 0;
    m_Stamp = stamp;
    ReadPiece();
}

void FileDataReader::ReadPiece()
{
    const std::int64_t left = m_Stamp->size - m_Offset;
    m_Data = ReadBytes(m_Path, m_Offset, std::min(left, std::int64_t(kPieceBytes)));
    m_Pos = 0;
    m_ReadToEnd = std::int64_t(m_Data.size()) == left;
}

void FileDataReader::Consume(std::size_t bytes)
{
    m_Pos += bytes;
    m_Offset += std::int64_t(bytes);
}

// Passes over the rest of a line too long to be a record, on past this
// tick's piece; true once its end is passed, with the piece after it read.
bool FileDataReader::PassOver()
{
    if (const std::size_t end = m_Data.find_first_of("\r\n", m_Pos); end != std::string::npos) {
        m_AfterCr = m_Data[end] == '\r';
        Consume(end + 1 - m_Pos);
        m_PassingOver = false;
        return true;
    }
    Consume(m_Data.size() - m_Pos);
    std::ifstream in(m_Path, std::ios::binary);
    in.seekg(m_Offset);
    std::string chunk(kScanChunk, '\0');
    for (std::int64_t scanned = 0; in && scanned < kScanBytes && m_Offset < m_Stamp->size;) {
        in.read(chunk.data(), std::streamsize(chunk.size()));
        const auto got = std::min<std::int64_t>(in.gcount(), m_Stamp->size - m_Offset);
        if (got <= 0)
            break;
        const auto end = std::find_if(chunk.begin(), chunk.begin() + got, IsLineEnd);
        if (end != chunk.begin() + got) {
            m_AfterCr = *end == '\r';
            m_Offset += (end - chunk.begin()) + 1;
            m_PassingOver = false;
            ReadPiece();
            return true;
        }
        m_Offset += got;
        scanned += got;
    }
    // A renamed file that ends within the line is done once it stands still.
    m_ReadToEnd = m_Offset == m_Stamp->size && m_StillTicks >= kStillTicks;
    return false;
}

// Every line of the renamed file is taken: it goes, and its kept offset
// with it.
void FileDataReader::Finish()
{
    if (!ReadingRenamedFile() || m_Pos < m_Data.size() || !m_ReadToEnd || !m_Stamp)
        return;
    std::error_code error;
    if (!std::filesystem::remove(m_Path, error))
        return;
    std::filesystem::remove(ProgressPath(), error);
    Reset();
}

std::optional<std::string> FileDataReader::NextLine()
{
    while (m_Stamp) {
        if (m_PassingOver && !PassOver())
            break;
        if (m_Pos >= m_Data.size())
            break;
        if (std::exchange(m_AfterCr, false) && m_Data[m_Pos] == '\n') {
            Consume(1);
            continue;
        }
        const std::size_t end = m_Data.find_first_of("\r\n", m_Pos);
        std::string line;
        if (end != std::string::npos) {
            line = m_Data.substr(m_Pos, end - m_Pos);
            m_AfterCr = m_Data[end] == '\r';
            Consume(end + 1 - m_Pos);
        } else if (m_Pos == 0 && m_Data.size() == kPieceBytes) {
            m_PassingOver = true;
            ++m_LinesPassedOver;
            continue;
        } else if (m_ReadToEnd && m_StillTicks >= kStillTicks) {
            line = m_Data.substr(m_Pos);
            Consume(line.size());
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
