/*
 * Reads a file as a run of fixed-width fields through one POSIX file descriptor. OpenWithMessage
 * sets the descriptor, ReadField takes the fields in file order by way of ReadBytes, and
 * CutFieldValue trims the wider ones. The file position is the only record of progress, so a field
 * read with the wrong width shifts those after it.
 */
#include "reports/dosfiles/FieldFile.h"

#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr const char* kReadCaption = "File read error...";

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Steps 3 and 4 of a field's value: terminator, quotes and trailing space.
void CutFieldValue(std::string& value)
{
    // A single character stays as it is, so a lone quote or blank is a value.
    if (value.size() <= 1)
        return;
    char terminator = '\r';
    // Inside quotes a carriage return is ordinary text: "AB 1" in quotes followed by padding gives
    // AB 1, the same as AB 1 without quotes before a carriage return.
    if (value.front() == '"') {
        value.erase(0, 1);
        terminator = '"';
    }
    if (std::size_t end = value.find(terminator); end != std::string::npos)
        value.erase(end);
    while (!value.empty() && IsTrailingSpace(value.back()))
        value.pop_back();
}

} // namespace

CFieldFile::CFieldFile(FieldFileMessages& messages) : m_messages(messages) {}

CFieldFile::~CFieldFile() { Close(); }

void CFieldFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Resetting to -1 lets Close run again, as the destructor does, without closing a descriptor
    // number that may since belong to another file.
    m_fd = -1;
}

bool CFieldFile::OpenWithMessage(std::string_view fileName)
{
    Close();
    // Set before the open is tried, because the failure box quotes it.
    m_Path = std::string(fileName);
    const std::string resolved = platform::ResolvePath(fileName);
    int error = 0;
    const int fd = platform::OpenRegularFile(resolved, error);
    if (fd < 0) {
        m_messages.ShowMessage(
            platform::FormatText(" The file '%s' could not be opened.\n\nThe cause was: '%s'.", m_Path.c_str(),
                                 FileExceptionText(FileCauseFromErrno(error, fileName)).c_str()),
            "An error occurred opening the file...");
        return false;
    }
    m_fd = fd;
    return true;
}

void CFieldFile::ShowReadError(int error)
{
    m_messages.ShowMessage(
        platform::FormatText(" An error occured reading the file '%s'.\n\nThe cause was: '%s'.", m_Path.c_str(),
                             FileExceptionText(FileCauseFromErrno(error, m_Path)).c_str()),
        kReadCaption);
}

long long CFieldFile::ReadBytes(std::string& bytes, unsigned count, bool stopAtNul)
{
    // Read in pieces, so that a wide field costs memory only for the bytes
    // the file really holds.
    std::array<char, 4096> buffer;
    // Counts the bytes taken from the file, not those kept in the value, since ReadField compares
    // it with the field's width.
    unsigned long long total = 0;
    bool nulSeen = false;
    while (total < count) {
        const std::size_t want = std::min<unsigned long long>(buffer.size(), count - total);
        const ssize_t got = ::read(m_fd, buffer.data(), want);
        // A signal interrupted the read before any byte arrived, so it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ShowReadError(errno);
            return -1;
        }
        if (got == 0)
            break;
        std::string_view piece(buffer.data(), std::size_t(got));
        // Bytes after the first NUL are still read but dropped, which leaves the position at the
        // next field: a width of 10 holding AB, a NUL and 7 more bytes gives AB and a total of 10.
        if (stopAtNul && !nulSeen) {
            const std::size_t nul = piece.find('\0');
            nulSeen = nul != std::string_view::npos;
            bytes.append(piece.substr(0, nul));
        } else if (!stopAtNul) {
            bytes.append(piece);
        }
        total += std::size_t(got);
    }
    return (long long)total;
}

bool CFieldFile::ReadField(std::string& value, unsigned count)
{
    value.clear();
    // A short count is accepted for these two widths; end of file (0) and a read error (-1) both
    // give false.
    if (count == kOneByte || count == kRestOfFile)
        return ReadBytes(value, count, false) > 0;

    const long long got = ReadBytes(value, count, true);
    if (got < 0)
        return false;
    if ((unsigned long long)got < count) {
        m_messages.ShowMessage(
            platform::FormatText("An error occured reading the file '%s'.\n\nIn attempting to read %u bytes, "
                                 "only %u were read.", m_Path.c_str(), count, unsigned(got)),
            kReadCaption);
        return false;
    }
    CutFieldValue(value);
    return true;
}
