#pragma once
// A multi-line edit as the dialogs have them: Enter starts a new line, Tab
// moves on to the next control, and the text comes and goes with CR LF line
// ends, the form the stored texts hold. A limit refuses typing and pasting
// beyond it, counted in that form (a line end counts two); a longer text set
// by the program stays whole for the data exchange to refuse.
#include <QPlainTextEdit>

namespace platform {

class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineEdit(QWidget* parent = nullptr);

    // At most `maxChars` characters may be typed; negative for no limit.
    void SetLimitText(int maxChars) { m_limit = maxChars; }
    QString Text() const;
    void SetText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many more characters the limit lets in once the selection is replaced.
    int Room() const;

    int m_limit = -1;
};

} // namespace platform
