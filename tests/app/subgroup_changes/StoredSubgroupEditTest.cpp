// The entry form beside the X-bar window edits or deletes the subgroup
// chosen in the chart. After a save the form, the highlight and the status
// pane name the subgroup as it is now stored; an edit or delete goes into
// its row only while that row holds what the form showed, and never into
// several rows of one date and time; the boxes say why nothing was done.
#include "entry/info/SubgroupInfoDlg.h"
#include "tests/app/subgroup_changes/SubgroupChangesFixture.h"

#include <QRegularExpression>
#include <sqlite3.h>

using namespace subgroup_changes;

namespace stored_subgroup_edit {

constexpr int kViewEditId = 1013;
constexpr int kSave = 1006;
constexpr int kSaveAndGoOn = 1010;
constexpr int kCancel = 1009;
constexpr int kDelete = 1012;
const QString kChosen = "11/20/2026 08:45:00"; // subgroup 45 of 60
const QString kCannotSave = "Unable to save this Subgroup...";
const QString kCannotDelete = "Unable to delete this Subgroup...";

class StoredSubgroupTest : public SubgroupChangesFixture {
protected:
    CQuorinChart* Xbar() const { return dynamic_cast<CQuorinChart*>(m_Windows[0]->widget()); }

    CSubgroupInfoDlg* Info()
    {
        return dynamic_cast<CSubgroupInfoDlg*>(m_Frame.SubgroupInfoWindow(FrameServices::ToolWindowUse::IfMade));
    }

    // Subgroup `number` clicked in the X-bar window, opened in the form by
    // View / Edit and opened there for changes.
    void EditChosen(int number)
    {
        Click(Xbar(), number);
        ASSERT_EQ(m_App.m_HighlightedSubgroup, number);
        Control<QAbstractButton>(Info(), kViewEditId)->click();
        Settle();
        ASSERT_EQ(m_Frame.ActiveChild(), FormWindow());
        Form()->Toggle()->click();
        ASSERT_TRUE(Form()->IsToggleChecked());
    }

    void Press(int id)
    {
        Control<QAbstractButton>(Form()->viewport(), id)->click();
        Settle();
        RepaintAll();
    }

    QString FormShows() const
    {
        return Form()->FieldEdit(0)->GetWindowText() + " " + Form()->FieldEdit(1)->GetWindowText();
    }

    // The date and time of the subgroup the X-bar window highlights.
    QString Highlighted() const
    {
        const int h = m_App.m_pLinkedChart == Xbar() ? m_App.m_HighlightedSubgroup : 0;
        return h > 0 ? m_Doc->SgText(h - 1, 0) + " " + m_Doc->SgText(h - 1, 1) : QString();
    }

    // "date time sample1 shift" of the stored rows where `condition` holds.
    QStringList Stored(const QString& condition) const
    {
        QStringList rows;
        for (const QStringList& row : partfiles::Rows(
                 Path(), "SELECT [Date], [Time], [Sample 1], [Shift] FROM [" + kKey + "] WHERE " + condition +
                             " ORDER BY [Date], [Time], [Shift] DESC"))
            rows << row.join(' ');
        return rows;
    }

    // Every row of the table, as Stored gives them.
    QStringList AllRows() const { return Stored("[Date] > #1/1/2000#"); }

    // The form in browse mode, the X-bar window's highlight and the status
    // pane all name `dateTime`, whose Sample 1 the form shows as `sample1`.
    void ExpectShownEverywhere(const QString& dateTime, double sample1)
    {
        EXPECT_EQ(FormShows(), dateTime);
        EXPECT_EQ(Form()->FieldEdit(2)->GetWindowText().toDouble(), sample1);
        EXPECT_EQ(Highlighted(), dateTime);
        EXPECT_EQ(m_App.m_HighlightedSubgroup, Form()->m_CurrentSubgroup + 1);
        const QString pane = QString("Subgroup #%1").arg(Form()->m_CurrentSubgroup + 1);
        Activate(FormWindow());
        EXPECT_EQ(m_Frame.SubgroupPane(), pane);
        Activate(m_Windows[0]);
        EXPECT_EQ(m_Frame.SubgroupPane(), pane);
    }

    // The characteristic's table made again without its key on Date and
    // Time, as an older or outside-made file has it, with the same rows.
    void DropTheKey()
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st,
                                     nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(st, 1, kKey.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        QString create = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        create.remove(QRegularExpression(R"(,\s*(CONSTRAINT\s+\S+\s+)?PRIMARY KEY\s*\([^)]*\))",
                                         QRegularExpression::CaseInsensitiveOption));
        ASSERT_FALSE(create.contains("PRIMARY", Qt::CaseInsensitive)) << create.toStdString();
        const QString table = "\"" + kKey + "\"";
        const QString script = "BEGIN; ALTER TABLE " + table + " RENAME TO keyed; " + create +
                               "; INSERT INTO " + table + " SELECT * FROM keyed; DROP TABLE keyed; COMMIT;";
        EXPECT_EQ(sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

// Subgroup 45 edited in the form and saved: the row moves to the date and
// time typed, and the form, the highlight and the pane follow it there,
// whichever of the two changed. Saved and gone on, the form opens the
// subgroup after it in its new place.
TEST_P(StoredSubgroupTest, AfterASaveEveryWindowNamesTheSubgroupAsStored)
{
    const struct {
        const char* name;
        QString date, time;
        int button;
        QString shownAfter; // the subgroup the form shows afterwards
    } cases[] = {
        {"only the time", "", "15:00:00", kSave, "11/20/2026 15:00:00"},
        {"only the date", "11/02/2026", "", kSave, "11/02/2026 08:45:00"},
        {"date and time", "11/03/2026", "13:30:00", kSave, "11/03/2026 13:30:00"},
        {"the time past the next one, saved and gone on", "", "08:46:30", kSaveAndGoOn, "11/20/2026 08:47:00"},
        {"nothing changed but Sample 1", "", "", kSave, kChosen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        EditChosen(45);
        if (!c.date.isEmpty())
            Form()->FieldEdit(0)->SetWindowText(c.date);
        if (!c.time.isEmpty())
            Form()->FieldEdit(1)->SetWindowText(c.time);
        Form()->FieldEdit(2)->SetWindowText("9.5");
        Press(c.button);
        EXPECT_EQ(m_Prompts.Texts(), QStringList());
        const QString saved = (c.date.isEmpty() ? "11/20/2026" : c.date) + " " + (c.time.isEmpty() ? "08:45:00" : c.time);
        EXPECT_EQ(Stored("[Sample 1] = 9.5"), QStringList{saved + " 9.5 A"});
        EXPECT_EQ(partfiles::RowCount(Path(), kKey), kStored);
        EXPECT_EQ(Form()->IsToggleChecked(), c.button == kSaveAndGoOn);
        ExpectShownEverywhere(c.shownAfter, c.shownAfter == saved ? 9.5 : 9.9);
        EXPECT_EQ(m_Doc->SgValue(Form()->m_CurrentSubgroup, 0), c.shownAfter == saved ? 9.5 : 9.9);
        m_Prompts.Clear();
        CloseAll();
    }
}

// Another station writes the Part file while subgroup 45 is open in the
// form with Sample 1 changed: nothing is written, the box says why, and the
// form shows the subgroup as it is stored now, found by its row when it
// moved; the highlight and the pane name it too.
TEST_P(StoredSubgroupTest, AnEditOfASubgroupChangedElsewhereWritesNothing)
{
    const QString table = "[" + kKey + "]";
    const QString changed = "Another station changed or moved this Subgroup after it was shown here.\n\n"
                            "Nothing was saved. The Subgroup is now shown as it is stored.";
    const struct {
        const char* name;
        QStringList statements;
        QString box, shownAfter;
        double sample1After;
    } cases[] = {
        {"moved away, another moved onto its time",
         {"UPDATE " + table + " SET [Time] = #08:45:30# WHERE [Time] = #08:45:00#",
          "UPDATE " + table + " SET [Time] = #08:45:00# WHERE [Time] = #08:50:00#"},
         changed, "11/20/2026 08:45:30", 9.9},
        {"changed in place", {"UPDATE " + table + " SET [Sample 2] = 10.4 WHERE [Time] = #08:45:00#"}, changed,
         kChosen, 9.9},
        {"deleted and another put in at its time",
         {"DELETE FROM " + table + " WHERE [Time] = #08:45:00#",
          partfiles::SubgroupInsert(kKey, "11/20/2026", "08:45:00", {"9.111", "10.2", "10.3", "10.4", "10.5"}, "C")},
         changed, kChosen, 9.111},
        {"deleted", {"DELETE FROM " + table + " WHERE [Time] = #08:45:00#"},
         "Another station deleted this Subgroup after it was shown here.\n\nNothing was saved.", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        EditChosen(45);
        Form()->FieldEdit(2)->SetWindowText("9.555");
        Form()->FieldEdit(7)->SetWindowText("Z");
        partfiles::RunSql(Path(), c.statements);
        const QStringList before = AllRows();
        m_Prompts.Answer(IDOK);
        Press(kSave);
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        EXPECT_EQ(m_Prompts.Texts(), QStringList{c.box});
        EXPECT_EQ(m_Prompts.Shown().value(0).caption, kCannotSave);
        EXPECT_EQ(AllRows(), before);
        EXPECT_TRUE(Stored("[Sample 1] = 9.555 OR [Shift] = 'Z'").isEmpty());
        EXPECT_FALSE(Form()->IsToggleChecked());
        if (!c.shownAfter.isEmpty()) {
            ExpectShownEverywhere(c.shownAfter, c.sample1After);
        } else {
            EXPECT_NE(FormShows(), kChosen);
            EXPECT_EQ(FormShows(), m_Doc->SgText(Form()->m_CurrentSubgroup, 0) + " " +
                                       m_Doc->SgText(Form()->m_CurrentSubgroup, 1));
        }
        m_Prompts.Clear();
        CloseAll();
    }
}

// Another station drops the table or one of its columns under the edit:
// the save says so and writes nothing; the form keeps the edit.
TEST_P(StoredSubgroupTest, AnEditOfATableChangedElsewhereSaysWhyAndWritesNothing)
{
    const struct {
        const char* statement;
        QString box;
    } cases[] = {
        {"ALTER TABLE \"%1\" DROP COLUMN \"Shift\"",
         "The columns of the Characteristic 'DIAMETER ---- TURNING' are no longer the fields of this Part File."},
        {"DROP TABLE \"%1\"", "The Characteristic 'DIAMETER ---- TURNING' is no longer in this Part File."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        EditChosen(45);
        Form()->FieldEdit(2)->SetWindowText("9.5");
        partfiles::RunRawSql(Path(), QString(c.statement).arg(kKey));
        m_Prompts.Answer(IDOK);
        Press(kSave);
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        EXPECT_EQ(m_Prompts.Texts(), QStringList{c.box});
        if (QString(c.statement).startsWith("ALTER")) {
            EXPECT_TRUE(partfiles::ColumnTexts(Path(), "SELECT [Time] FROM [" + kKey + "] WHERE [Sample 1] = 9.5")
                            .isEmpty());
        }
        EXPECT_TRUE(Form()->IsToggleChecked());
        EXPECT_EQ(Form()->FieldEdit(2)->GetWindowText(), "9.5");
        m_Prompts.Clear();
        CloseAll();
    }
}

// The same check guards Delete: a subgroup moved or changed elsewhere
// after it was shown is not deleted, nor the one now at its time.
TEST_P(StoredSubgroupTest, ADeleteOfASubgroupChangedElsewhereDeletesNothing)
{
    const QString table = "[" + kKey + "]";
    const struct {
        const char* name;
        QStringList statements;
        QString shownAfter;
    } cases[] = {
        {"moved away, another moved onto its time",
         {"UPDATE " + table + " SET [Time] = #08:45:30# WHERE [Time] = #08:45:00#",
          "UPDATE " + table + " SET [Time] = #08:45:00# WHERE [Time] = #08:50:00#"},
         "11/20/2026 08:45:30"},
        {"changed in place", {"UPDATE " + table + " SET [Shift] = 'C' WHERE [Time] = #08:45:00#"}, kChosen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        EditChosen(45);
        partfiles::RunSql(Path(), c.statements);
        const QStringList before = AllRows();
        m_Prompts.Answer({IDYES, IDOK});
        Press(kDelete);
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        EXPECT_EQ(m_Prompts.Texts().value(1), "Another station changed or moved this Subgroup after it was shown "
                                                "here.\n\nNothing was deleted. The Subgroup is now shown as it is "
                                                "stored.");
        EXPECT_EQ(m_Prompts.Shown().value(1).caption, kCannotDelete);
        EXPECT_EQ(AllRows(), before);
        EXPECT_FALSE(Form()->IsToggleChecked());
        ExpectShownEverywhere(c.shownAfter, 9.9);
        m_Prompts.Clear();
        CloseAll();
    }
}

// A file without the key holds two subgroups at 11/20/2026 08:45:00. The
// one chosen in the chart stays chosen through Chart Options; an edit of it
// and a delete are refused with a box, and both rows stay as they were.
TEST_P(StoredSubgroupTest, TwoSubgroupsAtOneTimeAreNeitherEditedNorDeleted)
{
    StoreSubgroups();
    DropTheKey();
    partfiles::RunSql(Path(), {partfiles::SubgroupInsert(kKey, "11/20/2026", "08:45:00",
                                                         {"9.7", "10", "10.1", "10", "10"}, "C")});
    const QStringList twins = {kChosen + " 9.7 C", kChosen + " 9.9 A"};
    ASSERT_EQ(Stored("[Time] = #08:45:00#"), twins);
    for (const double chosen : {9.7, 9.9}) {
        SCOPED_TRACE(chosen);
        ASSERT_TRUE(OpenWindows());
        // The twins stand side by side; the one whose Sample 1 is `chosen`.
        int number = 0;
        for (int sg = 0; sg < m_Doc->m_NumSgs; ++sg)
            if (m_Doc->SgText(sg, 0) + " " + m_Doc->SgText(sg, 1) == kChosen && m_Doc->SgValue(sg, 0) == chosen)
                number = sg + 1;
        ASSERT_GT(number, 0);
        Click(Xbar(), number);
        ASSERT_EQ(m_Doc->SgValue(m_App.m_HighlightedSubgroup - 1, 0), chosen);
        const QString info = Info()->m_Data;
        Activate(m_Windows[0]);
        ChooseMostRecent("60");
        Settle();
        RepaintAll();
        EXPECT_EQ(m_App.m_HighlightedSubgroup, number);
        EXPECT_EQ(m_Doc->SgValue(m_App.m_HighlightedSubgroup - 1, 0), chosen);
        EXPECT_EQ(Info()->m_Data, info);

        Control<QAbstractButton>(Info(), kViewEditId)->click();
        Settle();
        Form()->Toggle()->click();
        ASSERT_TRUE(Form()->IsToggleChecked());
        EXPECT_EQ(Form()->FieldEdit(2)->GetWindowText().toDouble(), chosen);
        Form()->FieldEdit(2)->SetWindowText("9.5");
        const QString several = "The Part File holds 2 Subgroups at this date and time (11/20/2026 08:45:00).\n\n";
        m_Prompts.Answer(IDOK);
        Press(kSave);
        m_Prompts.Answer({IDYES, IDOK});
        Press(kDelete);
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        EXPECT_EQ(m_Prompts.Texts(),
                  QStringList({several + "Nothing was saved, as the change would be written into each of them.",
                               "Are you sure you wish to delete this Subgroup?",
                               several + "Nothing was deleted, as each of them would be deleted."}));
        EXPECT_EQ(m_Prompts.Shown().value(0).caption, kCannotSave);
        EXPECT_EQ(m_Prompts.Shown().value(2).caption, kCannotDelete);
        EXPECT_EQ(Stored("[Time] = #08:45:00#"), twins);
        EXPECT_EQ(partfiles::RowCount(Path(), kKey), kStored + 1);
        // The form keeps the edit, on the subgroup chosen.
        EXPECT_TRUE(Form()->IsToggleChecked());
        EXPECT_EQ(Form()->FieldEdit(2)->GetWindowText(), "9.5");
        EXPECT_EQ(m_Doc->SgValue(Form()->m_CurrentSubgroup, 0), chosen);
        m_Prompts.Clear();
        CloseAll();
    }
}

// Subgroup 45 edited onto the date and time of another stored subgroup,
// in a file with the key and in one without it: nothing is written, the box
// says so, and the form keeps the edit for another date or time. The same
// moment typed otherwise is no other subgroup's.
TEST_P(StoredSubgroupTest, AnEditOntoAnotherSubgroupsDateAndTimeWritesNothing)
{
    const QString taken = "The Part File already holds a Subgroup at %1.\n\nNothing was saved. Please enter another "
                          "date or time for this Subgroup.";
    const struct {
        const char* name;
        bool keyed;
        QString date, time, box;
    } cases[] = {
        {"the next time, with the key", true, "", "08:50:00", taken.arg("11/20/2026 08:50:00")},
        {"the next time, without the key", false, "", "08:50:00", taken.arg("11/20/2026 08:50:00")},
        {"another day, without the key", false, "11/01/2026", "08:10:00", taken.arg("11/01/2026 08:10:00")},
        {"its own time written otherwise, without the key", false, "", "8:45:00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreSubgroups();
        if (!c.keyed)
            DropTheKey();
        ASSERT_TRUE(OpenWindows());
        EditChosen(45);
        if (!c.date.isEmpty())
            Form()->FieldEdit(0)->SetWindowText(c.date);
        Form()->FieldEdit(1)->SetWindowText(c.time);
        Form()->FieldEdit(2)->SetWindowText("9.5");
        const QStringList before = AllRows();
        if (!c.box.isEmpty())
            m_Prompts.Answer(IDOK);
        Press(kSave);
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(m_Prompts.Texts().isEmpty()) << m_Prompts.Texts().join('\n').toStdString();
            EXPECT_EQ(Stored("[Sample 1] = 9.5"), QStringList{kChosen + " 9.5 A"});
            EXPECT_FALSE(Form()->IsToggleChecked());
        } else {
            EXPECT_EQ(m_Prompts.Texts(), QStringList{c.box});
            EXPECT_EQ(m_Prompts.Shown().value(0).caption, kCannotSave);
            EXPECT_EQ(AllRows(), before);
            EXPECT_TRUE(Form()->IsToggleChecked());
            EXPECT_EQ(Form()->FieldEdit(1)->GetWindowText(), c.time);
            EXPECT_EQ(Form()->FieldEdit(2)->GetWindowText(), "9.5");
        }
        EXPECT_EQ(partfiles::RowCount(Path(), kKey), kStored);
        m_Prompts.Clear();
        CloseAll();
    }
}

// The engine refuses the edit of subgroup 45. While the box that offers to
// try again is up, a second entry window of the same document saves a new
// subgroup: that subgroup stays stored whatever becomes of the edit, and the
// edit is tried again against the row as it is then.
TEST_P(StoredSubgroupTest, ASaveDuringTheRetryBoxOfAFailedEditIsKept)
{
    StoreSubgroups();
    partfiles::RunRawSql(Path(), "CREATE TRIGGER refuse BEFORE UPDATE OF \"Shift\" ON \"" + kKey +
                                     "\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(OpenWindows());
    ASSERT_TRUE(OpenWindow(kNewEntry));
    auto* other = dynamic_cast<CSgrpView*>(m_Windows.last()->widget());
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, Form());
    EditChosen(45);
    Form()->FieldEdit(7)->SetWindowText("Z");
    other->NewSubgroup();
    ASSERT_TRUE(other->m_bNewSubgroup);
    const QStringList typed = {"11/21/2026", "09:00:00", "9.8", "10", "10.1", "10", "10", "C"};
    for (int i = 0; i < typed.size(); ++i)
        other->FieldEdit(i)->SetWindowText(typed[i]);

    const QString retry = "The first write attempt failed. \n\nThe error was: \n\n\tOne or more values are prohibited "
                          "by a rule of the table: refused.\n\nClick OK to try again ...";
    QList<platform::PromptRecord> shown;
    platform::SetPromptHandler([&](const platform::PromptRecord& record) {
        shown << record;
        if (shown.size() == 1)
            Control<QAbstractButton>(other->viewport(), kSave)->click();
        return int(platform::IDOK);
    });
    m_Modals.Press(IDOK); // the failed statement offered for copying
    Press(kSave);
    testing_support::FailUnscriptedPrompts();

    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0].text, retry);
    EXPECT_EQ(shown.last().caption, "Error Inserting the data on the second try.");
    EXPECT_EQ(shown.size(), 2) << shown.last().text.toStdString();
    EXPECT_EQ(Stored("[Date] = #11/21/2026#"), QStringList{"11/21/2026 09:00:00 9.8 C"});
    EXPECT_EQ(Stored("[Time] = #08:45:00# AND [Date] = #11/20/2026#"), QStringList{kChosen + " 9.9 A"});
    EXPECT_EQ(partfiles::RowCount(Path(), kKey), kStored + 1);
    EXPECT_TRUE(Form()->IsToggleChecked());
    EXPECT_EQ(Form()->FieldEdit(7)->GetWindowText(), "Z");
}

INSTANTIATE_TEST_SUITE_P(Windows, StoredSubgroupTest, ::testing::Values(WindowPair{"XbarAndEntryForm", kNewEntry}),
                         [](const ::testing::TestParamInfo<WindowPair>& info) { return info.param.name; });

} // namespace stored_subgroup_edit
