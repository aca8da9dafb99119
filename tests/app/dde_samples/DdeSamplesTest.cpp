// Another program hands samples to Quorin with quorin-dde: what the client
// prints and returns, and what reaches the New-mode entry form of a
// characteristic read from a real Part file with its gage on port 8.
#include "platform/dde/DdeSampleServer.h"
#include "tests/app/entry_view/GageFormFixture.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;
using testing_support::CallSampleService;
using testing_support::PrivateBus;
using testing_support::PumpUntil;
using testing_support::RunChild;

namespace {

// The macro has to be a string literal, since it is joined to the path at compile time. The tests
// start the built client as a separate process.
const QString kClient = QUORIN_BINARY_DIR "/app/quorin-dde";
// Compared character for character with the client's error output, so a change to the client's
// usage text has to be made here too.
const QString kUsage = "Usage: quorin-dde request TOPIC TEXT\n"
                       "       quorin-dde poke TOPIC TEXT\n"
                       "Hands TEXT to the running Quorin as a gage sample of port 8 (service \"Quorin\",\n"
                       "topic \"Send_Sample\"). A request prints Quorin's answer.\n";

// The server lives in the test process and the client runs as a child; they meet on a private bus,
// so a Quorin on the user's own session bus can't answer in its place.
class DdeSamplesTest : public entrytest::GageFormTest {
protected:
    DdeSamplesTest() : GageFormTest(8) {}

    void SetUp() override
    {
        ASSERT_FALSE(m_Bus.Address().isEmpty()) << "no dbus-daemon";
        // Register returns an empty string on success; a failure shows its text in the assertion.
        ASSERT_EQ(m_Server.Register(m_Bus.Connect()), QString());
    }

    testing_support::ChildRun Client(const QStringList& arguments)
    {
        return RunChild(m_Bus.ChildEnvironment(), kClient, arguments);
    }

    PrivateBus m_Bus;
    // The returned bool decides the client's result: false makes it report a refusal. m_App
    // belongs to the base class, so it outlives the server that calls into it.
    CDdeSampleServer m_Server{[this](const QString& text) {
        return m_App.m_CommManager.TakeSample(text);
    }};
};

TEST_F(DdeSamplesTest, ARequestFillsTheNewSubgroupAndAnotherTopicIsRefused)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_bNewSubgroup);

    // Differs from the accepted topic in case alone: topics are matched case-sensitively.
    const testing_support::ChildRun wrongTopic = Client({"request", "send_sample", "12.345"});
    EXPECT_EQ(wrongTopic.exitCode, 1);
    EXPECT_EQ(wrongTopic.out, "");
    EXPECT_EQ(wrongTopic.err, "quorin-dde: the service \"Quorin\" refused the topic \"send_sample\".\n");
    // Five blank fields: the refused sample did not reach the form.
    EXPECT_EQ(Samples(view), QStringList(5, ""));

    const testing_support::ChildRun request = Client({"request", "Send_Sample", "12.345"});
    EXPECT_EQ(request.exitCode, 0) << qPrintable(request.err);
    EXPECT_EQ(request.out, "Sample: [12.345] received.\n");
    EXPECT_EQ(request.err, "");
    // The client can have its answer before the form has the sample, so the field is waited for
    // rather than read at once.
    ASSERT_TRUE(PumpUntil([&] { return !Samples(view)[0].isEmpty(); }));
    EXPECT_EQ(Samples(view), (QStringList{"12.345", "", "", "", ""}));
    // One sample of five leaves the subgroup incomplete, so no row is stored.
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

TEST_F(DdeSamplesTest, APokeOfFiveRecordsStoresTheSubgroup)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    // Both a lone CR and a CR LF pair end a record. The pair after 1.3 counts once, so 1.4 becomes
    // the fourth sample with no blank before it, and 1.5 needs no ending.
    const testing_support::ChildRun poke = Client({"poke", "Send_Sample", "1.1\r1.2\r1.3\r\n1.4\r1.5"});
    EXPECT_EQ(poke.exitCode, 0) << qPrintable(poke.err);
    EXPECT_EQ(poke.out + poke.err, "");
    // No button is pressed: the fifth sample completes the subgroup and that stores it.
    ASSERT_TRUE(PumpUntil([&] { return !Rows().isEmpty(); }, testing_support::kBusWaitMs)) << qPrintable(Samples(view).join('|'));
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 08:00:00 1.1 1.2 1.3 1.4 1.5  N"});
    // After the save the form is blank and in new mode again, ready for the next subgroup.
    EXPECT_TRUE(view->m_bNewSubgroup);
    EXPECT_EQ(Samples(view), QStringList(5, ""));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

// A request whose sample raises a box is answered while the box is still
// open: the client gets "received" and status 0 without anyone at the
// station.
TEST_F(DdeSamplesTest, ARequestIsAnsweredWhileTheBoxItsSampleRaisesStaysOpen)
{
    m_App.m_SpecialOptions = "AUTOSAVE=OFF";
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    // Fields 0 and 1 are the date and time; 2 to 6 are the five samples. Filling them leaves the
    // gage sample no blank field, which raises the box.
    for (int i = 2; i < 7; ++i)
        view->FieldEdit(i)->SetWindowText("1.000");
    // Started directly instead of through Client(), because the prompt handler has to watch the
    // process while it runs.
    QProcess client;
    client.setProcessEnvironment(m_Bus.ChildEnvironment());
    QStringList shown;
    bool answeredWhileOpen = false;
    // Runs while the box is up and pumps events until the client ends; IDOK closes the box only
    // afterwards. It captures locals by reference, so it must not be called after this test.
    SetPromptHandler([&](const PromptRecord& record) {
        shown << record.text;
        answeredWhileOpen = PumpUntil([&] { return client.state() == QProcess::NotRunning; }, testing_support::kBusWaitMs);
        return IDOK;
    });
    client.start(kClient, {"request", "Send_Sample", "6.25"});
    // Both conditions are needed: the client may end before the box has been raised.
    const bool ended = PumpUntil([&] { return client.state() == QProcess::NotRunning && !shown.isEmpty(); },
                                 testing_support::kBusWaitMs);
    testing_support::FailUnscriptedPrompts();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(answeredWhileOpen);
    // The box shows the parsed number with six decimals, while the answer below echoes the text as
    // sent, "6.25".
    EXPECT_EQ(shown, QStringList{"Gage sample: 6.250000 NOT used!\nPerhaps there were no blank sample fields."});
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()), "Sample: [6.25] received.\n");
}

TEST_F(DdeSamplesTest, TheClientSaysWhatHappened)
{
    // Exit codes: 0 for a sample taken, 1 for a refusal by the service, 2 for wrong arguments or
    // no service to talk to.
    struct Case {
        QStringList arguments;
        int exitCode;
        QString out, err;
    };
    QProcessEnvironment noBus = QProcessEnvironment::systemEnvironment();
    // No bus can be reached at this path, unlike the bus below, which runs but has no sample
    // service on it.
    noBus.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    PrivateBus empty;
    const QString notRunning = "quorin-dde: Quorin is not running: no sample service on the session bus.\n" + kUsage;
    for (const Case& c : {Case{{"poke", "Send_Sample", "2.5"}, 0, "", ""},
                          Case{{"poke", "Other", "2.5"}, 1, "", "quorin-dde: the service \"Quorin\" refused the topic \"Other\".\n"},
                          Case{{"request", "Send_Sample"}, 2, "", kUsage},
                          Case{{"send", "Send_Sample", "2.5"}, 2, "", kUsage},
                          Case{{}, 2, "", kUsage}}) {
        const testing_support::ChildRun run = Client(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(c.arguments.join(' '));
        EXPECT_EQ(run.out, c.out) << qPrintable(c.arguments.join(' '));
        EXPECT_EQ(run.err, c.err) << qPrintable(c.arguments.join(' '));
    }
    const testing_support::ChildRun noService = RunChild(empty.ChildEnvironment(), kClient, {"request", "Send_Sample", "1"});
    EXPECT_EQ(noService.exitCode, 2);
    EXPECT_EQ(noService.err, notRunning);
    const testing_support::ChildRun withoutBus = RunChild(noBus, kClient, {"poke", "Send_Sample", "1"});
    EXPECT_EQ(withoutBus.exitCode, 2);
    // Just the closing usage is compared; the wording before it is left open.
    EXPECT_TRUE(withoutBus.err.endsWith(kUsage)) << qPrintable(withoutBus.err);
}

TEST_F(DdeSamplesTest, ARefusedSampleIsReportedByTheClient)
{
    // Here the topic is right and the handler itself says no, which gives a message naming the
    // sample instead of the topic. It needs a bus of its own, as the fixture's server already
    // holds the service on m_Bus.
    CDdeSampleServer refusing{[](const QString&) { return false; }};
    PrivateBus other;
    ASSERT_EQ(refusing.Register(other.Connect()), QString());
    const testing_support::ChildRun request = RunChild(other.ChildEnvironment(), kClient, {"request", "Send_Sample", "3.5"});
    EXPECT_EQ(request.exitCode, 1);
    EXPECT_EQ(request.err, "quorin-dde: the request \"3.5\" was refused.\n");
    const testing_support::ChildRun poke = RunChild(other.ChildEnvironment(), kClient, {"poke", "Send_Sample", "3.5"});
    EXPECT_EQ(poke.exitCode, 1);
    EXPECT_EQ(poke.err, "quorin-dde: the poke \"3.5\" was refused.\n");
}

// The program as a user starts it with a Part file: once start-up has
// opened the characteristic's chart and entry form, the service is on the
// session bus and a sample handed over reaches the form; no box is shown.
TEST(SampleServiceOfTheProgram, AnswersOnceStartUpHasOpenedItsWindows)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "no dbus-daemon";
    QTemporaryDir folder;
    for (const char* name : {"GLOBAL$$.QDZ", "MR$$97.QDZ", "MR$$2000.QDZ"})
        ASSERT_TRUE(QFile::copy(QString(QUORIN_BINARY_DIR "/defaults/") + name, folder.filePath(name)));
    // Kept without its extension: the database calls add ".mdb", while /FILE= takes the bare path.
    const QString part = folder.filePath("pn101");
    partfiles::CreatePartFile(part + ".mdb", "PN101");
    partfiles::Characteristic c("Diameter ---- Stamping");
    c.commPort = 8;
    partfiles::AddCharacteristic(part + ".mdb", c);
    // The view types make start-up open the chart and the entry form. [Gage-SBytes] is 6, the
    // length of the "12.345" sent below.
    partfiles::RunSql(part + ".mdb", {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', [Gage-ID] = '', "
                                      "[Gage-IDPos] = 0, [Gage-SPos] = 1, [Gage-SBytes] = 6"});

    QProcess program;
    QProcessEnvironment env = bus.ChildEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", folder.path());
    // The log's absence at the end is the proof that no box was shown.
    env.insert("QUORIN_PROMPT_LOG", folder.filePath("prompts.txt"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    // The key "Diameter ---- Stamping" is passed as two parts, each followed by a semicolon.
    program.start(QUORIN_BINARY_DIR "/app/quorin", {"/FILE=" + part + ";Diameter;Stamping;"});
    QDBusConnection client = bus.Connect();
    // An EXPECT, not an ASSERT, so that a service that never appears still lets the test go on to
    // kill the program.
    EXPECT_TRUE(PumpUntil([&] { return client.interface()->isServiceRegistered(CDdeSampleServer::kBusName).value(); },
                          testing_support::kBusWaitMs));

    const testing_support::ChildRun request = RunChild(bus.ChildEnvironment(), kClient, {"request", "Send_Sample", "12.345"});
    EXPECT_EQ(request.exitCode, 0) << qPrintable(request.err);
    EXPECT_EQ(request.out, "Sample: [12.345] received.\n");
    EXPECT_FALSE(QFile::exists(folder.filePath("prompts.txt")));
    program.kill();
    program.waitForFinished(10000);
}

} // namespace
