// Copy, Cut and Paste of the focused field's text. A pasted text goes in as
// if typed: characters the field does not take are left out (the status bar
// tells the first one a number field leaves out) and it stops at the field's
// length; the text after the selection is kept whole.
#include "entry/view/SgrpView.h"

#include "document/QuorinDoc.h"
#include "entry/view/FieldText.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Characters.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>

namespace {

constexpr int kCut = 57635;
constexpr int kCopy = 57634;
constexpr int kPaste = 57637;

// The text and, from `cursor`, the parts before and after its selection.
struct Selection {
    QString before, selected, after;
};

Selection Split(const CSubgroupFieldEdit* field)
{
    const QString text = field->GetWindowText();
    const QTextCursor cursor = field->textCursor();
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    return {text.left(start), text.mid(start, end - start), text.mid(end)};
}

// The text goes on the open clipboard, which is closed afterwards.
void PlaceAndClose(const QString& text)
{
    if (!platform::SetClipboardText(text))
        platform::AfxMessageBox("Unable to set Clipboard data");
    platform::CloseClipboard();
}

// Opens and empties the clipboard; false (with its message) when either
// fails.
bool OpenEmptyClipboard()
{
    if (!platform::OpenClipboard()) {
        platform::AfxMessageBox("Cannot open the Clipboard");
        return false;
    }
    if (!platform::EmptyClipboard()) {
        platform::AfxMessageBox("Cannot empty the Clipboard");
        platform::CloseClipboard();
        return false;
    }
    return true;
}

// Ctrl+C / Ctrl+Insert, Ctrl+X / Shift+Delete, Ctrl+V / Shift+Insert.
int ClipboardCommand(const QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (event->matches(QKeySequence::Copy) || (key == Qt::Key_Insert && mods == Qt::ControlModifier))
        return kCopy;
    if (event->matches(QKeySequence::Cut) || (key == Qt::Key_Delete && mods == Qt::ShiftModifier))
        return kCut;
    if (event->matches(QKeySequence::Paste) || (key == Qt::Key_Insert && mods == Qt::ShiftModifier))
        return kPaste;
    return 0;
}

} // namespace

CSubgroupFieldEdit* CSgrpView::FocusedField() const
{
    auto* field = qobject_cast<CSubgroupFieldEdit*>(QApplication::focusWidget());
    return field && field->parentWidget() == viewport() ? field : nullptr;
}

void CSgrpView::OnEditCopy()
{
    if (!OpenEmptyClipboard())
        return;
    const CSubgroupFieldEdit* field = FocusedField();
    QString text;
    if (field) {
        const Selection s = Split(field);
        text = s.selected.isEmpty() ? field->GetWindowText() : s.selected;
    }
    PlaceAndClose(text);
}

void CSgrpView::OnEditCut()
{
    if (!OpenEmptyClipboard())
        return;
    CSubgroupFieldEdit* field = FocusedField();
    const Selection s = field ? Split(field) : Selection{};
    if (s.selected.isEmpty()) {
        platform::CloseClipboard();
        return;
    }
    // A change of the user's: undone by Undo, checked when the field is left.
    QTextCursor cursor = field->textCursor();
    cursor.removeSelectedText();
    field->setTextCursor(cursor);
    PlaceAndClose(s.selected);
}

void CSgrpView::OnEditPaste()
{
    CSubgroupFieldEdit* field = FocusedField();
    if (!field || !platform::OpenClipboard())
        return;
    if (platform::ClipboardHasText()) {
        const QString inserted = TypedText(field, platform::ClipboardText());
        if (inserted.isNull()) {
            platform::CloseClipboard();
            return;
        }
        QTextCursor cursor = field->textCursor();
        cursor.insertText(inserted);
        field->setTextCursor(cursor);
        field->ensureCursorVisible();
    }
    platform::CloseClipboard();
}

bool CSgrpView::OnUpdateEditCopy() const { return FocusedField() != nullptr; }

bool CSgrpView::OnUpdateEditPaste() const { return FocusedField() && platform::ClipboardHasText(); }

// What of `text` a field takes when it is typed in place of the field's
// selection: the text before and after it stays.
QString CSgrpView::TypedText(const CSubgroupFieldEdit* field, const QString& text) const
{
    const Selection s = Split(field);
    const QString &before = s.before, &after = s.after;
    const int index = field->FieldIndex();
    const entryfield::FieldKind kind =
        entryfield::KindOf(m_pQuorinDoc->m_FieldType.value(index), m_pQuorinDoc->m_FieldName.value(index));
    // A ',' in a pasted figure may be its decimal point or a thousands
    // separator: no guess, the field stays as it was.
    if (kind == entryfield::FieldKind::Number && text.contains(u',')) {
        platform::SetStatusText(entryfield::DroppedCharNotice(QStringLiteral(","), QString()));
        return QString();
    }
    // The limit counts characters: a surrogate pair is taken or left whole.
    int room = std::max(field->TextLimit() - platform::CharacterCount(before) - platform::CharacterCount(after), 0);
    QString taken, dropped;
    for (qsizetype i = 0; i < text.size() && room > 0;) {
        const QStringView rest = QStringView(text).mid(i);
        const QStringView character = rest.left(platform::UnitsOfCharacters(rest, 1));
        i += character.size();
        const QChar c = character.front();
        // Control characters are keys, not text, when typed.
        if (c.category() == QChar::Other_Control)
            continue;
        if (entryfield::FilterChar(kind, before + taken + after, c) == entryfield::CharVerdict::Insert) {
            taken += character;
            --room;
        } else if (dropped.isEmpty()) {
            dropped = character.toString();
            if (kind == entryfield::FieldKind::Number)
                platform::SetStatusText(entryfield::DroppedCharNotice(dropped, before + taken + after));
        }
    }
    return taken;
}

bool CSgrpView::OnClipboardCommand(int id)
{
    switch (id) {
    case kCopy:
        OnEditCopy();
        return true;
    case kCut:
        OnEditCut();
        return true;
    case kPaste:
        OnEditPaste();
        return true;
    default:
        return false;
    }
}

bool CSgrpView::OnUpdateClipboardCommand(int id, bool* enabled) const
{
    if (id == kCopy)
        *enabled = OnUpdateEditCopy();
    else if (id == kPaste)
        *enabled = OnUpdateEditPaste();
    else if (id == kCut)
        *enabled = true;
    else
        return false;
    return true;
}

// The clipboard keys in a field run the form's commands, so that a pasted
// text is taken as typed.
bool CSgrpView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        qobject_cast<CSubgroupFieldEdit*>(watched)) {
        if (const int id = ClipboardCommand(static_cast<QKeyEvent*>(event))) {
            if (type == QEvent::KeyPress)
                OnClipboardCommand(id);
            event->accept();
            return true;
        }
    }
    if (type == QEvent::FocusIn && qobject_cast<QAbstractButton*>(watched))
        ShowButtonRow();
    return QAbstractScrollArea::eventFilter(watched, event);
}
