#pragma once
// A session bus of the test's own: a dbus-daemon started for the fixture,
// so that tests running side by side under one session bus do not meet on
// the sample service's name. Calls and child programs are waited for by
// pumping events, bounded, so a server in this process can answer them.
#include "tests/support/PumpUntil.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QUuid>
#include <functional>

namespace testing_support {

// Other processes are given this long to answer.
constexpr int kBusWaitMs = 20000;

class PrivateBus {
public:
    PrivateBus()
    {
        m_Daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (m_Daemon.waitForStarted(10000) && m_Daemon.waitForReadyRead(10000))
            m_Address = QString::fromUtf8(m_Daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : m_Names)
            QDBusConnection::disconnectFromBus(name);
        m_Daemon.kill();
        m_Daemon.waitForFinished(10000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString Address() const { return m_Address; }

    // A new connection of this process to the bus.
    QDBusConnection Connect()
    {
        m_Names << QUuid::createUuid().toString();
        return QDBusConnection::connectToBus(m_Address, m_Names.back());
    }

    // The environment of a child program that takes this bus for its session bus.
    QProcessEnvironment ChildEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", m_Address);
        return env;
    }

private:
    QProcess m_Daemon;
    QString m_Address;
    QStringList m_Names;
};

// Calls `method` of the sample service from `client`, waiting for the answer.
inline QDBusMessage CallSampleService(QDBusConnection client, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall("org.quorin.Quorin", "/Quorin", "org.quorin.Dde", method);
    call.setArguments(arguments);
    QDBusPendingCall pending = client.asyncCall(call, 20000);
    PumpUntil([&] { return pending.isFinished(); }, kBusWaitMs);
    return pending.reply();
}

// Runs `program` with `arguments` in `env` (ChildEnvironment() for the
// bus), pumping events meanwhile.
struct ChildRun {
    int exitCode = -1;
    QString out, err;
};
inline ChildRun RunChild(const QProcessEnvironment& env, const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(program, arguments);
    PumpUntil([&] { return child.state() == QProcess::NotRunning; }, kBusWaitMs);
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(10000);
        return {};
    }
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
            QString::fromUtf8(child.readAllStandardOutput()), QString::fromUtf8(child.readAllStandardError())};
}

} // namespace testing_support
