// Build tool: makes a database file from a Jet SQL script through the
// program's own database layer, so the file carries the declared Jet types
// the layer reads back (Date/Time, Yes/No, text sizes).
//
//   quorin_make_db OUTPUT SCRIPT [SCRIPT...] [--passwords]
//
// The scripts run in order; each holds one statement per ";" at the end of a
// line; lines that begin with "--" are comments. --passwords adds the
// default Passwords table.
// The output is written under a temporary name and renamed when complete.
#include "document/PasswordDefaults.h"
#include "platform/db/Database.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string Trimmed(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

std::vector<std::string> ReadStatements(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> statements;
    std::string current, line;
    while (std::getline(in, line)) {
        const std::string text = Trimmed(line);
        if (text.empty() || text.starts_with("--"))
            continue;
        current += current.empty() ? text : " " + text;
        if (current.ends_with(';')) {
            current.pop_back();
            statements.push_back(current);
            current.clear();
        }
    }
    if (!Trimmed(current).empty())
        throw std::runtime_error(path + ": statement without a closing ';'");
    return statements;
}

void Run(platform::db::Database& db, const std::string& statement)
{
    try {
        db.Execute(statement);
    } catch (const platform::db::DbException& e) {
        throw std::runtime_error("error " + std::to_string(e.Number()) + ": " + e.Description() + "\n  in: " +
                                 statement);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool passwordTable = !args.empty() && args.back() == "--passwords";
    if (passwordTable)
        args.pop_back();
    if (args.size() < 2) {
        std::cerr << "usage: quorin_make_db OUTPUT SCRIPT [SCRIPT...] [--passwords]\n";
        return 2;
    }
    const std::filesystem::path output = args[0];
    const std::filesystem::path partial = output.string() + ".partial";
    try {
        std::filesystem::remove(partial);
        std::filesystem::create_directories(output.parent_path());
        {
            platform::db::Database db;
            db.Create(partial.string());
            for (std::size_t script = 1; script < args.size(); ++script)
                for (const std::string& statement : ReadStatements(args[script]))
                    Run(db, statement);
            if (passwordTable) {
                Run(db, passwords::kCreateTable);
                for (const std::string& statement : passwords::DefaultRowStatements())
                    Run(db, statement);
            }
            db.Close();
        }
        std::filesystem::rename(partial, output);
    } catch (const std::exception& e) {
        std::filesystem::remove(partial);
        std::cerr << output.string() << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
