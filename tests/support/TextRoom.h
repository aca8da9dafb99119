#pragma once
// The room a control has for its text at its present size, to compare with
// the width of the text it holds: a text wider than its room is cut.
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace testing_support {

// A line edit's width less its frame, its own margin of 2 pixels a side and
// its text margins.
inline int TextRoom(const QLineEdit* box)
{
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins text = box->textMargins();
    return box->contentsRect().width() - 2 * frame - 4 - text.left() - text.right();
}

// The field of a combo box that shows its current item.
inline int TextRoom(const QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
}

// Whether the control shows its whole text.
template <class Control>
bool ShowsWholeText(const Control* control, const QString& text)
{
    return control->fontMetrics().horizontalAdvance(text) <= TextRoom(control);
}

} // namespace testing_support
