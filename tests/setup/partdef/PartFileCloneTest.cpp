// "Clone from existing Part Number...": the new Part file a copy of the
// chosen one with the typed identification and only the subgroups kept for
// good; every failure leaves no copy and the dialog open.
#include "document/AppState.h"
#include "platform/dialogs/PartFileDialog.h"
#include "setup/partdef/PartDefinitionDlg.h"
#include "tests/setup/userfields/UserFieldsFixture.h"
#include "tests/support/PartFiles.h"

#include <QAbstractButton>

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

    QString m_Source, m_Target;
};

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

// A file that is no Part file is copied, cannot be read, and the copy goes:
// the document layer's message stands and the dialog stays open for OK.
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
    ASSERT_GE(m_Prompts.Shown().size(), 2);
    EXPECT_NE(m_Prompts.Texts().join("|"), "") << "the reason is shown";
    for (const auto& box : m_Prompts.Shown())
        EXPECT_NE(box.text, "Your New Part File has been Cloned.");
}

} // namespace
