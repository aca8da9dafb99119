/*
 * Takes a whole number from an edit, or reports why it can't and returns nothing. An empty refusal
 * text is the sign of success.
 */
#include "setup/userfields/IntegerField.h"

#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace setup {

std::optional<int> TakeInteger(QLineEdit* edit, int minimum, int maximum)
{
    // Blanks around the number and one sign are accepted, as in " +7 "; an empty text, "7.0" and
    // "1e3" are refused.
    static const QRegularExpression kInteger(QStringLiteral("^\\s*[-+]?\\d+\\s*$"));
    const QString text = edit->text();
    QString refusal;
    int value = 0;
    if (!kInteger.match(text).hasMatch()) {
        refusal = QStringLiteral("Please enter an integer.");
    } else {
        const double number = platform::ReadNumber(text.toStdString());
        if (number < minimum || number > maximum)
            refusal = QStringLiteral("Please enter an integer between %1 and %2.").arg(minimum).arg(maximum);
        value = int(number);
    }
    if (refusal.isEmpty())
        return value;
    platform::AfxMessageBox(refusal, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    edit->setFocus();
    // With the whole text selected, the next key typed replaces the refused entry.
    edit->selectAll();
    return std::nullopt;
}

} // namespace setup
