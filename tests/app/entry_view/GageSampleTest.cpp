// Gage readings into the entry form: which form takes a reading, what the
// status pane and the sounds say after each record, and what a reading
// does to the new subgroup's fields.
#include "entry/gage/GageDeliveryImpl.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/app/entry_view/GageFeed.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace {

using namespace entrytest;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// The report follows the frame's idle help text after three blanks, so an expected status has to
// carry that prefix to compare equal.
constexpr const char* kReceived = "For Help, press F1   Gage Sample Received.";

// Puts the real delivery step between a simulated record and an entry form. A test opens forms
// with NewForm(), sends readings with Feed(), then reads back the fields, the status pane and the
// recorded sounds.
class GageSampleTest : public EntryFormTest {
protected:
    GageSampleTest()
    {
        // Sound requests are recorded outside the fixture. Left uncleared, those of an earlier
        // test would show up in the exact list comparisons below.
        platform::ClearSoundRequests();
        // m_Delivery is already constructed when this body runs, so its address can be handed over
        // here.
        m_App.m_CommManager.SetGageDelivery(&m_Delivery);
    }

    // A characteristic of five samples and an Operator field, entering a new
    // subgroup in its own window.
    CSgrpView* NewForm(const QString& formula = {}, int applyToGage = 1)
    {
        // This gives the field indexes used below: 0 is the date, 1 the time, 2 to 6 the five
        // samples and 7 the Operator field.
        CQuorinDoc* doc = Doc(VariableFields(5, {{"Operator", "text", "10,IR"}}));
        doc->m_MathFormula = formula;
        doc->m_ApplyToGage = applyToGage;
        // The format pads to six characters, so 1.5 shows as " 1.500" with a leading blank, 12.5
        // as "12.500" and 150 as "150.000".
        doc->m_FmtSamps = "%6.3f";
        // With limits of 0 and 100 the ordinary readings stay in specification and add no
        // out-of-spec sound. Only a reading such as 150 goes over.
        doc->m_LSL = 0.0;
        doc->m_USL = 100.0;
        CSgrpView* view = OpenEntry(doc);
        // A fatal ASSERT is not possible in a function that returns a value, so a failed opening
        // is recorded here and the view is still returned.
        EXPECT_TRUE(view && view->m_bNewSubgroup);
        return view;
    }

    // One record on `port` carrying `text` for the document of `view`; the
    // record's report follows.
    void Feed(CSgrpView* view, const QString& text, int port = 1, const QString& fieldName = {})
    {
        // An empty field name makes the record a sample reading. A name sends the text to that
        // traceability field instead.
        FeedReading(m_Delivery, view, text, port, fieldName);
    }

    static QStringList Samples(CSgrpView* view)
    {
        QStringList texts;
        // The range is fixed to the five sample fields that NewForm() creates, so a form with
        // another sample count needs another range.
        for (int i = 2; i < 7; ++i)
            texts << view->FieldEdit(i)->GetWindowText();
        return texts;
    }

    QString Status() const { return m_Frame.MessageText(); }

    GageDeliveryImpl m_Delivery{m_App.m_CommManager};
    // Pauses during delivery run on this clock. A test that installs a clock of its own must put
    // this one back before its own goes out of scope.
    platform::ScopedManualClock m_Clock;

    static void Activate(CSgrpView* view)
    {
        // The view sits directly in its MDI subwindow, and that parent is what gets activated.
        // Settle() lets the activation take effect before the next reading looks for the active
        // form.
        auto* child = qobject_cast<QMdiSubWindow*>(view->parentWidget());
        child->mdiArea()->setActiveSubWindow(child);
        Settle();
    }
};

TEST_F(GageSampleTest, TheHotOptionsChooseWhichNewFormOfPortOneOrTwoTakesTheReading)
{
    struct Case {
        const char* options;
        bool firstActive;
        // Whether the port-1 and the port-2 form take their reading.
        bool port1Takes, port2Takes;
    };
    // HOTWINDOW demands the active form on both ports, HOTCOM1 only on port 1 and HOTCOM2 only on
    // port 2. With HOTCOM1,HOTCOM2 and the second form active, port 1 is refused while port 2 is
    // taken, because its own form is the active one.
    const Case cases[] = {
        {"", true, true, true},
        {"HOTWINDOW", true, true, false},
        {"HOTWINDOW", false, false, true},
        {"HOTCOM1", false, false, true},
        {"HOTCOM1", true, true, true},
        {"HOTCOM2", true, true, false},
        {"HOTCOM1,HOTCOM2", false, false, true},
    };
    CSgrpView* one = NewForm();
    CSgrpView* two = NewForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + (c.firstActive ? " first active" : " second active"));
        m_App.m_SpecialOptions = c.options;
        Activate(c.firstActive ? one : two);
        // A reading goes into the first blank sample field. Without emptying field 2 the next
        // round would fill field 3 and the check would see the previous round's text.
        one->FieldEdit(2)->SetWindowText({});
        two->FieldEdit(2)->SetWindowText({});
        Feed(one, "1.5", 1);
        EXPECT_EQ(one->FieldEdit(2)->GetWindowText(), c.port1Takes ? " 1.500" : "");
        // The status has to be read before the port-2 record is fed, since that record's report
        // replaces it.
        EXPECT_EQ(Status(), c.port1Takes ? kReceived
                                         : "For Help, press F1   Last Gage Error: No 'HotWindow' was highlighted.");
        Feed(two, "2.5", 2);
        EXPECT_EQ(two->FieldEdit(2)->GetWindowText(), c.port2Takes ? " 2.500" : "");
    }
}

TEST_F(GageSampleTest, EachRecordEndsWithItsStatusTextAndSound)
{
    struct Case {
        const char* name;
        // This is the count of matching windows passed to the report. With 0 nothing is delivered
        // at all and only the report runs.
        int matched;
        bool newMode;
        const char* formula;
        QString status;
        QStringList sounds;
    };
    const QString prefix = "For Help, press F1   ";
    // The reading is 25 in each case, so MIN=10 MAX=20 makes it unreasonable while an empty
    // formula lets it through.
    const Case cases[] = {
        {"no guest", 0, true, "", prefix + "Last Gage Error: No Window for this Gage ID.", {"extrarec.wav ASYNC"}},
        {"browsing", 1, false, "", prefix + "Last Gage Error: SG Window not in New Mode.", {"nonewfnd.wav ASYNC"}},
        {"unreasonable", 1, true, "MIN=10 MAX=20", prefix + "Last Gage Error: Sample was unreasonable.",
         {"unreas.wav ASYNC"}},
        {"taken", 1, true, "", prefix + "Gage Sample Received.", {"gagesamp.wav SYNC|NODEFAULT|NOSTOP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSgrpView* view = NewForm(c.formula);
        // Turning New mode off on the open form stands for a user who is browsing stored
        // subgroups.
        view->m_bNewSubgroup = c.newMode;
        platform::ClearSoundRequests();
        CommGuest guest{view->m_pQuorinDoc, 1};
        guest.m_MathFormula = c.formula;
        gage::GageReading reading;
        reading.port = 1;
        reading.text = U"25";
        reading.value = 25;
        if (c.matched)
            m_Delivery.Deliver(guest, reading);
        // The report must follow the delivery, because its text tells how that delivery ended.
        m_Delivery.ReportRecord({1, U"A1 25", c.matched});
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(platform::SoundRequests(), c.sounds);
        // The window stays open for the following rounds, so it goes back into New mode.
        view->m_bNewSubgroup = true;
    }
    // With SHOWGAGEREC the pane shows the record itself instead of the outcome, even with no
    // match. The blank in "A1 25" appears as "^".
    m_App.m_SpecialOptions = "SHOWGAGEREC";
    m_Delivery.ReportRecord({1, U"A1 25", 0});
    EXPECT_EQ(Status(), "Gage Record: [A1^25]");
}

// A record that looks like markup, as a program poking the sample service
// may send, is shown in the status bar as its characters: the bar keeps its
// one line and the window its height.
TEST_F(GageSampleTest, AShownRecordIsItsCharactersNotMarkup)
{
    m_App.m_SpecialOptions = "SHOWGAGEREC";
    const int before = m_Frame.height();
    const int barBefore = m_Frame.statusBar()->height();
    // Rendered as rich text, the heading or the 900-pixel image would make the status bar taller
    // and could push the window's height with it.
    for (const char32_t* record : {U"<h1>PASSED</h1>", U"<img\theight=900\tsrc=x>"}) {
        m_Delivery.ReportRecord({1, record, 0});
        Settle();
        auto* pane = m_Frame.statusBar()->findChild<QLabel*>("id0");
        ASSERT_NE(pane, nullptr);
        // A QLabel defaults to Qt::AutoText, which renders anything that looks like HTML. The
        // plain format is what keeps the characters as they are.
        EXPECT_EQ(pane->textFormat(), Qt::PlainText);
        EXPECT_EQ(m_Frame.height(), before);
        EXPECT_EQ(m_Frame.statusBar()->height(), barBefore);
    }
    // The tabs of the record come out as blanks, unlike a real blank, which is shown as "^".
    EXPECT_EQ(Status(), "Gage Record: [<img height=900 src=x>]");
}

TEST_F(GageSampleTest, OddKeepsEveryOtherReadingAndBoundsMarkTheRestUnreasonable)
{
    CSgrpView* view = NewForm("ODD MIN=10 MAX=20");
    // ODD keeps the first and third readings, so 12 is dropped although it lies within the bounds.
    for (const char* text : {"11", "12", "13"})
        Feed(view, text);
    EXPECT_EQ(Samples(view), (QStringList{"11.000", "13.000", "", "", ""}));
    EXPECT_EQ(Status(), kReceived); // a dropped reading still reports itself received

    // 20 is a bound and is kept; 20.001 is shown with its mark for half a
    // second and then gone.
    struct ShownAtMidTime : platform::ManualClock {
        CSubgroupFieldEdit* edit = nullptr;
        QString shown;
        void Sleep(int ms) override
        {
            // Only the half-second pause is the one in which the marked reading is visible. Other
            // pauses must not overwrite the captured text.
            if (ms == 500)
                shown = edit->GetWindowText();
            ManualClock::Sleep(ms);
        }
    } clock;
    // 11 and 13 occupy fields 2 and 3 and the coming 20 takes field 4, so 20.001 will appear in
    // field 5.
    clock.edit = view->FieldEdit(5);
    platform::Clock::Install(&clock);
    // The formula is changed on the open document and counts from the next reading. Leaving out
    // ODD ensures that neither 20 nor 20.001 is dropped by the alternation.
    view->m_pQuorinDoc->m_MathFormula = "MIN=10 MAX=20";
    Feed(view, "20");
    Feed(view, "20.001");
    // The local clock ends with this test, so the fixture's clock has to be installed again before
    // then.
    platform::Clock::Install(&m_Clock);
    EXPECT_EQ(clock.shown, "(U) 20.001");
    EXPECT_EQ(Samples(view), (QStringList{"11.000", "13.000", "20.000", "", ""}));
    EXPECT_EQ(Status(), "For Help, press F1   Last Gage Error: Sample was unreasonable.");
}

TEST_F(GageSampleTest, ASampleOutsideItsLimitsGetsItsArrowAndTheOutOfSpecSound)
{
    CSgrpView* view = NewForm();
    Feed(view, "150");
    EXPECT_EQ(Samples(view), (QStringList{"150.000", "", "", "", ""}));
    // Markers are indexed by field, so entry 2 belongs to the first sample. The value 2 here goes
    // with a sample above the upper limit, and the sample itself is kept.
    EXPECT_EQ(view->m_LimitMarker[2], 2);
    // Only the out-of-spec sound falls back to the desktop's beep without its file.
    EXPECT_EQ(platform::SoundRequests(), (QStringList{"gage-oos.wav SYNC", "gagesamp.wav SYNC|NODEFAULT|NOSTOP"}));
}

TEST_F(GageSampleTest, TheTraceShowsWhichWindowOfTheDocumentIsAForm)
{
    CSgrpView* view = NewForm();
    // The chart is a second window on the same document, which gives the trace one window that is
    // an entry form and one that is not.
    OpenChart(view->m_pQuorinDoc);
    Settle();
    m_App.m_CommManager.m_Trace = true;
    // The trace raises three boxes, one for each window and one for the verdict, so three answers
    // are queued before the reading arrives.
    m_Prompts.Answer({IDOK, IDOK, IDOK});
    Feed(view, "1.5");
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{"Subgroup view in window 1: YES!", "Subgroup view in window 2: NOT!",
                                              "It is reasonable"}));
    EXPECT_EQ(m_Prompts.Shown().value(0).caption, "Comm Process. TRACE=1, Set TRACE=0 to cancel");
    EXPECT_EQ(Samples(view), (QStringList{" 1.500", "", "", "", ""}));
}

TEST_F(GageSampleTest, PopupWarnAsksAndPopupDenyRefuses)
{
    const QString message = "The Sample Value that was just received from\n\nthe Gage was UNREASONABLE based on\n\n"
                            "user-defined MIN and MAX values. \n\n\n     Value Received:  25";
    CSgrpView* warn = NewForm("POPUP=WARN MAX=20");
    // YES lets the first 25 into the form and NO refuses the second, which is why only one sample
    // is filled afterwards.
    m_Prompts.Answer({IDYES, IDNO});
    Feed(warn, "25");
    Feed(warn, "25");
    EXPECT_EQ(Samples(warn), (QStringList{"25.000", "", "", "", ""}));
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].text, message + "\n\n\nDo you want to USE this Sample Value anyway?");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Unreasonable Sample Value ...");
    EXPECT_EQ(m_Prompts.Shown()[0].flags, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TASKMODAL));

    // The "*1" leaves the value at 25 but makes a calculation take place, and the message then
    // gains its "Formula Result" line.
    CSgrpView* deny = NewForm("POPUP=DENY MAX=20 *1");
    m_Prompts.Answer(IDOK);
    Feed(deny, "25");
    EXPECT_EQ(Samples(deny), (QStringList{"", "", "", "", ""}));
    // The list of shown boxes goes on growing through the test. The two questions of the WARN form
    // come first, so the DENY box has index 2.
    ASSERT_EQ(m_Prompts.Shown().size(), 3);
    EXPECT_EQ(m_Prompts.Shown()[2].text, message + "\n\n   Formula Result:  25.000\n\n\nThis Sample Value will be IGNORED.");
    EXPECT_EQ(m_Prompts.Shown()[2].flags, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TASKMODAL));
}

// A result that is not a number cannot be stored: no question is asked.
TEST_F(GageSampleTest, AFormulaResultThatIsNoNumberIsIgnoredEvenUnderPopupWarn)
{
    // Dividing 25 by zero gives no finite number, so the box offers only OK where POPUP=WARN would
    // otherwise ask Yes or No.
    CSgrpView* view = NewForm("POPUP=WARN /0");
    m_Prompts.Answer(IDOK);
    Feed(view, "25");
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.endsWith("\n\n\nThis Sample Value will be IGNORED."));
    EXPECT_EQ(m_Prompts.Shown()[0].flags, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TASKMODAL));
    EXPECT_EQ(Samples(view), QStringList(5, ""));
    EXPECT_EQ(Status(), "For Help, press F1   Last Gage Error: Sample was unreasonable.");
}

// A sample text that does not begin with a number is no reading, whichever
// way it came, whatever digits follow: the unreasonable path takes it, and
// no sample is filled.
TEST_F(GageSampleTest, ASampleThatDoesNotBeginWithANumberIsUnreasonableFromEveryPort)
{
    CSgrpView* view = NewForm();
    for (const int port : {1, 7, 8}) {
        // A hex escape swallows all hex digits that follow it. Splitting the literal before "109"
        // and before "1" keeps those digits as characters of their own.
        for (const char* text : {"abc", "\x01\x02\x7f", "+ -.", " ", "\x01\x02\x1b[31m108", "\x01\x02" "109\x7f",
                                 "\xc3\xbf\xc3\xbe" "1", "x12", "#5", "-", "e5"}) {
            SCOPED_TRACE(std::to_string(port) + " " + text);
            // The list is compared exactly after each text, so it has to start empty each time.
            platform::ClearSoundRequests();
            Feed(view, text, port);
            EXPECT_EQ(Samples(view), QStringList(5, ""));
            EXPECT_EQ(Status(), "For Help, press F1   Last Gage Error: Sample was unreasonable.");
            EXPECT_EQ(platform::SoundRequests(), QStringList{"unreas.wav ASYNC"});
        }
    }
    // Under POPUP=WARN it cannot be used anyway: no question is asked.
    view->m_pQuorinDoc->m_MathFormula = "POPUP=WARN";
    m_Prompts.Answer(IDOK);
    Feed(view, "abc", 8);
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.endsWith("\n\n\nThis Sample Value will be IGNORED."));
    EXPECT_EQ(Samples(view), QStringList(5, ""));
}

TEST_F(GageSampleTest, WithoutAutomaticSaveASixthReadingIsNotUsed)
{
    // With automatic saving off, the fifth reading leaves the full subgroup standing in the form,
    // and the sixth finds no blank field.
    m_App.m_SpecialOptions = "AUTOSAVE=OFF";
    CSgrpView* view = NewForm();
    for (const char* text : {"1", "2", "3", "4", "5"})
        Feed(view, text);
    EXPECT_EQ(Samples(view), (QStringList{" 1.000", " 2.000", " 3.000", " 4.000", " 5.000"}));
    EXPECT_EQ(view->m_pQuorinDoc->m_LastSampleText, " 5.000");
    m_Prompts.Answer(IDOK);
    Feed(view, "6.25");
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    // The message prints the value with six decimals and does not use the document's "%6.3f".
    EXPECT_EQ(m_Prompts.Shown()[0].text, "Gage sample: 6.250000 NOT used!\nPerhaps there were no blank sample fields.");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, platform::kAppName);
    EXPECT_TRUE(view->m_bNewSubgroup);
}

TEST_F(GageSampleTest, ATraceabilityReadingFillsOnlyItsField)
{
    CSgrpView* view = NewForm();
    // The name is given in lower case while the field is called "Operator", so the match must
    // ignore case.
    Feed(view, "Smith", 1, "operator");
    EXPECT_EQ(view->FieldEdit(7)->GetWindowText(), "Smith");
    EXPECT_EQ(Samples(view), (QStringList{"", "", "", "", ""}));
    EXPECT_TRUE(platform::SoundRequests().isEmpty());
}

TEST_F(GageSampleTest, TheGageFileColumnsFillDateAndTimeBeforeTheValue)
{
    // The options give starting columns counted from 1. In the record below the date fills columns
    // 1 to 10, column 11 is blank and the time starts at column 12.
    m_App.m_SpecialOptions = "FILEDATADATE=001,FILEDATATIME=012";
    CSgrpView* view = NewForm();
    CommGuest guest{view->m_pQuorinDoc, 7};
    gage::GageReading reading;
    reading.port = 7;
    // The record is the whole line, from which date and time are cut, while the text holds only
    // the sample's part.
    reading.record = U"03/15/2004 08:30:15 AM 12.5";
    reading.text = U"12.5";
    reading.value = 12.5;
    m_Delivery.Deliver(guest, reading);
    EXPECT_EQ(view->FieldEdit(0)->GetWindowText(), "03/15/2004");
    EXPECT_EQ(view->FieldEdit(1)->GetWindowText(), "08:30:15 AM");
    EXPECT_EQ(Samples(view), (QStringList{"12.500", "", "", "", ""}));
}

TEST_F(GageSampleTest, AChainBringsTheWindowOfTheTaggedCharacteristicToTheTopAndEndsTheRecord)
{
    CSgrpView* other = NewForm("#PPRS");
    // This tag differs from "#PPRS" only in case. It is there to show that the chain does not
    // settle for it.
    CSgrpView* lower = NewForm("#Pprs");
    CSgrpView* chaining = NewForm("#CHAINPRS");
    // Activating the chaining form puts it on top first, so the later change of order can only
    // come from the chain.
    Activate(chaining);
    CommGuest guest{chaining->m_pQuorinDoc, 1};
    gage::GageReading reading;
    reading.port = 1;
    reading.text = U"1.5";
    reading.value = 1.5;
    EXPECT_EQ(m_Delivery.Deliver(guest, reading), gage::Delivery::Chained);
    // Qt lists the topmost subwindow last in stacking order.
    const QList<QMdiSubWindow*> stack = m_Frame.MdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(stack.last()->widget(), other);
    // The chaining form still receives its sample; the chain comes in addition to the entry.
    EXPECT_EQ(chaining->FieldEdit(2)->GetWindowText(), " 1.500");

    // "#Pprs" in the other formula is another code.
    other->m_pQuorinDoc->m_MathFormula.clear();
    // With no window left that carries "#PPRS", the same reading ends as an ordinary delivery.
    EXPECT_EQ(m_Delivery.Deliver(guest, reading), gage::Delivery::Delivered);
    (void)lower;
}

// A "{" operand reads the last sample of the window tagged with its key,
// by the same rule typed and from a gage: "#P" and the key anywhere in the
// other formula, the last window of the walk winning.
TEST_F(GageSampleTest, ATaggedOperandGivesTheSameResultTypedAndFromAGage)
{
    CSgrpView* first = NewForm("#PABC");
    CSgrpView* second = NewForm("#PABC");
    CSgrpView* using_ = NewForm("*{ABC}");
    first->m_pQuorinDoc->m_LastSampleText = " 3.000";
    second->m_pQuorinDoc->m_LastSampleText = " 5.000";
    using_->m_pQuorinDoc->m_ApplyToKeyboard = 1;
    Activate(using_);
    auto typed = [&] {
        using_->FieldEdit(2)->SetWindowText("2");
        // The field counts as not yet accepted again, so that a repeated call has its typed text
        // evaluated anew.
        using_->m_FieldAccepted[2] = 0;
        using_->CheckTypedSample(2);
        const QString shown = using_->FieldEdit(2)->GetWindowText();
        // Emptying the field makes it the first blank one again, so the gage reading that follows
        // lands in the same place.
        using_->FieldEdit(2)->SetWindowText("");
        return shown;
    };
    auto fromGage = [&] {
        Feed(using_, "2");
        const QString shown = using_->FieldEdit(2)->GetWindowText();
        using_->FieldEdit(2)->SetWindowText("");
        return shown;
    };
    const QString both = typed();
    // Both windows carry the tag, so 2 times 3 gives 6 and 2 times 5 gives 10, depending on which
    // comes last in the walk. The test accepts either but demands the same choice from the gage.
    EXPECT_TRUE(both == " 6.000" || both == "10.000") << qPrintable(both);
    EXPECT_EQ(fromGage(), both);

    // The tag is found wherever it stands, a second "#P" as well.
    second->m_pQuorinDoc->m_MathFormula.clear();
    // Now only the first window is tagged, and with its last sample of 3 the result must be 6. A
    // search that stopped at "#PXYZ" would miss the key.
    first->m_pQuorinDoc->m_MathFormula = "#PXYZ #PABC";
    EXPECT_EQ(typed(), " 6.000");
    EXPECT_EQ(fromGage(), " 6.000");
}

} // namespace
