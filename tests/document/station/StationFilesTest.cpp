/*
 * Exercises the text file in which a station lists its open charts, by calling the open, refresh,
 * close and clear functions and comparing the file's exact bytes. The fixture supplies a temporary
 * folder, a clock moved by hand from 08:00:00 and scripted answers to message boxes. Its settings
 * and charts are plain members, so changing one affects the calls that follow in that test. The
 * usual path is clear, open, refresh, close, clear; other tests skip steps or disturb them with
 * odd names, missing files and full disks.
 */
#include "document/TextFiles.h"
#include "document/station/StationFiles.h"
#include "platform/os/Clock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FullFolder.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::ScriptedPrompts;
using testing_support::CrLfLines;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Opening writes this time twice, as time opened and time last updated. A refresh of that line
// moves just the second one to kLater.
const char* const kOpened = "10/25/2004 08:00:00";
const char* const kLater = "10/25/2004 08:05:00";

class StationFiles : public ::testing::Test {
protected:
    StationFiles()
    {
        m_settings.kenoviewMode = kModeEnabled;
        m_settings.nodeId = "Line 3/Cell:A";
        m_settings.logFolder = m_dir.path();
        // Turns f:/parts into /SRV/DATA/PARTS, capitals included. Refresh and close look for the
        // mapped folder, not for the one the chart names.
        m_settings.driveTable = "F:=/srv/data";
        m_settings.stationFile = StationFileName(m_settings.nodeId);
        m_gear = {"f:/parts", "Gear", "PN-7", "Diameter ---- Stamping"};
        m_shaft = {"f:/parts", "Shaft", "PN-9", "Length ---- Turning"};
    }

    QString Path() const { return StationFilePath(m_settings); }
    QByteArray File() const { return ReadBytes(Path()); }
    void Open(const StationChart& chart)
    {
        // StationChartOpened clears the flag it is given, so each call here brings a false one of
        // its own and appends a line.
        bool fromOverview = false;
        StationChartOpened(m_settings, chart, fromOverview);
    }
    // The lines every reader of the file sees.
    QStringList Shown() const
    {
        QStringList lines;
        // Blank lines are left out, so the emptied line of a closed chart shows up in File() but
        // not here.
        GP_Text_Read(Path(), 100, true, lines);
        return lines;
    }

    QTemporaryDir m_dir;
    ScopedManualClock m_clock{{2004, 10, 25, 8, 0, 0, 0}};
    ScriptedPrompts m_prompts;
    StationSettings m_settings;
    StationChart m_gear;
    StationChart m_shaft;
    // Six fields: mapped folder, part file and number joined by four stars, characteristic, time
    // opened, a figure, time last updated. %1 stands twice, so one argument fills both times.
    const QString m_gearOpened = QString("/SRV/DATA/PARTS,Gear.MDB****PN-7,Diameter ---- Stamping,%1,0.000000,%1").arg(kOpened);
    const QString m_shaftOpened = QString("/SRV/DATA/PARTS,Shaft.MDB****PN-9,Length ---- Turning,%1,0.000000,%1").arg(kOpened);
    // An updated figure is six characters wide with three decimals, hence the blank before 1.500.
    const QString m_gearRefreshed =
        QString("/SRV/DATA/PARTS,Gear.MDB****PN-7,Diameter ---- Stamping,%1, 1.500,%2").arg(kOpened, kLater);
};

TEST(StationFileName, ReplacesTheElevenCharactersThatNoFileNameMayHold)
{
    // Eleven characters give eleven underscores: a run of them is not merged into one.
    EXPECT_EQ(StationFileName("*?/\\><\",:;|"), "___________.txt");
    EXPECT_EQ(StationFileName("Line 3/Cell"), "Line 3_Cell.txt");
    // Two stations whose node IDs differ only there share one file.
    EXPECT_EQ(StationFileName("A/B"), StationFileName("A:B"));
}

struct PartFieldCase {
    const char* field;
    const char* fileName;
    const char* partNumber;
    const char* written;  // the field as a line writes it again
};

// Test names carry the case name, not the bytes of the case.
void PrintTo(const PartFieldCase& c, std::ostream* os) { *os << c.field; }

class PartFieldSplit : public ::testing::TestWithParam<PartFieldCase> {};

// Splitting and joining are not exact inverses: Gear****7 gives Gear and 7, but joining adds the
// missing extension, Gear.MDB****7. Without stars the part number becomes a question mark. Stars
// at the very start are no separator either, so ****PN is a file name as a whole.
TEST_P(PartFieldSplit, SplitsAtTheFourStars)
{
    const PartFieldCase& c = GetParam();
    const StationPartField part = SplitPartField(c.field);
    EXPECT_EQ(part.fileName, c.fileName);
    EXPECT_EQ(part.partNumber, c.partNumber);
    EXPECT_EQ(PartField(part.fileName, part.partNumber), c.written);
}

INSTANTIATE_TEST_SUITE_P(Cases, PartFieldSplit,
                         ::testing::Values(PartFieldCase{"Gear.MDB****PN-7", "Gear.MDB", "PN-7", "Gear.MDB****PN-7"},
                                           PartFieldCase{"Gear.MDB****", "Gear.MDB", "", "Gear.MDB****"},
                                           PartFieldCase{"gear.mdb", "gear.mdb", "?", "gear.mdb****?"},
                                           PartFieldCase{" br\u00fbl\u00e9 .Mdb****7", " br\u00fbl\u00e9 .Mdb", "7", " br\u00fbl\u00e9 .Mdb****7"},
                                           PartFieldCase{"Gear****7", "Gear", "7", "Gear.MDB****7"},
                                           PartFieldCase{"****PN", "****PN", "?", "****PN.MDB****?"},
                                           PartFieldCase{".MDB****x", ".MDB", "x", ".MDB****x"}));

TEST_F(StationFiles, AnOpenedChartAppendsItsLineEachTime)
{
    Open(m_gear);
    EXPECT_EQ(File(), CrLfLines({m_gearOpened}));
    Open(m_gear);
    Open(m_shaft);
    EXPECT_EQ(File(), CrLfLines({m_gearOpened, m_gearOpened, m_shaftOpened}));
    EXPECT_TRUE(m_prompts.Shown().isEmpty());
}

// The flag holds back one append: the first call does not even create the file, and the second,
// with the same variable, appends as usual.
TEST_F(StationFiles, AChartOpenedFromTheOverviewAddsNoLineAndClearsTheFlag)
{
    bool fromOverview = true;
    StationChartOpened(m_settings, m_gear, fromOverview);
    EXPECT_FALSE(fromOverview);
    EXPECT_FALSE(QFile::exists(Path()));
    StationChartOpened(m_settings, m_gear, fromOverview);
    EXPECT_EQ(File(), CrLfLines({m_gearOpened}));
}

TEST_F(StationFiles, LifecycleOfTwoChartsOneOpenedTwice)
{
    // Creates the missing file and leaves a single line break in it, not a file of no bytes.
    ClearStationFile(m_settings); // log-on
    EXPECT_EQ(File(), "\r\n");
    Open(m_gear);
    Open(m_shaft);
    Open(m_gear);

    m_clock.Advance(5 * 60 * 1000);
    // One refresh updates both gear lines where they stand, because folder, part field and
    // characteristic are the same in both. The shaft's line between them is untouched, and the
    // times opened stay.
    StationRefresh(m_settings, m_gear, 1.5);
    EXPECT_EQ(Shown(), (QStringList{m_gearRefreshed, m_shaftOpened, m_gearRefreshed}));

    // Closing either document of the twice-opened chart empties both lines.
    StationChartClosed(m_settings, m_gear);
    // Emptied lines stay behind as bare line breaks, so closing moves no other line.
    EXPECT_EQ(File(), CrLfLines({"", m_shaftOpened, ""}));
    EXPECT_EQ(Shown(), QStringList{m_shaftOpened});

    // The next refresh drops the emptied lines.
    StationRefresh(m_settings, m_shaft, 12.25);
    // 12.250 already fills six characters, so it gets no leading blank as 1.500 does.
    const QString shaftRefreshed =
        QString("/SRV/DATA/PARTS,Shaft.MDB****PN-9,Length ---- Turning,%1,12.250,%2").arg(kOpened, kLater);
    EXPECT_EQ(File(), CrLfLines({shaftRefreshed}));

    ClearStationFile(m_settings); // exit
    EXPECT_EQ(File(), "\r\n");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(m_prompts.Shown().isEmpty());
}

TEST_F(StationFiles, ARefreshWithoutItsLineAddsNoneToOtherChartsLines)
{
    Open(m_shaft);
    const QByteArray before = File();
    // The file has lines but none for the gear, so nothing is written. A file without lines would
    // get one.
    StationRefresh(m_settings, m_gear, 1.5);
    EXPECT_EQ(File(), before);
}

TEST_F(StationFiles, ARefreshOfAnEmptyOrMissingFileWritesItsOneLine)
{
    m_clock.Advance(5 * 60 * 1000);
    // A line created by a refresh takes the present time for both times and shows six decimals,
    // 1.500000, as an opened line does.
    const QString line = QString("/SRV/DATA/PARTS,Gear.MDB****PN-7,Diameter ---- Stamping,%1,1.500000,%1").arg(kLater);
    StationRefresh(m_settings, m_gear, 1.5);
    EXPECT_EQ(File(), CrLfLines({line}));
    // The lone line break left by clearing counts as empty: the new line replaces it instead of
    // following it.
    ClearStationFile(m_settings);
    StationRefresh(m_settings, m_gear, 1.5);
    EXPECT_EQ(File(), CrLfLines({line}));
    EXPECT_TRUE(m_prompts.Shown().isEmpty());
}

TEST_F(StationFiles, ARefreshKeepsEveryLineOfALongFile)
{
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QString("/SRV/DATA/PARTS,P%1.MDB****,K ---- D,%2,0.000000,%2").arg(i).arg(kOpened);
    // The file now has 121 lines and the wanted one is the 111th. Since the refresh rewrites the
    // file, reading just the first hundred would miss the match and lose the rest.
    lines.insert(110, m_gearOpened);
    WriteBytes(Path(), CrLfLines(lines));
    m_clock.Advance(5 * 60 * 1000);
    StationRefresh(m_settings, m_gear, 1.5);
    lines[110] = m_gearRefreshed;
    EXPECT_EQ(File(), CrLfLines(lines));
}

TEST_F(StationFiles, AChangedDriveTableNoLongerMatchesTheLines)
{
    Open(m_gear);
    const QByteArray before = File();
    // The chart's folder now maps to /SRV/OTHER/PARTS, which equals no line, so refresh and close
    // both leave the file alone.
    m_settings.driveTable = "F:=/srv/other";
    StationRefresh(m_settings, m_gear, 1.5);
    StationChartClosed(m_settings, m_gear);
    EXPECT_EQ(File(), before);
}

TEST_F(StationFiles, AnEmptyPartNumberIsWrittenAndStillRemovedOnClose)
{
    // Empty is not the same as the question mark that stands for missing stars: the close must
    // look for Gear.MDB**** with nothing behind it.
    m_gear.partNumber.clear();
    Open(m_gear);
    Open(m_shaft);
    EXPECT_EQ(Shown().front(), QString("/SRV/DATA/PARTS,Gear.MDB****,Diameter ---- Stamping,%1,0.000000,%1").arg(kOpened));
    EXPECT_EQ(SplitPartField(SplitFields(Shown().front(), 4)[1]).partNumber, "");
    StationChartClosed(m_settings, m_gear);
    EXPECT_EQ(Shown(), QStringList{m_shaftOpened});
}

TEST_F(StationFiles, FieldsWithACommaAreQuotedAndStillMatch)
{
    // This folder has no drive letter to map and keeps its lower case. The commas put folder and
    // characteristic in quotes, while the part field stays bare.
    m_gear.folder = "/data/a,b";
    m_gear.currentChar = "Dia, outer ---- Stamping";
    Open(m_gear);
    const QString opened = QString("\"/data/a,b\",Gear.MDB****PN-7,\"Dia, outer ---- Stamping\",%1,0.000000,%1").arg(kOpened);
    EXPECT_EQ(File(), CrLfLines({opened}));
    // Asked for five of six fields, SplitFields returns the fifth alone, without the sixth
    // attached to it.
    const QStringList fields = SplitFields(opened, 5);
    EXPECT_EQ(fields[2], "Dia, outer ---- Stamping");
    EXPECT_EQ(fields[4], "0.000000");

    m_clock.Advance(5 * 60 * 1000);
    StationRefresh(m_settings, m_gear, 0.75);
    EXPECT_EQ(File(), CrLfLines({QString("\"/data/a,b\",Gear.MDB****PN-7,\"Dia, outer ---- Stamping\",%1, 0.750,%2")
                                 .arg(kOpened, kLater)}));
    StationChartClosed(m_settings, m_gear);
    EXPECT_TRUE(Shown().isEmpty());
}

// A key or Part number stored with a line break or a NUL (made before such
// names were refused, or by another program) keeps its chart on one line
// of six fields, which its refresh and close still find.
TEST_F(StationFiles, ANameWithALineBreakStaysOnItsOneLine)
{
    m_gear.currentChar = "Len\nX,8 ---- Dept";
    // The NUL is added as a QChar because conversion from a C string would stop at it.
    m_gear.partNumber = QString("PN\x1b[31mRED\r\nX") + QChar(0);
    Open(m_gear);
    Open(m_shaft);
    // Each control character becomes one blank: the escape one, the carriage return and line feed
    // two, the NUL the last. That blank at the edge puts the part field in quotes; the
    // characteristic has them for its comma.
    const QString gear =
        QString("/SRV/DATA/PARTS,\"Gear.MDB****PN [31mRED  X \",\"Len X,8 ---- Dept\",%1,0.000000,%1").arg(kOpened);
    EXPECT_EQ(File(), CrLfLines({gear, m_shaftOpened}));
    EXPECT_EQ(SplitFields(gear, 100).size(), 6);
    m_clock.Advance(5 * 60 * 1000);
    StationRefresh(m_settings, m_gear, 1.5);
    EXPECT_EQ(Shown().size(), 2);
    // The unquoted figure loses its leading blank when the line is split.
    EXPECT_EQ(SplitFields(Shown().front(), 100).value(4), "1.500");
    StationChartClosed(m_settings, m_gear);
    EXPECT_EQ(Shown(), QStringList{m_shaftOpened});
}

// Part files whose names differ only in letter case are two charts, and a
// name edged by blanks keeps them: each refresh and close finds its own line.
TEST_F(StationFiles, CaseTwinsAndBlankEdgedNamesEachKeepTheirOwnLine)
{
    const QString folder = m_dir.filePath("parts");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"Case.MDB", "CASE.MDB", "  blanks  .MDB"})
        WriteBytes(folder + "/" + name, "x");
    const StationChart lower{folder, "Case", "PN-23", "Bore ---- Lathe"};
    const StationChart upper{folder, "CASE", "PN-25", "Bore ---- Lathe"};
    const StationChart blanks{folder, "  blanks  ", "PN-1", "Bore ---- Lathe"};
    for (const StationChart& chart : {lower, upper, blanks})
        Open(chart);
    const auto line = [&](const char* file, const char* cpk, const char* at) {
        return QString("%1,%2,Bore ---- Lathe,%3,%4,%5").arg(folder, file, kOpened, cpk, at);
    };
    // A field edged by blanks is written in quotes, which keep the blanks when the line is split
    // again.
    EXPECT_EQ(Shown(), (QStringList{line("Case.MDB****PN-23", "0.000000", kOpened),
                                    line("CASE.MDB****PN-25", "0.000000", kOpened),
                                    line("\"  blanks  .MDB****PN-1\"", "0.000000", kOpened)}));

    m_clock.Advance(5 * 60 * 1000);
    StationRefresh(m_settings, lower, 1.5);
    StationRefresh(m_settings, blanks, 2);
    EXPECT_EQ(Shown(), (QStringList{line("Case.MDB****PN-23", " 1.500", kLater),
                                    line("CASE.MDB****PN-25", "0.000000", kOpened),
                                    line("\"  blanks  .MDB****PN-1\"", " 2.000", kLater)}));
    EXPECT_EQ(SplitPartField(SplitFields(Shown()[2], 4)[1]).fileName, "  blanks  .MDB");

    StationChartClosed(m_settings, upper);
    StationChartClosed(m_settings, blanks);
    EXPECT_EQ(Shown(), QStringList{line("Case.MDB****PN-23", " 1.500", kLater)});
    EXPECT_TRUE(m_prompts.Shown().isEmpty());
}

TEST_F(StationFiles, ClosingWithoutAStationFileShowsTheReadersNotice)
{
    // A close does not create a missing file, unlike a refresh; it shows one box and leaves things
    // as they are.
    m_prompts.Answer(IDOK);
    StationChartClosed(m_settings, m_gear);
    ASSERT_EQ(m_prompts.Shown().size(), 1);
    EXPECT_EQ(m_prompts.Shown()[0].text,
              "The file, " + Path() + ", could not be opened for reading, error code #2.\n\n File Not Found.");
    EXPECT_FALSE(QFile::exists(Path()));
}

// A full disk (here the file-size limit) under an update: the file keeps
// every line it had, and the box says why.
TEST_F(StationFiles, AnUpdateTheDiskRefusesLeavesTheOldFileWholeAndSaysDiskFull)
{
    Open(m_gear);
    Open(m_shaft);
    const QByteArray before = File();
    m_clock.Set({2004, 10, 25, 8, 5, 0, 0});
    m_prompts.Answer({IDOK, IDOK});
    {
        // Room for the lock file, not for the two lines again.
        testing_support::ScopedFileSizeLimit limit(before.size() - 40);
        ASSERT_TRUE(limit.IsSet());
        StationRefresh(m_settings, m_gear, 1.5);
        Open(m_gear);
    }
    const QString box = "The file, " + Path() + ", could not be opened for writing, error code #13.\n\n Disk Full.";
    EXPECT_EQ(m_prompts.Texts(), QStringList({box, box}));
    EXPECT_EQ(File(), before);
    // Hidden files are listed too, so a lock or a half-written copy left behind would show up.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(Path()).fileName()});
}

// The station file in a log folder whose disk is full: the lock beside it
// cannot be written either, and that too is a full disk, not a write
// protection. The file keeps its line.
TEST_F(StationFiles, AStationFileOnAFullDiskSaysDiskFull)
{
    testing_support::ScopedFullFolder full;
    ASSERT_TRUE(full.IsMounted()) << "no file system of its own could be mounted";
    m_settings.logFolder = full.Path();
    // Written while there is still room, so that a file exists whose bytes can be compared after
    // the disk is full.
    Open(m_gear);
    const QByteArray before = File();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(full.Fill());
    m_prompts.Answer({IDOK, IDOK});
    StationRefresh(m_settings, m_gear, 1.5);
    Open(m_shaft);
    const QString box = "The file, " + Path() + ", could not be opened for writing, error code #13.\n\n Disk Full.";
    EXPECT_EQ(m_prompts.Texts(), QStringList({box, box}));
    EXPECT_EQ(File(), before);
    EXPECT_EQ(QDir(full.Path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"filler", QFileInfo(Path()).fileName()}));
}

struct ModeCase {
    const char* mode;
    bool cleared;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.mode; }

class StationModes : public StationFiles, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StationModes, OnlyEnabledStationsListChartsAndOnlyDisabledOnesLeaveTheFile)
{
    // The gear's line is there beforehand, so refresh and close have a match they would change if
    // the mode let them.
    WriteBytes(Path(), CrLfLines({m_gearOpened}));
    m_settings.kenoviewMode = GetParam().mode;
    Open(m_shaft);
    StationRefresh(m_settings, m_gear, 1.5);
    StationChartClosed(m_settings, m_gear);
    EXPECT_EQ(File(), CrLfLines({m_gearOpened}));
    ClearStationFile(m_settings);
    EXPECT_EQ(File(), GetParam().cleared ? QByteArray("\r\n") : CrLfLines({m_gearOpened}));
}

INSTANTIATE_TEST_SUITE_P(Modes, StationModes,
                         ::testing::Values(ModeCase{"MANAGER", true}, ModeCase{"DISABLED", false}),
                         [](const auto& info) { return std::string(info.param.mode); });

} // namespace
