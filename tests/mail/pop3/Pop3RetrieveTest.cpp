/*
 * Checks what zmxGetEmailFile leaves on disk when a message is saved as the server sent it, and
 * what it reports when saving fails. Each test scripts a server, logs in on channel 0, sets the
 * MIME state to 1 and retrieves into a folder that SetUp creates and TearDown removes. The result
 * code, the bytes of the file and the commands the server received are then compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Pop3TestSupport.h"

using namespace mailtest;

namespace {

const std::string kAnswer =
    "+OK 97 octets\r\n"
    "From: line <l@plant.example>\r\n"
    "Subject: Shift report\r\n"
    "\r\n"
    "..stuffed\r\n"
    "last line\r\n"
    ".\r\n";

class Pop3RetrieveTest : public Pop3Test {
 protected:
  void SetUp() override {
    Pop3Test::SetUp();
    folder_ = TestFolder() + "retrieve";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    Pop3Test::TearDown();
  }
  std::string folder_;
};

TEST_F(Pop3RetrieveTest, RawSavingWritesTheAnswerByteForByte) {
  ScriptServer server;
  // The cuts at 20 and 60 fall inside the From and the Subject line, so both lines have to be
  // joined from two reads.
  Greet(server).Expect().SendPieces({kAnswer.substr(0, 20), kAnswer.substr(20, 40), kAnswer.substr(60)}, 30);
  ASSERT_EQ(Connect(server), 0);
  StartLog("pop3_retrieve_log.txt");
  zmxIntegerParam(0, ZMX_IP_MIME_STATE, 1);
  EXPECT_EQ(zmxGetEmailFile(0, 2, "m.eml", (folder_ + "/").c_str(), folder_.c_str()), 0);
  EXPECT_EQ(ReadFile(folder_ + "/m.eml"), kAnswer);
  EXPECT_EQ(AfterLogin(server.Received()), "RETR 2\r\n");
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_MSG_BYTES_IN), int(kAnswer.size()));
  EXPECT_EQ(zmxStatistics(0, ZMX_ST_MSG_BYTES_OUT), int(kAnswer.size()));
  std::string log = NormalizedLog(ReadFile(log_));
  EXPECT_NE(log.find("Email: Saving to '" + folder_ + "/m.eml'\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[CLOSE]\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" opened\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" closed\r\n"), std::string::npos) << log;
}

TEST_F(Pop3RetrieveTest, AFolderWithoutSlashGetsOneAndAnExistingFileIsEmptied) {
  ScriptServer server;
  Greet(server).Reply(kAnswer);
  ASSERT_EQ(Connect(server), 0);
  {
    // 500 old bytes outlast the 95 new ones, so without truncation the tail of the old file would
    // show in the comparison.
    std::ofstream old(folder_ + "/m.eml");
    old << std::string(500, 'o');
  }
  zmxIntegerParam(0, ZMX_IP_MIME_STATE, 1);
  EXPECT_EQ(zmxGetEmailFile(0, 1, "m.eml", folder_.c_str(), folder_.c_str()), 0);
  EXPECT_EQ(ReadFile(folder_ + "/m.eml"), kAnswer);
}

TEST_F(Pop3RetrieveTest, AFileThatCannotBeCreatedIsNamedAndNothingIsSent) {
  ScriptServer server;
  Greet(server);
  ASSERT_EQ(Connect(server), 0);
  zmxIntegerParam(0, ZMX_IP_MIME_STATE, 1);
  EXPECT_EQ(zmxGetEmailFile(0, 1, "zmx-no-such-folder/m.eml", "", folder_.c_str()), ZMX_E_CANNOT_CREATE_FILE);
  EXPECT_EQ(ErrorText(ZMX_E_CANNOT_CREATE_FILE), "Cannot create file zmx-no-such-folder/m.eml");
  std::string longName(120, 'n');
  EXPECT_EQ(zmxGetEmailFile(0, 1, longName.c_str(), folder_.c_str(), folder_.c_str()), ZMX_E_CANNOT_CREATE_FILE);
  // No file may appear under a shortened name either. With a folder of 40 characters the name
  // tried here is 128 - 40 - 1 = 87 long, which makes a path of 128.
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/" + longName.substr(0, 128 - folder_.size() - 1)));
  zmxAbort(0);
  EXPECT_EQ(AfterLogin(server.Finish()), "");
}

TEST_F(Pop3RetrieveTest, AnAnswerCutShortOrRefusedIsAnError) {
  struct Case {
    const char* name;
    std::string sent;
    bool close;
    int result;
    std::string saved;
  } cases[] = {
      // A line cut by the hang-up or by silence is lost; the whole lines
      // before it stay.
      {"server hung up", kAnswer.substr(0, 50), true, ZMX_E_CLOSED, kAnswer.substr(0, 45)},
      {"server went silent", kAnswer.substr(0, 50), false, ZMX_E_TIMED_OUT, kAnswer.substr(0, 45)},
      {"no such message", "-ERR no such message\r\n", false, ZMX_E_POP3_ERROR, "-ERR no such message\r\n"},
  };
  // The silent server is given up after 300 ms instead of the usual wait.
  zmx::Params().ReplyWait = 300;
  for (const auto& c : cases) {
    ScriptServer server;
    Greet(server).Reply(c.sent);
    if (c.close) server.Close();
    ASSERT_EQ(Connect(server), 0) << c.name;
    zmxIntegerParam(0, ZMX_IP_MIME_STATE, 1);
    EXPECT_EQ(zmxGetEmailFile(0, 3, "cut.eml", folder_.c_str(), folder_.c_str()), c.result) << c.name;
    EXPECT_EQ(ReadFile(folder_ + "/cut.eml"), c.saved) << c.name;
    // The message file must be closed on each of these ways out, refusal included.
    EXPECT_EQ(ch_->MsgFileHandle, -1) << c.name;
    zmxAbort(0);
  }
}

TEST_F(Pop3RetrieveTest, ALinkAtTheMessageFileNameIsNotFollowed) {
  ScriptServer server;
  Greet(server);
  ASSERT_EQ(Connect(server), 0);
  std::string target = folder_ + "/target.txt";
  std::ofstream(target) << "keep";
  std::filesystem::create_symlink(target, folder_ + "/m.eml");
  // Raw and decoded saving must both refuse the link.
  for (int mimeState : {1, 0}) {
    zmxIntegerParam(0, ZMX_IP_MIME_STATE, mimeState);
    EXPECT_EQ(zmxGetEmailFile(0, 1, "m.eml", folder_.c_str(), folder_.c_str()), ZMX_E_CANNOT_CREATE_FILE);
    // The error text carries no more than the first 50 characters of the path.
    EXPECT_EQ(ErrorText(ZMX_E_CANNOT_CREATE_FILE), "Cannot create file " + (folder_ + "/m.eml").substr(0, 50));
    EXPECT_EQ(ReadFile(target), "keep");
  }
  zmxAbort(0);
  EXPECT_EQ(AfterLogin(server.Finish()), "");
}

}  // namespace
