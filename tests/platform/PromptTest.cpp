/*
 * Message boxes are driven here by three routes: answers scripted in the test, answers taken from
 * the environment, and real windows that a timer or a modal handler clicks. The handlers are
 * shared state, so a test that shows a real box first clears the prompt handler with
 * SetPromptHandler({}) and calls FailUnscriptedPrompts once the box is answered. What a box showed
 * is checked from the script's records, the log file or the live widgets.
 */
#include "platform/ui/Prompt.h"
#include "platform/ui/ModalRunner.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <unistd.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::ScriptedPrompts;

TEST(Prompt, ScriptedAnswersAreTakenInOrderAndRecorded)
{
    ScriptedPrompts prompts;
    prompts.Answer({IDNO, IDRETRY});
    EXPECT_EQ(MessageBox("Delete it?", "Please confirm...", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxMessageBox("Locked.", MB_RETRYCANCEL | MB_ICONSTOP), IDRETRY);

    ASSERT_EQ(prompts.Shown().size(), 2);
    const PromptRecord& first = prompts.Shown()[0];
    EXPECT_EQ(first.text, "Delete it?");
    EXPECT_EQ(first.caption, "Please confirm...");
    // The flags are recorded combined; Buttons() and Icon() each pick out their own part, so the
    // icon and MB_DEFBUTTON2 do not disturb this comparison.
    EXPECT_EQ(first.Buttons(), unsigned(MB_YESNO));
    EXPECT_EQ(first.Icon(), unsigned(MB_ICONQUESTION));
    EXPECT_EQ(ButtonsName(first.flags), "Yes/No");
    EXPECT_EQ(prompts.Shown()[1].caption, "Quorin");
    EXPECT_EQ(ButtonsName(prompts.Shown()[1].flags), "Retry/Cancel");
}

TEST(Prompt, AnUnscriptedBoxFailsTheTestWithItsText)
{
    // The macro passes only on exactly one non-fatal failure holding the given text, so the inner
    // check of IDCANCEL must succeed. The script lives inside the block, so a failure raised when
    // it goes out of scope is caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            EXPECT_EQ(AfxMessageBox("Unexpected trouble"), IDCANCEL);
        },
        "Unexpected trouble");
}

TEST(Prompt, AnswerNamesRoundTrip)
{
    for (int a : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
        EXPECT_EQ(AnswerFromName(AnswerName(a)), a);
    EXPECT_EQ(AnswerFromName("idyes"), IDYES);
    EXPECT_EQ(AnswerFromName("maybe"), 0);
}

TEST(Prompt, BoxesAreAppendedToThePromptLog)
{
    QTemporaryDir dir;
    QString log = dir.filePath("prompts.txt");
    qputenv("QUORIN_PROMPT_LOG", log.toUtf8());
    {
        ScriptedPrompts prompts;
        prompts.Answer(IDYES);
        MessageBox("Line one\nLine two", "Exit?", MB_YESNOCANCEL);
    }
    // Unset before the checks, which may return early, so that later boxes are not logged to a
    // folder that is gone.
    qunsetenv("QUORIN_PROMPT_LOG");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A line break in the text is logged as a backslash and an n, which keeps each field on one
    // line; an empty line closes the record.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "caption: Exit?\ntext: Line one\\nLine two\nbuttons: Yes/No/Cancel\nanswer: IDYES\n\n");
}

// Outside the tests, QUORIN_PROMPT_ANSWERS answers the boxes in order without
// showing them; a box after the list runs out takes its default button. The
// list is read once per process, so the boxes are shown in a forked child.
TEST(Prompt, UnattendedRunsTakeTheirAnswersFromTheEnvironment)
{
    QTemporaryDir dir;
    QString log = dir.filePath("prompts.txt");
    // The variables are set inside the statement, so they change only the child's environment. The
    // third box finds the list used up and takes No, its second button, because of MB_DEFBUTTON2.
    // Exit code 0 stands for all three answers being right.
    EXPECT_EXIT(
        {
            qputenv("QUORIN_PROMPT_ANSWERS", "IDNO, idretry");
            qputenv("QUORIN_PROMPT_LOG", log.toUtf8());
            SetPromptHandler({});
            int first = MessageBox("Save changes?", "Exit", MB_YESNOCANCEL);
            int second = AfxMessageBox("The file is locked.", MB_RETRYCANCEL);
            int third = MessageBox("Delete the subgroup?", "Please confirm...", MB_YESNO | MB_DEFBUTTON2);
            _exit(first == IDNO && second == IDRETRY && third == IDNO ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "caption: Exit\ntext: Save changes?\nbuttons: Yes/No/Cancel\nanswer: IDNO\n\n"
              "caption: Quorin\ntext: The file is locked.\nbuttons: Retry/Cancel\nanswer: IDRETRY\n\n"
              "caption: Please confirm...\ntext: Delete the subgroup?\nbuttons: Yes/No\nanswer: IDNO\n\n");
}

// At start-up a box can come up over the splash window, which closes and
// deletes itself on its own timer while the box waits: the box stays up over
// the main window until it is answered.
TEST(Prompt, ABoxOutlivesTheSplashWindowItCameUpOver)
{
    QWidget frame;
    frame.show();
    QPointer<QWidget> splash = new QWidget(&frame, Qt::SplashScreen);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    QApplication::setActiveWindow(splash);
    ASSERT_EQ(QApplication::activeWindow(), splash.data());

    // A timer of 0 waits for an event loop, and the next one to run is the box's own, so the
    // splash closes while the box is waiting.
    QTimer::singleShot(0, splash, &QWidget::close);
    QWidget* parentOfBox = nullptr;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Tried again on each timeout until the box is up and the splash deleted, which turns the
        // QPointer null; a click before that would not show that the box survives.
        if (!box || splash)
            return;
        parentOfBox = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(0);
    SetPromptHandler({});
    const int result = MessageBox("The Part file was not found.", "Error Opening the Part File", MB_OK);
    testing_support::FailUnscriptedPrompts();
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(splash.isNull());
    // Qt deletes children with their parent, so a box owned by the splash would have gone with it.
    EXPECT_EQ(parentOfBox, &frame);
}

// A text longer than the screen, as the conversion's summary of many part
// numbers is: the box stays inside the screen, its text is read-only,
// selectable and scrolls down to its last line, and OK closes it.
TEST(Prompt, AScrolledBoxFitsTheScreenAndScrollsToItsLastLine)
{
    QStringList lines;
    for (int i = 1; i <= 240; ++i)
        lines << QString("/srv/converted/PN-%1.MDB, Outer Diameter %1 ---- Grinding: 12 of 12 converted, 0 "
                         "invalidated for unreadable values, 0 moved to a free time, 0 not placed")
                     .arg(i);
    lines << "The last line";
    SetPromptHandler({});
    // Shows that the handler ran; its checks would otherwise be skipped in silence.
    bool looked = false;
    SetModalHandler([&](QDialog& dialog) {
        looked = true;
        EXPECT_EQ(dialog.windowTitle(), "DOS Conversion");
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.frameGeometry().width() << "x"
                                                              << dialog.frameGeometry().height();
        auto* text = dialog.findChild<QPlainTextEdit*>("ScrolledText");
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        // The ASSERT macros return without a value, which this lambda cannot do, so the failure is
        // added by hand before leaving.
        if (!text || !buttons) {
            ADD_FAILURE() << "no text or no buttons";
            return 0;
        }
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        QScrollBar* bar = text->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0) << "the text scrolls";
        bar->setValue(bar->maximum());
        const QTextBlock last = text->document()->lastBlock();
        EXPECT_EQ(last.text(), "The last line");
        // cursorRect is in viewport coordinates, so a rectangle inside the viewport means the line
        // can be seen after the scroll.
        EXPECT_TRUE(text->viewport()->rect().contains(text->cursorRect(QTextCursor(last))))
            << "the last line is in view";
        text->selectAll();
        // The 240 numbered lines and the last one make 241 paragraphs, with 240 separators between
        // them.
        EXPECT_EQ(text->textCursor().selectedText().count(QChar::ParagraphSeparator), 240);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        EXPECT_TRUE(ok && ok->isVisible());
        EXPECT_TRUE(dialog.rect().contains(QRect(ok->mapTo(&dialog, QPoint(0, 0)), ok->size())));
        ok->click();
        return dialog.result();
    });
    EXPECT_EQ(ScrolledMessageBox(lines.join('\n'), "DOS Conversion", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_TRUE(looked);
    // The handler refers to looked, a local of this test, and must not outlast it.
    SetModalHandler({});
    testing_support::FailUnscriptedPrompts();
}

// Under a script the scrolled box is answered and recorded as any box.
TEST(Prompt, AScrolledBoxIsScriptedAsAnyBox)
{
    ScriptedPrompts prompts;
    prompts.Answer(IDOK);
    EXPECT_EQ(ScrolledMessageBox("Subgroups converted:\n\nA", "DOS Conversion", MB_YESNO | MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(prompts.Shown().size(), 1);
    EXPECT_EQ(prompts.Shown()[0].text, "Subgroups converted:\n\nA");
    // Yes/No was asked for, but the scrolled box is recorded with OK alone; the icon passes
    // through unchanged.
    EXPECT_EQ(ButtonsName(prompts.Shown()[0].flags), "OK");
    EXPECT_EQ(prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
}
