// Edit > Copy from the main frame: the picture of the active window on the
// clipboard, the warning for a window partly out of sight, the active view
// that copies by itself, and the boxes of each step that fails.
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditCopyView.h"
#include "tests/shell/copy/ChartWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>

namespace {

using platform::ClipboardStep;

constexpr int kCopy = 57634;
const QString kKept = "text copied before";
const QString kNotShown =
    "WARNING!  The Window being copied is not entirely shown!\n\nThe Clipboard Image may be incorrect.";

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

bool HoldsPicture()
{
    const QMimeData* data = Clipboard()->mimeData();
    return data && data->hasImage();
}

// A view that copies the text of its field itself, as the entry view does.
class FieldCopyView : public QLabel, public CEditCopyView {
public:
    FieldCopyView() : QLabel("9.95") {}
    void OnEditCopy() override { Clipboard()->setText(text()); }
};

class CopyWindowTest : public ChartWindowFixture {
protected:
    CopyWindowTest() { Clipboard()->setText(kKept); }
    ~CopyWindowTest() override
    {
        platform::FailClipboardStep(std::nullopt);
        platform::CloseClipboard();
    }

    // A child window holding `view` (nullptr: none), shown and active.
    CmyMDIChildWnd* AddChild(QWidget* view, const QString& word)
    {
        auto* child = new CmyMDIChildWnd;
        if (view)
            child->SetView(view, word);
        m_Frame.MdiArea()->addSubWindow(child);
        child->resize(300, 200);
        child->show();
        m_Frame.MdiArea()->setActiveSubWindow(child);
        Settle();
        return child;
    }

    static QImage ClipboardPicture() { return Clipboard()->image().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(CopyWindowTest, PutsThePictureOfTheChartOnTheClipboard)
{
    CQuorinChart* chart = OpenChartWindow({700, 500});
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
    const QImage copied = ClipboardPicture();
    EXPECT_EQ(copied.size(), chart->size());
    const QImage surface = Picture(chart);
    // The information panel under the charts is red: a range is out of
    // control. Its first text row starts 0.81 of the height down.
    EXPECT_EQ(copied.pixel(copied.width() / 2, int(0.8 * copied.height()) + 2), qRgb(255, 0, 0));
    EXPECT_EQ(copied, surface);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

TEST_F(CopyWindowTest, AWindowPartlyOutOfSightIsCopiedAfterAWarning)
{
    CQuorinChart* chart = OpenChartWindow({400, 300});
    ASSERT_NE(chart, nullptr);
    CmyMDIChildWnd* child = m_Frame.ActiveChild();
    const QSize client = Client();
    const QPoint places[] = {{client.width() - 200, 10}, {-50, 10}, {10, -40}, {10, client.height() - 100}};
    for (QPoint place : places) {
        child->move(place);
        Settle();
        Clipboard()->setText(kKept);
        m_Prompts.Clear();
        m_Prompts.Answer(platform::IDOK);
        EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
        ASSERT_EQ(m_Prompts.Shown().size(), 1) << place.x() << "," << place.y();
        const platform::PromptRecord& box = m_Prompts.Shown().front();
        EXPECT_EQ(box.text, kNotShown);
        EXPECT_EQ(box.caption, "Copy Window to Clipboard");
        EXPECT_EQ(box.Icon(), unsigned(platform::MB_ICONEXCLAMATION));
        EXPECT_EQ(box.Buttons(), unsigned(platform::MB_OK));
        EXPECT_EQ(ClipboardPicture(), Picture(chart)) << place.x() << "," << place.y();
    }
}

TEST_F(CopyWindowTest, WithoutAnActiveViewNothingIsCopied)
{
    // No window at all, then a window whose frame holds no view.
    EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
    EXPECT_EQ(Clipboard()->text(), kKept);
    AddChild(nullptr, "XBAR");
    EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
    EXPECT_EQ(Clipboard()->text(), kKept);
    EXPECT_FALSE(HoldsPicture());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(CopyWindowTest, AViewThatCopiesByItselfTakesTheCommand)
{
    AddChild(new FieldCopyView, "EDIT");
    EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
    EXPECT_EQ(Clipboard()->text(), "9.95");
    EXPECT_FALSE(HoldsPicture());
}

TEST_F(CopyWindowTest, AScrolledViewGivesThePictureOfItsClientArea)
{
    auto* view = new QScrollArea;
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QLabel("Stations");
    content->resize(1000, 1000);
    view->setWidget(content);
    AddChild(view, "DUDUD");
    EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
    const QImage copied = ClipboardPicture();
    EXPECT_EQ(copied.size(), view->viewport()->size());
    EXPECT_LT(copied.width(), view->width());
    EXPECT_LT(copied.height(), view->height());
}

TEST_F(CopyWindowTest, EachFailedStepIsReportedAndTheClipboardGivenBack)
{
    const struct {
        ClipboardStep step;
        const char* text;
        bool kept;     // the earlier clipboard text is still there
        bool picture;  // the picture went onto the clipboard
    } cases[] = {
        {ClipboardStep::Open, "Unable to get access to the Windows Clipboard.", true, false},
        {ClipboardStep::Empty, "Unable to empty the Windows Clipboard.", true, false},
        {ClipboardStep::SetImage, "Unable to copy to the clipboard.", false, false},
        {ClipboardStep::Close, "Unable to close the clipboard.", false, true},
    };
    CQuorinChart* chart = OpenChartWindow({400, 300});
    ASSERT_NE(chart, nullptr);
    for (const auto& c : cases) {
        Clipboard()->setText(kKept);
        m_Prompts.Clear();
        m_Prompts.Answer(platform::IDOK);
        platform::FailClipboardStep(c.step);
        EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
        EXPECT_EQ(m_Prompts.Texts(), QStringList{c.text});
        ASSERT_FALSE(m_Prompts.Shown().isEmpty());
        EXPECT_EQ(m_Prompts.Shown().front().caption, "Edit / Copy failed");
        EXPECT_EQ(Clipboard()->text() == kKept, c.kept) << c.text;
        EXPECT_EQ(HoldsPicture(), c.picture) << c.text;

        // Once the fault is gone the next copy works, except after a close
        // that failed: the clipboard is still open then.
        platform::FailClipboardStep(std::nullopt);
        if (c.step == ClipboardStep::Close) {
            EXPECT_TRUE(platform::CloseClipboard());
        }
        m_Prompts.Clear();
        EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << c.text;
        EXPECT_EQ(ClipboardPicture(), Picture(chart)) << c.text;
    }
}

TEST_F(CopyWindowTest, AViewWithoutAreaCannotBeCopied)
{
    auto* view = new QLabel;
    view->setFixedSize(0, 0);
    AddChild(view, "XBAR");
    ASSERT_TRUE(view->size().isEmpty());
    m_Prompts.Answer(platform::IDOK);
    EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Unable to create a compatible bitmap."});
    EXPECT_FALSE(HoldsPicture());
    // The clipboard was given back.
    EXPECT_TRUE(platform::OpenClipboard());
    EXPECT_TRUE(platform::CloseClipboard());
}

} // namespace
