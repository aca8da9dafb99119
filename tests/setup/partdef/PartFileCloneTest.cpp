// "Clone from existing Part Number...": the new Part file a copy of the
// chosen one with the typed identification and only the subgroups kept for
// good; every failure leaves no copy and the dialog open.
#include "document/AppState.h"
#include "platform/dialogs/PartFileDialog.h"
#include "setup/partdef/PartDefinitionDlg.h"
#include "setup/partdef/PartFileClone.h"
#include "tests/setup/userfields/UserFieldsFixture.h"
#include "tests/support/PartFiles.h"
#include "tests/support/WritingStation.h"

#include <QAbstractButton>
#include <QDir>
#include <QRegularExpression>

#include <csignal>

using namespace platform;
using namespace setup_test;
using testing_support::PressAndResult;
using Dlg = CPartDefinitionDlg;

namespace {

const QString kDiameter = "Diameter ---- Turning";
const QString kDefects = "Surface Defects ---- Final Inspection";

class PartFileClone : public UserFieldsFixture {
protected:
    PartFileClone()
    {
        m_Source = m_Dir.filePath("SAMPLE.MDB");
        EXPECT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/SAMPLE.MDB", m_Source));
        QFile::setPermissions(m_Source, QFile::ReadOwner | QFile::WriteOwner);
        m_Target = m_Dir.filePath("GEAR2.MDB");
        SharedState().m_NewPartFilePath = m_Target;
    }

    // The part definition dialog with `typed` in its five edits (part
    // number, description, customer name, customer code, revision); Clone
    // pressed, the file dialog given `source`; then `afterwards` on the
    // dialog. The dialog's result.
    int CloneWith(const QStringList& typed, const QString& source,
                  std::function<int(CPartDefinitionDlg&)> afterwards = {})
    {
        CPartDefinitionDlg dlg;
        m_Modals.Then([&](QDialog&) {
            const int ids[] = {Dlg::kPartNumberId, Dlg::kPartDescriptionId, Dlg::kCustomerNameId,
                               Dlg::kCustomerCodeId, Dlg::kRevisionId};
            for (int i = 0; i < 5; ++i)
                Type(dlg, ids[i], typed.value(i));
            m_Modals.Then([source](QDialog& files) {
                EXPECT_EQ(files.windowTitle(), "Select the Part File that you wish to Clone ...");
                EXPECT_EQ(Control<QAbstractButton>(&files, kIdOk)->text(), "Clone");
                Control<QLineEdit>(&files, CPartFileDialog::kFileNameId)->setText(source);
                return PressAndResult(files, kIdOk);
            });
            EXPECT_TRUE(Enabled(dlg, Dlg::kCloneId));
            const int result = PressAndResult(dlg, Dlg::kCloneId);
            if (result != 0)
                return result;
            return afterwards ? afterwards(dlg) : PressAndResult(dlg, kIdCancel);
        });
        return dlg.DoModal();
    }

    static QStringList PartRow(const QString& path)
    {
        db::Database file;
        file.Open(path.toStdString());
        db::Recordset rs(file);
        rs.Open("SELECT [Part Number], [Description], [Customer Name], [Customer Code], [Revision] FROM "
                "[_QDZ1_Part Description]");
        QStringList row;
        for (int i = 0; i < 5; ++i)
            row << QString::fromStdString(rs.GetText(i)).trimmed();
        rs.MoveNext();
        EXPECT_TRUE(rs.IsEOF()) << "one row";
        return row;
    }

    static QStringList Marks(const QString& path, const QString& key)
    {
        db::Database file;
        file.Open(path.toStdString());
        db::Recordset rs(file);
        rs.Open(("SELECT [Invalidated] FROM [" + key + "] ORDER BY [Date], [Time]").toStdString());
        QStringList marks;
        for (; !rs.IsEOF(); rs.MoveNext())
            marks << (rs.IsNull(0) ? QStringLiteral("null") : QString::fromStdString(rs.GetText(0)));
        return marks;
    }

    // The files of the folder, as a listing shows them.
    QStringList Files() const { return QDir(m_Dir.path()).entryList(QDir::Files, QDir::Name); }
    // The Part files of the folder, as the Part-file dialogs and the
    // directory reports list them.
    QStringList PartFiles() const { return QDir(m_Dir.path()).entryList({"*.mdb"}, QDir::Files, QDir::Name); }

    QString CopyFailedText(const QString& words) const
    {
        return "The error '" + words + "' occurred while copying the file:\n\n'" + m_Source + "'\n\nto:\n\n'" +
               m_Target + "'\n\nThe part file has not been created.";
    }

    QString m_Source, m_Target;
};

const partdef::PartIdentity kGear2{"GEAR2", "Gear", "", "", ""};

// Killed after the copy or after its changes are committed, the clone
// leaves no Part file under the new name and none that a list shows.
TEST_F(PartFileClone, AKilledCloneLeavesNothingUnderTheNewName)
{
    for (partdef::CloneStep step : {partdef::CloneStep::Copied, partdef::CloneStep::Committed}) {
        SCOPED_TRACE(int(step));
        EXPECT_EXIT(
            {
                partdef::SetCloneStepHook([step](partdef::CloneStep reached) {
                    if (reached == step)
                        std::raise(SIGKILL);
                });
                partdef::ClonePartFile(m_Source, m_Target, kGear2);
                _exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        EXPECT_FALSE(QFile::exists(m_Target));
        EXPECT_EQ(PartFiles(), QStringList{"SAMPLE.MDB"});
        // Each clone first removes what a killed one left.
        EXPECT_EQ(Files().filter(QRegularExpression("^Cloning \\S{6}\\.QDZ$")).size(), 1)
            << Files().join("|").toStdString();
    }
    // A clone that runs to its end has the name, and nothing else is left.
    m_Prompts.Clear();
    ASSERT_TRUE(partdef::ClonePartFile(m_Source, m_Target, kGear2));
    EXPECT_EQ(PartRow(m_Target)[0], "GEAR2");
    EXPECT_EQ(Files(), (QStringList{"GEAR2.MDB", "GLOBAL$$.QDZ", "SAMPLE.MDB"}));
}

// Another station saving into the source: a writer that keeps its changes
// in memory leaves the committed file to copy, and the clone holds that
// state; one that has spilled them into the file keeps it locked past the
// wait, and the clone says so and leaves nothing.
TEST_F(PartFileClone, ACloneDuringAnotherStationsOpenWriteIsTheCommittedStateOrNothing)
{
    db::Database::SetDefaultBusyTimeout(300);
    {
        testing_support::WritingStation writer(m_Source.toStdString(), 2000, testing_support::LargeBatch(), 50);
        ASSERT_TRUE(writer.Ready());
        EXPECT_TRUE(partdef::ClonePartFile(m_Source, m_Target, kGear2));
    }
    EXPECT_TRUE(m_Prompts.Texts().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(testing_support::IntegrityCheck(m_Target.toStdString()), "ok");
    EXPECT_EQ(PartRow(m_Target)[0], "GEAR2");
    CQuorinDoc copy;
    copy.m_PartFilePath = m_Target.chopped(4);
    ASSERT_TRUE(copy.ListCharTables());
    EXPECT_EQ(copy.m_CharTableNames.mid(0, copy.m_NumCharTables), (QStringList{kDiameter, kDefects}));
    ASSERT_TRUE(QFile::remove(m_Target));

    m_Prompts.Answer(IDOK);
    {
        testing_support::WritingStation writer(m_Source.toStdString(), 10, testing_support::LargeBatch(), 20000);
        ASSERT_TRUE(writer.Ready());
        EXPECT_FALSE(partdef::ClonePartFile(m_Source, m_Target, kGear2));
    }
    db::Database::SetDefaultBusyTimeout(10000);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, CopyFailedText("Locking Violation"));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error creating a Part File");
    EXPECT_EQ(PartFiles(), QStringList{"SAMPLE.MDB"});
    EXPECT_TRUE(Files().filter("Cloning").isEmpty()) << Files().join("|").toStdString();
}

// Under a file-size limit of 40 KB (a site's ulimit) for the 64 KB source the
// copy runs out of room: the program goes on, the box names a full disk and
// no file is left.
TEST_F(PartFileClone, ACloneOntoAFullDiskSaysSoAndLeavesNoFile)
{
    const QString shown = m_Dir.filePath("shown.txt");
    EXPECT_EXIT(
        {
            testing_support::LimitFileSize(40960);
            m_Prompts.Answer(IDOK);
            const bool made = partdef::ClonePartFile(m_Source, m_Target, kGear2);
            QFile out(shown);
            _exit(!made && out.open(QIODevice::WriteOnly) && out.write(m_Prompts.Texts().join("|").toUtf8()) >= 0 && out.flush()
                      ? 0
                      : 1);
        },
        ::testing::ExitedWithCode(0), "");
    QFile out(shown);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()), CopyFailedText("Disk Full"));
    EXPECT_EQ(Files(), (QStringList{"GLOBAL$$.QDZ", "SAMPLE.MDB", "shown.txt"}));
}

TEST_F(PartFileClone, TheCopyHoldsTheTypedIdentificationAndOnlyTheSubgroupsKeptForGood)
{
    partfiles::RunSql(m_Source, {"UPDATE [" + kDiameter + "] SET [Invalidated] = 'Z' WHERE [Time] = #08:00:00#",
                                 "UPDATE [" + kDiameter + "] SET [Invalidated] = 'Y' WHERE [Time] = #14:00:00#",
                                 "UPDATE [" + kDiameter + "] SET [Invalidated] = Null WHERE [Date] = #11/2/2026#"});
    const int kept = partfiles::RowCount(m_Source, kDiameter) / 2 - 1;
    m_Prompts.Answer({IDOK, IDOK});
    EXPECT_EQ(CloneWith({"O'Brien 2", "Gear blank", "", "", "C"}, m_Source), IDCANCEL) << "the clone ends the dialog";

    ASSERT_EQ(m_Prompts.Shown().size(), 2) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Cloning ...");
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "You have chosen to clone a new Part File:\n " + m_Target.chopped(4) +
                  " \n\n from the existing Part File:\n " + m_Source.chopped(4) +
                  ". \n\nThis will create a new Part File exactly like the\nexisting one except there will be no "
                  "subgroups in it.");
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Your New Part File has been Cloned.");

    const QStringList source = PartRow(m_Source);
    EXPECT_EQ(PartRow(m_Target), (QStringList{"O'Brien 2", "Gear blank", source[2], source[3], "C"}));
    EXPECT_EQ(Marks(m_Target, kDiameter), QStringList(kept, "Z"));
    EXPECT_EQ(partfiles::RowCount(m_Target, kDefects), 0);
    EXPECT_EQ(partfiles::RowCount(m_Source, kDiameter), 60) << "the source keeps its subgroups";
    CQuorinDoc copy;
    copy.m_PartFilePath = m_Target.chopped(4);
    ASSERT_TRUE(copy.ListCharTables());
    EXPECT_EQ(copy.m_CharTableNames.mid(0, copy.m_NumCharTables), (QStringList{kDiameter, kDefects}));
}

TEST_F(PartFileClone, CancelAtTheQuestionCopiesNothing)
{
    m_Prompts.Answer(IDCANCEL);
    EXPECT_EQ(CloneWith({"GEAR2", "Gear"}, m_Source), IDCANCEL);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_FALSE(QFile::exists(m_Target));
}

TEST_F(PartFileClone, AMissingSourceIsNamedAndTheDialogStays)
{
    const QString missing = m_Dir.filePath("NOSUCH.MDB");
    m_Prompts.Answer(IDOK);
    bool stayed = false;
    CloneWith({"GEAR2", "Gear"}, missing, [&stayed](CPartDefinitionDlg& d) {
        stayed = true;
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Sorry, unable to find the Part File '" + missing +
                                             "'.\n\nPlease choose a different part.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");
    EXPECT_FALSE(QFile::exists(m_Target));
}

// A file that is no Part file cannot be copied as one: the engine's words
// are shown and the dialog stays open.
TEST_F(PartFileClone, ACopyThatCannotBeReadIsRemovedAndTheDialogStays)
{
    const QString notAPart = m_Dir.filePath("NOTES.MDB");
    QFile file(notAPart);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database at all, just some notes\n");
    file.close();
    m_Prompts.Answer({IDOK, IDOK});
    bool afterwards = false;
    CloneWith({"GEAR2", "Gear"}, notAPart, [&afterwards](CPartDefinitionDlg& d) {
        afterwards = true;
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_TRUE(afterwards) << "the dialog stays open";
    EXPECT_FALSE(QFile::exists(m_Target));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[1].text, "The error 'Unrecognized database format '" + notAPart +
                                             "'.' occurred while copying the file:\n\n'" + notAPart +
                                             "'\n\nto:\n\n'" + m_Target + "'\n\nThe part file has not been created.");
    EXPECT_EQ(Files(), (QStringList{"GLOBAL$$.QDZ", "NOTES.MDB", "SAMPLE.MDB"}));
}

} // namespace
