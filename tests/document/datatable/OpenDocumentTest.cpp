// Opening a characteristic by its document name.
#include "document/DocumentName.h"
#include "platform/os/Clock.h"
#include "tests/support/SpineFixture.h"

using namespace platform;
using namespace partfiles;

namespace {

// Builds small Part files in a temporary folder, opens characteristics in them through a document
// name of path, comma and key, and checks what the document holds afterwards. The fixture prepares
// the station settings and an empty P1.MDB, the tests add characteristics and rows, and a
// CQuorinDoc then opens one of them. Results are read from three places: the document's own
// fields, the boxes recorded in m_Prompts, and the sign-up calls recorded by the gage manager.
// Answers to expected boxes are queued before the open. Loops inside a test share the file, the
// prompts and the recorded calls, so they rebuild, clear or rename what the previous round left.
const QString kBoreKey = "Bore ---- Lathe";

class OpenCharacteristic : public SpineFixture {
protected:
    void SetUp() override
    {
        m_App.m_DateStyle = 0;
        m_App.m_DateFormat = "%m/%d/%Y";
        // DISABLED keeps the station file from being written. The log folder and file name are set
        // all the same, so a test that switches the mode to ENABLED finds ST.txt in the temporary
        // folder.
        m_App.m_KenoviewMode = "DISABLED";
        m_App.m_LogFolder = m_Dir.path();
        m_App.m_StationFile = "ST.txt";
        // The file starts without a characteristic, so a test that adds none has a valid Part file
        // in which no key can be found.
        CreatePartFile(Path("P1.MDB"), "123");
    }
    // A characteristic of subgroup size 2 with `rows` subgroups, one a minute
    // from 08:00 on 10/25/2004, shifts A and B in turn.
    void AddBore(Characteristic c, int rows)
    {
        // The size is forced to 2 whatever the caller set, because the inserts below give two
        // samples to each row. A test that needs another size has to call AddCharacteristic
        // itself.
        c.sgSize = 2;
        AddCharacteristic(Path("P1.MDB"), c);
        QStringList inserts;
        // The first sample is the row number, so a loaded value tells which row it came from. Row
        // 29 gets 08:29:00, samples 29 and 1, and shift B; row 60 would carry over to 09:00:00.
        for (int i = 0; i < rows; ++i)
            inserts << SubgroupInsert(c.key, "10/25/2004", QString::asprintf("%02d:%02d:00", 8 + i / 60, i % 60),
                                      {QString::number(i), "1"}, i % 2 ? "B" : "A");
        RunSql(Path("P1.MDB"), inserts);
    }
    // Text slot 1 holds the subgroup's time and slot 0 its date. The list follows the order in
    // which the document holds the subgroups.
    QStringList Times(const CQuorinDoc& doc) const
    {
        QStringList times;
        for (int i = 0; i < doc.m_NumSgs; ++i)
            times << doc.SgText(i, 1);
        return times;
    }

    // The clock stands still at 09:00 on the day after the subgroups, which lets the station
    // file's line be compared as a fixed text.
    ScopedManualClock m_Clock{{2004, 10, 26, 9, 0, 0, 0}};
};

TEST_F(OpenCharacteristic, TheOverviewsPseudoDocumentOpensNothing)
{
    CQuorinDoc doc;
    // The open reports success although no database is opened, so a true result alone does not
    // mean that a characteristic is loaded; m_DbOpen tells the two apart.
    EXPECT_TRUE(doc.OnOpenDocument("Kenoview,Scan"));
    EXPECT_FALSE(doc.m_DbOpen);
    EXPECT_TRUE(doc.m_CurrentChar.isEmpty());
    EXPECT_TRUE(m_App.m_CommManager.m_Calls.isEmpty());
}

TEST_F(OpenCharacteristic, ANameWithAFolderOpensThePartFileThereAndLoadsNewestFirstIntoOldestFirst)
{
    Characteristic c{kBoreKey};
    // With 30 rows and a limit of 25, the newest-first query yields 08:29 down to 08:05, and the
    // five oldest rows are left out. The document holds them turned round: index 0 is 08:05 and
    // index 24 is 08:29.
    c.mostRecent = 25;
    AddBore(c, 30);
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_Dir.path() + "/P1," + kBoreKey));

    // Opening also moves the process's current folder. The expected side is made canonical because
    // the temporary folder's path may run through a symbolic link.
    EXPECT_EQ(QDir::currentPath(), QDir(m_Dir.path()).canonicalPath());
    EXPECT_EQ(doc.m_PartFilePath, Path("P1"));
    EXPECT_EQ(doc.m_Folder, m_Dir.path());
    EXPECT_EQ(doc.m_FileName, "P1");
    EXPECT_EQ(doc.m_CurrentChar, kBoreKey);
    EXPECT_EQ(doc.m_PartNumber, "123");
    // The text is compared exactly, including the two blanks after the table name, which also
    // stand before WHERE when there is a user's query.
    EXPECT_EQ(doc.m_DataSQL, "SELECT * FROM [Bore ---- Lathe]  ORDER BY [Date] DESC,[Time] DESC");
    ASSERT_EQ(doc.m_NumSgs, 25);
    EXPECT_EQ(doc.SgText(0, 1), "08:05:00");
    EXPECT_EQ(doc.SgText(24, 1), "08:29:00");
    EXPECT_EQ(doc.SgValue(24, 0), 29.0);
    // The total counts the rows of the whole table, while m_NumSgs counts only those loaded under
    // the limit.
    EXPECT_EQ(doc.m_TotalSgs, 30);
    EXPECT_TRUE(doc.m_DbOpen && doc.m_JustOpened && doc.m_CommSignedUp);

    ASSERT_EQ(m_App.m_CommManager.m_Calls.size(), 1);
    const GageGuestCall& call = m_App.m_CommManager.m_Calls[0];
    EXPECT_TRUE(call.signup);
    EXPECT_EQ(call.doc, &doc);
    EXPECT_EQ(call.port, 0);  // signed up whatever the port
    EXPECT_EQ(call.commParms, "9600,N,8,1");
    EXPECT_EQ(call.handshaking, 2);
    EXPECT_EQ(call.gageId, "G1");
    EXPECT_EQ(call.gageIdLen, 2);
    EXPECT_EQ(std::tuple(call.gageIdPos, call.samplePos, call.sampleLen, call.minRecLen, call.maxRecLen),
              std::tuple(1, 9, 7, 0, 80));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(OpenCharacteristic, ANameWithoutAFolderOpensInTheCurrentFolderAndKeepsTheDocumentsFolder)
{
    AddBore({kBoreKey}, 3);
    // The current folder belongs to the whole process and an earlier open may have moved it, so it
    // is set here before a name without a folder is used.
    QDir::setCurrent(m_Dir.path());
    CQuorinDoc doc;
    // A folder that the open would not produce itself shows that the field is left alone when the
    // name has none.
    doc.m_Folder = "/kept";
    ASSERT_TRUE(doc.OnOpenDocument("P1," + kBoreKey));
    EXPECT_EQ(doc.m_Folder, "/kept");
    EXPECT_EQ(doc.m_FileName, "P1");
    EXPECT_EQ(doc.m_NumSgs, 3);
}

TEST_F(OpenCharacteristic, APathWithItsExtensionNamesTheSamePartFile)
{
    AddBore({kBoreKey}, 3);
    // The file on disk is P1.MDB. Both spellings of the extension must be taken off, so that path
    // and file name come out as they do for a name without one.
    for (const char* extension : {".MDB", ".mdb"}) {
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + extension + "," + kBoreKey)) << extension;
        EXPECT_EQ(doc.m_PartFilePath, Path("P1"));
        EXPECT_EQ(doc.m_FileName, "P1");
        EXPECT_EQ(doc.m_NumSgs, 3);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(OpenCharacteristic, AStoredTableNameInTheNameIsTakenInDisplayForm)
{
    AddBore({"Dia. 1 ---- Turning"}, 2);
    CQuorinDoc doc;
    // The name carries the key in the form StoredTableName gives it, yet the document must end
    // with the key in display form.
    ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + StoredTableName("Dia. 1 ---- Turning")));
    EXPECT_EQ(doc.m_CurrentChar, "Dia. 1 ---- Turning");
    EXPECT_EQ(doc.m_NumSgs, 2);
}

// The name is split at the first comma that ends an existing Part file's
// path, else at the first comma: a folder and a key may both hold commas.
TEST_F(OpenCharacteristic, CommasInTheFolderAndInTheKey)
{
    const QString east = Path("Line 3, east");
    ASSERT_TRUE(QDir().mkpath(east));
    const struct {
        const char* what;
        QString folder;
        QString key;
    } cases[] = {
        {"neither", m_Dir.path(), kBoreKey},
        {"in the folder", east, kBoreKey},
        {"in the key", m_Dir.path(), "Bore, inner ---- Lathe"},
        {"both", east, "Bore, inner ---- Lathe, west"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases use two folders in turn, so the third and fourth find the P2.MDB of the first
        // and second and only add their characteristic to it.
        const QString file = c.folder + "/P2.MDB";
        if (!QFile::exists(file))
            CreatePartFile(file, "123");
        Characteristic bore{c.key};
        bore.sgSize = 2;
        AddCharacteristic(file, bore);
        RunSql(file, {SubgroupInsert(c.key, "10/25/2004", "08:00:00", {"1", "2"}, "A")});
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(c.folder + "/P2," + c.key));
        EXPECT_EQ(doc.m_PartFilePath, c.folder + "/P2");
        EXPECT_EQ(doc.m_Folder, c.folder);
        EXPECT_EQ(doc.m_CurrentChar, c.key);
        EXPECT_EQ(doc.m_NumSgs, 1);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    // Without such a file the path ends at the first comma.
    const std::optional<DocumentName> missing = SplitDocumentName(Path("Line 9, west/P9,Bore ---- Lathe"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->path, Path("Line 9"));
    // A name without a comma gives no result, even though P1.MDB exists.
    EXPECT_FALSE(SplitDocumentName(Path("P1")).has_value());
}

// The key is matched case-blind; the document takes it as the row has it.
TEST_F(OpenCharacteristic, AKeyTypedInAnotherCaseTakesTheStoredKey)
{
    AddBore({kBoreKey}, 2);
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + ",BORE ---- lathe"));
    EXPECT_EQ(doc.m_CurrentChar, kBoreKey);
    EXPECT_EQ(doc.m_NumSgs, 2);
}

TEST_F(OpenCharacteristic, TheUsersQuerySelectsTheSubgroups)
{
    Characteristic c{kBoreKey};
    // Rows 0 to 5 take shifts A and B in turn, so the query keeps rows 1, 3 and 5, and they still
    // come out oldest first.
    c.query = "[Shift] = 'B'";
    AddBore(c, 6);
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
    EXPECT_TRUE(doc.m_SelUserQuery);
    EXPECT_EQ(doc.m_DataSQL, "SELECT * FROM [Bore ---- Lathe]  WHERE [Shift] = 'B' ORDER BY [Date] DESC,[Time] DESC");
    EXPECT_EQ(doc.m_Query, "[Shift] = 'B'");
    EXPECT_EQ(Times(doc), (QStringList{"08:01:00", "08:03:00", "08:05:00"}));
}

// One row of the port test: the station's option text, the port stored with the characteristic,
// and the port the sign-up must use.
struct PortCase {
    const char* options;
    int stored;
    int used;
};

TEST_F(OpenCharacteristic, TheGagePortCanBeReplacedByTheOptions)
{
    // An option port replaces a stored port that is not 0, in either case of letters and after
    // other text. A stored 0 stays 0, "COMM#X" without a number turns a stored 2 into 0, and empty
    // options leave the stored port.
    const PortCase cases[] = {{"COMM#3", 1, 3}, {"X, comm#3", 1, 3}, {"COMM#3", 0, 0}, {"COMM#X", 2, 0}, {"", 2, 2}};
    int n = 0;
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.options);
        // All cases write to the same P1.MDB, so each needs a key of its own; n makes "Port 0 ----
        // Test", "Port 1 ---- Test" and so on.
        Characteristic portChar{QString("Port %1 ---- Test").arg(n++)};
        portChar.commPort = c.stored;
        AddBore(portChar, 1);
        m_App.m_SpecialOptions = c.options;
        // The manager keeps its record across the loop, so it is emptied to let the size check
        // below count this open's calls alone.
        m_App.m_CommManager.m_Calls.clear();
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + portChar.key));
        ASSERT_EQ(m_App.m_CommManager.m_Calls.size(), 1);
        EXPECT_EQ(m_App.m_CommManager.m_Calls[0].port, c.used);
        // The document keeps the stored port beside the one in use, so an option's replacement
        // does not hide what the file says.
        EXPECT_EQ(doc.m_CommPortStored, c.stored);
    }
}

TEST_F(OpenCharacteristic, AMissingPartFileIsReported)
{
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(Path("P9") + "," + kBoreKey));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Sorry, unable to find the Part File '" + Path("P9") + "'.\n\nPlease choose a different part.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_FALSE(doc.m_DbOpen);
}

TEST_F(OpenCharacteristic, AFileThatIsNoDatabaseIsReportedAfterTheOpenError)
{
    WriteFile(Path("P2.MDB"), "not a database at all, just some text for the file");
    // Two boxes come: the first from the failed open of the database, the second naming the file.
    // Each needs its answer queued.
    m_Prompts.Answer({IDOK, IDOK});
    CQuorinDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(Path("P2") + "," + kBoreKey));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Error Doing Open on " + Path("P2"));
    EXPECT_EQ(m_Prompts.Shown()[1].caption, kAppName);
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONSTOP));
}

TEST_F(OpenCharacteristic, AnUnknownCharacteristicFailsItsDescriptionRead)
{
    m_Prompts.Answer({IDOK, IDOK});
    CQuorinDoc doc;
    // P1.MDB has no characteristic here, so the description row is missing while its table is
    // readable. That is why the second box ends after "Got SQL Error: " with no error text.
    EXPECT_FALSE(doc.OnOpenDocument(Path("P1") + ",Nothing ---- Here"));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Characteristic Not Found");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Doing ReadCharDescTable, Got SQL Error: ");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, kAppName);
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONSTOP));
    EXPECT_FALSE(doc.m_DbOpen);
}

TEST_F(OpenCharacteristic, ADescriptionThatCannotBeReadNamesItsReader)
{
    const struct {
        const char* dropped;
        const char* message;
    } cases[] = {
        {"_QDZ1_Part Description", "Doing ReadPartDescTable, Got SQL Error: "},
        {"_QDZ2_Char Descriptions", "Doing ReadCharDescTable, Got SQL Error: "},
        {"_QDZ3_Variable Field Descriptions", "Doing Read_VarFieldTable, Got SQL Error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped);
        // The previous round dropped a table from the file, so each case starts from a new one and
        // lacks only the table under test.
        QFile::remove(Path("P1.MDB"));
        CreatePartFile(Path("P1.MDB"), "123");
        AddBore({kBoreKey}, 2);
        RunSql(Path("P1.MDB"), {QString("DROP TABLE [%1]").arg(c.dropped)});
        m_Prompts.Clear();
        // Three answers are queued as a reserve, because the number of boxes is not checked here;
        // only the last one must name the reader that failed.
        m_Prompts.Answer({IDOK, IDOK, IDOK});
        CQuorinDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
        ASSERT_FALSE(m_Prompts.Shown().isEmpty());
        EXPECT_EQ(m_Prompts.Shown().back().text, c.message);
        EXPECT_EQ(m_Prompts.Shown().back().caption, kAppName);
        EXPECT_EQ(m_Prompts.Shown().back().Icon(), unsigned(MB_ICONSTOP));
        EXPECT_FALSE(doc.m_DbOpen || doc.m_CommSignedUp);
        // Sign-up must not happen before the descriptions are read, or a failed open would leave
        // the gage manager with a document that holds no data.
        EXPECT_TRUE(m_App.m_CommManager.m_Calls.isEmpty());
    }
}

TEST_F(OpenCharacteristic, ACharacteristicWithoutItsTableIsNotFound)
{
    AddBore({kBoreKey}, 2);
    // Only the data table goes; the description row stays. The open therefore gets past the
    // description read and fails at the select, which leads to a different closing box than an
    // unknown key does.
    RunSql(Path("P1.MDB"), {"DROP TABLE [" + kBoreKey + "]"});
    m_Prompts.Answer({IDOK, IDOK});
    CQuorinDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("An error occurred trying to Select data"));
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Sorry, unable to find the characteristic '" + kBoreKey +
                                             "'.\n\nPlease choose a different characteristic.");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "The part / characteristic was not found");
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_FALSE(doc.m_DbOpen || doc.m_JustOpened || doc.m_CommSignedUp);
    EXPECT_TRUE(m_App.m_CommManager.m_Calls.isEmpty());
}

TEST_F(OpenCharacteristic, AnEnabledStationListsTheChartUnlessTheOverviewOpenedIt)
{
    AddBore({kBoreKey}, 2);
    m_App.m_KenoviewMode = "ENABLED";
    // The expected line holds the folder, file name and part number joined by four asterisks, the
    // key, then a time, a number and a time. Both times are the fixed clock's.
    const QString line = m_Dir.path() + ",P1.MDB****123," + kBoreKey + ",10/26/2004 09:00:00,0.000000,10/26/2004 09:00:00";
    {
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
        EXPECT_EQ(ReadFile(Path("ST.txt")), (line + "\r\n").toUtf8());
        // The flag serves one open only: the open that finds it set adds no line and resets it, so
        // the next chart is listed again.
        m_App.m_OpenedFromOverview = true;
        CQuorinDoc fromOverview;
        ASSERT_TRUE(fromOverview.OnOpenDocument(Path("P1") + "," + kBoreKey));
        EXPECT_FALSE(m_App.m_OpenedFromOverview);
        EXPECT_EQ(ReadFile(Path("ST.txt")), (line + "\r\n").toUtf8());
    }
    // Closing empties the line again.
    EXPECT_EQ(ReadFile(Path("ST.txt")), "\r\n");
}

TEST_F(OpenCharacteristic, AStationNotEnabledWritesNoStationFile)
{
    AddBore({kBoreKey}, 2);
    for (const char* mode : {"DISABLED", "MANAGER"}) {
        m_App.m_KenoviewMode = mode;
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
    }
    EXPECT_FALSE(QFile::exists(Path("ST.txt")));
}

// A cell another program wrote that is no number, date or time: the
// characteristic opens with the cell missing, and one box names it.
TEST_F(OpenCharacteristic, AnUnreadableCellIsMissingAndToldOnce)
{
    const struct {
        const char* set;    // on the row of 08:01
        int slot;           // the value or text slot that turns missing
        // Tells which accessor the slot belongs to: true means SgValue, where 0 is Sample 1 and 1
        // is Sample 2; false means SgText, where 0 is the date and 1 the time.
        bool sample;
        const char* named;  // the value and the field the box names
    } cases[] = {
        {"\"Sample 1\" = 'abc'", 0, true, "'abc' of the field 'Sample 1'"},
        {"\"Sample 2\" = 'NaN'", 1, true, "'NaN' of the field 'Sample 2'"},
        {"\"Sample 1\" = X'00ff'", 0, true, "'' of the field 'Sample 1'"},
        {"\"Sample 2\" = 9e999", 1, true, "'INF' of the field 'Sample 2'"},
        {"\"Time\" = '25:99:99'", 1, false, "'25:99:99' of the field 'Time'"},
        {"\"Date\" = '2004-13-45'", 0, false, "'2004-13-45' of the field 'Date'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        QFile::remove(Path("P1.MDB"));
        CreatePartFile(Path("P1.MDB"), "123");
        AddBore({kBoreKey}, 3);
        // Times are stored with the day 1899-12-30 in front, so the condition must spell it out to
        // hit the row of 08:01, whose first sample is 1.
        RunRawSql(Path("P1.MDB"), QString("UPDATE \"%1\" SET %2 WHERE \"Time\" = '1899-12-30 08:01:00'").arg(kBoreKey, c.set));
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
        ASSERT_EQ(doc.m_NumSgs, 3);
        // The row may sort elsewhere by its odd date or time: one subgroup
        // misses the cell, the others keep theirs.
        int missing = 0;
        double firstSamples = 0;
        for (int sg = 0; sg < 3; ++sg) {
            // A missing sample reads as kMissingValue and a missing date or time as an empty text,
            // so the test for a gap depends on the kind of slot.
            const bool gone = c.sample ? doc.SgValue(sg, c.slot) == CQuorinDoc::kMissingValue
                                       : doc.SgText(sg, c.slot).isEmpty();
            missing += gone;
            if (doc.SgValue(sg, 0) != CQuorinDoc::kMissingValue)
                firstSamples += doc.SgValue(sg, 0);
        }
        EXPECT_EQ(missing, 1);
        // The first samples are 0, 1 and 2. If the changed cell is the first sample, the 1 drops
        // out and the sum is 2; otherwise it is 3. The sum holds wherever the changed row sorts.
        EXPECT_EQ(firstSamples, c.sample && c.slot == 0 ? 0.0 + 2.0 : 0.0 + 1.0 + 2.0);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Unreadable Values");
        EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(m_Prompts.Shown()[0].text.section("\n\n", 0, 0),
                  "1 value(s) of the characteristic '" + kBoreKey + "' could not be read and are treated as missing.");
        // Only the value and field are compared, since the row named after them can have an
        // unreadable date or time itself.
        EXPECT_TRUE(m_Prompts.Shown()[0].text.contains(QString("The first is the value %1").arg(c.named)))
            << m_Prompts.Shown()[0].text.toStdString();
    }
}

TEST_F(OpenCharacteristic, UnreadableCellsAreCountedAndTheFirstNamedWithItsRow)
{
    AddBore({kBoreKey}, 4);
    // The stored times compare as texts in time order, so of the rows 08:00 to 08:03 the last two
    // are changed, which gives the count of 2.
    RunRawSql(Path("P1.MDB"), QString("UPDATE \"%1\" SET \"Sample 1\" = 'x' WHERE \"Time\" >= '1899-12-30 08:02:00'").arg(kBoreKey));
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    // The rows come newest first: 08:03 is met first.
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "2 value(s) of the characteristic '" + kBoreKey + "' could not be read and are treated as missing.\n\n"
              "The first is the value 'x' of the field 'Sample 1' in the subgroup of 10/25/2004 08:03:00.\n\n"
              "A value typed over it in the data-entry window replaces it.");
}

// The SG size builds the field list the rows are read by: one the table
// does not hold is refused once, and nothing opens.
TEST_F(OpenCharacteristic, ASubgroupSizeTheTableDoesNotHoldIsRefusedOnce)
{
    // The table has two sample columns, so 1 and 3 are refused just as 0, a negative number, Null
    // or 10000 are: the size must fit the table, not merely lie in a range.
    for (const char* size : {"0", "-1", "Null", "1", "3", "26", "10000"}) {
        SCOPED_TRACE(size);
        QFile::remove(Path("P1.MDB"));
        CreatePartFile(Path("P1.MDB"), "123");
        AddBore({kBoreKey}, 3);
        // The size goes unquoted into the statement, which makes "Null" a real SQL NULL. No
        // condition is needed, as the file has one characteristic.
        RunRawSql(Path("P1.MDB"), QString("UPDATE \"_QDZ2_Char Descriptions\" SET \"SG Size\" = %1").arg(size));
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error during File Integrity Check");
        EXPECT_EQ(m_Prompts.Shown()[0].text,
                  "Error: An invalid SG size was found in the Characteristic Description Table.\n\n"
                  "You may be able to repair the file using Microsoft Access.\n\n"
                  "Contact Halvern if you need additional help.");
        EXPECT_FALSE(doc.m_DbOpen || doc.m_JustOpened || doc.m_CommSignedUp);
        EXPECT_TRUE(m_App.m_CommManager.m_Calls.isEmpty());
    }
}

TEST_F(OpenCharacteristic, ALargeSubgroupSizeItsTableHoldsOpens)
{
    Characteristic c{kBoreKey};
    // AddBore would set the size back to 2, so the characteristic is added directly. Its table is
    // made for 30 samples and has no subgroups, and still it opens, so 26 was refused above only
    // because that table was narrower.
    c.sgSize = 30;
    AddCharacteristic(Path("P1.MDB"), c);
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
    EXPECT_EQ(doc.m_NumSamples, 30);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(OpenCharacteristic, AnUslBelowTheLslIsToldWhenTheCharacteristicOpens)
{
    AddBore({kBoreKey}, 2);
    // The limits are written straight into the row in the wrong order. This is told in one box but
    // does not stop the open: both subgroups are loaded.
    RunRawSql(Path("P1.MDB"), "UPDATE \"_QDZ2_Char Descriptions\" SET \"USL\" = 9.5, \"LSL\" = 10.5");
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("P1") + "," + kBoreKey));
    EXPECT_EQ(doc.m_NumSgs, 2);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Invalid Specifications...");
    EXPECT_EQ(m_Prompts.Shown()[0].text, "The USL (9.5) of the characteristic '" + kBoreKey +
                                             "' is below its LSL (10.5).\n\nThe USL must be greater than the "
                                             "Target and\nthe Target must be greater than the LSL");
    // An upper limit alone has no LSL to compare with.
    RunRawSql(Path("P1.MDB"), "UPDATE \"_QDZ2_Char Descriptions\" SET \"Unilateral\" = 1");
    // The row keeps 9.5 and 10.5 and only Unilateral has changed, so after this clearing an empty
    // list shows that the flag alone silences the box.
    m_Prompts.Clear();
    CQuorinDoc upperOnly;
    ASSERT_TRUE(upperOnly.OnOpenDocument(Path("P1") + "," + kBoreKey));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

} // namespace
