#include "entry/gage/FileDataReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utility>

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
    m_AfterCr = false;
    m_PassingOver = false;
    m_Data.clear();
    m_Pos = 0;
}

bool FileDataReader::StillHoldsTakenBytes() const
{
    return ReadBytes(m_Path, m_Offset - std::int64_t(m_Tail.size()), std::int64_t(m_Tail.size())) == m_Tail;
}

// Deleting when done, the renamed file is read while there is one; else
// FILEDATA.TXT is renamed when it ends with a line end, or read where it is.
std::string FileDataReader::PathToRead(const std::string& file, const std::string& taking) const
{
    if (!m_DeleteWhenDone)
        return file;
    std::error_code error;
    if (std::filesystem::exists(taking, error))
        return taking;
    if (!EndsWithLineEnd(file))
        return file;
    std::filesystem::rename(file, taking, error);
    return error ? file : taking;
}

bool FileDataReader::MustStartAgain(const Stamp& now) const
{
    if (!m_Stamp)
        return false;
    const bool rewrittenInPlace = now.modified != m_Stamp->modified && now.size <= m_Stamp->size;
    return !m_Stamp->SameFile(now) || now.size < m_Offset || rewrittenInPlace || !StillHoldsTakenBytes();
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
    if (MustStartAgain(*stamp))
        Reset();
    m_Unchanged = m_Stamp == stamp;
    m_Stamp = stamp;
    const std::int64_t left = stamp->size - m_Offset;
    m_Data = ReadBytes(path, m_Offset, std::min(left, std::int64_t(kPieceBytes)));
    m_ReadToEnd = std::int64_t(m_Data.size()) == left;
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
    if (!ReadingRenamedFile() || m_Pos < m_Data.size() || !m_ReadToEnd || !m_Stamp)
        return;
    std::error_code error;
    if (std::filesystem::remove(m_Path, error))
        Reset();
}

std::optional<std::string> FileDataReader::NextLine()
{
    while (m_Pos < m_Data.size()) {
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
            Consume(m_Data.size());
            break;
        } else if (ReadingRenamedFile() && m_Unchanged && m_ReadToEnd) {
            line = m_Data.substr(m_Pos);
            Consume(line.size());
        } else {
            break;
        }
        if (std::exchange(m_PassingOver, false))
            continue;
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
