/*
 * Drives the attribute pad through the real main frame: loading and saving description files,
 * switching between button and edit mode, and entering presses into an attached entry form. Most
 * tests write a file into a temporary folder, set the pad's path and load it, or open a document
 * that names the file and let the form attach the pad. Answers to message boxes and file dialogs
 * are queued before the action that shows them. The results are then read from the buttons, the
 * edit, the form's fields and the files on disk. Later tests check where the pad stands and when
 * it hides.
 */
#include "entry/pad/AttributePadDlg.h"

#include "platform/dialogs/PartFileDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/FolderRights.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace entrytest;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// Writes the bytes as given, so tests spell out their own line ends. A failed open ends this
// helper only; the calling test is marked as failed but runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing it with an expected content fails
// instead of crashing.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds the pad of the frame and a temporary folder to the entry form fixture. The pad belongs to
// the frame, so the pointer here does not own it.
class AttributePadTest : public EntryFormTest {
protected:
    AttributePadTest() { m_Pad = dynamic_cast<CAttributePadDlg*>(m_Frame.AttributePad()); }

    // A second call with the same name replaces the earlier content.
    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_Dir.filePath(name);
        WriteFile(path, bytes);
        return path;
    }

    // An attribute characteristic of two description pairs naming `att`,
    // with `stored` subgroups.
    CQuorinDoc* AttributeDoc(const QString& att, int stored = 0)
    {
        // The order matters, since tests address fields by index: 3 is NC pcs, 4 and 6 are the
        // descriptions, and 5 and 7 are their counts.
        const QList<FieldDef> fields = {{"Date", "Date", "10,IR"},   {"Time", "Date", "11,IR"},
                                        {"# of pcs", "sample", "5"}, {"NC pcs", "sample", "5"},
                                        {"Desc_#1", "text", "15"},   {"Count_#1", "sample", "5"},
                                        {"Desc_#2", "text", "15"},   {"Count_#2", "sample", "5"},
                                        {"Invalidated", "text", "1"}};
        QList<StoredSubgroup> subgroups;
        // Subgroup i gets the time 08:10:00 plus i minutes. The four numbers fill the sample
        // fields in order: 50 pieces, 1 nonconforming, then counts of 1 and 0.
        for (int i = 0; i < stored; ++i)
            subgroups.append({{"3/1/2004", QString("08:%1:00").arg(10 + i), "Scratch", "Dent"}, {50, 1, 1, 0}});
        CQuorinDoc* doc = Doc(fields, subgroups, 1);
        doc->m_SgSize = 2;
        // The name of the description file travels in this field; the pad takes it from there when
        // a form attaches.
        doc->m_Spare1 = att;
        // Shows counts without decimals, so tests can expect "3".
        doc->m_FmtSamps = "%1.0f";
        return doc;
    }

    void Press(const QString& label)
    {
        // Finds the button by its visible text and clicks the first match. A label that is not
        // there fails the test instead of passing as a press without effect.
        for (QPushButton* button : m_Pad->m_pButtons)
            if (button->text() == label) {
                button->click();
                Settle();
                return;
            }
        ADD_FAILURE() << "no button " << label.toStdString();
    }

    // The next file dialog gets `path` typed and OK pressed.
    void Choose(const QString& path)
    {
        // Must be called before the action that opens the dialog. The path is captured by value
        // because the handler runs later, after this function has returned.
        m_Modals.Then([path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return testing_support::PressAndResult(dialog, platform::kIdOk);
        });
    }

    // The user types `text` at the end of the edit's text.
    void Type(const QString& text)
    {
        // Inserting through a cursor marks the document as modified, as typing does, and the save
        // prompt depends on that. Moving to the end first keeps the loaded text in front.
        m_Pad->Edit()->moveCursor(QTextCursor::End);
        m_Pad->Edit()->textCursor().insertText(text);
    }

    bool Enabled(int id) const { return m_Pad->MenuItem(id)->isEnabled(); }
    bool Checked(int id) const { return m_Pad->MenuItem(id)->isChecked(); }

    QTemporaryDir m_Dir;
    CAttributePadDlg* m_Pad = nullptr;
};

TEST_F(AttributePadTest, TheFrameMakesTheHiddenPad)
{
    ASSERT_NE(m_Pad, nullptr);
    EXPECT_FALSE(m_Pad->isVisible());
    EXPECT_EQ(m_Pad->parentWidget(), &m_Frame);
    EXPECT_EQ(m_Pad->windowTitle(), "");
    // QFontInfo reports the font actually in use, whereas font() reports the one asked for, so
    // this also fails when the family is not installed.
    EXPECT_EQ(QFontInfo(m_Pad->font()).family(), "Liberation Sans");
    EXPECT_EQ(m_Pad->font().pointSize(), 8);
    EXPECT_TRUE(Checked(CAttributePadDlg::ID_MODE_BUTTONS));
    EXPECT_TRUE(Checked(CAttributePadDlg::ID_MODE_AUTO_DOCK));
    // The ids are written as numbers, so that renumbering the constants is noticed. The part after
    // a tab is the shortcut as the menu displays it.
    const QList<QPair<int, QString>> items = {
        {32774, "&New"}, {32771, "&Open..."}, {32772, "&Save"}, {32784, "Save &As..."}, {32773, "&Close"},
        {32775, "Undo\tCtrl+Z"}, {32780, "Cu&t\tCtrl-X"}, {32777, "&Copy\tCtrl+C"}, {32778, "&Paste\tCtrl+V"},
        {32779, "&Delete\tDel"}, {32781, "&Subgroup Entry 'Button Mode'"},
        {32782, "&Attribute Description 'File Edit' Mode"}, {32783, "Auto-Dock next to Subgroup Window?"}};
    for (const auto& [id, text] : items)
        EXPECT_EQ(m_Pad->MenuItem(id)->text(), text) << id;
}

// The buttons are measured in the pad's own font.
TEST_F(AttributePadTest, LoadingMakesOneButtonPerLabelInThePadsFont)
{
    // Holds a comment, two labels, a column break and a label of more than 17 characters, so one
    // load covers each kind of line.
    m_Pad->m_FilePath = File("DEFECTS.ATT", "; kinds\r\nScratch\r\nDent\r\n-\r\nBurr on the left flank\r\n");
    ASSERT_TRUE(m_Pad->LoadAttributeFile(m_Pad->m_FilePath));
    const QFontMetrics metrics(m_Pad->font());
    const int col0 = std::max(metrics.horizontalAdvance("Scratch"), metrics.horizontalAdvance("Dent"));
    // Exactly 17 characters; the blank at the cut stays and counts for the width.
    const int col1 = metrics.horizontalAdvance("Burr on the left ");
    // The second column starts after the widest label of the first plus 18, and its rows begin at
    // the top again.
    const QList<std::tuple<int, QString, QRect>> expected = {
        {11000, "Scratch", QRect(7, 10, col0 + 8, 24)},
        {11001, "Dent", QRect(7, 37, col0 + 8, 24)},
        {11002, "Burr on the left ", QRect(col0 + 18 + 7, 10, col1 + 8, 24)}};
    ASSERT_EQ(m_Pad->m_nButtons, 3);
    for (const auto& [id, label, rect] : expected) {
        QPushButton* button = m_Pad->Button(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), label);
        EXPECT_EQ(button->geometry(), rect) << id;
        EXPECT_EQ(button->parentWidget(), m_Pad->Client());
    }
    // The taller column has two rows, which gives 27 * 3 + 24 + 10.
    EXPECT_EQ(m_Pad->size(), QSize(col0 + 18 + col1 + 33, 27 * 3 + 24 + 10));
    EXPECT_EQ(m_Pad->windowTitle(), "DEFECTS.ATT");
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList({"Scratch", "Dent", "Burr on the left "}));
}

TEST_F(AttributePadTest, ALatin1FileIsReadAsLatin1)
{
    // The byte E4 followed by "n" is not valid UTF-8, so decoding as UTF-8 would lose the umlaut.
    // The emoji test below shows that real UTF-8 files are read as such.
    m_Pad->m_FilePath = File("KRATZER.ATT", "Kratzer\r\nL\xe4ngsriss\r\n");
    ASSERT_TRUE(m_Pad->LoadAttributeFile(m_Pad->m_FilePath));
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList({"Kratzer", QString::fromUtf8("L\u00e4ngsriss")}));
}

TEST_F(AttributePadTest, LoadFailuresSayWhyAndChangeNothing)
{
    // A good file is loaded first, so that there are buttons, text and a title which a failed load
    // could disturb.
    const QString good = File("DEFECTS.ATT", "Scratch\r\nDent\r\n");
    m_Pad->m_FilePath = good;
    ASSERT_TRUE(m_Pad->LoadAttributeFile(good));
    const QString missing = m_Dir.filePath("NONE.ATT");
    const QString folder = m_Dir.filePath("FOLDER.ATT");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Opening a FIFO, or a link to one, must not wait for a writer.
    const QString fifo = m_Dir.filePath("FIFO.ATT");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = m_Dir.filePath("LINK.ATT");
    ASSERT_TRUE(QFile::link(fifo, link));
    // Only the missing file has a text of its own. The folder, the FIFO and the link to it share
    // error code 5.
    const QList<QPair<QString, QString>> cases = {
        {missing, QString("Unable to find the file: '%1'").arg(missing)},
        {folder, QString("The file '%1' could not be opened, error code #5.").arg(folder)},
        {fifo, QString("The file '%1' could not be opened, error code #5.").arg(fifo)},
        {link, QString("The file '%1' could not be opened, error code #5.").arg(link)}};
    for (const auto& [path, text] : cases) {
        // One answer for each load: every failure has to show exactly one box.
        m_Prompts.Answer(IDOK);
        EXPECT_FALSE(m_Pad->LoadAttributeFile(path));
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, text);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Opening the Attribute Description File...");
        // Empties the record so that the count of one holds for the next path too.
        m_Prompts.Clear();
        EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList({"Scratch", "Dent"}));
        EXPECT_EQ(m_Pad->Edit()->Text(), "Scratch\r\nDent\r\n");
        EXPECT_EQ(m_Pad->windowTitle(), "DEFECTS.ATT");
    }
}

TEST_F(AttributePadTest, SaveFailuresGiveTheirCause)
{
    const QString folder = m_Dir.filePath("FOLDER.ATT");
    ASSERT_TRUE(QDir().mkdir(folder));
    // An existing folder in the file's place gives code 5, a missing parent folder code 3.
    const QList<QPair<QString, QString>> cases = {
        {folder, "The file could not be created, error code #5."},
        {m_Dir.filePath("NOFOLDER/DEFECTS.ATT"), "The file could not be created, error code #3."}};
    m_Pad->OnFileEditMode();
    m_Pad->Edit()->SetText("Scratch\r\n");
    for (const auto& [path, text] : cases) {
        // With a path set, Save goes straight to writing and does not ask for a file name.
        m_Pad->m_FilePath = path;
        m_Prompts.Answer(IDOK);
        m_Pad->OnFileSave();
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, text);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Quorin");
        m_Prompts.Clear();
    }
}

// While alive, no file of this process may grow beyond `bytes`: a write
// past it fails as on a full disk (the signal it would raise is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        // The signal has to be ignored before the limit drops, because its default action ends the
        // process.
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Old;
        // Only the soft limit changes. The hard limit stays, so an unprivileged process can raise
        // the soft one again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the signal stays ignored until the old limit is back.
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }

private:
    rlimit m_Old {};
    void (*m_OldHandler)(int) = nullptr;
};

TEST_F(AttributePadTest, ASaveThatCannotBeWrittenWholeKeepsTheOldFile)
{
    const QString path = File("DEFECTS.ATT", "Scratch\r\nDent\r\n");
    m_Pad->m_FilePath = path;
    ASSERT_TRUE(m_Pad->LoadAttributeFile(path));
    m_Pad->OnFileEditMode();
    // Each line takes 7 bytes with its CRLF, so the text comes to about 14,000 bytes, well over
    // the limit of 4096.
    Type(QString("Crack\n").repeated(2000));
    m_Prompts.Answer(IDOK);
    {
        // The inner block ends the limit before the checks and before the second save.
        FileSizeLimit full(4096);
        m_Pad->OnFileSave();
    }
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Error number 13 occurred trying to write the file out."});
    EXPECT_EQ(ReadFile(path), "Scratch\r\nDent\r\n");
    // No partly written temporary file may be left beside the old one.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files), QStringList{"DEFECTS.ATT"});
    // A failed save must not mark the text as saved, or closing the pad would drop the typed lines
    // without a question.
    EXPECT_TRUE(m_Pad->Edit()->document()->isModified());
    // With room again, the same save writes the new definitions.
    m_Pad->OnFileSave();
    EXPECT_TRUE(ReadFile(path).startsWith("Scratch\r\nDent\r\nCrack\r\nCrack\r\n"));
    // The 15 bytes are the two original lines, 9 for Scratch and 6 for Dent with their CRLFs.
    EXPECT_EQ(ReadFile(path).size(), 15 + 2000 * 7);
}

// A folder that takes no new file, on a full disk: the save fails with its
// reason and never writes the old file in place.
TEST_F(AttributePadTest, ASaveInAFolderThatTakesNoNewFileKeepsTheOldFileWhole)
{
    // A folder of its own, because its permissions are changed below.
    QTemporaryDir folder;
    const QString path = folder.filePath("pad.att");
    // These 750 bytes fit under the limit of 1024 while the new text does not. Writing in place
    // would thus damage the old file, which the comparison below would show.
    const QByteArray old = QByteArray("Scratch\r\nDent\r\n").repeated(50);
    WriteFile(path, old);
    m_Pad->m_FilePath = path;
    ASSERT_TRUE(m_Pad->LoadAttributeFile(path));
    m_Pad->OnFileEditMode();
    Type(QString("Crack\n").repeated(2000));
    m_Prompts.Answer(IDOK);
    {
        FileSizeLimit full(1024);
        testing_support::ScopedModeBitsHold hold;
        // Without write permission no file can be created in the folder, though the existing file
        // itself can still be opened for writing.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        m_Pad->OnFileSave();
        // Gives the permission back so that the temporary folder can be removed at the end.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"The file could not be created, error code #5."});
    EXPECT_EQ(ReadFile(path), old);
    // Hidden files are listed as well, since temporary files often have names starting with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pad.att"});
    EXPECT_TRUE(m_Pad->Edit()->document()->isModified());
}

TEST_F(AttributePadTest, SaveWritesTheEditedTextWithCrLfLines)
{
    const QString path = File("DEFECTS.ATT", "Scratch\r\n");
    m_Pad->m_FilePath = path;
    ASSERT_TRUE(m_Pad->LoadAttributeFile(path));
    m_Pad->OnFileEditMode();
    Type("Dent\n;\n");
    // Goes through the menu. A disabled action ignores trigger(), so edit mode has to be on first.
    m_Pad->MenuItem(CAttributePadDlg::ID_FILE_SAVE)->trigger();
    // The comment line is kept in the file although it makes no button.
    EXPECT_EQ(ReadFile(path), "Scratch\r\nDent\r\n;\r\n");
    EXPECT_FALSE(m_Pad->Edit()->document()->isModified());
}

TEST_F(AttributePadTest, AChangedTextAsksToSaveAndYesRunsSaveAs)
{
    const QString path = File("DEFECTS.ATT", "Scratch\r\n");
    m_Pad->m_FilePath = path;
    ASSERT_TRUE(m_Pad->LoadAttributeFile(path));
    m_Pad->OnFileEditMode();
    Type("Dent");
    const QString other = m_Dir.filePath("OTHER.ATT");
    // Two things follow in a row, the question and the file dialog, so both are prepared before
    // New is triggered.
    m_Prompts.Answer(IDYES);
    Choose(other);
    m_Pad->MenuItem(CAttributePadDlg::ID_FILE_NEW)->trigger();
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "The Attribute Description file has changed.  Do you wish to save it?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, " ");
    EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), platform::MB_YESNO);
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), platform::MB_ICONEXCLAMATION);
    // Saved under the chosen name, without a line end added after the last line. The file that was
    // loaded stays as it was.
    EXPECT_EQ(ReadFile(other), "Scratch\r\nDent");
    EXPECT_EQ(ReadFile(path), "Scratch\r\n");
    // Then New empties the pad.
    EXPECT_EQ(m_Pad->m_FilePath, "");
    EXPECT_EQ(m_Pad->Edit()->Text(), "");
    EXPECT_EQ(m_Pad->windowTitle(), "");
    // With the path gone there is no file to save to, so only Save As is left enabled.
    EXPECT_FALSE(Enabled(CAttributePadDlg::ID_FILE_SAVE));
    EXPECT_TRUE(Enabled(CAttributePadDlg::ID_FILE_SAVE_AS));
}

TEST_F(AttributePadTest, NoAnswerNeededForAnUnchangedText)
{
    m_Pad->m_FilePath = File("DEFECTS.ATT", "Scratch\r\n");
    ASSERT_TRUE(m_Pad->LoadAttributeFile(m_Pad->m_FilePath));
    // No answer is queued here, because an unmodified text has to close without a question.
    m_Pad->OnFileClose();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    EXPECT_FALSE(m_Pad->isVisible());
}

// Save without a file and Open with none set both ask for one.
TEST_F(AttributePadTest, SaveAndOpenWithoutAFileAskForOne)
{
    m_Pad->OnFileEditMode();
    Type("Dent");
    const QString path = m_Dir.filePath("NEW.ATT");
    // Save finds no path, so the file dialog comes up and its choice becomes the pad's file.
    Choose(path);
    m_Pad->MenuItem(CAttributePadDlg::ID_FILE_SAVE)->trigger();
    EXPECT_EQ(ReadFile(path), "Dent");
    EXPECT_EQ(m_Pad->windowTitle(), "NEW.ATT");

    // The text was just saved, so New empties the pad without asking.
    m_Pad->OnFileNew();
    Choose(path);
    m_Pad->MenuItem(CAttributePadDlg::ID_FILE_OPEN)->trigger();
    // Nothing pending means that Open really showed its dialog and did not pass over the prepared
    // choice.
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(m_Pad->m_FilePath, path);
    EXPECT_EQ(m_Pad->Edit()->Text(), "Dent");
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList({"Dent"}));
}

// Save would otherwise write the shown text over the file that failed.
TEST_F(AttributePadTest, OpeningAFileThatDoesNotLoadKeepsTheShownFile)
{
    const QString shown = File("DEFECTS.ATT", "Scratch\r\n");
    m_Pad->m_FilePath = shown;
    ASSERT_TRUE(m_Pad->LoadAttributeFile(shown));
    const QString missing = m_Dir.filePath("NONE.ATT");
    Choose(missing);
    // The path comes from the dialog, and the failure then shows one box.
    m_Prompts.Answer(IDOK);
    m_Pad->MenuItem(CAttributePadDlg::ID_FILE_OPEN)->trigger();
    EXPECT_EQ(m_Prompts.Texts(), QStringList({QString("Unable to find the file: '%1'").arg(missing)}));
    // The path must go on naming the file whose text is shown, since Save writes to it.
    EXPECT_EQ(m_Pad->m_FilePath, shown);
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList({"Scratch"}));
}

TEST_F(AttributePadTest, ModesSwitchTheMenuAndWhatShows)
{
    m_Pad->m_FilePath = File("DEFECTS.ATT", "Scratch\r\nDent\r\n");
    ASSERT_TRUE(m_Pad->LoadAttributeFile(m_Pad->m_FilePath));
    // Needed for the checks below: a child widget does not count as visible while its window is
    // hidden.
    m_Pad->show();
    using Pad = CAttributePadDlg;
    struct Step {
        int command;
        bool buttons;
    };
    // The pad starts in button mode, so edit mode comes first; that way both steps are real
    // changes.
    for (const Step& step : {Step{Pad::ID_MODE_FILE_EDIT, false}, Step{Pad::ID_MODE_BUTTONS, true}}) {
        SCOPED_TRACE(step.command);
        m_Pad->MenuItem(step.command)->trigger();
        EXPECT_EQ(Checked(Pad::ID_MODE_BUTTONS), step.buttons);
        EXPECT_EQ(Checked(Pad::ID_MODE_FILE_EDIT), !step.buttons);
        for (int id : {Pad::ID_FILE_SAVE, Pad::ID_FILE_SAVE_AS, Pad::ID_FILE_NEW})
            EXPECT_EQ(Enabled(id), !step.buttons) << id;
        // The Edit menu is switched as a whole through its own action.
        EXPECT_EQ(m_Pad->EditMenu()->menuAction()->isEnabled(), !step.buttons);
        EXPECT_TRUE(Enabled(Pad::ID_FILE_OPEN));
        EXPECT_TRUE(Enabled(Pad::ID_FILE_CLOSE));
        EXPECT_EQ(m_Pad->Edit()->isVisible(), !step.buttons);
        EXPECT_EQ(m_Pad->Button(11000)->isVisible(), step.buttons);
        EXPECT_EQ(m_Pad->Button(11001)->isVisible(), step.buttons);
    }
    // File Edit mode sizes the edit to the client less 25 by less 20, and
    // so does every new size.
    m_Pad->OnFileEditMode();
    EXPECT_EQ(m_Pad->Edit()->size(), m_Pad->Client()->size() - QSize(25, 20));
    m_Pad->resize(500, 600);
    EXPECT_EQ(m_Pad->Edit()->size(), m_Pad->Client()->size() - QSize(25, 20));
}

// A pad laid out for two buttons grows to edit its file in: the text takes
// at least half the window, shows whole lines of 40 characters, and grows
// with the window.
TEST_F(AttributePadTest, FileEditModeOpensLargeEnoughToEditAndGrowsWithTheWindow)
{
    m_Pad->m_FilePath = File("DEFECTS.ATT", "Scratch\r\nDent\r\n");
    ASSERT_TRUE(m_Pad->LoadAttributeFile(m_Pad->m_FilePath));
    m_Pad->show();
    Settle();
    m_Pad->MenuItem(CAttributePadDlg::ID_MODE_FILE_EDIT)->trigger();
    Settle();
    const QSize edit = m_Pad->Edit()->size(), window = m_Pad->size();
    // Doubling the edit's area avoids a division: the edit takes half of the window or more.
    EXPECT_GE(edit.width() * edit.height() * 2, window.width() * window.height());
    const QFontMetrics metrics(m_Pad->Edit()->font());
    // The viewport is measured because the frame and scroll bars of the edit take room from the
    // text.
    EXPECT_GE(m_Pad->Edit()->viewport()->width(), metrics.horizontalAdvance(QString(40, 'x')));
    EXPECT_GE(m_Pad->Edit()->viewport()->height(), 20 * metrics.lineSpacing());
    m_Pad->resize(window + QSize(200, 150));
    Settle();
    // The margins are fixed, so every added pixel of the window goes to the edit.
    EXPECT_EQ(m_Pad->Edit()->size(), edit + QSize(200, 150));
}

TEST_F(AttributePadTest, AutoDockTogglesItsCheck)
{
    const int id = CAttributePadDlg::ID_MODE_AUTO_DOCK;
    // Auto-Dock is on from the start, so the first trigger switches it off.
    m_Pad->MenuItem(id)->trigger();
    EXPECT_FALSE(Checked(id));
    m_Pad->MenuItem(id)->trigger();
    EXPECT_TRUE(Checked(id));
}

// The texts of the form's fields, in field order.
QStringList FieldTexts(CSgrpView* view)
{
    QStringList texts;
    // Leaves out the last field and reads the others in order; the lists are compared before and
    // after a press.
    for (int i = 0; i + 1 < view->m_pQuorinDoc->m_NumFields; ++i)
        texts << view->FieldEdit(i)->GetWindowText();
    return texts;
}

// The count beside description `text` in the form, or "none".
QString CountOf(CSgrpView* view, const QString& text)
{
    // The descriptions are in fields 4 and 6, each followed by its count. Returning "none" keeps a
    // missing description apart from one with the count 0.
    for (int i : {4, 6})
        if (view->FieldEdit(i)->GetWindowText() == text)
            return view->FieldEdit(i + 1)->GetWindowText();
    return "none";
}

// What a new user tries: the entry window of a new subgroup attaches a pad
// of two buttons beside it; three presses of "Scratch" count it three times.
TEST_F(AttributePadTest, PressesEnterTheirDescriptionIntoTheAttachedForm)
{
    CQuorinDoc* doc = AttributeDoc(File("DEFECTS.ATT", "Scratch\r\nDent\r\n"));
    CSgrpView* view = OpenEntry(doc);
    ASSERT_NE(view, nullptr);
    // The document has no stored subgroups, so the form opens on a new one and the pad attaches to
    // it.
    ASSERT_TRUE(view->m_bNewSubgroup);
    EXPECT_EQ(m_Pad->AttachedView(), view);
    EXPECT_TRUE(m_Pad->isVisible());
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList({"Scratch", "Dent"}));
    // Beside the entry window as it is shown.
    const QWidget* frame = view->parentWidget();
    // The x of frame->width() is the first column to the right of the frame, so the pad touches it
    // without overlapping.
    EXPECT_EQ(m_Pad->frameGeometry().topLeft(), frame->mapToGlobal(QPoint(frame->width(), 0)));

    for (int i = 0; i < 3; ++i)
        Press("Scratch");
    EXPECT_EQ(view->FieldEdit(4)->GetWindowText(), "Scratch");
    // Repeated presses raise the count beside the one description and do not fill a second pair.
    // The NC pcs field below follows with the same 3.
    EXPECT_EQ(view->FieldEdit(5)->GetWindowText(), "3");
    EXPECT_EQ(view->FieldEdit(3)->GetWindowText(), "3");
    // Dent already stands in the form with a count of 0 before its button is pressed.
    EXPECT_EQ(CountOf(view, "Dent"), "0");
    // The focus has gone back to the form, so the user can go on typing there after a press.
    EXPECT_TRUE(QApplication::focusWidget() == view || view->isAncestorOf(QApplication::focusWidget()));
}

// The pad lays out at most its 499 buttons and 9 columns, every one acting,
// whatever the file holds.
TEST_F(AttributePadTest, AtMost499ButtonsIn9ColumnsEveryOneActing)
{
    QByteArray lines;
    for (int i = 1; i <= 501; ++i)
        lines += "Defect " + QByteArray::number(i) + "\r\n";
    CSgrpView* view = OpenEntry(AttributeDoc(File("MANY.ATT", lines)), {400, 400});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(m_Pad->AttachedView(), view);
    ASSERT_EQ(m_Pad->m_nButtons, 499);
    // Ids end at 11498, so the id after it finds no button.
    EXPECT_EQ(m_Pad->Button(11499), nullptr);
    // The last button is the one tried, since a limit set too low for the ids would leave it
    // without effect.
    m_Pad->Button(11498)->click();
    EXPECT_EQ(CountOf(view, "Defect 499"), "1");
}

// 1,300 labels among 1,200 column breaks (11 KB): nine columns of buttons in
// a window of a sane size, laid out at once.
TEST_F(AttributePadTest, AFileOfThousandsOfLinesGivesABoundedPad)
{
    QByteArray lines;
    // A break follows each of the first 1200 labels, far more than the pad has columns.
    for (int i = 1; i <= 1300; ++i)
        lines += "D" + QByteArray::number(i) + "\r\n" + (i <= 1200 ? "-\r\n" : "");
    const QString path = File("HUGE.ATT", lines);
    m_Pad->m_FilePath = path;
    ASSERT_TRUE(m_Pad->LoadAttributeFile(path));
    EXPECT_EQ(m_Pad->m_nButtons, 499);
    // The distinct x positions of the buttons are the columns.
    QSet<int> columns;
    for (QPushButton* button : m_Pad->m_pButtons)
        columns.insert(button->x());
    EXPECT_EQ(columns.size(), 9);
    EXPECT_LT(m_Pad->width(), 4000);
    // The ninth column holds 499 - 8 = 491 buttons, which is 27 * 492 + 34 = 13,318 pixels and
    // below this bound.
    EXPECT_LT(m_Pad->height(), 27 * 500 + 100);
    // The first eight columns hold one label each, the ninth the rest.
    EXPECT_EQ(m_Pad->ButtonCaptions().mid(0, 9),
              QStringList({"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"}));
    EXPECT_EQ(m_Pad->ButtonCaptions().last(), "D499");
}

TEST_F(AttributePadTest, AFileBeyondThePadsBoundIsRefusedWithABox)
{
    const QString good = File("DEFECTS.ATT", "Scratch\r\n");
    m_Pad->m_FilePath = good;
    ASSERT_TRUE(m_Pad->LoadAttributeFile(good));
    const QString big = m_Dir.filePath("BIG.ATT");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Scratch\r\n");
        // The file begins with a usable label, so its size is the only ground for refusing it.
        // Being sparse, it takes hardly any disk space.
        ASSERT_TRUE(file.resize(qint64(1) << 30)); // 1 GB, sparse
    }
    m_Prompts.Answer(IDOK);
    EXPECT_FALSE(m_Pad->LoadAttributeFile(big));
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"The file '" + big + "' is larger than 256 KB: it is no Attribute Description File."});
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Opening the Attribute Description File...");
    // As with the other load failures, the earlier file's buttons and title stay.
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList{"Scratch"});
    EXPECT_EQ(m_Pad->windowTitle(), "DEFECTS.ATT");
}

// A label is cut after 17 characters, an emoji (two UTF-16 units) counting
// as one and never halved.
TEST_F(AttributePadTest, LabelsAreCutAtWholeCharacters)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x94\xA7"); // U+1F527
    // Sixteen letters and one emoji make 17 characters but 18 UTF-16 units. Cutting after 17 units
    // would leave half an emoji at the end of the label.
    const QString line = QString(16, u'a') + emoji + emoji + "tail";
    const QString path = File("EMOJI.ATT", (line + "\r\n" + QString(20, u'b') + "\r\n").toUtf8());
    m_Pad->m_FilePath = path;
    ASSERT_TRUE(m_Pad->LoadAttributeFile(path));
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList({QString(16, u'a') + emoji, QString(17, u'b')}));
}

TEST_F(AttributePadTest, AChartWindowOfTheCharacteristicHidesThePad)
{
    CQuorinDoc* doc = AttributeDoc(File("DEFECTS.ATT", "Scratch\r\nDent\r\n"));
    ASSERT_NE(OpenEntry(doc, {400, 400}), nullptr);
    ASSERT_TRUE(m_Pad->isVisible());
    // The same document is now opened as a chart, while its entry window still exists.
    doc->m_StartupViewType = "P";
    ASSERT_NE(OpenChart(doc), nullptr);
    Settle();
    EXPECT_FALSE(m_Pad->isVisible());
}

TEST_F(AttributePadTest, APressWithNoFormAttachedChangesNothing)
{
    CSgrpView* view = OpenEntry(AttributeDoc(File("DEFECTS.ATT", "Scratch\r\nDent\r\n")), {400, 400});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(m_Pad->isVisible());
    const QStringList before = FieldTexts(view);
    // Takes the form away without closing it, so its fields can still be compared after the press.
    m_Pad->m_pView = nullptr;
    Press("Scratch");
    EXPECT_EQ(FieldTexts(view), before);
    // A closed form is no longer attached either.
    m_Pad->AttachToView(view);
    CloseAllWindows();
    Settle();
    EXPECT_EQ(m_Pad->AttachedView(), nullptr);
    // The pad keeps its buttons after the form has gone, and a press on one enters nothing and
    // shows no box.
    Press("Dent");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(AttributePadTest, AFormNamingAMissingFileLeavesTheHiddenPadHiddenAndSaysSoOnce)
{
    // A path from earlier on must not survive when the form names a file that cannot be found.
    m_Pad->m_FilePath = File("OLD.ATT", "Scratch\r\n");
    const QString gone = m_Dir.filePath("GONE.ATT");
    // One answer only, though the form is attached three times in all; the last check demands a
    // single message.
    m_Prompts.Answer(IDOK);
    CSgrpView* view = OpenEntry(AttributeDoc(gone), {400, 400});
    ASSERT_NE(view, nullptr);
    m_Pad->hide();
    m_Pad->AttachToView(view);
    view->update();
    Settle();
    m_Pad->AttachToView(view);
    Settle();
    EXPECT_EQ(m_Pad->m_FilePath, "");
    EXPECT_FALSE(m_Pad->isVisible());
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"The Attribute Desc. File '" + gone + "' was not found."});
}

// A name without a folder: the working folder first (as Help says), then
// the Part file's folder; a copy of a Part file in another folder still
// finds the site's pad.
TEST_F(AttributePadTest, ABareNameIsLookedForInTheWorkingFolderThenBesideThePartFile)
{
    QTemporaryDir work, parts;
    const struct {
        const char* name;
        bool inWork, inParts;
        QString found;
    } cases[] = {
        {"working folder only", true, false, work.filePath("DEFECTS.ATT")},
        {"Part file's folder only", false, true, parts.filePath("DEFECTS.ATT")},
        {"both", true, true, work.filePath("DEFECTS.ATT")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folders serve all the cases, so files left by the case before are removed first.
        QFile::remove(work.filePath("DEFECTS.ATT"));
        QFile::remove(parts.filePath("DEFECTS.ATT"));
        if (c.inWork)
            WriteFile(work.filePath("DEFECTS.ATT"), "Scratch\r\nDent\r\n");
        // The content differs from that in the working folder, so the captions tell which of the
        // two files was read.
        if (c.inParts)
            WriteFile(parts.filePath("DEFECTS.ATT"), "Crack\r\n");
        CQuorinDoc* doc = AttributeDoc("DEFECTS.ATT");
        doc->m_pApp->m_WorkingFolder = work.path();
        doc->m_Folder = parts.path();
        m_Pad->hide();
        // Path and remembered name are both cleared, so that each case searches again and does not
        // build on the last result.
        m_Pad->m_FilePath.clear();
        m_Pad->m_FileNamed.clear();
        m_Pad->TakeCharacteristicFile(doc);
        Settle();
        EXPECT_EQ(m_Pad->m_FilePath, c.found);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    }
    // Opened as a user opens it, the copy's characteristic brings its pad.
    CSgrpView* view = OpenEntry(AttributeDoc("DEFECTS.ATT"), {400, 400});
    ASSERT_NE(view, nullptr);
    view->m_pQuorinDoc->m_Folder = parts.path();
    m_Pad->hide();
    m_Pad->m_FilePath.clear();
    m_Pad->AttachToView(view);
    Settle();
    EXPECT_TRUE(m_Pad->isVisible());
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList({"Scratch", "Dent"}));
}

// The pad stands beside its entry window: right of it when the client has
// room there, else left of it, else at the client's top-left.
void ExpectDocked(const CAttributePadDlg& pad, const QWidget* frame, const char* after)
{
    const QWidget* client = frame->parentWidget();
    // All three rectangles are in screen coordinates, because the pad is a window of its own while
    // the frame lies inside the client.
    const QRect f(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    const QRect c(client->mapToGlobal(QPoint(0, 0)), client->size());
    const QRect p = pad.frameGeometry();
    EXPECT_TRUE(pad.isVisible()) << after;
    // Room has to be more than the pad's width, not equal to it, which is the rule tested for
    // DockPosition. The right side is tried before the left.
    if (c.right() - f.right() > p.width())
        EXPECT_EQ(p.topLeft(), QPoint(f.right() + 1, f.top())) << after;
    else if (f.left() - c.left() > p.width())
        EXPECT_EQ(p.topLeft(), QPoint(f.left() - p.width(), f.top())) << after;
    else
        EXPECT_EQ(p.topLeft(), c.topLeft()) << after;
}

// A new user's road on a characteristic with stored subgroups: the entry
// window opens browsing (no pad), New brings the pad beside it, and the pad
// follows the window when it is moved, sized or tiled; back to browsing it
// goes.
TEST_F(AttributePadTest, NewBringsThePadWhichFollowsItsWindow)
{
    CQuorinDoc* doc = AttributeDoc(File("DEFECTS.ATT", "Scratch\r\nDent\r\n"), 3);
    CSgrpView* view = OpenEntry(doc, {360, 360});
    ASSERT_NE(view, nullptr);
    // With three stored subgroups the form opens on an existing one, where the pad has nothing to
    // enter.
    ASSERT_FALSE(view->m_bNewSubgroup);
    EXPECT_FALSE(m_Pad->isVisible());

    Button(view, 1010)->click();
    Settle();
    ASSERT_TRUE(view->m_bNewSubgroup);
    EXPECT_EQ(m_Pad->AttachedView(), view);
    QWidget* frame = view->parentWidget();
    ExpectDocked(*m_Pad, frame, "New");

    // Moves by hand in place of the user. Auto-Dock is on by default, so the pad has to come
    // along.
    frame->move(frame->pos() + QPoint(60, 40));
    Settle();
    ExpectDocked(*m_Pad, frame, "a move");
    frame->resize(frame->size() + QSize(-40, 30));
    Settle();
    ExpectDocked(*m_Pad, frame, "a resize");

    // Window > Auto Tile Now with a chart window beside it.
    ASSERT_NE(OpenChart(NewEntryDoc()), nullptr);
    // Opening the chart made its window active, so the entry window is brought back to the front
    // before tiling.
    m_Frame.MdiArea()->setActiveSubWindow(static_cast<QMdiSubWindow*>(frame));
    Settle();
    const QRect before = frame->geometry();
    m_Frame.Commands().Action(32781)->trigger();
    Settle();
    // If tiling left the frame where it was, the docking check after it would prove nothing.
    ASSERT_NE(frame->geometry(), before);
    ExpectDocked(*m_Pad, frame, "Auto Tile Now");

    // Cancel returns to browsing: no pad.
    Button(view, 1009)->click();
    Settle();
    EXPECT_FALSE(view->m_bNewSubgroup);
    EXPECT_FALSE(m_Pad->isVisible());
}

// A file of comments only brings the pad with its one stand-in button,
// which tells the user there is nothing to press and enters nothing; File
// Edit mode is there to write the names.
TEST_F(AttributePadTest, AFileWithoutNamesShowsItsOneStandInButton)
{
    CSgrpView* view = OpenEntry(AttributeDoc(File("NONE.ATT", "; no defects named yet\r\n\r\n")), {400, 400});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_bNewSubgroup);
    EXPECT_TRUE(m_Pad->isVisible());
    ExpectDocked(*m_Pad, view->parentWidget(), "opened");
    EXPECT_EQ(m_Pad->windowTitle(), "NONE.ATT");
    ASSERT_EQ(m_Pad->m_pButtons.size(), 1u);
    EXPECT_EQ(m_Pad->m_pButtons[0]->text(), "? No Buttons Defined ?");
    EXPECT_TRUE(m_Pad->m_pButtons[0]->isVisible());
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList{});
    const QStringList before = FieldTexts(view);
    Press("? No Buttons Defined ?");
    // Its text must not land in a description field as if it were a defect.
    EXPECT_EQ(FieldTexts(view), before);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

// The pad reads the example.att that comes with the program: its four
// defect categories, two columns of two.
TEST_F(AttributePadTest, TheShippedExampleFileGivesFourButtons)
{
    // Works on a copy in the temporary folder, so the test cannot alter the file that comes with
    // the program.
    ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/example.att", m_Dir.filePath("example.att")));
    // The document gives the name without a folder, so it is found through the working folder.
    m_App.m_WorkingFolder = m_Dir.path();
    CSgrpView* view = OpenEntry(AttributeDoc("example.att"), {360, 360});
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(m_Pad->isVisible());
    EXPECT_EQ(m_Pad->ButtonCaptions(), QStringList({"Scratch", "Dent", "Burr", "Porosity"}));
    const auto at = [this](int id) { return m_Pad->Button(id)->geometry().topLeft(); };
    // The first two buttons share a column and the third starts the next one, level with the
    // first.
    EXPECT_EQ(at(11000).x(), at(11001).x());
    EXPECT_LT(at(11000).y(), at(11001).y());
    EXPECT_GT(at(11002).x(), at(11000).x());
    EXPECT_EQ(at(11002).y(), at(11000).y());
    Press("Porosity");
    // The form has two description pairs for the file's four labels, and even the fourth label has
    // to find a place in one of them.
    EXPECT_EQ(CountOf(view, "Porosity"), "1");
}

} // namespace
