#pragma once
// A pseudo-terminal pair for serial tests: the program opens the terminal
// end by its path; the test plays the gage on the far end. Waits are bounded
// and run the event pump.
#include "tests/support/PumpUntil.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        if (openpty(&m_far, &m_near, nullptr, nullptr, nullptr) != 0)
            return;
        termios raw{};
        tcgetattr(m_near, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_near, TCSANOW, &raw);
        m_path = QString::fromLocal8Bit(ttyname(m_near));
    }
    ~PseudoTerminal()
    {
        if (m_far >= 0)
            close(m_far);
        if (m_near >= 0)
            close(m_near);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The device the program opens.
    const QString& Path() const { return m_path; }

    // The gage's end, for a gage in a child process.
    int GageEnd() const { return m_far; }

    // The gage sends.
    void Send(const QByteArray& bytes) const { (void)!write(m_far, bytes.constData(), bytes.size()); }

    // What reached the gage: up to `count` bytes, waiting at most 2 s.
    QByteArray Received(int count) const
    {
        QByteArray got;
        QDeadlineTimer deadline(2000);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd fd{m_far, POLLIN, 0};
            if (poll(&fd, 1, int(deadline.remainingTime())) <= 0)
                break;
            char buffer[256];
            const ssize_t n = read(m_far, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, int(n));
        }
        return got;
    }

    // What reached the gage until nothing more came for `quietMs`.
    QByteArray ReceivedUntilQuiet(int quietMs) const
    {
        QByteArray got;
        for (;;) {
            pollfd fd{m_far, POLLIN, 0};
            if (poll(&fd, 1, quietMs) <= 0)
                return got;
            char buffer[256];
            const ssize_t n = read(m_far, buffer, sizeof buffer);
            if (n <= 0)
                return got;
            got.append(buffer, int(n));
        }
    }

    // Waits at most 2 s until what the gage sent can be read at the
    // program's end, so that one pass of the event pump takes it.
    bool SentArrived() const
    {
        pollfd fd{m_near, POLLIN, 0};
        return poll(&fd, 1, 2000) > 0;
    }

    // The line settings of the terminal as the program left them.
    termios Line() const
    {
        termios t{};
        tcgetattr(m_near, &t);
        return t;
    }

private:
    int m_far = -1;
    int m_near = -1;
    QString m_path;
};

// Names the device of serial port `port` for the lifetime of the object.
class ScopedCommDevice {
public:
    ScopedCommDevice(int port, const QString& device) : m_name(QByteArray("QUORIN_COM") + QByteArray::number(port))
    {
        qputenv(m_name.constData(), device.toLocal8Bit());
    }
    ~ScopedCommDevice() { qunsetenv(m_name.constData()); }
    ScopedCommDevice(const ScopedCommDevice&) = delete;
    ScopedCommDevice& operator=(const ScopedCommDevice&) = delete;

private:
    QByteArray m_name;
};

} // namespace testing_support
