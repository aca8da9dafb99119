/*
 * Finds the widget's kind by trying casts in turn, then reads or writes the text through that
 * kind's own property. A null pointer fails every cast, so setting does nothing and reading gives
 * an empty text, as for a widget of any other kind.
 */
#include "platform/ui/ControlText.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace platform {
namespace {

// Only the pair is replaced, so "a\r\nb\nc" becomes "a\nb\nc".
QString WithNewlines(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

} // namespace

void SetControlText(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Texts such as an SQL statement in angle brackets must not be taken for markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(WithNewlines(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* multiLine = qobject_cast<QPlainTextEdit*>(control)) {
        multiLine->setPlainText(WithNewlines(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    }
}

QString ControlText(const QWidget* control)
{
    // A label gives its text with "\n", even when it was set with "\r\n".
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    // The document holds bare "\n" between its lines, so replacing each one cannot double a "\r".
    if (auto* multiLine = qobject_cast<const QPlainTextEdit*>(control))
        return multiLine->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return {};
}

} // namespace platform
