#pragma once
// The one way the program shows a message box. Flags and answers keep the
// Windows values, so call sites read as the design does.
#include <QString>
#include <functional>

namespace platform {

enum PromptFlags : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
    MB_ICONSTOP = 0x10, MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200,
    MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000,
    MB_SETFOREGROUND = 0x10000, MB_TOPMOST = 0x40000,
};

enum PromptAnswer : int {
    IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
};

// The caption used where the design shows a box without a title.
inline constexpr const char* kAppName = "Quorin";

// One box as it was shown.
struct PromptRecord {
    QString text;
    QString caption;
    unsigned flags = 0;
    int answer = 0;

    unsigned Buttons() const { return flags & 0xF; }
    unsigned Icon() const { return flags & 0xF0; }
};

// Shows a box and returns the button pressed (IDOK, IDYES, ...).
int MessageBox(const QString& text, const QString& caption, unsigned flags = MB_OK);
// A box with the program's name as caption.
int AfxMessageBox(const QString& text, unsigned flags = MB_OK);
// A box for a text that may be longer than the screen: shown, it is a
// dialog sized to the screen with the text scrolled and selectable, and
// OK; its icon comes from the flags, its buttons are always OK. Handlers
// and the log take it as any box.
int ScrolledMessageBox(const QString& text, const QString& caption, unsigned flags = MB_OK);

// The program is ending on a signal: from now on every box is answered
// with its default button at once, shown to no one, so that the end waits
// on no click.
void AnswerBoxesAtOnce();

// Words and values of answers, "IDYES" <-> IDYES; 0 for an unknown word.
int AnswerFromName(const QString& name);
QString AnswerName(int answer);
// Button set of the flags in words: "OK", "OK/Cancel", "Yes/No", ...
QString ButtonsName(unsigned flags);

// Replaces the windowed boxes by `handler` (tests); an empty handler puts
// them back. The handler returns the answer.
using PromptHandler = std::function<int(const PromptRecord&)>;
void SetPromptHandler(PromptHandler handler);

} // namespace platform
