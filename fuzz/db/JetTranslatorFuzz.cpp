// libFuzzer target: any bytes as a Jet statement. The translator must refuse
// it or hand the engine one whole statement its parser accepts; the
// statement is prepared, never run. The same bytes also make a typed
// expression, which is run over a typed table: it must keep the type the
// engine's rules give it. Run with -dict=fuzz/db/jet.dict.
#include "tests/platform/db/JetTranslationCheck.h"
#include "tests/platform/db/JetTypedExpressions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

platform::db::Database& Db()
{
    static platform::db::Database db;
    return db;
}

std::string& DbPath()
{
    static std::string path;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DbPath() = (std::filesystem::temp_directory_path() / ("quorin-fuzz-" + std::to_string(getpid()) + ".mdb")).string();
    std::filesystem::remove(DbPath());
    Db().Create(DbPath());
    dbtest::CreateCheckTables(Db());
    dbtest::CreateTypedTable(Db());
    std::atexit([] {
        Db().Close();
        std::filesystem::remove(DbPath());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string statement(reinterpret_cast<const char*>(data), size);
    std::string problem = dbtest::CheckJetTranslation(Db(), statement);
    if (problem.empty() && size > 0) {
        dbtest::ByteSource in(data + 1, size - 1);
        problem = dbtest::CheckTypedExpression(Db(), dbtest::MakeTypedExpression(in, 1 + data[0] % 5), data[0] >= 0xC0);
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
