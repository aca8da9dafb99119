// Part files of other builds and tools: the key index of the characteristics
// stored in the engine's own NOCASE order (sqlite3, earlier builds) or in the
// folding's order (builds that put the folding in NOCASE's place). Opened
// read-only, under another station's write lock or writable, every
// characteristic opens under its own title with its own figures, and a file
// the program wrote passes sqlite3's own check.
#include "platform/db/TextFold.h"
#include "platform/os/Clock.h"
#include "tests/support/SpineFixture.h"

#include <sys/stat.h>

#include <sqlite3.h>

using namespace platform;
using namespace partfiles;

namespace {

// Keys the two orders place apart ("ß" after "t", "µ" before "a", or beside
// "ss" and "μ").
const QStringList kMixedKeys = {"Außendurchmesser ---- Drehen", "Fußbreite ---- Fräsen", "Rauheit äußere ---- Schleifen",
                           "Gehäuse ---- Montage",         "Aussen ---- Drehen",   "Mast ---- Prüfung",
                           "µm Rauheit ---- Läppen",       "Zug ---- Prüfung"};

enum class IndexOrder { Engine, Folding };
enum class OpenedAs { ReadOnly, WriteLocked, Writable };

// A connection of the bare engine, no function of the program in it.
class BareFile {
public:
    explicit BareFile(const QString& path) { EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &m_db), SQLITE_OK); }
    ~BareFile() { sqlite3_close(m_db); }
    BareFile(const BareFile&) = delete;
    BareFile& operator=(const BareFile&) = delete;
    void Run(const char* sql) { EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db); }
    std::string Text(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        std::string text;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return text;
    }
    // The order a build that put the folding in NOCASE's place rebuilt in.
    void ReindexByTheFolding()
    {
        sqlite3_create_collation(m_db, "NOCASE", SQLITE_UTF8, nullptr,
                                 [](void*, int n1, const void* s1, int n2, const void* s2) {
                                     return db::CompareCaseBlind(
                                         std::string_view(static_cast<const char*>(s1), std::size_t(n1)),
                                         std::string_view(static_cast<const char*>(s2), std::size_t(n2)));
                                 });
        Run("REINDEX NOCASE");
    }

private:
    sqlite3* m_db = nullptr;
};

class MixedBuilds : public SpineFixture, public ::testing::WithParamInterface<std::tuple<IndexOrder, OpenedAs>> {
protected:
    void SetUp() override
    {
        m_App.m_DateStyle = 0;
        m_App.m_DateFormat = "%m/%d/%Y";
        m_App.m_KenoviewMode = "DISABLED";
    }

    // Characteristic i has i + 2 samples a subgroup and i + 1 subgroups.
    void MakeFile(IndexOrder order, const QStringList& keys)
    {
        CreatePartFile(Path("P1.MDB"), "123");
        for (int i = 0; i < keys.size(); ++i) {
            Characteristic c{keys[i]};
            c.sgSize = i + 2;
            AddCharacteristic(Path("P1.MDB"), c);
            QStringList inserts;
            for (int n = 0; n <= i; ++n)
                inserts << SubgroupInsert(keys[i], "10/25/2004", QString::asprintf("08:%02d:00", n),
                                          QStringList(i + 2, QString::number(n)), "A");
            RunSql(Path("P1.MDB"), inserts);
        }
        BareFile bare(Path("P1.MDB"));
        bare.Run("CREATE UNIQUE INDEX PrimaryKey ON \"_QDZ2_Char Descriptions\" (\"Characteristic ---- Dept/Process\")");
        if (order == IndexOrder::Folding)
            bare.ReindexByTheFolding();
    }

    void ExpectEveryCharacteristicOpens(const QStringList& keys)
    {
        for (int i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(keys[i].toStdString());
            CQuorinDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + keys[i])) << m_Prompts.Texts().join("|").toStdString();
            EXPECT_EQ(doc.m_CurrentChar, keys[i]);
            EXPECT_EQ(doc.m_SgSize, i + 2);
            EXPECT_EQ(doc.m_NumSgs, i + 1);
        }
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    }

    ScopedManualClock m_Clock{{2004, 10, 26, 9, 0, 0, 0}};
};

TEST_P(MixedBuilds, EveryCharacteristicOpensAndAWrittenFilePassesTheEnginesCheck)
{
    const auto [order, access] = GetParam();
    MakeFile(order, kMixedKeys);
    const QByteArray before = ReadFile(Path("P1.MDB"));
    if (access == OpenedAs::ReadOnly) {
        ASSERT_EQ(chmod(Path("P1.MDB").toUtf8().constData(), 0444), 0);
    }
    BareFile other(Path("P1.MDB"));
    if (access == OpenedAs::WriteLocked)
        other.Run("BEGIN IMMEDIATE; UPDATE \"_QDZ1_Part Description\" SET Revision = 'R3'");
    ExpectEveryCharacteristicOpens(kMixedKeys);
    if (access != OpenedAs::Writable) {
        if (access == OpenedAs::WriteLocked)
            other.Run("ROLLBACK");
        EXPECT_TRUE(ReadFile(Path("P1.MDB")) == before);
        return;
    }
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + kMixedKeys[0]));
    ASSERT_TRUE(doc.DeleteCharacteristic("DROP TABLE [Gehäuse ---- Montage];"));
    doc.ClosePartDatabase();
    EXPECT_EQ(other.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(other.Text("SELECT count(*) FROM \"_QDZ2_Char Descriptions\" INDEXED BY PrimaryKey "
                         "WHERE \"Characteristic ---- Dept/Process\" >= ''"),
              "7");
}

INSTANTIATE_TEST_SUITE_P(OrdersAndAccess, MixedBuilds,
                         ::testing::Combine(::testing::Values(IndexOrder::Engine, IndexOrder::Folding),
                                            ::testing::Values(OpenedAs::ReadOnly, OpenedAs::WriteLocked, OpenedAs::Writable)));

// "Maß" beside "MASS", as another tool may leave them: each opens its own
// description row and subgroups.
TEST_F(MixedBuilds, TwoKeysOnlyTheFoldingJoinsEachOpenTheirOwn)
{
    MakeFile(IndexOrder::Engine, {"Maß ---- Prüfung", "Mxss ---- Prüfung", "Masse ---- Prüfung"});
    BareFile(Path("P1.MDB"))
        .Run("ALTER TABLE \"Mxss ---- Prüfung\" RENAME TO \"MASS ---- Prüfung\";"
             "UPDATE \"_QDZ2_Char Descriptions\" SET \"Characteristic ---- Dept/Process\" = 'MASS ---- Prüfung' "
             "WHERE \"Characteristic ---- Dept/Process\" = 'Mxss ---- Prüfung'");
    ExpectEveryCharacteristicOpens({"Maß ---- Prüfung", "MASS ---- Prüfung", "Masse ---- Prüfung"});
}

// The program makes no key that the folding joins to another.
TEST_F(MixedBuilds, AKeyTheFoldingJoinsToAnotherIsNotMade)
{
    MakeFile(IndexOrder::Engine, {"Maß ---- Prüfung"});
    EXPECT_EQ(WriteWithoutWaiting(Path("P1.MDB"), "INSERT INTO [_QDZ2_Char Descriptions] "
                                                  "([Characteristic ---- Dept/Process]) VALUES ('MASS ---- PRÜFUNG')"),
              3022);
    EXPECT_EQ(Rows(Path("P1.MDB"), "SELECT Count(*) FROM [_QDZ2_Char Descriptions]"), (QList<QStringList>{{"1"}}));
}

} // namespace
