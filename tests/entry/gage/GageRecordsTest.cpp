// Gage records cut out of what arrives on a port, checked and matched
// against the guests, with a scripted surrounding.
#include "entry/gage/CommRecords.h"

#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using namespace gage;

namespace {

// Drives ProcessComm, which cuts, checks and matches gage records, through a host with no port,
// file or window behind it. A test sets up the host's guests and input, raises an event, and
// compares what the host recorded: readings handed to guests, finished records, boxes, echoes and
// status texts. CommRecordState outlives each call, so half a record, the trace switch and a DP3
// gage id carry over from one event to the next. The host points back at that state, and the
// pointer must be set before input is resumed.
Text T(std::string_view s) { return Text(s.begin(), s.end()); }
std::string S(const Text& t) { return Utf8(t); }

// Everything outside the record handling, scripted and recorded.
class ScriptedHost : public GageHost {
public:
    std::vector<GageGuest> guests;
    // One queue serves every port: the port number is ignored, so a test lets characters arrive
    // for one port at a time.
    std::deque<char32_t> waiting;          // serial characters
    std::deque<std::string> fileLines;     // FILEDATA.TXT lines still to take
    bool suspended = false;
    std::deque<bool> traceAnswers;         // false: Cancel
    Delivery answer = Delivery::Delivered;
    // Runs inside Deliver, while ProcessComm is still at work, so a test can act in the middle of
    // the handling.
    std::function<void()> onDeliver;

    std::vector<std::string> boxes;        // trace and overflow boxes, in order
    std::vector<std::string> status;
    std::vector<std::string> echoes;
    std::vector<GageReading> readings;
    std::vector<RecordOutcome> outcomes;
    int resumed = 0;
    // Not owned. Resume writes through it, so it has to be set again whenever the host is replaced
    // by a new one.
    CommRecordState* state = nullptr;

    std::vector<GageGuest> Guests() override { return guests; }
    void BeginSerial(int) override {}
    int SerialWaiting(int) override { return int(waiting.size()); }
    // Takes the front character without a check, so it may be called only while SerialWaiting
    // reports more than zero.
    Text SerialRead(int) override
    {
        Text c(1, waiting.front());
        waiting.pop_front();
        return c;
    }
    Text NextFileDataLine() override
    {
        if (fileLines.empty())
            return {};
        Text line = T(fileLines.front()) + U"\r";
        fileLines.pop_front();
        return line;
    }
    bool Suspended() override { return suspended; }
    // Drops the unread characters as well as the port's buffer, so that nothing from the suspended
    // time can become part of a later record.
    void Resume(int port) override
    {
        ++resumed;
        suspended = false;
        state->m_PortBuffer[std::size_t(port)].clear();
        waiting.clear();
    }
    bool TraceBox(const std::string& text) override
    {
        boxes.push_back(text);
        bool ok = traceAnswers.empty() || traceAnswers.front();
        if (!traceAnswers.empty())
            traceAnswers.pop_front();
        return ok;
    }
    void Echo(const std::string& line) override { echoes.push_back(line); }
    void WrongLength(const std::string& text) override { status.push_back(text); }
    void OverflowBox(const std::string& text) override { boxes.push_back(text); }
    Delivery Deliver(const GageReading& reading) override
    {
        readings.push_back(reading);
        if (onDeliver)
            onDeliver();
        return answer;
    }
    void RecordDone(const RecordOutcome& outcome) override { outcomes.push_back(outcome); }

    std::vector<std::string> Records() const
    {
        std::vector<std::string> records;
        for (const RecordOutcome& o : outcomes)
            records.push_back(S(o.record));
        return records;
    }
};

// A guest that takes every record of its port whole as its sample text.
GageGuest AnyRecord(int port, std::string formula = "")
{
    // The length of 250 is more than the 200 characters a buffer may hold, so the sample text is
    // never cut short.
    GageGuest g;
    g.key = 1;
    g.port = port;
    g.samplePos = 1;
    g.sampleLen = 250;
    g.mathFormula = std::move(formula);
    return g;
}

GageGuest WithId(int port, std::string id, int idPos, int samplePos, int sampleLen)
{
    GageGuest g;
    g.key = 10 + port;
    g.port = port;
    g.gageId = T(id);
    g.idPos = idPos;
    g.idLen = int(id.size());
    g.samplePos = samplePos;
    g.sampleLen = sampleLen;
    return g;
}

class GageRecords : public ::testing::Test {
protected:
    void SetUp() override { host.state = &state; }

    // The serial characters arrive, then the port's event comes.
    void Arrive(int port, std::string_view chars)
    {
        // The cast keeps a byte such as 0x80 at 0x80; where char is signed, a direct conversion
        // would sign-extend it to 0xFFFFFF80.
        for (char c : chars)
            host.waiting.push_back(char32_t(static_cast<unsigned char>(c)));
        ProcessComm(port, {}, options, state, host);
    }

    std::string options;
    CommRecordState state;
    ScriptedHost host;
};

TEST_F(GageRecords, ARecordArrivingInTwoPiecesIsCutTheSameWhereverItIsSplit)
{
    struct Case {
        int port;
        std::string options;
        std::string stream;
        std::vector<std::string> records;
        std::string left; // what waits in the buffer at the end
    };
    // By default CR and LF each end a record, and the nothing between CR and LF is no record.
    // FowlerCont1, in either spelling, acts on port 1 but not on port 2: a single CR stays inside
    // the record, CR LF ends it, and the LF is left waiting. In [term]=[3b3b] the end is given in
    // hex codes, 3b being the semicolon.
    const Case cases[] = {
        {2, "", "12.345\r\n", {"12.345"}, ""},
        {2, "", "1\n2\r3\r\n4", {"1", "2", "3"}, "4"},
        {1, "FowlerCont1", "A1 12.3\r\n", {"A1 12.3"}, "\n"},
        {1, "FOWLERCONT1", "A1\r5\r\nB2\r\n", {"A1\r5", "B2"}, "\n"},
        {2, "FOWLERCONT1", "A1\r5\r\n", {"A1", "5"}, ""},
        {1, "FOWLERCONT1", "AB\r\x12", {}, ""},
        {3, "[term]=[3b3b]", "12.3;;12.4;;", {"12.3", "12.4"}, "\n"},
        {4, "", std::string("A\0B\r", 4), {"A?B"}, ""},
    };
    for (const Case& c : cases) {
        // Both ends are included, so one of the two calls may bring nothing. The stream
        // "1\n2\r3\r\n4" of 8 characters is tried with 9 splits, one of them between CR and LF.
        for (std::size_t split = 0; split <= c.stream.size(); ++split) {
            const std::string what = c.stream + " split at " + std::to_string(split);
            // Each split starts from nothing, or a rest in the buffer would join the next stream.
            // The new host has lost its state pointer, which is set again below.
            state = CommRecordState();
            host = ScriptedHost();
            host.state = &state;
            host.guests = {AnyRecord(c.port)};
            options = c.options;
            Arrive(c.port, std::string_view(c.stream).substr(0, split));
            Arrive(c.port, std::string_view(c.stream).substr(split));
            EXPECT_EQ(host.Records(), c.records) << what;
            EXPECT_EQ(S(state.m_PortBuffer[std::size_t(c.port)]), c.left) << what;
            EXPECT_TRUE(host.waiting.empty()) << what;
            EXPECT_FALSE(state.m_Busy);
        }
    }
}

TEST_F(GageRecords, MoreThanTwoHundredCharactersWithoutAnEndAreReportedInThreeBoxesAndDropped)
{
    std::string stream;
    for (int i = 0; i < 200; ++i)
        stream += char('A' + i % 26);
    Arrive(2, stream);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(state.m_PortBuffer[2].size(), 200u);

    // The 201st character sets off the boxes but is not shown in them: the text box and the code
    // box both hold the first 200.
    Arrive(2, "\x80");
    ASSERT_EQ(host.boxes.size(), 3u);
    EXPECT_EQ(host.boxes[0], "WARNING!\n\n More than 200 characters were received without a [CR] or [LF]. \n\n "
                             "Comm Port = 2, ncr = -1, nlf = -1, nterm = -1");
    EXPECT_EQ(host.boxes[1], "Input Buffer:\n" + stream.substr(0, 50) + "\n" + stream.substr(50, 50) + "\n"
                                 + stream.substr(100, 50) + "\n" + stream.substr(150, 50));
    std::string codes = "Last 200 Character Codes (hex): \n";
    for (int i = 0; i < 200; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "  %2X", 'A' + i % 26);
        codes += hex;
        if ((i + 1) % 25 == 0 && i + 1 < 200)
            codes += "\n";
    }
    EXPECT_EQ(host.boxes[2], codes);
    EXPECT_TRUE(state.m_PortBuffer[2].empty());

    // A code of 0x80 and above shows as a negative byte.
    state.m_PortBuffer[2] = Text(201, U'\x80');
    Arrive(2, "x");
    // boxes[5] is the third box of the second overflow. The heading has 33 characters and each of
    // the two codes 10, which makes the 53 compared.
    EXPECT_EQ(host.boxes[5].substr(0, 53), "Last 200 Character Codes (hex): \n  FFFFFF80  FFFFFF80");
}

// Cleaned up, a sample text is a reading when it begins with the number
// that is stored.
TEST_F(GageRecords, TheSampleTextIsTakenFromItsPositionOrCommaFieldAndCleanedUp)
{
    struct Case {
        std::string record;
        int pos, len;
        std::string text;
        double value;
        bool number;
    };
    // Positions count from 1. From 700 on they name a comma field: 703 is the third, and the 6
    // characters taken from "6.2,7.3" run over the next comma. When the record has only two
    // fields, 703 gives the last one; 700 gives the first, like 701. In "  +  12.5" the leading
    // blanks go and the two after the sign become zeros.
    const Case cases[] = {
        {"A1 12.345", 4, 6, "12.345", 12.345, true},
        {"A1 12.345", 4, 20, "12.345", 12.345, true},
        {"A1", 4, 6, "", 0.0, false},
        {"A1,5.1,6.2,7.3", 703, 6, "6.2,7.", 6.2, true},
        {"A1,5.1", 703, 6, "5.1", 5.1, true},
        {"A1,5.1,6.2", 701, 6, "A1,5.1", 0.0, false},
        {"9.5,5.1", 700, 3, "9.5", 9.5, true},
        // An empty first field is a field too.
        {",5,6", 702, 1, "5", 5.0, true},
        {"  +  12.5", 1, 9, "+0012.5", 12.5, true},
        {"- 3", 1, 3, "-03", -3.0, true},
        {"- .5", 1, 4, "-0.5", -0.5, true},
        {"+ ", 1, 2, "+ ", 0.0, false},
        // Blanks after a sign become zeros only before a number.
        {"+ -.", 1, 4, "+ -.", 0.0, false},
        {"-   ", 1, 4, "-   ", 0.0, false},
        {"- x1", 1, 4, "- x1", 0.0, false},
        {"-\t3", 1, 3, "-\t3", 0.0, false},
        {"A1 abc", 4, 3, "abc", 0.0, false},
    };
    for (const Case& c : cases) {
        const Text text = SampleText(T(c.record), c.pos, c.len);
        EXPECT_EQ(S(text), c.text) << c.record << " at " << c.pos;
        EXPECT_DOUBLE_EQ(SampleValue(text), c.value) << c.record;
        EXPECT_EQ(StartsWithNumber(text), c.number) << c.record;
    }
}

TEST_F(GageRecords, AMatchingRecordHandsItsReadingToItsGuestWithTheTraceOfEachStep)
{
    host.guests = {WithId(2, "B7", 1, 4, 6), WithId(2, "A1", 1, 4, 6)};
    host.guests[0].mathFormula = "trace=1";
    Arrive(2, "A1 12.345\r");
    ASSERT_EQ(host.readings.size(), 1u);
    const GageReading& r = host.readings[0];
    EXPECT_EQ(r.guest, 1);
    EXPECT_EQ(r.key, host.guests[1].key);
    EXPECT_EQ(S(r.text), "12.345");
    EXPECT_DOUBLE_EQ(r.value, 12.345);
    EXPECT_FALSE(r.traceability);
    // The first box shows the blank as '^', and guests are counted from 1, so index 1 is Guest #2.
    // Without any "##" the scan gives -1, -99, -99.
    EXPECT_EQ(host.boxes, (std::vector<std::string>{
                              "Received on port 2:\n 'A1^12.345' \n 2 Guests are signed up.",
                              "GageID (A1) Matches for Guest #2!",
                              "Traceabilty ## Scan Results = -1, -99, -99.",
                              "GageID (A1) Matches for Guest #2!  Value = 12.345000",
                          }));
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_EQ(host.outcomes[0].matched, 1);

    // Cancel ends the trace until the next pass turns it on again.
    host.boxes.clear();
    host.traceAnswers = {false};
    // No guest asks for the trace any more, but the switch is still on from the first record, so
    // one box appears before Cancel turns it off.
    host.guests[0].mathFormula = "";
    Arrive(2, "A1 1\r");
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_FALSE(state.m_Trace);
}

TEST_F(GageRecords, ANulCharacterIsKeptAsAQuestionMarkAndTraced)
{
    host.guests = {AnyRecord(5, "TRACE=1")};
    Arrive(5, std::string("7\0\r", 3));
    EXPECT_EQ(host.boxes.front(), "s1 is chr$(0) for Port 5.");
    EXPECT_EQ(host.Records(), std::vector<std::string>{"7?"});
}

TEST_F(GageRecords, ATraceabilityRecordCarriesATextForANamedField)
{
    host.guests = {WithId(2, "A1", 1, 4, 6)};
    host.guests[0].mathFormula = "TRACE=1";
    // The sample position does not matter here. Two characters stand before the first "##",
    // "Operator" has 8 and "Smith" 5, which gives the scan results 2, 8, 5.
    Arrive(2, "A1##Operator##Smith##\r");
    ASSERT_EQ(host.readings.size(), 1u);
    EXPECT_TRUE(host.readings[0].traceability);
    EXPECT_EQ(S(host.readings[0].fieldName), "Operator");
    EXPECT_EQ(S(host.readings[0].text), "Smith");
    EXPECT_EQ(host.boxes.back(), "Traceabilty ## Scan Results = 2, 8, 5.");
}

TEST_F(GageRecords, ARecordOfTheWrongLengthIsToldAndMayStillMatchAnotherGuest)
{
    host.guests = {WithId(2, "A1", 1, 4, 6), WithId(2, "A1", 1, 4, 6), WithId(3, "A1", 1, 4, 6)};
    host.guests[0].minLen = 10;
    host.guests[2].minLen = 10;
    // "A1 12.34" has 8 characters, below the 10 that the first guest demands. The third guest
    // demands 10 too but sits on port 3, so one message is expected.
    Arrive(2, "A1 12.34\r");
    // Only the guest of the record's own port is measured.
    EXPECT_EQ(host.status, std::vector<std::string>{"Wrong Length. Rec Length=8, range = 10 to 0"});
    ASSERT_EQ(host.readings.size(), 1u);
    EXPECT_EQ(host.readings[0].guest, 1);
}

TEST_F(GageRecords, AGuestWithoutAnIdPositionTakesEveryRecordOfItsPortOnly)
{
    // The id "ZZ" occurs in neither record: with idPos 0 it is not compared.
    host.guests = {WithId(2, "ZZ", 0, 1, 4), WithId(3, "ZZ", 0, 1, 4)};
    Arrive(2, "7.5\r");
    Arrive(2, "8\r");
    ASSERT_EQ(host.readings.size(), 2u);
    EXPECT_EQ(host.readings[0].guest, 0);
    EXPECT_EQ(host.readings[1].value, 8.0);
}

TEST_F(GageRecords, Dp3HeadersNameTheGageOfTheDataRecordsThatFollow)
{
    options = "dp3";
    host.guests = {WithId(2, "AB", 4, 6, 5)};
    Arrive(2, "Y03AB header\r");
    EXPECT_TRUE(host.readings.empty());
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_TRUE(host.outcomes[0].dp3Header);
    EXPECT_EQ(S(state.m_Dp3GageID), "AB");

    // This record has blanks where the id belongs, so it can match only through the id kept from
    // the header. From position 6 on it reads 12.5.
    Arrive(2, "Y02  12.5\r");
    ASSERT_EQ(host.readings.size(), 1u);
    EXPECT_DOUBLE_EQ(host.readings[0].value, 12.5);

    // Starts with X instead of Y: dropped, although AB stands at the id position.
    Arrive(2, "X02AB 3\r");
    EXPECT_EQ(host.readings.size(), 1u);
    EXPECT_TRUE(host.outcomes.back().dp3Dropped);
}

TEST_F(GageRecords, AReadingListGivesEachTwoCharacterIdItsReadingField)
{
    GageGuest g = WithId(2, "~A1~A2~B1~B2", 1, 4, 3);
    g.mathFormula = "@maxtrue4";
    host.guests = {g};
    // B1 is third in the list, hence Reading3, and A2 second, hence Reading2. C1 is not listed and
    // "B" is too short for an id; both are still finished records, which makes four outcomes for
    // two readings.
    Arrive(2, "B1 4.5\rA2 3\rC1 9\rB\r");
    ASSERT_EQ(host.readings.size(), 2u);
    EXPECT_TRUE(host.readings[0].traceability);
    EXPECT_EQ(S(host.readings[0].fieldName), "Reading3");
    EXPECT_EQ(S(host.readings[0].text), "4.5");
    EXPECT_EQ(S(host.readings[1].fieldName), "Reading2");
    EXPECT_EQ(host.outcomes.size(), 4u);
    EXPECT_EQ(host.outcomes[2].matched, 0);
}

TEST_F(GageRecords, ASessionSampleIsOneRecordOnPortEight)
{
    host.guests = {AnyRecord(8)};
    ProcessComm(8, U"7.25", options, state, host);
    ASSERT_EQ(host.readings.size(), 1u);
    EXPECT_DOUBLE_EQ(host.readings[0].value, 7.25);
    EXPECT_EQ(host.readings[0].port, 8);
    ProcessComm(8, U"", options, state, host);
    EXPECT_EQ(host.outcomes.size(), 1u);
}

TEST_F(GageRecords, FileDataLinesAreTakenOneAfterAnotherWhileFormsTakeThem)
{
    host.guests = {WithId(7, "G1", 1, 4, 5)};
    host.fileLines = {"G1 1.5", "G1 2.5", "XX 9", "G1 3.5"};
    // The first call goes on from line to line until "XX 9" finds no guest, so "G1 3.5" is left
    // for the second call.
    ProcessComm(7, {}, options, state, host);
    EXPECT_EQ(host.Records(), (std::vector<std::string>{"G1 1.5", "G1 2.5", "XX 9"}));
    ProcessComm(7, {}, options, state, host);
    EXPECT_EQ(host.readings.size(), 3u);
    EXPECT_DOUBLE_EQ(host.readings.back().value, 3.5);

    // Without a port-7 guest the file is not read.
    host.guests = {WithId(2, "G1", 1, 4, 5)};
    host.fileLines = {"G1 4.5"};
    ProcessComm(7, {}, options, state, host);
    EXPECT_EQ(host.fileLines.size(), 1u);
}

TEST_F(GageRecords, AChainEndsTheRecordsGuestLoopAndALineWithoutAFormEndsThePoll)
{
    host.guests = {WithId(7, "G1", 1, 4, 5), WithId(7, "G1", 1, 4, 5)};
    host.fileLines = {"G1 1.5", "G1 2.5"};
    host.answer = Delivery::Chained;
    // Both guests match the line, but Chained stops after the first of them and also leaves the
    // second line in the file.
    ProcessComm(7, {}, options, state, host);
    EXPECT_EQ(host.readings.size(), 1u);
    EXPECT_EQ(host.fileLines.size(), 1u);

    host.answer = Delivery::None;
    ProcessComm(7, {}, options, state, host);
    EXPECT_EQ(host.readings.size(), 3u);
    EXPECT_TRUE(host.fileLines.empty());
}

TEST_F(GageRecords, ACallWhileTheHandlingRunsIsDroppedAndItsCharactersWait)
{
    host.guests = {AnyRecord(2)};
    host.onDeliver = [&] {
        host.onDeliver = nullptr;
        ProcessComm(8, U"5", options, state, host);
        EXPECT_TRUE(state.m_Busy);
    };
    Arrive(2, "1\r2\r");
    // The nested call's "5" is missing because busy handling drops it, while "2", already waiting,
    // is still taken by the outer call.
    EXPECT_EQ(host.Records(), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(state.m_Busy);
}

TEST_F(GageRecords, WhileADownloadWaitsTheNextRecordIsItsReplyAndNothingElse)
{
    host.guests = {AnyRecord(2)};
    state.m_PrivateMode = true;
    state.m_PrivatePort = 2;
    // Handling stops right after the reply, so the two characters of "7\r" stay unread at the
    // port, and OK is not reported as a record.
    Arrive(2, "OK\r7\r");
    EXPECT_EQ(S(state.m_PrivateReply), "OK");
    EXPECT_TRUE(host.outcomes.empty());
    EXPECT_FALSE(state.m_Busy);
    EXPECT_EQ(host.waiting.size(), 2u);
}

TEST_F(GageRecords, ARecordOfAnotherPortDuringADownloadIsNoReplyAndIsHandledAsEver)
{
    host.guests = {AnyRecord(3)};
    state.m_PrivateMode = true;
    state.m_PrivatePort = 2;
    Arrive(3, "7\r");
    EXPECT_TRUE(state.m_PrivateReply.empty());
    EXPECT_EQ(host.Records(), std::vector<std::string>{"7"});
}

TEST_F(GageRecords, SuspendedInputIsDroppedAfterTheUserResumes)
{
    host.guests = {AnyRecord(2)};
    host.suspended = true;
    // Resume empties the queue, so 1.5 is lost; it also lifts the suspension, so 2.5 is handled.
    Arrive(2, "1.5\r");
    EXPECT_EQ(host.resumed, 1);
    EXPECT_TRUE(host.outcomes.empty());
    Arrive(2, "2.5\r");
    EXPECT_EQ(host.Records(), std::vector<std::string>{"2.5"});
}

TEST_F(GageRecords, EchoShowsTheBufferUpToItsFirstLineEnd)
{
    host.guests = {AnyRecord(2, "echo=1")};
    Arrive(2, "AB\r");
    EXPECT_EQ(host.echoes, (std::vector<std::string>{" Comm Buffer: A    ", " Comm Buffer: AB    ",
                                                     " Comm Buffer: AB[CR]    "}));
    // The buffer now starts with the line end, so nothing stands before it to show.
    Arrive(2, "\n");
    EXPECT_EQ(host.echoes.back(), " Comm Buffer: ");
}

} // namespace
