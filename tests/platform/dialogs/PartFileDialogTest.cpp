/*
 * Drives the file dialog in a temporary folder, with its links to the rest of the program replaced
 * by members of the fixture. Those services give it the current part path, a flag to keep that
 * path, the listing of a file's characteristics and a permission check. A test sets the listing
 * and the permission, queues dialog scripts and prompt answers, and then calls DoModal. Afterwards
 * it compares the prompts shown, the recorded service calls, the part path and the files left on
 * disk.
 */
#include "platform/dialogs/PartFileDialog.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompt.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace platform;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;
using testing_support::ScriptedPrompts;

namespace {

const char* kPartFilter = "Vantrel Part Files (*.mdb)|*.mdb||";

class PartFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        PartFileDialogServices services;
        // The dialog gets pointers to these two members and changes them directly, so the tests
        // read its effects from the fixture.
        services.partFilePath = &m_FramePath;
        services.keepPartFilePath = &m_Keep;
        // Records the path asked for and answers with the prepared listing, so the content of the
        // file on disk plays no part.
        services.listCharacteristics = [this](const QString& path) {
            m_Listed << path;
            return m_Listing;
        };
        // Records the function number before answering, so a test can tell a refusal from a check
        // that was not made.
        services.checkFunctionAllowed = [this](int function) {
            m_GateAsked.push_back(function);
            return m_GateAllows;
        };
        SetPartFileDialogServices(services);
    }
    // The services point into this fixture and are set for the whole program, so they are cleared
    // before the fixture is destroyed.
    void TearDown() override { SetPartFileDialogServices({}); }

    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    void Touch(const QString& name)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }

    // A Part-file dialog with the characteristics button, showing the test's folder.
    std::unique_ptr<CPartFileDialog> OpenDialog()
    {
        // The template flag is what brings the characteristics button. Constructing a dialog with
        // "mdb" also clears m_FramePath, so "previous" is gone once this returns.
        auto dlg = std::make_unique<CPartFileDialog>(true, "mdb", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT
                                                         | OFN_ENABLETEMPLATE | OFN_EXPLORER,
                                                     kPartFilter);
        dlg->setDirectory(m_Dir.path());
        return dlg;
    }

    // Types `name` into the file-name box, presses the characteristics
    // button, then cancels the file dialog.
    void ViewCharacteristicsOf(const QString& name)
    {
        // This only queues the script, so call it before DoModal; the name is copied because the
        // script runs later. Pressing the button may open a list dialog or a prompt before the
        // press returns, so a script for that list is queued after this one.
        m_Modals.Then([name](QDialog& d) {
            auto* edit = Control<QLineEdit>(&d, CPartFileDialog::kFileNameId);
            EXPECT_NE(edit, nullptr);
            // An ASSERT cannot be used in a lambda that returns a value, hence the check by hand
            // before the pointer is used.
            if (edit)
                edit->setText(name);
            EXPECT_TRUE(PressButton(&d, CPartFileDialog::kViewCharacteristicsId));
            return PressAndResult(d, kIdCancel);
        });
    }

    QTemporaryDir m_Dir;
    QString m_FramePath = "previous";
    bool m_Keep = false;
    CharacteristicListing m_Listing;
    QStringList m_Listed;
    bool m_GateAllows = true;
    std::vector<int> m_GateAsked;
    ScriptedModals m_Modals;
    ScriptedPrompts m_Prompts;
};

TEST_F(PartFileDialogTest, DefaultExtensionMdbClearsThePartFilePathUnlessKept)
{
    struct Case {
        const char* defExt;
        bool keep;
        const char* pathAfter;
        bool keepAfter;
    };
    // The flag works once: "mdb" with the flag set keeps the path and resets the flag. The
    // extension is compared exactly, so "MDB" clears nothing, and other extensions leave both path
    // and flag as they were.
    const Case cases[] = {
        {"mdb", false, "", false},
        {"mdb", true, "previous", false},
        {"MDB", false, "previous", false},
        {"txt", false, "previous", false},
        {"txt", true, "previous", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defExt);
        m_FramePath = "previous";
        m_Keep = c.keep;
        CPartFileDialog dlg(true, c.defExt, "", OFN_HIDEREADONLY, kPartFilter);
        EXPECT_EQ(m_FramePath, c.pathAfter);
        EXPECT_EQ(m_Keep, c.keepAfter);
    }
}

TEST_F(PartFileDialogTest, OkGivesTheFullPathWithTheDefaultExtensionUnderTheCallersTexts)
{
    auto dlg = OpenDialog();
    dlg->setWindowTitle("Select the Part File that you wish to Open ...");
    dlg->m_OkText = "Open";
    m_Modals.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select the Part File that you wish to Open ...");
        EXPECT_EQ(Control<QAbstractButton>(&d, kIdOk)->text(), "Open");
        Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText("P1");
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    // The name typed without an extension gets it in capitals, although the dialog was given
    // "mdb". The file does not exist, and OK accepts it all the same.
    EXPECT_EQ(dlg->GetPathName(), Path("P1.MDB"));

    // The same dialog object can be run again, and its result is then that of the new run.
    m_Modals.Press(kIdCancel);
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
}

TEST_F(PartFileDialogTest, OnlyDialogsWithTheTemplateCarryTheCharacteristicsButton)
{
    CPartFileDialog plain(true, "mdb", "", OFN_HIDEREADONLY, kPartFilter);
    EXPECT_EQ(FindControl(&plain, CPartFileDialog::kViewCharacteristicsId), nullptr);
    auto withTemplate = OpenDialog();
    auto* button = Control<QAbstractButton>(withTemplate.get(), CPartFileDialog::kViewCharacteristicsId);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "View the Characteristics in this Part File...");
}

TEST_F(PartFileDialogTest, NoFileNameAsksTheUserToSelectOne)
{
    // A bare pattern counts as no file name, in small letters or capitals.
    for (const char* name : {"", "*.mdb", "*.MDB"}) {
        SCOPED_TRACE(name);
        m_Prompts.Clear();
        m_Prompts.Answer(IDOK);
        auto dlg = OpenDialog();
        ViewCharacteristicsOf(name);
        EXPECT_EQ(dlg->DoModal(), IDCANCEL);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, "Sorry, you must first select (click on) a Part File");
        EXPECT_EQ(m_Prompts.Shown()[0].caption, " ");
        EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_OK));
    }
    // Checked after all three rounds: without a file name the listing service is not asked at all.
    EXPECT_TRUE(m_Listed.isEmpty());
}

TEST_F(PartFileDialogTest, TheCharacteristicsOfAPartFileAreListed)
{
    m_Listing = {CharacteristicListing::Status::Listed, {"Bore ---- Lathe 3", "Dia. 1 ---- Turning"}};
    auto dlg = OpenDialog();
    ViewCharacteristicsOf("P1");
    // Answers the list dialog, which opens while the button press of the first script is still
    // going on.
    m_Modals.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "List of Characteristics for the Selected Part");
        auto* list = Control<QListWidget>(&d, 1086);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), "Bore ---- Lathe 3");
        EXPECT_EQ(list->item(1)->text(), "Dia. 1 ---- Turning");
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    EXPECT_EQ(m_Listed, QStringList{Path("P1.MDB")});
    // Viewing the characteristics sets the part path, and cancelling the file dialog afterwards
    // does not undo that.
    EXPECT_EQ(m_FramePath, Path("P1.MDB"));
    // No script is left over, which shows that the list dialog did open.
    EXPECT_EQ(m_Modals.Pending(), 0);
}

TEST_F(PartFileDialogTest, APartFileThatCannotBeUsedMayBeDeletedPastThePasswordGate)
{
    using Status = CharacteristicListing::Status;
    // The placeholder takes the path without its extension, since the text itself adds ".MDB".
    const QString noChars = "There are no characteristics in the Part File:\n\n%1.MDB \n\nDo you wish to delete the Part File?";
    const QString notOpened = "Since we were unable to open the Part File:\n\n%1.MDB \n\nDo you wish to delete the Part File?";
    struct Case {
        const char* what;
        Status status;
        QString question;        // empty: no offer
        // Zero means that no prompt is expected, so no answer is queued.
        int answer;
        bool gateAllows;
        bool deleted;
    };
    const Case cases[] = {
        {"empty file, yes", Status::Listed, noChars, IDYES, true, true},
        {"empty file, no", Status::Listed, noChars, IDNO, true, false},
        {"empty file, gate says no", Status::Listed, noChars, IDYES, false, false},
        {"not a database, yes", Status::NotADatabase, notOpened, IDYES, true, true},
        {"busy database", Status::Failed, QString(), 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are made anew each round, because a round that deletes takes them away. They
        // are in small letters while the dialog works with "P1.MDB", so deleting has to find the
        // file under another case.
        Touch("P1.mdb");
        Touch("P1.mdb-journal");
        m_Prompts.Clear();
        m_GateAsked.clear();
        m_Listing = {c.status, {}};
        m_GateAllows = c.gateAllows;
        if (c.answer)
            m_Prompts.Answer(c.answer);
        auto dlg = OpenDialog();
        ViewCharacteristicsOf("P1");
        EXPECT_EQ(dlg->DoModal(), IDCANCEL);

        if (c.question.isEmpty()) {
            EXPECT_TRUE(m_Prompts.Shown().isEmpty());
        } else {
            ASSERT_EQ(m_Prompts.Shown().size(), 1);
            EXPECT_EQ(m_Prompts.Shown()[0].text, c.question.arg(Path("P1")));
            EXPECT_EQ(m_Prompts.Shown()[0].caption, "Please confirm...");
            EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_YESNO));
        }
        // The permission check comes after the user's Yes, once and for function 3. A No ends the
        // matter before it.
        EXPECT_EQ(m_GateAsked, c.answer == IDYES ? std::vector<int>{3} : std::vector<int>{});
        // The journal shares the fate of its database: both go or both stay.
        EXPECT_EQ(QFile::exists(Path("P1.mdb")), !c.deleted);
        EXPECT_EQ(QFile::exists(Path("P1.mdb-journal")), !c.deleted);
    }
}

TEST_F(PartFileDialogTest, DeletingWithoutALockFileSaysNothingMore)
{
    Touch("P1.mdb");
    m_Listing = {CharacteristicListing::Status::Listed, {}};
    m_Prompts.Answer(IDYES);
    auto dlg = OpenDialog();
    ViewCharacteristicsOf("P1.MDB");
    dlg->DoModal();
    // The question is the sole prompt: a journal that is not there is not reported as a failed
    // deletion.
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_FALSE(QFile::exists(Path("P1.mdb")));
    EXPECT_FALSE(QFile::exists(Path("P1.MDB")));
}

TEST_F(PartFileDialogTest, AFailedDeletionIsReported)
{
    // A folder with something in it stands under the file's name, so removing it as a file fails.
    ASSERT_TRUE(QDir(m_Dir.path()).mkpath("P1.mdb/inside"));
    m_Listing = {CharacteristicListing::Status::NotADatabase, {}};
    // The first answer is for the question, the second for the message about the failure.
    m_Prompts.Answer({IDYES, IDOK});
    auto dlg = OpenDialog();
    ViewCharacteristicsOf(Path("P1.mdb"));
    dlg->DoModal();
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[1].text, QString("Access to %1 was denied.").arg(Path("P1.mdb")));
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(QDir(Path("P1.mdb")).exists());
}

TEST_F(PartFileDialogTest, ASaveDialogAsksBeforeReplacingAFile)
{
    Touch("report.txt");
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        m_Prompts.Clear();
        m_Prompts.Answer(answer);
        CPartFileDialog dlg(false, "txt", "", OFN_OVERWRITEPROMPT, "Text Files (*.txt)|*.txt||");
        dlg.setDirectory(m_Dir.path());
        // The title matters beyond looks, as the prompt takes its caption from it.
        dlg.setWindowTitle("Save As");
        m_Modals.Then([](QDialog& d) {
            // The extension is added before the check for an existing file, so "report" meets
            // "report.txt".
            Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText("report");
            return PressAndResult(d, kIdOk);
        });
        // Pressing OK does not accept the dialog when the answer is No, so that run ends as a
        // cancel.
        EXPECT_EQ(dlg.DoModal(), answer == IDYES ? IDOK : IDCANCEL);
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        EXPECT_EQ(m_Prompts.Shown()[0].text, "report.txt already exists.\nDo you want to replace it?");
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Save As");
    }
}

} // namespace
