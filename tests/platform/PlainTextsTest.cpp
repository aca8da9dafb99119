// Texts from files, users, gages and other programs are shown as the
// characters they hold, and written to a line-based file as one line.
#include "platform/text/LineText.h"
#include "platform/ui/PlainTexts.h"
#include "platform/ui/Prompt.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A text that looks like markup: a heading, a picture of 600 by 900 pixels
// (its attributes parted by tabs) and a second line.
const QString kMarkup = "##Operator##<h1>ACCEPTED</h1><img\tsrc=x.png\twidth=600\theight=900>##\nNOT used!";

// A name's control characters are named in the refusal and become "_" in
// a converted name; a line of a file holds them as blanks, tabs aside.
TEST(LineText, ControlCharactersAreNamedAndReplaced)
{
    const struct {
        QString text;
        QString firstControl; // empty when none
        QString oneLine;
        QString replaced;
    } cases[] = {
        {"Len\nX,8", "U+000A", "Len X,8", "Len_X,8"},
        {"A\r\nB", "U+000D", "A  B", "A__B"},
        {"Lot\tNo", "U+0009", "Lot\tNo", "Lot_No"},
        {"PN\x1b[31mRED", "U+001B", "PN [31mRED", "PN_[31mRED"},
        {QString("A") + QChar(0) + "B", "U+0000", "A B", "A_B"},
        {QString("A") + QChar(0x7F), "U+007F", "A ", "A_"},
        {QString("A") + QChar(0x85) + "B", "U+0085", "A B", "A_B"},
        {QString("A") + QChar(0x9F), "U+009F", "A ", "A_"},
        {QString("A") + QChar(0x2028) + "B", "U+2028", "A B", "A_B"},
        {QString("A") + QChar(0x2029), "U+2029", "A ", "A_"},
        {QString("Maß <h1> ") + QChar(0xA0) + QChar(0xB7), "", QString("Maß <h1> ") + QChar(0xA0) + QChar(0xB7),
         QString("Maß <h1> ") + QChar(0xA0) + QChar(0xB7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<QChar> first = text::FirstControlCharacter(c.text);
        EXPECT_EQ(first ? text::CodeName(*first) : QString(), c.firstControl);
        EXPECT_EQ(text::OneLine(c.text), c.oneLine);
        EXPECT_EQ(text::ReplaceControlCharacters(c.text), c.replaced);
    }
}

// The box that tells a reading must be entered again shows the line it
// quotes as its characters: no heading, no picture, the words in view.
TEST(PlainTexts, ABoxShowsMarkupAsItsCharacters)
{
    const QString text = kMarkup + "\nThe field 'Operator' holds at most 10 characters.";
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    int height = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        format = label->textFormat();
        shown = label->text();
        height = label->height();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(0);
    SetPromptHandler({});
    EXPECT_EQ(MessageBox(text, "Reading NOT used!", MB_OK | MB_ICONEXCLAMATION), IDOK);
    testing_support::FailUnscriptedPrompts();
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, text);
    // Three lines of the box's font, not a heading over a picture 900 high.
    EXPECT_GT(height, 0);
    EXPECT_LT(height, 200);
}

// A label made anywhere, with any text, is plain once shown; one on the
// list of rich texts keeps Qt's choice.
TEST(PlainTexts, EveryLabelIsPlainWhenShownUnlessOnTheList)
{
    QDialog dialog;
    auto* label = new QLabel(kMarkup, &dialog);
    dialog.show();
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), kMarkup);
    EXPECT_LT(label->sizeHint().height(), 100);
    EXPECT_FALSE(MayShowRichText(*label));
    label->setObjectName("id0");
    EXPECT_FALSE(MayShowRichText(*label));
    for (const QString& name : RichTextLabels()) {
        QLabel listed;
        listed.setObjectName(name);
        EXPECT_TRUE(MayShowRichText(listed));
    }
}

} // namespace
