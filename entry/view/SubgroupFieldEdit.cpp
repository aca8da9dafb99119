#include "entry/view/SubgroupFieldEdit.h"

#include "document/AppState.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "entry/view/FieldText.h"
#include "entry/view/SgrpView.h"
#include "platform/os/Clock.h"
#include "platform/text/NumberText.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Characters.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompt.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>

#include <utility>

namespace kw = options::keywords;

using entryfield::CharVerdict;
using entryfield::FieldKind;

namespace {

// The focus went to another application or another top-level window: for
// the field that is as if no window of the form took it.
bool FromOutside(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

CSubgroupFieldEdit::CSubgroupFieldEdit(int fieldIndex, const Style& style, const QFont& font, QWidget* parent)
    : QPlainTextEdit(parent), m_TextLimit(style.textLimit)
{
    setObjectName(platform::ControlName(kFirstId + fieldIndex));
    setFont(font);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(style.verticalScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A client edge is the sunken two-pixel edge; without it the edit keeps
    // a one-pixel border.
    if (style.clientEdge) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        setLineWidth(1);
    }
    document()->setDocumentMargin(1);
    setGeometry(0, 0, style.width, style.height);
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        HoldToLimit(position, added);
        TakeUserChange();
    });
}

int CSubgroupFieldEdit::FieldIndex() const
{
    return objectName().mid(2).toInt() - kFirstId;
}

void CSubgroupFieldEdit::SetWindowText(const QString& text)
{
    m_Setting = true;
    setPlainText(text);
    m_Setting = false;
    m_CommaRefused = false;
    m_WrittenText = m_LastText = text;
    m_RedoSteps = document()->availableRedoSteps();
}

// Whatever changed the text for the user (a key, a paste, a cut, a drop,
// undo and redo, Delete), the value goes through its checks again when the
// field is left. Undone back to the text the program last wrote, it is as
// far through them as that text was: undo does not convert a converted value
// twice. The same text typed or pasted anew is a new value.
void CSubgroupFieldEdit::TakeUserChange()
{
    const QString text = toPlainText();
    const int redoSteps = document()->availableRedoSteps();
    const bool undone = redoSteps > std::exchange(m_RedoSteps, redoSteps);
    if (m_Setting || text == m_LastText)
        return;
    CSgrpView* form = Form();
    const int i = FieldIndex();
    if (!form || i < 0 || i >= int(form->m_FieldAccepted.size()))
        return;
    if (m_LastText == m_WrittenText)
        m_WrittenAccepted = form->m_FieldAccepted[i];
    m_LastText = text;
    form->m_FieldAccepted[i] = undone && !text.isEmpty() && text == m_WrittenText ? m_WrittenAccepted : 0;
    form->NoteTyping();
}

void CSubgroupFieldEdit::CaretToEnd()
{
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

CSgrpView* CSubgroupFieldEdit::Form() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<CSgrpView*>(w))
            return form;
    return nullptr;
}

CQuorinDoc& CSubgroupFieldEdit::Doc() const
{
    return *Form()->m_pQuorinDoc;
}

QString CSubgroupFieldEdit::Options() const
{
    return Form()->UpperOptions();
}

int CSubgroupFieldEdit::VirtualKey(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Plus: return keypad ? vk::Add : vk::OemPlus;
    case Qt::Key_Equal: return vk::OemPlus;
    default: break;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    return vk::Other;
}

// Tab reaches the field's own key handling instead of Qt's focus chain, and
// Esc reaches it before the main frame's shortcut of the same key.
bool CSubgroupFieldEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

// Without SGENTER=TAB the form's dialog keys come first: Tab and Shift+Tab
// move through the form, and Enter goes on to the form, which presses its
// default button. With it, both reach the field's own key handling.
void CSubgroupFieldEdit::keyPressEvent(QKeyEvent* event)
{
    CSgrpView* form = Form();
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool shift = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    if (enter && (event->modifiers() & Qt::AltModifier)) {
        platform::MessageBox("Enter hit!", platform::kAppName);
        return;
    }
    if (key == Qt::Key_Escape) {
        form->RestoreFocusText(this);
        return;
    }
    if ((enter || tab) && !Options().contains("SGENTER=TAB")) {
        if (enter)
            return event->ignore();
        return NextField(shift);
    }
    // A field typed into is left through its checks even when Qt skipped
    // its focus gain (the focus moved on while another field was left).
    m_HasFocus = true;
    if (!OnKeyDown(VirtualKey(event), shift))
        return;
    const QString text = key == Qt::Key_Backspace ? QStringLiteral("\b") : event->text();
    // One character, a pair of surrogates too, is filtered as typed; Delete
    // and the other editing keys are the edit's own.
    const bool character = platform::CharacterCount(text) == 1 &&
                           (text.at(0).category() != QChar::Other_Control || text.at(0) == u'\b');
    if (character && !(event->modifiers() & Qt::ControlModifier))
        return OnChar(text.at(0), event);
    // A modifier alone (Shift for a digit on some layouts) edits nothing.
    const bool modifierOnly = (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr;
    if (!modifierOnly)
        m_CommaRefused = false;
    QPlainTextEdit::keyPressEvent(event);
}

bool CSubgroupFieldEdit::OnKeyDown(int key, bool shift)
{
    CSgrpView* form = Form();
    form->m_LastKey = key;
    const CQuorinDoc& doc = Doc();
    const bool attribute = doc.m_AttributeFlag == 1;
    const int n = doc.m_SgSize;
    switch (key) {
    case vk::Return:
        NextField(false);
        return false;
    case vk::Up:
        // Up and Down move by two inside the grid of descriptions and counts.
        if (attribute && form->m_FocusedField >= 5 && form->m_FocusedField <= 2 * n + 3)
            NextField(true);
        if (form->m_FocusedField >= 1)
            NextField(true);
        return false;
    case vk::Down:
        if (attribute && form->m_FocusedField >= 3 && form->m_FocusedField <= 2 * n + 2)
            NextField(false);
        NextField(false);
        return false;
    case vk::Tab:
        NextField(shift);
        return false;
    default:
        return true;
    }
}

void CSubgroupFieldEdit::NextField(bool previous)
{
    Form()->NextDlgCtl(this, previous);
}

void CSubgroupFieldEdit::OnChar(QChar c, QKeyEvent* event)
{
    CSgrpView* form = Form();
    const CQuorinDoc& doc = Doc();
    const int i = FieldIndex();
    form->m_FocusedField = i;
    const QString type = doc.m_FieldType.value(i);
    const QString name = doc.m_FieldName.value(i);
    // The character is judged against the text it will make: a selection
    // is replaced by it.
    const QString before = GetWindowText();
    const QTextCursor cursor = textCursor();
    const QString kept = QString(before).remove(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    const FieldKind kind = entryfield::KindOf(type, name);
    // A comma, as a keypad's decimal key types it under many layouts, is
    // the decimal point: the value's own, or refused where it has one.
    const bool decimalComma = kind == FieldKind::Number && c == u',';
    const CharVerdict verdict = entryfield::FilterChar(kind, kept, decimalComma ? QChar(u'.') : c);
    // What follows a refused ',' is refused as well until the operator
    // edits the field: joined to the figure before it, it would make another.
    if (m_CommaRefused && verdict == CharVerdict::Insert && c != u'\b')
        return platform::SetStatusText(QStringLiteral("'%1' was left out: the ',' before it was refused").arg(event->text()));
    if (decimalComma && verdict == CharVerdict::End)
        m_CommaRefused = true;
    else if (c == u'\b')
        m_CommaRefused = false;
    if (verdict != CharVerdict::Insert && kind == FieldKind::Number)
        platform::SetStatusText(entryfield::DroppedCharNotice(event->text(), kept));
    if (verdict == CharVerdict::End)
        return;
    if (verdict == CharVerdict::Insert && decimalComma)
        return insertPlainText(QStringLiteral("."));
    if (verdict == CharVerdict::Insert)
        QPlainTextEdit::keyPressEvent(event);
    if (verdict == CharVerdict::Insert && c == u'+' && form->SpecialOptions().Has(kw::kPlusDitto) &&
        name.startsWith("Sample ") && type == "sample")
        Ditto();
}

// The sample before this one, or for the first sample the last sample
// taken into the document, copied in; the field shows "." for a moment.
void CSubgroupFieldEdit::Ditto()
{
    CSgrpView* form = Form();
    const int i = FieldIndex();
    QString value;
    if (i >= 3) {
        if (CSubgroupFieldEdit* before = form->FieldEdit(i - 1))
            value = before->GetWindowText();
    } else {
        value = Doc().m_LastSampleText;
    }
    SetWindowText(QStringLiteral("."));
    platform::PumpMessages(10, true);
    SetWindowText(value);
    form->m_FieldAccepted[i] = 1;
    platform::PumpMessages(10, true);
    NextField(false);
}

void CSubgroupFieldEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    m_HasFocus = true;
    m_TypingCut = false;
    m_CommaRefused = false;
    OnSetFocus(event->reason());
}

void CSubgroupFieldEdit::OnSetFocus(Qt::FocusReason reason)
{
    CSgrpView* form = Form();
    form->m_bFieldHasFocus = true;
    form->m_FocusText = GetWindowText();
    if (const int k = FieldIndex(); k >= 0 && k < int(form->m_FieldAccepted.size()))
        form->m_FocusAccepted = form->m_FieldAccepted[k];
    const QString options = Options();
    if (options.contains("ONSETFOCUS=QUIT") || FromOutside(reason))
        return;
    const int i = FieldIndex();
    const CQuorinDoc& doc = Doc();
    form->m_FocusedField = i;
    if (i < 0 || i > doc.m_NumFields)
        return;
    if (doc.m_FieldName.value(i) == "NC pcs")
        form->m_NcPcsOnFocus = GetWindowText();
    // A field reached from the keyboard has its text selected, so that
    // typing replaces it; one holding only the keyboard prefix is typed on.
    const bool onlyPrefix = doc.m_FieldType.value(i) == "sample" && !doc.m_KBSamplePrefix.isEmpty() &&
                            GetWindowText() == doc.m_KBSamplePrefix;
    if (onlyPrefix)
        CaretToEnd();
    else if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        selectAll();
    if (!options.contains("DEBUGACCUM=2"))
        form->ScrollToField(i);
}

void CSubgroupFieldEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!m_HasFocus)
        return;
    m_HasFocus = false;
    OnKillFocus(event->reason());
}

void CSubgroupFieldEdit::OnKillFocus(Qt::FocusReason reason)
{
    CSgrpView* form = Form();
    const QString options = Options();
    const int count = ++form->m_pApp->m_KillFocusCount;
    form->m_bFieldHasFocus = false;
    if (options.contains("KILLCOUNT=1"))
        platform::SetStatusText(QStringLiteral("Kill Count: %1").arg(count));
    if (options.contains("ONKILLFOCUS=QUIT") || FromOutside(reason))
        return;
    const CQuorinDoc& doc = Doc();
    const int i = FieldIndex();
    if (i < 0 || i >= doc.m_NumFields || i >= int(form->m_FieldAccepted.size())) {
        platform::MessageBox("Internal Error in SGRPVIEW. Contact QDZ.", platform::kAppName);
        return;
    }
    form->m_FocusedField = i;
    const QString name = doc.m_FieldName.value(i);
    const QString type = doc.m_FieldType.value(i);
    const bool signInside = entryfield::KindOf(type, name) == FieldKind::Number &&
                            GetWindowText().lastIndexOf(QRegularExpression("[+-]")) > 0;
    const bool cut = std::exchange(m_TypingCut, false);
    if (!TakeValue(i, type, name))
        return;
    if (signInside || cut)
        TellCut(name, signInside);
    if (name.startsWith("Count_#"))
        form->AccumulateNcCounts();
    form->ShowSubgroupStatistics(2, nullptr, nullptr);
    const int firstTrace = doc.m_AttributeFlag == 1 ? 2 * doc.m_SgSize + 4 : doc.m_SgSize + 2;
    if (options.contains("COPYTRACE") && i >= firstTrace)
        form->CopyTraceField(i);
    form->m_FieldAccepted[i] = 1;
}

bool CSubgroupFieldEdit::TakeValue(int i, const QString& type, const QString& name)
{
    CSgrpView* form = Form();
    const QString text = GetWindowText();
    if (name.startsWith("NC pcs")) {
        // A count set by hand stops "NC pcs" following the counts; emptied,
        // it follows them again.
        if (platform::ReadNumber(text.toStdString()) != platform::ReadNumber(form->m_NcPcsOnFocus.toStdString()))
            form->m_bAccumulateNc = false;
        if (text.isEmpty())
            form->m_bAccumulateNc = true;
    }
    if (type == "text")
        SetWindowText(text.trimmed());
    if (type == "sample") {
        if (!form->CheckTypedSample(i))
            return false;
        AutoSave(i);
    }
    if (type == "number" && !text.isEmpty())
        SetWindowText(entryfield::FormatNumberField(text, Options()));
    if (type == "Date" && name != "Time") {
        const platform::LocalTime today = platform::Clock::Instance().Now();
        SetWindowText(entryfield::CompleteDate(text, name == "Date", form->DateStyle(), form->DateFormat(), today));
    }
    return true;
}

// The last sample of a new variable subgroup left with Enter (or with the
// ditto key) saves the subgroup when the characteristic saves automatically.
void CSubgroupFieldEdit::AutoSave(int i)
{
    CSgrpView* form = Form();
    const CQuorinDoc& doc = Doc();
    const options::OptionText options = form->SpecialOptions();
    const int key = form->m_LastKey;
    const bool byKey = key == vk::Return || (options.Has(kw::kPlusDitto) && (key == vk::Add || key == vk::OemPlus));
    if (!form->m_bNewSubgroup || !(doc.m_AutoSave != 0 || options.Has(kw::kKbAutoSaveAll)) ||
        doc.m_AttributeFlag != 0 || doc.m_FieldType.value(i + 1) == "sample" || GetWindowText().trimmed().isEmpty() ||
        !byKey)
        return;
    form->m_LastKey = 0;
    platform::PumpMessages(100, false);
    form->OnSaveAndNew();
}

// The field's own Paste, a drop and the middle button's paste take the text
// as Edit > Paste does: as if typed.
void CSubgroupFieldEdit::insertFromMimeData(const QMimeData* source)
{
    if (CSgrpView* form = Form())
        if (const QString typed = form->TypedText(this, source->text()); !typed.isNull())
            insertPlainText(typed);
}

// Typed or pasted characters beyond the limit are taken out again, whole
// and the last ones first: the limit counts characters, as the stored
// column does.
void CSubgroupFieldEdit::HoldToLimit(int position, int added)
{
    if (m_Setting || added <= 0)
        return;
    const QString text = toPlainText();
    const int excess = platform::CharacterCount(text) - m_TextLimit;
    if (excess <= 0)
        return;
    const QStringView inserted = QStringView(text).mid(position, added);
    const int kept = std::max(platform::CharacterCount(inserted) - excess, 0);
    QTextCursor cursor(document());
    cursor.setPosition(position + int(platform::UnitsOfCharacters(inserted, kept)));
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    m_Setting = true;
    cursor.removeSelectedText();
    m_Setting = false;
    m_TypingCut = true;
}

// The status bar says that what was typed is not all stored, what is (first,
// where a narrow window cuts the pane), and why.
void CSubgroupFieldEdit::TellCut(const QString& name, bool signInside)
{
    const QString stored = GetWindowText().trimmed();
    const QString why = signInside ? QStringLiteral("a sign after the first character ends the number")
                                   : QStringLiteral("it holds at most %1 characters").arg(m_TextLimit);
    platform::SetStatusText(QStringLiteral("%1 was cut to %2: %3").arg(name, stored, why));
}
