#pragma once
// The user's keys and clicks that come while a pause holds them wait here,
// in their order, and go to the windows once the pauses are over, as if
// typed then: to the field that has the focus by then, shortcuts included.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWindow>
#include <deque>
#include <memory>

class QInputEvent;

namespace platform {

class HeldInput : public QObject {
public:
    explicit HeldInput(QObject* parent);
    ~HeldInput() override;

    // The one filter in use, or nullptr before the platform's set-up.
    static HeldInput* Instance();

    // Throws away what waits and answers how many key presses it held:
    // the flow has sent the user back to enter again.
    int Drop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QWindow> window;
        std::unique_ptr<QInputEvent> event;
    };

    bool Holds() const;
    void Hold(QWindow* window, const QInputEvent& event);
    void ReleaseLeftPressed(QWindow* window, QPointF position);
    void Replay();
    static void Deliver(QWindow* window, const QInputEvent& event);

    std::deque<Held> m_Held;
    QSet<int> m_HeldKeys;
    Qt::MouseButtons m_HeldButtons;
    bool m_Replaying = false;
    bool m_ReplayPosted = false;
};

// "3 keys typed ahead were not used.", for the status bar.
QString UnusedKeysNotice(int keys);

} // namespace platform
