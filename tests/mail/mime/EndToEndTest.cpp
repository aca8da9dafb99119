/*
 * Runs the send tool as a separate process against an aiosmtpd server and has a Python script
 * judge the message that arrives. The HTML file written first serves twice, as the tool's input
 * and as the checker's reference. The received bytes go from the peer into an .eml file and from
 * there to the checker. Both programs run in the test's own folder, so the log the tool leaves
 * there can be read before the folder is removed.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "MailTestSupport.h"
#include "SmtpPeer.h"

extern char** environ;

namespace {

// Runs a program in `dir`, its output into `out`; returns its exit status.
int RunProgram(std::vector<std::string> args, const std::string& dir, const std::string& out) {
  std::vector<char*> argv;
  // The pointers refer into the strings of args, so args must not change or go away before
  // posix_spawn has returned.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these actions out in order: stderr is copied from stdout only after stdout
  // points to the file, and a relative out would still be resolved in the parent's folder.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MailEndToEnd, TheAlarmMessageReachesARealServerIntact) {
  SmtpPeer peer("alarm", "secret");
  ASSERT_GT(peer.Port(), 0) << "aiosmtpd did not start";
  std::string dir = mailtest::TestFolder() + "zmx_e2e";
  std::filesystem::create_directories(dir);
  std::string html = dir + "/alarm.htm";
  {
    std::ofstream f(html, std::ios::binary);
    // The body holds what transport tends to damage: equals signs, a 150-character run, blanks at
    // line ends, and a lone dot, which would end the SMTP data if it were not doubled.
    f << "<html><body>\n<h1>Out of control: Part 4711, Diameter ---- Lathe 3</h1>\n"
      << "<p>Rule 1 = one point beyond the limits; X-bar = 12.5, UCL = 12.4</p>\n"
      << "<p>" << std::string(150, 'w') << "</p>\n"
      << ".\n"
      << "<p>trailing blanks   </p>   \n"
      << "</body></html>\n";
  }
  std::string toolOut = dir + "/tool.txt";
  int rc = RunProgram({ZMX_SEND_TOOL, "127.0.0.1", "Quality <alarm@plant.example>", "Anna <anna@plant.example>",
                "<cc@plant.example>", "SPC alarm", html, std::to_string(peer.Port())},
               dir, toolOut);
  EXPECT_EQ(rc, 0) << mailtest::ReadFile(toolOut);
  std::string message = peer.Message(1);
  ASSERT_FALSE(message.empty());
  std::string eml = dir + "/message.eml";
  {
    std::ofstream f(eml, std::ios::binary);
    f << message;
  }
  std::string checkOut = dir + "/check.txt";
  EXPECT_EQ(RunProgram({"/usr/bin/python3", ZMX_CHECK_MESSAGE, eml, html}, dir, checkOut), 0);
  EXPECT_EQ(mailtest::ReadFile(checkOut),
            "multipart/mixed\n"
            " multipart/related\n"
            "  multipart/alternative\n"
            "   text/plain\n"
            "   text/html\n"
            "Subject: SPC alarm\n"
            "html equal\n"
            "defects: 0\n");
  std::string log = mailtest::ReadFile(dir + "/LogFile.txt");
  EXPECT_NE(log.find("*** zmxSendHTML\r\n"), std::string::npos);
  EXPECT_NE(log.find("*** Releasing channel 0 ***\r\n"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
