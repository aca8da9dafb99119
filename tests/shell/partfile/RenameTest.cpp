// Change Identification: a characteristic's table and description row take
// the new name and dept/process together, after the entries are checked.
#include "tests/shell/partfile/PartFileCommandsFixture.h"

#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"

namespace partfile_test {
namespace {

// A key is the characteristic and the dept/process joined by " ---- ". The rename dialog shows the
// two halves apart, so the labels checked in Rename must read "Bore" and "Lathe 3".
const QString kOld = "Bore ---- Lathe 3";
// %1 takes the name of the refused entry, "Characteristic" or "Dept / Process".
const QString kForbidden =
    "You entered an invalid character in the %1.\nYou are not allowed to use:    ` ' ! : [ ] | \nor include four "
    "dashes (----) in a row.";

// Each test starts from its own PN101 with the single characteristic `kOld`. Rename scripts the
// dialogs and runs the command. ExpectStoredUnder then reads the file back, so a test passes on
// what was stored and not on what the dialogs showed.
class ChangeIdentification : public PartFileCommandsFixture {
protected:
    // Runs the command on PN101 with `kOld` chosen; the rename dialog gets
    // each pair of entries in turn and is cancelled after the last.
    void Rename(const QList<QPair<QString, QString>>& entries, bool cancelLast = false)
    {
        // The handlers are queued before the command is triggered, because its dialogs are
        // answered while Trigger is still running. Their order is the order of the dialogs: file,
        // characteristic, then the rename dialog.
        ChooseFile("PN101", "Select the Part File that you wish to Open ...", "Open");
        ChooseCharacteristics(m_Part, {kOld}, {kOld});
        // A refused entry brings the dialog back, so each further pair answers one more showing of
        // it. A pair that is accepted has to be the last, or the handlers after it stay pending.
        for (const auto& [characteristic, dept] : entries)
            m_Modals.Then([=](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Edit the Char / Dept ...");
                // Both labels are checked at each showing: they keep the old name even after other
                // text was typed and refused.
                EXPECT_EQ(Control<QLabel>(&d, 1290)->text(), "Bore");
                EXPECT_EQ(Control<QLabel>(&d, 1291)->text(), "Lathe 3");
                Control<QLineEdit>(&d, 1289)->setText(characteristic);
                Control<QLineEdit>(&d, 1288)->setText(dept);
                return PressAndResult(d, kIdOk);
            });
        // Needed when the last pair is refused too: the dialog comes back once more and must be
        // answered for the command to end.
        if (cancelLast)
            m_Modals.Press(kIdCancel);
        EXPECT_TRUE(m_Frame.Commands().Trigger(32867));
        // Nothing pending means the dialog came up once for each pair, plus once for the Cancel if
        // there was one.
        EXPECT_EQ(m_Modals.Pending(), 0);
        // The mode must be back at 0 after a rename, a failed update and a cancel alike, as all of
        // them end here.
        EXPECT_EQ(m_Frame.m_RenameMode, 0);
    }

    // `stored` is the key as the file holds it. Whole lists are compared, so an old table or row
    // left beside the new one fails as well. The five rows are the subgroups MakePart wrote, which
    // shows that the data moved with the name. They are counted under the display form of the
    // name, which can differ from the stored one.
    void ExpectStoredUnder(const QString& stored)
    {
        EXPECT_EQ(TableNames(m_Part), QStringList{stored});
        EXPECT_EQ(DescriptionKeys(m_Part), QStringList{stored});
        EXPECT_EQ(partfiles::RowCount(m_Part + ".MDB", DisplayTableName(stored)), 5);
    }

    // The path has no extension; whoever opens the file adds ".MDB". The base class is built
    // first, so the working folder exists by the time this initializer makes the file in it.
    QString m_Part = MakePart("PN101", {kOld});
};

// A period is stored as a middle dot (U+00B7), and a key that would end in one gets "_" after it:
// "Lathe 3." becomes "Lathe 3", the dot and "_". A name without a period is stored as typed.
TEST_F(ChangeIdentification, TheTableAndItsRowTakeTheNewKeyInStoredForm)
{
    const QChar dot(0x00B7);
    const struct {
        QString characteristic, dept, stored;
    } cases[] = {
        {"Bore.1", "Lathe 3", "Bore" + QString(dot) + "1 ---- Lathe 3"},
        {"Bore", "Lathe 3.", "Bore ---- Lathe 3" + QString(dot) + "_"},
        {"Bore 2", "Lathe 3", "Bore 2 ---- Lathe 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // The case before has renamed the characteristic, and Rename expects `kOld` in the
        // chooser, so each case starts from a new file.
        QFile::remove(m_Part + ".MDB");
        m_Part = MakePart("PN101", {kOld});
        Rename({{c.characteristic, c.dept}});
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
        ExpectStoredUnder(c.stored);
    }
}

TEST_F(ChangeIdentification, ALongNameIsOnlyWarnedAboutWhileTheKeyFits)
{
    // The key comes to 30 + 6 + 7 = 43 characters with the separator, within the 51 allowed. The
    // 25 for the characteristic alone is passed, which brings a warning but does not stop the
    // rename.
    const QString name = "Outer bearing seat diameter 12";  // 30 characters
    m_Prompts.Answer(IDOK);
    Rename({{name, "Lathe 3"}});
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Characteristic is too long at 30 characters.\n\nMaximum = 25.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Entry Too Long");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    ExpectStoredUnder(StoredTableName(name + " ---- Lathe 3"));
}

TEST_F(ChangeIdentification, AKeyLongerThanFiftyOneCharactersIsRefusedAndTheDialogComesBack)
{
    // With the six characters of " ---- " the key has 26 + 6 + 20 = 52 characters, one more than
    // allowed. The name is also over 25, so the warning comes first and the refusal second.
    const QString name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26
    const QString dept = "Final inspection bay";        // 20
    m_Prompts.Answer({IDOK, IDOK});
    // The refusal brings the dialog back with no further entry to give it, hence the Cancel.
    Rename({{name, dept}}, true);
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Characteristic is too long at 26 characters.\n\nMaximum = 25.");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Table Name is too long at 52 characters.\n\nMaximum = 51.");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "New Name is Too Long");
    ExpectStoredUnder(kOld);
}

TEST_F(ChangeIdentification, EachForbiddenCharacterIsRefusedUntilTheEntriesPass)
{
    QList<QPair<QString, QString>> entries;
    QStringList boxes;
    // Each of the eight strings is tried in both entries while the other entry is good, so the box
    // must name the right one. That makes 16 refusals, and the 17th pair passes.
    for (const QString bad : {"`", "'", "!", ":", "[", "]", "|", "----"}) {
        entries.append(qMakePair("Bore" + bad, QString("Lathe 3")));
        boxes << kForbidden.arg("Characteristic");
        entries.append(qMakePair(QString("Bore"), "Lathe" + bad));
        boxes << kForbidden.arg("Dept / Process");
    }
    entries.append(qMakePair(QString("Bore 2"), QString("Lathe 3")));
    // One answer for each box expected, queued before the command runs.
    for (int i = 0; i < boxes.size(); ++i)
        m_Prompts.Answer(IDOK);
    Rename(entries);
    // The texts are compared in order and number, so a second box for one entry, or a box for the
    // final good pair, would fail here.
    EXPECT_EQ(m_Prompts.Texts(), boxes);
    for (const auto& box : m_Prompts.Shown())
        EXPECT_EQ(box.caption, "Invalid characters entered...");
    ExpectStoredUnder("Bore 2 ---- Lathe 3");
}

// A control character would be held in the key unseen and split the lines
// the key is written on: refused in either entry until the entries pass.
TEST_F(ChangeIdentification, AControlCharacterIsRefusedUntilTheEntriesPass)
{
    const QString kControl = "You entered a control character (%1) in the %2.\nLine breaks, tabs and other "
                             "characters that cannot be seen are not allowed.";
    // Besides the ASCII controls the list holds U+0085 and U+2028, which lie outside ASCII and
    // break lines too. The code is expected as "U+" and four hex digits.
    const QList<QPair<QChar, QString>> controls = {
        {u'\n', "U+000A"}, {u'\r', "U+000D"}, {u'\t', "U+0009"}, {QChar(0x1B), "U+001B"},
        {QChar(0), "U+0000"}, {QChar(0x85), "U+0085"}, {QChar(0x2028), "U+2028"}};
    QList<QPair<QString, QString>> entries;
    QStringList boxes;
    for (const auto& [control, code] : controls) {
        // QString(control) is one character long even for U+0000, so the null stands inside the
        // entry and does not end it.
        entries.append(qMakePair("Len" + QString(control) + "X,8", QString("Lathe 3")));
        boxes << kControl.arg(code, "Characteristic");
        entries.append(qMakePair(QString("Bore"), "Lathe" + QString(control) + "3"));
        boxes << kControl.arg(code, "Dept / Process");
    }
    entries.append(qMakePair(QString("Bore 2"), QString("Lathe 3")));
    for (int i = 0; i < boxes.size(); ++i)
        m_Prompts.Answer(IDOK);
    Rename(entries);
    EXPECT_EQ(m_Prompts.Texts(), boxes);
    ExpectStoredUnder("Bore 2 ---- Lathe 3");
}

// The unique index turns the rename of the description row into an error, since "Bore 2 ---- Lathe
// 3" is already there. The table must then keep its old name as well; a table renamed without its
// row would no longer match its key. The extra row has no table, so the chooser in Rename still
// lists `kOld` alone.
TEST_F(ChangeIdentification, AFailingUpdateLeavesTableAndRowUnderTheOldKey)
{
    // A description row left behind without its table takes the new key.
    partfiles::RunSql(m_Part + ".MDB",
                      {"CREATE UNIQUE INDEX Keys ON [_QDZ2_Char Descriptions] ([Characteristic ---- Dept/Process])",
                       "INSERT INTO [_QDZ2_Char Descriptions] ([Characteristic ---- Dept/Process]) VALUES "
                       "('Bore 2 ---- Lathe 3')"});
    m_Prompts.Answer({IDOK, IDOK});
    Rename({{"Bore 2", "Lathe 3"}});
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("An error occurred trying to update the following Data File:\n\n\t'"
                                                     + m_Part + "'\n\nPlease check"));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Updating the Part File");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Database Repair using Microsoft Access may be necessary.");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, "Error Updating the Part File");
    EXPECT_EQ(TableNames(m_Part), QStringList{kOld});
    // The keys come back sorted: after "Bore " the dash sorts before the "2".
    EXPECT_EQ(DescriptionKeys(m_Part), (QStringList{kOld, "Bore 2 ---- Lathe 3"}));
}

// Another row whose key is the same name only in other letters (a file
// may hold "Mass" beside "Maß") keeps its key: only the row of the
// characteristic chosen is renamed.
TEST_F(ChangeIdentification, ARowOfTheSameNameInOtherLettersKeepsItsKey)
{
    // No unique index is made here, so the file accepts both rows. An update that matched the old
    // key without regard to case would rename this row too.
    partfiles::RunSql(m_Part + ".MDB", {"INSERT INTO [_QDZ2_Char Descriptions] ([Characteristic ---- Dept/Process]) "
                                        "VALUES ('BORE ---- LATHE 3')"});
    Rename({{"Bore 2", "Lathe 3"}});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(TableNames(m_Part), QStringList{"Bore 2 ---- Lathe 3"});
    EXPECT_EQ(DescriptionKeys(m_Part), (QStringList{"BORE ---- LATHE 3", "Bore 2 ---- Lathe 3"}));
}

// A new key that the folding joins to another characteristic's key ("Maß"
// beside "MASS") is refused: neither the table nor a row moves.
TEST_F(ChangeIdentification, ANameTheFoldingJoinsToAnotherIsRefused)
{
    // The index compares folded keys: "ß" folds to "ss", so "Maß ---- Prüfung" equals "MASS ----
    // Prüfung" and the update fails on duplicate values.
    partfiles::RunSql(m_Part + ".MDB",
                      {"CREATE UNIQUE INDEX Keys ON [_QDZ2_Char Descriptions] ([Characteristic ---- Dept/Process])",
                       "INSERT INTO [_QDZ2_Char Descriptions] ([Characteristic ---- Dept/Process]) "
                       "VALUES ('MASS ---- Prüfung')"});
    m_Prompts.Answer({IDOK, IDOK});
    Rename({{"Maß", "Prüfung"}});
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.contains("duplicate values")) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(TableNames(m_Part), QStringList{kOld});
    EXPECT_EQ(DescriptionKeys(m_Part), (QStringList{kOld, "MASS ---- Prüfung"}));
}

// Older files hold a table named with "|" whose key has "/" in its place,
// or "|" as well. Opening such a characteristic says so and names the
// command that mends it; Change Identification then renames the table and
// its key together, and the characteristic opens under its new name.
TEST_F(ChangeIdentification, AnOlderTableWithABarOpensOnceRenamedWithItsKey)
{
    const QString table = "Bore|x ---- Lathe 3";
    // The first key differs from the table's name and the second equals it. Both must bring the
    // same message and be mended by the same rename.
    for (const QString& key : {QString("Bore/x ---- Lathe 3"), table}) {
        SCOPED_TRACE(key.toStdString());
        // The round before leaves a window open on the Part file, so it is closed and its events
        // are handled before the file is deleted and made again.
        CloseAllWindows();
        Settle();
        m_Prompts.Clear();
        QFile::remove(m_Part + ".MDB");
        m_Part = MakePart("PN101", {kOld});
        {
            // The inner block closes the database before the commands open the file. RenameTable
            // leaves the description row alone, so the key is set by a statement of its own;
            // without a WHERE it reaches the one row there is.
            db::Database file;
            file.Open((m_Part + ".MDB").toStdString());
            file.RenameTable(kOld.toStdString(), table.toStdString());
            file.Execute(("UPDATE [_QDZ2_Char Descriptions] SET [Characteristic ---- Dept/Process] = '" + key + "'")
                             .toStdString());
        }
        ChooseToOpen("PN101");
        ChooseCharacteristics(m_Part, {table}, {table});
        m_Prompts.Answer({IDOK, IDOK});
        EXPECT_TRUE(m_Frame.Commands().Trigger(57601));
        // The message takes the place of the window: nothing is opened.
        EXPECT_EQ(m_Frame.CountChildWindows(), 0);
        ASSERT_FALSE(m_Prompts.Shown().isEmpty());
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Characteristic table and key differ");
        EXPECT_EQ(m_Prompts.Shown()[0].text,
                  "The table of the Characteristic:\n\n" + table + "\n\nin Part File:\n\n" + m_Part
                      + "\n\nholds \"|\", and the key of its description does not match it (older Part Files "
                        "stored \"/\" there, or \"|\"), so it cannot be opened.\n\nUse Change Identification to "
                        "give it a name without \"|\": the table and its key are renamed together.");
        EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));

        // Drops the boxes of the failed opening, so that the check after the rename sees only its
        // own.
        m_Prompts.Clear();
        ChooseFile("PN101", "Select the Part File that you wish to Open ...", "Open");
        ChooseCharacteristics(m_Part, {table}, {table});
        // Rename cannot serve here, as it expects `kOld` in the chooser and "Bore" in the label.
        // The dept/process box is not touched, yet the new key ends in "Lathe 3": the dialog comes
        // up with the old text in it.
        m_Modals.Then([](QDialog& d) {
            EXPECT_EQ(Control<QLabel>(&d, 1290)->text(), "Bore|x");
            Control<QLineEdit>(&d, 1289)->setText("Bore x");
            return PressAndResult(d, kIdOk);
        });
        EXPECT_TRUE(m_Frame.Commands().Trigger(32867));
        EXPECT_EQ(m_Modals.Pending(), 0);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
        ExpectStoredUnder("Bore x ---- Lathe 3");

        // The window system hands the focus back to the frame once the
        // dialog has closed; only then is a new window the active one.
        m_Frame.activateWindow();
        Settle();
        // A characteristic is opened by the path without extension, a comma and the key. The five
        // subgroups counted below show that the renamed table is the one read.
        ASSERT_TRUE(m_App.OpenDocumentFile(m_Part + ",Bore x ---- Lathe 3"));
        const CQuorinDoc* doc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->m_NumSgs, 5);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    }
}

// OK with no line selected ends the command before the rename dialog. No handler is queued for
// that dialog, and both tables keep their names.
TEST_F(ChangeIdentification, NothingChosenRenamesNothing)
{
    MakePart("PN202", {"Alpha ---- Mill", kOld});
    ChooseFile("PN202", "Select the Part File that you wish to Open ...", "Open");
    ChooseCharacteristics(Path("PN202"), {"Alpha ---- Mill", kOld}, {});
    m_Frame.OnChangeIdentification();
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(TableNames(Path("PN202")), (QStringList{"Alpha ---- Mill", kOld}));
    EXPECT_EQ(m_Frame.m_RenameMode, 0);
}

TEST_F(ChangeIdentification, OpenListsTheNewName)
{
    // The table is stored with the middle dot, but the chooser and the window title show the
    // period again, and the line with the period must still lead to that table.
    Rename({{"Bore.1", "Lathe 3"}});
    ChooseToOpen("PN101");
    ChooseCharacteristics(m_Part, {"Bore.1 ---- Lathe 3"}, {"Bore.1 ---- Lathe 3"});
    m_Frame.OnOpenPartFile();
    EXPECT_EQ(WindowTitles(), QStringList{"PN101,Bore.1 ---- Lathe 3"});
}

// The chart and entry windows open on the old key go on under the new one:
// a subgroup saved in the entry window lands in the renamed table. The
// recent-file list names the new key where the old one stood.
TEST_F(ChangeIdentification, OpenWindowsAndTheRecentListFollowTheRename)
{
    m_App.m_DateStyle = 0;
    m_App.m_DateFormat = "%m/%d/%Y";
    // With this start-up view, opening the characteristic also brings up one entry form, which the
    // test needs for saving a subgroup later.
    partfiles::RunSql(m_Part + ".MDB", {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'"});
    ASSERT_TRUE(m_App.OpenDocumentFile(m_Part + "," + kOld));
    Settle();
    const QString other = Path("PN202") + ",Slot ---- Mill";
    // Added after the opening, so it stands first in the list. The renamed key must stay second:
    // the rename replaces the name in place and does not move it to the top.
    m_App.m_RecentFiles.Add(other);
    const QList<CSgrpView*> forms = m_Frame.MdiArea()->findChildren<CSgrpView*>();
    ASSERT_EQ(forms.size(), 1);

    Rename({{"Bore 2", "Lathe 3"}});
    const QString renamed = "Bore 2 ---- Lathe 3";
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    ExpectStoredUnder(renamed);
    for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive()) {
        EXPECT_EQ(CInitFrame::DocumentOf(child)->m_CurrentChar, renamed);
        EXPECT_TRUE(child->windowTitle().endsWith(renamed)) << child->windowTitle().toStdString();
    }
    EXPECT_EQ(m_App.m_RecentFiles.Names(), (QStringList{other, m_Part + "," + renamed}));

    // The pointer was taken before the rename and is used after it, so the rename must keep the
    // entry window and not close and reopen it.
    CSgrpView* form = forms[0];
    // In field order: the date, the time, the five samples and one last entry.
    const QStringList typed = {"10/26/2004", "09:00:00", "10", "10.1", "9.9", "10", "10", "B"};
    for (int i = 0; i < typed.size(); ++i)
        form->FieldEdit(i)->SetWindowText(typed[i]);
    Control<QAbstractButton>(form, 1006)->click();
    Settle();
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    // The five subgroups made at the start and the one just saved.
    EXPECT_EQ(partfiles::RowCount(m_Part + ".MDB", renamed), 6);
}

} // namespace
} // namespace partfile_test
