// The program's end while an alarm's e-mail session waits for its server,
// in a process of its own built as the program's main() is: the application
// object and the program's state on the stack, the end on a signal. Usage:
//   mail_at_exit signal PORT   ends on SIGTERM, as a session's end does
//   mail_at_exit exit PORT     exits as File > Exit does when a line comes on
//                              its input (the exit's wait runs on a clock that
//                              stands still, so the mail is given up at once)
// It prints "sending" once the mail's session is under way. With a third
// argument "outlive", the process, once everything its exit destroys is
// gone, waits (at most 5 s) for the session to end: the session's last calls
// come after the end, where they met a destroyed library object before.
#include "entry/alarm/AlertMailQueue.h"
#include "platform/os/Clock.h"
#include "platform/ui/EndOnSignals.h"
#include "platform/ui/PlatformInit.h"
#include "shell/QuorinApp.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

// Registered before any static the program makes, so it runs after all of
// them are destroyed.
void OutliveTheSession()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ooc::AlertMailQueue::Instance().Sending() && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string(argv[3]) == "outlive")
        std::atexit(OutliveTheSession);
    QApplication qapp(argc, argv);
    platform::InitPlatform(qapp);
    if (argc < 3)
        return 2;
    const bool bySignal = std::string(argv[1]) == "signal";
    CQuorinApp app;
    app.m_SpecialOptions = "FASTEXIT";
    app.m_KenoviewMode = "DISABLED";
    const platform::EndOnSignals endOnSignals([&app] { app.EndAtSignal(); });
    std::unique_ptr<platform::ScopedManualClock> stillClock;
    if (!bySignal)
        stillClock = std::make_unique<platform::ScopedManualClock>();

    ooc::AlertMail mail;
    mail.mail = &ooc::LibraryMailExports();
    mail.host = "127.0.0.1";
    mail.port = std::atoi(argv[2]);
    mail.server = "127.0.0.1:" + std::string(argv[2]);
    mail.logFile = "LogFile.txt";
    mail.from = "<spc@plant.example>";
    mail.to = "<qa@plant.example>";
    mail.body = "<p>HiAvg</p>";
    ooc::AlertMailQueue::Instance().Post(mail);

    QTimer told;
    QObject::connect(&told, &QTimer::timeout, [&told] {
        if (!ooc::AlertMailQueue::Instance().Sending())
            return;
        std::puts("sending");
        std::fflush(stdout);
        told.stop();
    });
    told.start(5);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(!bySignal);
    QObject::connect(&input, &QSocketNotifier::activated, [&app, &input] {
        input.setEnabled(false);
        if (app.SaveAllModified())
            QCoreApplication::exit(0);
    });
    return qapp.exec();
}
