/*
 * Exercises the base the mail functions stand on: attaching and releasing channels, the guarded
 * memory blocks, error recording and the comparison of ticks. Channels, blocks and global settings
 * belong to the whole process, so the fixture resets the settings before each test and releases
 * the channels after it. A block's number is the channel times 11 plus an index, and index 0 holds
 * the channel record itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Frame.h"
#include "SysTime.h"
#include "zmxmail.h"

using namespace zmx;

namespace {

// Read in binary, so the CR LF pairs the log checks look for stay as written. A file that cannot
// be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Releasing does not reset the global settings, so SetUp has to do it. TearDown may run after a
// test that has already released, because a second release also answers 1.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { Params() = ZmxGlobalParams{}; }
  void TearDown() override { zmxRelease(); }
};

TEST_F(FrameTest, AttachAndReleaseLifecycle) {
  EXPECT_EQ(zmxRelease(), 1);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_VERSION), ZMX_E_NOT_ATTACHED);
  EXPECT_EQ(zmxAttach(129), ZMX_E_CHANNEL_RANGE);
  EXPECT_EQ(zmxAttach(-1), ZMX_E_CHANNEL_RANGE);
  // The low 16 bits of 65536 are all zero, so a number shortened to 16 bits would pass for 0,
  // which is accepted.
  EXPECT_EQ(zmxAttach(65536), ZMX_E_CHANNEL_RANGE);
  EXPECT_EQ(zmxAttach(1), 1);
  EXPECT_EQ(zmxAttach(1), ZMX_E_ALREADY_ATTACHED);
  EXPECT_EQ(ChannelCount(), 1);
  EXPECT_EQ(zmxRelease(), 1);
  // Attaching 0 channels answers 1 but attaches nothing: the next call still reports that nothing
  // is attached, and a new attach needs no release first.
  EXPECT_EQ(zmxAttach(0), 1);
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_VERSION), ZMX_E_NOT_ATTACHED);
  EXPECT_EQ(zmxAttach(3), 1);
  EXPECT_EQ(zmxStatistics(2, ZMX_ST_VERSION), 0x364);
  EXPECT_EQ(zmxStatistics(3, ZMX_ST_VERSION), ZMX_E_CHANNEL_RANGE);
  EXPECT_EQ(zmxStatistics(-1, ZMX_ST_VERSION), ZMX_E_CHANNEL_RANGE);
  EXPECT_EQ(zmxStatistics(65536, ZMX_ST_VERSION), ZMX_E_CHANNEL_RANGE);
  EXPECT_EQ(std::string(BoundaryBase()).substr(0, 6), "===ZMX");
}

TEST_F(FrameTest, ChannelRecordsArePresetAtAttach) {
  ASSERT_EQ(zmxAttach(2), 1);
  // Looks at the second channel, so that presets made for channel 0 alone would be noticed.
  ZmxChannel* ch = ChannelAt(1);
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->Channel, 1);
  EXPECT_EQ(ch->Slot, -1);
  EXPECT_EQ(ch->PrevState, -2);
  EXPECT_EQ(ch->ThisState, -1);
  EXPECT_EQ(ch->NextState, 0);
  EXPECT_EQ(ch->AutoDrive, 1);
  EXPECT_EQ(ch->SmtpPort, 25);
  EXPECT_EQ(ch->Pop3Port, 110);
  EXPECT_EQ(ch->TypeByExt, 1);
  EXPECT_EQ(ch->AuthMask, 255);
  EXPECT_EQ(ch->LogHandle, -1);
  EXPECT_EQ(ch->FileHandle, -1);
}

TEST_F(FrameTest, A128ChannelAttachFillsTheBlockTable) {
  ASSERT_EQ(zmxAttach(128), 1);
  for (int chan = 0; chan < 128; ++chan) {
    EXPECT_EQ(BlockInUse(chan * 11), 1) << chan;
    EXPECT_EQ(BlockSize(chan * 11), int(sizeof(ZmxChannel)));
    EXPECT_EQ(BlockCheck(chan * 11), 1);
  }
  // 128 channels of 11 blocks use the numbers 0 to 1407. The last is valid but free, and 1408 is
  // the first one out of range.
  EXPECT_EQ(BlockInUse(1407), 0);
  EXPECT_EQ(BlockInUse(1408), kBlockBadId);
  EXPECT_EQ(zmxStatistics(127, ZMX_ST_BUILD), 5);
}

TEST_F(FrameTest, BlockCodes) {
  ASSERT_EQ(zmxAttach(1), 1);
  EXPECT_EQ(BlockAlloc(1408, 10), kBlockBadId);
  // Block 0 already holds the record of channel 0.
  EXPECT_EQ(BlockAlloc(0, 10), kBlockInUse);
  EXPECT_EQ(BlockAlloc(5, 10), 5);
  // The data lies between two guard bytes, a 'U' just before it and a 'z' just after its last
  // byte, here at index 10 of a 10-byte block.
  EXPECT_EQ(BlockData(5)[-1], 'U');
  EXPECT_EQ(BlockData(5)[10], 'z');
  // Records live in blocks: the channel record, for one, must be aligned.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(BlockData(5)) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(ChannelAt(0)) % alignof(ZmxChannel), 0u);
  EXPECT_EQ(BlockFree(5), 1);
  EXPECT_EQ(BlockFree(5), kBlockFree);
  EXPECT_EQ(BlockCheck(5), kBlockFree);
  EXPECT_EQ(BlockData(5), nullptr);
  // An empty text gets no block and gives a null pointer, so callers have to allow for that.
  EXPECT_EQ(AllocAndCopy(0, 4, ""), nullptr);
  char* copy = AllocAndCopy(0, 4, "subject");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "subject");
  // Seven characters and two spare bytes. The next call replaces the text in the same block, where
  // BlockAlloc would answer that it is in use.
  EXPECT_EQ(BlockSize(4), 9);
  EXPECT_STREQ(AllocAndCopy(0, 4, "again"), "again");
}

TEST_F(FrameTest, ADamagedGuardByteIsReportedAndStopsTheFreeing) {
  ASSERT_EQ(zmxAttach(1), 1);
  // The process number in the name keeps tests that run at the same time from sharing a log.
  std::string log = ::testing::TempDir() + "frame_guard_log_" + std::to_string(::getpid()) + ".txt";
  ASSERT_GE(zmxStringParam(0, ZMX_SP_LOG_FILE, log.c_str()), 0);
  ASSERT_NE(AllocAndCopy(0, kBlockHeaders, "X-A: 1"), nullptr);
  ASSERT_NE(AllocAndCopy(0, kBlockLines, "lines"), nullptr);
  BlockData(kBlockHeaders)[BlockSize(kBlockHeaders)] = '#';  // the trailing 'z'

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(zmxDebug(ZMX_DBG_CHECK_MEMORY, 0, nullptr, 0), 0);
  std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(warning, "Info: Memory Corrupted (zmxDebug): ID=9 Err=-106\n");

  // The freeing goes through the indexes 1 to 10 and stops at the damaged block 9, so the lines
  // block stays in use as well.
  FreeMemory(0, 1, 10);
  EXPECT_EQ(BlockInUse(kBlockHeaders), 1);
  EXPECT_EQ(BlockInUse(kBlockLines), 1);
  zmxRelease();
  // Read only after the release, whose own line is among those expected.
  std::string text = ReadFile(log);
  EXPECT_NE(text.find("Info: Memory Corrupted (zmxDebug): ID=9 Err=-106\r\n"), std::string::npos);
  EXPECT_NE(text.find("FreeMemory Error: Chan=0, Index=9, Code=-106\r\n"), std::string::npos);
  EXPECT_NE(text.find("*** Releasing channel 0 ***\r\n"), std::string::npos);
  std::remove(log.c_str());
}

TEST_F(FrameTest, RecordErrorTracesAndStopsOnlyForNegativeCodes) {
  ASSERT_EQ(zmxAttach(1), 1);
  std::string log = ::testing::TempDir() + "frame_error_log_" + std::to_string(::getpid()) + ".txt";
  ASSERT_GE(zmxStringParam(0, ZMX_SP_LOG_FILE, log.c_str()), 0);
  ZmxChannel* ch = ChannelAt(0);
  ch->PrevState = 205;
  ch->ThisState = 206;
  ch->NextState = 207;
  // Code 0 is traced too, but the states stay as they are.
  EXPECT_EQ(RecordError(ch, 0, 0), 0);
  EXPECT_EQ(ch->NextState, 207);
  EXPECT_EQ(ch->ThisState, 206);
  // A negative code stops the channel: NextState becomes 0, ThisState moves to PrevState and -1
  // takes its place. The log still shows the states as they were before, 205, 206 and 207.
  EXPECT_EQ(RecordError(ch, -10054, ZMX_E_TIMED_OUT), ZMX_E_TIMED_OUT);
  EXPECT_EQ(ch->NextState, 0);
  EXPECT_EQ(ch->PrevState, 206);
  EXPECT_EQ(ch->ThisState, -1);
  EXPECT_EQ(ch->SockCode, -10054);
  std::string text = ReadFile(log);
  size_t first = text.find("ERROR(");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(text.find("): SockCode=0 ZmxCode=0 PrevState=205 ThisState=206 NextState=207\r\nERROR("),
            std::string::npos);
  EXPECT_NE(text.find("): SockCode=-10054 ZmxCode=-8 PrevState=205 ThisState=206 NextState=207\r\n"
                      "tarn timed out.Connection reset by remote host."),
            std::string::npos);
  zmxRelease();
  std::remove(log.c_str());
}

// Both settings are made through channel 0, but the reply wait is shared by all channels and
// outlives them, while the port belongs to the channel record and is back at 25 after the new
// attach.
TEST_F(FrameTest, GlobalSettingsSurviveRelease) {
  ASSERT_EQ(zmxAttach(1), 1);
  EXPECT_EQ(zmxIntegerParam(0, ZMX_IP_REPLY_WAIT, 1234), 1);
  EXPECT_EQ(zmxIntegerParam(0, ZMX_IP_PORT_SMTP, 2525), 1);
  zmxRelease();
  ASSERT_EQ(zmxAttach(2), 1);
  EXPECT_EQ(Params().ReplyWait, 1234);
  EXPECT_EQ(ChannelAt(0)->SmtpPort, 25);
}

// Later means a positive difference in 32-bit arithmetic. 5 - 0xFFFFFFF0 wraps to 21, so 5 is the
// later tick, and the reverse gives -21. 0x7FFFFFFF is the largest difference that still counts as
// later.
TEST(MailTicks, TickComparisonSurvivesTheCounterWrap) {
  struct Case {
    uint32_t a;
    uint32_t b;
    bool after;
  } cases[] = {
      {1001, 1000, true},
      {1000, 1000, false},
      {1000, 1001, false},
      {5, 0xFFFFFFF0u, true},  // 21 ms later, after the 32-bit counter wrapped
      {0xFFFFFFF0u, 5, false},
      {0x7FFFFFFFu, 0, true},
  };
  for (const auto& c : cases) EXPECT_EQ(TickAfter(c.a, c.b), c.after) << c.a << " / " << c.b;
}

}  // namespace
