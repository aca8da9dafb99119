// Characteristic descriptions: the row written from the five pages, read
// back with the special options, and the subgroup tables.
#include "document/CharPages.h"
#include "tests/document/tables/TablesFixture.h"

#include <QDir>

#include <limits>

using namespace platform;
using tables_test::PartFileFixture;
namespace db = platform::db;

namespace {

// Drives the characteristic description table through a CQuorinDoc working on a real Part file,
// and checks what is stored as well as what comes back. Tests fill the five pages, write them, and
// then look at the table by direct SQL or by reading the row on a fresh document. The deferred
// table name on the document steers a write: it names the old row to replace, and a different name
// on the page makes the write a rename. Message boxes are answered from a queue, so an answer has
// to be queued before the call that shows the box.
const QString kTemplateTail = "xxxxxxxxxx,0050,0080,0300,0200";

// One object of each page with its default values, so a test sets only what it is about. Copying
// the struct copies all five pages, which lets a test spoil a copy and keep the original.
struct Pages {
    CNewCharRequired required;
    CNewCharOptional optional;
    CNewCharGage gage;
    CNewCharFormat format;
    CNewCharStartup misc;
};

class CharDescTable : public PartFileFixture {
protected:
    // The field rows must be there before a subgroup table is created, because the table takes its
    // columns from them. The number that opens the format is the width of a text column: "10,PIR"
    // gives Shift 10 characters and "1,IR" gives Invalidated one, while the Date fields get no
    // width.
    CharDescTable()
    {
        SetFieldRows({{"Date", "Date", "10,IR"},
                      {"Time", "Date", "11,IR"},
                      {"Shift", "text", "10,PIR"},
                      {"Invalidated", "text", "1,IR"}});
    }

    // Creates the characteristic `key` as the characteristic editor does:
    // field list, subgroup table, description row.
    void Create(const QString& key, Pages& pages)
    {
        // The name on the page is set here, so a caller's own m_CharName is overwritten. The
        // caller's pages are passed on by reference and keep what the write changes in them.
        pages.required.m_CharName = key;
        CQuorinDoc doc;
        Open(doc);
        doc.m_CurrentChar = key;
        // The size has to be on the document before CreateCharTable, which makes one sample column
        // for each unit of it: a size of 2 gives [Sample 1] and [Sample 2].
        doc.m_SgSize = pages.required.m_SubgroupSize;
        doc.m_AttributeFlag = pages.required.m_DataType ? 1 : 0;
        ASSERT_TRUE(doc.Read_VarFieldTable());
        ASSERT_TRUE(doc.CreateCharTable());
        // With no deferred name the write adds a new characteristic. An old key left here would
        // turn it into a replacement or a rename.
        doc.m_DeferredTable.clear();
        ASSERT_TRUE(Write(doc, pages));
    }

    void Create(const QString& key)
    {
        // The pages are made only now, so settings a test puts on the application beforehand can
        // enter their defaults.
        Pages pages;
        Create(key, pages);
    }

    // Passes the pages by address, and the document may write back into them: a ticked ApplyToGage
    // of 1 is -1 afterwards.
    static bool Write(CQuorinDoc& doc, Pages& p)
    {
        return doc.WriteCharDescTable(&p.required, &p.optional, &p.gage, &p.format, &p.misc);
    }

    // Reads `key` on `doc`, failing the test when it cannot.
    void Read(CQuorinDoc& doc, const QString& key, bool setLimitCache = false)
    {
        // The key is given in display form, dots included, even when the stored name differs. The
        // ASSERT below leaves only this helper, so a test goes on after a failed read with the
        // failure recorded.
        Open(doc);
        doc.m_CurrentChar = key;
        ASSERT_TRUE(doc.ReadCharDescTable(setLimitCache));
    }

    // Sets stored columns of the row of `key` (display form).
    void Update(const QString& key, const QString& assignments) const
    {
        // The key is converted to its stored form here, but the assignments go into the SQL as
        // they are, so a caller must double any apostrophe inside a value.
        Run({"UPDATE [_QDZ2_Char Descriptions] SET " + assignments +
             " WHERE [Characteristic ---- Dept/Process] = '" + StoredTableName(key) + "'"});
    }

    // Returns the keys as stored, not as displayed: a dotted key comes back with middle dots.
    QStringList Keys() const
    {
        QStringList keys;
        for (const QStringList& row :
             Rows("SELECT [Characteristic ---- Dept/Process] FROM [_QDZ2_Char Descriptions]"))
            keys << row[0];
        return keys;
    }

    QString Stored(const QString& key, const QString& column) const
    {
        // A missing row gives the text "<no row>", so it cannot pass for a column that is merely
        // empty.
        const auto rows = Rows("SELECT [" + column + "] FROM [_QDZ2_Char Descriptions] WHERE "
                               "[Characteristic ---- Dept/Process] = '" + StoredTableName(key) + "'");
        return rows.isEmpty() ? QString("<no row>") : rows[0][0];
    }
};

// Gives most pages at least one value that differs from its default, so a column written from the
// wrong member shows up. The apostrophes in the paths and the instructions would end an SQL text
// early if they were not quoted.
TEST_F(CharDescTable, RowWrittenFromThePagesAndReadBack)
{
    Pages p;
    p.required.m_DeptProcess = "Cut";
    p.required.m_Unilateral = 1;
    p.required.m_SubgroupSize = 4;
    p.required.m_USL = 10.5;
    p.required.m_Target = 10.25;
    p.required.m_LSL = 10;
    p.required.m_StartupView = "H,SG";
    p.required.m_AttFile = "/data/o'neil.att";
    p.required.m_SDType = 1;
    p.optional.m_SpecialInst = "Use gauge 7 | don't drop";
    p.optional.m_CadFilename = "/pics/o'neil.jpg";
    p.optional.m_AutoSave = true;
    p.optional.m_MaxSGs = 500;
    p.optional.m_HistogramSigmas = 4;
    p.optional.m_MAWS = 8;
    p.gage.m_CommPort = 2;
    p.gage.m_CommParms = "4800,E,7,1";
    p.gage.m_GageID = "G1";
    p.gage.m_ApplyToGage = 1;
    p.gage.m_KBSamplePrefix = "K   ";
    p.format.m_FMTsamps_Right = 2;
    Create("Width ---- Cut", p);

    EXPECT_EQ(p.gage.m_ApplyToGage, -1); // a ticked box is stored as -1, in the page too
    EXPECT_EQ(Keys(), QStringList{"Width ---- Cut"});
    // Columns are addressed by position from here on, so the checks depend on the column order of
    // the master file: 7 is StartupViewType, 36 is ApplyToGage and 51 is Version.
    const auto row = Rows("SELECT * FROM [_QDZ2_Char Descriptions]")[0];
    ASSERT_EQ(row.size(), 58);
    EXPECT_EQ(row[1], "V");
    EXPECT_EQ(row[7], "H,SG");
    // A bar in the instructions is stored as a slash, while the apostrophe is kept.
    EXPECT_EQ(row[8], "Use gauge 7 / don't drop");
    EXPECT_EQ(row[36], "-1");
    EXPECT_EQ(row[51], "7/2/96");
    // Positions 52 to 55 hold style, most recent count, chart width and sigma method; the last is
    // RMS because the page's m_SDType is 1.
    EXPECT_EQ(QStringList(row.mid(52, 4)), (QStringList{"1", "25", "25", "RMS"}));
    EXPECT_EQ(row[56], "/data/o'neil.att");
    EXPECT_EQ(row[57], "**0000000000000" + QString("0") + kTemplateTail);

    CQuorinDoc doc;
    Read(doc, "Width ---- Cut");
    EXPECT_EQ(doc.m_AttributeFlag, 0);
    EXPECT_EQ(doc.m_Unilateral, 1);
    EXPECT_EQ(doc.m_SgSize, 4);
    EXPECT_DOUBLE_EQ(doc.m_USL, 10.5);
    EXPECT_DOUBLE_EQ(doc.m_Target, 10.25);
    EXPECT_EQ(doc.m_StartupViewType, "H,SG");
    EXPECT_EQ(doc.m_InspectionInfo, "No Inspection Info has been defined.");
    EXPECT_EQ(doc.m_CadFilename, "/pics/o'neil.jpg");
    EXPECT_EQ(doc.m_AutoSave, 1);
    EXPECT_EQ(doc.m_MaxSGs, 500);
    EXPECT_EQ(doc.m_HistogramSigmas, 4);
    EXPECT_EQ(doc.m_MAWS, 8);
    EXPECT_EQ(doc.m_CommPort, 2);
    EXPECT_EQ(doc.m_CommParms, "4800,E,7,1");
    EXPECT_EQ(doc.m_CommHandshaking, 2);
    EXPECT_EQ(doc.m_GageSPos, 9);
    // The stored -1 is turned back into 1 for the document, so code that uses the document sees 0
    // or 1.
    EXPECT_EQ(doc.m_ApplyToGage, 1);
    EXPECT_EQ(doc.m_ApplyToKeyboard, 0);
    // The three blanks after the K on the page are gone once the row has been read.
    EXPECT_EQ(doc.m_KBSamplePrefix, "K");
    EXPECT_EQ(doc.m_Version, "7/2/96");
    EXPECT_TRUE(doc.m_SelMostRecent);
    EXPECT_EQ(doc.m_MostRecentCount, 25);
    EXPECT_EQ(doc.m_SelectionTitle, "xxx");
    EXPECT_EQ(doc.m_Spare1, "/data/o'neil.att");
    // Two digits on the left, two on the right and one for the point give a width of 5.
    EXPECT_EQ(doc.m_FmtSamps, "%5.2f");
    EXPECT_EQ(doc.m_BlankSheetRoom, 16);
    EXPECT_TRUE(doc.m_ReportStandard);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(CharDescTable, ANewCharacteristicIsStoredWithThePagesDefaults)
{
    // Must be set before Create, because the default attribute file is this folder followed by
    // "/example.att".
    m_App.m_WorkingFolder = "/srv/quorin";
    Create("A ---- Cut");
    const struct {
        const char* column;
        QString stored;
    } cases[] = {
        {"Attribute/Variable", "V"}, {"Unilateral", "0"}, {"SG Size", "5"}, {"USL", "0"},
        {"StartupViewType", "EDIT"}, {"Special Inst", ""},
        {"Inspection Info", "No Inspection Info has been defined."}, {"AutoSave", "0"}, {"Max SGs", "0"},
        {"Histogram Sigmas", "1"}, {"MAWS", "0"}, {"Gage-ID", ""}, {"Gage-IDPos", "0"}, {"Gage-SPos", "9"},
        {"Gage-SBytes", "7"}, {"Max Gage Rec Len", "0"}, {"Comm Port", "0"}, {"Comm Handshaking", "2"},
        {"ApplyToGage", "0"}, {"FMTscale_Left", "2"}, {"FMTscale_Right", "3"}, {"FMTspecs_Right", "3"},
        {"FMTcalcs_Left", "2"}, {"FMTcalcs_Right", "4"}, {"FMTsamps_Right", "3"}, {"ChOpt SD Type", "R/d2"},
        {"Spare1", "/srv/quorin/example.att"}, {"Spare2", "**" + QString(14, '0') + kTemplateTail},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Stored("A ---- Cut", c.column), c.stored) << c.column;
}

// A COMM# option replaces a stored port other than 0, and a text that is no number gives port 0; a
// stored 0 stays 0 whatever the option says. Option names are matched without regard to case and
// several may stand in one string, separated by commas. MOSTRECENT=050 changes the stored 25 to
// 50, but 300 and 4 leave it at 25.
TEST_F(CharDescTable, SpecialOptionsChangeWhatIsRead)
{
    Create("A ---- Cut");
    const struct {
        const char* options;
        int storedPort;
        int port;
        int mostRecent;
        int blankRoom;
    } cases[] = {
        {"COMM#5", 2, 5, 25, 16},
        {"COMM#5", 0, 0, 25, 16},
        {"comm#x, ", 3, 0, 25, 16},
        {"", 2, 2, 25, 16},
        {"MOSTRECENT=300", 0, 0, 25, 16},
        {"mostrecent=050", 0, 0, 50, 16},
        {"MOSTRECENT=4 , BLANK=030", 0, 0, 25, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // The options take effect during the read, so they are set before it; nothing in the row
        // changes with them.
        m_App.m_SpecialOptions = c.options;
        Update("A ---- Cut", QString("[Comm Port] = %1").arg(c.storedPort));
        CQuorinDoc doc;
        Read(doc, "A ---- Cut");
        EXPECT_EQ(doc.m_CommPort, c.port);
        // The port from the row is kept beside the one in use, so an override does not hide what
        // is stored: with COMM#5 over a stored 2 these are 5 and 2.
        EXPECT_EQ(doc.m_CommPortStored, c.storedPort);
        EXPECT_EQ(doc.m_MostRecentCount, c.mostRecent);
        // The chart width follows the most recent count, also when an option has changed that
        // count.
        EXPECT_EQ(doc.m_ChartWidth, c.mostRecent);
        EXPECT_EQ(doc.m_BlankSheetRoom, c.blankRoom);
    }
}

// R/d2 reads as type 0 and RMS as type 1, and both ignore the global setting. Any other text, the
// empty one included, reads as type 2, and then the global setting decides: 0 means R/d2 and 1
// means RMS.
TEST_F(CharDescTable, SigmaMethodReadCaseBlindWithTheGlobalSetting)
{
    Create("A ---- Cut");
    const struct {
        const char* stored;
        int global;
        int sdType;
        bool rd2;
    } cases[] = {
        {"r/D2", 1, 0, true}, {"R/d2", 0, 0, true},    {"rms", 0, 1, false},
        {"GLOBAL", 1, 2, false}, {"GLOBAL", 0, 2, true}, {"", 1, 2, false}, {"anything", 0, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " global " + std::to_string(c.global));
        Update("A ---- Cut", QString("[ChOpt SD Type] = '%1'").arg(c.stored));
        m_App.m_StdDevType = c.global;
        CQuorinDoc doc;
        Read(doc, "A ---- Cut");
        EXPECT_EQ(doc.m_SdType, c.sdType);
        // The two flags are opposites, so exactly one method is active even for type 2.
        EXPECT_EQ(doc.m_SdRd2, c.rd2);
        EXPECT_EQ(doc.m_SdRms, !c.rd2);
    }
}

// Choices 0 and 1 give R/d2 and RMS, and both 2 and 3 give GLOBAL. An "sd=" text inside the
// special instructions can replace the choice, in either case and in the middle of a sentence:
// choice 0 with "use sd=rms here" stores RMS. Choice 2 stays GLOBAL even with "SD=R/D2".
TEST_F(CharDescTable, SigmaTextWrittenFromTheChoiceUnlessTheInstructionsSayOtherwise)
{
    const struct {
        int choice;
        const char* instructions;
        const char* stored;
    } cases[] = {
        {0, "", "R/d2"}, {1, "", "RMS"}, {2, "", "GLOBAL"}, {3, "", "GLOBAL"},
        {0, "use sd=rms here", "RMS"}, {1, "SD=GLOBAL", "GLOBAL"}, {2, "SD=R/D2", "GLOBAL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.choice) + " " + c.instructions);
        Pages p;
        p.required.m_SDType = c.choice;
        p.optional.m_SpecialInst = c.instructions;
        p.required.m_CharName = "A ---- Cut";
        CQuorinDoc doc;
        Open(doc);
        // The deferred name equals the name on the page, so nothing is renamed and no subgroup
        // table is needed. The first pass finds no old row and each later pass replaces the row of
        // the pass before.
        doc.m_DeferredTable = "A ---- Cut";
        ASSERT_TRUE(Write(doc, p));
        EXPECT_EQ(Stored("A ---- Cut", "ChOpt SD Type"), c.stored);
    }
}

// [Modified Limits] of exactly 1 means modified limits, even when all four limits are 0. Otherwise
// one limit other than 0 makes them extended, also with a 2 in that column, and four zeros mean
// computed limits. The cached sum adds the squares, so limits of opposite sign do not cancel: 1,
// -1, 2 and 0 give 1 + 1 + 4 + 0 = 6, and 12.5 alone gives 156.25.
TEST_F(CharDescTable, LimitModeFollowsTheEnteredLimits)
{
    Create("A ---- Cut");
    const struct {
        const char* assignments;
        bool computed, extended, modified;
        double sum;
    } cases[] = {
        {"[UCLx]=0, [LCLx]=0, [UCLr]=0, [LCLr]=0, [Modified Limits]=0", true, false, false, 0.0},
        {"[UCLx]=12.5, [LCLx]=0, [UCLr]=0, [LCLr]=0, [Modified Limits]=0", false, true, false, 156.25},
        {"[UCLx]=1, [LCLx]=-1, [UCLr]=2, [LCLr]=0, [Modified Limits]=2", false, true, false, 6.0},
        {"[UCLx]=12.5, [LCLx]=0, [UCLr]=0, [LCLr]=0, [Modified Limits]=1", false, false, true, 156.25},
        {"[UCLx]=0, [LCLx]=0, [UCLr]=0, [LCLr]=0, [Modified Limits]=1", false, false, true, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignments);
        Update("A ---- Cut", c.assignments);
        CQuorinDoc cached;
        // No sum of squares can be -1, so this start value shows whether the read has set the
        // cache.
        cached.m_LastLimitsSum = -1;
        Read(cached, "A ---- Cut", true);
        EXPECT_EQ(cached.m_LimitsComputed, c.computed);
        EXPECT_EQ(cached.m_LimitsExtended, c.extended);
        EXPECT_EQ(cached.m_LimitsModified, c.modified);
        EXPECT_DOUBLE_EQ(cached.m_LastLimitsSum, c.sum);
        EXPECT_EQ(cached.m_LastModifiedLimits, c.modified ? 1 : 0);
        // Without the flag the read must leave the cached sum alone, or a caller that compares it
        // with the limits would lose its old value.
        CQuorinDoc uncached;
        uncached.m_LastLimitsSum = -1;
        Read(uncached, "A ---- Cut", false);
        EXPECT_DOUBLE_EQ(uncached.m_LastLimitsSum, -1);
    }
}

// An extended limit left empty is stored as Null and read back empty; of
// the stored numbers a UCLr of 0 reads as empty (no range lies below it),
// while a 0 for an X limit stays a limit.
TEST_F(CharDescTable, AnEmptyExtendedLimitIsStoredAsNullAndReadEmpty)
{
    Pages p;
    p.required.m_DeptProcess = "Cut";
    // An upper limit and a lower limit of 0 are entered while both range limits stay empty, so the
    // row shows that an entered 0 is stored as a number and not as Null.
    p.optional.m_UCLx = 10.3;
    p.optional.m_LCLx = 0.0;
    Create("Width ---- Cut", p);
    EXPECT_EQ(Rows("SELECT [UCLx], [LCLx], [UCLr] IS NULL, [LCLr] IS NULL FROM [_QDZ2_Char Descriptions]")[0],
              (QStringList{"10.3", "0", "-1", "-1"}));  // Jet's true
    CQuorinDoc doc;
    Read(doc, "Width ---- Cut");
    EXPECT_EQ(doc.m_UCLx, 10.3);
    EXPECT_EQ(doc.m_LCLx, 0.0);
    EXPECT_EQ(doc.m_UCLr, std::nullopt);
    EXPECT_EQ(doc.m_LCLr, std::nullopt);
    EXPECT_TRUE(doc.m_LimitsExtended);

    // Replaces the two Nulls with zeros. Only UCLr turns empty on reading; LCLr keeps its 0
    // although it is a range limit too.
    Update("Width ---- Cut", "[UCLr]=0, [LCLr]=0");
    CQuorinDoc old;
    Read(old, "Width ---- Cut");
    EXPECT_EQ(old.m_UCLr, std::nullopt);
    EXPECT_EQ(old.m_LCLr, 0.0);
    EXPECT_EQ(old.m_LCLx, 0.0);
}

// The width in each format is left digits plus right digits plus one for the point: 2 and 3 give
// "%6.3f", 4 and 4 give "%9.4f". The one is added even without decimals, so 0 and 0 give "%1.0f"
// and 2 and 0 give "%3.0f".
TEST_F(CharDescTable, NumberFormatsAreBuiltFromTheDigitCounts)
{
    Pages p;
    // The values are given in member order, a left and right pair each for scale, specs, calcs and
    // samps.
    p.format = {2, 3, 0, 0, 4, 4, 2, 0};
    Create("A ---- Cut", p);
    CQuorinDoc doc;
    Read(doc, "A ---- Cut");
    EXPECT_EQ(doc.m_FmtScale, "%6.3f");
    EXPECT_EQ(doc.m_FmtSpecs, "%1.0f");
    EXPECT_EQ(doc.m_FmtCalcs, "%9.4f");
    EXPECT_EQ(doc.m_FmtSamps, "%3.0f");
    EXPECT_EQ((std::array{doc.m_FmtScaleLeft, doc.m_FmtScaleRight, doc.m_FmtSpecsLeft, doc.m_FmtSpecsRight,
                          doc.m_FmtCalcsLeft, doc.m_FmtCalcsRight, doc.m_FmtSampsLeft, doc.m_FmtSampsRight}),
              (std::array{2, 3, 0, 0, 4, 4, 2, 0}));
}

TEST_F(CharDescTable, DisplayFlagsWrittenAndReadBackOneByOne)
{
    Create("A ---- Cut");
    // The order matters: the switch at index i belongs to the character at position 2 + i of
    // Spare2 and to m_ShowFlags[i] on the document.
    bool CNewCharStartup::*const switches[] = {
        &CNewCharStartup::m_ShowMin,     &CNewCharStartup::m_PopupMin,     &CNewCharStartup::m_ShowMax,
        &CNewCharStartup::m_PopupMax,    &CNewCharStartup::m_ShowAverage,  &CNewCharStartup::m_PopupAverage,
        &CNewCharStartup::m_ShowMedian,  &CNewCharStartup::m_PopupMedian,  &CNewCharStartup::m_ShowRange,
        &CNewCharStartup::m_PopupRange,  &CNewCharStartup::m_ShowStdDev,   &CNewCharStartup::m_PopupStdDev,
        &CNewCharStartup::m_ShowInspInfo, &CNewCharStartup::m_PopupInspInfo,
    };
    // Each pass ticks a single switch on fresh pages and then checks all the flags, so a switch
    // that lands in a neighbour's place fails twice, at its own flag and at the other.
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        Pages p;
        p.required.m_CharName = "A ---- Cut";
        p.misc.*switches[i] = true;
        CQuorinDoc writer;
        Open(writer);
        writer.m_DeferredTable = "A ---- Cut";
        ASSERT_TRUE(Write(writer, p));
        QString expected = "**" + QString(14, '0') + kTemplateTail;
        if (i < 13)
            expected[2 + i] = '1'; // the pop-up inspection box has no place
        EXPECT_EQ(Stored("A ---- Cut", "Spare2"), expected);
        CQuorinDoc doc;
        Read(doc, "A ---- Cut");
        // The last flag is expected to be 0 in every pass, since its switch is not written.
        for (int flag = 0; flag < 14; ++flag)
            EXPECT_EQ(doc.m_ShowFlags[flag], flag == i && i < 13 ? 1 : 0) << "flag " << flag;
        EXPECT_EQ(doc.m_Spare2Mode, 0);
    }

    // The flags are read only from a text of more than 20 characters that starts with an asterisk.
    // The second character gives the mode, 1 or 2, and an asterisk there gives 0. The text
    // starting with x has a 1 in the first flag's place, yet both mode and flag read as 0.
    const struct {
        const char* stored;
        int mode;
        int firstFlag;
    } readCases[] = {
        {"*11000000000000xxxxx", 0, 0},  // 20 characters carry no flags
        {"*110000000000000xxxxx", 1, 1},
        {"*210000000000000xxxxx", 2, 1},
        {"x110000000000000xxxxx", 0, 0},
    };
    for (const auto& c : readCases) {
        SCOPED_TRACE(c.stored);
        Update("A ---- Cut", QString("[Spare2] = '%1'").arg(c.stored));
        CQuorinDoc doc;
        Read(doc, "A ---- Cut");
        EXPECT_EQ(doc.m_Spare2Mode, c.mode);
        EXPECT_EQ(doc.m_ShowFlags[0], c.firstFlag);
    }
}

// Checks the text without a database, since the page builds it alone. Show maximum is switch 2 and
// pop-up standard deviation is switch 11, so the ones stand at positions 4 and 13 of the whole
// text, after the two asterisks.
TEST_F(CharDescTable, MaxAndPopupStdDevGiveTheirTwoPositions)
{
    CNewCharStartup misc;
    misc.m_ShowMax = true;
    misc.m_PopupStdDev = true;
    EXPECT_EQ(misc.Spare2Text(), "**00100000000100" + kTemplateTail);
}

TEST_F(CharDescTable, QueryColumnIsAddedOnceOnRequest)
{
    Create("A ---- Cut");
    m_App.m_SpecialOptions = "QUERYINSERT=YES";
    // Adding the column shows a notice, and its answer has to be waiting before the read starts.
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    Read(doc, "A ---- Cut");
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "A new field named [QUERY] has been added to this Part File.");
    auto columns = Columns("_QDZ2_Char Descriptions");
    // The new column goes behind the 58 existing ones, so positions used elsewhere for the row
    // stay valid.
    ASSERT_EQ(columns.size(), 59);
    EXPECT_EQ(columns[58].name, "QUERY");
    EXPECT_EQ(columns[58].type, db::JetType::Text);
    EXPECT_EQ(columns[58].size, 255);
    EXPECT_EQ(doc.m_SelectionTitle, "xxx");

    m_Prompts.Clear();
    // The option is still on, but this read finds the column and neither adds it again nor shows
    // the notice.
    CQuorinDoc again;
    Read(again, "A ---- Cut");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    EXPECT_EQ(Columns("_QDZ2_Char Descriptions").size(), 59);

    // A query of blanks leaves the stored selection; a query selects it.
    const struct {
        const char* query;
        const char* title;
        bool mostRecent, userQuery;
    } cases[] = {{"   ", "xxx", true, false}, {"[Shift] = 'A'  ", "User Query", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // The query holds apostrophes of its own, which are doubled so that they stay inside the
        // SQL text.
        Update("A ---- Cut", QString("[QUERY] = '%1'").arg(QString(c.query).replace("'", "''")));
        CQuorinDoc q;
        // A value set beforehand shows that a blank query leaves m_Query untouched instead of
        // clearing it. A real query replaces it and loses its trailing blanks.
        q.m_Query = "kept";
        Read(q, "A ---- Cut");
        EXPECT_EQ(q.m_SelectionTitle, c.title);
        EXPECT_EQ(q.m_SelMostRecent, c.mostRecent);
        EXPECT_EQ(q.m_SelUserQuery, c.userQuery);
        EXPECT_EQ(q.m_Query, c.userQuery ? "[Shift] = 'A'" : "kept");
    }
}

// A refused row keeps the old row, leaves no probe row, and keeps the table
// under its name, also when the write was to rename the characteristic.
TEST_F(CharDescTable, FailedWriteKeepsTheOldRowAndItsTable)
{
    Pages p;
    p.gage.m_GageID = "OLD";
    Create("A ---- Cut", p);
    // The whole row is kept for comparison, so a change in any column after a refused write is
    // noticed.
    const auto before = Rows("SELECT * FROM [_QDZ2_Char Descriptions]");

    p.gage.m_GageID = QString(60, 'G'); // longer than its column
    // The first key replaces the row in place and the second renames it, so both ways of writing
    // meet the same refusal.
    for (const char* key : {"A ---- Cut", "B ---- Cut"}) {
        SCOPED_TRACE(key);
        p.required.m_CharName = key;
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        Open(doc);
        doc.m_DeferredTable = "A ---- Cut";
        EXPECT_FALSE(Write(doc, p));
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Writing the Characteristic Description");
        EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
        // The document still names the old key after the failure, so a corrected second attempt
        // would start from the right row.
        EXPECT_EQ(doc.m_DeferredTable, "A ---- Cut");
        doc.ClosePartDatabase();
        EXPECT_EQ(Rows("SELECT * FROM [_QDZ2_Char Descriptions]"), before);
        EXPECT_TRUE(HasTable("A ---- Cut"));
        EXPECT_FALSE(HasTable("B ---- Cut"));
    }
}

// Numbers go into the row whole, as the doubles they are; one that no
// column can hold (infinite, or not a number) is refused by its column's
// name and leaves the old row as it was.
TEST_F(CharDescTable, NumbersAreWrittenWholeAndANumberThatIsNotFiniteIsRefused)
{
    Pages p;
    // The values are chosen so that text with a fixed number of decimals would spoil them:
    // 0.0000005 does not survive six places. They are compared exactly below, not within a
    // tolerance.
    p.required.m_USL = 1e300;
    p.required.m_Target = 0.0000005;
    p.required.m_LSL = -1.25e-9;
    p.optional.m_VSXI = 1.0 / 3.0;
    Create("A ---- Cut", p);
    CQuorinDoc read;
    Read(read, "A ---- Cut");
    EXPECT_EQ(read.m_USL, 1e300);
    EXPECT_EQ(read.m_Target, 0.0000005);
    EXPECT_EQ(read.m_LSL, -1.25e-9);
    EXPECT_EQ(read.m_VSXI, 1.0 / 3.0);
    read.ClosePartDatabase();
    const auto before = Rows("SELECT * FROM [_QDZ2_Char Descriptions]");

    // The lambdas below must capture nothing to convert to plain function pointers. Assigning such
    // a constexpr constant to a double needs no capture, but an optional takes its value by
    // reference, so the LCLr case spells out the infinity.
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        void (*spoil)(Pages&);
        const char* column;
    } cases[] = {
        {[](Pages& q) { q.required.m_USL = inf; }, "USL"},
        {[](Pages& q) { q.required.m_LSL = -inf; }, "LSL"},
        {[](Pages& q) { q.optional.m_AutoMod = nan; }, "AutoMod"},
        {[](Pages& q) { q.optional.m_LCLr = std::numeric_limits<double>::infinity(); }, "LCLr"},
        {[](Pages& q) { q.optional.m_VSXL = inf; }, "VSXL"},
        {[](Pages& q) { q.optional.m_VSHI = nan; }, "VSHI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Each case starts from the good pages, so only the one spoiled number can be the reason
        // for the refusal and for the column name in the message.
        Pages bad = p;
        c.spoil(bad);
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        Open(doc);
        doc.m_DeferredTable = "A ---- Cut";
        EXPECT_FALSE(Write(doc, bad));
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, QString("The [%1] value of the characteristic 'A ---- Cut' is out of "
                                                     "range.\n\nThe Characteristic Description was not written.")
                                                 .arg(c.column));
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Writing the Characteristic Description");
        doc.ClosePartDatabase();
        EXPECT_EQ(Rows("SELECT * FROM [_QDZ2_Char Descriptions]"), before);
    }
}

TEST_F(CharDescTable, RenameMovesRowAndTableTogether)
{
    Create("A ---- Cut");
    // A subgroup is put in first, so the test can tell a table that was renamed with its data from
    // one that was created anew.
    Run({"INSERT INTO [A ---- Cut] ([Date],[Time],[Sample 1],[Shift],[Invalidated]) VALUES "
         "(#10/25/2004#, #08:00:00#, 1.5, 'A', 'N')"});
    Pages p;
    p.required.m_CharName = "B ---- Cut";
    {
        CQuorinDoc doc;
        Open(doc);
        doc.m_DeferredTable = "A ---- Cut";
        ASSERT_TRUE(Write(doc, p));
        // A successful rename moves the deferred name on to the new key. Without that, the second
        // write below would look for a row and a table that are gone.
        EXPECT_EQ(doc.m_DeferredTable, "B ---- Cut");
        EXPECT_EQ(Keys(), QStringList{"B ---- Cut"});
        EXPECT_FALSE(HasTable("A ---- Cut"));
        // Writing again under the new key replaces the row in place.
        ASSERT_TRUE(Write(doc, p));
        doc.ClosePartDatabase();
    }
    EXPECT_EQ(Keys(), QStringList{"B ---- Cut"});
    EXPECT_EQ(Rows("SELECT [Sample 1], [Shift] FROM [B ---- Cut]"), (QList<QStringList>{{"1.5", "A"}}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// The target key has a row and a table of its own, which a rename would have to overwrite. The
// write is refused with one message, and both characteristics keep their row and table.
TEST_F(CharDescTable, RenameOntoAnExistingKeyIsRefused)
{
    Create("A ---- Cut");
    Create("B ---- Cut");
    Pages p;
    p.required.m_CharName = "B ---- Cut";
    CQuorinDoc doc;
    Open(doc);
    doc.m_DeferredTable = "A ---- Cut";
    m_Prompts.Answer(IDOK);
    EXPECT_FALSE(Write(doc, p));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The characteristic 'B ---- Cut' already exists in this Part File.\n\n'A ---- Cut' keeps its name.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Characteristic Not Renamed");
    EXPECT_EQ(Keys(), (QStringList{"A ---- Cut", "B ---- Cut"}));
    EXPECT_TRUE(HasTable("A ---- Cut"));
    EXPECT_TRUE(HasTable("B ---- Cut"));
}

TEST_F(CharDescTable, DottedKeyIsStoredWithMiddleDotsAndDeletedWhole)
{
    // Same fields as in the constructor, but the width of Shift has a blank in front; the column
    // must still come out 10 characters wide.
    SetFieldRows({{"Date", "Date", "10,IR"},
                  {"Time", "Date", "11,IR"},
                  {"Shift", "text", " 10,PIR"},
                  {"Invalidated", "text", "1,IR"}});
    Pages p;
    p.required.m_SubgroupSize = 2;
    Create("O.D. ---- Grinding", p);
    // The stored name is spelled out here and not taken from StoredTableName, so the test would
    // notice a change in the conversion. A full stop is not allowed in a Jet table name.
    const QString stored = QString("O%1D%1 ---- Grinding").arg(QChar(0x00B7));
    EXPECT_TRUE(HasTable(stored));
    EXPECT_EQ(Keys(), QStringList{stored});

    const auto columns = Columns(stored);
    // Date and Time, one column for each of the two samples, then Shift and Invalidated make six.
    ASSERT_EQ(columns.size(), 6);
    const struct {
        const char* name;
        db::JetType type;
        int size;
    } expected[] = {{"Date", db::JetType::DateTime, 0}, {"Time", db::JetType::DateTime, 0},
                    {"Sample 1", db::JetType::Double, 0}, {"Sample 2", db::JetType::Double, 0},
                    {"Shift", db::JetType::Text, 10}, {"Invalidated", db::JetType::Text, 1}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(columns[i].name, expected[i].name);
        EXPECT_EQ(columns[i].type, expected[i].type);
        // An expected size of 0 marks a type without a width of its own, and its size is not
        // compared.
        if (expected[i].size) {
            EXPECT_EQ(columns[i].size, expected[i].size);
        }
    }
    const QString insert = "INSERT INTO [" + stored + "] ([Date],[Time],[Invalidated]) VALUES (#10/25/2004#, "
                                                      "#08:00:00#, 'N')";
    Run({insert});
    // Date and Time together are the primary key, so the second identical insert must throw;
    // reaching ADD_FAILURE means the key is missing.
    try {
        Run({insert});
        ADD_FAILURE() << "a second subgroup with the same date and time went in";
    } catch (const db::DbException& e) {
        EXPECT_EQ(e.Number(), db::JetError::kDuplicateKey);
    }

    CQuorinDoc doc;
    Read(doc, "O.D. ---- Grinding");
    EXPECT_EQ(doc.m_SgSize, 2);
    // The statement drops only the table and uses the stored name. The description row is removed
    // by DeleteCharacteristic itself.
    EXPECT_TRUE(doc.DeleteCharacteristic("DROP TABLE [" + stored + "];"));
    EXPECT_FALSE(HasTable(stored));
    EXPECT_TRUE(Keys().isEmpty());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// A view that does not suit the kind of data falls back to X for variables and P for attributes: Q
// with V reads X, and X with A reads P. The kind is accepted in either case. An unknown kind is
// reported once and then treated as variable data, and the read still succeeds.
TEST_F(CharDescTable, StartupViewAndDataKindAreChecked)
{
    Create("A ---- Cut");
    const struct {
        const char* kind;
        const char* view;
        int attribute;
        const char* read;
        bool illegal;
    } cases[] = {
        {"V", "Q", 0, "X", false},   {"V", "EDIT", 0, "EDIT", false}, {"v", "", 0, "X", false},
        {"A", "X", 1, "P", false},   {"a", "C,SG", 1, "C,SG", false}, {"A", "E", 1, "E", false},
        {"Z", "R", 0, "R", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.view);
        Update("A ---- Cut", QString("[Attribute/Variable] = '%1', [StartupViewType] = '%2'").arg(c.kind, c.view));
        m_Prompts.Clear();
        // An answer is queued only where a message is expected; the list of texts is checked in
        // both cases.
        if (c.illegal)
            m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        Read(doc, "A ---- Cut");
        EXPECT_EQ(doc.m_AttributeFlag, c.attribute);
        EXPECT_EQ(doc.m_StartupViewType, c.read);
        EXPECT_EQ(m_Prompts.Texts(),
                  c.illegal ? QStringList{"Error, Illegal value for Variable/Attribute Flag detected in QuorinDoc ~ 2010"}
                            : QStringList{});
    }
}

TEST_F(CharDescTable, AttributeFileIsTakenFromTheCurrentFolderWhenRelative)
{
    Create("A ---- Cut");
    // The expected names start from the current directory of the process, not from the
    // application's working folder. Names that begin with a slash, a drive letter or two
    // backslashes stay as they are, an empty one stays empty, and the bare word "Spare1" stands
    // for example.att.
    const QString folder = QDir::currentPath();
    const struct {
        const char* stored;
        QString read;
    } cases[] = {
        {"Spare1", folder + "/example.att"}, {"defects.att", folder + "/defects.att"},
        {"/srv/q/defects.att", "/srv/q/defects.att"}, {"C:\\QUORIN\\X.ATT", "C:\\QUORIN\\X.ATT"},
        {"\\\\server\\x.att", "\\\\server\\x.att"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Update("A ---- Cut", QString("[Spare1] = '%1'").arg(c.stored));
        CQuorinDoc doc;
        Read(doc, "A ---- Cut");
        EXPECT_EQ(doc.m_Spare1, c.read);
    }
}

TEST_F(CharDescTable, MissingCharacteristicAndBadSizeAreReported)
{
    Create("A ---- Cut");
    {
        m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        Open(doc);
        // Set by hand because the message quotes the path of the Part file.
        doc.m_PartFilePath = m_Dir.filePath("P1");
        doc.m_CurrentChar = "Z ---- Cut";
        EXPECT_FALSE(doc.ReadCharDescTable(false));
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, "An error occurred trying to Open the Characteristic table:\nZ ---- Cut \n"
                                             " in Part File:\n" + m_Dir.filePath("P1"));
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Characteristic Not Found");
    }
    {
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        // No current characteristic is set, so the read stops with its own message instead of
        // reporting a missing row.
        Open(doc);
        EXPECT_FALSE(doc.ReadCharDescTable(false));
        EXPECT_EQ(m_Prompts.Texts(), QStringList{"Doing ReadCharDescTable, No Characteristic was specified"});
        EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONSTOP));
    }
    Update("A ---- Cut", "[SG Size] = 0");
    {
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        // The read returns true even with a size of 0: the bad size is reported but does not fail
        // the call.
        Read(doc, "A ---- Cut");
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error during File Integrity Check");
        EXPECT_EQ(m_Prompts.Shown()[0].text,
                  "Error: An invalid SG size was found in the Characteristic Description Table.\n\n"
                  "You may be able to repair the file using Microsoft Access.\n\n"
                  "Contact Halvern if you need additional help.");
        EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    }
    {
        // A read for an open leaves the size to the open, which judges it once.
        m_Prompts.Clear();
        CQuorinDoc doc;
        Read(doc, "A ---- Cut", true);
        EXPECT_EQ(doc.m_SgSize, 0);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    }
}

TEST_F(CharDescTable, AFailedDescriptionSelectClosesThePartFile)
{
    Run({"DROP TABLE [_QDZ2_Char Descriptions]"});
    // Two boxes appear, so two answers are needed. The second is the document's own message, and
    // it is the one checked here.
    m_Prompts.Answer({IDOK, IDOK});
    CQuorinDoc doc;
    Open(doc);
    doc.m_CurrentChar = "A ---- Cut";
    EXPECT_FALSE(doc.ReadCharDescTable(false));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Error Doing Char Description Select");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, kAppName);
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONSTOP));
    // After a failed select the document gives up its connection, so a caller has to open the Part
    // file again before using it.
    EXPECT_FALSE(doc.m_DbOpen);
}

TEST_F(CharDescTable, FailedCreateAndDropAreReported)
{
    Create("A ---- Cut");
    {
        m_Prompts.Answer({IDOK, IDOK});
        CQuorinDoc doc;
        Open(doc);
        doc.m_CurrentChar = "A ---- Cut";
        doc.m_SgSize = 2;
        ASSERT_TRUE(doc.Read_VarFieldTable());
        // The table already exists, so the statement is refused. The second message quotes it in
        // full, which also shows the column order and the key made of Date and Time.
        EXPECT_FALSE(doc.CreateCharTable());
        ASSERT_EQ(m_Prompts.Shown().size(), 2);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Creating New Char Table");
        EXPECT_EQ(m_Prompts.Shown()[1].text,
                  "The SQL statement was: \n\nCREATE TABLE [A ---- Cut] ([Date] DATETIME, [Time] DATETIME, "
                  "[Sample 1] NUMBER, [Sample 2] NUMBER, "
                  "[Shift] TEXT(10), [Invalidated] TEXT(1), CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]));");
        EXPECT_FALSE(doc.m_DbOpen);
    }
    {
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        Open(doc);
        // No table has this name, so the drop fails. The description row of the other
        // characteristic must survive it.
        EXPECT_FALSE(doc.DeleteCharacteristic("DROP TABLE [No Such ---- Table];"));
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Deleting a Char Table");
        EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith(
            "An error occurred trying to Delete a Char Table using the following statement:\n\n\t'<DROP TABLE "
            "[No Such ---- Table];>'\n\nThe error was: \n\n\t'"));
        EXPECT_EQ(Keys(), QStringList{"A ---- Cut"});
    }
}

} // namespace
