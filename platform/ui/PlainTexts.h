#pragma once
// Texts on the screen are shown as the characters they hold. A text that
// came from a file, a user, a gage or another program and happens to look
// like markup ("<h1>", "<img src=...>") is never drawn as markup: every
// label turns plain before it is first shown. Only the program's own fixed
// texts that need rich text, named in RichTextLabels, keep Qt's choice.
#include <QObject>
#include <QStringList>

class QApplication;
class QLabel;

namespace platform {

// The object names of the labels whose fixed text is rich text: the one
// list of them. None needs it today.
const QStringList& RichTextLabels();

// Whether `label` may draw its text as rich text: it is on the list.
bool MayShowRichText(const QLabel& label);

// Gives every label of `app` the plain format when it is polished, before
// it is first shown, unless it may show rich text.
void KeepLabelsPlain(QApplication& app);

} // namespace platform
