#pragma once
// The sample service: other programs hand gage samples to Quorin on the
// session bus, as they once did over DDE with the service "Quorin" and the
// topic "Send_Sample". Each sample goes to the sink as one text of port 8.
// The calls arrive on the thread the server lives on, through its event
// loop, so a sample may come while that thread is inside a record.
#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

class CDdeSampleServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorin.Dde")
public:
    static constexpr const char* kBusName = "org.quorin.Quorin";
    static constexpr const char* kObjectPath = "/Quorin";
    static constexpr const char* kServiceName = "Quorin";
    static constexpr const char* kTopic = "Send_Sample";
    // Names are seen as their first 31 characters, and a poked sample as
    // at most its first 32 bytes, as the DDE clients' buffers held them.
    static constexpr int kNameLength = 31;
    static constexpr int kPokeBytes = 32;

    // Takes one sample; false when it was refused.
    using SampleSink = std::function<bool(const QString& text)>;

    explicit CDdeSampleServer(SampleSink sink, QObject* parent = nullptr);

    // Puts the server on `bus` under kBusName and kObjectPath: empty when
    // it serves, else the one line that says why not.
    QString Register(QDBusConnection bus);

    // The program's one server, on the session bus: started once, when
    // start-up is over; a failure is said on stderr and the program runs on.
    static void Start(SampleSink sink);

public slots:
    bool Connect(const QString& service, const QString& topic);
    bool Request(const QString& topic, const QString& item, QString& answer);
    bool Poke(const QString& topic, const QByteArray& data);

private:
    SampleSink m_Sink;
};
