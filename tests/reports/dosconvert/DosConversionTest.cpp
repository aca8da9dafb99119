// The DOS conversion run on folders of hand-written headers, without its
// window: the Part files it leaves, their field lists and characteristic
// rows, and the boxes shown on the way.
#include "reports/dosconvert/DosConversion.h"
#include "document/QuorinDoc.h"
#include "platform/db/Database.h"
#include "platform/draw/Surface.h"
#include "reports/dosfiles/DosFileNames.h"
#include "tests/reports/dosfiles/DosFixtures.h"
#include "tests/support/PartFiles.h"
#include "tests/support/ScopedAppState.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UnwritableFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>

using namespace platform;
using dostest::DosHeaderBytes;

namespace {

using Fields = std::map<int, std::string>;

// A variable header of part `part` and characteristic `name`, changed by
// `more`.
std::string Header(const std::string& part, const std::string& name, const Fields& more = {})
{
    // These defaults let a test name just the fields it cares about. The subgroup count of 0
    // matters most: the characteristic converts to "0 of 0" and the test needs no DATA file beside
    // the header. "S5," is expected to give a subgroup size of 5, and three sigmas item 1 of the
    // histogram choice.
    Fields fields{{kDosCustomerName, "Acme"},   {kDosCustomerCode, "AC1"}, {kDosPartNumber, part},
                  {kDosDescription, "Shaft"}, {kDosCharacteristic, name}, {kDosRevision, "B"},
                  {kDosDataKind, "S5,"},      {kDosUpperSpec, "10.5"},  {kDosTarget, "10.0"},
                  {kDosLowerSpec, "9.5"},     {kDosSubgroupCount, "0"}, {kDosHistogramSigmas, "3"}};
    // A field in `more` replaces its default outright, so an empty string blanks the field rather
    // than falling back to the default. The sigma tests rely on this to write a blank field 20.
    for (const auto& [field, value] : more)
        fields[field] = value;
    return DosHeaderBytes(fields);
}

// The fixture for runs without subgroups. A test writes headers into m_Dos, queues the answers to
// the boxes in m_Prompts, sets any special options in m_State and calls Convert; it then compares
// the boxes shown and reads the Part files back from m_Dest. Answers and options have to be in
// place before Convert, as the run shows its boxes and reads its options while it goes.
class DosConversionTest : public ::testing::Test {
protected:
    DosConversionTest()
    {
        // The working folder is pointed at the temporary one, and the two files from the build's
        // defaults folder are copied there, so a run works on private copies.
        m_State.m_WorkingFolder = m_Work.path();
        // EXPECT is used because the ASSERT macros return from the function and do not compile in
        // a constructor. A failed copy is therefore reported here while the test body still runs.
        for (const char* file : {"MR$$97.QDZ", "MR$$2000.QDZ"})
            EXPECT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/" + QString(file), m_Work.filePath(file)));
        // The destination is a folder of its own below the working folder, so the two copied .QDZ
        // files never turn up in DestFiles. The trailing slash is needed because Part and the
        // expected box texts append file names directly.
        m_Dest = m_Work.filePath("converted") + "/";
        EXPECT_TRUE(QDir().mkpath(m_Dest));
    }

    // Scans the DOS folder, arranges the tree as the options say and runs
    // the conversion; `stopAfter` stops it at that poll of the cancel.
    int Convert(int stopAfter = -1)
    {
        // m_Folder is given without a trailing slash, like m_Dos.Path(); the slash is added here
        // for both.
        const std::string folder = (m_Folder.empty() ? m_Dos.Path() : m_Folder) + "/";
        // The scan is handed m_Boxes, while the boxes of the conversion itself are looked for in
        // m_Prompts. That split is what lets ExpectOnlyTheEndBox insist on exactly one box.
        DosScan scan = ScanDosHeaders(folder, FindDosHeaderFiles(folder), m_Boxes, {});
        // The special options are read at this point to decide how far the tree is arranged, so
        // changing them after Convert has begun does not alter the tree.
        ArrangeDosTree(scan.tree, DosTreeStopStage(options::OptionText(m_State.m_SpecialOptions.toStdString())));
        // The tree and the file list are kept in members, so they outlive the DosConversion built
        // from them below.
        m_Tree = scan.tree;
        m_Files = scan.files;
        DosConversionHooks hooks;
        int polls = 0;
        // Polls are numbered from 1, and m_AtPoll acts before the answer is given. The hook says
        // stop at the one poll whose number matches and says no again afterwards, so a run has to
        // act on that single yes. The default of -1 matches no poll.
        hooks.stopRequested = [&] {
            ++polls;
            if (m_AtPoll)
                m_AtPoll(polls);
            return polls == stopAfter;
        };
        // The object lives only until Convert returns, so its list of Part files is copied to the
        // fixture before the result is handed back.
        DosConversion conversion(m_Tree, m_Files, m_Dest, hooks);
        const int result = conversion.Run();
        m_PartFiles = conversion.m_PartFiles;
        return result;
    }

    // Plain joining: the name must carry its extension in the case the test expects, since the
    // result is compared as text in the boxes and the file lists.
    QString Part(const QString& name) const { return m_Dest + name; }

    // The end box's line of a characteristic converted with no subgroups.
    static QString NoSubgroups(const QString& partFile, const QString& key)
    {
        // This short form belongs to headers that announce 0 subgroups. Characteristics with a
        // data file get a longer line that also counts invalidated, moved and unplaced subgroups,
        // and those tests spell it out.
        return partFile + ", " + key + ": 0 of 0 converted";
    }

    // The run showed one box, its end box, with `text`.
    void ExpectOnlyTheEndBox(const QString& text, unsigned icon = MB_ICONINFORMATION) const
    {
        // Comparing the whole list checks the number of boxes along with the text. The ASSERT
        // guards the indexing below; it returns from this helper only, so the calling test carries
        // on after a failure.
        ASSERT_EQ(m_Prompts.Texts(), QStringList{text});
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "DOS Conversion");
        EXPECT_EQ(m_Prompts.Shown()[0].Icon(), icon);
    }

    // Sorting by name makes the result comparable with a literal list whatever order the file
    // system gives. Without QDir::Hidden the listing leaves out names beginning with a dot on
    // Unix, which is why a part number such as ".5 INCH PIN" needs a test of its own.
    QStringList DestFiles() const { return QDir(m_Dest).entryList(QDir::Files, QDir::Name); }
    // The Part files of the destination, as the Part-file dialogs and the
    // directory reports list them.
    QStringList DestPartFiles() const { return QDir(m_Dest).entryList({"*.mdb"}, QDir::Files, QDir::Name); }

    // Rows are sorted by the final key, not by the order of conversion. Expected rows may
    // therefore stand in another order than the lines of the end box, which follow the tree.
    QList<QStringList> CharRows(const QString& part, const QString& columns) const
    {
        return partfiles::Rows(Part(part), "SELECT " + columns +
                                    " FROM [_QDZ2_Char Descriptions] ORDER BY [Characteristic ---- Dept/Process]");
    }

    QStringList FieldNames(const QString& part) const
    {
        // The query has no ORDER BY: the tests compare the names in the order the table returns
        // them, since the order of the field list is part of what is checked.
        QStringList names;
        for (const QStringList& row : partfiles::Rows(Part(part), "SELECT [Name] FROM [_QDZ3_Variable Field Descriptions]"))
            names << row[0];
        return names;
    }

    std::string HeaderPath(const std::string& name) const { return m_Dos.Path() + "/" + name; }

    // Empties the DOS folder and the destination.
    void StartAfresh()
    {
        // entryList returns a finished list, so removing files inside the loop does not disturb
        // it. Prompts and options are left alone; a test looping over cases has to clear the
        // prompts itself, or the boxes of the previous case are still in the list.
        for (const QString& name : QDir(QString::fromStdString(m_Dos.Path())).entryList(QDir::Files))
            QFile::remove(QString::fromStdString(HeaderPath(name.toStdString())));
        for (const QString& name : DestFiles())
            QFile::remove(Part(name));
    }

    // Members are destroyed in reverse order, so m_State and m_Prompts go before this folder is
    // deleted and the working folder is not pulled away under them.
    QTemporaryDir m_Work;
    QString m_Dest;
    dostest::DosFolder m_Dos;
    std::string m_Folder;  // the folder converted, when not m_Dos's own
    dostest::RecordedBoxes m_Boxes;
    testing_support::ScopedAppState m_State;
    testing_support::ScriptedPrompts m_Prompts;
    DosTree m_Tree;
    std::vector<std::string> m_Files;
    QStringList m_PartFiles;
    // Called at every poll of the cancel with its number.
    std::function<void(int)> m_AtPoll;
};

// The lists these two feed begin with kFixed in each case below. kFixedTrace follows when names 6
// to 10 are blank in the header, or after "Notes" under DOSCONVERT=NOTES; it is absent when the
// header fills all ten places, because its own names 6 to 10 take those columns.
const QStringList kFixed = {"Date", "Time", "Shift"};
const QStringList kFixedTrace = {"Inspector", "Machine", "Material", "Lot Ctrl #", "Operator"};

// Field 16: ten names of ten characters.
std::string TraceField(const QStringList& names)
{
    // leftJustified pads but does not cut, so a name longer than ten characters would shift the
    // names after it. Fewer than ten names give a shorter field; the places left out are read as
    // blank, and the tests expect "Unknown" for those among the first five.
    std::string field;
    for (const QString& name : names)
        field += name.leftJustified(10, ' ').toStdString();
    return field;
}

TEST_F(DosConversionTest, OnePartFilePerPartNumberWithItsDescriptionAndCharacteristics)
{
    m_Dos.Write("HEADR1", Header("PN-100", "Dia"));
    // A part number is matched without regard to case, so "pn-100" joins "PN-100". The first
    // header supplies the spelling and the description of the Part file, and "Other" from this
    // second header is expected nowhere in the result.
    m_Dos.Write("HEADR2", Header("pn-100", "Len", {{kDosDescription, "Other"}}));
    m_Dos.Write("HEADR3", Header("A/B", "Bore"));
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(DestFiles(), (QStringList{"A_B.MDB", "PN-100.MDB"}));
    // The slash of "A/B" cannot stand in a file name and becomes "_". The conversion reports the
    // paths in full, in the same order as the files sort.
    EXPECT_EQ(m_PartFiles, (QStringList{Part("A_B.MDB"), Part("PN-100.MDB")}));
    EXPECT_EQ(partfiles::Rows(Part("PN-100.MDB"), "SELECT [Part Number], [Description], [Revision], [Customer Code], "
                                       "[Customer Name] FROM [_QDZ1_Part Description]"),
              (QList<QStringList>{{"PN-100", "Shaft", "B", "AC1", "Acme"}}));
    // Numbers come back in their shortest form, so the header's "10.0" reads as "10". The size 5
    // comes from the "S5," of the data-kind field; the view and the gage settings are given in no
    // header and show what a new characteristic starts with.
    EXPECT_EQ(CharRows("PN-100.MDB", "[Characteristic ---- Dept/Process], [SG Size], [USL], [Target], [LSL], "
                                     "[StartupViewType], [Comm Parms], [Comm Handshaking], [Gage-SPos], "
                                     "[Gage-SBytes]"),
              (QList<QStringList>{{"Dia ---- process", "5", "10.5", "10", "9.5", "X", "9600,N,8,1", "2", "9", "7"},
                                  {"Len ---- process", "5", "10.5", "10", "9.5", "X", "9600,N,8,1", "2", "9", "7"}}));
    db::Database part;
    part.Open(Part("PN-100.MDB").toStdString());
    EXPECT_TRUE(part.HasTable("Dia ---- process"));
    EXPECT_TRUE(part.HasTable("Len ---- process"));
    // The lines follow the tree, by part number and then by characteristic. "A/B" therefore comes
    // first although it was written as HEADR3.
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("A_B.MDB", "Bore ---- process") + "\n" +
                        NoSubgroups("PN-100.MDB", "Dia ---- process") + "\n" +
                        NoSubgroups("PN-100.MDB", "Len ---- process"));
}

// A part number written as inch sizes are (".5 INCH PIN") names a Part file
// that every listing shows; the part number itself keeps its dot.
TEST_F(DosConversionTest, APartNumberBeginningWithADotMakesAFileEveryListingShows)
{
    m_Dos.Write("HEADR1", Header(".5 INCH PIN", "Dia"));
    m_Prompts.Answer({IDOK});
    EXPECT_EQ(Convert(), 0);
    // The leading dot becomes "_", because a name starting with a dot is hidden from directory
    // listings on Unix and the converted file would seem to be missing. The description row below
    // keeps the dot, as it is data and not a file name.
    EXPECT_EQ(DestPartFiles(), QStringList{"_5 INCH PIN.MDB"});
    EXPECT_EQ(partfiles::Rows(Part("_5 INCH PIN.MDB"), "SELECT [Part Number] FROM [_QDZ1_Part Description]"),
              QList<QStringList>{{".5 INCH PIN"}});
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("_5 INCH PIN.MDB", "Dia ---- process"));
}

TEST_F(DosConversionTest, FieldListOfAPartNumber)
{
    // Ten names with the third left blank and places 6 to 10 filled. The first case uses it to
    // show the second half put ahead of the first half, with the blank turned into "Unknown".
    const QStringList six = {"Gauge", "Lot.No", "", "Shift2", "Oper", "M6", "M7", "M8", "M9", "M10"};
    struct Case {
        const char* options;
        // One entry makes one header, all of the same part number. The field list is the union of
        // what the headers bring: in the third case "GAUGE" adds nothing because "Gauge" is there
        // already, and "Temp" lands behind the five columns of the first header.
        std::vector<std::string> traceFields;
        // Trace columns count from 0, the five fixed ones being 0 to 4. A header name "Inspector"
        // in column 5 clashes with the fixed one and becomes "Inspecto#5", cut to eight characters
        // so that name and number stay within ten. Blanks in columns 7, 8 and 9 become "Unknown",
        // "Unknown#8" and "Unknown#9": the first one met keeps the plain word.
        QStringList names;
    } cases[] = {
        // Names 6 to 10 first; '.' made '_', a blank name "Unknown".
        {"", {TraceField(six)}, kFixed + QStringList{"M6", "M7", "M8", "M9", "M10", "Gauge", "Lot_No", "Unknown",
                                                     "Shift2", "Oper", "Invalidated"}},
        // Five names: the fixed lines, then the names; a name already in the
        // characteristic is numbered by its column.
        {"", {TraceField({"Inspector", "Gauge"})},
         kFixed + kFixedTrace + QStringList{"Inspecto#5", "Gauge", "Unknown", "Unknown#8", "Unknown#9", "Invalidated"}},
        // First seen order; a name in another case is the same field.
        {"", {TraceField({"Gauge", "Probe"}), TraceField({"GAUGE", "Temp"})},
         kFixed + kFixedTrace +
             QStringList{"Gauge", "Probe", "Unknown", "Unknown#8", "Unknown#9", "Temp", "Invalidated"}},
        // "|", a tab and other control characters would cut the field
        // list's lines: they become '_' as '.' does.
        {"", {TraceField({"Lot|x", "Gauge\tA", "Re\x01m"})},
         kFixed + kFixedTrace + QStringList{"Lot_x", "Gauge_A", "Re_m", "Unknown", "Unknown#9", "Invalidated"}},
        {"DOSCONVERT=NOTES", {TraceField(six), TraceField({"Gauge"})},
         kFixed + QStringList{"M6", "M7", "M8", "M9", "M10", "Notes"} + kFixedTrace + QStringList{"Invalidated"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // Each case converts the same part number, so a PN-1.MDB left from the case before would
        // bring up the question about replacing it, and the end box would no longer be the only
        // one.
        StartAfresh();
        QStringList lines;
        for (std::size_t i = 0; i < c.traceFields.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            // Characteristics are named C1, C2 and so on, in step with the headers, so the tree
            // order equals the order in which the expected lines are gathered.
            m_Dos.Write("HEADR" + n, Header("PN-1", "C" + n, {{kDosTraceNames, c.traceFields[i]}}));
            lines << NoSubgroups("PN-1.MDB", QString::fromStdString("C" + n + " ---- process"));
        }
        m_State.m_SpecialOptions = c.options;
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        EXPECT_EQ(Convert(), 0);
        EXPECT_EQ(FieldNames("PN-1.MDB"), c.names);
        ExpectOnlyTheEndBox("Subgroups converted:\n\n" + lines.join('\n'));
    }
}

TEST_F(DosConversionTest, KeysOfNamesTrimmedAndRepeated)
{
    // In the expected keys a character that no name may hold becomes "_" beside a digit and a
    // space elsewhere. In "Dia. 1.5" the first dot stands between a letter and a space and gives a
    // space, the second stands between digits and gives "_", hence "Dia  1_5" with two spaces.
    m_Dos.Write("HEADR1", Header("PN-1", "Dia. 1.5"));
    m_Dos.Write("HEADR2", Header("PN-1", "A.1"));
    // "A.1" and "A:1" both come out as "A_1". Keys must differ within a Part file, so the second
    // one to be converted takes the next dept/process, "process 2".
    m_Dos.Write("HEADR3", Header("PN-1", "A:1"));
    m_Dos.Write("HEADR4", Header("PN-1", "[O'Neil]"));
    // Nothing but dots turns into blanks, is trimmed to an empty name and falls back to "Unknown".
    // The brackets of "[O'Neil]" are trimmed away in the same manner.
    m_Dos.Write("HEADR5", Header("PN-1", "..."));
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process]"),
              (QList<QStringList>{{"A_1 ---- process"},
                                  {"A_1 ---- process 2"},
                                  {"Dia  1_5 ---- process"},
                                  {"O Neil ---- process"},
                                  {"Unknown ---- process"}}));
    // These lines stand in the order of the names as the headers hold them: "..." sorts before
    // "A.1", and "[O'Neil]" comes last because "[" follows the capital letters. The table rows
    // above are sorted by the repaired key instead, which puts "Unknown" at the end.
    QStringList lines;
    for (const char* key : {"Unknown ---- process", "A_1 ---- process", "A_1 ---- process 2", "Dia  1_5 ---- process",
                            "O Neil ---- process"})
        lines << NoSubgroups("PN-1.MDB", key);
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + lines.join('\n'));
}

// A name of the whole field, in plain or accented letters, is cut so that
// its key fits the key column, and one that then meets a key taken gets
// the next dept/process.
TEST_F(DosConversionTest, ALongNameIsCutSoItsKeyFits)
{
    // 0xC9 is one byte in the header but two bytes in UTF-8. Expecting the same 51 characters as
    // for plain letters shows that the cut counts characters and not bytes.
    const std::string accented(110, char(0xC9));
    m_Dos.Write("HEADR1", Header("PN-1", std::string(110, 'L')));
    // The "X" lies beyond the cut, so this name shrinks to the same 51 letters as the first and
    // meets a key already taken.
    m_Dos.Write("HEADR2", Header("PN-1", std::string(80, 'L') + "X"));
    m_Dos.Write("HEADR3", Header("PN-1", accented));
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    // The key is held to 64 characters. " ---- process" takes 13 and leaves 51 for the name; "
    // ---- process 2" takes 15 and leaves 49, so the name has to be cut again once the number is
    // added.
    const QString l(51, 'L');
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", l + " ---- process") + "\n" +
                        NoSubgroups("PN-1.MDB", l.left(49) + " ---- process 2") + "\n" +
                        NoSubgroups("PN-1.MDB", QString(51, QChar(0xC9)) + " ---- process"));
    // The numbered key sorts first: after 49 letters it has a space where the other key still has
    // an "L".
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process]"),
              (QList<QStringList>{{l.left(49) + " ---- process 2"}, {l + " ---- process"},
                                  {QString(51, QChar(0xC9)) + " ---- process"}}));
}

// A "|" goes the way of the other characters no name may hold, so the
// table and its description row's key stay alike and the characteristic
// opens with its subgroups.
TEST_F(DosConversionTest, ANameWithAVerticalBarOpensUnderItsKey)
{
    // Between "5" and "x" the bar stands beside a digit and becomes "_"; in "Z|z" below it stands
    // between letters and becomes a space. The colon, quotes and brackets turn into spaces, which
    // gives the runs of three in the expected key.
    m_Dos.Write("HEADR1", Header("PN-1", "Bore: 'In' [A].5|x"));
    m_Dos.Write("HEADR2", Header("PN-1", "Z|z"));
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    const QStringList keys = {"Bore   In   A _5_x ---- process", "Z z ---- process"};
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process]"),
              (QList<QStringList>{{keys[0]}, {keys[1]}}));
    CQuorinDoc doc;
    // The document holds the path without its extension, while the connection below is given the
    // full file name.
    doc.m_PartFilePath = Part("PN-1");
    ASSERT_TRUE(doc.OpenPartDatabase(partfiles::Connect(Part("PN-1.MDB"))));
    ASSERT_TRUE(doc.ListCharTables());
    EXPECT_EQ(doc.m_CharTableNames, keys);
    // The document finds the description row and the subgroup table by the same key.
    // ListCharTables gives the table names, and reading the row under each of them succeeds only
    // if the conversion wrote both alike; the count of 0 shows that the table itself opens.
    for (const QString& key : keys) {
        doc.m_CurrentChar = key;
        EXPECT_TRUE(doc.ReadCharDescTable(false));
        EXPECT_EQ(doc.CountSubgroups(), 0);
    }
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", keys[0]) + "\n" +
                        NoSubgroups("PN-1.MDB", keys[1]));
}

// Control characters in a part number or a characteristic's name become
// "_", as no name may hold them, and the summary says which names changed.
TEST_F(DosConversionTest, ControlCharactersInNamesBecomeUnderscoresAndTheSummaryNamesThem)
{
    m_Dos.Write("HEADR1", Header("PN\x1b[31mRED\nX", "Bore<h1>BIG</h1>\nY"));
    // Byte 0x85 is above 127 yet is a control character in Latin-1, so it is replaced like the
    // tab. An accented letter such as 0xC9 is kept.
    m_Dos.Write("HEADR2", Header("PN-2", "Len\tX\x85Z"));
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(DestPartFiles(), (QStringList{"PN-2.MDB", "PN_[31mRED_X.MDB"}));
    const QStringList keys = {"Bore<h1>BIG</h1>_Y ---- process", "Len_X_Z ---- process"};
    EXPECT_EQ(CharRows("PN_[31mRED_X.MDB", "[Characteristic ---- Dept/Process]"), QList<QStringList>{{keys[0]}});
    EXPECT_EQ(CharRows("PN-2.MDB", "[Characteristic ---- Dept/Process]"), QList<QStringList>{{keys[1]}});
    // Unlike the leading dot of ".5 INCH PIN", a control character is replaced in the stored part
    // number as well as in the file name, so both read the same.
    EXPECT_EQ(partfiles::Rows(Part("PN_[31mRED_X.MDB"), "SELECT [Part Number] FROM [_QDZ1_Part Description]"),
              QList<QStringList>{{"PN_[31mRED_X"}});
    // The summary quotes each name as it was written, after the change, so the box itself holds no
    // control characters. Changed names alone are enough to turn the icon from information to
    // exclamation, although both characteristics were converted.
    const QString changed = "%1 '%2': its control characters were written as \"_\"";
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("PN_[31mRED_X.MDB", keys[0]) + "\n" +
                            NoSubgroups("PN-2.MDB", keys[1]) + "\n\nThese names were changed:\n\n" +
                            changed.arg("the part number", "PN_[31mRED_X") + "\n" +
                            changed.arg("the characteristic", "Bore<h1>BIG</h1>_Y") + "\n" +
                            changed.arg("the characteristic", "Len_X_Z"),
                        MB_ICONEXCLAMATION);
}

TEST_F(DosConversionTest, LimitsScalesAndGageSettingsFromTheHeader)
{
    // The expected rows show how this text is split: the bracket gives VSXL 1, VSXI 0.5 and VSRI
    // 0.2, the braces give VSHL 0.5 and VSHI 0.1, and the letter in parentheses is the sample
    // prefix.
    const std::string options = "KB DATA(D) [1.0,0.5,0.2] {0.5,0.1}";
    m_Dos.Write("HEADR1", Header("PN-1", "A", {{kDosUpperSpec, "UNILAT"}, {kDosLowerSpec, "2.5"},
                                               {kDosOptions, options}}));
    // The bracket is not closed, so no scale is taken and they stay 0, while the prefix is still
    // read. Lower case is accepted and stored as capitals, both in the prefix and in the
    // instruction text. "unilat" as the lower limit gives Unilateral 1 with LSL 0; as the upper
    // limit it gives 2 with USL 0.
    m_Dos.Write("HEADR2", Header("PN-1", "B", {{kDosLowerSpec, "unilat"}, {kDosOptions, "kb data(x) [1.0,0.5"}}));
    // With both limits unilateral the lower one decides and the row gets 1. A target that is no
    // number becomes 0, and the blank sigma field is treated like 3.
    m_Dos.Write("HEADR3", Header("PN-1", "C", {{kDosUpperSpec, "UNILAT"}, {kDosLowerSpec, "UNILAT"},
                                               {kDosTarget, "UNILAT"}, {kDosHistogramSigmas, ""}}));
    // Attribute data takes the same options differently: no sample prefix, VSRI left at 0, size 10
    // and view "P". The sigma number 9 lies above the largest choice and is held at the last item,
    // 4.
    m_Dos.Write("HEADR4", Header("PN-1", "D", {{kDosDataKind, "ATTRIBUTE"}, {kDosOptions, options},
                                               {kDosHistogramSigmas, "9"}}));
    m_State.m_SpecialOptions = "CONVERTCOMM=1, CONVERTCOMM=2";
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(CharRows("PN-1.MDB", "[Unilateral], [USL], [Target], [LSL], [KBSamplePrefix], [VSXL], [VSXI], "
                                   "[VSRI], [VSHL], [VSHI], [Comm Port], [Histogram Sigmas], [Attribute/Variable], "
                                   "[SG Size], [StartupViewType], [Special Inst]"),
              (QList<QStringList>{
                  {"2", "0", "10", "2.5", "D", "1", "0.5", "0.2", "0.5", "0.1", "2", "1", "V", "5", "X",
                   "KB DATA(D) [1.0,0.5,0.2] {0.5,0.1}"},
                  {"1", "10.5", "10", "0", "X", "0", "0", "0", "0", "0", "2", "1", "V", "5", "X",
                   "KB DATA(X) [1.0,0.5"},
                  {"1", "0", "0", "0", "", "0", "0", "0", "0", "0", "2", "1", "V", "5", "X", ""},
                  {"0", "10.5", "10", "9.5", "", "1", "0.5", "0", "0.5", "0.1", "2", "4", "A", "10", "P",
                   "KB DATA(D) [1.0,0.5,0.2] {0.5,0.1}"}}));
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "A ---- process") + "\n" +
                        NoSubgroups("PN-1.MDB", "B ---- process") + "\n" + NoSubgroups("PN-1.MDB", "C ---- process") +
                        "\n" + NoSubgroups("PN-1.MDB", "D ---- process"));
}

TEST_F(DosConversionTest, GagePortFromTheOptions)
{
    m_Dos.Write("HEADR1", Header("PN-1", "A"));
    const struct {
        const char* options;
        // The highest port number wins wherever it stands in the options, so "2, 1" and "1, 2"
        // both give 2. The keyword is matched without regard to case, and without it the port is
        // 0.
        const char* port;
    } cases[] = {{"", "0"}, {"CONVERTCOMM=1", "1"}, {"CONVERTCOMM=2, CONVERTCOMM=1", "2"},
                 {"CONVERTCOMM=1, CONVERTCOMM=4", "4"}, {"convertcomm=3", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        m_State.m_SpecialOptions = c.options;
        // The header stays the same for all cases, so only the Part file has to go; otherwise the
        // second case would begin with the question about replacing it. On the first pass there is
        // nothing to remove and the failure is ignored.
        QFile::remove(Part("PN-1.MDB"));
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        EXPECT_EQ(Convert(), 0);
        EXPECT_EQ(CharRows("PN-1.MDB", "[Comm Port]"), QList<QStringList>{{c.port}});
        ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "A ---- process"));
    }
}

TEST_F(DosConversionTest, DigitsShownFollowTheWidestLimitsOfThePartFile)
{
    // The texts of the limits decide the digits. "12.3456" has two places before the point and
    // four after, so samples show four decimals and calculated values one more, five. B has
    // shorter limits but gets the same digits, since they are shared by the variable
    // characteristics of the Part file.
    m_Dos.Write("HEADR1", Header("PN-1", "A", {{kDosUpperSpec, "12.3456"}, {kDosTarget, "10.0"},
                                               {kDosLowerSpec, "8.5"}}));
    m_Dos.Write("HEADR2", Header("PN-1", "B", {{kDosUpperSpec, "1.5"}, {kDosTarget, "1.0"}, {kDosLowerSpec, "1"}}));
    // An attribute characteristic shares the places before the point but has decimals of its own:
    // 1, 2, 2 and 0.
    m_Dos.Write("HEADR3", Header("PN-1", "C", {{kDosDataKind, "ATTR"}}));
    // One decimal in the limits still gives three on the right, the least a variable
    // characteristic is expected to get, with four for calculated values. The places on the left
    // follow the longest number: four for "1234.5", two in PN-3, where the default target "10.0"
    // is longer than "1.5".
    m_Dos.Write("HEADR4", Header("PN-2", "D", {{kDosUpperSpec, "1234.5"}}));
    m_Dos.Write("HEADR5", Header("PN-3", "E", {{kDosUpperSpec, "1.5"}}));
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    const QString digits = "[FMTscale_Left], [FMTspecs_Left], [FMTcalcs_Left], [FMTsamps_Left], [FMTscale_Right], "
                           "[FMTspecs_Right], [FMTcalcs_Right], [FMTsamps_Right]";
    EXPECT_EQ(CharRows("PN-1.MDB", digits), (QList<QStringList>{{"2", "2", "2", "2", "4", "4", "5", "4"},
                                                                {"2", "2", "2", "2", "4", "4", "5", "4"},
                                                                {"2", "2", "2", "2", "1", "2", "2", "0"}}));
    EXPECT_EQ(CharRows("PN-2.MDB", digits), (QList<QStringList>{{"4", "4", "4", "4", "3", "3", "4", "3"}}));
    EXPECT_EQ(CharRows("PN-3.MDB", digits), (QList<QStringList>{{"2", "2", "2", "2", "3", "3", "4", "3"}}));
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "A ---- process") + "\n" +
                        NoSubgroups("PN-1.MDB", "B ---- process") + "\n" + NoSubgroups("PN-1.MDB", "C ---- process") +
                        "\n" + NoSubgroups("PN-2.MDB", "D ---- process") + "\n" +
                        NoSubgroups("PN-3.MDB", "E ---- process"));
}

TEST_F(DosConversionTest, AFileNumberOutOfRangeLeavesItsCharacteristicOutAndTheRunGoesOn)
{
    m_Dos.Write("HEADR1", Header("PN-1", "A"));
    // File number 250 lies outside 1 to 200. It belongs to the only characteristic of PN-2, so
    // that Part file is not made either, and the end box gives both reasons. PN-3 comes after it
    // in the tree and shows that the run went on.
    m_Dos.Write("HEADR250", Header("PN-2", "B"));
    m_Dos.Write("HEADR3", Header("PN-3", "C"));
    m_Prompts.Answer({IDOK, IDOK, IDOK, IDOK});
    EXPECT_EQ(Convert(), 0);
    const std::string header = HeaderPath("HEADR250");
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"ERROR. DOS File Number was not 1-200.", "ERROR. DOS File Number was not 1-200.",
                           QString::fromStdString("Unable to determine Data File Name for Header: " + header + "."),
                           "Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "A ---- process") + "\n" +
                               NoSubgroups("PN-3.MDB", "C ---- process") + "\n\nThese were not converted:\n\n" +
                               QString::fromStdString(header) + ": its DOS file number is out of range\n" +
                               Part("PN-2.MDB") + ": not made, none of its characteristics could be converted"}));
    EXPECT_EQ(m_Prompts.Shown()[3].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(DestFiles(), (QStringList{"PN-1.MDB", "PN-3.MDB"}));

    // The second run starts from an empty destination and one queued answer: with DOSCONVERT=9999
    // the limit on the file number is lifted, so neither the error boxes nor the exclamation icon
    // is expected.
    m_Prompts.Clear();
    for (const QString& name : DestFiles())
        QFile::remove(Part(name));
    m_State.m_SpecialOptions = "DOSCONVERT=9999";
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "A ---- process") + "\n" +
                        NoSubgroups("PN-2.MDB", "B ---- process") + "\n" + NoSubgroups("PN-3.MDB", "C ---- process"));
    EXPECT_EQ(DestFiles(), (QStringList{"PN-1.MDB", "PN-2.MDB", "PN-3.MDB"}));
}

// The DOS program counted bytes: a header written with accented letters
// (code-page bytes above 127) still fits every column, counted in
// characters, and the part numbers after it are converted.
TEST_F(DosConversionTest, AccentedBytesFitTheirColumnsAndThePartNumbersAfterAreConverted)
{
    // The bytes run from 0x80 to 0xED, 110 different ones. Each would take two bytes in UTF-8, so
    // a length counted in bytes would overrun columns that the same text fits when counted in
    // characters.
    std::string accented;
    for (int byte = 0x80; byte <= 0xFF && accented.size() < 110; ++byte)
        accented += char(byte);
    // The inspection texts are not read back. They are filled so that a text too long for one of
    // their columns would make writing the row fail and show up as a box.
    m_Dos.Write("HEADR1", Header("PN-1", "Dia", {{kDosDescription, accented},
                                                 {kDosCustomerName, accented},
                                                 {kDosCustomerCode, accented},
                                                 {kDosRevision, accented},
                                                 {kDosInspectionInfo1, accented},
                                                 {kDosInspectionInfo2, accented},
                                                 {kDosInspectionInfo3, accented}}));
    m_Dos.Write("HEADR2", Header("PN-2", "Len"));
    m_Dos.Write("HEADR3", Header("PN-3", "Bore"));
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "Dia ---- process") + "\n" +
                        NoSubgroups("PN-2.MDB", "Len ---- process") + "\n" +
                        NoSubgroups("PN-3.MDB", "Bore ---- process"));
    EXPECT_EQ(DestFiles(), (QStringList{"PN-1.MDB", "PN-2.MDB", "PN-3.MDB"}));
    // The texts are read as Latin-1, one character for each byte, and then cut to their columns:
    // 25, 35, 20 and 20 characters. The bytes 0x80 to 0x9F stay as they are here, since the rule
    // about control characters applies to the part number and the characteristic's name.
    const QString read = QString::fromLatin1(accented);
    EXPECT_EQ(partfiles::Rows(Part("PN-1.MDB"), "SELECT [Description], [Customer Name], [Customer Code], [Revision] "
                                                "FROM [_QDZ1_Part Description]"),
              (QList<QStringList>{{read.left(25), read.left(35), read.left(20), read.left(20)}}));
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process]"), QList<QStringList>{{"Dia ---- process"}});
}

TEST_F(DosConversionTest, ASubgroupSizeThatDoesNotFitIsRefused)
{
    // The samples lie between positions 97 and 247 of a record, 150 characters. At six characters
    // a value 25 just fit and 30 would need 180; at eight characters 18 take 144 and 19 would need
    // 152. The four headers check both widths on each side of the limit.
    m_Dos.Write("HEADR1", Header("PN-1", "Wide", {{kDosDataKind, "S30,"}}));
    m_Dos.Write("HEADR2", Header("PN-1", "Wide8", {{kDosDataKind, "S19,PLACES=8"}}));
    m_Dos.Write("HEADR3", Header("PN-1", "Fits", {{kDosDataKind, "S25,"}}));
    m_Dos.Write("HEADR4", Header("PN-1", "Fits8", {{kDosDataKind, "S18,PLACES=8"}}));
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    EXPECT_EQ(Convert(), 0);
    // The two refusals come before the end box, and the ASSERT keeps the indexing below within the
    // list.
    ASSERT_EQ(m_Prompts.Shown().size(), 3);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The subgroup size 30 of 'Wide' does not fit in a DOS data record.\n\nThis characteristic is not "
              "converted.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "DOS Conversion");
    EXPECT_EQ(m_Prompts.Shown()[2].text,
              "Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "Fits ---- process") + "\n" +
                  NoSubgroups("PN-1.MDB", "Fits8 ---- process") + "\n\nThese were not converted:\n\n" +
                  QString::fromStdString(HeaderPath("HEADR1") + ": the subgroup size 30 does not fit\n" +
                                         HeaderPath("HEADR2") + ": the subgroup size 19 does not fit"));
    EXPECT_EQ(m_Prompts.Shown()[2].caption, "DOS Conversion");
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process], [SG Size]"),
              (QList<QStringList>{{"Fits ---- process", "25"}, {"Fits8 ---- process", "18"}}));
}

// Field 20 holds the sigmas 2 to 6; the choice is held within its five
// items, and a number beyond any integer takes the first.
TEST_F(DosConversionTest, APartNumberWithNoCharacteristicMadeLeavesNoPartFile)
{
    m_Dos.Write("HEADR1", Header("PN-1", "Fits", {{kDosDataKind, "S5,"}}));
    // Both characteristics of PN-9 are refused, the second because 25 values of eight characters
    // need 200. The Part file would hold nothing, so it is not left behind, and the summary adds
    // its line after the reasons of its headers.
    m_Dos.Write("HEADR2", Header("PN-9", "Huge", {{kDosDataKind, "S99,"}}));
    m_Dos.Write("HEADR3", Header("PN-9", "Wide8", {{kDosDataKind, "S25,PLACES=8"}}));
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(DestFiles(), QStringList{"PN-1.MDB"});
    // value(2) gives an empty text when fewer boxes were shown, so the comparison fails cleanly
    // instead of reading past the list.
    EXPECT_EQ(m_Prompts.Texts().value(2),
              "Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "Fits ---- process") +
                  "\n\nThese were not converted:\n\n" +
                  QString::fromStdString(HeaderPath("HEADR2") +
                                     ": the subgroup size 99 does not fit\n" + HeaderPath("HEADR3") +
                                     ": the subgroup size 25 does not fit\n") +
                  Part("PN-9.MDB") + ": not made, none of its characteristics could be converted");
}

TEST_F(DosConversionTest, HistogramSigmasOfAnyNumberInField20)
{
    // The stored item is the number of sigmas less 2, held within 0 to 4: "3" gives 1, "9" gives
    // 4, "1" gives 0, and a blank counts as 3. 2147483649 less 2 would just fit an int and be held
    // at 4; the expected 0 shows that the range is judged on the number itself, before the
    // subtraction.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "1"},          {"9", "4"},           {"1", "0"},      {"", "1"},
        {"3000000000", "0"}, {"2147483649", "0"}, {"-1e10", "0"},  {"1E999", "0"},
    };
    // The names C1 to C8 have one digit, so text order equals number order in the table and in the
    // end box. A tenth case would sort as C10 before C2 and break the expected lists.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        m_Dos.Write("HEADR" + std::to_string(i + 1),
                    Header("PN-1", "C" + std::to_string(i + 1), {{kDosHistogramSigmas, cases[i].first}}));
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    QList<QStringList> expected;
    QStringList lines;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QString key = "C" + QString::number(i + 1) + " ---- process";
        expected << QStringList{key, cases[i].second};
        lines << NoSubgroups("PN-1.MDB", key);
    }
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process], [Histogram Sigmas]"), expected);
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + lines.join('\n'));
}

// A number too large for a double reads as infinite: its characteristic is
// refused with the field that holds it, and the others go in with their
// numbers whole.
TEST_F(DosConversionTest, ALimitThatIsNotFiniteIsRefusedByItsField)
{
    // The options text is searched for scales, and its first number is already infinite. The box
    // names field 17, the options, and not the single scale.
    m_Dos.Write("HEADR1", Header("PN-1", "Scales", {{kDosOptions, "[1E999,NAN,INF]"}}));
    m_Dos.Write("HEADR2", Header("PN-1", "Upper", {{kDosUpperSpec, "1E999"}}));
    m_Dos.Write("HEADR3", Header("PN-1", "Lower", {{kDosLowerSpec, "-1e999"}}));
    m_Dos.Write("HEADR4", Header("PN-1", "Modified", {{kDosModifiedLimits, "    1E999     0         0         0"}}));
    // Finite numbers are accepted however small or large they are. 0.0000005 must come back as
    // 5E-07 and not be rounded to 0.
    m_Dos.Write("HEADR5", Header("PN-1", "Small", {{kDosOptions, "[1e-7,0.0000005,1e300]"}}));
    m_Prompts.Answer({IDOK, IDOK, IDOK, IDOK, IDOK});
    EXPECT_EQ(Convert(), 0);
    // The characteristics in the tree's order, by name.
    const struct {
        // The list is in the order of the names, Lower, Modified, Scales and Upper, since that is
        // how the tree visits them. The header numbers are deliberately out of step with it, so
        // the expected texts would not match a run in header order.
        int field;
        const char* header;
        const char* name;
    } refused[] = {{15, "HEADR3", "Lower"}, {18, "HEADR4", "Modified"}, {17, "HEADR1", "Scales"}, {13, "HEADR2", "Upper"}};
    QStringList texts, lines;
    for (const auto& r : refused) {
        texts << QString("Field %1 of the DOS header of '%2' holds a number out of range.\n\nThis characteristic is "
                         "not converted.")
                     .arg(r.field)
                     .arg(r.name);
        lines << QString::fromStdString(HeaderPath(r.header)) +
                     QString(": field %1 holds a number out of range").arg(r.field);
    }
    EXPECT_EQ(m_Prompts.Texts(), texts + QStringList{"Subgroups converted:\n\n" +
                                                     NoSubgroups("PN-1.MDB", "Small ---- process") +
                                                     "\n\nThese were not converted:\n\n" + lines.join('\n')});
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "DOS Conversion");
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process], [VSXL], [VSXI], [VSRI]"),
              (QList<QStringList>{{"Small ---- process", "1E-07", "5E-07", "1E+300"}}));
    // A refusal must leave neither a description row nor a table. The row check above would miss
    // an orphan table, so the tables are looked up separately.
    db::Database part;
    part.Open(Part("PN-1.MDB").toStdString());
    for (const char* name : {"Scales", "Upper", "Lower", "Modified"})
        EXPECT_FALSE(part.HasTable(std::string(name) + " ---- process")) << name;
    EXPECT_TRUE(part.HasTable("Small ---- process"));
}

TEST_F(DosConversionTest, AnUndefinedSizeIsWarnedAndTakenAsFive)
{
    // The "S" marks variable data but no size follows it. The warning box comes first and the
    // characteristic is still converted, so two answers are needed and the end box lists it as
    // converted.
    m_Dos.Write("HEADR1", Header("PN-1", "A", {{kDosDataKind, "S,"}}));
    m_Prompts.Answer({IDOK, IDOK});
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{kDosUndefinedSizeWarning,
                                              "Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "A ---- process")}));
    EXPECT_EQ(CharRows("PN-1.MDB", "[SG Size]"), QList<QStringList>{{"5"}});
}

// Fifty part numbers of two characteristics each, one of them attribute
// data left out: the summary has a line for each of the 100.
TEST_F(DosConversionTest, TheSummaryOfFiftyPartNumbersHasALineForEveryCharacteristic)
{
    // The header number counts on across the part numbers and ends at 100, within the accepted
    // range of 1 to 200.
    int header = 0;
    for (int p = 1; p <= 50; ++p)
        for (const char* name : {"Dia", "Flaws"}) {
            Fields more;
            if (QString(name) == "Flaws")
                more[kDosDataKind] = "ATTRIBUTE";
            m_Dos.Write("HEADR" + std::to_string(++header), Header("PN-" + std::to_string(p), name, more));
        }
    m_State.m_SpecialOptions = "DOSCONVERT=NOATTR";
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "DOS Conversion");
    // Whole lines are compared for the converted characteristics, so "PN-1.MDB" cannot be mistaken
    // for part of "PN-11.MDB". The lines left out begin with the header's path, and those are
    // counted by their common ending.
    const QStringList lines = m_Prompts.Shown()[0].text.split('\n');
    for (int p = 1; p <= 50; ++p)
        EXPECT_TRUE(lines.contains(QString("PN-%1.MDB, Dia ---- process: 0 of 0 converted").arg(p))) << p;
    EXPECT_EQ(lines.filter(": attribute data, left out by DOSCONVERT=NOATTR").size(), 50);
    EXPECT_EQ(DestFiles().size(), 50);
}

// A destination no file can be made in: the copy's box gives the system's
// reason.
TEST_F(DosConversionTest, AnUnwritableDestinationSaysAccessWasDenied)
{
    m_Dos.Write("HEADR1", Header("PN-1", "Dia"));
    // The lock is a local object, so it is released at the end of the test and before the fixture
    // deletes its temporary folder.
    testing_support::ScopedUnwritableFolder locked(m_Dest);
    // Some accounts, such as root on Unix, may write regardless of the folder's permissions. The
    // failure cannot be brought about there, so the test is skipped rather than failed.
    if (!locked.IsSet())
        GTEST_SKIP() << "the folder cannot be made unwritable here";
    m_Prompts.Answer({IDNO, IDOK});
    Convert();
    // The first box is looked at by index, so an empty list has to end the test here. The
    // remaining boxes and the result of the run are not checked.
    ASSERT_FALSE(m_Prompts.Shown().isEmpty());
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("The error 'Access was denied' occurred while copying the file:"))
        << m_Prompts.Shown()[0].text.toStdString();
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error creating a Part File");
    EXPECT_EQ(DestFiles(), QStringList{});
}

TEST_F(DosConversionTest, NoAttrLeavesAttributeCharacteristicsOut)
{
    m_Dos.Write("HEADR1", Header("PN-1", "Flaws", {{kDosDataKind, "ATTRIBUTE"}}));
    m_Dos.Write("HEADR2", Header("PN-1", "Dia"));
    m_State.m_SpecialOptions = "DOSCONVERT=NOATTR";
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process]"),
              QList<QStringList>{{"Dia ---- process"}});
    // The characteristic left out must not have a table either; the description rows alone would
    // not show one.
    db::Database part;
    part.Open(Part("PN-1.MDB").toStdString());
    EXPECT_FALSE(part.HasTable("Flaws ---- process"));
    // The summary names every characteristic: the one converted without
    // subgroups, and the one left out with the keyword that left it out.
    ExpectOnlyTheEndBox("Subgroups converted:\n\nPN-1.MDB, Dia ---- process: 0 of 0 converted\n\n"
                        "These were not converted:\n\n" +
                            QString::fromStdString(HeaderPath("HEADR1")) +
                            ": attribute data, left out by DOSCONVERT=NOATTR",
                        MB_ICONEXCLAMATION);
}

// A part number of attribute characteristics alone, all left out: each
// has its reason before the part number's.
TEST_F(DosConversionTest, NoAttrNamesItselfForAnAttributeOnlyPartNumber)
{
    m_Dos.Write("HEADR1", Header("PN-9", "Flaws", {{kDosDataKind, "ATTRIBUTE"}}));
    m_State.m_SpecialOptions = "DOSCONVERT=NOATTR";
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    // Nothing was converted, so the "Subgroups converted" part is missing altogether and the box
    // begins with the reasons: the header's own first, then that of the Part file that follows
    // from it.
    ExpectOnlyTheEndBox("These were not converted:\n\n" + QString::fromStdString(HeaderPath("HEADR1")) +
                            ": attribute data, left out by DOSCONVERT=NOATTR\n" + Part("PN-9.MDB") +
                            ": not made, none of its characteristics could be converted",
                        MB_ICONEXCLAMATION);
    EXPECT_EQ(DestFiles(), QStringList{});
}

TEST_F(DosConversionTest, AHeaderCutShortLeavesOutItsCharacteristicOrItsWholePartNumber)
{
    m_Dos.Write("HEADR1", Header("PN-1", "Dia"));
    m_Dos.Write("HEADR2", Header("PN-1", "Zed"));
    m_Dos.Write("HEADR3", Header("PN-1", "Len"));
    m_Dos.Write("HEADR4", Header("PN-2", "Dia"));
    m_Dos.Write("HEADR5", Header("PN-2", "Len"));
    // Convert scans and runs in one go, and this test has to change the headers between the two
    // steps, so it calls them itself. The conversion gets no hooks, and so there is nothing to
    // stop it.
    const std::string folder = m_Dos.Path() + "/";
    DosScan scan = ScanDosHeaders(folder, FindDosHeaderFiles(folder), m_Boxes, {});
    ArrangeDosTree(scan.tree, kAllStages);
    // Cut after field 12 once the tree is made: the run finds them short.
    for (const char* name : {"HEADR2", "HEADR4"})
        m_Dos.Write(name, Header("PN", "X").substr(0, 13 * kDosFieldBytes));
    DosConversion conversion(scan.tree, scan.files, m_Dest);
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    EXPECT_EQ(conversion.Run(), 0);
    const QStringList texts = m_Prompts.Texts();
    ASSERT_EQ(texts.size(), 3);
    // HEADR2 is "Zed", the last characteristic of PN-1, so only that one is lost. HEADR4 is "Dia",
    // the first of PN-2, and without the first header the Part file cannot be made; "Len" of PN-2
    // is then not tried and gets no line of its own.
    for (int i : {0, 1})
        EXPECT_TRUE(texts[i].startsWith(QString::fromStdString("An error occured reading the file '" +
                                                               HeaderPath(i == 0 ? "HEADR2" : "HEADR4") + "'")))
            << texts[i].toStdString();
    EXPECT_EQ(texts[2], QString::fromStdString("Subgroups converted:\n\nPN-1.MDB, Dia ---- process: 0 of 0 converted\n"
                                               "PN-1.MDB, Len ---- process: 0 of 0 converted\n\n"
                                               "These were not converted:\n\n" + HeaderPath("HEADR2") +
                                               ": the header could not be read\n" + HeaderPath("HEADR4") +
                                               ": the header could not be read\n") +
                            Part("PN-2.MDB") + ": not made, the header of its first characteristic could not be read");
    EXPECT_EQ(DestFiles(), QStringList{"PN-1.MDB"});
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process]"),
              (QList<QStringList>{{"Dia ---- process"}, {"Len ---- process"}}));
}

TEST_F(DosConversionTest, AStopAfterACharacteristicKeepsWhatIsWhole)
{
    m_Dos.Write("HEADR1", Header("PN-1", "A"));
    m_Dos.Write("HEADR2", Header("PN-1", "B"));
    m_Dos.Write("HEADR3", Header("PN-1", "C"));
    m_Dos.Write("HEADR4", Header("PN-2", "D"));
    m_Prompts.Answer(IDOK);
    // Polls: before the headers, after the field list, after A, after B.
    EXPECT_EQ(Convert(4), 0);
    // The fourth poll comes after B, so A and B are complete and the Part file is kept with both.
    // Neither a row nor a table of C may be found, and no file for PN-2.
    EXPECT_EQ(DestFiles(), QStringList{"PN-1.MDB"});
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process]"),
              (QList<QStringList>{{"A ---- process"}, {"B ---- process"}}));
    db::Database part;
    part.Open(Part("PN-1.MDB").toStdString());
    EXPECT_FALSE(part.HasTable("C ---- process"));
}

// After a stop the summary names what the run never reached: the rest of
// the characteristics of the Part file it was making, and the Part files
// of the later part numbers, which are not made.
TEST_F(DosConversionTest, AStopNamesTheCharacteristicsAndPartFilesNeverReached)
{
    struct Case {
        // Stops 1 and 2 come before any characteristic is finished, so PN-1 is not made and its
        // three names are listed. Stop 4 keeps the file and lists just C. Stops 5 and 6 lie after
        // the last characteristic of PN-1 and at the first poll of PN-2, and give the same result.
        int stopAt; // polls: before the headers, after the field list, after A, B, C; then PN-2's
        QStringList files;
        QStringList converted;
        QStringList notReached;
    };
    // A Part file that was kept is named by its path alone in the stop list; one that does not
    // exist has "(not made)" behind it, which the cases add to this path themselves.
    const QString pn1 = Part("PN-1.MDB");
    const QString pn2 = Part("PN-2.MDB") + " (not made): D";
    const Case cases[] = {
        {1, {}, {}, {pn1 + " (not made): A, B, C", pn2}},
        {2, {}, {}, {pn1 + " (not made): A, B, C", pn2}},
        {4, {"PN-1.MDB"}, {"A", "B"}, {pn1 + ": C", pn2}},
        {5, {"PN-1.MDB"}, {"A", "B", "C"}, {pn2}},
        {6, {"PN-1.MDB"}, {"A", "B", "C"}, {pn2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        StartAfresh();
        m_Dos.Write("HEADR1", Header("PN-1", "A"));
        m_Dos.Write("HEADR2", Header("PN-1", "B"));
        m_Dos.Write("HEADR3", Header("PN-1", "C"));
        m_Dos.Write("HEADR4", Header("PN-2", "D"));
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        EXPECT_EQ(Convert(c.stopAt), 0);
        EXPECT_EQ(DestFiles(), c.files);
        QString converted;
        for (const QString& name : c.converted)
            converted += NoSubgroups("PN-1.MDB", name + " ---- process") + "\n";
        // Each converted line already ends in a line break, so one more gives the blank line
        // between the two parts of the box. When nothing was converted the first part and its
        // heading are left out.
        ExpectOnlyTheEndBox(
            (converted.isEmpty() ? "" : "Subgroups converted:\n\n" + converted + "\n") +
                "The conversion was stopped before these:\n\n" + c.notReached.join('\n'),
            MB_ICONEXCLAMATION);
    }
}

// Killed at any step, the conversion leaves no file that a list of Part
// files shows; the next conversion into the folder removes what it left.
TEST_F(DosConversionTest, AKilledConversionLeavesNoPartFileAndTheNextRunClearsWhatItLeft)
{
    m_Dos.Write("HEADR1", Header("PN-1", "A"));
    m_Dos.Write("HEADR2", Header("PN-1", "B"));
    // Polls: before the headers, after the field list, after A.
    for (int kill : {1, 2, 3}) {
        SCOPED_TRACE(kill);
        // EXPECT_EXIT runs the block in a child process. The signal ends that child at once and no
        // destructor runs, so the temporary folder and whatever was written in it stay for the
        // parent to examine. The assignment to m_AtPoll happens in the child alone, and the last
        // conversion below therefore runs without it. No answer is queued, as the child dies
        // before its end box.
        EXPECT_EXIT(
            {
                m_AtPoll = [kill](int poll) {
                    if (poll == kill)
                        std::raise(SIGKILL);
                };
                Convert();
            },
            ::testing::KilledBySignal(SIGKILL), "");
        // The file is built under a .QDZ name and gets its .MDB name only when it is whole, so a
        // kill leaves nothing that looks like a Part file.
        EXPECT_EQ(DestPartFiles(), QStringList{});
        // Exactly one such file is expected after each kill. The second and third runs must
        // therefore have removed the file of the run before, or the number would grow with each
        // pass. The six characters in the name differ from run to run, hence the pattern.
        EXPECT_EQ(DestFiles().filter(QRegularExpression("^Converting \\S{6}\\.QDZ$")).size(), 1)
            << DestFiles().join("|").toStdString();
    }
    // The run in the parent finishes normally and must clear the file of the third kill as well,
    // leaving only the Part file.
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(DestFiles(), QStringList{"PN-1.MDB"});
    EXPECT_EQ(CharRows("PN-1.MDB", "[Characteristic ---- Dept/Process]"),
              (QList<QStringList>{{"A ---- process"}, {"B ---- process"}}));
    ExpectOnlyTheEndBox("Subgroups converted:\n\n" + NoSubgroups("PN-1.MDB", "A ---- process") + "\n" +
                        NoSubgroups("PN-1.MDB", "B ---- process"));
}

// A Part file whose name differs only in case is the one the conversion
// would replace: the user is asked, and a Yes leaves one file.
TEST_F(DosConversionTest, AFileOfTheSameNameInAnotherCaseIsAskedAboutAndReplaced)
{
    m_Dos.Write("HEADR1", Header("GEAR", "Teeth"));
    // The existing file holds a characteristic the DOS folder does not have, so the rows read
    // afterwards tell whether the file was kept or replaced.
    partfiles::CreatePartFile(Part("gear.mdb"), "gear");
    partfiles::AddCharacteristic(Part("gear.mdb"), partfiles::Characteristic("Old ---- process"));
    // The question names the file as it stands on disk, "gear.mdb", and not the "GEAR.MDB" the
    // part number would give.
    const QString question = "The Part File '" + Part("gear.mdb") + "' already exists.\n\nDo you want to replace it?";
    m_Prompts.Answer({IDNO, IDOK});
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{question, "These were not converted:\n\n" + Part("gear.mdb") + ": the Part file was kept"}));
    EXPECT_EQ(DestFiles(), QStringList{"gear.mdb"});
    EXPECT_EQ(CharRows("gear.mdb", "[Characteristic ---- Dept/Process]"), QList<QStringList>{{"Old ---- process"}});

    m_Prompts.Clear();
    // After a Yes the new file takes over the existing spelling of the name. It replaces the old
    // one as a whole and is not merged into it, so "Old" is gone and just "Teeth" remains.
    m_Prompts.Answer({IDYES, IDOK});
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{question, "Subgroups converted:\n\n" + NoSubgroups("gear.mdb", "Teeth ---- process")}));
    EXPECT_EQ(DestFiles(), QStringList{"gear.mdb"});
    EXPECT_EQ(CharRows("gear.mdb", "[Characteristic ---- Dept/Process]"), QList<QStringList>{{"Teeth ---- process"}});
}

TEST_F(DosConversionTest, PartFilesOfOneNameInARunAreNumberedAndOlderOnesReplacedOnlyWhenTheUserSays)
{
    // "A/B" and "A_B" are different part numbers that both lead to A_B.MDB. A name already used in
    // the same run is numbered without a question, while a file from before the run, such as
    // GEAR.MDB, is asked about.
    m_Dos.Write("HEADR1", Header("A/B", "One"));
    m_Dos.Write("HEADR2", Header("A_B", "Two"));
    m_Dos.Write("HEADR3", Header("GEAR", "Three"));
    m_State.m_SpecialOptions = "TREE2";
    QFile old(Part("GEAR.MDB"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The content is deliberately no database. Reading "older" back after the No shows that the
    // file was not touched at all.
    old.write("older");
    old.close();
    m_Prompts.Answer({IDNO, IDOK});
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(DestFiles(), (QStringList{"A_B (2).MDB", "A_B.MDB", "GEAR.MDB"}));
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"The Part File '" + Part("GEAR.MDB") + "' already exists.\n\nDo you want to replace it?",
                           "Subgroups converted:\n\n" + NoSubgroups("A_B.MDB", "One ---- process") + "\n" +
                               NoSubgroups("A_B (2).MDB", "Two ---- process") +
                               "\n\nThese were not converted:\n\n" + Part("GEAR.MDB") +
                               ": the Part file was kept"}));
    EXPECT_EQ(CharRows("A_B.MDB", "[Characteristic ---- Dept/Process]"), QList<QStringList>{{"One ---- process"}});
    EXPECT_EQ(CharRows("A_B (2).MDB", "[Characteristic ---- Dept/Process]"),
              QList<QStringList>{{"Two ---- process"}});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "older");
    old.close();

    m_Prompts.Clear();
    // Now the three files of the first run exist, so there is a question for each of them, the
    // numbered "A_B (2).MDB" included. The end box comes fourth, at index 3.
    m_Prompts.Answer({IDYES, IDYES, IDYES, IDOK});
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(CharRows("GEAR.MDB", "[Characteristic ---- Dept/Process]"), QList<QStringList>{{"Three ---- process"}});
    EXPECT_EQ(m_Prompts.Texts().value(3),
              "Subgroups converted:\n\n" + NoSubgroups("A_B.MDB", "One ---- process") + "\n" +
                  NoSubgroups("A_B (2).MDB", "Two ---- process") + "\n" +
                  NoSubgroups("GEAR.MDB", "Three ---- process"));
}

// ------------------------------------------------------------ subgroups

using dostest::DosRecordBytes;
using Texts = std::map<std::size_t, std::string>;

// Records as the DOS program wrote them, one after the other.
std::string DataFile(const std::vector<Texts>& records)
{
    // Records have a fixed length and no separator between them, so the number of bytes alone
    // tells where one ends. The test of the cut file depends on this.
    std::string bytes;
    for (const Texts& texts : records)
        bytes += DosRecordBytes(texts);
    return bytes;
}

// Ten traceability values in their widths from position 13.
std::string TraceValues(const std::vector<std::string>& values)
{
    // The widths add up to 80, so the values fill positions 13 to 92 and stay clear of the texts
    // that other records put at 94, 95 and 97. A value longer than its width is cut. No more than
    // ten values may be given, one for each width.
    static const std::size_t kWidths[] = {5, 5, 5, 10, 5, 10, 10, 10, 10, 10};
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string value = values[i];
        value.resize(kWidths[i], ' ');
        text += value;
    }
    return text;
}

// The second record repeats the date and time of the first and has to move by a second. In the
// third the samples are the six-character pieces "  $125", "-     " and "  10.0", expected as
// -0.125, 0 and 10, and "1:15" is taken as 13:15. The fourth has just two samples, and is expected
// as invalidated and in 1999 where the others are in 1993.
const std::vector<Texts> kDia12Records = {
    {{0, "3/7"}, {8, "9:05"}, {13, TraceValues({"Ann", "M1", "Steel", "L-100", "Bob", "O'Neil", "G7", "Lot 2", "x|y;z", "Note"})},
     {97, "  10.1  10.2  10.3"}},
    {{0, "3/7"}, {8, "9:05"}, {97, "  10.4  10.5  10.6"}},
    {{0, "3/7"}, {5, "INV"}, {8, "1:15"}, {97, "  $125-       10.0"}},
    {{0, "12-31"}, {8, "7"}, {95, "F1"}, {97, "   9.9  10.0"}, {247, "-99"}},
};

// Adds data files to the fixture. A header and its data file belong together by number, HEADR12
// with DATA12, and the header's subgroup count says how many records the run tries to read.
class DosSubgroupConversionTest : public DosConversionTest {
protected:
    // HEADR12 and its DATA12 of `records`; the header announces `count` subgroups.
    void WriteDia12(const std::string& data, const std::string& count = "4",
                    const QStringList& traceNames = {"Gauge", "Probe", "Temp", "Lot", "Remark"})
    {
        // The count defaults to the four records of kDia12Records; a test passing other data has
        // to pass its own count, or accept that the run runs out of records. The name "Dia. 1.5"
        // gives the table "Dia  1_5 ---- process" that the tests read.
        m_Dos.Write("HEADR12", Header("PN-100", "Dia. 1.5",
                                      {{kDosDataKind, "S3,"},
                                       {kDosOptions, "KB DATA(D) [1.0,0.5,0.2] {0.5,0.1}"},
                                       {kDosTraceNames, TraceField(traceNames)},
                                       {kDosSubgroupCount, count}}));
        m_Dos.Write("DATA12", data);
    }

    QList<QStringList> Rows(const QString& part, const QString& table, const QString& columns) const
    {
        // Date and time tell the rows of a table apart, because a subgroup that meets a time
        // already taken is moved. Sorting by both gives a fixed order.
        return partfiles::Rows(Part(part), "SELECT " + columns + " FROM [" + table + "] ORDER BY [Date], [Time]");
    }

    QString DataPath(const std::string& header) const
    {
        // The result is used without a test for a missing path, so the header name must have a
        // number the path can be made from.
        return QString::fromStdString(*DosDataFilePath(HeaderPath(header)));
    }
};

TEST_F(DosSubgroupConversionTest, RecordsBecomeRowsWithRepairedTimesAndValuesAsTyped)
{
    WriteDia12(DataFile(kDia12Records));
    m_Prompts.Answer({IDOK});
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(CharRows("PN-100.MDB", "[Characteristic ---- Dept/Process]"),
              QList<QStringList>{{"Dia  1_5 ---- process"}});
    // The second row is moved to 09:05:01. The third is invalidated through "INV" in the shift
    // text. The summary below nevertheless counts 0 invalidated, since it counts just the rows
    // with unreadable values.
    EXPECT_EQ(Rows("PN-100.MDB", "Dia  1_5 ---- process",
                   "[Date], [Time], [Sample 1], [Sample 2], [Sample 3], [Shift], [Invalidated]"),
              (QList<QStringList>{{"03/07/1993", "09:05:00", "10.1", "10.2", "10.3", "", "N"},
                                  {"03/07/1993", "09:05:01", "10.4", "10.5", "10.6", "", "N"},
                                  {"03/07/1993", "13:15:00", "-0.125", "0", "10", "INV", "Y"},
                                  {"12/31/1999", "07:00:00", "9.9", "10", "", "", "Y"}}));
    // Values 1 to 5 go to the fixed columns and values 6 to 10 to the columns named by the header.
    // A quote, a bar and a semicolon inside a value must arrive unchanged; the repair is for
    // names, not for data.
    EXPECT_EQ(Rows("PN-100.MDB", "Dia  1_5 ---- process",
                   "[Inspector], [Machine], [Material], [Lot Ctrl #], [Operator], [Gauge], [Probe], [Temp], [Lot], "
                   "[Remark]")
                  .first(),
              (QStringList{"Ann", "M1", "Steel", "L-100", "Bob", "O'Neil", "G7", "Lot 2", "x|y;z", "Note"}));
    // An empty text in the rows above could be NULL or an empty string. The query settles it: the
    // third sample, missing from the last record, is stored as NULL.
    EXPECT_EQ(partfiles::Rows(Part("PN-100.MDB"),
                              "SELECT count(*) FROM [Dia  1_5 ---- process] WHERE [Sample 3] IS NULL"),
              QList<QStringList>{{"1"}});
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Subgroups converted:\n\nPN-100.MDB, Dia  1_5 ---- process: 4 of 4 converted, 0 invalidated for "
              "unreadable values, 1 moved to a free time, 0 not placed");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "DOS Conversion");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONINFORMATION));
}

// The data file is read from the header's own folder, by the name's case
// as the DOS program wrote it or else case-blind in that folder: never
// from a folder beside it whose name differs in letter case.
TEST_F(DosSubgroupConversionTest, TheDataFileIsReadFromTheHeadersOwnFolder)
{
    // The two folders differ in letter case alone. The twin's samples are 9.99, 9.98 and 9.97, so
    // a run that read the wrong folder would show it in the rows.
    const std::string own = m_Dos.Path() + "/dos", twin = m_Dos.Path() + "/DOS";
    std::filesystem::create_directories(own);
    std::filesystem::create_directories(twin);
    // The stream is a temporary object and closes at the end of the statement, so the bytes are on
    // disk before the conversion reads them. The same holds for the data files below.
    std::ofstream(own + "/HEADR1", std::ios::binary)
        << Header("PN-1", "Dia", {{kDosDataKind, "S3,"}, {kDosSubgroupCount, "1"}});
    std::ofstream(twin + "/DATA1", std::ios::binary) << DataFile({{{0, "3/7"}, {8, "9:05"}, {97, "  9.99  9.98  9.97"}}});
    m_Folder = own;
    for (const char* dataName : {"DATA1", "data1"}) {
        SCOPED_TRACE(dataName);
        for (const QString& name : DestFiles())
            QFile::remove(Part(name));
        // Both spellings are removed before the next one is written; a DATA1 left from the first
        // pass would be found instead of data1 and the second pass would prove nothing.
        std::filesystem::remove(own + "/DATA1");
        std::filesystem::remove(own + "/data1");
        std::ofstream(own + "/" + dataName, std::ios::binary)
            << DataFile({{{0, "3/7"}, {8, "9:05"}, {97, "  1.11  1.12  1.13"}}});
        m_Prompts.Clear();
        m_Prompts.Answer({IDOK});
        EXPECT_EQ(Convert(), 0);
        EXPECT_EQ(Rows("PN-1.MDB", "Dia ---- process", "[Sample 1], [Sample 2], [Sample 3]"),
                  (QList<QStringList>{{"1.11", "1.12", "1.13"}}));
    }
}

// Traceability names with "|" or a tab take '_' for it; the characteristic
// and its subgroups are converted with their texts under those names.
TEST_F(DosSubgroupConversionTest, TraceNamesWithABarOrATabConvertWithTheirSubgroups)
{
    WriteDia12(DataFile(kDia12Records), "4", {"Lot|x", "Gauge\tA", "Temp", "Lot", "Remark"});
    m_Prompts.Answer({IDOK});
    EXPECT_EQ(Convert(), 0);
    // Values 6 and 7 of the first record, "O'Neil" and "G7", must stand under the repaired names.
    // This fails if the field list and the table's columns were repaired differently.
    EXPECT_EQ(Rows("PN-100.MDB", "Dia  1_5 ---- process", "[Lot_x], [Gauge_A], [Sample 1]").first(),
              (QStringList{"O'Neil", "G7", "10.1"}));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("Subgroups converted:\n\nPN-100.MDB, Dia  1_5 ---- process: 4 of 4 "
                                                     "converted"))
        << m_Prompts.Shown()[0].text.toStdString();
}

TEST_F(DosSubgroupConversionTest, ADataFileCutShortOrMissingKeepsItsWholeRecordsAndTheRunGoesOn)
{
    const std::string whole = DataFile(kDia12Records);
    m_Dos.Write("HEADR13", Header("PN-100", "Len", {{kDosDataKind, "S3,"}, {kDosSubgroupCount, "1"}}));
    m_Dos.Write("DATA13", DataFile({kDia12Records[0]}));
    const struct {
        // `data` without a value means that there is no DATA12 at all, which differs from an empty
        // file. `read` is the number of whole records ahead of the fault: cutting at two records
        // and 100 bytes gives 2, and the box tells of 100 bytes read out of 256.
        const char* name;
        std::optional<std::string> data;
        QString readerBox;
        int read;
    } cases[] = {
        {"cut inside its third record", whole.substr(0, 2 * kDosRecordBytes + 100),
         "An error occured reading the file '%1'.\n\nIn attempting to read 256 bytes, only 100 were read.", 2},
        {"missing", std::nullopt,
         " The file '%1' could not be opened.\n\nThe cause was: 'The file could not be located.'.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        m_Dos.Write("HEADR13", Header("PN-100", "Len", {{kDosDataKind, "S3,"}, {kDosSubgroupCount, "1"}}));
        m_Dos.Write("DATA13", DataFile({kDia12Records[0]}));
        WriteDia12(c.data.value_or(""));
        // WriteDia12 always writes the data file, so for the missing case it is taken away again
        // afterwards.
        if (!c.data)
            QFile::remove(QString::fromStdString(HeaderPath("DATA12")));
        m_Prompts.Clear();
        m_Prompts.Answer({IDOK, IDOK});
        EXPECT_EQ(Convert(), 0);
        ASSERT_EQ(m_Prompts.Shown().size(), 2);
        EXPECT_EQ(m_Prompts.Shown()[0].text, c.readerBox.arg(DataPath("HEADR12")));
        // A faulty data file does not undo its characteristic: the row and table stay with the
        // records read, even with none. The moved count is 1 once two records were read, because
        // the second has the time of the first. "Len" follows and is converted in full.
        EXPECT_EQ(m_Prompts.Shown()[1].text,
                  QString("Subgroups converted:\n\nPN-100.MDB, Dia  1_5 ---- process: %1 of 4 converted, 0 "
                          "invalidated for unreadable values, %2 moved to a free time, 0 not placed\n"
                          "PN-100.MDB, Len ---- process: 1 of 1 converted, 0 invalidated for "
                          "unreadable values, 0 moved to a free time, 0 not placed\n\nThese were not converted:\n\n")
                          .arg(c.read)
                          .arg(c.read > 1 ? 1 : 0) +
                      DataPath("HEADR12") + QString(": %1 of 4 subgroups converted, the rest could not be read").arg(c.read));
        EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(CharRows("PN-100.MDB", "[Characteristic ---- Dept/Process]"),
                  (QList<QStringList>{{"Dia  1_5 ---- process"}, {"Len ---- process"}}));
        EXPECT_EQ(Rows("PN-100.MDB", "Dia  1_5 ---- process", "[Time], [Sample 1]"),
                  (QList<QStringList>{{"09:05:00", "10.1"}, {"09:05:01", "10.4"}}.mid(0, c.read)));
    }
}

TEST_F(DosSubgroupConversionTest, EveryTableStartsAfreshAndCountsWhatItCouldNotPlace)
{
    // The minute 23:59 has 60 seconds, so of the 61 subgroups one keeps its time, 59 move to a
    // free second and the last finds none. Moving does not run on into the next day.
    std::vector<Texts> late(61, {{0, "3/7"}, {8, "23:59"}, {97, "   1.0"}});
    // The day "x" cannot be read and is taken as the 1st, and the sample "12,5" is left empty. The
    // subgroup still goes in, invalidated, so together with the 60 above 61 of 62 are converted.
    late.insert(late.begin(), {{0, "3/x"}, {8, "10:00"}, {97, "  12,5"}});
    m_Dos.Write("HEADR1", Header("PN-1", "A", {{kDosDataKind, "S1,"}, {kDosSubgroupCount, "62"}}));
    m_Dos.Write("DATA1", DataFile(late));
    // B uses the same date and time as the full minute of A. It must get 23:59:00 without being
    // moved, which shows that the times taken are kept for each table and start empty for the next
    // one.
    m_Dos.Write("HEADR2", Header("PN-1", "B", {{kDosDataKind, "S1,"}, {kDosSubgroupCount, "1"}}));
    m_Dos.Write("DATA2", DataFile({{{0, "3/7"}, {8, "23:59"}, {97, "   2.0"}}}));
    m_Prompts.Answer({IDOK});
    EXPECT_EQ(Convert(), 0);
    const QList<QStringList> a = Rows("PN-1.MDB", "A ---- process", "[Date], [Time], [Sample 1], [Invalidated]");
    ASSERT_EQ(a.size(), 61);
    EXPECT_EQ(a.first(), (QStringList{"03/01/1993", "10:00:00", "", "Y"}));
    EXPECT_EQ(a.last(), (QStringList{"03/07/1993", "23:59:59", "1", "N"}));
    EXPECT_EQ(Rows("PN-1.MDB", "B ---- process", "[Date], [Time], [Sample 1]"),
              (QList<QStringList>{{"03/07/1993", "23:59:00", "2"}}));
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"Subgroups converted:\n\n"
                          "PN-1.MDB, A ---- process: 61 of 62 converted, 1 invalidated for unreadable values, 59 moved "
                          "to a free time, 1 not placed\n"
                          "PN-1.MDB, B ---- process: 1 of 1 converted, 0 invalidated for unreadable values, 0 moved to "
                          "a free time, 0 not placed"});
}

TEST_F(DosSubgroupConversionTest, AttributeItemsGoToTheirColumns)
{
    m_Dos.Write("HEADR1", Header("PN-1", "Flaws", {{kDosDataKind, "ATTRIBUTE"}, {kDosSubgroupCount, "3"}}));
    // " 2M" is expected as 2000000 pieces. The second record has 0 pieces and is left out; it
    // takes up no time either, since the third moves by one second only, to 09:00:01. That third
    // record, with a text at 94, has its item count in four characters and its pieces at 237.
    m_Dos.Write("DATA1", DataFile({{{0, "3/7"}, {8, "9:00"}, {97, "  3O'Neil    "}, {227, " 2M"}, {230, "  3"}},
                                   {{0, "3/7"}, {8, "9:00"}, {97, "  1Void      "}, {227, "  0"}},
                                   {{0, "3/7"}, {8, "9:00"}, {94, "2"}, {97, "  12Flash     "}, {237, "  500"}}}));
    m_Prompts.Answer({IDOK});
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(Rows("PN-1.MDB", "Flaws ---- process",
                   "[Time], [# of pcs], [NC pcs], [Desc_#1], [Count_#1], [Desc_#2], [Count_#2], [Invalidated]"),
              (QList<QStringList>{{"09:00:00", "2000000", "3", "O'Neil", "3", "", "", "N"},
                                  {"09:00:01", "500", "0", "Flash", "12", "", "", "N"}}));
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"Subgroups converted:\n\nPN-1.MDB, Flaws ---- process: 2 of 3 converted, 0 invalidated "
                          "for unreadable values, 1 moved to a free time, 0 not placed, 1 without pieces"});
}

TEST_F(DosSubgroupConversionTest, AStopDuringTheSubgroupsKeepsTheRowsBeforeAndEndsTheRun)
{
    WriteDia12(DataFile(kDia12Records));
    m_Dos.Write("HEADR13", Header("PN-100", "Len"));
    m_Dos.Write("HEADR14", Header("PN-200", "Bore"));
    m_Prompts.Answer({IDOK});
    // Polls: before the headers, after the field list, after each subgroup.
    EXPECT_EQ(Convert(4), 0);
    // Polls 3 and 4 follow the first two subgroups, so the stop falls inside "Dia. 1.5". Its two
    // rows are kept and counted as 2 of 4, and it is not among those never reached. "Len" is, in a
    // file that exists, and "Bore", whose file was not made.
    EXPECT_EQ(DestFiles(), QStringList{"PN-100.MDB"});
    EXPECT_EQ(CharRows("PN-100.MDB", "[Characteristic ---- Dept/Process]"),
              QList<QStringList>{{"Dia  1_5 ---- process"}});
    EXPECT_EQ(Rows("PN-100.MDB", "Dia  1_5 ---- process", "[Time]"),
              (QList<QStringList>{{"09:05:00"}, {"09:05:01"}}));
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"Subgroups converted:\n\nPN-100.MDB, Dia  1_5 ---- process: 2 of 4 converted, 0 "
                          "invalidated for unreadable values, 1 moved to a free time, 0 not placed\n\n"
                          "The conversion was stopped before these:\n\n" + Part("PN-100.MDB") + ": Len\n" +
                          Part("PN-200.MDB") + " (not made): Bore"});
}

// Another station reading the Part file under construction keeps its
// commit from going through: the characteristic is reported as not written,
// and never as converted.
TEST_F(DosSubgroupConversionTest, ACharacteristicWhoseCommitFailsIsNeverReportedConverted)
{
    WriteDia12(DataFile(kDia12Records));
    // The wait for a lock is shortened so that the blocked commit gives up after 200 milliseconds.
    // It has to be set before Convert opens its databases.
    db::Database::SetDefaultBusyTimeout(200);
    sqlite3* reader = nullptr;
    QString building;
    // Polls: before the headers, after the field list, after each subgroup.
    m_AtPoll = [&](int poll) {
        // The third poll comes after the first subgroup, while the characteristic is still being
        // written and its commit lies ahead.
        if (poll != 3)
            return;
        // The file under construction has a name that differs from run to run, so it is looked up
        // in the folder. The name is kept, as the error box is expected to quote it.
        building = m_Dest + QDir(m_Dest).entryList({"Converting *.QDZ"}, QDir::Files).value(0);
        ASSERT_EQ(sqlite3_open_v2(building.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // BEGIN alone takes no lock in SQLite. The SELECT takes a shared lock and the open
        // transaction holds it, which keeps the writer from the exclusive lock its commit needs.
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    };
    m_Prompts.Answer({IDOK, IDOK});
    EXPECT_EQ(Convert(), 0);
    // The reader stays open until the run is over, so the lock lasts through the commit. Closing a
    // null handle does nothing, which covers a run that never came to the third poll.
    sqlite3_close(reader);
    // The default timeout is shared by the databases opened later in the process, so it is set
    // back for the tests that follow.
    db::Database::SetDefaultBusyTimeout(10000);
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"Could not update; currently locked by another station: '" + building + "'.",
                           "These were not converted:\n\n" + QString::fromStdString(HeaderPath("HEADR12")) +
                               ": the characteristic could not be written\n" + Part("PN-100.MDB") +
                               ": not made, none of its characteristics could be converted"}));
    EXPECT_EQ(DestFiles(), QStringList{});
}

TEST_F(DosSubgroupConversionTest, NoSubgroupsWithNoSgs)
{
    WriteDia12(DataFile(kDia12Records));
    m_State.m_SpecialOptions = "DOSCONVERT=NOSGS";
    m_Prompts.Answer(IDOK);
    EXPECT_EQ(Convert(), 0);
    // The total still comes from the subgroup count in the header, 4, though no record was
    // converted. Leaving subgroups out by option is what the user asked for, so the icon stays at
    // information.
    ExpectOnlyTheEndBox("Subgroups converted:\n\nPN-100.MDB, Dia  1_5 ---- process: 0 of " +
                        QString::number(kDia12Records.size()) + " converted, left out by DOSCONVERT=NOSGS");
    EXPECT_TRUE(Rows("PN-100.MDB", "Dia  1_5 ---- process", "[Time]").isEmpty());
}

// A view with the surface that drawing without a device context goes to.
class SurfaceView : public QWidget {
public:
    // The view is given a fixed size because the test measures its picture: 200 rows high, which
    // is also the limit for the rows DarkRows may be asked about.
    SurfaceView() : surface(this) { resize(800, 200); }
    Surface surface;
};

// Rows of the view's picture, from `top` for `height`, holding a dark pixel.
int DarkRows(const QImage& image, int top, int height)
{
    // A row counts once, at its first dark pixel, so the result says how many rows carry writing
    // and not how much. `top` and `height` must stay within the image, since pixels are read
    // without a check.
    int rows = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
    return rows;
}

TEST_F(DosSubgroupConversionTest, ConvertDebugDrawsEachStatementOnTheActiveView)
{
    // The provider is global and refers to a local view. The destructor clears it however the test
    // is left, so later tests cannot reach a view that is gone.
    struct ProviderReset {
        ~ProviderReset() { SetActiveViewProvider({}); }
    } reset;
    SurfaceView view;
    SetActiveViewProvider([&] { return &view; });
    WriteDia12(DataFile(kDia12Records));
    m_Prompts.Answer({IDOK, IDOK});
    EXPECT_EQ(Convert(), 0);
    // Without the option the same conversion must leave the picture blank, so the dark rows found
    // later come from CONVERTDEBUG alone.
    EXPECT_EQ(DarkRows(view.surface.Dc().Image(), 0, 200), 0);

    m_State.m_SpecialOptions = "CONVERTDEBUG";
    // Removing the Part file avoids the question about replacing it. The second of the two answers
    // queued at the start is meant for the end box of this run.
    QFile::remove(Part("PN-100.MDB"));
    EXPECT_EQ(Convert(), 0);
    const QImage picture = view.surface.Dc().Image();
    // The last statement of about 330 characters: four lines of 90 from y 70, 18 apart.
    EXPECT_EQ(DarkRows(picture, 0, 70), 0);
    // A statement of about 330 characters in lines of 90 takes four lines, from y 70 to 142. Each
    // must have more than five dark rows, while the space above and the 58 rows below stay blank,
    // so no earlier, longer statement may show through.
    for (int line = 0; line < 4; ++line)
        EXPECT_GT(DarkRows(picture, 70 + 18 * line, 18), 5) << line;
    EXPECT_EQ(DarkRows(picture, 70 + 18 * 4, 200 - 70 - 18 * 4), 0);
}

} // namespace

