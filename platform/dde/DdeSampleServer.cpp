/*
 * Takes samples from other programs over the session bus and hands them as text to one sink. Start
 * creates the program's server and Register exports its slots; after that a sample comes either
 * through Request, as an item name echoed in the answer, or through Poke, as raw bytes. Both check
 * the topic themselves, so neither depends on an earlier Connect.
 */
#include "platform/dde/DdeSampleServer.h"

#include <QDBusConnectionInterface>
#include <QStringDecoder>
#include <QTextStream>

namespace {

// A name as a 32-byte buffer sees it.
QString SeenName(const QString& name)
{
    return name.left(CDdeSampleServer::kNameLength);
}

// Poked bytes up to the first NUL, at most 32 of them: UTF-8 where they
// are valid, else one character a byte.
QString PokedText(const QByteArray& data)
{
    QByteArray bytes = data.left(CDdeSampleServer::kPokeBytes);
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        bytes.truncate(nul);
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

CDdeSampleServer::CDdeSampleServer(SampleSink sink, QObject* parent) : QObject(parent), m_Sink(std::move(sink)) {}

QString CDdeSampleServer::Register(QDBusConnection bus)
{
    if (!bus.isConnected())
        return QStringLiteral("Quorin: no session bus; samples from other programs are not taken.");
    // The object goes up before the name, so a client that sees the name finds the object there;
    // if the name fails, the object is withdrawn.
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAllSlots))
        return QStringLiteral("Quorin: the sample service's object %1 is taken; samples from other programs are not taken.")
            .arg(kObjectPath);
    if (!bus.registerService(kBusName)) {
        bus.unregisterObject(kObjectPath);
        return QStringLiteral("Quorin: %1 is owned by another program; samples from other programs are not taken.")
            .arg(kBusName);
    }
    return {};
}

void CDdeSampleServer::Start(SampleSink sink)
{
    static CDdeSampleServer* server = nullptr;
    if (server)
        return;
    // Set before Register runs, so a failed registration is not tried again by a later call.
    server = new CDdeSampleServer(std::move(sink));
    if (const QString failure = server->Register(QDBusConnection::sessionBus()); !failure.isEmpty())
        QTextStream(stderr) << failure << '\n';
}

bool CDdeSampleServer::Connect(const QString& service, const QString& topic)
{
    return SeenName(service) == kServiceName && SeenName(topic) == kTopic;
}

bool CDdeSampleServer::Request(const QString& topic, const QString& item, QString& answer)
{
    // A refused request returns false with an empty answer.
    answer.clear();
    if (SeenName(topic) != kTopic)
        return false;
    const QString sample = SeenName(item);
    if (!m_Sink || !m_Sink(sample))
        return false;
    answer = QStringLiteral("Sample: [%1] received.").arg(sample);
    return true;
}

bool CDdeSampleServer::Poke(const QString& topic, const QByteArray& data)
{
    // Acknowledged on another topic too, with nothing done.
    if (SeenName(topic) != kTopic)
        return true;
    return m_Sink && m_Sink(PokedText(data));
}
