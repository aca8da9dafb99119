/*
 * Moves values between widgets and the caller's variables. Taking a value from an edit reads its
 * text, tests it and on failure goes through RefuseIn, so an empty optional means that the user
 * has already been told. The validators limit only what is typed; a longer text set by the program
 * is caught when it is taken. Radio groups and combo boxes refuse nothing: they report -1 or an
 * empty text.
 */
#include "platform/ui/DataExchange.h"

#include "platform/text/NumberText.h"
#include "platform/ui/Characters.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "platform/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <climits>

namespace platform {
namespace {

// Shows the refusal and hands the edit back to the user.
template <typename Edit>
void RefuseIn(Edit* edit, const QString& message)
{
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    edit->setFocus();
    // With the whole text selected, the next key typed replaces it.
    edit->selectAll();
}

template <typename Edit>
std::optional<QString> TakeLimited(Edit* edit, const QString& text, int maxChars)
{
    if (CharacterCount(text) > maxChars) {
        RefuseIn(edit, QStringLiteral("Please enter no more than %1 characters.").arg(maxChars));
        return std::nullopt;
    }
    return text;
}

// A line edit undoes a typed change that makes its text invalid, but takes
// any text the program sets.
class MaxCharsValidator : public QValidator {
public:
    MaxCharsValidator(int maxChars, bool digitsOnly, QObject* parent)
        : QValidator(parent), m_maxChars(maxChars), m_digitsOnly(digitsOnly)
    {
    }
    // Invalid, not Intermediate, is what makes the line edit reject the change. An empty text
    // passes both tests, so the user can always clear the field.
    State validate(QString& input, int&) const override
    {
        if (m_digitsOnly && std::any_of(input.cbegin(), input.cend(), [](QChar c) { return !c.isDigit(); }))
            return Invalid;
        return CharacterCount(input) <= m_maxChars ? Acceptable : Invalid;
    }

private:
    int m_maxChars;
    bool m_digitsOnly;
};

// The integer of the text, or nothing when the text is no integer or does
// not fit an int.
std::optional<int> ReadInteger(const QString& text)
{
    // The pattern is tested first because ReadNumber reads only the start of a text: it would take
    // "12abc" as 12 and "3.7" as 3.7.
    static const QRegularExpression kInteger(QStringLiteral("^\\s*[-+]?\\d+\\s*$"));
    if (!kInteger.match(text).hasMatch())
        return std::nullopt;
    // A double holds every int exactly, so the range can be tested before the cast: "2147483648"
    // reads as one more than INT_MAX and is refused, where casting it would be undefined.
    const double number = ReadNumber(text.toStdString());
    if (number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return int(number);
}

} // namespace

std::optional<int> TakeInteger(QLineEdit* edit)
{
    const std::optional<int> value = ReadInteger(edit->text());
    if (!value)
        RefuseIn(edit, QStringLiteral("Please enter an integer."));
    return value;
}

std::optional<int> TakeInteger(QLineEdit* edit, int minimum, int maximum)
{
    const std::optional<int> value = TakeInteger(edit);
    // An empty value has been refused already by the call above; passing over it here spares the
    // user a second message.
    if (value && (*value < minimum || *value > maximum)) {
        RefuseIn(edit, QStringLiteral("Please enter an integer between %1 and %2.").arg(minimum).arg(maximum));
        return std::nullopt;
    }
    return value;
}

std::optional<double> TakeDouble(QLineEdit* edit)
{
    const std::string text = edit->text().toStdString();
    std::size_t consumed = 0;
    const double value = ReadNumber(text, &consumed);
    // Whatever ReadNumber left unread may only be spaces and tabs: "5 " passes, while "1,5" stops
    // at the comma after one character and is refused.
    const bool onlyBlanks = text.find_first_not_of(" \t", consumed) == std::string::npos;
    // 1E999 reads as infinite: no number a field can store.
    if (consumed == 0 || !onlyBlanks || !std::isfinite(value)) {
        RefuseIn(edit, QStringLiteral("Please enter a number."));
        return std::nullopt;
    }
    return value;
}

std::optional<QString> TakeText(QLineEdit* edit, int maxChars)
{
    return TakeLimited(edit, edit->text(), maxChars);
}

std::optional<QString> TakeText(MultiLineEdit* edit, int maxChars)
{
    return TakeLimited(edit, edit->Text(), maxChars);
}

void Refuse(QLineEdit* edit, const QString& message) { RefuseIn(edit, message); }

// The edit is the validator's parent and deletes it with itself.
void LimitText(QLineEdit* edit, int maxChars) { edit->setValidator(new MaxCharsValidator(maxChars, false, edit)); }

void LimitDigits(QLineEdit* edit, int maxChars) { edit->setValidator(new MaxCharsValidator(maxChars, true, edit)); }

void LimitTemplateTexts(QWidget* dialog)
{
    constexpr int kNoMaxLength = 32767; // a line edit's own default
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        const int maxChars = edit->maxLength();
        // An edit at the default length has no limit to carry over. One with a validator keeps it,
        // since a line edit holds a single validator and a new one would displace it.
        if (maxChars >= kNoMaxLength || edit->validator())
            continue;
        // The old limit has to go, or the edit would still cut by units: five characters beyond
        // the basic plane take 10 units and would not fit a maximum length of 5.
        edit->setMaxLength(kNoMaxLength);
        LimitText(edit, maxChars);
    }
}

void ShowRadio(const QWidget* parent, int first, int count, int choice)
{
    for (int i = 0; i < count; ++i) {
        auto* button = Control<QRadioButton>(parent, first + i);
        // Exclusive buttons cannot all be cleared: each is set on its own.
        button->setAutoExclusive(false);
        // A choice outside 0 to count - 1, such as -1, equals no i, so every button ends up
        // cleared.
        button->setChecked(i == choice);
        button->setAutoExclusive(true);
    }
}

int TakeRadio(const QWidget* parent, int first, int count)
{
    for (int i = 0; i < count; ++i)
        if (Control<QRadioButton>(parent, first + i)->isChecked())
            return i;
    return -1;
}

void ShowIndex(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int TakeIndex(const QComboBox* combo)
{
    const int index = combo->currentIndex();
    // In an editable combo box the current index can stay on an item while the typed text differs;
    // comparing the two tells a chosen item from such a text.
    return index >= 0 && combo->currentText() == combo->itemText(index) ? index : -1;
}

void ShowString(QComboBox* combo, const QString& text)
{
    int found = -1;
    // The search stops at the first match in list order, not the closest: with "Item 10" listed
    // before "Item 1", the text "item 1" selects "Item 10".
    for (int i = 0; i < combo->count() && found < 0 && !text.isEmpty(); ++i)
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive))
            found = i;
    combo->setCurrentIndex(found);
}

QString TakeString(const QComboBox* combo) { return combo->currentIndex() < 0 ? QString() : combo->currentText(); }

void ShowInteger(QLineEdit* edit, int value) { edit->setText(QString::number(value)); }

void ShowDouble(QLineEdit* edit, double value)
{
    // "%g" drops trailing zeros, and 15 digits hide the binary rounding error: 0.1 + 0.2 shows as
    // "0.3".
    edit->setText(QString::fromStdString(FormatText("%.15g", value)));
}

} // namespace platform
