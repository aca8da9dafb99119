#pragma once
// CFieldFile reads files made of fixed-width fields, one after the other:
// the older DOS program's header and data files, and any file a caller
// steps through byte by byte. A field's value ends at a carriage return, or
// stands between double quotes, and is padded to the field's width.
//
// The reader shows every failure itself, at once, through the messages
// interface it is given, and answers false; it keeps no error state, so its
// callers only test the result and abandon what they were doing.
//
// Values are the file's bytes as read; DosText (DosText.h) turns a value
// into the program's UTF-8 text. No Qt and no window: it is tested and
// fuzzed alone.
#include "platform/os/FileCause.h"

#include <initializer_list>
#include <string>
#include <string_view>

struct DosHeaderFields;
struct DosHeaderSummary;

// Where the reader's boxes go: one box with an OK button per call.
class FieldFileMessages {
public:
    virtual ~FieldFileMessages() = default;
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

class CFieldFile {
public:
    // Field widths with a meaning of their own.
    static constexpr unsigned kOneByte = 1;   // one byte, end of file is silent
    static constexpr unsigned kRestOfFile = 999; // what is left, up to 999 bytes

    explicit CFieldFile(FieldFileMessages& messages);
    ~CFieldFile();
    CFieldFile(const CFieldFile&) = delete;
    CFieldFile& operator=(const CFieldFile&) = delete;

    // Opens the file for reading, found whatever the letter case of its path
    // and with "\" or "/" between its folders. `fileName` is kept in m_Path
    // exactly as given: every box of the reader quotes it. A file already
    // open is closed first. Folders and devices are refused as "could not
    // be accessed", so that nothing waits on them.
    bool OpenWithMessage(std::string_view fileName);
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

    // Reads the next field of `count` bytes into `value`, which is always
    // overwritten (and meaningless after false):
    // - kOneByte: the byte as read; false, silently, at end of file;
    // - kRestOfFile: the bytes as read, up to 999; false, silently, when
    //   none is left;
    // - any other width: exactly `count` bytes, or the short-read box and
    //   false. The value ends at the first NUL byte; a value of two or more
    //   characters is cut before its first carriage return, or, when it
    //   begins with a double quote, loses that quote and is cut before the
    //   next one; then its trailing blanks, tabs, CRs and LFs go. Leading
    //   blanks stay.
    // The reader never seeks: adjacent fields may be skipped by reading
    // their combined width.
    bool ReadField(std::string& value, unsigned count);

    // The summary of a DOS header file for the selection tree (DosHeader.cpp).
    bool ReadDosHeader(std::string_view headerPath, DosHeaderSummary& summary);
    // Opens a DOS header, reads its fields from field 0 in `blocks` of
    // fields and closes it (DosHeader.cpp). A block of one field is kept in
    // `fields`; a longer one is read as one width and thrown away, so a
    // header cut inside it is reported with that width. False after the
    // reader's box.
    bool ReadDosFields(std::string_view headerPath, std::initializer_list<int> blocks, DosHeaderFields& fields);

    // The file name as passed to OpenWithMessage.
    std::string m_Path;

private:
    // Reads up to `count` bytes, appending to `bytes` those before the first
    // NUL when `stopAtNul`; the number read, or -1 after a read error (shown).
    long long ReadBytes(std::string& bytes, unsigned count, bool stopAtNul);
    void ShowReadError(int error);

    FieldFileMessages& m_messages;
    int m_fd = -1;
};
