/*
 * Runs the alarm against a real part file in a temporary folder, with a mail table that records
 * its calls and returns scripted results. A test calls Open to load the document and set known
 * limits, then Save, which inserts a row and passes the same subgroup to the alarm. Mail goes
 * through a shared queue, so WaitForMail has to come before checks on what was sent. Mail calls
 * and prompt boxes share one list, m_Calls, which therefore shows their order.
 */
#include "tests/entry/alarm/AlarmFixture.h"

#include "entry/alarm/AlertMailQueue.h"
#include "platform/sound/Sound.h"
#include "tests/support/PumpUntil.h"

#include <cstring>

using namespace partfiles;

namespace alarm_test {
namespace {

// The quotes make an empty argument visible in the record as "".
QString Text(const char* text) { return QString("\"%1\"").arg(text); }

} // namespace

int RecordingMail::zmxAttach(int channels)
{
    *m_Calls << QString("zmxAttach(%1)").arg(channels);
    return m_AttachResult;
}

int RecordingMail::zmxClose(int chan)
{
    *m_Calls << QString("zmxClose(%1)").arg(chan);
    return 0;
}

// Needs a bufLen of at least 1. The text is cut to fit and always terminated: with a bufLen of 7,
// "Server refused" is stored as "Server" and 6 is returned. Code 0 gives an empty text and 0.
int RecordingMail::zmxErrorText(int chan, int code, char* buf, int bufLen)
{
    *m_Calls << QString("zmxErrorText(%1, %2, %3)").arg(chan).arg(code).arg(bufLen);
    const char* text = code == 0 ? "" : "Server refused";
    std::strncpy(buf, text, std::size_t(bufLen) - 1);
    buf[bufLen - 1] = '\0';
    return int(std::strlen(buf));
}

int RecordingMail::zmxIntegerParam(int chan, int code, int value)
{
    *m_Calls << QString("zmxIntegerParam(%1, %2, %3)").arg(chan).arg(code).arg(value);
    return 1;
}

int RecordingMail::zmxRelease()
{
    *m_Calls << "zmxRelease()";
    return 1;
}

int RecordingMail::zmxSendHTML(int chan, const char* to, const char* cc, const char* bcc, const char* subject,
                               const char* html, const char* images, const char* altText, const char* attachments)
{
    // The page is kept apart, and the record shows just the word html in its place, so expected
    // call lists stay short.
    m_Html = html;
    *m_Calls << QString("zmxSendHTML(%1, %2, %3, %4, %5, html, %6, %7, %8)")
                    .arg(chan)
                    .arg(Text(to), Text(cc), Text(bcc), Text(subject), Text(images), Text(altText),
                         Text(attachments));
    return m_SendResult;
}

// The one call a test can freeze, to look at the program while a mail is under way. The order is
// Hold, Save, WaitUntilHeld, LetGo; a connect made before Hold passes straight through.
int RecordingMail::zmxSmtpConnect(int chan, const char* server, const char* from, const char* replyTo)
{
    std::unique_lock lock(m_Mutex);
    *m_Calls << QString("zmxSmtpConnect(%1, %2, %3, %4)").arg(chan).arg(Text(server), Text(from), Text(replyTo));
    m_Holding = m_Held;
    m_Changed.notify_all();
    // Waiting releases the mutex, which lets LetGo take it. If nothing is held the condition is
    // already true and the call returns at once. The ten seconds keep a test that never calls
    // LetGo from hanging.
    m_Changed.wait_for(lock, std::chrono::seconds(10), [this] { return !m_Held; });
    m_Holding = false;
    return m_ConnectResult;
}

void RecordingMail::Hold()
{
    std::lock_guard lock(m_Mutex);
    m_Held = true;
}

// False means that no connect arrived to be held within ten seconds.
bool RecordingMail::WaitUntilHeld()
{
    std::unique_lock lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_Holding; });
}

void RecordingMail::LetGo()
{
    std::lock_guard lock(m_Mutex);
    m_Held = false;
    m_Changed.notify_all();
}

int RecordingMail::zmxStringParam(int chan, int code, const char* text)
{
    *m_Calls << QString("zmxStringParam(%1, %2, %3)").arg(chan).arg(code).arg(Text(text));
    return 3;
}

AlarmFixture::AlarmFixture()
{
    m_Mail.m_Calls = &m_Calls;
    // Boxes go into the same record as the mail calls, so their order shows.
    platform::SetPromptHandler([this](const platform::PromptRecord& box) {
        m_Calls << "box: " + box.caption + ": " + box.text;
        // Every box is answered with OK, so the code under test carries on without a user.
        return int(platform::IDOK);
    });
    // The list of sounds is not part of the fixture, so requests from an earlier test could still
    // be in it.
    platform::ClearSoundRequests();
    m_App.m_DateStyle = 0;
    m_App.m_DateFormat = "%m/%d/%Y";
    m_App.m_KenoviewMode = "DISABLED";
    CreatePartFile(Path("P1.MDB"), "P-100",
                   {{"Shift", "text", "10,PIR"}, {"Batch", "number", "10,PIR"}, {"Note", "text", "40,IR"}});
    Characteristic c{kKey};
    // Matches the five readings the tests pass to Texts.
    c.sgSize = 5;
    AddCharacteristic(Path("P1.MDB"), c,
                      {{"Shift", "text", "10,PIR"}, {"Batch", "number", "10,PIR"}, {"Note", "text", "40,IR"}});
    m_App.m_WorkingFolder = m_Dir.path();
    m_App.m_SpecialOptions = "OOCLOG";
}

// The constructor's prompt handler captures this, so it must not stay installed once the fixture
// is gone.
AlarmFixture::~AlarmFixture() { testing_support::FailUnscriptedPrompts(); }

void AlarmFixture::Open()
{
    ASSERT_TRUE(m_Doc.OnOpenDocument(m_Dir.path() + "/P1," + kKey));
    // The limits and formats are set after the document is opened, so they replace whatever
    // opening it put there.
    m_Doc.m_LimitsExtended = true;
    m_Doc.m_UCLx = 1.6;
    m_Doc.m_LCLx = 1.4;
    m_Doc.m_UCLr = 0.05;
    m_Doc.m_LCLr = 0.0;
    m_Doc.m_FmtSamps = "%.3f";
    m_Doc.m_FmtCalcs = "%.4f";
    m_Doc.m_FmtSpecs = "%.3f";
    m_Doc.m_SpecialInst = "OOCNOTE=[Note]";
}

// Save pairs these texts with the document's fields by position, so the order must follow the
// table: date, time, samples, shift, batch, an empty note and "N". Five samples give 11 texts.
QStringList AlarmFixture::Texts(const QString& date, const QString& time, const QStringList& samples,
                                const QString& shift, const QString& batch)
{
    return QStringList{date, time} + samples + QStringList{shift, batch, "", "N"};
}

bool AlarmFixture::Save(const QStringList& texts, const QString& time)
{
    QStringList columns, values;
    for (int i = 0; i < m_Doc.m_NumFields; ++i) {
        columns << "[" + m_Doc.m_FieldName[i] + "]";
        const QString& t = texts[i];
        const bool quoted = m_Doc.m_FieldType[i] == "text" || m_Doc.m_FieldType[i] == "Date";
        // Empty text is stored as Null whatever the type; text and dates are quoted, and other
        // values go in as they stand.
        values << (t.isEmpty() ? QString("Null") : quoted ? "'" + CQuorinDoc::SqlQuoteText(t) + "'" : t);
    }
    // Position 1 is the time column. The stored time comes from the argument, while the alarm's
    // field list below keeps texts[1], so a test can make the two differ.
    values[1] = "'" + time + "'";
    if (!m_Doc.ExecuteWriteSQL("INSERT INTO [" + StoredTableName(kKey) + "] (" + columns.join(", ") + ") VALUES (" +
                               values.join(", ") + ")"))
        return false;
    entry::SavedSubgroup saved{{}, texts[0], time};
    for (int i = 0; i < m_Doc.m_NumFields; ++i)
        saved.fields.push_back({m_Doc.m_FieldName[i], m_Doc.m_FieldType[i], texts[i]});
    // The row is already in the table when the alarm runs. The alarm's own result goes to
    // m_QueryLoaded; Save returns false only when the insert fails.
    m_QueryLoaded = ooc::AfterSubgroupInserted(m_Doc, saved, ooc::OocSettingsOf(m_App), *m_MailExports);
    return true;
}

bool AlarmFixture::WaitForMail()
{
    return testing_support::PumpUntil([] { return !ooc::AlertMailQueue::Instance().Busy(); }, 10000);
}

// Reads the rows back from the part file over a separate connection, so it sees what was really
// stored. Each row reads "date time=value", in date and time order.
QStringList AlarmFixture::Notes(const QString& field) const
{
    platform::db::Database db;
    db.Open(Path("P1.MDB").toStdString());
    platform::db::Recordset rs(db);
    rs.Open(("SELECT [Date], [Time], [" + field + "] FROM [" + StoredTableName(kKey) + "] ORDER BY [Date], [Time]")
                .toStdString());
    QStringList rows;
    for (; !rs.IsEOF(); rs.MoveNext())
        rows << QString::fromStdString(rs.GetText(0) + " " + rs.GetText(1) + "=" + rs.GetText(2));
    return rows;
}

} // namespace alarm_test
