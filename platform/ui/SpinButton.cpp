/*
 * Both arrows end in Step, which takes over the number standing in the buddy, asks the hook and
 * hands the moved position to SetPos. SetPos clamps it and writes the buddy, so m_pos and the text
 * agree after a completed step.
 */
#include "platform/ui/SpinButton.h"

#include "platform/text/NumberText.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* arrow : {m_up, m_down}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(16, 11);
        layout->addWidget(arrow);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Moves m_pos into the new range but leaves the buddy's text alone until the next SetPos. `lower`
// must not exceed `upper`, which std::clamp requires.
void SpinButton::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    m_pos = std::clamp(m_pos, lower, upper);
}

void SpinButton::SetPos(int pos)
{
    m_pos = std::clamp(pos, m_lower, m_upper);
    if (m_buddy)
        m_buddy->setText(QString::number(m_pos));
}

void SpinButton::Step(int delta)
{
    // The user may have typed into the buddy since the last step.
    if (m_buddy) {
        std::size_t consumed = 0;
        const double typed = ReadNumber(m_buddy->text().toStdString(), &consumed);
        // The clamp comes before the step: with 0 to 100, a typed 250 counts as 100, and a step
        // down gives 99.
        if (consumed > 0)
            m_pos = std::clamp(int(typed), m_lower, m_upper);
    }
    if (m_beforeChange && !m_beforeChange(m_pos, delta))
        return;
    SetPos(m_pos + delta);
}

} // namespace platform
