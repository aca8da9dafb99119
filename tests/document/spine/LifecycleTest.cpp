// Closing and destroying documents: the gage sign-out, the pending rename of
// the characteristic table, and the station file.
#include "tests/support/SpineFixture.h"

using namespace platform;
using namespace partfiles;

namespace {

// Runs CQuorinDoc through ClosePartDatabase and through its destructor, then checks what is left:
// the calls recorded by the gage manager, the document's own flags and arrays, and the bytes of
// the station file. SetUp makes the test's folder the log folder, so StationFile() is the file the
// destructor works on. Documents under test for the destructor live in an inner block, because it
// must have run before the results are read. Describe fills in folder, file name and key by hand,
// so those cases need no open database.
class DocumentLifecycle : public SpineFixture {
protected:
    void SetUp() override
    {
        m_App.m_LogFolder = m_Dir.path();
        m_App.m_StationFile = "STATION_1.txt";
        m_App.m_DriveTable = "";
    }
    QString StationFile() const { return Path("STATION_1.txt"); }
    // A line of this station's file for the chart of P1 / Bore ---- Lathe.
    QString OwnLine() const
    {
        // The first three comma fields identify the chart: folder, file name and Part number
        // joined by "****", and key. The file name carries ".MDB" here, while Describe sets
        // m_FileName to a bare "P1".
        return m_Dir.path() + ",P1.MDB****123,Bore ---- Lathe,10/25/2004 08:00:00,1.234000,10/25/2004 08:00:00";
    }
    static void Describe(CQuorinDoc& doc, const QString& folder)
    {
        doc.m_Folder = folder;
        doc.m_FileName = "P1";
        doc.m_PartNumber = "123";
        doc.m_CurrentChar = "Bore ---- Lathe";
    }
};

TEST_F(DocumentLifecycle, ClosingSignsOutOfTheGageManagerAndFreesTheArrays)
{
    CreatePartFile(Path("P1.MDB"), "123");
    CQuorinDoc doc;
    ASSERT_TRUE(doc.OpenPartDatabase(Connect(Path("P1"))));
    // Set by hand, without a real sign-up, so the single call recorded below can only be the
    // sign-out.
    doc.m_CommSignedUp = true;
    doc.m_CommPort = 3;
    doc.m_DataArraysAllocated = true;
    doc.m_SgValues.assign(10, 1.0);
    doc.m_TableNamesAllocated = true;
    doc.m_CharTableNames = QStringList{"A ---- B"};

    doc.ClosePartDatabase();

    ASSERT_EQ(m_App.m_CommManager.m_Calls.size(), 1);
    const GageGuestCall& call = m_App.m_CommManager.m_Calls[0];
    EXPECT_FALSE(call.signup);
    EXPECT_EQ(call.doc, &doc);
    EXPECT_EQ(call.port, 3);
    EXPECT_FALSE(doc.m_CommSignedUp || doc.m_DbOpen || doc.m_DataArraysAllocated || doc.m_TableNamesAllocated);
    EXPECT_TRUE(doc.m_SgValues.empty() && doc.m_CharTableNames.isEmpty());
    EXPECT_FALSE(doc.m_Database.IsOpen());
}

struct StationCase {
    const char* mode;
    const char* partNumber;
    const char* fileName; // empty for a document that was never opened as a chart
    bool emptied;
};

TEST_F(DocumentLifecycle, TheDestructorEmptiesItsStationLinesOnlyWhenEnabled)
{
    // Emptying takes both the ENABLED mode and a file name. The station line keeps "****123" in
    // each case, so the second row shows that an empty Part number does not prevent the match.
    const StationCase cases[] = {
        {"ENABLED", "123", "P1", true},
        {"ENABLED", "", "P1", true}, // a Part file without a Part number
        {"ENABLED", "", "", false},
        {"DISABLED", "123", "P1", false},
        {"MANAGER", "123", "P1", false},
    };
    const QByteArray other = "/elsewhere,P9.MDB****9,Other ---- Char,10/25/2004 08:00:00, 1.000,10/25/2004 08:00:00";
    for (const StationCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " '" + c.partNumber + "' '" + c.fileName + "'");
        const QByteArray before = OwnLine().toUtf8() + "\r\n" + other + "\r\n";
        WriteFile(StationFile(), before);
        m_App.m_KenoviewMode = c.mode;
        {
            CQuorinDoc doc;
            Describe(doc, m_Dir.path());
            doc.m_PartNumber = c.partNumber;
            doc.m_FileName = c.fileName;
        }
        // Emptying removes the text of the line but keeps its "\r\n", so the other station line
        // stays the second line of the file.
        EXPECT_EQ(ReadFile(StationFile()), c.emptied ? "\r\n" + other + "\r\n" : before);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(DocumentLifecycle, ALineIsMatchedByFolderFileAndKeyAndAFieldWithoutStarsIsTheWholeFileName)
{
    m_App.m_KenoviewMode = "ENABLED";
    CreatePartFile(Path("P1.MDB"), "123");
    const QString folder = m_Dir.path();
    const QStringList lines = {
        folder + ",p1.mdb,Bore ---- Lathe,a,b,c",       // no "****": the whole field, cut; the one file of that name
        folder + ",P1.MDB****123,Bore ---- Lathe,a,b,c", // this chart
        folder + ",P1.MDB****123,bore ---- lathe,a,b,c", // key compared exactly
        folder + "/x,P1.MDB****123,Bore ---- Lathe,a,b,c", // another folder
        folder + ",P12.MDB****123,Bore ---- Lathe,a,b,c",  // another file
    };
    WriteFile(StationFile(), lines.join("\r\n").toUtf8() + "\r\n");
    {
        CQuorinDoc doc;
        Describe(doc, folder);
    }
    // The first two lines match and leave only their line ends, hence the two leading "\r\n"; the
    // other three keep their text and their places.
    EXPECT_EQ(ReadFile(StationFile()),
              ("\r\n\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n" + lines[4] + "\r\n").toUtf8());
}

TEST_F(DocumentLifecycle, AMissingStationFileIsReportedByTheReaderAndNotCreated)
{
    m_App.m_KenoviewMode = "ENABLED";
    // Queued before the block, because the box comes up while the destructor runs.
    m_Prompts.Answer(IDOK);
    {
        CQuorinDoc doc;
        Describe(doc, m_Dir.path());
    }
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "General Purpose File Read Info");
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The file, " + StationFile() + ", could not be opened for reading, error code #2.\n\n File Not Found.");
    EXPECT_FALSE(QFile::exists(StationFile()));
}

TEST_F(DocumentLifecycle, ANeverOpenedDocumentIsDestroyedWithoutTouchingAnything)
{
    // With the mode enabled and no station file on disk, a read would bring up the box of the
    // previous test. No box therefore means the file was not even tried.
    m_App.m_KenoviewMode = "ENABLED";
    {
        CQuorinDoc doc;
    }
    EXPECT_FALSE(QFile::exists(StationFile()));
    EXPECT_TRUE(m_App.m_CommManager.m_Calls.isEmpty());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(DocumentLifecycle, AnOpenDocumentIsClosedByItsDestructor)
{
    CreatePartFile(Path("P1.MDB"), "123");
    {
        CQuorinDoc doc;
        ASSERT_TRUE(doc.OpenPartDatabase(Connect(Path("P1"))));
        doc.m_CommSignedUp = true;
        doc.m_CommPort = 2;
    }
    // The manager's record outlives the document, so port and direction can still be checked here.
    ASSERT_EQ(m_App.m_CommManager.m_Calls.size(), 1);
    EXPECT_FALSE(m_App.m_CommManager.m_Calls[0].signup);
    EXPECT_EQ(m_App.m_CommManager.m_Calls[0].port, 2);
}

} // namespace
