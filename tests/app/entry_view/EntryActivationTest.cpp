// The entry window in front: its title by the TITLEBAR= options, the chart
// of its characteristic following the subgroup on show, the attribute
// descriptions and their sum, and the Edit menu's clipboard commands on the
// focused field.
#include "charts/view/Quorinch.h"
#include "entry/view/AttributePadLink.h"
#include "tests/app/entry_view/EntryFormFixture.h"

#include <QApplication>
#include <QClipboard>

using namespace platform;

namespace {

using namespace entrytest;

// The title is compared both on the document and on the child window, so an option has to reach
// the two of them. m_CurrentChar holds the characteristic and the department joined by " ---- ",
// and the DEPTONLY and CHARONLY titles each show one half of it.
TEST_F(EntryFormTest, TheTitleFollowsTheTitleBarOptions)
{
    // With both options given, DEPTONLY wins although it stands second in the string. Option names
    // match in lower case too. FILE puts "PN101.MDB" before the characteristic, PARTNO puts
    // "PN101" there, and with no option the title set by SetTitle stays.
    const struct {
        const char* options;
        const char* title;
    } cases[] = {
        {"TITLEBAR=DEPTONLY", "Dept: Lathe 3"},
        {"TITLEBAR=CHARONLY", "Char: Bore"},
        {"TITLEBAR=CHARONLY,TITLEBAR=DEPTONLY", "Dept: Lathe 3"},
        {"titlebar=file", "PN101.MDB,Bore ---- Lathe 3"},
        {"TITLEBAR=PARTNO", "PN101,Bore ---- Lathe 3"},
        {"", "PN101.MDB"},
    };
    for (const auto& c : cases) {
        m_App.m_SpecialOptions = c.options;
        CQuorinDoc* doc = Doc(VariableFields(2), Days(2));
        doc->m_CurrentChar = "Bore ---- Lathe 3";
        doc->m_FileName = "PN101.MDB";
        doc->m_PartNumber = "PN101";
        // Set before the form opens, because the case without options expects exactly this title
        // to be left in place.
        doc->SetTitle("PN101.MDB");
        CSgrpView* view = OpenEntry(doc);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(doc->GetTitle(), c.title) << c.options;
        EXPECT_TRUE(view->m_bActive);
        EXPECT_EQ(m_Frame.ActiveChild()->windowTitle(), c.title) << c.options;
        // Each case opens its own document and window. Closing them here makes ActiveChild() in
        // the next round that round's form.
        CloseAllWindows();
        Settle();
    }
}

// Opening the form alone must set the chart kind to "V" and check command 32783; no click or
// command is given. The second half shows that the form gives up its active state as soon as
// another window comes to the front.
TEST_F(EntryFormTest, ActivationAsksForTheDataEntryToolbar)
{
    CSgrpView* view = OpenEntry(Doc(VariableFields(2), Days(2)));
    ASSERT_NE(view, nullptr);
    Settle();
    EXPECT_EQ(m_Frame.m_ChartKind, "V");
    EXPECT_TRUE(m_Frame.Commands().Action(32783)->isChecked());
    OpenChart(NewEntryDoc());
    Settle();
    EXPECT_FALSE(view->m_bActive);
}

// The chart link as the form sets it: charts opened on the form's document
// or another, then the form's SyncChartHighlight.
TEST_F(EntryFormTest, TheLinkedChartFollowsTheSubgroupOnShow)
{
    // What m_pLinkedChart points to just before SyncChartHighlight runs: a chart of the other
    // document, the first chart of the form's own document, or nothing.
    enum Link { Other, Same, None };
    // highlight counts subgroups from 1, with 0 for no highlight. linkedChart is the link expected
    // after the call, which differs from the link set before it when the form lets go of a chart
    // or takes up a new one.
    const struct {
        const char* name;
        Link link;
        bool newMode;
        int highlight;
        int linkedChart; // index into the charts opened, -1 none
    } cases[] = {
        // Let go, then taken up by this document's last process chart.
        {"a chart of another document", Other, false, 3, 2},
        {"this document, browsing", Same, false, 3, 0},
        {"this document, a new subgroup", Same, true, 0, -1},
        {"no link: the last process chart", None, false, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQuorinDoc* doc = Doc(VariableFields(5), Days(4));
        CQuorinDoc* other = Doc(VariableFields(5), Days(4));
        QList<CQuorinChart*> charts;
        // Index 0 is XBAR, 1 is HIST and 2 is P. The cases that relink expect index 2, while a
        // link already on this document must stay at index 0 and not jump to the later chart.
        for (const char* type : {"XBAR", "HIST", "P"}) {
            charts << dynamic_cast<CQuorinChart*>(OpenChart(doc)->widget());
            charts.last()->m_ChartType = type;
        }
        auto* foreign = dynamic_cast<CQuorinChart*>(OpenChart(other)->widget());
        CSgrpView* view = OpenEntry(doc);
        ASSERT_NE(view, nullptr);
        if (c.newMode)
            Button(view, 1010)->click();
        else
            Button(view, 1009)->click(); // subgroup 3 of 4
        // The link and the highlight are set only after the button click, because moving in the
        // form updates them as well. Set earlier, they would be overwritten before the call under
        // test.
        m_App.m_pLinkedChart = c.link == Other ? foreign : c.link == Same ? charts[0] : nullptr;
        // The document has four subgroups, so 9 cannot be a right answer: an expected 3 or 0
        // proves that the call wrote the value.
        m_App.m_HighlightedSubgroup = 9;
        m_App.m_HighlightScrollPending = 0;
        // Shown first so that hiding it can be seen. When a chart was linked beforehand the call
        // must hide the window, even if the link is then dropped or moved; with no link it stays
        // visible.
        m_Frame.SubgroupInfoWindow()->show();
        view->SyncChartHighlight();
        EXPECT_EQ(m_App.m_HighlightedSubgroup, c.highlight);
        EXPECT_EQ(m_App.m_pLinkedChart, c.linkedChart < 0 ? nullptr : charts[c.linkedChart]);
        // Both cases with this document's chart must ask for a scroll, including the new subgroup,
        // where the highlight goes to 0 and the link is dropped.
        if (c.link == Same) {
            EXPECT_EQ(m_App.m_HighlightScrollPending, -1);
        }
        EXPECT_EQ(m_Frame.m_pSubgroupInfo->isVisible(), c.link == None);
        m_Frame.m_pSubgroupInfo->hide();
        // The link lives in the application object and outlasts the round. It is cleared before
        // the windows close so that it cannot point to a chart that is gone.
        m_App.m_pLinkedChart = nullptr;
        CloseAllWindows();
        Settle();
    }
}

// With no link set and no document to search for a chart, SyncChartHighlight has nothing to take
// up and must end in one message box.
TEST_F(EntryFormTest, AFormWithoutDocumentCannotRelink)
{
    CSgrpView* view = OpenEntry(Doc(VariableFields(2), Days(2)));
    ASSERT_NE(view, nullptr);
    m_App.m_pLinkedChart = nullptr;
    // The answer is queued before the call because the box comes up inside SyncChartHighlight.
    m_Prompts.Answer(IDOK);
    // The pointer is kept and put back straight after the call, so that the form has its document
    // again when the window is closed.
    CQuorinDoc* doc = view->m_pQuorinDoc;
    view->m_pQuorinDoc = nullptr;
    view->SyncChartHighlight();
    view->m_pQuorinDoc = doc;
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"GOTTA QUIT!"});
}

// Date, Time, "# of pcs", "NC pcs" and three description / count pairs.
QList<FieldDef> AttributeFields()
{
    QList<FieldDef> fields = {{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}, {"# of pcs", "sample", "5,I"},
                              {"NC pcs", "sample", "5,I"}};
    // The pairs follow the four fields above, so description k is field 2 + 2k and its count field
    // 3 + 2k: pair 1 is fields 4 and 5, pair 3 is fields 8 and 9. The tests below address the
    // fields by these numbers.
    for (int k = 1; k <= 3; ++k)
        fields << FieldDef{QString("Desc_#%1").arg(k), "text", "20,I"} << FieldDef{QString("Count_#%1").arg(k), "sample", "5,I"};
    fields << FieldDef{"Invalidated", "text", "1,IR"};
    return fields;
}

// Start-up makes neither tool window: a variable characteristic's entry
// window and a chart make none either; the New subgroup of an attribute
// characteristic makes the pad, once.
TEST_F(EntryFormTest, TheToolWindowsAreMadeWhenFirstNeeded)
{
    // Read from the member pointers, since asking through an accessor such as SubgroupInfoWindow()
    // could itself make the window.
    EXPECT_EQ(m_Frame.m_pAttributePad, nullptr);
    EXPECT_EQ(m_Frame.m_pSubgroupInfo, nullptr);
    ASSERT_NE(OpenEntry(Doc(VariableFields(2), Days(2))), nullptr);
    OpenChart(NewEntryDoc());
    Settle();
    EXPECT_EQ(m_Frame.m_pAttributePad, nullptr);
    EXPECT_EQ(m_Frame.m_pSubgroupInfo, nullptr);

    // The document has no rows, so its form opens directly in a new subgroup, which is the state
    // that needs the pad.
    CQuorinDoc* doc = Doc(AttributeFields(), {}, 1);
    doc->m_SgSize = 3;
    ASSERT_NE(OpenEntry(doc), nullptr);
    Settle();
    QWidget* pad = m_Frame.m_pAttributePad;
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->parentWidget(), &m_Frame);
    // The accessor must hand back the pad that already exists and not make a second one.
    EXPECT_EQ(m_Frame.AttributePad(), pad);
    EXPECT_EQ(m_Frame.m_pSubgroupInfo, nullptr);
}

// A pad of description buttons, as the frame's attribute pad offers them.
class FakePad : public QWidget, public CAttributePadLink {
public:
    void SetButtonMode() override {}
    void TakeCharacteristicFile(CQuorinDoc*) override {}
    // The same name as m_Spare1 of the document in OpenNew(), so the pad already holds the
    // characteristic's file.
    QString CurrentFile() const override { return "DEFECTS.ATT"; }
    // Records the form that asked for the pad; it stays nullptr when a form opens without
    // attaching.
    void AttachToView(CSgrpView* view) override { attached = view; }
    // One caption more than the three description slots of AttributeFields(). "Crack" therefore
    // does not come in by itself and can serve as a new description.
    QStringList ButtonCaptions() const override { return {"Burr", "Scratch", "Dent", "Crack"}; }
    CSgrpView* attached = nullptr;
};

// Puts a FakePad in place of the frame's own attribute pad before a form is opened, so the tests
// decide which captions are on offer and can see which form was attached.
class AttributeEntryTest : public EntryFormTest {
protected:
    AttributeEntryTest() { m_Frame.m_pAttributePad = &m_Pad; }
    // m_Pad is destroyed before the base class and its frame. Without this reset the frame would
    // be left with a pointer to a destroyed widget.
    ~AttributeEntryTest() override { m_Frame.m_pAttributePad = nullptr; }

    // A new subgroup of an attribute characteristic without subgroups.
    CSgrpView* OpenNew()
    {
        CQuorinDoc* doc = Doc(AttributeFields(), {}, 1);
        doc->m_FmtSamps = "%.0f";
        doc->m_SgSize = 3;
        doc->m_Spare1 = "DEFECTS.ATT";
        return OpenEntry(doc);
    }

    // The texts of fields 3 to 9: "NC pcs" first, then description and count in turn. {"3",
    // "Burr", "0", "Scratch", "3", ...} thus reads as a sum of 3, no Burr and three Scratch.
    static QStringList Slots(CSgrpView* view)
    {
        QStringList texts;
        for (int i = 3; i <= 9; ++i)
            texts << view->FieldEdit(i)->GetWindowText();
        return texts;
    }

    // Field `index` gets the focus, `text` and loses the focus again.
    void TypeInto(CSgrpView* view, int index, const QString& text)
    {
        // A widget gets the keyboard focus only in an active window, and the form tells a user's
        // entry from its own by the focus coming and going.
        m_Frame.activateWindow();
        view->FieldEdit(index)->setFocus();
        Settle();
        view->FieldEdit(index)->SetWindowText(text);
        // Moving on to "# of pcs" takes the focus away from the field, which completes the entry
        // as if the user had tabbed on.
        view->FieldEdit(2)->setFocus();
        Settle();
    }

    FakePad m_Pad;
};

// The pad offers four captions and the form has three slots, so "Crack" is left out. "NC pcs"
// starts at 0, the sum of the three counts.
TEST_F(AttributeEntryTest, TheFirstCaptionsOfThePadComeInWithCountZero)
{
    CSgrpView* view = OpenNew();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_Pad.attached, view);
    EXPECT_EQ(Slots(view), (QStringList{"0", "Burr", "0", "Scratch", "0", "Dent", "0"}));
}

// An entry that matches a slot's description raises that slot's count and takes no new slot. "NC
// pcs" follows as the sum of the counts until the user types a value there.
TEST_F(AttributeEntryTest, ADescriptionEnteredThreeTimesIsCountedInItsSlot)
{
    CSgrpView* view = OpenNew();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 3; ++i)
        view->AddAttributeDescription("Scratch");
    EXPECT_EQ(Slots(view), (QStringList{"3", "Burr", "0", "Scratch", "3", "Dent", "0"}));
    // The user's own "NC pcs" stops the sum; emptied, the sum comes back.
    TypeInto(view, 3, "5");
    view->AddAttributeDescription("Dent");
    // The counts now add up to 0 + 3 + 1 = 4, so the 5 on show is the typed value.
    EXPECT_EQ(Slots(view), (QStringList{"5", "Burr", "0", "Scratch", "3", "Dent", "1"}));
    TypeInto(view, 3, "");
    view->AddAttributeDescription("Dent");
    // This 5 is the sum again, 0 + 3 + 2. It equals the value typed earlier only by the choice of
    // numbers; the field had been emptied in between.
    EXPECT_EQ(Slots(view), (QStringList{"5", "Burr", "0", "Scratch", "3", "Dent", "2"}));
}

// A description without a slot of its own replaces one whose count is 0. With every count above 0
// it is refused, and the fields stay as they were.
TEST_F(AttributeEntryTest, ANewDescriptionTakesASlotCountedDownToZeroOrFindsNoRoom)
{
    CSgrpView* view = OpenNew();
    ASSERT_NE(view, nullptr);
    view->AddAttributeDescription("Burr");
    view->AddAttributeDescription("Scratch");
    view->AddAttributeDescription("Dent");
    view->FieldEdit(5)->SetWindowText("0"); // Burr counted down by hand
    // Burr's count is 0, so "Crack" takes over that slot and starts at 1. The sum is 1 + 1 + 1 =
    // 3.
    view->AddAttributeDescription("Crack");
    EXPECT_EQ(Slots(view), (QStringList{"3", "Crack", "1", "Scratch", "1", "Dent", "1"}));
    m_Prompts.Answer(IDOK);
    view->AddAttributeDescription("Chip");
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Sorry, there isn't any more room for another new Attribute Description."});
    EXPECT_EQ(Slots(view), (QStringList{"3", "Crack", "1", "Scratch", "1", "Dent", "1"}));
    // DEBUGACCUM=1 leaves "NC pcs" alone.
    m_App.m_SpecialOptions = "DEBUGACCUM=1";
    // Dent goes to 2 and the counts add up to 4, yet "NC pcs" must still read 3.
    view->AddAttributeDescription("Dent");
    EXPECT_EQ(Slots(view), (QStringList{"3", "Crack", "1", "Scratch", "1", "Dent", "2"}));
}

TEST_F(AttributeEntryTest, BrowsingHidesThePad)
{
    // The texts and the numbers of a row are given as two lists, each in field order: 50 pieces, 1
    // NC piece, then the counts 1, 0 and 0 for the three descriptions.
    CQuorinDoc* doc = Doc(AttributeFields(), {{{"3/1/2004", "08:00:00", "Burr", "", "", "N"}, {50, 1, 1, 0, 0}}}, 1);
    // Made visible first, otherwise the check that the form hides the pad would pass without the
    // form doing anything.
    m_Pad.show();
    CSgrpView* view = OpenEntry(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(m_Pad.isVisible());
    EXPECT_EQ(m_Pad.attached, nullptr);
}

} // namespace
