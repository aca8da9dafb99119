// The Optional Info page as a user works it: the two lists stored as the
// index of their item, the limits of the texts, the numbers it refuses, and
// the drawing-file chooser.
#include "platform/dialogs/PartFileDialog.h"
#include "platform/ui/MultiLineEdit.h"
#include "setup/charsheet/CNewCharOptionalPage.h"
#include "tests/setup/charsheet/SheetFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace platform;
using namespace charsheet_test;
using testing_support::PressAndResult;
using Optional = CNewCharOptionalPage;

namespace {

QComboBox* List(const QWidget* sheet, int id) { return Control<QComboBox>(sheet, id); }
MultiLineEdit* MultiLine(const QWidget* sheet, int id) { return Control<MultiLineEdit>(sheet, id); }

struct ListCase {
    // Decides for both lists: the test looks only at this pointer before it sets either, so the
    // two are given together or both left null.
    const char* sigmas;  // item chosen, nullptr to leave the list as shown
    const char* window;
    int storedSigmas;
    int storedWindow;
};

TEST_F(CharacteristicSheet, TheTwoListsStoreTheIndexOfTheirItem)
{
    // The stored number is the position in the list, not the value shown. The sigmas start at "2",
    // so "3" is 1 and "6" is 4; the window starts at "1", so "9" is 8.
    const ListCase cases[] = {{nullptr, nullptr, 1, 0}, {"6", "9", 4, 8}, {"2", "5", 0, 4}};
    for (const ListCase& c : cases) {
        // Without a fresh record the choice saved by the round before would be shown, and the
        // checks for "3" and "1" would fail from the second round on.
        m_Optional = CNewCharOptional();
        Run([&c](CQDZPropertySheet& s) {
            FillValid(s);
            EXPECT_TRUE(s.SetActivePage(kOptionalPage));
            EXPECT_EQ(List(&s, Optional::kHistogramSigmasId)->currentText(), "3");
            EXPECT_EQ(List(&s, Optional::kMAWSId)->currentText(), "1");
            if (c.sigmas) {
                List(&s, Optional::kHistogramSigmasId)->setCurrentText(c.sigmas);
                List(&s, Optional::kMAWSId)->setCurrentText(c.window);
            }
            return PressAndResult(s, kIdOk);
        });
        EXPECT_EQ(m_Optional.m_HistogramSigmas, c.storedSigmas) << (c.sigmas ? c.sigmas : "as shown");
        EXPECT_EQ(m_Optional.m_MAWS, c.storedWindow) << (c.window ? c.window : "as shown");
    }
}

// Enter starts a new line instead of pressing "All Done (Save)"; a line end
// is stored as CR LF and counts two of the 108 characters.
TEST_F(CharacteristicSheet, SpecialInstructionsTakeEnterAnd108CharactersAndRefuseThe109th)
{
    // The count runs as follows: "SD=RMS" is 6 characters and its line end 2, which makes 8. Of
    // the 101 x's 100 fit, giving 108, and after that both a letter and an Enter are refused.
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        s.SetActivePage(kOptionalPage);
        MultiLineEdit* instructions = MultiLine(&s, Optional::kSpecialInstId);
        instructions->setFocus();
        TypeKeys(instructions, "SD=RMS\n");
        // Had Enter reached the default button, the sheet would have closed here.
        EXPECT_TRUE(s.isVisible());
        TypeKeys(instructions, QString(101, 'x'));
        EXPECT_EQ(instructions->Text().size(), 108);
        TypeKeys(instructions, "y");
        TypeKeys(instructions, "\n");
        EXPECT_EQ(instructions->Text(), "SD=RMS\r\n" + QString(100, 'x'));
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Optional.m_SpecialInst, "SD=RMS\r\n" + QString(100, 'x'));
    // The other text was not touched and is saved with the wording it came up with.
    EXPECT_EQ(m_Optional.m_InspectionInfo, "No Inspection Info has been defined.");
}

// The extended limits need no entry: a field shown or left empty is no
// limit; one typed is a limit, 0 as well.
TEST_F(CharacteristicSheet, AnExtendedLimitLeftEmptyIsNone)
{
    // One limit is stored and three are not, so the page has to show both kinds: "10.3" for the
    // first and an empty edit for the others.
    m_Optional = CNewCharOptional();
    m_Optional.m_UCLx = 10.3;
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        s.SetActivePage(kOptionalPage);
        EXPECT_EQ(Edit(&s, Optional::kFirstLimitId)->text(), "10.3");
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(Edit(&s, Optional::kFirstLimitId + i)->text(), "") << i;
        // The scales differ from the limits: an unset one is shown as 0, and an empty one is
        // refused, as the next test shows.
        EXPECT_EQ(Edit(&s, Optional::kFirstScaleId)->text(), "0");
        Type(&s, Optional::kFirstLimitId + 1, "0");
        // Blanks alone count as empty, so this limit is stored as none.
        Type(&s, Optional::kFirstLimitId + 2, "  ");
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Optional.m_UCLx, 10.3);
    // An empty optional does not equal 0.0, so this check tells a typed 0 from no limit.
    EXPECT_EQ(m_Optional.m_LCLx, 0.0);
    EXPECT_EQ(m_Optional.m_UCLr, std::nullopt);
    EXPECT_EQ(m_Optional.m_LCLr, std::nullopt);
}

struct RefusalCase {
    int id;
    const char* text;
    const char* message;
};

TEST_F(CharacteristicSheet, OptionalInfoRefusesNumbersOutOfRangeAndTextsThatAreNoNumbers)
{
    // The subgroup maximum is refused just outside both ends, 10000 and -1, with its range in the
    // message. The other three edits take numbers without a stated range, and two of them refuse
    // an empty text, which an extended limit would accept.
    const RefusalCase cases[] = {
        {Optional::kMaxSGsId, "10000", "Please enter an integer between 0 and 9999."},
        {Optional::kMaxSGsId, "-1", "Please enter an integer between 0 and 9999."},
        {Optional::kFirstLimitId + 1, "low", "Please enter a number."},
        {Optional::kAutoModId, "", "Please enter a number."},
        {Optional::kFirstScaleId, "", "Please enter a number."},
    };
    for (const RefusalCase& c : cases) {
        testing_support::ScriptedPrompts prompts;
        prompts.Answer(IDOK);
        Run([&c](CQDZPropertySheet& s) {
            FillValid(s);
            s.SetActivePage(kOptionalPage);
            Type(&s, c.id, c.text);
            // The number is checked when the page is left. A refusal keeps the page in front and
            // puts the focus on the edit at fault.
            EXPECT_FALSE(s.SetActivePage(kInputPage));
            EXPECT_EQ(s.GetActiveIndex(), kOptionalPage);
            EXPECT_EQ(s.focusWidget(), Edit(&s, c.id));
            // Cancel closes the sheet although the bad text is still there, and adds no second box
            // to the one expected below.
            return PressAndResult(s, kIdCancel);
        });
        EXPECT_EQ(prompts.Texts(), QStringList{c.message}) << c.text;
    }
}

TEST_F(CharacteristicSheet, TheDrawingChooserShowsAFileThatExistsHoweverLongAndTheLimitComesWhenLeaving)
{
    QTemporaryDir dir;
    // Sized so that the full path has 90 characters however long the temporary directory is: the
    // directory, a slash and the d's make 81, and "/gear.jpg" adds 9. It needs a temporary path
    // shorter than 80 characters.
    const QString folder = dir.filePath(QString(90 - dir.path().size() - 10, 'd'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString drawing = folder + "/gear.jpg";
    ASSERT_EQ(drawing.size(), 90);
    // The file has to exist for the chooser to accept it; it may be empty.
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString missing = dir.filePath("none.jpg");
    const QString kMissingText = "Sorry, unable to find the Drawing File '" + missing + "'.\n\nPlease choose a different file.";

    // One answer for the missing file and one for the length limit, in that order.
    m_Prompts.Answer({IDOK, IDOK});
    Run([&](CQDZPropertySheet& s) {
        FillValid(s);
        s.SetActivePage(kOptionalPage);
        Type(&s, Optional::kCadFilenameId, "old.jpg");
        // The missing file comes first, so that "old.jpg" can be seen to survive a failed choice
        // before the second round replaces it.
        for (const QString& chosen : {missing, drawing}) {
            m_Modals.Then([chosen](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Choose the CAD / Drawing file you wish to show with this Characteristic");
                Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText(chosen);
                return PressAndResult(d, kIdOk);
            });
            Button(&s, Optional::kBrowseDrawingId)->click();
            EXPECT_EQ(Edit(&s, Optional::kCadFilenameId)->text(), chosen == drawing ? drawing : "old.jpg");
        }
        // The 90 characters were accepted from the chooser, but the limit of 80 is applied on
        // leaving the page, and the page is not left.
        EXPECT_FALSE(s.SetActivePage(kInputPage));
        return PressAndResult(s, kIdCancel);
    });
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{kMissingText, "Please enter no more than 80 characters."}));
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "The file was not found");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
}

// Typing stops at the limit of the edit; a text the program put there stays whole.
TEST_F(CharacteristicSheet, TheDrawingEditTakesNoMoreThan80TypedCharacters)
{
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        s.SetActivePage(kOptionalPage);
        QLineEdit* drawing = Edit(&s, Optional::kCadFilenameId);
        drawing->setFocus();
        // Five keys more than the edit takes: the last five are dropped without a box, and the 80
        // that remain pass the check on saving.
        TypeKeys(drawing, QString(85, 'p'));
        EXPECT_EQ(drawing->text(), QString(80, 'p'));
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Optional.m_CadFilename, QString(80, 'p'));
}

} // namespace
