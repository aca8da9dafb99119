// The Input Options page as a user works it: the port arrows and the
// button they enable, the line settings shown on that button, COMMPARMS= of
// the special options, and the port settings dialog on a pseudo-terminal.
#include "platform/serial/PortSettingsDialog.h"
#include "platform/ui/SpinButton.h"
#include "setup/charsheet/CNewCharGagePage.h"
#include "tests/setup/charsheet/SheetFixture.h"
#include "tests/support/PseudoTerminal.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace platform;
using namespace charsheet_test;
using testing_support::PressAndResult;
using testing_support::PseudoTerminal;
using testing_support::ScopedCommDevice;
using Gage = CNewCharGagePage;
using Port = PortSettingsDialog;

namespace {

// A click on the up (+1) or down (-1) arrow beside the port number.
void ClickPortArrow(const QWidget* sheet, int delta)
{
    // Control finds the spin button by id and its arrows by type. findChildren lists children in
    // the order they were added, so the code counts on the up arrow being first (index 0) and the
    // down arrow second.
    const auto arrows = Control<SpinButton>(sheet, Gage::kPortSpinId)->findChildren<QToolButton*>();
    // A failed ASSERT returns from this helper only, which is why the helper returns void. The
    // test that called it goes on with the port unmoved.
    ASSERT_EQ(arrows.size(), 2);
    arrows[delta > 0 ? 0 : 1]->click();
}

QPushButton* Parameters(const QWidget* sheet) { return Control<QPushButton>(sheet, Gage::kCommParametersId); }
QComboBox* Setting(const QDialog& dialog, int id) { return Control<QComboBox>(&dialog, id); }

// The five settings the dialog shows.
QStringList Shown(const QDialog& d)
{
    // The order of the ids is the order of the expected lists in the tests: baud rate, parity,
    // data bits, stop bits, handshaking. Changing it here means changing each of those lists.
    QStringList shown;
    for (int id : {Port::kBaudRateId, Port::kParityId, Port::kDataBitsId, Port::kStopBitsId, Port::kHandshakingId})
        shown << Setting(d, id)->currentText();
    return shown;
}

const QString kInvalidText = "The port parameters '%1' are not valid.\nThey must look like 9600,N,8,1.";

class InputOptions : public CharacteristicSheet {
protected:
    // The sheet on Input Options with the port moved up `clicks` times;
    // `work` continues there.
    int OnInputOptions(int clicks, const std::function<int(CQDZPropertySheet&)>& work)
    {
        // The lambda takes copies of `clicks` and `work`. The required fields are filled before
        // the page changes, because a page may refuse to be left while its values do not pass.
        return Run([clicks, work](CQDZPropertySheet& s) {
            FillValid(s);
            EXPECT_TRUE(s.SetActivePage(kInputPage));
            for (int i = 0; i < clicks; ++i)
                ClickPortArrow(&s, 1);
            return work(s);
        });
    }

    // The terminal is declared before the port that uses its path: members are constructed in this
    // order and destroyed in reverse, so port 2 never refers to a terminal that is gone.
    PseudoTerminal m_Terminal;
    ScopedCommDevice m_Port2{2, m_Terminal.Path()};
};

TEST_F(InputOptions, ANewCharacteristicShowsPort0AndTheUsualParametersUntilAnArrowMovesThePort)
{
    // With port 0 the parameters button shows its text but is disabled; port 1 enables it. The
    // button adds the handshaking as a fifth field, "hw", which is not part of the stored
    // m_CommParms.
    OnInputOptions(0, [](CQDZPropertySheet& s) {
        EXPECT_EQ(Edit(&s, Gage::kCommPortId)->text(), "0");
        EXPECT_EQ(Parameters(&s)->text(), "9600,N,8,1,hw");
        EXPECT_FALSE(Parameters(&s)->isEnabled());
        ClickPortArrow(&s, 1);
        EXPECT_EQ(Edit(&s, Gage::kCommPortId)->text(), "1");
        EXPECT_TRUE(Parameters(&s)->isEnabled());
        ClickPortArrow(&s, -1);
        EXPECT_FALSE(Parameters(&s)->isEnabled());
        ClickPortArrow(&s, -1); // stays at 0
        EXPECT_EQ(Edit(&s, Gage::kCommPortId)->text(), "0");
        // Ten clicks from 0 would reach 10, so the expected 8 shows the upper stop of the arrows.
        for (int i = 0; i < 10; ++i)
            ClickPortArrow(&s, 1);
        EXPECT_EQ(Edit(&s, Gage::kCommPortId)->text(), "8");
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Gage.m_CommPort, 8);
    // The initial port is the one the page came up with, 0, and the later move to 8 does not
    // change it.
    EXPECT_EQ(m_Gage.m_InitialCommPort, 0);
    EXPECT_EQ(m_Gage.m_CommParms, "9600,N,8,1");
}

TEST_F(InputOptions, APageNeverShownLeavesTheInitialPortAtMinusOne)
{
    // The sheet is saved from its first page, so Input Options never comes up and the initial port
    // keeps its -1. Compare the test above, where showing the page made it 0.
    Run([](CQDZPropertySheet& s) {
        FillValid(s);
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Gage.m_InitialCommPort, -1);
}

struct InputPresetCase {
    // The special options as a whole, in which the keyword may stand among others.
    const char* options;
    // The expected settings without the handshaking, which the button appends and m_CommParms
    // leaves out.
    const char* parameters;
};

// The preset replaces what the characteristic had stored, and saving keeps it.
TEST_F(InputOptions, CommParmsReplacesTheStoredParameters)
{
    // The second case has the keyword in lower case between two other options, and its parity
    // letter n comes back as N.
    const InputPresetCase cases[] = {
        {"COMMPARMS=4800,E,7,1", "4800,E,7,1"},
        {"FASTEXIT, commparms=19200,n,8,1, MEDIAN=1", "19200,N,8,1"},
        {"COMMPARMS=115200,E,7,2", "115200,E,7,2"},
    };
    for (const InputPresetCase& c : cases) {
        // Run hands the options to the pages while it builds the sheet, so they have to be set
        // before it. The stored values are set again in each round, because the round before saved
        // its own result into the same m_Gage.
        m_SpecialOptions = c.options;
        m_Gage.m_CommParms = "1200,O,7,2";
        m_Gage.m_CommHandshaking = 0;
        OnInputOptions(0, [&c](CQDZPropertySheet& s) {
            // COMMPARMS= carries no handshaking: the stored 0 stays in force and appears as "none"
            // after the preset's four fields.
            EXPECT_EQ(Parameters(&s)->text(), c.parameters + QString(",none"));
            return PressAndResult(s, kIdOk);
        });
        EXPECT_EQ(m_Gage.m_CommParms, c.parameters) << c.options;
    }
}

TEST_F(InputOptions, TheSettingsDialogSetsParametersAndHandshaking)
{
    OnInputOptions(2, [this](CQDZPropertySheet& s) {
        // The script for the dialog is queued before the click, because the click does not return
        // until the modal dialog has closed.
        m_Modals.Then([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Port 2 Settings");
            EXPECT_EQ(Shown(d), (QStringList{"9600", "None", "8", "1", "Hardware"}));
            Setting(d, Port::kBaudRateId)->setCurrentText("4800");
            Setting(d, Port::kParityId)->setCurrentText("Even");
            Setting(d, Port::kDataBitsId)->setCurrentText("7");
            Setting(d, Port::kStopBitsId)->setCurrentText("1");
            Setting(d, Port::kHandshakingId)->setCurrentText("Xon / Xoff");
            return PressAndResult(d, kIdOk);
        });
        Parameters(&s)->click();
        // The parity shows as its first letter and Xon / Xoff as "sw", so the five choices become
        // "4800,E,7,1,sw".
        EXPECT_EQ(Parameters(&s)->text(), "4800,E,7,1,sw");
        // The dialog starts from what the button shows.
        m_Modals.Then([](QDialog& d) {
            EXPECT_EQ(Shown(d), (QStringList{"4800", "Even", "7", "1", "Xon / Xoff"}));
            Setting(d, Port::kStopBitsId)->setCurrentText("1.5");
            Setting(d, Port::kHandshakingId)->setCurrentText("None");
            return PressAndResult(d, kIdOk);
        });
        Parameters(&s)->click();
        EXPECT_EQ(Parameters(&s)->text(), "4800,E,7,1.5,none");
        return PressAndResult(s, kIdOk);
    });
    // Only the last state of the button is saved: 1.5 stop bits, and handshaking 0 for None in
    // place of the "sw" from the first round.
    EXPECT_EQ(m_Gage.m_CommParms, "4800,E,7,1.5");
    EXPECT_EQ(m_Gage.m_CommHandshaking, 0);
    EXPECT_EQ(m_Gage.m_CommPort, 2);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(InputOptions, CancelInTheSettingsDialogChangesNothingAndShowsNoBox)
{
    OnInputOptions(2, [this](CQDZPropertySheet& s) {
        m_Modals.Then([](QDialog& d) {
            Setting(d, Port::kBaudRateId)->setCurrentText("300");
            return PressAndResult(d, kIdCancel);
        });
        Parameters(&s)->click();
        EXPECT_EQ(Parameters(&s)->text(), "9600,N,8,1,hw");
        // The sheet itself is saved with OK, so the values checked below are what was really
        // stored: the baud rate 300 went away with the cancelled dialog, and handshaking 2 is the
        // "hw" on the button.
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Gage.m_CommParms, "9600,N,8,1");
    EXPECT_EQ(m_Gage.m_CommHandshaking, 2);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(InputOptions, APortWhoseDeviceIsMissingGetsTheSystemsReasonAndNoDialog)
{
    // Port 3 points to a path that does not exist for the length of this test. Opening it fails
    // with error 2, the number and text that the box repeats.
    ScopedCommDevice missing(3, "/nonexistent/ttyQ3");
    m_Prompts.Answer(IDOK);
    OnInputOptions(3, [](CQDZPropertySheet& s) {
        Parameters(&s)->click();
        EXPECT_EQ(Parameters(&s)->text(), "9600,N,8,1,hw");
        return PressAndResult(s, kIdOk);
    });
    // An ASSERT, since the lines below read element 0 and must not run on an empty list.
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Texts()[0], "The CommConfigDialog failed to execute properly!\n\nReason = 2 \n "
                                    "No such file or directory \nPlease use Special Option 'CommParms' instead.\n"
                                    "For example: CommParms=4800,E,7,1");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "CommConfigDialog Error");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONINFORMATION));
    EXPECT_EQ(m_Modals.Titles().size(), 1); // the sheet only
}

struct StoredCase {
    const char* stored;
    // False where a box is expected before the dialog opens.
    bool valid;
    QStringList shown;
};

// Parameters are read field by field, blanks allowed; a text that does not
// read as settings is named in a box and the dialog starts from 9600,N,8,1.
TEST_F(InputOptions, StoredParametersAreReadByFieldAndInvalidOnesAreNamed)
{
    // The last two cases fail on an unknown parity letter and on a missing fourth field. A bad
    // text is dropped as a whole: "19200,N,8" starts the dialog at 9600, not at its own readable
    // 19200.
    const StoredCase cases[] = {
        {"9600, E, 7, 2", true, {"9600", "Even", "7", "2", "Hardware"}},
        {"300,m,5,1.5", true, {"300", "Mark", "5", "1.5", "Hardware"}},
        {"9600,X,8,1", false, {"9600", "None", "8", "1", "Hardware"}},
        {"19200,N,8", false, {"9600", "None", "8", "1", "Hardware"}},
    };
    for (const StoredCase& c : cases) {
        // Each case gets its own prompts, so that Texts() holds the boxes of this round alone and
        // an answer is queued only where a box is due.
        testing_support::ScriptedPrompts prompts;
        if (!c.valid)
            prompts.Answer(IDOK);
        // A fresh characteristic brings back the default handshaking, which is why each case
        // expects "Hardware" as its fifth setting.
        m_Gage = CNewCharGage();
        m_Gage.m_CommParms = c.stored;
        OnInputOptions(2, [this, &c](CQDZPropertySheet& s) {
            m_Modals.Then([&c](QDialog& d) {
                EXPECT_EQ(Shown(d), c.shown);
                return PressAndResult(d, kIdCancel);
            });
            Parameters(&s)->click();
            return PressAndResult(s, kIdCancel);
        });
        // The box quotes the stored text just as it was, and a valid text must bring up no box at
        // all.
        EXPECT_EQ(prompts.Texts(), c.valid ? QStringList() : QStringList{kInvalidText.arg(c.stored)}) << c.stored;
        if (!c.valid) {
            EXPECT_EQ(prompts.Shown()[0].caption, "Port Parameters");
        }
    }
}

TEST_F(InputOptions, RecordLayoutAndTextsAreTakenWithTheirLimits)
{
    m_Prompts.Answer(IDOK);
    OnInputOptions(0, [](CQDZPropertySheet& s) {
        QLineEdit* gageId = Edit(&s, Gage::kGageIdId);
        gageId->setFocus();
        // The text has 17 characters and the edit takes 15, so the last two keys, "-X", are lost
        // without a message.
        TypeKeys(gageId, "GAGE-0123456789-X");
        EXPECT_EQ(gageId->text(), "GAGE-0123456789");
        // The fifth edit counted from kFirstPositionId holds the record length saved as
        // m_MaxGageRecLen. 10000 is one above its limit, and the check comes when the page is
        // left, so the sheet stays here until 40 replaces it.
        Type(&s, Gage::kFirstPositionId + 4, "10000");
        EXPECT_FALSE(s.SetActivePage(kFormatsPage));
        Type(&s, Gage::kFirstPositionId + 4, "40");
        Type(&s, Gage::kFirstPositionId, "3");
        Type(&s, Gage::kMathFormulaId, "X*25.4");
        Button(&s, Gage::kApplyToKeyboardId)->click();
        Type(&s, Gage::kKBSamplePrefixId, "K");
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Please enter an integer between 0 and 9999."});
    EXPECT_EQ(m_Gage.m_GageID, "GAGE-0123456789");
    EXPECT_EQ(m_Gage.m_GageIDPos, 3);
    // Nothing was typed for these two, so 9 and 7 are the values the page came up with, saved
    // unchanged.
    EXPECT_EQ(m_Gage.m_GageSPos, 9);
    EXPECT_EQ(m_Gage.m_GageSBytes, 7);
    EXPECT_EQ(m_Gage.m_MaxGageRecLen, 40);
    EXPECT_EQ(m_Gage.m_MathFormula, "X*25.4");
    EXPECT_EQ(m_Gage.m_ApplyToGage, 0);
    EXPECT_EQ(m_Gage.m_ApplyToKeyboard, 1);
    EXPECT_EQ(m_Gage.m_KBSamplePrefix, "K");
}

} // namespace
