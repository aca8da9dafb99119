// Preferences, default fields and user fields of GLOBAL$$.QDZ.
#include "tests/support/GlobalFixture.h"

#include "document/GlobalFile.h"
#include "tests/support/FrameStandIn.h"

#include <QListWidget>
#include <QProcess>
#include <functional>

using namespace platform;
using global_test::GlobalFixture;

namespace {

// A preferences table with eight columns, lacking [AutoTile Size], [STDDEV Type], [AutoTile Type]
// and [System Options]. Reading a file laid out like this is expected to add those four, which
// gives twelve columns.
const char* const kEightColumns =
    "CREATE TABLE [Global Preferences] ([Report Title] TEXT(255), [Screen Font] TEXT(64), [Printer Font] "
    "TEXT(64), [Background Color] SHORT, [Full Screen Flag] YESNO, [Shift Subgroups] TEXT(10), "
    "[Trend Subgroups] TEXT(10), [Special Options] TEXT(255))";

// The tests drive CQuorinDoc and the globaldb functions against a file in a temporary folder, then
// look at three places: the table rows, the values left in m_App, and the messages recorded by
// m_Prompts.
class GlobalDatabase : public GlobalFixture {
protected:
    // What the preferences reader leaves in the application.
    QStringList Preferences() const
    {
        // Expected lists are compared by position, so a new value has to be added at the same
        // place in each of them. Numbers and flags become text so that one comparison covers all
        // twelve values.
        const AppState& a = m_App;
        return {a.m_ReportTitle,
                a.m_ScreenFont,
                a.m_PrinterFont,
                QString::number(a.m_BackgroundColor),
                QString::number(a.m_FullScreen),
                a.m_ShiftSubgroups,
                a.m_TrendSubgroups,
                a.m_SpecialOptions,
                QString::number(a.m_AutoTileSize),
                QString::number(a.m_StdDevType),
                QString::number(a.m_AutoTileType),
                QString::number(a.m_AutoTileOn)};
    }

    bool ReadPreferences()
    {
        // Each read gets its own document, so nothing a document holds can pass from one read to
        // the next. The values survive it because they are left in the application.
        CQuorinDoc doc;
        return doc.ReadGlobalPreferences();
    }
};

TEST_F(GlobalDatabase, DefaultFileStartsWithoutAnyMessage)
{
    // No answer is prepared for m_Prompts here, because neither the preferences nor the passwords
    // of this file should raise a message.
    CopyDefaultGlobal();
    ASSERT_TRUE(ReadPreferences());
    // The shipped file has the recommended Enter key setting.
    EXPECT_EQ(Preferences(), (QStringList{"Initialized", "Arial", "Arial", "0", "0", "7", "7", "SGENTER=TAB, ", "4",
                                          "1", "1", "1"}));
    CQuorinDoc doc;
    ASSERT_TRUE(doc.ReadGlobalPasswords());
    // The count leaves out the password row at index 0, so 25 means functions 1 to 25.
    EXPECT_EQ(m_App.m_FunctionCount, 25);
    EXPECT_EQ(m_App.m_SupervisorPassword, "PELTAR");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// `make run` prepares the working folder with the files the build made: a
// stand-in program beside a copy of those files shows what it copies.
TEST_F(GlobalDatabase, TheRunScriptCopiesTheDefaultFilesTheWorkingFolderLacks)
{
    // The temporary folder holds a small build tree and a separate home folder, so the script
    // works on copies and never on the real build output.
    const QDir root(m_Dir.path());
    ASSERT_TRUE(root.mkpath("build/app") && root.mkpath("build/defaults") && root.mkpath("home"));
    const QString defaults = root.filePath("build/defaults/");
    for (const char* name : {"GLOBAL$$.QDZ", "MR$$2000.QDZ"})
        ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/" + QString(name), defaults + name));
    const QString program = root.filePath("build/app/quorin");
    QFile stub(program);
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write("#!/bin/sh\npwd > started-in\n");
    stub.close();
    // A newly written file is normally not executable, and the script could not start it. The
    // owner's execute bit is added to the permissions already there.
    stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
    // One default file is already in the home folder with different contents and the other is
    // absent. The first must keep its bytes and the second must be copied, so a script that
    // overwrites and one that copies nothing both fail.
    QFile kept(root.filePath("home/MR$$2000.QDZ"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("the user's own file");
    kept.close();

    QProcess run;
    // Starting from the system environment keeps PATH and the like for the shell; only the home
    // folder and the Qt platform are replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORIN_HOME", root.filePath("home"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(QUORIN_SOURCE_DIR "/scripts/run-quorin", {program});
    // False means the script did not start or was still running after ten seconds. The test stops
    // here, since the exit code and the files would mean nothing.
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    // A file that cannot be opened gives an empty array, so a missing result differs from the kept
    // text and from the folder path expected below.
    auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(bytes(root.filePath("home/GLOBAL$$.QDZ")), bytes(defaults + "GLOBAL$$.QDZ"));
    EXPECT_EQ(bytes(root.filePath("home/MR$$2000.QDZ")), "the user's own file");
    // pwd ends its output with a line break, which trimmed() removes before the comparison.
    EXPECT_EQ(bytes(root.filePath("home/started-in")).trimmed(), root.filePath("home").toUtf8());
}

TEST_F(GlobalDatabase, EightColumnTableGetsTheLaterColumnsAndThenTheSystemOptions)
{
    // The INSERT names no columns, so its eight values must follow the column order of
    // kEightColumns. TRUE goes into [Full Screen Flag] and is expected back as 1.
    CreateGlobal({kEightColumns, "INSERT INTO [Global Preferences] VALUES ('Plant 2', 'Courier New', 'Arial', 2, "
                                 "TRUE, '5', '6', 'ACCESSVER=2000, MOSTRECENT=050')"});
    // Set before the read, so the 1 expected for [AutoTile Type] below does not hang on the
    // application's starting value.
    m_App.m_AutoTileType = 1;
    ASSERT_TRUE(ReadPreferences());
    EXPECT_EQ(ColumnNames("Global Preferences"),
              (QStringList{"Report Title", "Screen Font", "Printer Font", "Background Color", "Full Screen Flag",
                           "Shift Subgroups", "Trend Subgroups", "Special Options", "AutoTile Size", "STDDEV Type",
                           "AutoTile Type", "System Options"}));
    // The added columns are filled in the existing row as well: size 4, deviation type 0, tile
    // type 1, and [System Options] as a copy of [Special Options]. Without the copy, the options
    // of an older file would be lost once [System Options] becomes their source.
    EXPECT_EQ(Rows("SELECT [Report Title], [Special Options], [AutoTile Size], [STDDEV Type], [AutoTile Type], "
                   "[System Options] FROM [Global Preferences]"),
              (QList<QStringList>{{"Plant 2", "ACCESSVER=2000, MOSTRECENT=050", "4", "0", "1",
                                   "ACCESSVER=2000, MOSTRECENT=050"}}));
    EXPECT_EQ(m_App.m_FullScreen, 1);
    EXPECT_EQ(m_App.m_SpecialOptions, "ACCESSVER=2000, MOSTRECENT=050");

    // From now on the options come from [System Options].
    Run({"UPDATE [Global Preferences] SET [System Options] = 'QUERYINSERT=YES'"});
    // [Special Options] still holds the ACCESSVER text, so QUERYINSERT=YES can only have come from
    // [System Options]. The column count of 12 afterwards shows that a second read adds nothing.
    ASSERT_TRUE(ReadPreferences());
    EXPECT_EQ(Preferences(), (QStringList{"Plant 2", "Courier New", "Arial", "2", "1", "5", "6", "QUERYINSERT=YES",
                                          "4", "0", "1", "1"}));
    EXPECT_EQ(ColumnNames("Global Preferences").size(), 12);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(GlobalDatabase, EmptyTableGivesTheDefaultsAndStaysEmpty)
{
    CopyDefaultGlobal();
    Run({"DELETE * FROM [Global Preferences]"});
    // These three values differ from the expected defaults (Initialized, 1 and 1), so a read that
    // leaves the application untouched on an empty table would fail.
    m_App.m_ReportTitle = "stale";
    m_App.m_StdDevType = 0;
    m_App.m_AutoTileType = 3;
    ASSERT_TRUE(ReadPreferences());
    EXPECT_EQ(Preferences(), (QStringList{"Initialized", "Arial", "Arial", "0", "0", "7", "7", "Initialized", "4",
                                          "1", "1", "1"}));
    // The defaults go to the application only; reading must not insert a row for them.
    EXPECT_TRUE(Rows("SELECT * FROM [Global Preferences]").isEmpty());
}

TEST_F(GlobalDatabase, WritingTwiceLeavesOneRowAndAFailedWriteKeepsIt)
{
    CopyDefaultGlobal();
    // The apostrophe would end the SQL text early if the writer did not escape it.
    m_App.m_ReportTitle = "Smith's Plant";
    m_App.m_ScreenFont = "Arial";
    // An empty font name is expected in the table as a single space.
    m_App.m_PrinterFont = "";
    m_App.m_BackgroundColor = 1;
    m_App.m_FullScreen = 1;
    m_App.m_ShiftSubgroups = "8";
    m_App.m_TrendSubgroups = "9";
    m_App.m_SpecialOptions = "BLANK=020";
    m_App.m_AutoTileSize = 3;
    m_App.m_StdDevType = 1;
    m_App.m_AutoTileType = 0;
    // Two separate documents write the same values. One row at the end shows that a write replaces
    // the old row instead of adding to it.
    for (int i = 0; i < 2; ++i) {
        CQuorinDoc doc;
        doc.WriteGlobalPreferences();
    }
    // BLANK=020 stands twice because the writer fills both [Special Options] and [System Options].
    // [Full Screen Flag] is not in the select; it is checked through the reader below.
    const QList<QStringList> expected{
        {"Smith's Plant", "Arial", " ", "1", "8", "9", "BLANK=020", "3", "1", "0", "BLANK=020"}};
    const QString select = "SELECT [Report Title], [Screen Font], [Printer Font], [Background Color], "
                           "[Shift Subgroups], [Trend Subgroups], [Special Options], [AutoTile Size], "
                           "[STDDEV Type], [AutoTile Type], [System Options] FROM [Global Preferences]";
    EXPECT_EQ(Rows(select), expected);
    ASSERT_TRUE(ReadPreferences());
    EXPECT_EQ(m_App.m_FullScreen, 1);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    m_App.m_ShiftSubgroups = "12345678901"; // longer than its column
    // One answer for the message about the first attempt and one for the message about the second.
    m_Prompts.Answer({IDOK, IDOK});
    {
        CQuorinDoc doc;
        doc.WriteGlobalPreferences();
    }
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("The first write attempt failed."));
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Error Inserting the data on the second try.");
    // The refused statement is offered for copying once, not once per attempt. TestApp records it
    // instead of showing it.
    ASSERT_EQ(m_App.m_Copied.size(), 1);
    EXPECT_TRUE(m_App.m_Copied[0].startsWith("INSERT INTO [Global Preferences]"));
    // The row from the earlier writes is still there, with 8 in [Shift Subgroups]. Removing the
    // old row must therefore not outlast a failed insert, or the user would lose the preferences.
    EXPECT_EQ(Rows(select), expected);
}

TEST_F(GlobalDatabase, SpecialOptionsLongerThanTheOldColumnAreKeptWhole)
{
    CopyDefaultGlobal();
    // The prefix has 16 characters, so the text is 316 long. [Special Options] gets the first 255
    // of them, and the rest can only be read back from [System Options].
    const QString options = "MOSTRECENT=050, " + QString(300, 'X');
    m_App.m_SpecialOptions = options;
    {
        CQuorinDoc doc;
        doc.WriteGlobalPreferences();
    }
    EXPECT_EQ(Rows("SELECT [Special Options] FROM [Global Preferences]"), (QList<QStringList>{{options.left(255)}}));
    // Cleared so that the text still in memory cannot pass for the text read from the file.
    m_App.m_SpecialOptions.clear();
    ASSERT_TRUE(ReadPreferences());
    EXPECT_EQ(m_App.m_SpecialOptions, options);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(GlobalDatabase, DefaultFieldMarksBecomeFlags)
{
    CopyDefaultGlobal();
    const struct {
        const char* line;
        QString stored;
    } cases[] = {
        {"Shift\tText\t10\tx\t\tx", "Shift\tText\t10,PR"},
        {"Lot\tText\t5\t\t\t", "Lot\tText\t5,"},
        {"Operator\tText\t8\tx\tx\tx", "Operator\tText\t8,PIR"},
        {"Gauge\tNum.\t6", "Gauge\tNum.\t6,PIR"},
        {"Op's|Line\tText\t9\t\tx\t", "Op's/Line\tText\t9,I"},
        {"Bin\tText\t3\tx\tx\t", "Bin\tText\t3,PI"},
        {"Cell\tText\t4\t\tx\tx", "Cell\tText\t4,IR"},
        {"Tray\tText\t2\t\t\tx", "Tray\tText\t2,R"},
        {"Die\tText\t2\tx\t\t", "Die\tText\t2,P"},
    };
    // After the loop n is 9, which is both the number of lines handed to the writer and the count
    // expected back.
    int n = 0;
    for (const auto& c : cases)
        m_App.m_DefaultFieldsToSave[n++] = c.line;
    {
        CQuorinDoc doc;
        ASSERT_TRUE(doc.WriteDefaultFields(n));
        // The writer has to close the database itself; the document is still alive at this point.
        EXPECT_FALSE(doc.m_DbOpen);
    }
    int count = 0;
    CQuorinDoc doc;
    ASSERT_TRUE(doc.ReadDefaultFields(&count));
    ASSERT_EQ(count, n);
    // The fields come back in the order they were written, so index i of both arrays means the
    // same field.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(m_App.m_DefaultFields[i], cases[i].stored);

    // Writing again replaces the rows.
    {
        // Only the first of the nine lines still in m_DefaultFieldsToSave is written. A count of 1
        // afterwards means the other rows were removed, not kept beside it.
        CQuorinDoc writer;
        ASSERT_TRUE(writer.WriteDefaultFields(1));
    }
    ASSERT_TRUE(doc.ReadDefaultFields(&count));
    EXPECT_EQ(count, 1);

    // The characteristic editor's count is not a number of lines: the main
    // frame is asked for the editor, and nothing is written or emptied.
    {
        testing_support::FrameStandIn frame;
        CQuorinDoc editor;
        EXPECT_TRUE(editor.WriteDefaultFields(CQuorinDoc::kOpenCharacteristicEditor));
        EXPECT_EQ(frame.m_EditorsOpened, 1);
    }
    // The one row written before is still there, so the special count did not empty the table.
    ASSERT_TRUE(doc.ReadDefaultFields(&count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(GlobalDatabase, ReadingManyDefaultFieldsStopsAtTheArray)
{
    CopyDefaultGlobal();
    QStringList inserts;
    // Sixty rows, F0 to F59, are more than the reader takes. Going through Run puts them in the
    // table without the writer.
    for (int i = 0; i < 60; ++i)
        inserts << QString("INSERT INTO [Default Fields] VALUES ('F%1', 'Text', '5,P')").arg(i);
    Run(inserts);
    int count = 0;
    CQuorinDoc doc;
    ASSERT_TRUE(doc.ReadDefaultFields(&count));
    // The reader takes F0 to F50, which is 51 fields with the last at index 50, and still
    // succeeds. The remaining nine are left out without a message.
    EXPECT_EQ(count, 51);
    EXPECT_EQ(m_App.m_DefaultFields[50], "F50\tText\t5,P");
}

TEST_F(GlobalDatabase, UserFieldsAreAddedAndListedSorted)
{
    CopyDefaultGlobal();
    // Shift goes in before Lot, so a list in stored order would fail the check on sorting below.
    EXPECT_TRUE(globaldb::ExecuteGlobalSQL(
        "INSERT INTO [User Definable Fields] ([Field Name],[Type],[Format]) VALUES ('Shift','Text','10,PIR')"));
    EXPECT_TRUE(globaldb::ExecuteGlobalSQL(
        "INSERT INTO [User Definable Fields] ([Field Name],[Type],[Format]) VALUES ('Lot','Text','5,P')"));
    QListWidget list;
    // With this layout text each line starts directly with the field name; name, type and format
    // are separated by tabs.
    EXPECT_TRUE(globaldb::ReadUserDefinedDescTable(&list, "No Leading Tab"));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "Lot\tText\t5,P");
    EXPECT_EQ(list.item(1)->text(), "Shift\tText\t10,PIR");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(GlobalDatabase, RefusedGlobalStatementIsReportedAndFails)
{
    CopyDefaultGlobal();
    // A refused statement gives two messages, one for each attempt, and each needs an answer.
    m_Prompts.Answer({IDOK, IDOK});
    EXPECT_FALSE(globaldb::ExecuteGlobalSQL("INSERT INTO [No Such Table] ([A]) VALUES ('x')"));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Error Inserting the data on the second try.");
}

TEST_F(GlobalDatabase, AFileThatIsNoDatabaseIsReportedAfterTheEnginesMessage)
{
    // The file exists but holds plain text, so the failure comes from the engine opening it and
    // not from the check for a missing file.
    QFile file(m_Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database at all, just some text in its place");
    file.close();
    // The two paths word the failure differently: the document names the bare file with its
    // extension, the globaldb functions give the full path without it.
    const QString documentFailure = "Error Doing Open on GLOBAL$$.QDZ";
    const QString appFailure = "Error Doing Open on " + m_Dir.path() + "/GLOBAL$$";
    int count = 0;
    QListWidget list;
    // Each operation is a callable returning its success, so one loop can check them all. count
    // and list are captured by reference and must outlive the array.
    const struct {
        const char* name;
        std::function<bool()> run;
        QString message;
    } operations[] = {
        {"ReadDefaultFields", [&] { CQuorinDoc doc; return doc.ReadDefaultFields(&count); }, documentFailure},
        {"ExecuteGlobalSQL", [&] { return globaldb::ExecuteGlobalSQL("DELETE * FROM [Default Fields]"); }, appFailure},
        {"ReadUserDefinedDescTable", [&] { return globaldb::ReadUserDefinedDescTable(&list, "No Tabs"); }, appFailure},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        // Clearing first makes indexes 0 and 1 below belong to this operation alone.
        m_Prompts.Clear();
        m_Prompts.Answer({IDOK, IDOK});
        EXPECT_FALSE(op.run());
        ASSERT_EQ(m_Prompts.Shown().size(), 2);
        // Index 0 is the engine's own message, whose text is not checked here. Index 1 is the
        // program's message that follows it.
        EXPECT_EQ(m_Prompts.Shown()[1].text, op.message);
        EXPECT_EQ(m_Prompts.Shown()[1].caption, kAppName);
        EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONSTOP));
    }
}

TEST_F(GlobalDatabase, MissingFileIsReportedByEveryOperation)
{
    // The expected text contains the path of this test's temporary folder, so it has to be built
    // at run time.
    const QString systemFileError =
        "Unable to open the Vantrel for Windows system file: \n\n\t" + m_Dir.path() +
        "/GLOBAL$$.QDZ\n\nThis is probably due to setting the 'Startup Directory' to a\ndifferent directory than "
        "where Vantrel for Windows is installed.\n\nFor example:  If you installed Vantrel for Window in "
        "C:\\Quorin, then\nthat must be the Working Directory for the Vantrel for Windows icon.\n\nSorry, you can "
        "not create a User Defined Field at this time...";
    QListWidget list;
    int count = 0;
    // WriteGlobalPreferences returns no result, so its entry reports m_DbOpen instead, which must
    // be false when the file could not be opened.
    const struct {
        const char* name;
        std::function<bool()> run;
    } operations[] = {
        {"ReadDefaultFields", [&] { CQuorinDoc doc; return doc.ReadDefaultFields(&count); }},
        {"WriteDefaultFields", [&] { CQuorinDoc doc; return doc.WriteDefaultFields(2); }},
        {"ExecuteGlobalSQL", [&] { return globaldb::ExecuteGlobalSQL("DELETE * FROM [Default Fields]"); }},
        {"ReadUserDefinedDescTable", [&] { return globaldb::ReadUserDefinedDescTable(&list, "No Tabs"); }},
        {"WriteGlobalPreferences", [&] { CQuorinDoc doc; doc.WriteGlobalPreferences(); return doc.m_DbOpen; }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        m_Prompts.Clear();
        // A missing file gives a single message, unlike a damaged one, which gives two.
        m_Prompts.Answer(IDOK);
        EXPECT_FALSE(op.run());
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, systemFileError);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Accessing the file GLOBAL$$.QDZ");
        EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    }
    EXPECT_FALSE(QFile::exists(m_Path)); // nothing made the file

    m_Prompts.Clear();
    m_Prompts.Answer({IDOK, IDOK});
    // Reading the preferences stands outside the loop because it reports a missing file with two
    // messages of its own, not with the system file text.
    EXPECT_FALSE(ReadPreferences());
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Error Doing Open on GLOBAL$$.QDZ");
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONSTOP));

    m_Prompts.Clear();
    // One answer is enough for the two calls below, since the first must show nothing.
    m_Prompts.Answer(IDOK);
    globaldb::ReportSystemFileError("OTHER.QDZ"); // only GLOBAL$$.QDZ is reported
    globaldb::ReportSystemFileError("GLOBAL$$.QDZ");
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, systemFileError);
}

} // namespace
