#include "platform/ui/EndOnSignals.h"

#include "platform/ui/Prompt.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_Pipe[2] = {-1, -1};

void Handle(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_Pipe[1], &byte, 1);
}

} // namespace

EndOnSignals::EndOnSignals(std::function<void()> end) : m_End(std::move(end))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_Pipe) != 0)
        return;
    m_Notifier = new QSocketNotifier(g_Pipe[0], QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &EndOnSignals::Take);
    struct sigaction action {};
    action.sa_handler = Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

EndOnSignals::~EndOnSignals()
{
    if (!m_Notifier)
        return;
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    delete m_Notifier;
    ::close(g_Pipe[0]);
    ::close(g_Pipe[1]);
    g_Pipe[0] = g_Pipe[1] = -1;
}

// The program ends once, however many signals come, and no box holds it:
// one open now closes as the program leaves its event loops, and the ones
// its end would show are answered at once.
void EndOnSignals::Take()
{
    m_Notifier->setEnabled(false);
    AnswerBoxesAtOnce();
    m_End();
}

} // namespace platform
