// Edit > Run an Update: the form's criterion and SET list become one UPDATE
// on the characteristic's subgroups; the document then shows them again.
#include "setup/update/SubgroupUpdate.h"

#include "platform/db/Recordset.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/SpineFixture.h"

#include <QLineEdit>

using namespace platform;
using namespace partfiles;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;

namespace {

const QString kKey = "Bore ---- Lathe";
const QString kTitle = "Fill in the Update fields and click OK";
const QString kErrorCaption = "Error Updating Subgroups";

// One stored subgroup: its date (month/day/year), first sample and shift.
struct Sg {
    QString date;
    QString sample;
    QString shift;
};

class SubgroupUpdate : public SpineFixture {
protected:
    void Store(const QList<Sg>& sgs, const QString& key = kKey)
    {
        m_Key = key;
        CreatePartFile(Path("P1.MDB"), "123");
        AddCharTable(Path("P1.MDB"), key, 2);
        QStringList rows;
        int minute = 0;
        for (const Sg& sg : sgs)
            rows << SubgroupInsert(key, sg.date, QString::asprintf("08:%02d:00", minute++), {sg.sample, "1"}, sg.shift);
        RunSql(Path("P1.MDB"), rows);
        m_Doc.m_CurrentChar = key;
        ASSERT_TRUE(m_Doc.OpenPartDatabase(Connect(Path("P1"))));
        SetFieldList(m_Doc, 2);
        const int count = m_Doc.m_SelMostRecent ? -m_Doc.m_MostRecentCount : 0;
        ASSERT_TRUE(m_Doc.Read_DataTable("SELECT * FROM [" + StoredTableName(key) + "] ORDER BY [Date] DESC,[Time] DESC ; ",
                                         count, 1));
    }

    // The form filled with the two texts and ended with `button`; the
    // question that follows a SET list is answered `answer`.
    void Run(const QString& criterion, const QString& setList, int button = kIdOk, int answer = IDYES)
    {
        if (button == kIdOk && !setList.trimmed().isEmpty())
            m_Prompts.Answer(answer);
        RunForm(criterion, setList, button);
    }

    // The form filled with the two texts and ended with `button`; the
    // questions that follow go to the prompt handler set.
    void RunForm(const QString& criterion, const QString& setList, int button = kIdOk)
    {
        ScriptedModals modals;
        modals.Then([&](QDialog& d) {
            Control<QLineEdit>(&d, 1038)->setText(criterion);
            Control<QLineEdit>(&d, 1040)->setText(setList);
            return PressAndResult(d, button);
        });
        RunSubgroupUpdate(&m_Doc);
        EXPECT_EQ(modals.Titles(), QStringList{kTitle});
    }

    // The first sample of each stored subgroup, in time order, read from the
    // Part file itself.
    QStringList StoredSamples()
    {
        db::Database file;
        file.Open(Path("P1.MDB").toStdString());
        db::Recordset rs(file);
        rs.Open("SELECT [Sample 1] FROM [" + StoredTableName(m_Key).toStdString() + "] ORDER BY [Date],[Time]");
        QStringList samples;
        for (; !rs.IsEOF(); rs.MoveNext())
            samples << QString::fromStdString(rs.GetText(0));
        return samples;
    }

    // The first sample of each subgroup the document holds, oldest first.
    QStringList LoadedSamples() const
    {
        QStringList samples;
        for (int i = 0; i < m_Doc.m_NumSgs; ++i)
            samples << QString::number(m_Doc.SgValue(i, 0));
        return samples;
    }

    ScopedManualClock m_Clock{LocalTime{2004, 3, 10, 9, 30, 0, 0}};
    // The gate of editing subgroups lets the update run.
    testing_support::FrameStandIn m_Frame;
    CQuorinDoc m_Doc;
    QString m_Key;
};

QString Question(int subgroups, const QString& key = kKey)
{
    return QString("This Update will change %1 subgroups of '%2'.\n\nDo you want to make this change?")
        .arg(subgroups)
        .arg(key);
}

const QList<Sg> kShifts = {
    {"01/05/2004", "10", "A"}, {"01/06/2004", "11", "B"}, {"01/07/2004", "12", "A"}, {"01/08/2004", "13", "B"}};

TEST_F(SubgroupUpdate, ChangesOnlyTheSelectedSubgroupsAndShowsThemAgain)
{
    Store(kShifts);
    Run("[Shift] = 'B'", "[Sample 1] = [Sample 1] * 4");
    EXPECT_EQ(StoredSamples(), (QStringList{"10", "44", "12", "52"}));
    EXPECT_EQ(LoadedSamples(), (QStringList{"10", "44", "12", "52"}));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    const PromptRecord& box = m_Prompts.Shown().first();
    EXPECT_EQ(box.text, Question(2));
    EXPECT_EQ(box.caption, "Please confirm...");
    EXPECT_EQ(box.Buttons(), unsigned(MB_YESNO));
    EXPECT_EQ(m_Frame.m_GateAsked, QList<int>{8});
}

// The update runs once and holds the file while the user decides: a
// subgroup that another station writes meanwhile waits for the lock (here it
// gives up at once), so Yes changes exactly the subgroups counted.
TEST_F(SubgroupUpdate, YesChangesExactlyTheSubgroupsCountedWhileAnotherStationWaits)
{
    Store(kShifts);
    const std::string reading = SubgroupInsert(kKey, "01/09/2004", "08:00:00", {"14", "1"}, "B").toStdString();
    int lockedOut = 0;
    SetPromptHandler([&](const PromptRecord& box) {
        EXPECT_EQ(box.text, Question(2));
        lockedOut = WriteWithoutWaiting(Path("P1.MDB"), reading);
        return int(IDYES);
    });
    RunForm("[Shift] = 'B'", "[Sample 1] = 0");
    EXPECT_EQ(lockedOut, db::JetError::kLockedByUser);
    RunSql(Path("P1.MDB"), {QString::fromStdString(reading)});
    EXPECT_EQ(StoredSamples(), (QStringList{"10", "0", "12", "0", "14"}));
    EXPECT_EQ(LoadedSamples(), (QStringList{"10", "0", "12", "0"}));
}

// The document's own save while the user decides (a gage's subgroup) cannot
// wait for the lock the update holds on this station: it is refused at once
// with a box that says why, and goes in once the question is answered.
TEST_F(SubgroupUpdate, TheDocumentsOwnSaveWhileTheUserDecidesIsRefusedAtOnceAndGoesInAfter)
{
    Store(kShifts);
    const QString reading = SubgroupInsert(kKey, "01/09/2004", "08:00:00", {"14", "1"}, "B");
    bool savedMeanwhile = true;
    QStringList refusals;
    SetPromptHandler([&](const PromptRecord& box) {
        if (box.text != Question(2)) {
            refusals << box.caption + "|" + box.text;
            return int(IDOK);
        }
        savedMeanwhile = m_Doc.ExecuteWriteSQL(reading);
        return int(IDYES);
    });
    RunForm("[Shift] = 'B'", "[Sample 1] = 0");
    EXPECT_FALSE(savedMeanwhile);
    ASSERT_EQ(refusals.size(), 1) << qPrintable(refusals.join("\n"));
    EXPECT_TRUE(refusals[0].contains("\n\n\tCould not update; currently locked by a command of this station that "
                                     "waits for your answer: '"))
        << qPrintable(refusals[0]);
    EXPECT_EQ(StoredSamples(), (QStringList{"10", "0", "12", "0"}));
    EXPECT_TRUE(m_Doc.ExecuteWriteSQL(reading));
    EXPECT_EQ(StoredSamples(), (QStringList{"10", "0", "12", "0", "14"}));
}

TEST_F(SubgroupUpdate, NoToTheQuestionChangesAndLoadsNothing)
{
    Store(kShifts);
    RunSql(Path("P1.MDB"), {"UPDATE [Bore ---- Lathe] SET [Sample 1] = 99 WHERE ([Shift] = 'A')"});
    Run("[Shift] = 'B'", "[Sample 1] = 0", kIdOk, IDNO);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{Question(2)});
    EXPECT_EQ(StoredSamples(), (QStringList{"99", "11", "99", "13"}));
    EXPECT_EQ(LoadedSamples(), (QStringList{"10", "11", "12", "13"}));
}

TEST_F(SubgroupUpdate, AnEmptyOrBlankCriterionChangesEverySubgroup)
{
    for (const QString& criterion : {QString(), QString("   ")}) {
        SCOPED_TRACE(criterion.toStdString());
        Store(kShifts);
        m_Prompts.Clear();
        Run(criterion, "[Sample 1] = 7");
        EXPECT_EQ(m_Prompts.Texts(), QStringList{Question(4)});
        EXPECT_EQ(StoredSamples(), (QStringList{"7", "7", "7", "7"}));
        EXPECT_EQ(LoadedSamples(), (QStringList{"7", "7", "7", "7"}));
        m_Doc.ClosePartDatabase();
        QFile::remove(Path("P1.MDB"));
    }
}

TEST_F(SubgroupUpdate, StatementNamesTheStoredTableAndWrapsTheCriterion)
{
    EXPECT_EQ(SubgroupUpdateStatement(kKey, "[Shift] = 'B'", "[Sample 1] = 4"),
              "UPDATE [Bore ---- Lathe] SET [Sample 1] = 4 WHERE ([Shift] = 'B')");
    EXPECT_EQ(SubgroupUpdateStatement(kKey, "", "[Sample 1] = 4"), "UPDATE [Bore ---- Lathe] SET [Sample 1] = 4");
    EXPECT_EQ(SubgroupUpdateStatement("Dia 1.5 ---- Grind.2", "", "[Shift] = 'C'"),
              QString("UPDATE [Dia 1") + QChar(kStoredDot) + "5 ---- Grind" + QChar(kStoredDot) + "2] SET [Shift] = 'C'");
}

TEST_F(SubgroupUpdate, ACharacteristicWithDotsInItsKeyIsUpdated)
{
    Store(kShifts, "Dia 1.5 ---- Grind.2");
    Run("[Shift] = 'A'", "[Sample 1] = 0");
    EXPECT_EQ(StoredSamples(), (QStringList{"0", "11", "0", "13"}));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{Question(2, "Dia 1.5 ---- Grind.2")});
}

// #1/02# is the second of January in every date order of the application:
// the completed literal is month/day/year.
TEST_F(SubgroupUpdate, ShortDatesGetTheCurrentYearInEveryDateOrder)
{
    const QList<Sg> days = {
        {"01/02/2003", "1", "A"}, {"01/02/2004", "2", "A"}, {"02/01/2004", "3", "A"}, {"03/31/2004", "4", "A"}};
    for (int dateStyle : {0, 1, 2}) {
        SCOPED_TRACE(dateStyle);
        m_App.m_DateStyle = dateStyle;
        Store(days);
        m_Prompts.Clear();
        Run("[DATE] = #1/02# OR [date] = #3/31#", "[Sample 1] = 9");
        EXPECT_EQ(StoredSamples(), (QStringList{"1", "9", "3", "9"}));
        EXPECT_EQ(m_Prompts.Texts(), QStringList{Question(2)});
        m_Doc.ClosePartDatabase();
        QFile::remove(Path("P1.MDB"));
    }
}

TEST_F(SubgroupUpdate, ShortDatesInTheSetListAreCompletedToo)
{
    Store(kShifts);
    Run("[Shift] = 'A'", "[DATE] = #3/31#");
    db::Database file;
    file.Open(Path("P1.MDB").toStdString());
    db::Recordset rs(file);
    rs.Open("SELECT [Sample 1] FROM [" + kKey.toStdString() + "] WHERE [Date] = #3/31/2004# ORDER BY [Sample 1]");
    QStringList moved;
    for (; !rs.IsEOF(); rs.MoveNext())
        moved << QString::fromStdString(rs.GetText(0));
    EXPECT_EQ(moved, (QStringList{"10", "12"}));
}

// The engine's description of the failure of `statement` on the Part file.
QString Refusal(const QString& path, const QString& statement)
{
    db::Database file;
    file.Open(path.toStdString());
    try {
        file.Execute(statement.toStdString());
    } catch (const db::DbException& e) {
        return QString::fromStdString(e.Description());
    }
    ADD_FAILURE() << "not refused: " << statement.toStdString();
    return {};
}

TEST_F(SubgroupUpdate, ARefusedStatementIsShownBeforeAnyQuestionAndChangesNothing)
{
    struct Refused {
        QString criterion;
        QString setList;
    };
    const Refused cases[] = {
        {"[Shift] = = 'B'", "[Sample 1] = 0"},
        {"[Shift] = 'B'", "[Sample 1] = = 0"},
        {"[Nothing Such] = 'B'", "[Sample 1] = 0"},
        // A second statement never runs, nor does the first.
        {"[Shift] = 'B'); DELETE * FROM [Bore ---- Lathe] WHERE (1 = 1", "[Sample 1] = 0"},
        {"[Shift] = 'B'", "[Sample 1] = 0; DROP TABLE [Bore ---- Lathe]"},
        // A SET list with a WHERE of its own beside the criterion.
        {"[Shift] = 'B'", "[Sample 1] = 0 WHERE [Shift] = 'A'"},
        // Arithmetic the engine refuses on one subgroup refuses the whole change.
        {"", "[Sample 1] = 10 / ([Sample 1] - 12)"},
        {"[Shift] = 'A'", "[Sample 1] = [Sample 1] * 1E308 * 1E10"},
        {"[Shift] > 1", "[Sample 1] = 0"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.criterion.toStdString() + " / " + c.setList.toStdString());
        Store(kShifts);
        const QString statement = SubgroupUpdateStatement(kKey, c.criterion, c.setList);
        const QString description = Refusal(Path("P1.MDB"), statement);
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        ScriptedModals modals;
        modals.Then([&](QDialog& d) {
            Control<QLineEdit>(&d, 1038)->setText(c.criterion);
            Control<QLineEdit>(&d, 1040)->setText(c.setList);
            return PressAndResult(d, kIdOk);
        });
        RunSubgroupUpdate(&m_Doc);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        const PromptRecord& box = m_Prompts.Shown().last();
        EXPECT_EQ(box.text, "An error occurred trying to Execute UPDATE using the following statement:\n\n\t'" + statement +
                                "'\n\nThe error was: \n\n\t'" + description + "'.\n");
        EXPECT_EQ(box.caption, kErrorCaption);
        EXPECT_EQ(box.Icon(), unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(StoredSamples(), (QStringList{"10", "11", "12", "13"}));
        EXPECT_EQ(LoadedSamples(), (QStringList{"10", "11", "12", "13"}));
        m_Doc.ClosePartDatabase();
        QFile::remove(Path("P1.MDB"));
    }
}

// A computed text that reads as no number goes into no sample: the engine's
// words, no question, and the file as it was.
TEST_F(SubgroupUpdate, AComputedTextForASampleIsRefusedAndChangesNothing)
{
    Store(kShifts);
    const QByteArray before = testing_support::ReadBytes(Path("P1.MDB"));
    const QString setList = "[Sample 2] = 'abc' & ''";
    m_Prompts.Answer(IDOK);
    ScriptedModals modals;
    modals.Then([&](QDialog& d) {
        Control<QLineEdit>(&d, 1040)->setText(setList);
        return PressAndResult(d, kIdOk);
    });
    RunSubgroupUpdate(&m_Doc);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "An error occurred trying to Execute UPDATE using the following statement:\n\n\t'" +
                  SubgroupUpdateStatement(kKey, "", setList) + "'\n\nThe error was: \n\n\t'Data type conversion error.'.\n");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kErrorCaption);
    EXPECT_EQ(testing_support::ReadBytes(Path("P1.MDB")), before);
    EXPECT_EQ(LoadedSamples(), (QStringList{"10", "11", "12", "13"}));
}

// The question names the subgroups the statement changes, whatever part of
// the form selects them.
TEST_F(SubgroupUpdate, TheQuestionCountsTheSubgroupsTheStatementChanges)
{
    struct Counted {
        QString criterion;
        QString setList;
        int changed;
        QStringList stored;
    };
    const Counted cases[] = {
        {"", "[Sample 2] = 9, [Sample 1] = 9 WHERE [Shift] = 'B'", 2, {"10", "9", "12", "9"}},
        {"", "[Sample 1] = 9 WHERE [Shift] = 'C'", 0, {"10", "11", "12", "13"}},
        {"[Sample 1] > 10 AND [Shift] = 'A'", "[Sample 1] = [Sample 1] / 4", 1, {"10", "11", "3", "13"}},
    };
    for (const Counted& c : cases) {
        SCOPED_TRACE(c.setList.toStdString());
        Store(kShifts);
        m_Prompts.Clear();
        Run(c.criterion, c.setList);
        EXPECT_EQ(m_Prompts.Texts(), QStringList{Question(c.changed)});
        EXPECT_EQ(StoredSamples(), c.stored);
        EXPECT_EQ(LoadedSamples(), c.stored);
        m_Doc.ClosePartDatabase();
        QFile::remove(Path("P1.MDB"));
    }
}

TEST_F(SubgroupUpdate, CancelOrAnEmptySetListChangesAndLoadsNothing)
{
    struct Ending {
        QString setList;
        int button;
    };
    for (const Ending& e : {Ending{"[Sample 1] = 0", kIdCancel}, Ending{"", kIdOk}, Ending{"   ", kIdOk}}) {
        SCOPED_TRACE(e.setList.toStdString());
        Store(kShifts);
        // A change behind the document's back shows whether it loaded again.
        RunSql(Path("P1.MDB"), {"UPDATE [Bore ---- Lathe] SET [Sample 1] = 99 WHERE ([Shift] = 'A')"});
        Run("[Shift] = 'B'", e.setList, e.button);
        EXPECT_EQ(StoredSamples(), (QStringList{"99", "11", "99", "13"}));
        EXPECT_EQ(LoadedSamples(), (QStringList{"10", "11", "12", "13"}));
        EXPECT_TRUE(m_Prompts.Shown().isEmpty());
        m_Doc.ClosePartDatabase();
        QFile::remove(Path("P1.MDB"));
    }
}

TEST_F(SubgroupUpdate, AChartOfTheMostRecentSubgroupsKeepsItsCount)
{
    QList<Sg> sgs;
    for (int day = 1; day <= 30; ++day)
        sgs << Sg{QString::asprintf("01/%02d/2004", day), QString::number(day), "A"};
    m_Doc.m_SelMostRecent = true;
    m_Doc.m_MostRecentCount = 25;
    Store(sgs);
    ASSERT_EQ(m_Doc.m_NumSgs, 25);
    Run("", "[Sample 1] = [Sample 1] + 100");
    EXPECT_EQ(m_Doc.m_NumSgs, 25);
    EXPECT_EQ(LoadedSamples().first(), "106");
    EXPECT_EQ(LoadedSamples().last(), "130");
    EXPECT_EQ(StoredSamples().first(), "101");
}

TEST_F(SubgroupUpdate, WithoutADocumentTheFormChangesNothing)
{
    Store(kShifts);
    ScriptedModals modals;
    modals.Then([](QDialog& d) {
        Control<QLineEdit>(&d, 1040)->setText("[Sample 1] = 0");
        return PressAndResult(d, kIdOk);
    });
    RunSubgroupUpdate(nullptr);
    EXPECT_EQ(StoredSamples(), (QStringList{"10", "11", "12", "13"}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

} // namespace
