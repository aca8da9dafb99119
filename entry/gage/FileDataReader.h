#pragma once
// Takes the lines of the gage text file FILEDATA.TXT while a writer may
// still be appending to it. Every whole line is taken once: the reader keeps
// its byte offset between ticks and reads at most kPieceBytes of what
// follows it per tick. A line ends at CR LF, LF or CR alone; a CR is an end
// at once, and an LF that comes right after it, in this tick or a later one,
// is its second half. A last line without its end is taken once the file
// has stood still for kStillTicks ticks and no program may write it any
// more, so that a writer's pieces of one line written between ticks stay
// one line. That no program may write it is known from a read lease where
// one is granted and sees every writer (the file's owner, on a local file
// system); elsewhere from a writer seen to close the file after its last
// write, or from the file standing still for kIdleTicks. A line that does not end within kPieceBytes
// is no gage record: it is passed over up to its end in one step. A file
// that begins with a UTF-16 byte-order mark is read as the text it holds.
//
// A file is read from its start again when another file took its name, it
// became shorter than what was taken, or the bytes before the point reached
// are no longer the ones taken (a writer rewrote it in place); a new
// modification time alone changes nothing.
//
// With "delete when done" the file is first renamed to a name of its own,
// so that a writer opening the file by its name meanwhile makes a new
// FILEDATA.TXT. A writer that kept the file open goes on writing into the
// renamed file: its lines are taken as it grows, and the file is deleted
// only once all its lines are taken and no program may write it any more,
// or, where no lease tells, once a newer FILEDATA.TXT waits. Where that no
// program may write it was not known from a lease, the removed file's
// descriptor is kept and what a writer still adds to it is taken, until it
// is seen closed or stands still for kIdleTicks (kMaxOrphans at most).
// A renamed file left by an earlier run is finished first, from the offset
// last marked taken (kept in a file beside it, with fingerprints of the
// bytes before it), so that no line of it is taken twice; a mark of bytes
// that were since rewritten counts for nothing. The mark knows its file by
// its inode or, in a folder other than its own, by the fingerprint of all
// bytes taken, so a copy of the folder goes on where the original stopped
// while a new file beginning with the same readings is taken whole. The file is renamed only
// while it ends with a line end or was taken whole, so that a line being
// written is not cut in two. A file the folder refuses to let go (a sticky
// folder) is read where it stands, and marked as the renamed one is.
//
// Every file is opened without waiting (a FIFO put under the name holds
// nothing up) and never through a link, and its type is checked on what was
// opened. No Qt.
#include "platform/os/RegularFile.h"
#include "platform/os/WriterWatch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gage {

// What a read lease on a file tells of its writers.
enum class Lease { Taken, Refused, Unknown };

class FileDataReader {
public:
    // The most bytes one tick reads.
    static constexpr std::size_t kPieceBytes = 15000;
    // Ticks a file must stand still before its unended last line is taken.
    static constexpr int kStillTicks = 2;
    // Ticks a file must stand still, where nothing tells whether a program
    // has it open for writing, before its writer is taken to be done with it.
    static constexpr int kIdleTicks = 300;
    // Removed files still read, at most.
    static constexpr int kMaxOrphans = 8;
    // Bytes before the point reached that are kept to tell a file rewritten
    // in place from one that grew.
    static constexpr std::size_t kTailBytes = 256;

    // Starts a tick: looks at `file` (or, deleting when done, at `taking`,
    // the name the file is renamed to) as it is now.
    void BeginTick(const std::string& file, const std::string& taking, bool deleteWhenDone);
    // The next line of this tick, in UTF-8, without its line end and leading
    // blanks; empty lines are passed over. Nothing when no line is ready.
    std::optional<std::string> NextLine();
    // Lines taken from the file being read.
    int LinesTaken() const { return m_LinesTaken; }
    // Lines passed over as too long, since the reader was made.
    int LinesPassedOver() const { return m_LinesPassedOver; }
    // The name of this tick's file when it holds something that is not a
    // regular file (a FIFO, a folder, a link): nothing is read until it is
    // gone. Empty otherwise.
    const std::string& NoFile() const { return m_NoFile; }
    // Whether NoFile() is a regular file this user may not read.
    bool Unreadable() const { return m_Unreadable; }
    // Deleting when done, FILEDATA.TXT may be neither renamed nor deleted
    // (a sticky folder, a file of another user): it is read where it stands.
    bool KeptInPlace() const { return m_KeptInPlace; }
    // Whether the file as it stands now holds bytes not yet taken (a file
    // that replaced the one read counts whole), or a removed file still
    // read does.
    bool HasUntaken(const std::string& file, const std::string& taking, bool deleteWhenDone) const;
    // Every line taken so far of the renamed file is dealt with: a later
    // run goes on after it. False when the mark could not be written.
    bool MarkTaken() const;
    // The next tick takes the file from its first line.
    void Reset();

private:
    struct Stamp {
        std::uint64_t device = 0, inode = 0;
        // When the file was made (0 where the file system does not say):
        // an inode number may be given again to the next file made.
        std::int64_t born = 0;
        std::int64_t size = 0, modified = 0;
        bool operator==(const Stamp&) const = default;
        bool SameFile(const Stamp& other) const
        {
            return device == other.device && inode == other.inode && born == other.born;
        }
    };
    // How the file's characters are written.
    enum class Encoding { Bytes, Utf16Le, Utf16Be };

    static std::optional<Stamp> StampOf(int fd);
    static std::optional<Stamp> StampOfPath(const std::string& path);
    std::string PathToRead(const std::string& file, const std::string& taking);
    std::string ProgressPath() const;
    void ResumeMarked(const Stamp& now);
    bool RewrittenInPlace() const;
    void ReadPiece();
    bool PassOver();
    void Consume(std::size_t bytes);
    void Remember(std::string_view taken);
    void TakeByteOrderMark();
    std::size_t FindLineEnd(std::string_view data, std::size_t from) const;
    std::size_t UnitBytes() const { return m_Encoding == Encoding::Bytes ? 1 : 2; }
    char32_t UnitAt(std::string_view data, std::size_t at) const;
    std::string Decoded(std::string_view bytes) const;
    bool ReadingRenamedFile() const { return m_DeleteWhenDone && m_Path == m_Taking; }
    bool NoWriterSeen(Lease lease);
    bool CannotGrow();
    bool LastLineMayBeTaken();
    void Finish();
    void KeepAsOrphan();
    bool BeginOrphanTick();
    bool OrphanHasUntaken() const;

    std::string m_Path;
    platform::FileDescriptor m_File; // the file of this tick, open from BeginTick to the next
    std::int64_t m_Offset = 0;
    std::optional<Stamp> m_Stamp;
    // The last bytes taken, up to kTailBytes, ending at m_Offset.
    std::string m_Tail;
    // The fingerprint of every byte taken, up to m_Offset (FNV-1a).
    std::uint64_t m_Taken = 14695981039346656037ull;
    Encoding m_Encoding = Encoding::Bytes;
    // Ticks in a row that found the file as the one before.
    int m_StillTicks = 0;
    int m_LinesTaken = 0;
    int m_LinesPassedOver = 0;
    // The last line ended at a CR: an LF next is its second half.
    bool m_AfterCr = false;
    // Within a line too long to be a record, until its end.
    bool m_PassingOver = false;
    std::string m_NoFile;
    bool m_Unreadable = false;
    bool m_KeptInPlace = false;
    // Tells a writer's close of the file being read.
    platform::WriterWatch m_Watch;
    // The renamed file, removed while a writer may still have it open.
    std::unique_ptr<FileDataReader> m_Orphan;

    // This tick.
    std::string m_Named; // FILEDATA.TXT
    std::string m_Taking;
    std::string m_Data; // at most kPieceBytes after m_Offset
    std::size_t m_Pos = 0;
    bool m_ReadToEnd = false; // m_Data runs to the end of the file
    bool m_DeleteWhenDone = false;
};

} // namespace gage
