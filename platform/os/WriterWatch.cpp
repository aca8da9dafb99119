#include "platform/os/WriterWatch.h"

#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

WriterWatch::WriterWatch() : m_Events(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

void WriterWatch::Follow(int fd)
{
    Forget();
    if (m_Events.Get() < 0 || fd < 0)
        return;
    // The name of the descriptor leads to the very file opened, whatever
    // stands at its own name now.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    m_Watch = ::inotify_add_watch(m_Events.Get(), self.c_str(), IN_MODIFY | IN_CLOSE_WRITE);
}

void WriterWatch::Forget()
{
    Drain();
    if (m_Watch >= 0)
        ::inotify_rm_watch(m_Events.Get(), m_Watch);
    Drain();
    m_Watch = -1;
    m_Closed = false;
}

// Events come in the order they happened: the last one of the followed
// file says whether a close came after the last write.
void WriterWatch::Drain()
{
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; m_Events.Get() >= 0 && (n = ::read(m_Events.Get(), buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->wd == m_Watch && (event->mask & IN_MODIFY))
                m_Closed = false;
            if (event->wd == m_Watch && (event->mask & IN_CLOSE_WRITE))
                m_Closed = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

bool WriterWatch::ClosedAfterLastWrite()
{
    Drain();
    return m_Watch >= 0 && m_Closed;
}

} // namespace platform
