#include "platform/ui/MultiLineEdit.h"

#include "platform/ui/Characters.h"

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
    return CharacterCount(text) + int(text.count(QLatin1Char('\n')) + text.count(QChar::ParagraphSeparator));
}

// The longest start of `text`, in whole characters, whose stored length is
// within `room`.
QString StoredLeft(const QString& text, int room)
{
    qsizetype i = 0;
    for (int length = 0; i < text.size();) {
        const bool lineEnd = text[i] == QLatin1Char('\n') || text[i] == QChar::ParagraphSeparator;
        length += lineEnd ? 2 : 1;
        if (length > room)
            break;
        i += UnitsOfCharacters(QStringView(text).mid(i), 1);
    }
    return text.left(i);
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
    const bool inserts = newLine || (!typed.isEmpty() && QChar::isPrint(typed.toUcs4().value(0)) &&
                                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (inserts && Room() < (newLine ? 2 : StoredLength(typed))) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Pasted text is cut to what the limit lets in, by whole characters.
void MultiLineEdit::insertFromMimeData(const QMimeData* source)
{
    const QString text = source->text().replace(kCrLf, QStringLiteral("\n"));
    insertPlainText(StoredLeft(text, Room()));
}

} // namespace platform
