#pragma once
// Takes the lines of the gage text file FILEDATA.TXT while a writer may
// still be appending to it. Every whole line is taken once: the reader keeps
// its byte offset between ticks and reads only what follows it. A last line
// without its line end is taken once the file has stayed unchanged for a
// whole tick. A file that shrank, was replaced or no longer holds the bytes
// last taken is read from its start.
//
// With "delete when done" the file is first renamed to a name of its own,
// so that a writer appending meanwhile makes a new FILEDATA.TXT, and the
// renamed file is deleted once all its lines are taken; a renamed file left
// by an earlier run is finished first. No Qt.
#include <cstdint>
#include <optional>
#include <string>

namespace gage {

class FileDataReader {
public:
    // Starts a tick: looks at `file` (or, deleting when done, at `taking`,
    // the name the file is renamed to) as it is now.
    void BeginTick(const std::string& file, const std::string& taking, bool deleteWhenDone);
    // The next line of this tick, without its line end and leading blanks;
    // empty lines are passed over. Nothing when no line is ready.
    std::optional<std::string> NextLine();
    // Lines taken from the file being read.
    int LinesTaken() const { return m_LinesTaken; }
    // The next tick takes the file from its first line.
    void Reset();

private:
    struct Stamp {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> StampOf(const std::string& path);
    bool StillHoldsTakenBytes() const;
    void Consume(std::size_t bytes);
    void Finish();

    std::string m_Path;
    std::int64_t m_Offset = 0;
    // The bytes just before m_Offset, to see a file rewritten in place.
    std::string m_Tail;
    std::optional<Stamp> m_Stamp;
    int m_LinesTaken = 0;

    // This tick.
    std::string m_Data; // the bytes after m_Offset
    std::size_t m_Pos = 0;
    bool m_Unchanged = false;
    bool m_DeleteWhenDone = false;
};

} // namespace gage
