// The Chart Options dialog: the values its exchange refuses or keeps, what
// it enables and shows, the date texts it checks, Cancel leaving the
// document's choice, and OK loading the chosen subgroups of a Part file.
#include "setup/chartoptions/ChartOptionsDlg.h"

#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "setup/query/QueryWizardDlg.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/SpineFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace platform;
using namespace partfiles;
using testing_support::FrameStandIn;
using testing_support::PressAndResult;
using testing_support::ScriptedModals;
using Dlg = CChartOptionsDlg;

namespace {

// Also the name of the characteristic's table, so it returns in brackets in each SELECT the tests
// expect.
const QString kKey = "Bore ---- Lathe";
const QString kTitle = "Chart Options";
const QString kYearsMessage = "Please enter a year such as 2004, or two years such as 2003-2004.";

QLineEdit* Edit(const QDialog& d, int id)
{
    return Control<QLineEdit>(&d, id);
}

QAbstractButton* Button(const QDialog& d, int id)
{
    return Control<QAbstractButton>(&d, id);
}

// The user types `text` over the box's text, key by key.
void Type(const QDialog& d, int id, const QString& text)
{
    QLineEdit* box = Edit(d, id);
    // The old text is selected and deleted first, so that typing "" leaves an empty box.
    box->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(box, &erase);
    for (QChar ch : text) {
        // The key code is 0 because the edit inserts the text of the event. Going through key
        // events matters: QLineEdit reports typed text with textEdited, which setText does not
        // emit.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &key);
    }
}

class ChartOptions : public SpineFixture {
protected:
    // A characteristic charted from its 25 most recent subgroups, computed
    // limits, R/d2, the standard report.
    ChartOptions()
    {
        // Tests change single members of this state before they call Run. Many expectations rest
        // on it: the size 5 limits the pick sample, and 25, 27 and 10 are the values that must
        // survive a refusal.
        m_Doc.m_CurrentChar = kKey;
        m_Doc.m_SgSize = 5;
        m_Doc.m_SelMostRecent = true;
        m_Doc.m_MostRecentCount = 25;
        m_Doc.m_ChartWidth = 27;
        m_Doc.m_LimitsComputed = true;
        m_Doc.m_SdRd2 = true;
        m_Doc.m_ReportStandard = true;
        m_Doc.m_BlankSheetRoom = 10;
        m_Doc.m_PickSample = 0;
        // Months and quarters count from 1 in the document, so these are March and the first
        // quarter, while the lists of the dialog count from 0.
        m_Doc.m_MonthIndex = 3;
        m_Doc.m_QuarterIndex = 1;
        m_Doc.m_Query = "[Shift]='A'";
        SetFieldList(m_Doc, 5, kShiftOnly);
    }

    // Runs the dialog: `act` works on it and gives the result of the button
    // it pressed last.
    int Run(const std::function<int(QDialog&)>& act)
    {
        ScriptedModals modals;
        modals.Then([&](QDialog& d) { return act(d); });
        // The dialog works on the document it points to, so the pointer is set before DoModal. The
        // script is queued before that too, since DoModal returns only when the dialog has closed.
        Dlg dlg;
        dlg.m_pDoc = &m_Doc;
        const int result = dlg.DoModal();
        // value(0) gives an empty string when no dialog came up, so the check fails instead of
        // reading past the end of the list.
        EXPECT_EQ(modals.Titles().value(0), kTitle);
        return result;
    }

    // OK is refused: the dialog is still open after it; Cancel then closes it.
    void ExpectOkRefused(QDialog& d)
    {
        // PressAndResult gives 0 while the button has not ended the dialog.
        EXPECT_EQ(PressAndResult(d, kIdOk), 0);
        EXPECT_TRUE(d.isVisible());
    }

    // Today is fixed at March 10, 2004. "This Month" and the dates of the Part file tests depend
    // on it.
    ScopedManualClock m_Clock{LocalTime{2004, 3, 10, 9, 30, 0, 0}};
    FrameStandIn m_Frame;
    CQuorinDoc m_Doc;
};

// --- The exchange's ranges ---

struct RefusedCase {
    // Becomes part of the test's name, so it must be unique within its suite and made of letters
    // and digits.
    const char* name;
    int box;
    QString typed;
    QString message;
};

class Refused : public ChartOptions, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, KeepsTheDialogOpenWithTheFrameworksMessage)
{
    const RefusedCase& c = GetParam();
    // The answer is queued before the dialog runs, because the message box comes up inside the
    // press of OK.
    m_Prompts.Answer(IDOK);
    const int result = Run([&](QDialog& d) {
        Type(d, c.box, c.typed);
        ExpectOkRefused(d);
        // The whole refused text is selected again, so the next key the user types replaces it.
        EXPECT_EQ(Edit(d, c.box)->selectedText(), c.typed);
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{c.message});
    // Both numbers are checked in each case, so a refusal of one must not have stored the other
    // either.
    EXPECT_EQ(m_Doc.m_ChartWidth, 27);
    EXPECT_EQ(m_Doc.m_MostRecentCount, 25);
}

// Width runs from 2 to 200 and the count from 1 to 2000: 1, 0 and 2001 lie just outside. "2x" is
// no number at all and gets the shorter message without a range.
INSTANTIATE_TEST_SUITE_P(Ranges, Refused,
    ::testing::Values(RefusedCase{"WidthOne", Dlg::kChartWidthId, "1", "Please enter an integer between 2 and 200."},
                      RefusedCase{"Width500", Dlg::kChartWidthId, "500", "Please enter an integer between 2 and 200."},
                      RefusedCase{"CountZero", Dlg::kMostRecentCountId, "0", "Please enter an integer between 1 and 2000."},
                      RefusedCase{"Count2001", Dlg::kMostRecentCountId, "2001", "Please enter an integer between 1 and 2000."},
                      RefusedCase{"CountNoNumber", Dlg::kMostRecentCountId, "2x", "Please enter an integer."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChartOptions, ARoomOutsideTwoToFiftyIsKeptSilently)
{
    // Unlike the width and the count, a bad room does not hold OK back: no box is shown and the
    // document keeps its 10. "51" and "1" are just outside the range, "x" is no number.
    for (const QString room : {"51", "1", "x"}) {
        Run([&](QDialog& d) {
            Type(d, Dlg::kBlankSheetRoomId, room);
            return PressAndResult(d, kIdOk);
        });
        EXPECT_EQ(m_Doc.m_BlankSheetRoom, 10) << room.toStdString();
    }
    // The upper end itself is accepted, which also proves that the box is read at all.
    Run([&](QDialog& d) {
        Type(d, Dlg::kBlankSheetRoomId, "50");
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(m_Doc.m_BlankSheetRoom, 50);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(ChartOptions, APickSampleAboveTheSubgroupSizeIsReportedAndTheOldOneKept)
{
    // Without this keyword the sample box is hidden. The subgroup size is 5, so 6 is the first
    // number too large.
    m_App.m_SpecialOptions = "PICKANDCHOOSE";
    m_Doc.m_PickSample = 2;
    m_Prompts.Answer(IDOK);
    const int result = Run([&](QDialog& d) {
        EXPECT_TRUE(Edit(d, Dlg::kPickSampleId)->isVisible());
        Type(d, Dlg::kPickSampleId, "6");
        return PressAndResult(d, kIdOk);
    });
    // The box reports the number, but the dialog still closes with OK and only the sample keeps
    // its old value, 2. This differs from the refusals above, where the dialog stays open.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"'Pick & Choose' Sample Number is Invalid.\n\n  It must be between 1 and 5 or\n\n"
                                             "  zero or blank to include All Samples"});
    EXPECT_EQ(m_Doc.m_PickSample, 2);
}

TEST_F(ChartOptions, AnEmptyPickSampleTakesAllSamples)
{
    m_App.m_SpecialOptions = "PICKANDCHOOSE";
    m_Doc.m_PickSample = 2;
    Run([&](QDialog& d) {
        Type(d, Dlg::kPickSampleId, "");
        return PressAndResult(d, kIdOk);
    });
    // Blank is stored as 0, which stands for all samples; the old 2 is not kept.
    EXPECT_EQ(m_Doc.m_PickSample, 0);
}

TEST_F(ChartOptions, AStoredPickSampleOutOfRangeIsReportedOnOpening)
{
    m_App.m_SpecialOptions = "PICKANDCHOOSE";
    // 9 is above the subgroup size of 5. The box comes up as the dialog fills its controls, before
    // any button is pressed, and Cancel does not check a second time.
    m_Doc.m_PickSample = 9;
    m_Prompts.Answer(IDOK);
    Run([&](QDialog& d) { return PressAndResult(d, kIdCancel); });
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
}

// --- What is enabled and shown ---

// The enabled state of the controls.
QMap<int, bool> Enabled(const QDialog& d)
{
    // Kept by control id, so that a test can note the states while the dialog is open and check
    // them after it has closed.
    QMap<int, bool> on;
    for (int id : {Dlg::kComputedId, Dlg::kModifiedId, Dlg::kExtendedId, Dlg::kSdRd2Id, Dlg::kSdRmsId,
                   Dlg::kStandardReportId, Dlg::kActionReportId, Dlg::kLongReportId, Dlg::kBlankSheetId,
                   Dlg::kChartWidthId, Dlg::kBlankSheetRoomId, Dlg::kRoomLabelId, Dlg::kMostRecentCountId,
                   Dlg::kDefineQueryId, Dlg::kTodayId, Dlg::kYearsTextId})
        on[id] = Control<QWidget>(&d, id)->isEnabled();
    return on;
}

TEST_F(ChartOptions, SelectionOnlyModeLeavesOnlyTheSubgroupChoice)
{
    // The keyword and the limit below give the long report and the extended button what they need
    // elsewhere. If they are disabled here, it is because of the mode and not for lack of these.
    m_App.m_SpecialOptions = "LONGREPORT=YES";
    // With the computed limits and R/d2 of the fixture both cleared, the document has no choice
    // left for its limits or its deviation method, and the dialog offers the selection of
    // subgroups alone.
    m_Doc.m_LimitsComputed = false;
    m_Doc.m_SdRd2 = false;
    m_Doc.m_UCLx = 10.2;
    QMap<int, bool> on;
    Run([&](QDialog& d) {
        on = Enabled(d);
        return PressAndResult(d, kIdCancel);
    });
    for (int id : {Dlg::kComputedId, Dlg::kModifiedId, Dlg::kExtendedId, Dlg::kSdRd2Id, Dlg::kSdRmsId,
                   Dlg::kStandardReportId, Dlg::kActionReportId, Dlg::kLongReportId, Dlg::kBlankSheetId,
                   Dlg::kChartWidthId, Dlg::kBlankSheetRoomId, Dlg::kRoomLabelId})
        EXPECT_FALSE(on[id]) << id;
    for (int id : {Dlg::kMostRecentCountId, Dlg::kDefineQueryId, Dlg::kTodayId, Dlg::kYearsTextId})
        EXPECT_TRUE(on[id]) << id;
}

TEST_F(ChartOptions, SelectionOnlyModeKeepsTheDeviationMethodWhenOneIsSet)
{
    // Only the limits are cleared; R/d2 stays set from the fixture. That is the difference from
    // the test above, and both deviation buttons stay enabled for it.
    m_Doc.m_LimitsComputed = false;
    // 0 would be refused in an enabled box, whose range starts at 2.
    m_Doc.m_ChartWidth = 0;
    QMap<int, bool> on;
    const int result = Run([&](QDialog& d) {
        on = Enabled(d);
        Button(d, Dlg::kThisMonthId)->click();
        return PressAndResult(d, kIdOk);
    });
    EXPECT_TRUE(on[Dlg::kSdRd2Id]);
    EXPECT_TRUE(on[Dlg::kSdRmsId]);
    // The disabled width of a temporary document does not hold OK back.
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_Doc.m_SelThisMonth);
    EXPECT_EQ(m_Doc.m_SelectionTitle, "This Month");
}

TEST_F(ChartOptions, ExtendedNeedsAnExtendedLimit)
{
    // Extended is chosen in the document, but none of the four limits is set, so the button is
    // disabled. Setting a single one, the LCLr below, is enough to enable it.
    m_Doc.m_LimitsComputed = false;
    m_Doc.m_LimitsExtended = true;
    // Starts as the opposite of what is expected, so the check fails if the dialog never ran.
    bool enabled = true;
    Run([&](QDialog& d) {
        enabled = Button(d, Dlg::kExtendedId)->isEnabled();
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_FALSE(enabled);
    m_Doc.m_LCLr = 0.01;
    Run([&](QDialog& d) {
        enabled = Button(d, Dlg::kExtendedId)->isEnabled();
        EXPECT_TRUE(Button(d, Dlg::kExtendedId)->isChecked());
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_TRUE(enabled);
}

struct ShownCase {
    const char* name;
    QString options;
    // A negative number hides the sample box even when the keyword is given.
    int pickSample;
    bool longReport;
    bool sampleBox;
};

class Shown : public ChartOptions, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(Shown, LongReportAndTheSampleBoxFollowTheirKeywords)
{
    const ShownCase& c = GetParam();
    m_App.m_SpecialOptions = c.options;
    m_Doc.m_PickSample = c.pickSample;
    Run([&](QDialog& d) {
        // Without its keyword the long report is both hidden and disabled.
        EXPECT_EQ(Button(d, Dlg::kLongReportId)->isVisible(), c.longReport);
        EXPECT_EQ(Button(d, Dlg::kLongReportId)->isEnabled(), c.longReport);
        EXPECT_EQ(Edit(d, Dlg::kPickSampleId)->isVisible(), c.sampleBox);
        EXPECT_EQ(Control<QLabel>(&d, Dlg::kPickSampleLabelId)->isVisible(), c.sampleBox);
        // A hidden box is not checked for its text; the one case that shows it expects the stored
        // 3.
        if (c.sampleBox) {
            EXPECT_EQ(Edit(d, Dlg::kPickSampleId)->text(), QString::number(c.pickSample));
        }
        return PressAndResult(d, kIdCancel);
    });
}

INSTANTIATE_TEST_SUITE_P(Keywords, Shown,
    ::testing::Values(ShownCase{"None", "", 0, false, false},
                      ShownCase{"LongReport", "LONGREPORT=YES", 0, true, false},
                      ShownCase{"PickAndChoose", "PICKANDCHOOSE", 3, false, true},
                      ShownCase{"PickAndChooseWithoutASample", "PICKANDCHOOSE, LONGREPORT=YES", -1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChartOptions, UnderQueryGTheMainFramesQueryTextBecomesTheDocumentsQuery)
{
    m_App.m_SpecialOptions = "QUERY=G";
    // Differs from the document's own condition, [Shift]='A', so the label tells which of the two
    // was used.
    m_Frame.m_QueryText = "[Shift]='C'";
    QString label;
    Run([&](QDialog& d) {
        label = Control<QLabel>(&d, Dlg::kQueryLabelId)->text();
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_EQ(label, "[Shift]='C'");
    // The text is taken over when the dialog opens, so it stays in the document even though the
    // dialog was cancelled.
    EXPECT_EQ(m_Doc.m_Query, "[Shift]='C'");
}

// --- The date texts checked on OK ---

struct DateTextCase {
    const char* name;
    // The order of a date: 0 is month first, 1 day first and 2 year first. It decides both how the
    // week's date is read and which example the message gives.
    int dateStyle;
    // The id of the button that is clicked, which decides the box that is checked on OK.
    int choice;
    QString typed;
    QString message; // "" passes
};

class DateTexts : public ChartOptions, public ::testing::WithParamInterface<DateTextCase> {};

TEST_P(DateTexts, AreCheckedForTheirChoice)
{
    const DateTextCase& c = GetParam();
    m_App.m_DateStyle = c.dateStyle;
    // Only the week has a box of its own. Years, quarter and month share the years box, and "This
    // Month" types into it as well, to show that it is then ignored.
    const int box = c.choice == Dlg::kWeekOfId ? Dlg::kWeekTextId : Dlg::kYearsTextId;
    if (!c.message.isEmpty())
        m_Prompts.Answer(IDOK);
    int result = Run([&](QDialog& d) {
        Button(d, c.choice)->click();
        Type(d, box, c.typed);
        if (c.message.isEmpty())
            return PressAndResult(d, kIdOk);
        ExpectOkRefused(d);
        EXPECT_EQ(Edit(d, box)->selectedText(), c.typed);
        return PressAndResult(d, kIdCancel);
    });
    if (c.message.isEmpty()) {
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty());
        // The rest applies to a refused text only.
        return;
    }
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, c.message);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Chart Options");
    // The dialog had moved to another choice, but the refused OK and the Cancel after it left the
    // document on its most recent subgroups.
    EXPECT_TRUE(m_Doc.m_SelMostRecent);
}

// The three examples name the same day, March 5, 2004, each in the order of its date style.
const QString kMdy = "Please enter the week's date as month-day-year, such as 3-5-04.";
const QString kDmy = "Please enter the week's date as day-month-year, such as 5-3-04.";
const QString kYmd = "Please enter the week's date as year-month-day, such as 04-3-5.";

// "13-30-2003" is made of numbers but has no such month when read month first. The two accepted
// weeks are the same day, December 30, 2003, written for styles 0 and 1. Two years may be joined
// by a hyphen or a comma.
INSTANTIATE_TEST_SUITE_P(Choices, DateTexts,
    ::testing::Values(DateTextCase{"EmptyYears", 0, Dlg::kYearsId, "", kYearsMessage},
                      DateTextCase{"ThreeDigitYear", 0, Dlg::kYearsId, "200", kYearsMessage},
                      DateTextCase{"LettersForQuarter", 1, Dlg::kQuarterId, "abc", kYearsMessage},
                      DateTextCase{"EmptyYearForMonth", 2, Dlg::kMonthId, "", kYearsMessage},
                      DateTextCase{"TwoYears", 0, Dlg::kYearsId, "2003-2004", ""},
                      DateTextCase{"TwoYearsForMonth", 1, Dlg::kMonthId, "2003,2004", ""},
                      DateTextCase{"LetteredWeekMonthFirst", 0, Dlg::kWeekOfId, "3-x-04", kMdy},
                      DateTextCase{"LetteredWeekDayFirst", 1, Dlg::kWeekOfId, "3-x-04", kDmy},
                      DateTextCase{"LetteredWeekYearFirst", 2, Dlg::kWeekOfId, "04-x-3", kYmd},
                      DateTextCase{"NoSuchDayMonthFirst", 0, Dlg::kWeekOfId, "13-30-2003", kMdy},
                      DateTextCase{"AWeekMonthFirst", 0, Dlg::kWeekOfId, "12-30-2003", ""},
                      DateTextCase{"AWeekDayFirst", 1, Dlg::kWeekOfId, "30-12-2003", ""},
                      // An unchosen box is not read.
                      DateTextCase{"YearsOfAnotherChoice", 0, Dlg::kThisMonthId, "abc", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The copy of the choice ---

TEST_F(ChartOptions, TypingACountSelectsMostRecentOnTheDialogOnly)
{
    m_Doc.m_SelMostRecent = false;
    m_Doc.m_SelThisWeek = true;
    // Both start as the opposite of what is expected, so they pass only if the dialog really set
    // them.
    bool mostRecent = false, thisWeek = true;
    Run([&](QDialog& d) {
        // No button is clicked: typing the count alone moves the choice from this week to the most
        // recent subgroups.
        Type(d, Dlg::kMostRecentCountId, "4");
        mostRecent = Button(d, Dlg::kMostRecentId)->isChecked();
        thisWeek = Button(d, Dlg::kThisWeekId)->isChecked();
        return PressAndResult(d, kIdCancel);
    });
    EXPECT_TRUE(mostRecent);
    EXPECT_FALSE(thisWeek);
    // Cancel drops both the choice and the typed 4, so the document still has this week and its
    // count of 25.
    EXPECT_TRUE(m_Doc.m_SelThisWeek);
    EXPECT_FALSE(m_Doc.m_SelMostRecent);
    EXPECT_EQ(m_Doc.m_MostRecentCount, 25);
}

// "define ..." runs the wizard on the document; `wizardButton` ends it after
// the user typed a Shift of B.
void DefineShiftB(QDialog& d, int wizardButton)
{
    // The wizard runs inside the chart options dialog, whose own script is still at work, so it
    // gets a script of its own.
    ScriptedModals wizard;
    wizard.Then([&](QDialog& w) {
        // The document already carries the condition [Shift]='A'. It is cleared first so that the
        // new condition is [Shift]='B' alone.
        Control<QAbstractButton>(&w, CQueryWizardDlg::kClearId)->click();
        auto* list = Control<QListWidget>(&w, CQueryWizardDlg::kFieldListId);
        list->setCurrentItem(list->findItems("Shift", Qt::MatchExactly).value(0));
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, "B");
        QApplication::sendEvent(Control<QLineEdit>(&w, CQueryWizardDlg::kValueId), &key);
        return PressAndResult(w, wizardButton);
    });
    // The click returns after the wizard has closed, so the title can be checked right behind it.
    Button(d, Dlg::kDefineQueryId)->click();
    EXPECT_EQ(wizard.Titles(), QStringList{"Query Wizard - Enter your query and click OK"});
}

TEST_F(ChartOptions, DefineShowsTheWizardsConditionAndSelectsTheUserQuery)
{
    QString label;
    bool userQuery = false;
    Run([&](QDialog& d) {
        DefineShiftB(d, kIdOk);
        label = Control<QLabel>(&d, Dlg::kQueryLabelId)->text();
        userQuery = Button(d, Dlg::kUserQueryId)->isChecked();
        return PressAndResult(d, kIdOk);
    });
    // The label shows the bare condition, while the document stores it after OK inside a full
    // SELECT on the characteristic's table.
    EXPECT_EQ(label, "[Shift]='B'");
    EXPECT_TRUE(userQuery);
    EXPECT_TRUE(m_Doc.m_SelUserQuery);
    EXPECT_FALSE(m_Doc.m_SelMostRecent);
    EXPECT_EQ(m_Doc.m_SelectionTitle, "User Query");
    EXPECT_EQ(m_Doc.m_Query, "SELECT * FROM [Bore ---- Lathe]  WHERE ( [Shift]='B' )");
}

TEST_F(ChartOptions, CancelAfterDefineLeavesTheDocumentsChoiceAndQuery)
{
    // The wizard is ended once with OK and once with Cancel. In either case cancelling the outer
    // dialog has to leave the document as it was, and the second round relies on the first having
    // done so.
    for (int wizardButton : {kIdOk, kIdCancel}) {
        Run([&](QDialog& d) {
            DefineShiftB(d, wizardButton);
            return PressAndResult(d, kIdCancel);
        });
        EXPECT_EQ(m_Doc.m_Query, "[Shift]='A'");
        EXPECT_TRUE(m_Doc.m_SelMostRecent);
        EXPECT_FALSE(m_Doc.m_SelUserQuery);
    }
}

TEST_F(ChartOptions, OkStoresEveryChoice)
{
    // The keyword and the UCLx below make the long report and the extended limits available;
    // without them the clicks on those two buttons would have no effect.
    m_App.m_SpecialOptions = "LONGREPORT=YES";
    m_Doc.m_UCLx = 1;
    const int result = Run([&](QDialog& d) {
        Button(d, Dlg::kQuarterId)->click();
        Type(d, Dlg::kYearsTextId, "2003");
        // Position 2 is the third quarter and position 11 is December; the document stores them as
        // 3 and 12. The month is stored although the quarter is the choice in force.
        Control<QComboBox>(&d, Dlg::kQuarterListId)->setCurrentIndex(2);
        Control<QComboBox>(&d, Dlg::kMonthListId)->setCurrentIndex(11);
        Type(d, Dlg::kChartWidthId, "40");
        Button(d, Dlg::kExtendedId)->click();
        Button(d, Dlg::kSdRmsId)->click();
        Button(d, Dlg::kLongReportId)->click();
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_Doc.m_SelQuarter);
    EXPECT_FALSE(m_Doc.m_SelMostRecent);
    EXPECT_EQ(m_Doc.m_QuarterIndex, 3);
    EXPECT_EQ(m_Doc.m_QuarterText, "3rd Qtr.");
    EXPECT_EQ(m_Doc.m_MonthIndex, 12);
    EXPECT_EQ(m_Doc.m_YearsText, "2003");
    EXPECT_EQ(m_Doc.m_ChartWidth, 40);
    EXPECT_TRUE(m_Doc.m_LimitsExtended);
    EXPECT_FALSE(m_Doc.m_LimitsComputed);
    EXPECT_TRUE(m_Doc.m_SdRms);
    EXPECT_FALSE(m_Doc.m_SdRd2);
    // The long report sets two members, the chosen button and m_LongReport, and clears the
    // standard report that the fixture had set.
    EXPECT_TRUE(m_Doc.m_ReportLong);
    EXPECT_TRUE(m_Doc.m_LongReport);
    EXPECT_FALSE(m_Doc.m_ReportStandard);
    EXPECT_FALSE(m_Doc.m_ActionReport);
    // The third quarter of 2003 runs from July 1 up to, but not including, October 1.
    EXPECT_EQ(m_Doc.m_Query, "SELECT * FROM [Bore ---- Lathe]  WHERE ( [Date] >= #07/01/2003# AND [Date] < #10/01/2003# )");
}

TEST_F(ChartOptions, OkWithoutAChoiceLeavesTheBareSelect)
{
    // Clears the only selection the fixture had set, so OK finds no button chosen. It still closes
    // the dialog and replaces the old condition by a SELECT without WHERE.
    m_Doc.m_SelMostRecent = false;
    Run([&](QDialog& d) { return PressAndResult(d, kIdOk); });
    EXPECT_EQ(m_Doc.m_SelectionTitle, "");
    EXPECT_EQ(m_Doc.m_Query, "SELECT * FROM [Bore ---- Lathe] ");
}

// --- On a Part file ---

// A view of the document that counts its updates; the notice that a read
// is about to begin (the view notes its chosen subgroup) is none.
class CountingView : public QWidget, public CView {
public:
    // QWidget is the first base and so is already constructed when CView receives the pointer.
    CountingView() : CView(this) {}
    void OnUpdate(CView*, long hint) override
    {
        if (hint != CQuorinDoc::kSubgroupsChanging)
            ++m_Updates;
    }
    int m_Updates = 0;
};

class ChartOptionsOnAFile : public ChartOptions {
protected:
    // Subgroups on 2/27, 2/28, 3/1, 3/9 and 3/10 of 2004.
    ChartOptionsOnAFile()
    {
        // Set before the document is opened, since LoadedDates expects dates in this form:
        // 3/1/2004 is read back as "03/01/2004".
        m_App.m_DateFormat = "%m/%d/%Y";
        CreatePartFile(Path("P1.MDB"), "123");
        AddCharacteristic(Path("P1.MDB"), Characteristic(kKey));
        QStringList rows;
        // Two of the dates lie before March and three in it, up to the fixed clock's today, so
        // "This Month" and a count of 2 give different subgroups.
        for (const QString date : {"2/27/2004", "2/28/2004", "3/1/2004", "3/9/2004", "3/10/2004"})
            rows << SubgroupInsert(kKey, date, "08:00:00", {"1", "2", "3", "4", "5"}, "A");
        RunSql(Path("P1.MDB"), rows);
        // The name to open is the path and the characteristic, joined by a comma. The view is
        // attached afterwards, so that the updates it counts come from the dialog and not from
        // opening.
        EXPECT_TRUE(m_Opened.OnOpenDocument(Path("P1.MDB") + "," + kKey));
        m_View.AttachDocument(&m_Opened);
    }
    // The view is taken off while both it and the document still exist; the members are destroyed
    // only after this body.
    ~ChartOptionsOnAFile() override { m_View.AttachDocument(nullptr); }

    int RunOnFile(const std::function<int(QDialog&)>& act)
    {
        ScriptedModals modals;
        modals.Then([&](QDialog& d) { return act(d); });
        Dlg dlg;
        dlg.m_pDoc = &m_Opened;
        return dlg.DoModal();
    }

    // The dates of the loaded subgroups, oldest first.
    QStringList LoadedDates() const
    {
        QStringList dates;
        for (int sg = 0; sg < m_Opened.m_NumSgs; ++sg)
            dates << m_Opened.SgText(sg, 0);
        return dates;
    }

    CQuorinDoc m_Opened;
    CountingView m_View;
};

TEST_F(ChartOptionsOnAFile, ThisMonthLoadsThisMonthsSubgroupsAndUpdatesTheViews)
{
    ASSERT_EQ(m_Opened.m_NumSgs, 5);
    // Opening has loaded the file already, so the test compares with this count instead of a fixed
    // number.
    const int loads = m_Opened.m_LoadCount;
    const int result = RunOnFile([](QDialog& d) {
        Button(d, Dlg::kThisMonthId)->click();
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(LoadedDates(), (QStringList{"03/01/2004", "03/09/2004", "03/10/2004"}));
    EXPECT_EQ(m_Opened.m_SelectionTitle, "This Month");
    // OK reads the file once and updates the views once, not once for each setting it stores.
    EXPECT_EQ(m_Opened.m_LoadCount, loads + 1);
    EXPECT_EQ(m_View.m_Updates, 1);
}

TEST_F(ChartOptionsOnAFile, MostRecentLoadsTheCountAndKeepsTheSelect)
{
    RunOnFile([](QDialog& d) {
        // Typing selects the most recent subgroups by itself. The count is not written into the
        // SELECT, which stays without a WHERE; the load keeps the last two of the five.
        Type(d, Dlg::kMostRecentCountId, "2");
        return PressAndResult(d, kIdOk);
    });
    EXPECT_EQ(LoadedDates(), (QStringList{"03/09/2004", "03/10/2004"}));
    EXPECT_EQ(m_Opened.m_Query, "SELECT * FROM [Bore ---- Lathe] ");
}

TEST_F(ChartOptionsOnAFile, AFailedLoadIsReportedAfterTheLoadersBoxAndTheDialogCloses)
{
    // The table is removed after the document has loaded its five subgroups, so the failure comes
    // from the new read that OK starts.
    RunSql(Path("P1.MDB"), {"DROP TABLE [Bore ---- Lathe]"});
    m_Prompts.Answer({IDOK, IDOK});
    const int result = RunOnFile([](QDialog& d) { return PressAndResult(d, kIdOk); });
    // The failure does not hold the dialog open: it ends with OK, after two boxes in a fixed
    // order, the loader's own and then the dialog's.
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.contains("cannot find the input table or query 'Bore ---- Lathe'")) << m_Prompts.Shown()[0].text.toStdString();
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Doing Read_DataTable, Got SQL Error: ");
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONSTOP));
    // Nothing of the table that is gone stays on show.
    EXPECT_EQ(m_View.m_Updates, 1);
}

// A condition the loader cannot run is its own warning; the chart then
// shows no subgroups.
TEST_F(ChartOptionsOnAFile, ARefusedConditionLeavesNoSubgroupsWithTheLoadersWarning)
{
    // The doubled equals sign makes the condition one that cannot be run. It is used only because
    // the user query is chosen below.
    m_Opened.m_Query = "[Shift] = = 'A'";
    m_Prompts.Answer({IDOK, IDOK});
    RunOnFile([](QDialog& d) {
        Button(d, Dlg::kUserQueryId)->click();
        return PressAndResult(d, kIdOk);
    });
    // Two boxes come up and only the second, the warning about the selection, is checked for its
    // text.
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[1].text,
              "WARNING. The selection of subgroups could not be run on this Part File.\n\nTherefore, no subgroups will be used.");
    // The five subgroups loaded on opening are gone as well; a failed selection does not fall back
    // to them.
    EXPECT_EQ(m_Opened.m_NumSgs, 0);
}

} // namespace
