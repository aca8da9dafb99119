// The conversion dialog as the user meets it behind "Convert All Files ...":
// its lines and buttons before and after Start, a failed copy of the master,
// and Cancel pressed while the run goes on.
#include "reports/dosconvert/DosAnimation.h"
#include "reports/dosconvert/DosConvertDlg.h"
#include "reports/dosconvert/DosConvertTreeDlg.h"
#include "platform/db/Database.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/reports/dosfiles/DosFixtures.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/QueuedKeys.h"
#include "tests/support/ScopedAppState.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace platform;
using dostest::DosHeaderBytes;
using ConvertDlg = CDosConvertDlg;

namespace {

// Builds the smallest header these tests need, for one part number and one characteristic. `count`
// is the subgroup count the header declares. The default "0" lets a test write a header with no
// data file beside it, while a test that passes "12" also writes a data file of twelve records to
// match.
std::string PlainHeader(const std::string& part, const std::string& name, const std::string& count = "0")
{
    return DosHeaderBytes({{kDosPartNumber, part},
                           {kDosCharacteristic, name},
                           {kDosDataKind, "S5,"},
                           {kDosUpperSpec, "10.5"},
                           {kDosLowerSpec, "9.5"},
                           {kDosSubgroupCount, count}});
}

// Twelve subgroups of one day, an hour apart.
std::string TwelveSubgroups()
{
    std::string data;
    // The hours run from 6 to 17, so the twelve records stay within one day and no two share a
    // time. The report in the first test relies on this when it expects 0 moved to a free time.
    for (int i = 0; i < 12; ++i)
        data += dostest::DosRecordBytes({{0, "3/7"}, {8, std::to_string(6 + i)}, {97, "  10.0  10.1  10.2   9.9  10.0"}});
    return data;
}

// Gives each test its own work folder with the master files, its own DOS folder and an output
// folder, and scripts the prompts and modal dialogs. A test writes its DOS files, queues its
// answers in the order the prompts will come, and then calls ConvertAll, which returns once both
// dialogs have closed.
class DosConvertDlgTest : public ::testing::Test {
protected:
    DosConvertDlgTest()
    {
        m_State.m_WorkingFolder = m_Work.path();
        // The masters are copied rather than used in place, so a test can delete one without
        // touching the defaults. EXPECT_TRUE is used because the ASSERT macros return from the
        // function, which a constructor does not allow.
        for (const char* file : {"MR$$97.QDZ", "MR$$2000.QDZ"})
            EXPECT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/" + QString(file), m_Work.filePath(file)));
        m_Frame.m_Folder = m_Work.filePath("converted");
        EXPECT_TRUE(QDir().mkpath(m_Frame.m_Folder));
    }

    // Runs the tree dialog on the DOS folder and presses "Convert All Files
    // ..."; `look` handles the conversion dialog.
    void ConvertAll(std::function<int(ConvertDlg&)> look)
    {
        CDosConvertTreeDlg tree;
        tree.m_Folder = QString::fromStdString(m_Dos.Path());
        // Handlers are queued in the order the dialogs open: first the tree, then the conversion
        // dialog that its button brings up. The second handler therefore runs inside the
        // PressButton call of the first. Both capture locals by reference, which holds because
        // DoModal returns before this function ends.
        m_Modals.Then([&](QDialog&) {
            EXPECT_TRUE(PressButton(&tree, CDosConvertTreeDlg::kConvertAllId));
            // PressButton comes back only after the conversion dialog has closed, so the tree must
            // be usable again here; the second handler checks that it was disabled in the
            // meantime.
            EXPECT_TRUE(tree.isEnabled());
            return testing_support::PressAndResult(tree, kIdCancel);
        });
        m_Modals.Then([&](QDialog& dialog) {
            EXPECT_FALSE(tree.isEnabled());
            // The cast is unchecked, so the second modal has to be the conversion dialog. What
            // `look` returns becomes the result of that dialog, which is why each test ends its
            // lambda with PressAndResult.
            return look(static_cast<ConvertDlg&>(dialog));
        });
        tree.DoModal();
    }

    static QString Line(const ConvertDlg& dlg, int id) { return Control<QLabel>(&dlg, id)->text(); }
    static int Bar(const ConvertDlg& dlg, int id) { return Control<QProgressBar>(&dlg, id)->value(); }
    static QPushButton* Button(const ConvertDlg& dlg, int id) { return Control<QPushButton>(&dlg, id); }

    QString Part(const QString& name) const { return m_Frame.m_Folder + "/" + name; }

    // Members are destroyed in reverse order, so the work folder declared first outlives the state
    // and frame members that are given paths inside it.
    QTemporaryDir m_Work;
    dostest::DosFolder m_Dos;
    testing_support::ScopedAppState m_State;
    testing_support::FrameStandIn m_Frame;
    testing_support::ScriptedPrompts m_Prompts;
    testing_support::ScriptedModals m_Modals;
};

TEST_F(DosConvertDlgTest, StartConvertsAndLeavesOnlyClose)
{
    m_Dos.Write("HEADR1", PlainHeader("PN-1", "Dia", "12"));
    m_Dos.Write("HEADR2", PlainHeader("PN-2", "Len", "12"));
    m_Dos.Write("DATA1", TwelveSubgroups());
    m_Dos.Write("DATA2", TwelveSubgroups());
    // Only one prompt is expected in a clean run, the closing report.
    m_Prompts.Answer({IDOK});
    const QString current = QDir::currentPath();
    ConvertAll([&](ConvertDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "DOS to Windows Data File Conversion");
        EXPECT_EQ(Line(dlg, ConvertDlg::kPartLineId), "Part Number progress ...");
        EXPECT_EQ(Line(dlg, ConvertDlg::kCharacteristicLineId), "Characteristic progress ...");
        // Before Start the line shows the sum over both headers, 12 + 12 = 24. During the run it
        // counts within one DOS file instead, so it ends at 12 of 12 for file 2.
        EXPECT_EQ(Line(dlg, ConvertDlg::kSubgroupLineId), "Total SG's to convert: 24");
        EXPECT_TRUE(Button(dlg, ConvertDlg::kStartId)->isDefault());
        EXPECT_FALSE(Button(dlg, kIdOk)->isEnabled());
        EXPECT_EQ(dlg.m_Animate->Frame(), 0);

        EXPECT_TRUE(PressButton(&dlg, ConvertDlg::kStartId));
        EXPECT_EQ(Line(dlg, ConvertDlg::kPartLineId), "Converting Part Number 2 of 2 ... Done!");
        EXPECT_EQ(Line(dlg, ConvertDlg::kCharacteristicLineId), "Converting Characteristic: Len ... Done!");
        EXPECT_EQ(Line(dlg, ConvertDlg::kSubgroupLineId), "Now copying subgroup 12 of 12. (DOS File # 2)");
        // All three bars run to 1000, not 100, so a finished run leaves each of them at 1000.
        EXPECT_EQ(Bar(dlg, ConvertDlg::kSubgroupBarId), 1000);
        EXPECT_EQ(Bar(dlg, ConvertDlg::kPartBarId), 1000);
        EXPECT_EQ(Bar(dlg, ConvertDlg::kCharacteristicBarId), 1000);
        EXPECT_EQ(dlg.m_Animate->Frame(), 1);
        EXPECT_FALSE(dlg.m_Animate->IsPlaying());
        EXPECT_FALSE(Button(dlg, ConvertDlg::kStartId)->isEnabled());
        EXPECT_FALSE(Button(dlg, kIdCancel)->isEnabled());
        EXPECT_TRUE(Button(dlg, kIdOk)->isDefault());
        dlg.reject(); // Escape: only Close leaves after a run
        EXPECT_EQ(dlg.result(), 0);
        return testing_support::PressAndResult(dlg, kIdOk);
    });
    EXPECT_TRUE(QFile::exists(Part("PN-1.MDB")));
    EXPECT_TRUE(QFile::exists(Part("PN-2.MDB")));
    // The files were made in another folder; the current one is as it was.
    EXPECT_NE(current, m_Frame.m_Folder);
    EXPECT_EQ(QDir::currentPath(), current);
    // The output folder is asked for once per run, not once for each of the two Part files.
    EXPECT_EQ(m_Frame.m_FolderPrompts.size(), 1);
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList{"Subgroups converted:\n\n"
                          "PN-1.MDB, Dia ---- process: 12 of 12 converted, 0 invalidated for unreadable values, 0 "
                          "moved to a free time, 0 not placed\n"
                          "PN-2.MDB, Len ---- process: 12 of 12 converted, 0 invalidated for unreadable values, 0 "
                          "moved to a free time, 0 not placed"});
}

TEST_F(DosConvertDlgTest, AFailedCopyAsksWhetherToGoOn)
{
    m_Dos.Write("HEADR1", PlainHeader("PN-1", "Dia"));
    m_Dos.Write("HEADR2", PlainHeader("PN-2", "Len"));
    m_Dos.Write("HEADR3", PlainHeader("PN-3", "Bore"));
    // This has to follow the fixture's constructor, which put the master there. With it gone every
    // Part file copy fails, although the other master is still in the folder.
    ASSERT_TRUE(QFile::remove(m_Work.filePath("MR$$97.QDZ")));
    // Yes goes on from PN-1 to PN-2, No stops after PN-2 fails as well, and OK closes the report.
    m_Prompts.Answer({IDYES, IDNO, IDOK});
    ConvertAll([&](ConvertDlg& dlg) {
        EXPECT_TRUE(PressButton(&dlg, ConvertDlg::kStartId));
        EXPECT_FALSE(dlg.m_Animate->IsPlaying());
        // Frame 1 is where the run that converted everything ends, so it must not show when
        // nothing was converted.
        EXPECT_NE(dlg.m_Animate->Frame(), 1);
        EXPECT_TRUE(Button(dlg, kIdOk)->isEnabled());
        return testing_support::PressAndResult(dlg, kIdOk);
    });
    const QString master = m_Work.filePath("MR$$97.QDZ");
    // This is an ASSERT because the lines below index the prompts up to 2.
    ASSERT_EQ(m_Prompts.Shown().size(), 3);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "The error 'File not found' occurred while copying the file:\n\n'" + master + "'\n\nto:\n\n'" +
                  Part("PN-1.MDB") + "'\n\nThe part file (and its characteristics) will not be copied.\n\n"
                                     "Continue processing additional Part Files?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error creating a Part File");
    EXPECT_TRUE(m_Prompts.Shown()[1].text.contains(Part("PN-2.MDB")));
    // PN-2 is listed as failed even though the answer to its prompt was No, because its copy was
    // tried. PN-3 was never tried, so it appears among the stopped ones as not made, with its
    // characteristic.
    EXPECT_EQ(m_Prompts.Shown()[2].text, "These were not converted:\n\n" + Part("PN-1.MDB") +
                                             ": the master Part file could not be copied\n" + Part("PN-2.MDB") +
                                             ": the master Part file could not be copied\n\n"
                                             "The conversion was stopped before these:\n\n" +
                                             Part("PN-3.MDB") + " (not made): Bore");
    // A failed copy must not leave an empty or partial Part file behind.
    EXPECT_TRUE(QDir(m_Frame.m_Folder).isEmpty());
}

// A click on Cancel that reaches the window system as the first
// characteristic is done is taken during the run: the question comes, and
// Yes stops the conversion before the second Part file.
TEST_F(DosConvertDlgTest, AClickOnCancelDuringTheRunIsTaken)
{
    m_Dos.Write("HEADR1", PlainHeader("PN-1", "A"));
    m_Dos.Write("HEADR2", PlainHeader("PN-1", "B"));
    m_Dos.Write("HEADR3", PlainHeader("PN-2", "C"));
    // Yes answers the question about quitting; the two OKs close the warning and the report that
    // follow a stopped run.
    m_Prompts.Answer({IDYES, IDOK, IDOK});
    ConvertAll([&](ConvertDlg& dlg) {
        QObject::connect(Control<QProgressBar>(&dlg, ConvertDlg::kCharacteristicBarId), &QProgressBar::valueChanged,
                         [&](int value) {
                             // The characteristic bar counts within one Part file. PN-1 has two
                             // characteristics, so finishing A gives 1 of 2, or 500 of 1000.
                             if (value == 500)
                                 testing_support::QueueClick(Button(dlg, kIdCancel));
                         });
        EXPECT_TRUE(PressButton(&dlg, ConvertDlg::kStartId));
        return testing_support::PressAndResult(dlg, kIdOk);
    });
    ASSERT_FALSE(m_Prompts.Shown().empty());
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Quit converting DOS files now?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Cancel was hit!");
    EXPECT_EQ(QDir(m_Frame.m_Folder).entryList(QDir::Files), QStringList{"PN-1.MDB"});
}

// Three characteristics share PN-1 here, so the stop falls inside a Part file that has already
// been made, and what was finished in it must survive.
TEST_F(DosConvertDlgTest, CancelDuringTheSecondOfThreeCharacteristicsKeepsTheFirstTwo)
{
    m_Dos.Write("HEADR1", PlainHeader("PN-1", "A"));
    m_Dos.Write("HEADR2", PlainHeader("PN-1", "B"));
    m_Dos.Write("HEADR3", PlainHeader("PN-1", "C"));
    m_Dos.Write("HEADR4", PlainHeader("PN-2", "D"));
    m_Prompts.Answer({IDNO, IDYES, IDOK, IDOK});
    ConvertAll([&](ConvertDlg& dlg) {
        // The user presses Cancel as A is done and says No, then again as B
        // is done and says Yes.
        QObject::connect(Control<QProgressBar>(&dlg, ConvertDlg::kCharacteristicBarId), &QProgressBar::valueChanged,
                         [&](int value) {
                             // With three characteristics the bar stands at 1000 / 3 = 333 after A
                             // and 2000 / 3 = 666 after B, both rounded down. The queued
                             // connection delays the click until the run next handles events; a
                             // direct call would open the question from inside the bar's own
                             // signal.
                             if (value == 333 || value == 666)
                                 QMetaObject::invokeMethod(Button(dlg, kIdCancel), &QPushButton::click,
                                                           Qt::QueuedConnection);
                         });
        EXPECT_TRUE(PressButton(&dlg, ConvertDlg::kStartId));
        EXPECT_EQ(dlg.m_Animate->Frame(), 1);
        EXPECT_EQ(Line(dlg, ConvertDlg::kPartLineId), "Converting Part Number 1 of 2 ... Stopped");
        // B still reads as done because the stop takes effect between characteristics, while the
        // Part line says Stopped since C is left over.
        EXPECT_EQ(Line(dlg, ConvertDlg::kCharacteristicLineId), "Converting Characteristic: B ... Done!");
        return testing_support::PressAndResult(dlg, kIdOk);
    });
    // The warning's 2 matches the two part numbers, not the four headers. PN-1.MDB is listed with
    // C but without "(not made)", because the file exists and lacks only that characteristic;
    // PN-2.MDB was never created.
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{"Quit converting DOS files now?", "Quit converting DOS files now?",
                                              "WARNING!  Not all of the 2\n\nVantrel for DOS Data Files\n\nhave "
                                              "been completely converted!",
                                              "Subgroups converted:\n\nPN-1.MDB, A ---- process: 0 of 0 converted\n"
                                              "PN-1.MDB, B ---- process: 0 of 0 converted\n\n"
                                              "The conversion was stopped before these:\n\n" + Part("PN-1.MDB") +
                                                  ": C\n" + Part("PN-2.MDB") + " (not made): D"}));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Cancel was hit!");
    EXPECT_EQ(m_Prompts.Shown()[2].caption, "Cancel was hit!");
    EXPECT_EQ(QDir(m_Frame.m_Folder).entryList(QDir::Files), QStringList{"PN-1.MDB"});
    // Opening the file shows that the stopped run left a readable database, with a table for each
    // finished characteristic and none for C.
    db::Database part;
    part.Open(Part("PN-1.MDB").toStdString());
    EXPECT_TRUE(part.HasTable("A ---- process"));
    EXPECT_TRUE(part.HasTable("B ---- process"));
    EXPECT_FALSE(part.HasTable("C ---- process"));
}

} // namespace
