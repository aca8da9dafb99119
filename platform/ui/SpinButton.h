#pragma once
// The up-down arrows beside an edit (their buddy): each step reads the
// number in the buddy, moves it by one within the range and writes the new
// position back into the buddy. A hook may refuse a step before it happens.
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>

class QToolButton;

namespace platform {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    QLineEdit* Buddy() const { return m_buddy; }
    void SetRange(int lower, int upper);
    // Sets the position and shows it in the buddy.
    void SetPos(int pos);
    int Pos() const { return m_pos; }

    // Called with the position and the step (+1 or -1) before a step; a
    // false answer leaves position and buddy as they are.
    using BeforeChange = std::function<bool(int pos, int delta)>;
    void SetBeforeChange(BeforeChange hook) { m_beforeChange = std::move(hook); }

    // One step up (+1) or down (-1), as a click on an arrow makes it.
    void Step(int delta);

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QPointer<QLineEdit> m_buddy;
    BeforeChange m_beforeChange;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
};

} // namespace platform
