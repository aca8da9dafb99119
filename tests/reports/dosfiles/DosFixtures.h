#pragma once
// Small DOS files built in the tests from the layouts they follow, a folder
// to hold them, and the reader's boxes as the user would see them.
#include "reports/dosfiles/DosHeader.h"
#include "reports/dosfiles/DosRecord.h"
#include "reports/dosfiles/FieldFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace dostest {

struct Box {
    std::string text;
    std::string caption;
    bool operator==(const Box&) const = default;
    friend void PrintTo(const Box& b, std::ostream* os) { *os << '[' << b.caption << "] \"" << b.text << '"'; }
};

class RecordedBoxes : public FieldFileMessages {
public:
    void ShowMessage(const std::string& text, const std::string& caption) override { shown.push_back({text, caption}); }
    std::vector<Box> shown;
};

// A folder of its own for each test, removed afterwards.
class DosFolder {
public:
    DosFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorin-dos-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "no temporary folder";
        m_path = pattern;
    }
    ~DosFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }
    // Writes `bytes` as the file `name` and gives its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = m_path + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::string m_path;
};

// One header field as the DOS program wrote it: the value, CR LF, blanks.
inline std::string DosField(const std::string& value)
{
    std::string field = value + "\r\n";
    field.resize(kDosFieldBytes, ' ');
    return field;
}

// A header of `fieldCount` fields, the given ones filled, the others blank.
inline std::string DosHeaderBytes(const std::map<int, std::string>& values, int fieldCount = kDosFieldsToConvert)
{
    std::string bytes;
    for (int i = 0; i < fieldCount; ++i)
        bytes += DosField(values.contains(i) ? values.at(i) : "");
    return bytes;
}

// A 256-byte data record: blanks with the given texts at their positions,
// ended by CR LF.
inline std::string DosRecordBytes(const std::map<std::size_t, std::string>& texts)
{
    std::string record(kDosRecordBytes, ' ');
    for (const auto& [pos, text] : texts)
        record.replace(pos, text.size(), text);
    record.replace(kDosRecordBytes - 2, 2, "\r\n");
    return record;
}

} // namespace dostest
