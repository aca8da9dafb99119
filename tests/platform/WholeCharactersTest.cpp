// Text boxes count characters as the stored columns do: a character beyond
// the Basic Multilingual Plane (two UTF-16 units) counts one and is taken or
// left whole, whether typed, pasted or set by the program.
#include "platform/ui/Characters.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MultiLineEdit.h"
#include "tests/support/ScriptedPrompts.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");

TEST(WholeCharacters, CountsAndCutsByCodePoints)
{
    const QString lone = QString(QChar(0xD83D)); // half a pair, as a cut left it
    const struct {
        QString text;
        int count;
        int left2Units;
    } cases[] = {
        {"", 0, 0},
        {"AB", 2, 2},
        {"A" + kSmile + "B", 3, 3},
        {kSmile + kSmile, 2, 4},
        {"A" + lone + "B", 3, 2},
        {lone, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CharacterCount(c.text), c.count);
        EXPECT_EQ(LeftCharacters(c.text, 2), c.text.left(c.left2Units));
        EXPECT_EQ(LeftCharacters(c.text, -1), c.text);
    }
}

TEST(WholeCharacters, ALimitedLineEditTakesACharacterThatFitsAndRefusesOneThatDoesNot)
{
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    edit->setMaxLength(3); // as a dialog template gives it
    LimitTemplateTexts(&dialog);
    EXPECT_EQ(edit->maxLength(), 32767);
    edit->insert("AB");
    edit->insert(kSmile);
    EXPECT_EQ(edit->text(), "AB" + kSmile);
    edit->insert(kSmile);
    edit->insert("C");
    EXPECT_EQ(edit->text(), "AB" + kSmile);

    testing_support::ScriptedPrompts prompts;
    EXPECT_EQ(TakeText(edit, 3), "AB" + kSmile);
    edit->setText("ABC" + kSmile);
    prompts.Answer(IDOK);
    EXPECT_EQ(TakeText(edit, 3), std::nullopt);
    EXPECT_EQ(prompts.Texts(), QStringList{"Please enter no more than 3 characters."});
}

TEST(WholeCharacters, AMultiLineEditTakesWholeCharactersUpToItsLimit)
{
    MultiLineEdit edit;
    edit.SetLimitText(4);
    auto type = [&edit](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&edit, &press);
    };
    type("A");
    type(kSmile);
    EXPECT_EQ(edit.Text(), "A" + kSmile);
    // A pasted text is cut before the character that does not fit.
    QGuiApplication::clipboard()->setText("B" + kSmile + kSmile);
    edit.paste();
    EXPECT_EQ(edit.Text(), "A" + kSmile + "B" + kSmile);
    type(kSmile);
    type("C");
    EXPECT_EQ(edit.Text(), "A" + kSmile + "B" + kSmile);
}

} // namespace
