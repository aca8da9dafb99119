// Opening Part files, listing and counting characteristic tables, selecting.
#include "document/DocumentName.h"
#include "tests/support/SpineFixture.h"

#include <functional>

using namespace platform;
using namespace partfiles;

namespace {

// Runs the database calls of CQuorinDoc against Part files created on disk and compares results,
// stored paths and the exact message boxes. OpenPartDatabase has to succeed before CountSubgroups
// or OpenDocRecordset is of use, and CountSubgroups takes its table from m_CurrentChar.
// ListCharTables goes its own way: it opens the file named by m_PartFilePath, whether or not the
// document has a database open. Where a failure is expected, the answer to its box is queued
// before the call and the recorded box is examined afterwards.
const QString kOpenError =
    "An error occurred trying to open the following Data File:\n\n\t'%1'\n\nPlease check that the file exists "
    "and isn't corrupted and try again. The error was: \n\n'%2'.\n";

class PartDatabase : public SpineFixture {};

struct PathCase {
    const char* fileOnDisk; // created in the folder
    const char* dbq;        // the path given, relative to the folder
    const char* dbPath;     // the path opened, relative to the folder
};

TEST_F(PartDatabase, ThePathGetsMdbUnlessItEndsInMdbOrQdz)
{
    // A ";" also separates the fields of a connect string, so the last two rows check that the
    // path does not end at the first one. In "P7;FIL=x;" the name even contains what looks like a
    // further field, and it must stay part of the name.
    const PathCase cases[] = {
        {"P1.MDB", "P1", "P1.MDB"},
        {"P2.qdz", "P2.qdz", "P2.qdz"},
        {"P3.MDB", "P3.MDB", "P3.MDB"},
        {"p4.mdb", "P4", "P4.MDB"},  // found whatever the case on disk
        {"P5;6.MDB", "P5;6", "P5;6.MDB"}, // the whole name, not what comes before the ";"
        {"P7;FIL=x;.MDB", "P7;FIL=x;", "P7;FIL=x;.MDB"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.dbq);
        CreatePartFile(Path(c.fileOnDisk), "123");
        CQuorinDoc doc;
        const QString connect = Connect(Path(c.dbq));
        ASSERT_TRUE(doc.OpenPartDatabase(connect));
        EXPECT_TRUE(doc.m_DbOpen);
        // The stored path keeps the spelling that was given, plus ".MDB" in capitals: "P4" gives
        // P4.MDB although the file on disk is p4.mdb.
        EXPECT_EQ(doc.m_DbPath, Path(c.dbPath));
        EXPECT_EQ(doc.m_Connect, connect);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// Two Part files whose names differ only in case: each name, with or
// without its extension, opens and lists its own file.
TEST_F(PartDatabase, NamesThatDifferOnlyInCaseOpenTheirOwnFile)
{
    // Needs a file system that tells upper and lower case apart; elsewhere both names would mean
    // one file.
    CreatePartFile(Path("part.mdb"), "lower");
    AddCharacteristic(Path("part.mdb"), Characteristic("Lower ---- Turning"));
    CreatePartFile(Path("PART.MDB"), "upper");
    AddCharacteristic(Path("PART.MDB"), Characteristic("Upper ---- Turning"));
    const struct {
        const char* given;
        const char* key;
    } cases[] = {{"part.mdb", "Lower ---- Turning"},
                 {"PART", "Upper ---- Turning"},
                 {"PART.MDB", "Upper ---- Turning"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OpenPartDatabase(Connect(Path(c.given))));
        doc.m_CurrentChar = c.key;
        // Each key exists in one of the two files only. A count of 0 means the table was found and
        // is empty, while the wrong file would give -1.
        EXPECT_EQ(doc.CountSubgroups(), 0);
        // Listing reads this path and not the database opened above, so the name has to be given a
        // second time.
        doc.m_PartFilePath = Path(c.given);
        ASSERT_TRUE(doc.ListCharTables());
        EXPECT_EQ(doc.m_CharTableNames, QStringList{c.key});
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    // "Part.mdb" is neither file: both match it, and neither is taken for
    // it. Nor for "Part", which names neither file before its extension;
    // "part", as earlier builds stored part.mdb's name, is part.mdb.
    const PartFileLookup several = LookUpPartFile(Path("Part.mdb"));
    EXPECT_EQ(several.status, PartFileLookup::Status::Several);
    EXPECT_EQ(several.several, (QStringList{Path("PART.MDB"), Path("part.mdb")}));
    EXPECT_EQ(LookUpPartFile(Path("Part")).status, PartFileLookup::Status::Several);
    EXPECT_EQ(LookUpPartFile(Path("part")).path, Path("part.mdb"));
    EXPECT_EQ(LookUpPartFile(Path("other")).status, PartFileLookup::Status::Missing);
}

TEST_F(PartDatabase, AConnectStringWithoutSemicolonAfterThePathOpensNothing)
{
    CreatePartFile(Path("P1.MDB"), "123");
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    // Written out by hand to leave off the ";" after the path. No path is then recognised, and
    // adding the extension to nothing leaves ".MDB", which is the name the expected error
    // mentions.
    const QString connect = "DSN=Quorin Part Files;DBQ=" + Path("P1");
    EXPECT_FALSE(doc.OpenPartDatabase(connect));
    EXPECT_FALSE(doc.m_DbOpen);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    const PromptRecord& box = m_Prompts.Shown()[0];
    EXPECT_EQ(box.text, kOpenError.arg(connect, OpenFailure(".MDB")));
    EXPECT_EQ(box.caption, "Error Opening the Part File");
    EXPECT_EQ(box.Icon(), unsigned(MB_ICONEXCLAMATION));
    // The text of the box also stays in the document, where it can be read after the box is
    // closed.
    EXPECT_EQ(doc.m_DaoErrorText, box.text);
}

TEST_F(PartDatabase, AMissingFileIsReportedWithTheConnectString)
{
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    const QString connect = Connect(Path("NOPART"));
    EXPECT_FALSE(doc.OpenPartDatabase(connect));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    // The two places differ on purpose: the first shows the connect string as given, the second
    // the path actually tried, with its extension.
    EXPECT_EQ(m_Prompts.Shown()[0].text, kOpenError.arg(connect, OpenFailure(Path("NOPART.MDB"))));
}

TEST_F(PartDatabase, AnEmptyConnectStringIsRefused)
{
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    EXPECT_FALSE(doc.OpenPartDatabase(QString()));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Should ask for filename here, ending...");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Unfinished...");
}

TEST_F(PartDatabase, ASecondOpenKeepsTheDatabaseTheConnectStringAndTheFlags)
{
    CreatePartFile(Path("P1.MDB"), "123");
    CreatePartFile(Path("P2.MDB"), "456");
    AddCharTable(Path("P1.MDB"), "Bore ---- Lathe", 5);
    RunSql(Path("P1.MDB"), {SubgroupInsert("Bore ---- Lathe", "10/25/2004", "08:00:00", {"1", "2", "3", "4", "5"}, "A")});
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OpenPartDatabase(Connect(Path("P1"))));
    // Set by hand to show that a second open does not reset them.
    doc.m_DataArraysAllocated = doc.m_TableNamesAllocated = doc.m_FieldArraysAllocated = true;
    doc.m_CurrentChar = "Bore ---- Lathe";

    // Returns true although P2 is not opened: an open document keeps its database. To change
    // files, call ClosePartDatabase first.
    EXPECT_TRUE(doc.OpenPartDatabase(Connect(Path("P2"))));
    EXPECT_EQ(doc.m_Connect, Connect(Path("P1")));
    EXPECT_EQ(doc.m_DbPath, Path("P1.MDB"));
    EXPECT_TRUE(doc.m_DataArraysAllocated && doc.m_TableNamesAllocated && doc.m_FieldArraysAllocated);
    // P1 has one subgroup in this table and P2 has no such table, so a switch to P2 would have
    // counted -1.
    EXPECT_EQ(doc.CountSubgroups(), 1);  // still P1
}

TEST_F(PartDatabase, AKeyWithADotIsCountedInItsMiddleDotTableAndListedWithTheDot)
{
    CreatePartFile(Path("P1.MDB"), "123");
    AddCharTable(Path("P1.MDB"), "Dia. 1 ---- Turning", 5);
    AddCharTable(Path("P1.MDB"), "Bore ---- Lathe", 5);
    RunSql(Path("P1.MDB"), {
        SubgroupInsert("Dia. 1 ---- Turning", "10/25/2004", "08:00:00", {"1", "2", "3", "4", "5"}, "A"),
        SubgroupInsert("Dia. 1 ---- Turning", "10/25/2004", "09:00:00", {"1", "2", "3", "4", "5"}, "A"),
        SubgroupInsert("Dia. 1 ---- Turning", "10/26/2004", "08:00:00", {"1", "2", "3", "4", "5"}, "B"),
    });
    // Secures the premise of the test: the stored table name has a middle dot (U+00B7) where the
    // key has a full stop. Without that difference the counts below would prove nothing about the
    // translation.
    ASSERT_TRUE(StoredTableName("Dia. 1 ---- Turning").contains(QChar(0xB7)));

    CQuorinDoc doc;
    ASSERT_TRUE(doc.OpenPartDatabase(Connect(Path("P1"))));
    doc.m_CurrentChar = "Dia. 1 ---- Turning";
    EXPECT_EQ(doc.CountSubgroups(), 3);
    doc.m_CurrentChar = "Bore ---- Lathe";
    // An existing table without rows counts 0, which keeps it apart from the -1 of a failed count.
    EXPECT_EQ(doc.CountSubgroups(), 0);

    doc.m_PartFilePath = Path("P1");
    ASSERT_TRUE(doc.ListCharTables());
    EXPECT_EQ(doc.m_NumCharTables, 2);
    // The names come back as keys, with the full stop restored, and in sorted order: "Dia. 1" was
    // added first but is listed second.
    EXPECT_EQ(doc.m_CharTableNames, (QStringList{"Bore ---- Lathe", "Dia. 1 ---- Turning"}));
    EXPECT_TRUE(doc.m_TableNamesAllocated);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(PartDatabase, AMissingTableCountsMinusOneAfterItsMessage)
{
    CreatePartFile(Path("P1.MDB"), "123");
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OpenPartDatabase(Connect(Path("P1"))));
    doc.m_CurrentChar = "No.Such ---- Char";
    // Callers must test for -1 before using the result as a number of subgroups.
    EXPECT_EQ(doc.CountSubgroups(), -1);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    const PromptRecord& box = m_Prompts.Shown()[0];
    // Only the beginning and the end are compared, as the middle is the engine's own wording. The
    // key is shown with its full stop, not as the stored table name.
    EXPECT_TRUE(box.text.startsWith("An error occurred trying to count the total number of subgroups in:\n\n\t"
                                    "'No.Such ---- Char'\n\nThe error was: \n\n\t'"))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith("'.\n"));
    EXPECT_EQ(doc.m_DaoErrorText, box.text);
    EXPECT_EQ(box.caption, "Error counting the total number of subgroups");
    EXPECT_EQ(box.Icon(), unsigned(MB_ICONEXCLAMATION));
}

TEST_F(PartDatabase, ListingTablesOfAMissingFileReportsThePartFilePath)
{
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    // No database is opened beforehand; the listing opens the file itself and reports its own
    // failure.
    doc.m_PartFilePath = Path("GONE");
    EXPECT_FALSE(doc.ListCharTables());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              kOpenError.arg(Path("GONE"), OpenFailure(Path("GONE") + ".MDB")));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File for Table Checking");
}

// Starts each test with P1 open in m_Doc, so a failing select is the fault of its statement or of
// the engine and not of a closed database.
class DocRecordset : public SpineFixture {
protected:
    void SetUp() override
    {
        CreatePartFile(Path("P1.MDB"), "123");
        ASSERT_TRUE(m_Doc.OpenPartDatabase(Connect(Path("P1"))));
    }
    // The select-error text of a statement.
    static QString SelectError(const QString& sql, const QString& description)
    {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the statement
        // would not be replaced by the description.
        return QString("An error occurred trying to Select data using the following statement:\n\n\t'%1'\n\n"
                       "The error was: \n\n\t'%2'.\n")
            .arg(sql, description);
    }
    // The engine's description in the last error text.
    QString Description() const
    {
        // Takes what follows the marker, up to the last closing quote, because the engine's
        // description may contain quotes itself.
        const QString tail = m_Doc.m_DaoErrorText.section("The error was: \n\n\t'", 1);
        return tail.left(tail.lastIndexOf("'.\n"));
    }

    CQuorinDoc m_Doc;
};

TEST_F(DocRecordset, AFailingSelectIsShownWithTheProgramsCaption)
{
    m_Prompts.Answer(IDOK);
    const QString sql = "SELECT * FROM [Nothing Here]";
    EXPECT_FALSE(m_Doc.OpenDocRecordset(sql));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    const PromptRecord& box = m_Prompts.Shown()[0];
    EXPECT_EQ(box.text, SelectError(sql, Description()));
    // Needed beside the comparison above: the expected text is built from the description found,
    // so an empty one would match too.
    EXPECT_FALSE(Description().isEmpty());
    EXPECT_EQ(box.caption, kAppName);
    EXPECT_EQ(box.Buttons(), unsigned(MB_OK));
    EXPECT_EQ(box.Icon(), unsigned(MB_ICONEXCLAMATION));
}

TEST_F(DocRecordset, TheSuppressSwitchSilencesOneFailureOnly)
{
    m_Doc.m_SuppressDaoError = true;
    EXPECT_TRUE(m_Doc.OpenDocRecordset("SELECT * FROM [_QDZ1_Part Description]"));
    EXPECT_TRUE(m_Doc.m_SuppressDaoError);  // a success leaves it set
    // The first failure uses the switch up: it shows no box and clears the flag, so the same
    // statement below is reported again. Code that wants several failures silenced must set the
    // flag before each.
    EXPECT_FALSE(m_Doc.OpenDocRecordset("SELECT * FROM [Nothing Here]"));
    EXPECT_FALSE(m_Doc.m_SuppressDaoError);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    m_Prompts.Answer(IDOK);
    EXPECT_FALSE(m_Doc.OpenDocRecordset("SELECT * FROM [Nothing Here]"));
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
}

TEST_F(DocRecordset, DuringADirectoryReportTheBoxOffersRetryAndCancel)
{
    m_App.m_DirReportRunning = true;
    const QString sql = "SELECT * FROM [Nothing Here]";
    // Answers are used in order: Retry for the first failure, Cancel for the second.
    m_Prompts.Answer({IDRETRY, IDCANCEL});
    EXPECT_FALSE(m_Doc.OpenDocRecordset(sql));
    // Retry does not repeat the select inside the call. It returns false with the cancel flag
    // still clear, and two calls give two boxes in all; Cancel additionally sets the flag.
    EXPECT_FALSE(m_App.m_DirReportCancel);
    EXPECT_FALSE(m_Doc.OpenDocRecordset(sql));
    EXPECT_TRUE(m_App.m_DirReportCancel);
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    const PromptRecord& box = m_Prompts.Shown()[1];
    EXPECT_EQ(box.text, SelectError(sql, Description()) + "\n\nYou may Cancel the Directory Report.");
    EXPECT_EQ(box.Buttons(), unsigned(MB_RETRYCANCEL));
}

TEST(SqlQuoteText, BarsBecomeSlashesAndApostrophesAreDoubled)
{
    // Quoting does not recognise text that is already quoted: two apostrophes become four. Apply
    // it once to each value, and to the value alone, not to a whole statement.
    const std::pair<const char*, const char*> cases[] = {
        {"it's a|b", "it''s a/b"},
        {"abc", "abc"},
        {"''", "''''"},
        {"|", "/"},
        {"", ""},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(CQuorinDoc::SqlQuoteText(text), quoted) << text;
}

} // namespace

namespace {

// Pairs the expected box text with one operation; fails returns true when that operation reported
// failure in its own way, be it false or -1.
struct MemoryCase {
    const char* box;
    std::function<bool(CQuorinDoc&)> fails;
};

TEST_F(PartDatabase, AnEngineOutOfMemoryIsReportedInAPlainBoxAndFails)
{
    CreatePartFile(Path("P1.MDB"), "123");
    AddCharTable(Path("P1.MDB"), "Bore ---- Lathe", 1);
    const QString connect = Connect(Path("P1"));
    // The first case closes the document before opening it, since opening an already open one
    // returns true without reaching the engine.
    const MemoryCase cases[] = {
        {"dao mem catch on open", [&](CQuorinDoc& doc) { doc.ClosePartDatabase(); return !doc.OpenPartDatabase(connect); }},
        {"dao mem catch on table check open", [](CQuorinDoc& doc) { return !doc.ListCharTables(); }},
        {"dao mem catch on select", [](CQuorinDoc& doc) { return !doc.OpenDocRecordset("SELECT * FROM [Bore ---- Lathe]"); }},
        {"dao mem catch on record count", [](CQuorinDoc& doc) { return doc.CountSubgroups() == -1; }},
        {"dao mem catch on insert",
         [](CQuorinDoc& doc) {
             return !doc.ExecuteWriteSQL("INSERT INTO [Bore ---- Lathe] ([Date],[Time],[Sample 1]) VALUES "
                                         "(#10/25/2004#,#08:00:00#,1)");
         }},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.box);
        CQuorinDoc doc;
        // Opened before the shortage begins, so that only the operation under test can fail.
        ASSERT_TRUE(doc.OpenPartDatabase(connect));
        doc.m_PartFilePath = Path("P1");
        doc.m_CurrentChar = "Bore ---- Lathe";
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        bool failed = false;
        {
            // The shortage lasts as long as this object. The block ends it before the checks, the
            // document's destructor and the next round's open.
            EngineOutOfMemory noMemory;
            failed = c.fails(doc);
        }
        EXPECT_TRUE(failed);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, c.box);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
        // Compares the whole flag value: unlike the other database errors, this box has no icon.
        EXPECT_EQ(m_Prompts.Shown()[0].flags, unsigned(MB_OK));
    }
    // The refused insert left no row behind.
    EXPECT_EQ(RowCount(Path("P1.MDB"), "Bore ---- Lathe"), 0);
}

} // namespace
