// Samples typed into a real Part file's entry form and stored: typing over a
// selected value, the formula on every sample however it was left, and the
// status bar's word when typing was cut.
#include "platform/ui/AppWindow.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/PartFiles.h"

#include <QDir>
#include <QTemporaryDir>

namespace typed_sample_test {

using namespace entrytest;

const QString kKey = "DIAMETER ---- STAMPING";
constexpr int kSample1 = 2, kShift = 7;
const QString kUnfilled = "You didn't enter any data in %1 sample fields.\nAll sample fields must be filled out "
                          "before saving this Subgroup.\n\nYou can press 'Cancel' if you don't want to save "
                          "this Subgroup.";

class TypedSampleTest : public EntryFormTest {
protected:
    TypedSampleTest()
    {
        m_App.m_DateStyle = 1;
        m_App.m_DateFormat = "%d/%m/%Y";
        m_App.m_UserLevel = "1";
        m_App.m_FunctionLevels[8] = "1,2,3";
        partfiles::CreatePartFile(Path(), "PN101");
        partfiles::AddCharacteristic(Path(), partfiles::Characteristic(kKey));
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG'"});
    }
    ~TypedSampleTest() override { QDir::setCurrent(m_StartFolder); }

    QString Path() const { return m_Dir.filePath("PN101.MDB"); }
    QStringList Rows() const { return StoredRows(Path(), kKey); }

    CSgrpView* OpenForm()
    {
        CloseAllWindows();
        Settle();
        if (!m_App.OpenDocumentByName(m_Dir.filePath("PN101") + "," + kKey))
            return nullptr;
        Settle();
        const QList<CSgrpView*> views = m_Frame.MdiArea()->findChildren<CSgrpView*>();
        return views.isEmpty() ? nullptr : views.last();
    }

    // The form editing the one stored subgroup.
    CSgrpView* EditStored(const QStringList& samples)
    {
        partfiles::RunSql(Path(), {"DELETE FROM [" + StoredTableName(kKey) + "]",
                                   partfiles::SubgroupInsert(kKey, "10/25/2004", "14:03:00", samples, "A")});
        CSgrpView* view = OpenForm();
        if (!view)
            return nullptr;
        Button(view, 1009)->click(); // the new subgroup cancelled: the stored one shows
        view->Toggle()->click();
        return view;
    }

    static QString Text(CSgrpView* view, int index) { return view->FieldEdit(index)->GetWindowText(); }

    QString m_StartFolder = QDir::currentPath();
    QTemporaryDir m_Dir;
    HalfwayClock m_Halfway;
};

// Tab (or Shift+Tab back) selects a field's text; what is typed replaces it
// whole, a "." or a sign that only the selection held included.
TEST_F(TypedSampleTest, TypingOverASelectedValueStoresWhatWasTyped)
{
    const struct {
        int field;
        bool back;          // reached with Shift+Tab from the field after it
        const char* typed;
        const char* row;
    } cases[] = {
        {kSample1, false, ".5", "25/10/2004 14:03:00 0.5 2 -10.01 4 5 A N"},
        {kSample1 + 2, false, "-7", "25/10/2004 14:03:00 10.005 2 -7 4 5 A N"},
        {kSample1, false, "9.998", "25/10/2004 14:03:00 9.998 2 -10.01 4 5 A N"},
        {kSample1, true, "-.25", "25/10/2004 14:03:00 -0.25 2 -10.01 4 5 A N"},
        {kSample1 + 2, true, "+3.5", "25/10/2004 14:03:00 10.005 2 3.5 4 5 A N"},
    };
    for (const auto& c : cases) {
        CSgrpView* view = EditStored({"10.005", "2", "-10.010", "4", "5"});
        ASSERT_NE(view, nullptr);
        const int from = c.back ? c.field + 1 : c.field - 1;
        view->FieldEdit(from)->setFocus(Qt::MouseFocusReason);
        PressKey(Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_EQ(QApplication::focusWidget(), view->FieldEdit(c.field)) << c.typed;
        TypeKeys(c.typed);
        PressKey(Qt::Key_Tab);
        Button(view, 1006)->click();
        EXPECT_EQ(Rows(), QStringList{c.row}) << c.typed;
    }
    EXPECT_EQ(m_Prompts.Texts(), QStringList());
}

// With the formula "*1E300" applied to typed samples, every sample left by
// Enter is converted, also those typed while a refused sample still shows
// its mark; a save converts the sample that still has the focus, and stores
// nothing while a refused value is marked.
TEST_F(TypedSampleTest, EverySampleGoesThroughTheFormulaBeforeItIsStored)
{
    m_App.m_SpecialOptions = "SGENTER=TAB";
    partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [Math Formula] = '*1E300', "
                               "[ApplyToKeyboard] = -1"});
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    const auto save = [&](int empty) {
        if (empty > 0)
            m_Prompts.Answer(platform::IDOK);
        m_Prompts.Clear();
        Button(view, 1010)->click();
        QString unfilled = kUnfilled.arg(empty);
        if (empty == 1)
            unfilled.replace("sample fields.", "sample field.");
        const QStringList expected = empty > 0 ? QStringList{unfilled} : QStringList();
        EXPECT_EQ(m_Prompts.Texts(), expected) << empty;
        return m_Prompts.Texts() == expected;
    };
    view->FieldEdit(kSample1)->setFocus(Qt::MouseFocusReason);
    TypeKeys("0.5");
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(save(4));
    TypeKeys("0");
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(save(3));
    // 1E310 is no number: Sample 3 shows "(U) inf" for half a second, and
    // the fast typist's next samples come in meanwhile.
    QString marked;
    bool savedWhileMarked = true;
    m_Halfway.atHalf = [&] {
        if (!marked.isEmpty())
            return;
        marked = Text(view, kSample1 + 2);
        TypeKeys("1");
        PressKey(Qt::Key_Return);
        TypeKeys("2");
        savedWhileMarked = !save(0) || !Rows().isEmpty();
    };
    TypeKeys("9999999999");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(marked, "(U)    inf");
    EXPECT_FALSE(savedWhileMarked);
    EXPECT_EQ(Text(view, kSample1 + 2), "");
    EXPECT_TRUE(save(1));
    EXPECT_EQ(Rows(), QStringList());
    // The save put the focus into the emptied sample.
    ASSERT_EQ(QApplication::focusWidget(), view->FieldEdit(kSample1 + 2));
    TypeKeys("3");
    // Limits of some 1E300 make the statistics complain once stored.
    m_Prompts.Clear();
    m_Prompts.Answer({platform::IDOK, platform::IDOK, platform::IDOK});
    Button(view, 1010)->click();
    EXPECT_FALSE(m_Prompts.Texts().join('\n').contains("You didn't enter")) << m_Prompts.Texts().join('\n').toStdString();
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 08:00:00 5E+299 0 3E+300 1E+300 2E+300  N"});
}

// Esc takes back what was typed into a stored sample: the value shown is
// stored as it was, not put through the formula a second time.
TEST_F(TypedSampleTest, EscTakesTheTypingBackWithoutAnotherFormula)
{
    partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [Math Formula] = '*2', [ApplyToKeyboard] = -1"});
    CSgrpView* view = EditStored({"5", "2", "3", "4", "5"});
    ASSERT_NE(view, nullptr);
    view->FieldEdit(kSample1 - 1)->setFocus(Qt::MouseFocusReason);
    PressKey(Qt::Key_Tab);
    TypeKeys("7");
    PressKey(Qt::Key_Escape);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(Text(view, kSample1).trimmed(), "5.000");
    Button(view, 1006)->click();
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 14:03:00 5 2 3 4 5 A N"});
}

// A sign inside a number and digits past the field's width are left out;
// as the field is left the status bar says so and the field shows what is
// stored.
TEST_F(TypedSampleTest, CutTypingIsToldInTheStatusBar)
{
    const struct {
        const char* typed;
        const char* shown;
        const char* status;
        const char* stored;
    } cases[] = {
        {"10.0-1", "10.000", "Sample 1 was cut to 10.000: a sign after the first character ends the number",
         "10"},
        {"123456789012345678901234567890", "1234567890.000",
         "Sample 1 was cut to 1234567890.000: it holds at most 10 characters", "1234567890"},
        {"-12.5", "-12.500", "", "-12.5"},
    };
    for (const auto& c : cases) {
        CSgrpView* view = EditStored({"1", "2", "3", "4", "5"});
        ASSERT_NE(view, nullptr);
        platform::SetStatusText(QString());
        view->FieldEdit(kSample1 - 1)->setFocus(Qt::MouseFocusReason);
        PressKey(Qt::Key_Tab);
        TypeKeys(c.typed);
        EXPECT_EQ(m_Frame.MessageText(), "") << c.typed;
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(Text(view, kSample1).trimmed(), c.shown) << c.typed;
        EXPECT_EQ(m_Frame.MessageText(), c.status) << c.typed;
        Button(view, 1006)->click();
        EXPECT_EQ(Rows(), QStringList{QString("25/10/2004 14:03:00 %1 2 3 4 5 A N").arg(c.stored)}) << c.typed;
    }
    // A text field cut at its width says so too.
    CSgrpView* view = EditStored({"1", "2", "3", "4", "5"});
    ASSERT_NE(view, nullptr);
    view->FieldEdit(kShift - 1)->setFocus(Qt::MouseFocusReason);
    PressKey(Qt::Key_Tab);
    TypeKeys("Night shift B");
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(m_Frame.MessageText(), "Shift was cut to Night shif: it holds at most 10 characters");
}

} // namespace typed_sample_test
