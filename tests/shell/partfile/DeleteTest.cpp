// Delete a Part File and Delete a Characteristic from a Part: the gates,
// the questions, the windows still open on what is deleted, the journal,
// and the offer to delete a Part file left without characteristics.
#include "tests/shell/partfile/PartFileCommandsFixture.h"

#include <sqlite3.h>

namespace partfile_test {
namespace {

// MakePart takes these keys to fill a file; opening one later needs the form "path,key", with the
// file's extension left out.
const QString kDeleteBore = "Bore ---- Lathe 3";
const QString kDeleteWidth = "Width.2 ---- Mill";

// The command blocks in modal dialogs and message boxes, so a test queues its answers before it
// triggers the command. Answers are used in the order the boxes appear, and Pending() at 0
// afterwards shows that no queued dialog was left unasked.
class DeletePartFile : public PartFileCommandsFixture {
protected:
    void ChooseToDelete(const QString& typed)
    {
        ChooseFile(typed, "Select the Part File to be PERMANENTLY deleted ...", "Delete");
    }
    // Takes the path with its extension, unlike AllGone below, which adds ".MDB" itself.
    QString SureText(const QString& path) const
    {
        return "Are you SURE you wish to permanently delete the Part File:\n\n" + path
               + "\n\nand all of the characteristics it contains?";
    }
};

// Two rounds on the same file. Yes then No leaves both file and window as they were; Yes then Yes
// closes the window and removes the file.
TEST_F(DeletePartFile, RefusedWhileAWindowShowsTheFileDoneOnceItIsClosed)
{
    const QString part = MakePart("PN101", {kDeleteBore});
    ASSERT_TRUE(m_App.OpenDocumentFile(part + "," + kDeleteBore));
    // MakePart returns the path without extension, so ".MDB" is added wherever the file itself is
    // meant.
    const QString openText = "The Part File:\n\n" + part
                             + ".MDB\n\nis shown in open windows.\n\nDo you wish to close those windows and delete it?";

    m_Prompts.Answer({IDYES, IDNO});
    ChooseToDelete("PN101.MDB");
    EXPECT_TRUE(m_Frame.Commands().Trigger(32817));
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{SureText(part + ".MDB"), openText}));
    EXPECT_TRUE(QFile::exists(part + ".MDB"));
    EXPECT_EQ(WindowTitles(), QStringList{"PN101,Bore ---- Lathe 3"});

    // Without the clear, Texts() would still hold the two questions of the first round and the
    // comparison below would fail.
    m_Prompts.Clear();
    m_Prompts.Answer({IDYES, IDYES});
    ChooseToDelete("PN101.MDB");
    m_Frame.OnDeletePartFile();
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{SureText(part + ".MDB"), openText}));
    EXPECT_FALSE(QFile::exists(part + ".MDB"));
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
}

// SQLite names a rollback journal after the database with "-journal" added, here
// PN101.MDB-journal. One left behind could be taken for the journal of a new file of the same
// name, so it has to go with its Part file.
TEST_F(DeletePartFile, TheJournalGoesWithTheFileAndOnlyOneThatStaysIsNoted)
{
    const struct {
        const char* what;
        bool journal;
        bool stuck;
    } cases[] = {
        {"no journal", false, false},
        {"a journal", true, false},
        {"a journal that cannot go", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Prompts.Clear();
        const QString part = MakePart("PN101", {kDeleteBore});
        const QString journal = part + ".MDB-journal";
        if (c.stuck) {
            // A directory with something in it stands where the journal would be. Removing a plain
            // file cannot take it away, which makes the deletion of the journal fail while that of
            // the Part file still succeeds.
            ASSERT_TRUE(QDir().mkpath(journal + "/held"));
        } else if (c.journal) {
            // The temporary QFile is closed at the end of the statement, so an empty journal stays
            // on disk and no handle holds it.
            ASSERT_TRUE(QFile(journal).open(QIODevice::WriteOnly));
        }
        m_Prompts.Answer(IDYES);
        // A note follows the question in the stuck case alone, so only there is a second answer
        // queued.
        if (c.stuck)
            m_Prompts.Answer(IDOK);
        ChooseToDelete("PN101");
        m_Frame.OnDeletePartFile();
        EXPECT_FALSE(QFile::exists(part + ".MDB"));
        // Expected false for the first two cases and true for the stuck one; QFileInfo::exists
        // also counts a directory.
        EXPECT_EQ(QFileInfo::exists(journal), c.stuck);
        QStringList expected{SureText(part + ".MDB")};
        if (c.stuck)
            expected << "The LDB file was not deleted.";
        EXPECT_EQ(m_Prompts.Texts(), expected);
        if (c.stuck) {
            EXPECT_EQ(m_Prompts.Shown()[1].caption, "Note:");
            // A PN101.MDB made by a later case would otherwise find this directory in the place of
            // its journal.
            QDir(journal).removeRecursively();
        }
    }
}

// The gate comes before the file dialog. In the first half the password prompt is cancelled and no
// file choice is queued; in the second "boss" passes, the file is chosen, and No to the question
// keeps it.
TEST_F(DeletePartFile, AtUserLevelALimitedDeletionAsksForAPassword)
{
    const QString part = MakePart("PN101", {kDeleteBore});
    // Entry 3 guards the deletion of a Part file, both here and where DeleteCharacteristic offers
    // to delete the emptied file.
    m_App.m_FunctionLevels[3] = "2,3";
    AnswerGate(3, "");
    m_Frame.OnDeletePartFile();
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_TRUE(QFile::exists(part + ".MDB"));

    AnswerGate(3, "boss");
    ChooseToDelete("PN101.MDB");
    m_Prompts.Answer(IDNO);
    m_Frame.OnDeletePartFile();
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{SureText(part + ".MDB")});
    EXPECT_TRUE(QFile::exists(part + ".MDB"));
}

class DeleteCharacteristic : public PartFileCommandsFixture {
protected:
    void ChoosePart(const QString& typed)
    {
        ChooseFile(typed, "Which Part File contains the Characteristic you wish to delete?", "This Part");
    }
    static QString Confirmation(const QString& key)
    {
        return "You have chosen to delete Characteristic:\n\n" + key
               + "\n\nDo you wish to delete that Characteristic?";
    }
    // The part comes without extension, and the blank after ".MDB" belongs to the expected text.
    static QString AllGone(const QString& part)
    {
        return "You have chosen to delete all of the Characteristics in the file:\n\n" + part
               + ".MDB \n\nDo you wish to delete the Part File also?";
    }
};

// The answers follow the order of the chosen keys: No keeps Bore, Yes deletes Width. One
// characteristic is left, so no third box offers the file; the comparison of Texts() would show
// one.
TEST_F(DeleteCharacteristic, DecliningOneKeepsTheFileWithoutTheOffer)
{
    const QString part = MakePart("PN101", {kDeleteBore, kDeleteWidth});
    ChoosePart("PN101");
    ChooseCharacteristics(part, {kDeleteBore, kDeleteWidth}, {kDeleteBore, kDeleteWidth});
    m_Prompts.Answer({IDNO, IDYES});
    EXPECT_TRUE(m_Frame.Commands().Trigger(32818));
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{Confirmation(kDeleteBore), Confirmation(kDeleteWidth)}));
    // The tables and the description rows are checked apart, because a deletion has to remove a
    // characteristic from both.
    EXPECT_EQ(TableNames(part), QStringList{kDeleteBore});
    EXPECT_EQ(DescriptionKeys(part), QStringList{kDeleteBore});
    EXPECT_TRUE(QFile::exists(part + ".MDB"));
}

// The gate guards the file, not the characteristics: when its prompt is cancelled, both tables and
// their description rows are gone all the same, and just the offer is withheld.
TEST_F(DeleteCharacteristic, DeletingAllOffersTheFileOnlyPastTheGate)
{
    const struct {
        const char* what;
        QString password;  // empty: the gate's prompt is cancelled
        int offerAnswer;   // 0: no offer shown
        bool fileGone;
    } cases[] = {
        {"gate cancelled", "", 0, false},
        {"offer declined", "boss", IDNO, false},
        {"offer taken", "boss", IDYES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Prompts.Clear();
        const QString part = MakePart("PN101", {kDeleteBore, kDeleteWidth});
        m_App.m_FunctionLevels[3] = "2,3";
        ChoosePart("PN101");
        ChooseCharacteristics(part, {kDeleteBore, kDeleteWidth}, {kDeleteBore, kDeleteWidth});
        // Queued after the two choices because the password is asked for late, once the
        // characteristics have been deleted. In DeletePartFile the same gate comes first.
        AnswerGate(3, c.password);
        m_Prompts.Answer({IDYES, IDYES});
        QStringList expected{Confirmation(kDeleteBore), Confirmation(kDeleteWidth)};
        // IDYES and IDNO are both nonzero, so 0 can stand for a case without an offer. With "boss"
        // and IDNO three texts are expected, with a cancelled gate two.
        if (c.offerAnswer) {
            m_Prompts.Answer(c.offerAnswer);
            expected << AllGone(part);
        }
        m_Frame.OnDeleteCharacteristic();
        EXPECT_EQ(m_Modals.Pending(), 0);
        EXPECT_EQ(m_Prompts.Texts(), expected);
        EXPECT_EQ(QFile::exists(part + ".MDB"), !c.fileGone);
        // A file that stays is empty of characteristics; it is removed here so that the next case
        // makes PN101 anew.
        if (!c.fileGone) {
            EXPECT_TRUE(TableNames(part).isEmpty());
            EXPECT_TRUE(DescriptionKeys(part).isEmpty());
            QFile::remove(part + ".MDB");
        }
    }
}

// The second round gets the same two questions as the first, which shows that No left the
// characteristic and its window in place. After Yes the window is closed and Width is gone, while
// Bore remains and so the file is not offered.
TEST_F(DeleteCharacteristic, AnOpenCharacteristicStaysUnlessItsWindowsMayClose)
{
    const QString part = MakePart("PN101", {kDeleteBore, kDeleteWidth});
    ASSERT_TRUE(m_App.OpenDocumentFile(part + "," + kDeleteWidth));
    const QString openText = "The Characteristic:\n\n" + kDeleteWidth
                             + "\n\nis shown in open windows.\n\nDo you wish to close those windows and delete it?";
    for (int answer : {IDNO, IDYES}) {
        m_Prompts.Clear();
        ChoosePart("PN101");
        ChooseCharacteristics(part, answer == IDNO ? QStringList{kDeleteBore, kDeleteWidth} : QStringList{kDeleteBore, kDeleteWidth},
                              {kDeleteWidth});
        // The deletion itself is confirmed first; the open windows are asked about after that.
        m_Prompts.Answer({IDYES, answer});
        m_Frame.OnDeleteCharacteristic();
        EXPECT_EQ(m_Prompts.Texts(), (QStringList{Confirmation(kDeleteWidth), openText}));
    }
    // The table whose name holds the middle dot is the one dropped.
    EXPECT_EQ(TableNames(part), QStringList{kDeleteBore});
    EXPECT_EQ(DescriptionKeys(part), QStringList{kDeleteBore});
    EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
}

// An open window counts against its own characteristic, not against the file: with Bore on screen,
// Width goes after the one confirmation and Bore's window stays.
TEST_F(DeleteCharacteristic, AnotherCharacteristicOfTheFileMayStayOpen)
{
    const QString part = MakePart("PN101", {kDeleteBore, kDeleteWidth});
    ASSERT_TRUE(m_App.OpenDocumentFile(part + "," + kDeleteBore));
    ChoosePart("PN101");
    ChooseCharacteristics(part, {kDeleteBore, kDeleteWidth}, {kDeleteWidth});
    m_Prompts.Answer(IDYES);
    m_Frame.OnDeleteCharacteristic();
    EXPECT_EQ(m_Prompts.Texts(), QStringList{Confirmation(kDeleteWidth)});
    EXPECT_EQ(TableNames(part), QStringList{kDeleteBore});
    EXPECT_EQ(WindowTitles(), QStringList{"PN101,Bore ---- Lathe 3"});
}

// A second connection holds the file locked while the command runs. The command reports the error
// and stops there, whereas the junk file in the next test is offered for deletion. No
// characteristics dialog is queued, since the list cannot be read.
TEST_F(DeleteCharacteristic, AHeldFileIsNeverOfferedForDeletion)
{
    const QString part = MakePart("PN101", {kDeleteBore});
    sqlite3* station = nullptr;
    ASSERT_EQ(sqlite3_open((part + ".MDB").toUtf8().constData(), &station), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(station, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ChoosePart("PN101");
    m_Prompts.Answer(IDOK);
    m_Frame.OnDeleteCharacteristic();
    // The lock has to be released before the checks below, because TableNames reads the same file.
    sqlite3_exec(station, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(station);

    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File");
    EXPECT_EQ(TableNames(part), QStringList{kDeleteBore});
}

// A file that can be read but is no database gets the error box first, then the password prompt,
// then an offer worded differently from AllGone.
TEST_F(DeleteCharacteristic, AFileThatIsNoDatabaseIsOfferedPastTheGate)
{
    QFile junk(Path("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    // Closing writes the buffered bytes out, so the command finds the text on disk and not an
    // empty file.
    junk.close();
    m_App.m_FunctionLevels[3] = "3";
    ChoosePart("junk.mdb");
    AnswerGate(3, "chief");
    m_Prompts.Answer({IDOK, IDYES});
    m_Frame.OnDeleteCharacteristic();
    EXPECT_EQ(m_Modals.Pending(), 0);
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File");
    // The extension appears as the file has it, ".mdb" here, not the ".MDB" of the files from
    // MakePart.
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Since we were unable to open the Part File:\n\n" + Path("junk")
                                             + ".mdb \n\nDo you wish to delete the Part File?");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Please confirm...");
    EXPECT_FALSE(QFile::exists(Path("junk.mdb")));
}

} // namespace
} // namespace partfile_test
