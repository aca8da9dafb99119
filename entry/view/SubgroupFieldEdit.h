#pragma once
// The edit control of one subgroup field on the entry form. It stands for a
// multi-line edit without a return key: the text wraps within the control's
// one, two or three rows and never takes a line break, and it holds at most
// as many characters as the field's width.
//
// It decides how the keyboard moves between the fields, which characters
// each kind of field takes, and what happens when a field is left: the value
// is completed and formatted by its type, a typed sample is checked, the
// counts and the statistics line follow, traceability values may be copied
// to the other entry windows of the Part file, and a new subgroup may be
// saved at its last sample. The field's state lives in its form.
#include <QPlainTextEdit>

class CSgrpView;
class CQuorinDoc;

// Key codes of the last key pressed in a field, as the form keeps them.
namespace vk {
inline constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Escape = 0x1B;
inline constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
inline constexpr int Add = 0x6B, OemPlus = 0xBB; // "+" of the keypad, of the main keyboard
inline constexpr int Other = 0xFF;
} // namespace vk

class CSubgroupFieldEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // First control id of the field edits; field i has id kFirstId + i.
    static constexpr int kFirstId = 10010;

    struct Style {
        int width = 0;            // pixels
        int height = 0;           // pixels
        int textLimit = 0;        // characters
        bool verticalScroll = false;
        bool clientEdge = true;   // sunken edge; a plain border otherwise
    };

    CSubgroupFieldEdit(int fieldIndex, const Style& style, const QFont& font, QWidget* parent);

    // The field index, recovered from the control id.
    int FieldIndex() const;
    int TextLimit() const { return m_TextLimit; }

    // The whole text; setting it is not held to the text limit.
    QString GetWindowText() const { return toPlainText(); }
    void SetWindowText(const QString& text);
    // The caret after the last character, scrolled into view.
    void CaretToEnd();

    // The key code of a key event.
    static int VirtualKey(const QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // False when the key was handled as a move between fields.
    bool OnKeyDown(int key, bool shift);
    void OnChar(QChar c, QKeyEvent* event);
    void Ditto();
    void OnSetFocus(Qt::FocusReason reason);
    void OnKillFocus(Qt::FocusReason reason);
    // Steps of leaving the field that depend on its type; false when the
    // leaving ends early.
    bool TakeValue(int index, const QString& type, const QString& name);
    void AutoSave(int index);
    void NextField(bool previous);
    void HoldToLimit(int position, int added);
    void TakeUserChange();
    void TellCut(const QString& name, bool signInside);

    CSgrpView* Form() const;
    CQuorinDoc& Doc() const;
    QString Options() const;

    int m_TextLimit = 0;
    bool m_Setting = false;
    // Qt sends a focus loss also to a control whose focus gain was skipped
    // (the focus moved on again while it was being given); only a field that
    // had the focus is left.
    bool m_HasFocus = false;
    // Typing went past the text limit since the field was entered.
    bool m_TypingCut = false;
    // A ',' was refused as a second decimal point and nothing was edited since.
    bool m_CommaRefused = false;
    // The text the program last wrote, the accepted flag it had when the
    // user first changed it, and the text as last seen.
    QString m_WrittenText;
    int m_WrittenAccepted = 0;
    QString m_LastText;
    // The undo steps that could be redone after the last change: more of
    // them after a change, and it was an undo.
    int m_RedoSteps = 0;
};
