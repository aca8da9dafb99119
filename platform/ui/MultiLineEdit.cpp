#include "platform/ui/MultiLineEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <climits>

namespace platform {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Characters of `text` in the stored form, where each line end is CR LF.
// A selection separates its lines with U+2029.
int StoredLength(const QString& text)
{
    return int(text.size() + text.count(QLatin1Char('\n')) + text.count(QChar::ParagraphSeparator));
}

} // namespace

MultiLineEdit::MultiLineEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

QString MultiLineEdit::Text() const { return toPlainText().replace(QLatin1Char('\n'), kCrLf); }

void MultiLineEdit::SetText(const QString& text) { setPlainText(QString(text).replace(kCrLf, QStringLiteral("\n"))); }

int MultiLineEdit::Room() const
{
    if (m_limit < 0)
        return INT_MAX;
    return m_limit - StoredLength(toPlainText()) + StoredLength(textCursor().selectedText());
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool inserts = newLine || (!typed.isEmpty() && typed.at(0).isPrint() &&
                                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (inserts && Room() < (newLine ? 2 : StoredLength(typed))) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Pasted text is cut to what the limit lets in.
void MultiLineEdit::insertFromMimeData(const QMimeData* source)
{
    QString text = source->text().replace(kCrLf, QStringLiteral("\n"));
    const int room = Room();
    while (!text.isEmpty() && StoredLength(text) > room)
        text.chop(1);
    insertPlainText(text);
}

} // namespace platform
