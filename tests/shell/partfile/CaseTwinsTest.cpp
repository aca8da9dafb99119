// Two Part files whose names differ only in letter case, the extension's
// too (part.mdb beside part.MDB): every command acts on the file named and
// leaves the other byte for byte; a name that matches both opens neither.
#include "tests/shell/partfile/PartFileCommandsFixture.h"

#include "tests/support/FileBytes.h"

namespace partfile_test {
namespace {

const QString kLowerKey = "Diameter ---- Turning";
const QString kUpperKey = "Surface Defects ---- Final Inspection";

class CaseTwins : public PartFileCommandsFixture {
protected:
    CaseTwins()
    {
        MakeTwin("part.mdb", "LOWER", kLowerKey, 6);
        MakeTwin("part.MDB", "UPPER", kUpperKey, 2);
    }

    void MakeTwin(const QString& name, const QString& partNumber, const QString& key, int subgroups)
    {
        const QString path = Path(name);
        partfiles::CreatePartFile(path, partNumber);
        partfiles::AddCharacteristic(path, partfiles::Characteristic(key));
        QStringList inserts;
        for (int i = 1; i <= subgroups; ++i)
            inserts << partfiles::SubgroupInsert(key, "10/25/2004", QString::asprintf("08:%02d:00", i),
                                                 {"9.9", "10", "10.1", "10", "10"}, "A");
        partfiles::RunSql(path, inserts);
    }

    // The documents of the windows, from the active one down: the Part file
    // each opened, its part number and subgroups.
    QStringList Opened() const
    {
        QStringList opened;
        for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive()) {
            const CQuorinDoc* doc = CInitFrame::DocumentOf(child);
            opened << doc->m_DbPath + " " + doc->m_PartNumber + " " + QString::number(doc->m_NumSgs);
        }
        return opened;
    }

    QByteArray Bytes(const QString& name) const { return testing_support::ReadBytes(Path(name)); }
};

// Open lists and opens the characteristic of the file named; the window,
// its title and the recent-file list name that file, and the recent list
// opens it again.
TEST_F(CaseTwins, OpenActsOnTheFileNamedAndTheRecentListKeepsIt)
{
    const QByteArray upper = Bytes("part.MDB");
    ChooseToOpen("part.mdb");
    ChooseCharacteristics(Path("part.mdb"), {kLowerKey}, {kLowerKey});
    ASSERT_TRUE(m_Frame.Commands().Trigger(57601));
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(Opened(), QStringList{Path("part.mdb") + " LOWER 6"});
    EXPECT_EQ(WindowTitles(), QStringList{"part.mdb," + kLowerKey});
    EXPECT_EQ(m_App.m_RecentFiles.Names(), QStringList{Path("part.mdb") + "," + kLowerKey});

    const QByteArray lower = Bytes("part.mdb");
    ChooseToOpen("part.MDB");
    // A name with ".MDB" is shown and kept without it, as ever; "part" names
    // part.MDB exactly.
    ChooseCharacteristics(Path("part"), {kUpperKey}, {kUpperKey});
    ASSERT_TRUE(m_Frame.Commands().Trigger(57601));
    EXPECT_EQ(Opened(), (QStringList{Path("part.MDB") + " UPPER 2", Path("part.mdb") + " LOWER 6"}));
    EXPECT_EQ(m_App.m_RecentFiles.Names(),
              (QStringList{Path("part") + "," + kUpperKey, Path("part.mdb") + "," + kLowerKey}));
    EXPECT_EQ(WindowTitles(), (QStringList{"part," + kUpperKey, "part.mdb," + kLowerKey}));

    CloseAllWindows();
    Settle();
    emit m_Frame.TopMenu("File")->aboutToShow();
    ASSERT_TRUE(m_Frame.Commands().Trigger(57617));
    EXPECT_EQ(Opened(), QStringList{Path("part.mdb") + " LOWER 6"});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(Bytes("part.MDB"), upper);
    CloseAllWindows();
    Settle();
    EXPECT_EQ(Bytes("part.mdb"), lower);
}

// A name that is neither file but matches both case-blind opens nothing:
// the box names both files.
TEST_F(CaseTwins, ANameMatchingBothOpensNeitherAndTheBoxNamesThem)
{
    for (const QString& typed : {QString("Part.Mdb"), QString("PART")}) {
        SCOPED_TRACE(typed.toStdString());
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        ChooseToOpen(typed);
        ASSERT_TRUE(m_Frame.Commands().Trigger(57601));
        EXPECT_EQ(m_Modals.Pending(), 0);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Several Part Files match");
        EXPECT_EQ(m_Prompts.Shown()[0].text,
                  "The name '" + Path(typed.endsWith(".Mdb") ? typed : typed + ".MDB")
                      + "' matches 2 Part Files that differ from it only in letter case:\n\n\t" + Path("part.MDB")
                      + "\n\t" + Path("part.mdb")
                      + "\n\nNone of them is taken for another: please choose the Part File by its exact name.");
        EXPECT_TRUE(m_Frame.MdiArea()->subWindowList().isEmpty());
    }
    // A stored name (a layout, the recent list, the command line) alike.
    m_Prompts.Clear();
    m_Prompts.Answer(IDOK);
    EXPECT_FALSE(m_App.OpenDocumentFile(Path("PART") + "," + kLowerKey));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Several Part Files match");
}

// Earlier builds stored "lager" for lager.mdb beside LAGER.MDB: the recent
// list, a layout line or /FILE= open lager.mdb for it, as they did. A name
// spelt as neither file opens nothing, and its recent entry stays.
TEST_F(CaseTwins, ANameEarlierBuildsStoredWithoutExtensionOpensTheirFile)
{
    MakeTwin("lager.mdb", "LOWER", kLowerKey, 6);
    MakeTwin("LAGER.MDB", "UPPER", kUpperKey, 2);
    ASSERT_TRUE(m_App.OpenDocumentFile(Path("lager") + "," + kLowerKey));
    ASSERT_TRUE(m_App.OpenDocumentFile(Path("LAGER") + "," + kUpperKey));
    EXPECT_EQ(Opened(), (QStringList{Path("LAGER.MDB") + " UPPER 2", Path("lager.mdb") + " LOWER 6"}));
    m_Frame.MdiArea()->closeAllSubWindows();
    Settle();

    const QString ambiguous = Path("Lager") + "," + kUpperKey;
    m_App.m_RecentFiles.Add(ambiguous);
    m_App.m_RecentFiles.Add(Path("lager") + "," + kLowerKey);
    emit m_Frame.TopMenu("File")->aboutToShow();
    ASSERT_TRUE(m_Frame.Commands().Trigger(57616));
    EXPECT_EQ(Opened(), QStringList{Path("lager.mdb") + " LOWER 6"});
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();

    m_Prompts.Answer(IDOK);
    emit m_Frame.TopMenu("File")->aboutToShow();
    const int at = int(m_App.m_RecentFiles.Names().indexOf(ambiguous));
    ASSERT_GE(at, 0);
    ASSERT_TRUE(m_Frame.Commands().Trigger(57616 + at));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Several Part Files match");
    EXPECT_TRUE(m_App.m_RecentFiles.Names().contains(ambiguous));
}

// Delete a Characteristic with the Part file: the characteristic and then
// the file named go; the twin stays byte for byte.
TEST_F(CaseTwins, DeleteACharacteristicAndItsPartFileTakesOnlyTheFileNamed)
{
    const QByteArray lower = Bytes("part.mdb");
    ChooseFile("part.MDB", "Which Part File contains the Characteristic you wish to delete?", "This Part");
    ChooseCharacteristics(Path("part"), {kUpperKey}, {kUpperKey});
    m_Prompts.Answer({IDYES, IDYES});
    ASSERT_TRUE(m_Frame.Commands().Trigger(32818));
    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(m_Prompts.Texts(),
              (QStringList{"You have chosen to delete Characteristic:\n\n" + kUpperKey
                               + "\n\nDo you wish to delete that Characteristic?",
                           "You have chosen to delete all of the Characteristics in the file:\n\n" + Path("part.MDB")
                               + " \n\nDo you wish to delete the Part File also?"}));
    EXPECT_FALSE(QFile::exists(Path("part.MDB")));
    EXPECT_EQ(Bytes("part.mdb"), lower);
    EXPECT_EQ(partfiles::Rows(Path("part.mdb"), "SELECT Count(*) FROM [" + kLowerKey + "]"), QList<QStringList>{{"6"}});
}

// Delete a Part File takes the file named, never its twin.
TEST_F(CaseTwins, DeleteAPartFileTakesOnlyTheFileNamed)
{
    const QByteArray upper = Bytes("part.MDB");
    ChooseFile("part.mdb", "Select the Part File to be PERMANENTLY deleted ...", "Delete");
    m_Prompts.Answer(IDYES);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32817));
    EXPECT_FALSE(QFile::exists(Path("part.mdb")));
    EXPECT_EQ(Bytes("part.MDB"), upper);
}

} // namespace
} // namespace partfile_test
