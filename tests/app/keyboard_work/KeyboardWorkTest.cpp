// The day's work from the keyboard alone, keys handed to the main window as
// the window system hands them: the entry form's Alt+letters press its
// buttons before the menu bar's, no close throws away a typed subgroup
// unasked, and limits just entered judge the next subgroup.
#include "tests/app/entry_typing/PartFileForm.h"
#include "tests/support/QueuedKeys.h"
#include "tests/support/WindowSystemKeys.h"

#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "reports/sqlcommand/SqlCommandDlg.h"
#include "setup/charsheet/CNewCharOptionalPage.h"

#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>

namespace keyboard_work_test {

using namespace entrytest;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDYES;

const QString kKey = "BORE ---- LATHE 3";

class KeyboardWork : public PartFileFormTest {
protected:
    KeyboardWork()
    {
        m_App.m_WorkingFolder = m_Dir.path();
        m_App.m_KenoviewMode = "DISABLED";
        // Editing subgroups and characteristics is open to the user.
        for (int function = 1; function < int(std::size(m_App.m_FunctionLevels)); ++function)
            m_App.m_FunctionLevels[function] = "1,2,3";
        partfiles::CreatePartFile(Path(), "PN101");
        partfiles::Characteristic c(kKey);
        c.sgSize = 3;
        partfiles::AddCharacteristic(Path(), c);
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'",
                                   "INSERT INTO [" + StoredTableName(kKey) +
                                       "] VALUES (#10/24/2004#, #16:00:00#, 10, 10.01, 10.02, 'B', 'N')"});
        platform::ClearSoundRequests();
    }

    // The form in a new subgroup, the focus in its first sample.
    CSgrpView* OpenForm()
    {
        CSgrpView* view = OpenNewSubgroup(kKey);
        return view && QApplication::focusWidget() == view->FieldEdit(2) ? view : nullptr;
    }

    // The form in a new subgroup alone on the screen: no chart computes the
    // limits again. The alarm's log line asked for.
    CSgrpView* OpenFormAlone()
    {
        m_App.m_SpecialOptions = "OOCLOG";
        CSgrpView* view = OpenForm();
        for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive())
            if (child->ViewKind() != ChildViewKind::Entry)
                m_Frame.DestroyChild(child);
        Settle();
        return m_Frame.ChildrenFromActive().size() == 1 ? view : nullptr;
    }

    // A subgroup above UCL X 10.02 is saved: the sound and the log line.
    void ExpectAlarmOfSubgroupAbove(CSgrpView* view)
    {
        QApplication::setActiveWindow(&m_Frame);
        view->FieldEdit(2)->setFocus();
        Type("10.03\t10.04\t10.035");
        Key(Qt::Key_V, Qt::AltModifier);
        EXPECT_EQ(Rows().size(), 2);
        EXPECT_EQ(platform::SoundRequests().count("ooc.wav ASYNC"), 1);
        QFile log(m_Dir.filePath("ooclog.txt"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), "10/25/2004,08:00:00,HiAvg,\"PN: PN101\",\"CH: " + kKey.toUtf8() + "\",FILE: " +
                                     m_Dir.filePath("PN101").toUtf8() + ",(blank)\r\n");
    }

    void Type(const QString& text)
    {
        testing_support::QueueTyping(m_Frame.windowHandle(), text);
        QCoreApplication::processEvents();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers)
    {
        testing_support::PressWindowKey(m_Frame.windowHandle(), key, modifiers);
        Settle();
    }

    QStringList Rows() const { return StoredRows(Path(), kKey); }

    // The question of a close, as it names this Part file and characteristic.
    QString Question() const
    {
        return "The new subgroup of\n\n" + Path() + "\n" + kKey + "\n\nhas not been saved.\n\nDo you wish to save it?";
    }
};

TEST_F(KeyboardWork, TheFormsAltLettersPressItsButtonsAndOpenNoMenu)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    const auto mode = [view] {
        return !view->IsToggleChecked() ? "browse" : view->m_bNewSubgroup ? "new" : "edit";
    };
    const struct {
        int letter;
        const char* typed;
        const char* mode;
        int rows;
    } steps[] = {
        {Qt::Key_C, "", "browse", 1},               // "&Cancel"
        {Qt::Key_W, "", "new", 1},                  // "Ne&w", the Window menu's letter
        {Qt::Key_V, "10.01\t10.02\t10.03", "browse", 2}, // "Sa&ve", the View menu's
        {Qt::Key_E, "", "edit", 2},                 // "&Edit this Subgroup", the Edit menu's
        {Qt::Key_V, "", "browse", 2},               // "Sa&ve" of an edit
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(Qt::ALT | step.letter).toString().toStdString());
        Type(step.typed);
        Key(step.letter, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_STREQ(mode(), step.mode);
        EXPECT_EQ(Rows().size(), step.rows);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    // A letter no button of the form uses still opens its menu; Esc closes
    // it and leaves the menu bar, which keeps no key.
    Key(Qt::Key_H, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    testing_support::PressWindowKey(menu->windowHandle(), Qt::Key_Escape, {});
    Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(m_Frame.menuBar()->hasFocus());
    Key(Qt::Key_Space, {});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Limits entered in the characteristic's sheet judge the next subgroup at
// once, though no chart was drawn since.
TEST_F(KeyboardWork, ASubgroupOutsideLimitsJustEnteredRaisesTheAlarm)
{
    CSgrpView* view = OpenFormAlone();
    ASSERT_NE(view, nullptr);
    m_Modals.Then([](QDialog& d) {
        d.findChild<QTabWidget*>()->setCurrentIndex(1);
        const QStringList limits = {"10.02", "9.99", "0.06", "0"};
        for (int i = 0; i < limits.size(); ++i)
            platform::Control<QLineEdit>(&d, CNewCharOptionalPage::kFirstLimitId + i)->setText(limits[i]);
        return testing_support::PressAndResult(d, platform::kIdOk);
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(32816));
    Settle();
    ASSERT_EQ(m_Modals.Pending(), 0);
    ASSERT_TRUE(view->m_pQuorinDoc->m_LimitsExtended);

    ExpectAlarmOfSubgroupAbove(view);
}

// Alt+letters pressed while a pause holds the input press the form's
// buttons once it is over, and open no menu.
TEST_F(KeyboardWork, AltLettersHeldDuringAPausePressTheFormsButtonsAfterIt)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Type("10.01\t10.02\t10.03");
    {
        const platform::PauseScope pause;
        testing_support::PressWindowKey(m_Frame.windowHandle(), Qt::Key_V, Qt::AltModifier);
        testing_support::PressWindowKey(m_Frame.windowHandle(), Qt::Key_W, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(Rows().size(), 1);
    }
    Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_TRUE(view->IsToggleChecked() && view->m_bNewSubgroup);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
    view->CancelEdit();
}

// Limits written into the description table by the SQL tool judge the next
// subgroup as those of the characteristic sheet do.
TEST_F(KeyboardWork, LimitsSetByAnSqlCommandRaiseTheAlarmAtOnce)
{
    CSgrpView* view = OpenFormAlone();
    ASSERT_NE(view, nullptr);
    m_Prompts.Answer({IDYES, platform::IDOK});
    m_Modals.Then([](QDialog& d) {
        platform::Control<platform::MultiLineEdit>(&d, CSqlCommandDlg::kCommandId)
            ->SetText("UPDATE [_QDZ2_Char Descriptions] SET [UCLx] = 10.02, [LCLx] = 9.99, [UCLr] = 0.06");
        EXPECT_TRUE(platform::PressButton(&d, platform::kIdOk));
        return testing_support::PressAndResult(d, platform::kIdCancel);
    });
    ASSERT_TRUE(m_Frame.Commands().Trigger(32880));
    Settle();
    ASSERT_EQ(m_Modals.Pending(), 0);

    ExpectAlarmOfSubgroupAbove(view);
}

// Every way of closing the form's window with a subgroup typed in it asks
// first, naming the Part file and the characteristic: Cancel keeps the
// window and the samples, No gives them up, Yes stores them.
TEST_F(KeyboardWork, EveryCloseOfATypedSubgroupAsksFirst)
{
    const struct {
        const char* name;
        std::function<void()> close;
    } paths[] = {
        {"Ctrl+F4", [this] { Key(Qt::Key_F4, Qt::ControlModifier); }},
        {"File > Close", [this] { m_Frame.Commands().Trigger(32830); }},
        {"the window's close", [this] { m_Frame.ActiveChild()->close(); }},
        {"Close ALL windows", [this] { m_Frame.Commands().Trigger(32782); }},
        {"View as an Xbar R Chart", [this] { m_Frame.Commands().Trigger(32772); }},
    };
    const struct {
        int answer;
        const char* typed;
        int rows;
    } answers[] = {{IDCANCEL, "10.001\t10.002", 0}, {IDNO, "10.001\t10.002", 0}, {IDYES, "10.001\t10.002\t10.003", 1}};
    for (const auto& path : paths) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(path.name) + " answered " + std::to_string(answer.answer));
            CSgrpView* view = OpenForm();
            ASSERT_NE(view, nullptr);
            const int rows = int(Rows().size());
            Type(answer.typed);
            m_Prompts.Clear();
            m_Prompts.Answer(answer.answer);
            path.close();
            Settle();
            ASSERT_EQ(m_Prompts.Shown().size(), 1) << m_Prompts.Texts().join("|").toStdString();
            EXPECT_EQ(m_Prompts.Shown()[0].text, Question());
            EXPECT_EQ(m_Prompts.Shown()[0].caption, "Please confirm...");
            EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), platform::MB_YESNOCANCEL);
            EXPECT_EQ(Rows().size(), rows + answer.rows);
            const QList<CSgrpView*> forms = m_Frame.MdiArea()->findChildren<CSgrpView*>();
            if (answer.answer == IDCANCEL) {
                ASSERT_EQ(forms.size(), 1);
                EXPECT_EQ(FieldTexts(forms[0], 4).mid(2), (QStringList{"10.001", "10.002"}));
                forms[0]->CancelEdit();
            } else {
                EXPECT_TRUE(forms.isEmpty() || forms[0]->isHidden() || !forms[0]->m_bSubgroupTyped);
            }
        }
    }
}

// The exit asks too, after its own question; Cancel keeps the program running.
TEST_F(KeyboardWork, TheExitOffersATypedSubgroupForSaving)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Type("10.001\t10.002\t10.003");
    m_Prompts.Answer({IDYES, IDCANCEL});
    m_Frame.close();
    Settle();
    EXPECT_EQ(m_Prompts.Texts().value(1), Question());
    EXPECT_TRUE(m_Frame.isVisible());
    EXPECT_EQ(Rows().size(), 1);

    m_Prompts.Answer({IDYES, IDYES});
    m_Frame.close();
    Settle();
    EXPECT_FALSE(m_Frame.isVisible());
    EXPECT_EQ(Rows().size(), 2);
}

// An exit asked for during a pause asks about the typed subgroup once the
// pause is over; Cancel then keeps the program and the samples, Yes stores
// them and ends it.
TEST_F(KeyboardWork, AnExitDuringAPauseKeepsTheProgramWhenTheTypedSubgroupIsKept)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    Type("10.001\t10.002");
    m_Prompts.Answer({IDYES, IDCANCEL});
    {
        const platform::PauseScope pause;
        m_Frame.close();
    }
    Settle();
    ASSERT_EQ(m_Prompts.Shown().size(), 2) << m_Prompts.Texts().join("|").toStdString();
    EXPECT_EQ(m_Prompts.Texts().value(1), Question());
    EXPECT_TRUE(m_Frame.isVisible());
    EXPECT_FALSE(m_App.m_Exiting);
    const QList<CSgrpView*> forms = m_Frame.MdiArea()->findChildren<CSgrpView*>();
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(FieldTexts(forms[0], 4).mid(2), (QStringList{"10.001", "10.002"}));

    // Yes stores the subgroup, and the exit goes on.
    Type("\t10.003");
    m_Prompts.Answer({IDYES, IDYES});
    {
        const platform::PauseScope pause;
        m_Frame.close();
    }
    Settle();
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_FALSE(m_Frame.isVisible());
    EXPECT_TRUE(m_App.m_Exiting);
}

TEST_F(KeyboardWork, CtrlF6StepsToTheNextWindow)
{
    ASSERT_NE(OpenForm(), nullptr);
    ASSERT_TRUE(m_Frame.Commands().Trigger(32773));
    Settle();
    m_Frame.MdiArea()->setActiveSubWindow(m_Frame.ChildrenFromActive().last());
    CmyMDIChildWnd* first = m_Frame.ActiveChild();
    ASSERT_GE(m_Frame.ChildrenFromActive().size(), 2);
    Key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_NE(m_Frame.ActiveChild(), first);
    Key(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_Frame.ActiveChild(), first);
}

}  // namespace keyboard_work_test
