// Characteristics and text criteria in letters whose capitals are longer or
// of another form (ß, µ, ı, final ς, accented Greek, Vietnamese): each
// characteristic opens under any spelling of its key, and a criterion
// selects exactly the subgroups that sqlite3 finds under the same folding.
#include "document/DocumentName.h"
#include "platform/os/Clock.h"
#include "platform/text/CaseFold.h"
#include "tests/support/SpineFixture.h"

#include <sqlite3.h>

using namespace platform;
using namespace partfiles;

namespace {

const QStringList kKeys = {
    "Maß ---- Drehen",      "Διάμετρος ---- Τόρνος", "Kılıç ---- Montaj",  "Đường kính ---- Tiện",
    "Größe ---- Prüfung",   "Dicke 5µm ---- Läppen", "Σοφός ---- Λείανση",
};

// The shifts of the subgroups, one a minute: spellings that fold alike and
// some that do not.
const QStringList kShifts = {"Weiß", "WEISS", "weiss", "Weis", "Mü 5µm", "MÜ 5ΜM", "Mü 5m",  "Kılıç", "KILIÇ",
                             "kılıç", "σοφός", "ΣΟΦΌΣ", "σοφοσ", "Đường", "ĐƯỜNG", "Duong", "A",     ""};

class FoldedNames : public SpineFixture {
protected:
    void SetUp() override
    {
        m_App.m_DateStyle = 0;
        m_App.m_DateFormat = "%m/%d/%Y";
        m_App.m_KenoviewMode = "DISABLED";
        CreatePartFile(Path("P1.MDB"), "123");
        for (const QString& key : kKeys) {
            Characteristic c{key};
            c.sgSize = 2;
            AddCharacteristic(Path("P1.MDB"), c);
            QStringList inserts;
            for (int i = 0; i < kShifts.size(); ++i)
                inserts << SubgroupInsert(key, "10/25/2004", QString::asprintf("08:%02d:00", i), {"1", "2"},
                                          kShifts[i]);
            RunSql(Path("P1.MDB"), inserts);
        }
    }

    // sqlite3's count of the rows whose Shift, folded, equals (or, with
    // `equal` false, differs from or is missing) the folded `value`.
    int SqliteCount(const QString& table, const QString& value, bool equal) const
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(Path("P1.MDB").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_create_function(
            db, "fold", 1, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
                if (!text)
                    return sqlite3_result_null(ctx);
                const std::string folded = text::FoldedText(text);
                sqlite3_result_text(ctx, folded.c_str(), int(folded.size()), SQLITE_TRANSIENT);
            },
            nullptr, nullptr);
        const QString sql = QString("SELECT count(*) FROM \"%1\" WHERE %2").arg(table,
            equal ? "fold(Shift) = fold(?1)" : "fold(Shift) <> fold(?1) OR Shift IS NULL");
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        const QByteArray bytes = value.toUtf8();
        sqlite3_bind_text(statement, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }

    ScopedManualClock m_Clock{{2004, 10, 26, 9, 0, 0, 0}};
};

// Every characteristic opens by its key as made and in capitals, and the
// document takes the key as stored.
TEST_F(FoldedNames, EveryCharacteristicOpensUnderAnySpellingOfItsKey)
{
    for (const QString& key : kKeys) {
        for (const QString& typed : {key, key.toUpper(), key.toLower()}) {
            SCOPED_TRACE(typed.toStdString());
            m_Prompts.Clear();
            // "Kılıç" in capitals is "KILIÇ", whose I folds to i, not to ı:
            // another name, and said so.
            const bool another = key.startsWith("Kılıç") && typed == key.toUpper();
            if (another)
                m_Prompts.Answer({IDOK, IDOK});
            CQuorinDoc doc;
            const bool opened = doc.OnOpenDocument(Path("P1") + "," + typed);
            if (another) {
                EXPECT_FALSE(opened);
                ASSERT_FALSE(m_Prompts.Shown().isEmpty());
                EXPECT_EQ(m_Prompts.Shown().front().caption, "Characteristic Not Found");
                continue;
            }
            ASSERT_TRUE(opened) << m_Prompts.Texts().join("|").toStdString();
            EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
            EXPECT_EQ(doc.m_CurrentChar, key);
            EXPECT_EQ(doc.m_NumSgs, kShifts.size());
        }
    }
}

// A text criterion selects what sqlite3 selects with the same folding, on
// every characteristic; "<>" takes the subgroups without a shift too.
TEST_F(FoldedNames, ATextCriterionSelectsWhatTheFoldingMatches)
{
    const struct {
        QString value;
        int expected;  // the count sqlite3 must give too
    } equals[] = {
        {"Weiß", 3}, {"WEISS", 3}, {"weiß", 3},  {"mü 5μm", 2}, {"MÜ 5µM", 2}, {"kılıç", 2},
        {"KILIÇ", 1}, {"σοφός", 2}, {"ΣΟΦΌΣ", 2}, {"đường", 2}, {"DUONG", 1},  {"Weis", 1},
    };
    for (const QString& key : kKeys) {
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + key));
        const QString table = StoredTableName(key);
        for (const auto& c : equals) {
            for (const bool equal : {true, false}) {
                SCOPED_TRACE((key + " / " + c.value + (equal ? " =" : " <>")).toStdString());
                const int sqlite = SqliteCount(table, c.value, equal);
                EXPECT_EQ(sqlite, equal ? c.expected : int(kShifts.size()) - c.expected);
                const QString select = QString("SELECT * FROM [%1] WHERE [Shift] %2 '%3' ORDER BY [Date] DESC,[Time] DESC")
                                           .arg(table, equal ? "=" : "<>", c.value);
                ASSERT_TRUE(doc.Read_DataTable(select, 0, 1));
                EXPECT_EQ(doc.m_NumSgs, sqlite);
            }
        }
        // LIKE folds its pattern as it folds the texts.
        ASSERT_TRUE(doc.Read_DataTable("SELECT * FROM [" + table + "] WHERE [Shift] LIKE 'WEIS*' ORDER BY [Date] DESC", 0, 1));
        EXPECT_EQ(doc.m_NumSgs, 4);
        ASSERT_TRUE(doc.Read_DataTable("SELECT * FROM [" + table + "] WHERE [Shift] LIKE '*ς' ORDER BY [Date] DESC", 0, 1));
        EXPECT_EQ(doc.m_NumSgs, 3);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// A file from a build that could not open "Maß ---- Drehen" may hold
// "Mass ---- Drehen" beside it, the same name to the folding. Deleting or
// rewriting one characteristic leaves the other's description row.
TEST_F(FoldedNames, AKeyTheFoldingJoinsToAnotherKeepsItsOwnDescription)
{
    Characteristic twin{"Mxss ---- Drehen"};
    twin.sgSize = 3;
    AddCharacteristic(Path("P1.MDB"), twin);
    // Renamed as the engine alone would: to the program it is a twin.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("P1.MDB").toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "ALTER TABLE \"Mxss ---- Drehen\" RENAME TO \"Mass ---- Drehen\";"
                           "UPDATE \"_QDZ2_Char Descriptions\" SET \"Characteristic ---- Dept/Process\" = "
                           "'Mass ---- Drehen' WHERE \"Characteristic ---- Dept/Process\" = 'Mxss ---- Drehen'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const QString keys = "SELECT [Characteristic ---- Dept/Process], [SG Size] FROM [_QDZ2_Char Descriptions] "
                         "WHERE [Characteristic ---- Dept/Process] LIKE 'Ma*' ORDER BY [SG Size]";
    ASSERT_EQ(Rows(Path("P1.MDB"), keys), (QList<QStringList>{{"Maß ---- Drehen", "2"}, {"Mass ---- Drehen", "3"}}));

    CQuorinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + ",Mass ---- Drehen"));
    EXPECT_EQ(doc.m_SgSize, 3);
    ASSERT_TRUE(doc.DeleteCharacteristic("DROP TABLE [Maß ---- Drehen];"));
    doc.ClosePartDatabase();
    EXPECT_EQ(Rows(Path("P1.MDB"), keys), (QList<QStringList>{{"Mass ---- Drehen", "3"}}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

} // namespace
