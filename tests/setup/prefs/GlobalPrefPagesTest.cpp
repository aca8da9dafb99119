// The five Global Preferences pages in their sheet, worked through their
// controls: what they show of their values, what they give back, what they
// refuse, and the choosers of the first page.
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/prefs/CGlobPrf1.h"
#include "setup/prefs/CGlobPrf2.h"
#include "setup/prefs/CGlobPrf3.h"
#include "setup/prefs/CGlobPrf4.h"
#include "setup/prefs/CGlobPrf5.h"
#include "setup/prefs/GlobalPrefModel.h"
#include "setup/prefs/GlobalPrefSheet.h"
#include "platform/dialogs/PartFileDialog.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/ScopedAppState.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::PressAndResult;

namespace {

// These helpers look a control up from the sheet by its id alone, so a test need not name the page
// it sits on. The tests show a page before they touch its controls.
QLineEdit* PageEdit(const QWidget* sheet, int id) { return Control<QLineEdit>(sheet, id); }
QAbstractButton* PageButton(const QWidget* sheet, int id) { return Control<QAbstractButton>(sheet, id); }
QComboBox* Combo(const QWidget* sheet, int id) { return Control<QComboBox>(sheet, id); }

QStringList Items(const QComboBox* combo)
{
    // Takes the item texts unaltered, including the leading blank that some items carry, so the
    // lists compared with it must have those blanks too.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The caption as it shows, with mnemonics resolved.
QString Shown(QWidget* control) { return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name); }

// Runs the real sheet over a set of values, with the modal loops and message boxes scripted. A
// test fills m_Values, lets Run show them and work the controls, and after OK reads from m_Values
// what the pages gave back.
class GlobalPrefPagesTest : public ::testing::Test {
protected:
    // Runs the sheet on m_Values; `work` gets it on screen.
    int Run(std::function<int(CQDZPropertySheet&)> work)
    {
        // Each call builds a new sheet, while m_Values lives on in the fixture. A second Run in
        // the same test therefore starts from what the first one stored.
        CQDZPropertySheet sheet("Global Preferences");
        sheet.m_OKEnabled = 1;
        AddGlobalPrefPages(sheet, m_Values);
        // Queued before DoModal, which does not return until the sheet has ended. The handler uses
        // the captured sheet instead of its QDialog argument, which spares a cast.
        m_Modals.Then([&sheet, work](QDialog&) { return work(sheet); });
        return sheet.DoModal();
    }

    // Shows page `index` and every page before it, as a user clicking the tabs.
    static void Visit(CQDZPropertySheet& s, int index)
    {
        // Goes through the pages in order, beginning with the one already in front. The ASSERT
        // needs a function returning void, which is why this is a helper: the int lambdas given to
        // Run can only use EXPECT. A failure leaves Visit but not the test that called it.
        for (int i = 0; i <= index; ++i)
            ASSERT_TRUE(s.SetActivePage(i)) << i;
    }

    testing_support::ScopedAppState m_App;
    // The pages read and write this object directly, so it has to outlive the sheet in Run.
    GlobalPrefPages m_Values;
    testing_support::ScriptedModals m_Modals;
    testing_support::ScriptedPrompts m_Prompts;
};

TEST_F(GlobalPrefPagesTest, FivePagesInTheirOrder)
{
    Run([](CQDZPropertySheet& s) {
        EXPECT_EQ(s.windowTitle(), "Global Preferences");
        QStringList titles;
        // The titles are read from the page objects, without bringing the pages to the front.
        for (int i = 0; i < s.PageCount(); ++i)
            titles << s.GetPage(i)->Title();
        EXPECT_EQ(titles, QStringList({"General", "Subgroup Entry", "Graphs and Layouts", "Input and Conversion",
                                       "Kenoview Settings"}));
        EXPECT_TRUE(s.OkButton()->isEnabled());
        EXPECT_EQ(s.OkButton()->text(), "All Done (Save)");
        return PressAndResult(s, kIdCancel);
    });
}

// The combo boxes list their items so that the default comes first, and
// "&&" in a caption shows as one "&".
TEST_F(GlobalPrefPagesTest, ListsAndCaptions)
{
    Run([](CQDZPropertySheet& s) {
        // Shows the entry page on the way, so the lists of both pages can be checked below.
        Visit(s, kGraphsPage);
        EXPECT_EQ(Items(Combo(&s, CGlobPrf2::kDataEntryFontId)),
                  QStringList({" Normal (default)", " Small", "Large", "XLarge"}));
        EXPECT_TRUE(Combo(&s, CGlobPrf2::kDataEntryFontId)->isEditable());
        // The two colour lists have different defaults and so a different order: index 2 is Green
        // for a new subgroup and Blue for an edited one. The stored indexes cannot be exchanged
        // between the two fields.
        EXPECT_EQ(Items(Combo(&s, CGlobPrf2::kNewSgColorId)), QStringList({" Blue (Default)", "Black", "Green", "Red"}));
        EXPECT_EQ(Items(Combo(&s, CGlobPrf2::kEditSgColorId)), QStringList({" Red (Default)", "Black", "Blue", "Green"}));
        // The subgroup counts are stored as text and not as an index; the last item, at index 6,
        // stands for "10".
        const QStringList counts = {"(None)", "5", "6", "7", "8", "9", "10"};
        EXPECT_EQ(Items(Combo(&s, CGlobPrf3::kShiftId)), counts);
        EXPECT_EQ(Items(Combo(&s, CGlobPrf3::kTrendId)), counts);
        // The empty fifth item is a real choice. Its index 4 has no keyword, so choosing it drops
        // FONT1 from the rebuilt text.
        EXPECT_EQ(Items(Combo(&s, CGlobPrf3::kGraphFontId)), QStringList({"Small", "Normal", "Large", "X-Large", ""}));
        // Read through the accessible name, because the button's own text would still hold the
        // doubled "&&".
        EXPECT_EQ(Shown(PageButton(&s, CGlobPrf3::kPickAndChooseId)), "Enable \"Pick & Choose\"");
        EXPECT_EQ(Shown(PageButton(&s, CGlobPrf3::kFirstTrendCheckId + 2)), "Both X & R");
        return PressAndResult(s, kIdCancel);
    });
}

TEST_F(GlobalPrefPagesTest, PagesShowTheirValues)
{
    m_Values.general.m_ReportTitle = "Plant 2";
    m_Values.general.m_BackgroundShading = 1;
    m_Values.general.m_ScreenFont = "Arial";
    // Fills the fields that come from the special options and leaves the ones set above, such as
    // the report title, untouched. The station mode and the subgroup counts are not part of this
    // text and are set directly.
    LoadSpecialOptions("FOLDER=/srv/Parts, OOCLOG=ooc.txt, DATAENTRYFONT=LARGE, SGSIZE=4, XBARS=1, "
                       "TITLEBAR=CHARONLY, FONT1=0.8, COMMDELAY=OK, HOTCOM2, //SS=free Text",
                       m_Values);
    // Both texts are only the beginning of an item. "1" selects "10", and "(n" selects "(None)"
    // although the case of the letter differs.
    m_Values.graphs.m_ShiftSubgroups = "1";
    m_Values.graphs.m_TrendSubgroups = "(n";
    m_Values.station.m_StationMode = 1;
    m_Values.station.m_NodeId = "Grinding";
    Run([](CQDZPropertySheet& s) {
        Visit(s, kStationPage);
        EXPECT_EQ(PageEdit(&s, CGlobPrf1::kReportTitleId)->text(), "Plant 2");
        EXPECT_TRUE(PageButton(&s, CGlobPrf1::kFirstShadingId + 1)->isChecked());
        EXPECT_EQ(PageEdit(&s, CGlobPrf1::kScreenFontId)->text(), "Arial");
        // The face cannot be typed; it changes through the font button beside it.
        EXPECT_TRUE(PageEdit(&s, CGlobPrf1::kScreenFontId)->isReadOnly());
        EXPECT_EQ(PageEdit(&s, CGlobPrf1::kDataFolderId)->text(), "/srv/Parts");
        EXPECT_TRUE(PageButton(&s, CGlobPrf1::kOocLogId)->isChecked());
        EXPECT_EQ(PageEdit(&s, CGlobPrf1::kOocLogFileId)->text(), "ooc.txt");
        // The options above name neither the time format nor the trace places, so this line and
        // the next check that the defaults reach the controls.
        EXPECT_TRUE(PageButton(&s, CGlobPrf2::kFirstTimeFormatId + 1)->isChecked());
        EXPECT_EQ(PageEdit(&s, CGlobPrf2::kTracePlacesId)->text(), "2");
        EXPECT_EQ(PageEdit(&s, CGlobPrf2::kDefaultSgSizeId)->text(), "4");
        EXPECT_EQ(Combo(&s, CGlobPrf2::kDataEntryFontId)->currentText(), "Large");
        // A value that begins no item selects none.
        EXPECT_EQ(Combo(&s, CGlobPrf3::kShiftId)->currentText(), "10");
        EXPECT_EQ(Combo(&s, CGlobPrf3::kTrendId)->currentText(), "(None)");
        // The radio buttons of a group have consecutive ids, so the first id plus the stored value
        // is the button to expect: XBARS=1 loads as 2 and checks the third.
        EXPECT_TRUE(PageButton(&s, CGlobPrf3::kFirstVariableChartId + 2)->isChecked());
        EXPECT_TRUE(PageButton(&s, CGlobPrf3::kFirstTitleBarId + 3)->isChecked());
        EXPECT_EQ(Combo(&s, CGlobPrf3::kGraphFontId)->currentText(), "Small");
        EXPECT_EQ(PageEdit(&s, CGlobPrf4::kCommDelayId)->text(), "OK");
        EXPECT_TRUE(PageButton(&s, CGlobPrf4::kHotCom2Id)->isChecked());
        EXPECT_FALSE(PageButton(&s, CGlobPrf4::kHotCom1Id)->isChecked());
        EXPECT_TRUE(PageButton(&s, CGlobPrf5::kFirstStationModeId + 1)->isChecked());
        EXPECT_EQ(PageEdit(&s, CGlobPrf5::kNodeId)->text(), "Grinding");
        return PressAndResult(s, kIdCancel);
    });
}

// What a user changes on the pages comes back in the values and in the
// rebuilt special options; what they leave stays as it was.
TEST_F(GlobalPrefPagesTest, ChangesComeBack)
{
    // Written in the order of the rebuild and with TRACEPLACES present, so that an OK without
    // changes must give back exactly this string.
    const QString options = "QUERY=G, FOLDER=/srv/Parts, OOCLOG=/srv/ooc.txt, ACCESSVER=2000, AUTOTIME=OFF, "
                            "TRACEPLACES=4, SGSIZE=12, SGTEXTCOLOREDIT=GREEN, PARETO=12, SGFLAG=Notes, "
                            "NOMOVINGRANGE, TREND=XR, ATTR=PPM, FONT1=1.3, CONVERTCOMM=4, COMM#3, COMMDELAY=2, "
                            "DP3, //SS=free Text";
    LoadSpecialOptions(options, m_Values);
    m_Values.graphs.m_ShiftSubgroups = "7";
    const GlobalPrefPages before = m_Values;
    // Shows all the pages before OK, so each of them passes its values through its controls. A
    // control that cannot hold its value would alter the text checked below.
    EXPECT_EQ(Run([](CQDZPropertySheet& s) {
                  Visit(s, kStationPage);
                  return PressAndResult(s, kIdOk);
              }),
              IDOK);
    EXPECT_EQ(RebuildSpecialOptions(m_Values), options);
    EXPECT_EQ(m_Values.graphs.m_ShiftSubgroups, "7");

    // Goes back to the values from before the first run, so the differences below come from this
    // run's changes alone.
    m_Values = before;
    Run([](CQDZPropertySheet& s) {
        // The box is on because the options hold OOCLOG=, so this click clears it. The keyword
        // then disappears from the rebuilt text although nobody emptied the file name.
        PageButton(&s, CGlobPrf1::kOocLogId)->click();
        s.SetActivePage(kEntryPage);
        PageButton(&s, CGlobPrf2::kEnterAsTabId)->click();
        PageEdit(&s, CGlobPrf2::kTracePlacesId)->setText("0");
        s.SetActivePage(kGraphsPage);
        PageButton(&s, CGlobPrf3::kFirstVariableChartId + 2)->click();
        // Index 4 is the empty item: FONT1=1.3 goes and nothing takes its place.
        Combo(&s, CGlobPrf3::kGraphFontId)->setCurrentIndex(4);
        Combo(&s, CGlobPrf3::kTrendId)->setCurrentIndex(6);
        s.SetActivePage(kInputPage);
        PageEdit(&s, CGlobPrf4::kCommDelayId)->setText("ok");
        Control<MultiLineEdit>(&s, CGlobPrf4::kExtraOptionsId)->SetText("QUICKTOUR");
        return PressAndResult(s, kIdOk);
    });
    // COMMDELAY changes from 2 to OK, the free text is replaced, and the keywords nobody touched
    // keep their place. The added ones, SGENTER and XBARS, appear where their page writes them and
    // not at the end.
    EXPECT_EQ(RebuildSpecialOptions(m_Values),
              "QUERY=G, FOLDER=/srv/Parts, ACCESSVER=2000, AUTOTIME=OFF, SGENTER=TAB, TRACEPLACES=0, SGSIZE=12, "
              "SGTEXTCOLOREDIT=GREEN, PARETO=12, SGFLAG=Notes, NOMOVINGRANGE, XBARS=1, TREND=XR, ATTR=PPM, "
              "CONVERTCOMM=4, COMM#3, COMMDELAY=OK, DP3, //SS=QUICKTOUR");
    // Checked on its own because the trend count is not part of the special options.
    EXPECT_EQ(m_Values.graphs.m_TrendSubgroups, "10");
    EXPECT_EQ(m_Values.input.m_CommDelay, "OK");
}

// Digits-only edits take no other key; the limits stop typing.
TEST_F(GlobalPrefPagesTest, EditsTakeWhatTheyMay)
{
    Run([](CQDZPropertySheet& s) {
        Visit(s, kGraphsPage);
        // Both edits get the same ten keys. The letters a and b are dropped, then the limit cuts
        // the digits: two fit in the subgroup size, giving "12", and five in the paper height,
        // giving "12345".
        for (int id : {int(CGlobPrf2::kDefaultSgSizeId), int(CGlobPrf3::kPaperTallId)}) {
            QLineEdit* edit = PageEdit(&s, id);
            // Emptied first, so the final text comes from the keys alone.
            edit->clear();
            for (QChar c : QStringLiteral("a1b2345678")) {
                // Real key events are sent because setText() would not go through the edit's
                // handling of keys. Qt's key codes for letters are those of the capitals, hence
                // toUpper(), while the text argument carries the character as typed.
                QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
            }
        }
        EXPECT_EQ(PageEdit(&s, CGlobPrf2::kDefaultSgSizeId)->text(), "12");
        EXPECT_EQ(PageEdit(&s, CGlobPrf3::kPaperTallId)->text(), "12345");
        return PressAndResult(s, kIdCancel);
    });
}

// One value a page should turn down. The page must be the one that holds the control, as it is
// both the page to visit and the one expected to stay in front.
struct Refusal {
    int page;
    int id;
    const char* typed;
    const char* message;
};

// Values the readers would not take keep their page in front with a box.
TEST_F(GlobalPrefPagesTest, RefusedValuesKeepTheirPage)
{
    // The values lie just outside what the loader recognises: CONVERTCOMM takes 1 to 4, so 0 and 9
    // are refused, and "K" is only a part of OK. Trace places may not be empty, while the two
    // fields of the input page may, as AcceptedValues shows.
    const Refusal cases[] = {
        {kEntryPage, CGlobPrf2::kTracePlacesId, "7", "Please enter an integer between 0 and 4."},
        {kEntryPage, CGlobPrf2::kTracePlacesId, "", "Please enter an integer."},
        {kInputPage, CGlobPrf4::kCommDelayId, "3", "Please enter 0, 1, 2 or OK."},
        {kInputPage, CGlobPrf4::kCommDelayId, "K", "Please enter 0, 1, 2 or OK."},
        {kInputPage, CGlobPrf4::kConvertCommId, "9", "Please enter an integer between 1 and 4."},
        {kInputPage, CGlobPrf4::kConvertCommId, "0", "Please enter an integer between 1 and 4."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.typed);
        // A recorder of its own for each case, so the texts checked below hold only this case's
        // boxes.
        testing_support::ScriptedPrompts prompts;
        // Two answers, because the bad value is met twice: once when leaving the page and once on
        // OK.
        prompts.Answer({IDOK, IDOK});
        Run([&c](CQDZPropertySheet& s) {
            Visit(s, c.page);
            PageEdit(&s, c.id)->setText(c.typed);
            EXPECT_FALSE(s.SetActivePage(kGeneralPage));
            // Clicked directly, as the refused OK must leave the sheet open and the script goes on
            // with it.
            s.OkButton()->click();
            EXPECT_EQ(s.GetActiveIndex(), c.page);
            // Cancel gets out although the bad value is still in the edit. It brings no third box,
            // since exactly two texts are expected below.
            return PressAndResult(s, kIdCancel);
        });
        EXPECT_EQ(prompts.Texts(), QStringList({c.message, c.message}));
        EXPECT_EQ(prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    }
}

TEST_F(GlobalPrefPagesTest, AcceptedValues)
{
    // Pairs of what is typed and what is stored. "oK" is stored as "OK", the only spelling that
    // the rebuild writes.
    const std::pair<const char*, const char*> delays[] = {{"0", "0"}, {"2", "2"}, {"oK", "OK"}, {"", ""}};
    for (const auto& [typed, stored] : delays) {
        // m_Values is not reset between the rounds. Each round sets both edits, so a result cannot
        // be left over from the one before.
        Run([typed](CQDZPropertySheet& s) {
            Visit(s, kInputPage);
            PageEdit(&s, CGlobPrf4::kCommDelayId)->setText(typed);
            PageEdit(&s, CGlobPrf4::kConvertCommId)->setText("");
            return PressAndResult(s, kIdOk);
        });
        EXPECT_EQ(m_Values.input.m_CommDelay, stored) << typed;
        EXPECT_EQ(m_Values.input.m_ConvertComm, "");
    }
}

// Adds a temporary folder for the layout files and a helper that works the file dialog opened from
// the sheet.
class StartLayoutTest : public GlobalPrefPagesTest {
protected:
    // Presses the layout's "Choose..." with `name` typed in the file dialog
    // and OK pressed, or with the dialog ending at once as if it had let the
    // name through; the edit's text afterwards.
    QString Choose(const QString& name, bool throughOk = true)
    {
        // Copied out while the sheet is on screen, because the sheet and its edits are gone once
        // Run returns.
        QString shown;
        const QString dir = m_Dir.path();
        Run([&](CQDZPropertySheet& s) {
            // A marker: if the edit still says "before" afterwards, the dialog has chosen nothing.
            PageEdit(&s, CGlobPrf1::kStartLayoutId)->setText("before");
            // Queued from inside the running sheet and before the click, because the click opens
            // the nested dialog and returns only after it has closed.
            m_Modals.Then([&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Select the LAYOUT to Load upon Start-up");
                auto* file = static_cast<QFileDialog*>(&d);
                EXPECT_EQ(file->labelText(QFileDialog::Accept), "Select");
                // Names typed without a path are looked up here, so the tests can use bare file
                // names.
                file->setDirectory(dir);
                Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText(name);
                // Returning Accepted without pressing OK skips the dialog's own check of the name.
                // The page then gets a name that the dialog would normally have dealt with itself.
                return throughOk ? PressAndResult(d, kIdOk) : int(QDialog::Accepted);
            });
            PageButton(&s, CGlobPrf1::kStartLayoutButtonId)->click();
            shown = PageEdit(&s, CGlobPrf1::kStartLayoutId)->text();
            return PressAndResult(s, kIdCancel);
        });
        return shown;
    }

    void Touch(const QString& name)
    {
        // Opening for writing creates the empty file, and the destructor closes it. The tests need
        // only its existence, not its contents.
        QFile file(m_Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_Dir;
};

TEST_F(StartLayoutTest, AnExistingLayoutIsShown)
{
    // The ending is given in capitals, as the page adds it. On a file system that distinguishes
    // case another spelling would be another file.
    Touch("Shift1.LA2");
    EXPECT_EQ(Choose("Shift1.LA2"), m_Dir.filePath("Shift1.LA2"));
    // A bare name stands for its layout file.
    Touch("Shift1");
    // The file without an ending exists as well, yet the edit shows the name with .LA2 added,
    // which is the file created first.
    EXPECT_EQ(Choose("Shift1"), m_Dir.filePath("Shift1.LA2"));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(StartLayoutTest, MissingFilesAreNamed)
{
    // Two different checks fail here. "Missing.LA2" does not exist at all. "Bare" does exist, but
    // the layout it stands for, "Bare.LA2", does not, and this gets a text of its own.
    m_Prompts.Answer({IDOK, IDOK});
    EXPECT_EQ(Choose("Missing.LA2"), "before");
    Touch("Bare");
    EXPECT_EQ(Choose("Bare"), "before");
    EXPECT_EQ(m_Prompts.Texts(),
              QStringList({"Sorry, unable to find the .LA2 File '" + m_Dir.filePath("Missing.LA2") +
                               "'.\n\nPlease choose a different file.",
                           "Sorry, unable to find the Layout File '" + m_Dir.filePath("Bare.LA2") +
                               "'.\n\nPlease choose a different Layout."}));
    for (const PromptRecord& box : m_Prompts.Shown()) {
        EXPECT_EQ(box.caption, "The file was not found");
        EXPECT_EQ(box.Icon(), unsigned(MB_ICONEXCLAMATION));
    }
}

TEST_F(StartLayoutTest, ThePatternChoosesNothing)
{
    // The pattern is passed on as if the dialog had accepted it. The page must leave its edit
    // alone, and without a message box.
    EXPECT_EQ(Choose("*.LA2", false), "before");
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(GlobalPrefPagesTest, DrawingDriverIsAnExistingProgram)
{
    QTemporaryDir dir;
    QFile program(dir.filePath("viewer"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // Closed at once, as an empty file of that name is enough to count as an existing program.
    program.close();
    m_Prompts.Answer(IDOK);
    Run([&](CQDZPropertySheet& s) {
        // The missing name comes first and uses up the one scripted answer; the existing one must
        // then go through without a box. Here the name is taken as it stands, with no ending
        // added.
        for (const QString& name : {QString("gone"), QString("viewer")}) {
            m_Modals.Then([&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Select the Program to use for Graphics Displays");
                static_cast<QFileDialog*>(&d)->setDirectory(dir.path());
                Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText(name);
                return PressAndResult(d, kIdOk);
            });
            PageButton(&s, CGlobPrf1::kDrawingDriverButtonId)->click();
        }
        EXPECT_EQ(PageEdit(&s, CGlobPrf1::kDrawingDriverId)->text(), dir.filePath("viewer"));
        return PressAndResult(s, kIdOk);
    });
    EXPECT_EQ(m_Prompts.Texts(), QStringList({"Sorry, unable to find the .EXE File '" + dir.filePath("gone") +
                                              "'.\n\nPlease choose a different file."}));
    EXPECT_EQ(m_Values.general.m_DrawingDriver, dir.filePath("viewer"));
}

// Both font buttons start from the application's saved face, also after a
// choice made on the page; Cancel leaves the field.
TEST_F(GlobalPrefPagesTest, FontDialogsStartFromTheSavedFace)
{
    const QStringList families = QFontDatabase::families();
    // Without these faces the dialog could report a substitute family, and the presets compared
    // below would mean nothing.
    if (!families.contains("Liberation Serif") || !families.contains("Liberation Mono"))
        GTEST_SKIP() << "the Liberation fonts are not installed";
    // The screen face is set only in the application and not in m_Values, so the preset of the
    // screen font dialog can come from nowhere else.
    m_App.m_PrinterFont = "Liberation Serif";
    m_App.m_ScreenFont = "Liberation Mono";
    m_Values.general.m_PrinterFont = "Liberation Serif";
    QStringList presets;
    // Scripts one font dialog: it notes the face the dialog opened with, before selecting another,
    // and ends with the given result. The family and the result are captured by value because the
    // handler runs after this lambda has returned.
    const auto choose = [&](const QString& family, int result) {
        m_Modals.Then([&presets, family, result](QDialog& d) {
            auto& dialog = static_cast<QFontDialog&>(d);
            presets << dialog.currentFont().family();
            dialog.setCurrentFont(QFont(family));
            return result;
        });
    };
    Run([&](CQDZPropertySheet& s) {
        choose("Liberation Mono", QDialog::Accepted);
        PageButton(&s, CGlobPrf1::kPrinterFontButtonId)->click();
        EXPECT_EQ(PageEdit(&s, CGlobPrf1::kPrinterFontId)->text(), "Liberation Mono");
        // Opened while the page already shows "Liberation Mono". The face selected here is given
        // up with the dialog, so the edit must not change.
        choose("Liberation Sans", QDialog::Rejected);
        PageButton(&s, CGlobPrf1::kPrinterFontButtonId)->click();
        EXPECT_EQ(PageEdit(&s, CGlobPrf1::kPrinterFontId)->text(), "Liberation Mono");
        choose("Liberation Serif", QDialog::Accepted);
        PageButton(&s, CGlobPrf1::kScreenFontButtonId)->click();
        return PressAndResult(s, kIdOk);
    });
    // The second entry is the telling one: the page showed Mono by then, but the dialog opened
    // with the saved Serif again.
    EXPECT_EQ(presets, QStringList({"Liberation Serif", "Liberation Serif", "Liberation Mono"}));
    EXPECT_EQ(m_Values.general.m_PrinterFont, "Liberation Mono");
    EXPECT_EQ(m_Values.general.m_ScreenFont, "Liberation Serif");
}

} // namespace

namespace {

// The station log writes the Node ID in quotes: a quote of its own is
// refused in every mode, and the page stays until it is gone.
TEST_F(GlobalPrefPagesTest, ANodeIdWithAQuoteIsRefused)
{
    // Enabled and disabled stand for the two sides: a disabled station may leave the Node ID out,
    // yet a quote in it is refused all the same.
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        testing_support::ScriptedPrompts prompts;
        // One answer is enough, because the page is left only once with the quote in place. The
        // corrected name must raise no box.
        prompts.Answer(IDOK);
        Run([mode](CQDZPropertySheet& s) {
            Visit(s, kStationPage);
            PageButton(&s, CGlobPrf5::kFirstStationModeId + mode)->click();
            // Holds a comma as well as the quote. The corrected text keeps the comma and is
            // accepted, so only the quote is at fault.
            PageEdit(&s, CGlobPrf5::kNodeId)->setText("Gr\"ind, 2");
            EXPECT_FALSE(s.SetActivePage(kGeneralPage));
            EXPECT_EQ(s.GetActiveIndex(), kStationPage);
            PageEdit(&s, CGlobPrf5::kNodeId)->setText("Grind, 2");
            return PressAndResult(s, kIdOk);
        });
        // Stops the test here if the count is wrong, since the checks below index the first box.
        ASSERT_EQ(prompts.Shown().size(), 1);
        EXPECT_EQ(prompts.Shown()[0].text,
                  "You entered an invalid character in the Node ID.\nYou are not allowed to use:    \" ");
        EXPECT_EQ(prompts.Shown()[0].caption, "Invalid characters entered...");
        EXPECT_EQ(prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(m_Values.station.m_NodeId, "Grind, 2");
    }
}

// An enabled or manager station needs a Node ID; a disabled one does not.
TEST_F(GlobalPrefPagesTest, StationsInTheOverviewNeedANodeId)
{
    // Pairs of a station mode and whether a blank Node ID lets the user leave the page.
    const std::pair<int, bool> modes[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& [mode, passes] : modes) {
        SCOPED_TRACE(mode);
        testing_support::ScriptedPrompts prompts;
        // An answer is queued only where a box is due; the disabled station must get by without
        // one.
        if (!passes)
            prompts.Answer(IDOK);
        Run([mode, passes](CQDZPropertySheet& s) {
            Visit(s, kStationPage);
            PageButton(&s, CGlobPrf5::kFirstStationModeId + mode)->click();
            // Two blanks count as no Node ID at all, so the check cannot be satisfied by spaces.
            PageEdit(&s, CGlobPrf5::kNodeId)->setText("  ");
            EXPECT_EQ(s.SetActivePage(kGeneralPage), passes);
            // The page change has succeeded, so there is nothing to correct and the sheet can be
            // cancelled.
            if (passes)
                return PressAndResult(s, kIdCancel);
            EXPECT_EQ(s.GetActiveIndex(), kStationPage);
            PageEdit(&s, CGlobPrf5::kNodeId)->setText("Grinding");
            return PressAndResult(s, kIdOk);
        });
        EXPECT_EQ(prompts.Texts(),
                  passes ? QStringList() : QStringList({"Please enter a Node ID (Station Name) for this station."}));
        if (!passes) {
            EXPECT_EQ(m_Values.station.m_NodeId, "Grinding");
            // The mode chosen before the refusal must survive it and be stored together with the
            // corrected name.
            EXPECT_EQ(m_Values.station.m_StationMode, mode);
        }
    }
}

} // namespace

namespace {

// The data folder comes from the main frame's folder chooser; Cancel leaves
// the field as it was.
TEST_F(GlobalPrefPagesTest, DataFolderFromTheFolderChooser)
{
    // The frame is not passed to the sheet or its pages. While this object exists, the folder
    // button reaches it by itself, and the test sets the next answer through m_Folder.
    testing_support::FrameStandIn frame;
    m_Values.general.m_DataFolder = "/srv/Old";
    Run([&frame](CQDZPropertySheet& s) {
        // An empty folder is how the chooser reports Cancel.
        frame.m_Folder.clear();
        PageButton(&s, CGlobPrf1::kDataFolderButtonId)->click();
        EXPECT_EQ(PageEdit(&s, CGlobPrf1::kDataFolderId)->text(), "/srv/Old");
        frame.m_Folder = "/srv/New Parts";
        PageButton(&s, CGlobPrf1::kDataFolderButtonId)->click();
        EXPECT_EQ(PageEdit(&s, CGlobPrf1::kDataFolderId)->text(), "/srv/New Parts");
        return PressAndResult(s, kIdOk);
    });
    // Both clicks have asked, the cancelled one too, and with the same prompt.
    EXPECT_EQ(frame.m_FolderPrompts,
              QStringList(2, "Please choose the directory which you wish to\nuse as the default data folder."));
    EXPECT_EQ(m_Values.general.m_DataFolder, "/srv/New Parts");
    // The blank inside the path does not end the value, so the folder is written whole;
    // TRACEPLACES=2 is the default that is written in any case.
    EXPECT_EQ(RebuildSpecialOptions(m_Values), "FOLDER=/srv/New Parts, TRACEPLACES=2, ");
}

} // namespace
