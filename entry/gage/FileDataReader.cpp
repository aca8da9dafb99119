#include "entry/gage/FileDataReader.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace gage {
namespace {

// Enough of the taken bytes to tell a rewritten file from a grown one.
constexpr std::size_t kTailBytes = 64;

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

} // namespace

std::optional<FileDataReader::Stamp> FileDataReader::StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Stamp{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
                 std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void FileDataReader::Reset()
{
    m_Offset = 0;
    m_Tail.clear();
    m_Stamp.reset();
    m_LinesTaken = 0;
    m_Data.clear();
    m_Pos = 0;
}

bool FileDataReader::StillHoldsTakenBytes() const
{
    return ReadBytes(m_Path, m_Offset - std::int64_t(m_Tail.size()), std::int64_t(m_Tail.size())) == m_Tail;
}

void FileDataReader::BeginTick(const std::string& file, const std::string& taking, bool deleteWhenDone)
{
    m_Data.clear();
    m_Pos = 0;
    m_DeleteWhenDone = deleteWhenDone;
    std::error_code error;
    if (deleteWhenDone && !std::filesystem::exists(taking, error)) {
        // A file that cannot be renamed now is tried again at the next tick.
        std::filesystem::rename(file, taking, error);
        if (error)
            return;
    }
    const std::string path = deleteWhenDone ? taking : file;
    if (path != m_Path) {
        Reset();
        m_Path = path;
    }
    const std::optional<Stamp> stamp = StampOf(path);
    if (!stamp) {
        Reset();
        return;
    }
    if ((m_Stamp && (m_Stamp->device != stamp->device || m_Stamp->inode != stamp->inode))
        || stamp->size < m_Offset || !StillHoldsTakenBytes())
        Reset();
    m_Unchanged = m_Stamp == stamp;
    m_Stamp = stamp;
    m_Data = ReadBytes(path, m_Offset, stamp->size - m_Offset);
}

void FileDataReader::Consume(std::size_t bytes)
{
    m_Tail.append(m_Data, m_Pos, bytes);
    if (m_Tail.size() > kTailBytes)
        m_Tail.erase(0, m_Tail.size() - kTailBytes);
    m_Pos += bytes;
    m_Offset += std::int64_t(bytes);
}

// Every line of the renamed file is taken: it goes.
void FileDataReader::Finish()
{
    if (!m_DeleteWhenDone || m_Pos < m_Data.size() || !m_Stamp)
        return;
    std::error_code error;
    if (std::filesystem::remove(m_Path, error))
        Reset();
}

std::optional<std::string> FileDataReader::NextLine()
{
    while (m_Pos < m_Data.size()) {
        const std::size_t end = m_Data.find('\n', m_Pos);
        if (end == std::string::npos && !m_Unchanged)
            break;
        const std::size_t length = (end == std::string::npos ? m_Data.size() : end) - m_Pos;
        std::string line = m_Data.substr(m_Pos, length);
        Consume(end == std::string::npos ? length : length + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == ' ') {
            std::size_t first = 0;
            while (first < line.size() && IsBlank(line[first]))
                ++first;
            line.erase(0, first);
        }
        if (!line.empty()) {
            ++m_LinesTaken;
            return line;
        }
    }
    Finish();
    return std::nullopt;
}

} // namespace gage
