// The sample service on a bus of the test's own: what a client sees of its
// connect, request and poke, and what reaches the sink.
#include "platform/dde/DdeSampleServer.h"
#include "tests/support/PrivateBus.h"

#include <gtest/gtest.h>

using testing_support::CallSampleService;
using testing_support::PrivateBus;

namespace {

// Server and client sit on separate connections to the same bus, so each call travels through the
// daemon as it would between two programs. The sink given to the server records what it is handed.
class DdeSampleServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running. Register returns an empty text
        // on success and otherwise the message to show.
        ASSERT_FALSE(m_Bus.Address().isEmpty()) << "no dbus-daemon";
        ASSERT_EQ(m_Server.Register(m_Bus.Connect()), QString());
        m_Client = m_Bus.Connect();
    }

    QDBusMessage Call(const QString& method, const QVariantList& arguments)
    {
        return CallSampleService(m_Client, method, arguments);
    }

    // The order of the members matters: they are destroyed in reverse, so the bus outlives both
    // connections, and the list and flag that the sink uses outlive the server.
    PrivateBus m_Bus;
    QStringList m_Samples;
    // The sink's answer. While it is false the sink records nothing and the server is told that
    // the sample was refused.
    bool m_Accept = true;
    CDdeSampleServer m_Server{[this](const QString& text) {
        if (m_Accept)
            m_Samples << text;
        return m_Accept;
    }};
    // QDBusConnection has no default constructor, so an unconnected one holds the place until
    // SetUp.
    QDBusConnection m_Client{QString()};
};

TEST_F(DdeSampleServerTest, ConnectTakesExactlyTheServiceAndTheTopic)
{
    struct Case {
        QString service, topic;
        bool accepted;
    };
    // "Send_Sample" has 11 characters and the filler 20, so a cut at 31 falls just before "tail".
    const QString longTopic = "Send_Sample" + QString(20, 'x') + "tail";  // the 31 seen are not "Send_Sample"
    for (const Case& c : {Case{"Quorin", "Send_Sample", true}, Case{"quorin", "Send_Sample", false},
                          Case{"Quorin", "send_sample", false}, Case{"QUORIN", "SEND_SAMPLE", false},
                          Case{"Vantrel", "Send_Sample", false}, Case{"Quorin", "System", false},
                          Case{"Quorin", longTopic, false}, Case{"", "", false}}) {
        // A refused pair still gets a normal reply carrying false, not a D-Bus error.
        const QDBusMessage reply = Call("Connect", {c.service, c.topic});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(reply.arguments().value(0).toBool(), c.accepted) << c.service.toStdString() << " " << c.topic.toStdString();
    }
    EXPECT_TRUE(m_Samples.isEmpty());
}

TEST_F(DdeSampleServerTest, RequestHandsTheItemOnAndAnswers)
{
    // The reply holds a flag and a text. Another topic gets false with an empty text, and its item
    // does not reach the sink.
    const QDBusMessage reply = Call("Request", {"Send_Sample", "12.345"});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments(), (QVariantList{true, "Sample: [12.345] received."}));
    EXPECT_EQ(m_Samples, QStringList{"12.345"});

    const QDBusMessage other = Call("Request", {"Other", "7.5"});
    EXPECT_EQ(other.arguments(), (QVariantList{false, QString()}));
    EXPECT_EQ(m_Samples, QStringList{"12.345"});
}

TEST_F(DdeSampleServerTest, AnItemOf33CharactersArrivesAs31)
{
    // The cut drops the last two digits, "23", and the answer quotes the shortened item, not the
    // one sent.
    const QString item = "123456789012345678901234567890123";
    const QDBusMessage reply = Call("Request", {"Send_Sample", item});
    EXPECT_EQ(m_Samples, QStringList{item.left(31)});
    EXPECT_EQ(reply.arguments().value(1).toString(), "Sample: [" + item.left(31) + "] received.");
}

TEST_F(DdeSampleServerTest, PokesAreAcknowledgedOnEveryTopicAndTakenOnTheSampleTopic)
{
    // The length of 9 keeps the zero byte and "junk" in the array; without it the array would end
    // at "4.75". The sample ends at the zero byte.
    EXPECT_EQ(Call("Poke", {"Send_Sample", QByteArray("4.75\0junk", 9)}).arguments(), QVariantList{true});
    // Another topic is acknowledged with true as well, yet the sink gets nothing from it.
    EXPECT_EQ(Call("Poke", {"Other", QByteArray("9.9")}).arguments(), QVariantList{true});
    EXPECT_EQ(m_Samples, QStringList{"4.75"});
}

TEST_F(DdeSampleServerTest, PokedBytesAreCutAt32AndReadAsUtf8OrLatin1)
{
    struct Case {
        QByteArray data;
        QString text;
    };
    // Pokes keep 32 bytes, one more than the characters kept of a requested item. A lone B5 byte
    // is not valid UTF-8 and is read as Latin-1, giving the same micro sign as C2 B5. Empty data
    // still hands on one empty sample.
    for (const Case& c : {Case{QByteArray(40, '7'), QString(32, '7')},
                          Case{QByteArray("5.5 \xc2\xb5m"), QString::fromUtf8("5.5 \xc2\xb5m")},
                          Case{QByteArray("5.5 \xb5m"), QString::fromLatin1("5.5 \xb5m")},
                          Case{QByteArray(), QString()}}) {
        m_Samples.clear();
        EXPECT_EQ(Call("Poke", {"Send_Sample", c.data}).arguments(), QVariantList{true});
        EXPECT_EQ(m_Samples, QStringList{c.text}) << c.data.toStdString();
    }
}

TEST_F(DdeSampleServerTest, ARefusedSampleIsNotReportedAsReceived)
{
    // On the sample topic both answers follow the sink: a refusal turns the poke's acknowledgement
    // to false and leaves the request without its text.
    m_Accept = false;
    EXPECT_EQ(Call("Request", {"Send_Sample", "1.5"}).arguments(), (QVariantList{false, QString()}));
    EXPECT_EQ(Call("Poke", {"Send_Sample", QByteArray("1.5")}).arguments(), QVariantList{false});
}

TEST_F(DdeSampleServerTest, ANameOwnedByAnotherProgramLeavesTheServerOff)
{
    // SetUp has already registered the name on this bus, so a second connection cannot get it. The
    // same server object may try again after a failure, here with an address where no bus listens.
    CDdeSampleServer second{[](const QString&) { return true; }};
    EXPECT_EQ(second.Register(m_Bus.Connect()),
              "Quorin: org.quorin.Quorin is owned by another program; samples from other programs are not taken.");
    EXPECT_EQ(second.Register(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "nowhere")),
              "Quorin: no session bus; samples from other programs are not taken.");
    // Qt keeps connections by name for the whole process, so this one is dropped to leave the name
    // free.
    QDBusConnection::disconnectFromBus("nowhere");
}

} // namespace
