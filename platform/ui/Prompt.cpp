/*
 * Answers the program's message boxes along one path. The public calls build a record and hand it
 * to Prompt together with the function that would draw the window. Prompt takes the first source
 * that applies: the default button once the program is ending, then an installed handler, then the
 * answers from the environment, and last the window itself. Whichever source answered, the record
 * then goes to the log if one is named. One table of button sets serves the ordinary window, the
 * default answers and the log's wording, so they agree on what a flag value means.
 */
#include "platform/ui/Prompt.h"

#include "platform/os/Clock.h"
#include "platform/os/RegularFile.h"
#include "platform/text/LineText.h"

#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {
namespace {

PromptHandler& InstalledPromptHandler()
{
    static PromptHandler handler;
    return handler;
}

// The order of the answers matters: the default-button flags count along it, and the last one
// stands for Escape in a set without Cancel.
struct ButtonSet {
    unsigned flags;
    const char* name;
    QList<int> answers;
};

const QList<ButtonSet>& ButtonSets()
{
    static const QList<ButtonSet> sets = {
        {MB_OK, "OK", {IDOK}},
        {MB_OKCANCEL, "OK/Cancel", {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, "Abort/Retry/Ignore", {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, "Yes/No/Cancel", {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, "Yes/No", {IDYES, IDNO}},
        {MB_RETRYCANCEL, "Retry/Cancel", {IDRETRY, IDCANCEL}},
    };
    return sets;
}

// Only the low four bits choose the set: MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 0x4,
// Yes/No. A value without a row, such as 0x6, falls back to the first row, OK.
const ButtonSet& SetOf(unsigned flags)
{
    for (const ButtonSet& set : ButtonSets())
        if (set.flags == (flags & 0xF))
            return set;
    return ButtonSets().front();
}

int DefaultAnswer(unsigned flags)
{
    const ButtonSet& set = SetOf(flags);
    // MB_DEFBUTTON3 wins if both flags are set. With 0x203 the index is 2 and the answer IDCANCEL;
    // an index past the end of the set, such as a second button on a plain OK box, gives the first
    // answer.
    int index = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    return set.answers.value(index, set.answers.front());
}

QMessageBox::StandardButton StandardButton(int answer)
{
    switch (answer) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon BoxIcon(unsigned flags)
{
    // The icon is a number in four bits, not a set of flags: 0x30 is the warning although it
    // contains the bits of 0x10 and 0x20, so the whole field is compared.
    switch (flags & 0xF0) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The style's picture of the icon of the flags; SP_CustomBase for none.
QStyle::StandardPixmap StylePixmap(unsigned flags)
{
    switch (BoxIcon(flags)) {
    case QMessageBox::Critical: return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question: return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::Warning: return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Information: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_CustomBase;
    }
}

// The box stands over the active window, but never over a splash window:
// the splash closes and deletes itself on its own timer, and would take the
// box, a local here, with it.
QWidget* BoxParent()
{
    QWidget* window = QApplication::activeWindow();
    // A splash window that has a parent passes the role on to that parent's window; without one
    // the box gets no parent.
    while (window && window->windowType() == Qt::SplashScreen)
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

// A box whose text is taller than its screen scrolls the text, so that
// its buttons stay on the screen.
class ScreenBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The base class sizes the box while handling this event, so the height can be measured
        // only after it.
        QMessageBox::showEvent(event);
        ScrollTextWithinScreen();
    }

private:
    void ScrollTextWithinScreen()
    {
        const QScreen* shownOn = screen();
        auto* grid = qobject_cast<QGridLayout*>(layout());
        // This is the name Qt gives the text label inside its own message box. If no label is
        // found under it, the box stays as Qt made it.
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // A scroll area already present means an earlier show event has done the work; the label
        // must not be wrapped twice.
        if (!shownOn || !grid || !label || findChild<QScrollArea*>())
            return;
        const QRect available = shownOn->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        const int room = available.height() - frame.height();
        if (height() <= room)
            return;
        // What the box needs besides its text is kept for the icon, buttons and margins. With 970
        // pixels of room and a box 1500 high whose label takes 1400, the other parts need 100 and
        // the text gets 870.
        const int textRoom = room - (height() - label->height());
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // replaceWidget hands back the layout item that held the label, and the caller owns it.
        // Deleting it leaves the label itself alive for the scroll area to take over.
        delete grid->replaceWidget(label, scroll);
        // The text keeps the width it was wrapped to; the box sizes itself
        // again from its layout's least size, which the scroll area sets.
        scroll->setWidget(label);
        // The vertical scroll bar takes its width from the view, so that much is added; otherwise
        // it would cover the ends of the lines, with no horizontal bar to reach them.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
        scroll->setMinimumSize(label->width() + bar, textRoom);
        setFixedSize(std::min(width() + bar, available.width() - frame.width()), room);
        const QSize outer = size() + frame;
        // QRect's right and bottom are the last pixels inside, hence the + 1. The size limit above
        // keeps each upper bound from falling below its lower one, which std::clamp requires.
        move(std::clamp(x(), available.left(), available.right() + 1 - outer.width()),
             std::clamp(y(), available.top(), available.bottom() + 1 - outer.height()));
    }
};

int ShowWindowedBox(const PromptRecord& record)
{
    ScreenBox box(BoxIcon(record.flags), record.caption, QString(), QMessageBox::NoButton, BoxParent());
    // A text that quotes a name or a line of a file is shown as it is, never
    // taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(record.text);
    const ButtonSet& set = SetOf(record.flags);
    for (int answer : set.answers)
        box.addButton(StandardButton(answer));
    box.setDefaultButton(StandardButton(DefaultAnswer(record.flags)));
    // Escape and closing the window count as Cancel where the set has it, else as the last button:
    // No for Yes/No, Ignore for Abort/Retry/Ignore.
    box.setEscapeButton(box.button(StandardButton(set.answers.contains(IDCANCEL) ? IDCANCEL
                                                                                  : set.answers.back())));
    box.exec();
    // The pressed button is mapped back to the Windows value through the same table that added it,
    // so Qt's own button codes do not reach the caller.
    for (int answer : set.answers)
        if (box.clickedButton() == box.button(StandardButton(answer)))
            return answer;
    return set.answers.contains(IDCANCEL) ? IDCANCEL : set.answers.back();
}

// The text in a read-only, selectable field that scrolls, wrapped to the
// dialog's width; the dialog as large as the text asks, within nine
// tenths of the screen.
int ShowScrolledBox(const PromptRecord& record)
{
    QDialog box(BoxParent());
    box.setWindowTitle(record.caption);
    auto* layout = new QVBoxLayout(&box);
    auto* row = new QHBoxLayout;
    if (const QStyle::StandardPixmap icon = StylePixmap(record.flags); icon != QStyle::SP_CustomBase) {
        auto* picture = new QLabel(&box);
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        picture->setPixmap(box.style()->standardIcon(icon, nullptr, &box).pixmap(size, size));
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture);
    }
    auto* text = new QPlainTextEdit(record.text, &box);
    text->setObjectName(QStringLiteral("ScrolledText"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    row->addWidget(text, 1);
    layout->addLayout(row, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);

    // The size is worked out from the unwrapped lines: the widest one gives the width, their count
    // the height. A line that wraps is not counted again; the field scrolls instead.
    const QFontMetrics metrics(text->font());
    int widest = 0;
    const QStringList lines = record.text.split('\n');
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // What the dialog needs around the text field: margins, the icon and the button row.
    const QSize chrome = box.sizeHint() - text->sizeHint();
    const int scrollBar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = 2 * text->frameWidth() + 2 * int(text->document()->documentMargin());
    // On a screen with 1920 pixels available the limit is 1728, so a line measuring 3000 wraps
    // there.
    const int wide = std::min(widest + frame + scrollBar + chrome.width(), room.width() * 9 / 10);
    const int tall = std::min(int(lines.size()) * metrics.lineSpacing() + frame + chrome.height(),
                              room.height() * 9 / 10);
    // The lower bounds keep a very short text from giving a tiny dialog.
    box.resize(std::max(wide, 320), std::max(tall, 160));
    RunModal(box);
    // The dialog's own result is not used, so leaving it with Escape also counts as OK, the one
    // answer it offers.
    return IDOK;
}

// QUORIN_PROMPT_ANSWERS="IDYES,IDNO": answers taken in order, unattended.
bool TakeEnvironmentAnswer(int& answer)
{
    // Read once, at the first box that gets this far, and then used up across calls. With the two
    // answers above, the first box gets IDYES, the second IDNO, and later ones their default
    // buttons.
    static QStringList pending = qEnvironmentVariable("QUORIN_PROMPT_ANSWERS")
                                     .split(',', Qt::SkipEmptyParts);
    // Kept apart from the list, so that a variable set to nothing still means unattended, with
    // default answers.
    static bool unattended = qEnvironmentVariableIsSet("QUORIN_PROMPT_ANSWERS");
    if (!unattended)
        return false;
    // 0 stands for no usable answer, be it a used-up list or an unknown word; Prompt turns it into
    // the default button.
    answer = pending.isEmpty() ? 0 : AnswerFromName(pending.takeFirst().trimmed());
    return true;
}

void AppendToLog(const PromptRecord& record)
{
    // Looked up for each box; without a path nothing is logged. Line breaks in the text are
    // written as a backslash and an n, so they stay visible in the single line.
    QString path = qEnvironmentVariable("QUORIN_PROMPT_LOG");
    if (path.isEmpty())
        return;
    // One line per key, whatever the texts hold.
    const QString entry = "caption: " + text::OneLine(record.caption) + "\n" + "text: "
                          + text::OneLine(QString(record.text).replace("\n", "\\n")) + "\n" + "buttons: " + ButtonsName(record.flags) + "\n" + "answer: "
                          + AnswerName(record.answer) + "\n\n";
    platform::AppendToFile(path.toStdString(), entry.toStdString());
}

bool& Ending()
{
    static bool ending = false;
    return ending;
}

// The record is taken by value because the answer is filled in here, after the choice of source
// and before logging.
int Prompt(PromptRecord record, int (*showWindowed)(const PromptRecord&))
{
    const ModalLoop box;
    if (Ending()) {
        record.answer = DefaultAnswer(record.flags);
    } else if (InstalledPromptHandler()) {
        record.answer = InstalledPromptHandler()(record);
    } else {
        int answer = 0;
        if (TakeEnvironmentAnswer(answer))
            record.answer = answer ? answer : DefaultAnswer(record.flags);
        else
            record.answer = showWindowed(record);
    }
    AppendToLog(record);
    return record.answer;
}

} // namespace

void AnswerBoxesAtOnce() { Ending() = true; }

int MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    // Only a null caption is replaced by the program's name; an empty string that is not null
    // stays an empty title.
    return Prompt({text, caption.isNull() ? QString(kAppName) : caption, flags, 0}, ShowWindowedBox);
}

int ScrolledMessageBox(const QString& text, const QString& caption, unsigned flags)
{
    // The button bits are replaced by MB_OK while the icon bits stay: 0x24 becomes 0x20. Handlers
    // and the log thus see the one button the dialog has.
    return Prompt({text, caption.isNull() ? QString(kAppName) : caption, (flags & ~0xFu) | MB_OK, 0},
                  ShowScrolledBox);
}

int AfxMessageBox(const QString& text, unsigned flags) { return MessageBox(text, kAppName, flags); }

int AnswerFromName(const QString& name)
{
    static const QList<QPair<QString, int>> names = {
        {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY},
        {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES}, {"IDNO", IDNO}};
    for (const auto& [word, value] : names)
        if (word.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return 0;
}

QString AnswerName(int answer)
{
    static const char* names[] = {"", "IDOK", "IDCANCEL", "IDABORT", "IDRETRY", "IDIGNORE", "IDYES", "IDNO"};
    // The value is the index into the names, so their order must follow PromptAnswer; the empty
    // first entry puts "IDOK" at 1. Other values come out as digits, 0 as "0".
    return answer >= 1 && answer <= 7 ? names[answer] : QString::number(answer);
}

QString ButtonsName(unsigned flags) { return SetOf(flags).name; }

void SetPromptHandler(PromptHandler handler) { InstalledPromptHandler() = std::move(handler); }

} // namespace platform
