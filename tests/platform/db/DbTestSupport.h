#pragma once
// A fresh temporary folder per test, and small helpers for the database tests.
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dbtest {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorin-db-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every row of a Jet SELECT, each value read as text, fields joined by "|".
inline std::vector<std::string> Rows(platform::db::Database& db, const std::string& select)
{
    platform::db::Recordset rs(db);
    rs.Open(select);
    std::vector<std::string> rows;
    while (!rs.IsEOF()) {
        std::string row;
        for (int i = 0; i < rs.GetFieldCount(); ++i) row += (i ? "|" : "") + rs.GetText(i);
        rows.push_back(row);
        rs.MoveNext();
    }
    return rows;
}

// The engine error number of running `body`, 0 when it does not throw.
template <typename Body>
int ErrorOf(Body body)
{
    try {
        body();
    } catch (const platform::db::DbException& e) {
        return e.Number();
    }
    return 0;
}

} // namespace dbtest
