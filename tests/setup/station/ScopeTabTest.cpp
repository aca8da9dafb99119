// SCOPETAB.TXT: the bytes written, the values read back, the boxes of a file
// that cannot be used, and the application values on both ways.
#include "document/AppState.h"
#include "setup/station/AppScopeTab.h"
#include "setup/station/ScopeTab.h"
#include "document/station/StationFiles.h"
#include "document/station/StationLog.h"
#include "platform/os/Clock.h"
#include "tests/support/DefaultWorkingFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using testing_support::ScriptedPrompts;

namespace {

// The values in the order of their lines in the file, so an index into this list is the line
// number counted from 0. The tests compare whole lists, which also catches a value that moved to
// another line.
QStringList Values(const ScopeTab& s)
{
    return {s.kenoviewMode, s.nodeId,   s.logLocation, s.refreshSeconds, s.driveTable,
            s.smtpServer,   s.mailFrom, s.mailTo,      s.mailCc};
}

// Must keep the same order as Values, since the two lists are compared with each other directly.
QStringList AppValues(const AppState& app)
{
    return {app.m_KenoviewMode, app.m_NodeId,   app.m_LogLocation, app.m_RefreshSeconds, app.m_DriveTable,
            app.m_SmtpServer,   app.m_MailFrom, app.m_MailTo,      app.m_MailCc};
}

// Nine different values with nothing empty or padded: they need no substitute, and a swap of two
// lines would show.
ScopeTab FullSettings()
{
    return {"MANAGER",          "Line 3/A",        "F:/logs",        "30",              "F:=//srv/data",
            "smtp.example.com", "spc@example.com", "qa@example.com", "boss@example.com"};
}

// FullSettings as it should stand on disk. The last line ends with CR LF too, which ScopeTabRecord
// does not include.
const QByteArray kFullBytes = "MANAGER\r\nLine 3/A\r\nF:/logs\r\n30\r\nF:=//srv/data\r\nsmtp.example.com\r\n"
                              "spc@example.com\r\nqa@example.com\r\nboss@example.com\r\n";

// %1 takes the path with the platform's own separators, unlike the reader's and writer's boxes,
// which show it as it was passed in.
const QString kNoSettingsText =
    "The station settings file %1 holds no settings.\n\n"
    "Its first line must name the overview mode (ENABLED, MANAGER or DISABLED), the next lines the node ID, "
    "the station log folder, the refresh period, the drive table and the e-mail settings.\n\n"
    "Correct or remove the file, then start the program again.";

// Gives each test an empty folder of its own, so the file starts out missing unless the test
// writes it. The byte helpers go round the code under test, so that a matching mistake in its
// writer and reader cannot hide.
class ScopeTabTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a folder
    // that was not created.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString Path(const QString& name = "SCOPETAB.TXT") const { return folder.filePath(name); }

    QByteArray Bytes(const QString& name = "SCOPETAB.TXT") const
    {
        QFile file(Path(name));
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void WriteBytes(const QByteArray& bytes, const QString& name = "SCOPETAB.TXT")
    {
        // The file is closed when this object goes out of scope, so the bytes are on disk once the
        // helper returns.
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Removes the folder and its contents when the test ends.
    QTemporaryDir folder;
};

// A setting holding a line break, a NUL or a line separator stays on its
// own line: the settings after it keep their lines and are all read back.
TEST_F(ScopeTabTest, ASettingWithALineBreakKeepsItsOneLine)
{
    ScriptedPrompts prompts;
    ScopeTab written = FullSettings();
    // A line break between two pieces of text becomes one comma.
    written.nodeId = "Line\n3/A";
    // CR LF counts as a single break and gives one comma, not two; the NUL at the end becomes a
    // blank, which is why the expected line ends in one.
    written.smtpServer = QString("smtp.example.com\r\nRCPT TO:<x@example.com>") + QChar(0);
    // U+2028 is a line separator outside ASCII; it becomes a blank, not a comma.
    written.mailFrom = QString("spc@example.com") + QChar(0x2028) + "x";
    ASSERT_TRUE(WriteScopeTab(Path(), written));
    EXPECT_EQ(Bytes(), "MANAGER\r\nLine,3/A\r\nF:/logs\r\n30\r\nF:=//srv/data\r\n"
                       "smtp.example.com,RCPT TO:<x@example.com> \r\nspc@example.com x\r\nqa@example.com\r\n"
                       "boss@example.com\r\n");
    ScopeTab read;
    EXPECT_EQ(ReadScopeTab(Path(), read), ScopeTabRead::Read);
    // The last of the nine lines is the one to check: a stray break in any setting before it would
    // have pushed it down.
    EXPECT_EQ(read.mailCc, "boss@example.com");
}

TEST_F(ScopeTabTest, WrittenSettingsAreNineLinesThatReadBackAsTheyWere)
{
    ScriptedPrompts prompts;
    ScopeTab written = FullSettings();
    ASSERT_TRUE(WriteScopeTab(Path(), written));
    EXPECT_EQ(Bytes(), kFullBytes);
    // WriteScopeTab can change the settings passed to it, as the next test shows, so a full set is
    // checked to come through unaltered.
    EXPECT_EQ(Values(written), Values(FullSettings()));

    ScopeTab read;
    EXPECT_EQ(ReadScopeTab(Path(), read), ScopeTabRead::Read);
    EXPECT_EQ(Values(read), Values(FullSettings()));
    EXPECT_TRUE(prompts.Shown().isEmpty());
}

TEST_F(ScopeTabTest, EmptyValuesAreWrittenAsSubstitutesThatKeepEveryLineInPlace)
{
    ScriptedPrompts prompts;
    ScopeTab settings;
    // Cleared by hand so that DISABLED in the file comes from the writer and not from a default of
    // the structure.
    settings.kenoviewMode.clear();
    ASSERT_TRUE(WriteScopeTab(Path(), settings));
    EXPECT_EQ(Bytes(), "DISABLED\r\n(none)\r\n(none)\r\n99\r\n(none)\r\n(none)\r\n(none)\r\n(none)\r\n(none)\r\n");
    const QStringList substitutes = {"(none)", "(none)", "99", "(none)", "(none)", "(none)", "(none)", "(none)"};
    // The substitutes are put into the caller's settings as well as into the file. The mode, index
    // 0, is left out of this comparison.
    EXPECT_EQ(Values(settings).mid(1), substitutes);

    // Read back, the location and drive table are empty again.
    ScopeTab read;
    ReadScopeTab(Path(), read);
    EXPECT_EQ(Values(read), QStringList({"DISABLED", "(none)", "", "99", "", "(none)", "(none)", "(none)", "(none)"}));

    // One value left empty among others: the ones after it stay on their lines.
    ScopeTab oneEmpty = FullSettings();
    // The reader skips empty lines, so without a substitute the 30 of the next line would be taken
    // for the log location and each later value would move up by one.
    oneEmpty.logLocation.clear();
    WriteScopeTab(Path(), oneEmpty);
    ReadScopeTab(Path(), read);
    EXPECT_EQ(read.logLocation, "");
    EXPECT_EQ(read.refreshSeconds, "30");
    EXPECT_EQ(read.mailCc, "boss@example.com");
}

TEST_F(ScopeTabTest, OnlyTheExactModeWordsAreWritten)
{
    // The match is exact in case and length: even ENABLED with one trailing blank is written as
    // DISABLED.
    const QList<QPair<QString, QString>> modes = {
        {"ENABLED", "ENABLED"},   {"MANAGER", "MANAGER"},   {"DISABLED", "DISABLED"},
        {"enabled", "DISABLED"},  {"Manager", "DISABLED"},  {"ENABLED ", "DISABLED"},
        {"", "DISABLED"},         {"ON", "DISABLED"}};
    for (const auto& [mode, word] : modes) {
        ScopeTab settings = FullSettings();
        settings.kenoviewMode = mode;
        // Looks at the record as text, so no file and no prompts are needed.
        EXPECT_EQ(ScopeTabRecord(settings).split("\r\n").value(0), word) << mode.toStdString();
    }
}

// Values as typed: blanks around a value stay in the file and the reader
// drops them; a blank value, or a line break inside one, would move every
// later value up a line, so the value is made one line first.
TEST_F(ScopeTabTest, TypedValuesReadBackOnTheirOwnLines)
{
    // One edit of the full settings, with the result at three stages: on disk, in the settings
    // after writing, and after reading back. The stages differ where the writer keeps something
    // the reader drops.
    struct Case {
        std::function<void(ScopeTab&)> type;
        QByteArray bytes;
        QStringList stored; // the values the writer leaves in the settings
        QStringList read;
    };
    const QStringList full = Values(FullSettings());
    // A copy of the full values with one line replaced, counted from 0: 2 is the log location, 4
    // the drive table and 5 the mail server.
    auto with = [&](int line, const QString& value) {
        QStringList values = full;
        values[line] = value;
        return values;
    };
    // Outer blanks survive in the file and in the settings, and go when read. A value of nothing
    // but blanks becomes (none) at once, since its line would otherwise count as empty.
    const QList<Case> cases = {
        {[](ScopeTab& s) { s.logLocation = "  F:/logs "; },
         "MANAGER\r\nLine 3/A\r\n  F:/logs \r\n30\r\nF:=//srv/data\r\nsmtp.example.com\r\n"
         "spc@example.com\r\nqa@example.com\r\nboss@example.com\r\n",
         with(2, "  F:/logs "), full},
        {[](ScopeTab& s) { s.smtpServer = " \t "; },
         "MANAGER\r\nLine 3/A\r\nF:/logs\r\n30\r\nF:=//srv/data\r\n(none)\r\n"
         "spc@example.com\r\nqa@example.com\r\nboss@example.com\r\n",
         with(5, "(none)"), with(5, "(none)")},
        {[](ScopeTab& s) {
             // Four pieces, of which two are empty: the pieces are trimmed, the empty ones dropped
             // and the rest joined, giving F:=//srv/data,G:=//srv/g. The single break after the
             // mail address below leaves no comma behind.
             s.driveTable = "F:=//srv/data\r\n  G:=//srv/g \r\n\r\n";
             s.mailTo = "qa@example.com\n";
         },
         "MANAGER\r\nLine 3/A\r\nF:/logs\r\n30\r\nF:=//srv/data,G:=//srv/g\r\nsmtp.example.com\r\n"
         "spc@example.com\r\nqa@example.com\r\nboss@example.com\r\n",
         with(4, "F:=//srv/data,G:=//srv/g"), with(4, "F:=//srv/data,G:=//srv/g")},
    };
    ScriptedPrompts prompts;
    for (const Case& c : cases) {
        ScopeTab settings = FullSettings();
        c.type(settings);
        ASSERT_TRUE(WriteScopeTab(Path(), settings));
        EXPECT_EQ(Bytes(), c.bytes);
        EXPECT_EQ(Values(settings), c.stored);
        ScopeTab read;
        ReadScopeTab(Path(), read);
        EXPECT_EQ(Values(read), c.read) << c.bytes.toStdString();
    }
}

TEST_F(ScopeTabTest, ValuesAreTakenByPositionAmongTheNonEmptyLines)
{
    // The empty third entry is passed over, so the log location comes from the fourth and the nine
    // values still fill the nine fields.
    ScopeTab s = ScopeTabFromLines({"ENABLED", "Line 3/A", "", "/mnt/f/logs", "30", "F:=//srv/data",
                                    "smtp.example.com", "spc@example.com", "qa@example.com", "boss@example.com"});
    EXPECT_EQ(s.kenoviewMode, "ENABLED");
    EXPECT_EQ(s.nodeId, "Line 3/A");
    EXPECT_EQ(s.logLocation, "/mnt/f/logs");
    EXPECT_EQ(s.refreshSeconds, "30");
    EXPECT_EQ(s.driveTable, "F:=//srv/data");
    EXPECT_EQ(s.smtpServer, "smtp.example.com");
    EXPECT_EQ(s.mailCc, "boss@example.com");
}

TEST_F(ScopeTabTest, ModeWordsAndMissingLines)
{
    // Reading applies the same exact match as writing. The lines are handed over directly here, so
    // the blank after ENABLED has not been trimmed by the file reader.
    const QList<QPair<QString, QString>> modes = {
        {"ENABLED", "ENABLED"}, {"MANAGER", "MANAGER"}, {"enabled", "DISABLED"}, {"ENABLED ", "DISABLED"},
        {"", "DISABLED"}};
    for (const auto& [line, mode] : modes)
        EXPECT_EQ(ScopeTabFromLines({line, "Node"}).kenoviewMode, mode) << line.toStdString();
    // Lines that are not there leave their fields empty, not (none): substitutes are the writer's
    // work.
    ScopeTab shortFile = ScopeTabFromLines({"MANAGER", "N1"});
    EXPECT_EQ(shortFile.logLocation, "");
    EXPECT_EQ(shortFile.mailTo, "");
    // The node ID carries the reason, so the station shows why it has no settings.
    EXPECT_EQ(MissingScopeTab().nodeId, "No SCOPETAB.TXT file.");
}

TEST_F(ScopeTabTest, AFileOfOnlyTheModeWordGivesEmptyValues)
{
    ScriptedPrompts prompts;
    WriteBytes("enabled\r\n");
    // Starts from full settings, so the empty values in the result prove that the reader resets
    // the fields it finds no line for.
    ScopeTab read = FullSettings();
    // One line is enough for a usable file; a mode word that does not match turns into DISABLED
    // without making the read fail.
    EXPECT_EQ(ReadScopeTab(Path(), read), ScopeTabRead::Read);
    EXPECT_EQ(Values(read), QStringList({"DISABLED", "", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(prompts.Shown().isEmpty());
}

TEST_F(ScopeTabTest, AMissingFileLeavesTheStationDisabledWithoutABox)
{
    ScriptedPrompts prompts;
    ScopeTab read = FullSettings();
    // A missing file has a result of its own, apart from Failed: the program can go on with the
    // station disabled, and nobody has to answer a box.
    EXPECT_EQ(ReadScopeTab(Path(), read), ScopeTabRead::Missing);
    EXPECT_EQ(Values(read), QStringList({"DISABLED", "No SCOPETAB.TXT file.", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(prompts.Shown().isEmpty());
}

TEST_F(ScopeTabTest, AFileWithoutSettingsIsRefusedWithItsReason)
{
    // No bytes, line breaks alone, and lines of blanks and tabs: three ways of having no line left
    // once blanks are dropped.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n\r\n"), QByteArray("   \r\n  \r\n\t\r\n")}) {
        WriteBytes(bytes);
        // Created inside the loop so that the count of boxes starts from zero for each content.
        ScriptedPrompts prompts;
        prompts.Answer(IDOK);
        ScopeTab read;
        EXPECT_EQ(ReadScopeTab(Path(), read), ScopeTabRead::Failed) << bytes.toStdString();
        ASSERT_EQ(prompts.Shown().size(), 1);
        EXPECT_EQ(prompts.Shown()[0].text, kNoSettingsText.arg(QDir::toNativeSeparators(Path())));
        EXPECT_EQ(prompts.Shown()[0].caption, "Error in SCOPETAB.TXT");
        EXPECT_EQ(prompts.Shown()[0].flags, MB_OK | MB_ICONSTOP);
    }
}

TEST_F(ScopeTabTest, AFileThatCannotBeOpenedIsRefusedWithTheReadersBox)
{
    // A folder with the file's name exists but cannot be opened as a file. This works whatever
    // rights the tests run with, which a file without read permission would not.
    ASSERT_TRUE(QDir(folder.path()).mkdir("SCOPETAB.TXT"));
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    ScopeTab read;
    EXPECT_EQ(ReadScopeTab(Path(), read), ScopeTabRead::Failed);
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].caption, "General Purpose File Read Info");
    EXPECT_TRUE(prompts.Shown()[0].text.startsWith("The file, " + Path() + ", could not be opened for reading"));
}

TEST_F(ScopeTabTest, OnlyTheFirstFiftyLinesCountAfterTheReadersNotice)
{
    // 62 lines in total, 12 more than the reader takes. The surplus brings up a notice but does
    // not spoil the read.
    QByteArray bytes = "MANAGER\r\nN1\r\n";
    for (int i = 0; i < 60; ++i)
        bytes += "extra " + QByteArray::number(i) + "\r\n";
    WriteBytes(bytes);
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    ScopeTab read;
    EXPECT_EQ(ReadScopeTab(Path(), read), ScopeTabRead::Read);
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text, "The file, " + Path() + ", exceeded 50 records.");
    EXPECT_EQ(prompts.Shown()[0].caption, "General Purpose File Read Info");
    EXPECT_EQ(read.kenoviewMode, "MANAGER");
    EXPECT_EQ(read.nodeId, "N1");
    // The ninth line: after the mode and the node ID, extra 0 is the third line, so extra 6 is the
    // ninth.
    EXPECT_EQ(read.mailCc, "extra 6");
}

TEST_F(ScopeTabTest, AFolderThatTakesNoFileIsReportedAndTheValuesKeepTheirSubstitutes)
{
    // The folder gone is not created, so the file cannot be opened for writing.
    const QString path = Path("gone/SCOPETAB.TXT");
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    ScopeTab settings = FullSettings();
    settings.nodeId.clear();
    EXPECT_FALSE(WriteScopeTab(path, settings));
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text,
              "The file, " + path + ", could not be opened for writing, error code #3.\n\n Invalid Path.");
    EXPECT_EQ(prompts.Shown()[0].caption, "General Purpose File Write Info");
    // The substitutes are filled in before the file is opened and are not taken back when that
    // fails, so a caller sees them even after false.
    EXPECT_EQ(settings.nodeId, "(none)");
}

TEST_F(ScopeTabTest, ARecordOfFiveHundredAndOneCharactersIsWarnedOfAndWrittenWhole)
{
    ScopeTab settings = FullSettings();
    // The size of the file without mailCc: 82 characters of values and 8 separators of 2 make 98,
    // and the final line end, which the record does not hold, makes 100.
    const int others = int(ScopeTabRecord(settings).size() - settings.mailCc.size()) + 2;
    // 400 characters bring the file to exactly 500 bytes, the longest that passes without a
    // warning.
    settings.mailCc = QString(500 - others, u'c');
    {
        // Lives in a block of its own, so it is gone before the second set of prompts takes over.
        ScriptedPrompts prompts;
        WriteScopeTab(Path(), settings);
        EXPECT_TRUE(prompts.Shown().isEmpty());
        EXPECT_EQ(Bytes().size(), 500);
    }
    // One character more crosses the limit. The warning is only a notice: the write still succeeds
    // and nothing is cut off.
    settings.mailCc += "c";
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    EXPECT_TRUE(WriteScopeTab(Path(), settings));
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text, "WARNING! Record Length is 501 bytes and file position = 0 \n\n Contact QDZ.");
    EXPECT_EQ(Bytes(), (ScopeTabRecord(settings) + "\r\n").toUtf8());
}

TEST_F(ScopeTabTest, AWriteReplacesTheWholeFileWhileAReaderKeepsTheOldOne)
{
    QByteArray old;
    // The old content is 146 bytes and the new 116, so writing over it in place without truncating
    // would leave a tail of old lines.
    for (int i = 0; i < 12; ++i)
        old += "old line " + QByteArray::number(i) + "\r\n";
    WriteBytes(old);
    // Opened before the write and not read until after it.
    QFile reader(Path());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    ScriptedPrompts prompts;
    ScopeTab settings = FullSettings();
    ASSERT_TRUE(WriteScopeTab(Path(), settings));
    EXPECT_EQ(Bytes(), kFullBytes);
    // The open handle still gives the old bytes, so the new file took the old one's place instead
    // of being written into it. A station reading at that moment cannot see a half-written file.
    EXPECT_EQ(reader.readAll(), old);
    // Hidden files are listed too, so a temporary file left behind by the write would show up.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SCOPETAB.TXT"});
}

TEST_F(ScopeTabTest, TheApplicationReadsItsValuesAndDerivesTheStationLogPlaces)
{
    // Written in lower case on purpose: the application has to find the file by name whatever its
    // case, even where the file system tells them apart.
    WriteBytes(kFullBytes, "scopetab.txt");
    ScriptedPrompts prompts;
    AppState app;
    app.m_WorkingFolder = folder.path();
    ASSERT_TRUE(LoadScopeTab(app));
    EXPECT_EQ(AppValues(app), Values(FullSettings()));
    // F:/logs goes through the drive table entry F:=//srv/data to //srv/data/logs and is then put
    // in upper case.
    EXPECT_EQ(app.m_LogFolder, "//SRV/DATA/LOGS");
    // The slash in the node ID cannot be part of a file name and becomes an underscore.
    EXPECT_EQ(app.m_StationFile, "Line 3_A.txt");

    QFile::remove(Path("scopetab.txt"));
    // The same AppState is loaded again, so the values of the deleted file must all be replaced,
    // including the two derived ones. A missing file still counts as a successful load.
    ASSERT_TRUE(LoadScopeTab(app));
    EXPECT_EQ(AppValues(app), Values(MissingScopeTab()));
    EXPECT_EQ(app.m_LogFolder, "");
    EXPECT_EQ(app.m_StationFile, "dudud_missing.txt");
    EXPECT_TRUE(prompts.Shown().isEmpty());
}

TEST_F(ScopeTabTest, SavingWritesTheApplicationValuesAndTakesBackTheSubstitutes)
{
    // The save must go into this file and keep its lower-case name; a second SCOPETAB.TXT beside
    // it would show in the folder listing below.
    WriteBytes("DISABLED\r\nold\r\n", "scopetab.txt");
    ScriptedPrompts prompts;
    // An empty location and drive table read back empty: the working folder,
    // no translation.
    const QStringList saved = {"ENABLED", "Grinding Dept", "",               "99",    "",
                               "(none)",  "(none)",        "qa@example.com", "(none)"};
    {
        AppState app;
        app.m_WorkingFolder = folder.path();
        app.m_KenoviewMode = "ENABLED";
        app.m_NodeId = "Grinding Dept";
        app.m_MailTo = "qa@example.com";
        ASSERT_TRUE(SaveScopeTab(app));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"scopetab.txt"});
        EXPECT_EQ(Bytes("scopetab.txt"), "ENABLED\r\nGrinding Dept\r\n(none)\r\n99\r\n(none)\r\n(none)\r\n(none)\r\n"
                                         "qa@example.com\r\n(none)\r\n");
        // After saving, the application holds what a load would give it: 99 and (none) are taken
        // back, but the location and drive table are empty although the file says (none) for both.
        EXPECT_EQ(AppValues(app), saved);
    }
    // A new AppState stands for the next start of the program and gets its values from the file
    // alone.
    AppState next;
    next.m_WorkingFolder = folder.path();
    ASSERT_TRUE(LoadScopeTab(next));
    EXPECT_EQ(AppValues(next), saved);
    EXPECT_TRUE(prompts.Shown().isEmpty());
}

// The shipped SCOPETAB.TXT as a site edits it: the overview enabled and a
// node ID, the location and drive table left "(none)". The station log and
// the station's file go into the working folder; the only box is the
// designed notice of the first start, naming the working folder's log.
TEST(ShippedScopeTab, EnabledWithANodeIdKeepsTheStationsFilesInTheWorkingFolder)
{
    testing_support::DefaultWorkingFolder work;
    ScopedManualClock clock;
    ScriptedPrompts prompts;
    const QDir folder(work.Path());
    QByteArray bytes = testing_support::ReadBytes(folder.filePath("SCOPETAB.TXT"));
    const QByteArray shippedStart = "DISABLED\r\n(none)\r\n";
    // Checks the three lines the edit relies on before replacing by length; the third, the log
    // location, has to stay (none) for this test.
    ASSERT_TRUE(bytes.startsWith(shippedStart + "(none)\r\n"));
    bytes.replace(0, shippedStart.size(), "ENABLED\r\nStation1\r\n");
    testing_support::WriteBytes(folder.filePath("SCOPETAB.TXT"), bytes);
    const StationChart chart{"/parts", "Gear", "PN-7", "Diameter ---- Turning"};
    // Two starts on one folder: the first finds no station log and creates it, the second must
    // find it and stay quiet.
    for (int start = 0; start < 2; ++start) {
        AppState app;
        app.m_WorkingFolder = work.Path();
        ASSERT_TRUE(LoadScopeTab(app));
        EXPECT_EQ(app.m_LogLocation, "");
        EXPECT_EQ(app.m_DriveTable, "");
        StationSettings station = StationOf(app);
        // An answer is queued for the first start alone, as one box is expected in the whole test.
        if (start == 0)
            prompts.Answer(IDOK);
        // The order is that of a session: announce the station as running, empty its file, open
        // and close a chart, then sign off and empty the file again.
        UpdateKenoviewLOG(station, kStateRunning);
        ClearStationFile(station);
        bool fromOverview = false;
        StationChartOpened(station, chart, fromOverview);
        // Exactly one entry on the second start as well, which shows that the charts of the first
        // do not pile up.
        EXPECT_EQ(testing_support::ReadBytes(folder.filePath("Station1.txt")).count("Gear.MDB****PN-7"), 1);
        StationChartClosed(station, chart);
        UpdateKenoviewLOG(station, kStateOffLine);
        ClearStationFile(station);
        // The log opens with this station's OffLine record, so signing off leaves no Running
        // record ahead of it.
        EXPECT_TRUE(testing_support::ReadBytes(folder.filePath("DududLog.txt")).startsWith("\"Station1\",OffLine,"));
    }
    EXPECT_EQ(prompts.Texts(), QStringList{"It appears that the DududLog.txt file does not yet exist:\n\n   "
                                           + folder.filePath("DududLog.txt")
                                           + "   \n\nVantrel will attempt to create it now. "});
    // Name filters in QDir ignore case unless told otherwise, so *.txt finds SCOPETAB.TXT too. The
    // list is complete: no other text file may appear.
    EXPECT_EQ(folder.entryList({"*.txt"}, QDir::Files), (QStringList{"DududLog.txt", "SCOPETAB.TXT", "Station1.txt"}));
}

// The shipped file as it comes: a wrong maintenance password is logged in
// the working folder's PasswordLog.txt.
TEST(ShippedScopeTab, AWrongPasswordIsLoggedInTheWorkingFolder)
{
    testing_support::DefaultWorkingFolder work;
    // The log line carries the time, so the clock must be a fixed one; the expected 10/25/2004
    // 08:00:00 is what it gives without being set.
    ScopedManualClock clock;
    ScriptedPrompts prompts;
    AppState app;
    app.m_WorkingFolder = work.Path();
    ASSERT_TRUE(LoadScopeTab(app));
    LogWrongMaintenancePassword(StationOf(app));
    // The node ID is still the shipped (none) and is logged as it stands. The empty log location
    // sends the file to the working folder, whose path closes the record.
    EXPECT_EQ(testing_support::ReadBytes(QDir(work.Path()).filePath("PasswordLog.txt")),
              "\"(none)\",Wrong maintenance password,10/25/2004 08:00:00," + work.Path().toUtf8() + "\r\n");
    EXPECT_TRUE(prompts.Shown().isEmpty());
}

} // namespace
