#pragma once
// A box for work that runs on the user-interface thread and may take long:
// it shows itself only once the work has gone on for a while (on the
// platform clock), keeps the windows painted, and offers Cancel. The work
// asks Cancelled() now and then.
#include <QString>

#include <cstdint>
#include <memory>

class QDialog;

namespace platform {

class ProgressBox {
public:
    static constexpr const char* kObjectName = "ProgressBox";
    static constexpr int kDelayMs = 1000;

    ProgressBox(QString caption, QString text);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // Shows the box once kDelayMs have passed since it was made, lets the
    // queued events through (a few times a second, not at every call), and
    // tells whether Cancel has been pressed.
    bool Cancelled();

private:
    void Show();

    QString m_caption;
    QString m_text;
    std::int64_t m_start;
    std::int64_t m_lastPump = 0;
    bool m_cancelled = false;
    std::unique_ptr<QDialog> m_box;
};

} // namespace platform
