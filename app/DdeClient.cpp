// quorin-dde: hands one sample to the running Quorin, as a DDE client did
// with the service "Quorin": connects with the topic, then requests the
// text (and prints the answer) or pokes it.
//
// Exit codes: 0 done; 1 the connect, request or poke was refused; 2 wrong
// usage, no session bus or no Quorin on it.
#include "platform/dde/DdeSampleServer.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QTextStream>

namespace {

constexpr int kCallTimeoutMs = 10000;

const char* const kUsage =
    "Usage: quorin-dde request TOPIC TEXT\n"
    "       quorin-dde poke TOPIC TEXT\n"
    "Hands TEXT to the running Quorin as a gage sample of port 8 (service \"Quorin\",\n"
    "topic \"Send_Sample\"). A request prints Quorin's answer.\n";

int Usage(const QString& why = {})
{
    QTextStream err(stderr);
    if (!why.isEmpty())
        err << "quorin-dde: " << why << '\n';
    err << kUsage;
    return 2;
}

int Refused(const QString& what)
{
    QTextStream(stderr) << "quorin-dde: " << what << '\n';
    return 1;
}

// The session bus, on a connection of our own that is closed before the
// program ends.
QDBusConnection Bus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, "quorin-dde");
}

// One call of the sample service; an invalid reply when Quorin did not answer.
QDBusMessage Call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(CDdeSampleServer::kBusName, CDdeSampleServer::kObjectPath,
                                                       "org.quorin.Dde", method);
    call.setArguments(arguments);
    return Bus().call(call, QDBus::Block, kCallTimeoutMs);
}

bool Answered(const QDBusMessage& reply, int values)
{
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == values;
}

int Send(const QStringList& args)
{
    if (args.size() != 3 || (args[0] != "request" && args[0] != "poke"))
        return Usage();
    const QString& topic = args[1];
    const QString& text = args[2];
    if (!Bus().isConnected())
        return Usage("no session bus.");
    const QDBusMessage connected = Call("Connect", {QString(CDdeSampleServer::kServiceName), topic});
    if (!Answered(connected, 1))
        return Usage("Quorin is not running: no sample service on the session bus.");
    if (!connected.arguments()[0].toBool())
        return Refused(QString("the service \"Quorin\" refused the topic \"%1\".").arg(topic));
    if (args[0] == "request") {
        const QDBusMessage reply = Call("Request", {topic, text});
        if (!Answered(reply, 2))
            return Usage("Quorin did not answer the request.");
        if (!reply.arguments()[0].toBool())
            return Refused(QString("the request \"%1\" was refused.").arg(text));
        QTextStream(stdout) << reply.arguments()[1].toString() << '\n';
        return 0;
    }
    const QDBusMessage reply = Call("Poke", {topic, text.toUtf8()});
    if (!Answered(reply, 1))
        return Usage("Quorin did not answer the poke.");
    if (!reply.arguments()[0].toBool())
        return Refused(QString("the poke \"%1\" was refused.").arg(text));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // What this program prints is its answer, read by other programs. Qt's own
    // warnings stay out of it: QtDBus's thread can warn about the types of a
    // bus message that arrives as the program ends.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication app(argc, argv);
    const int status = Send(app.arguments().mid(1));
    QDBusConnection::disconnectFromBus("quorin-dde");
    return status;
}
