/*
 * Installs the library into a temporary folder and uses it from there as another project would.
 * The C example is taken out of the README, built once with pkg-config and once with a CMake
 * package, and each program sends a message to a local SMTP peer. Every test gets an installation
 * of its own, made in SetUp and removed in TearDown, and all that is built lies inside it. The
 * steps run as shell commands, so cmake, Ninja, pkg-config, a C compiler and readelf must be
 * present.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SmtpPeer.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The unnamed stream closes at the end of the statement, so the file is complete before the next
// command reads it.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs a command line under sh; its exit status and what it printed.
struct Outcome {
  // The raw value from pclose, in which an exit code of 1 reads as 256, so compare it with 0 only.
  // It stays -1 if the command could not be started.
  int status;
  std::string output;
};

// The redirection is added at the end of the line and so belongs to its last command. The status
// is also that of the last command: in "readelf ... | grep ..." both concern grep.
Outcome Shell(const std::string& command) {
  Outcome run{-1, ""};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) run.output += buf;
  run.status = pclose(pipe);
  return run;
}

// The C program of the README's section on using the library.
std::string ReadmeExample() {
  // The heading is searched first, so a C block in an earlier section of the README is not picked
  // up. The 5 skips the opening fence and its line end. A position that was not found is passed on
  // to the next search, and the check after the three searches turns each such case into an empty
  // string.
  std::string readme = ReadFile(fs::path(QUORIN_SOURCE_DIR) / "README.md");
  size_t section = readme.find("## Using libzmxmail");
  size_t begin = readme.find("```c\n", section);
  size_t end = readme.find("```\n", begin + 5);
  if (section == std::string::npos || begin == std::string::npos || end == std::string::npos) return "";
  return readme.substr(begin + 5, end - begin - 5);
}

class MailInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "zmx-install-XXXXXX";
    // mkdtemp replaces the X characters in the string itself, so prefix_ can be set only after the
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    prefix_ = pattern;
    // Only the component zmxmail is installed, so a file that is assigned to another component
    // will be missing in the tests. A failed ASSERT in SetUp skips the test body, but TearDown
    // still removes the folder.
    Outcome install = Shell("cmake --install '" + std::string(QUORIN_BINARY_DIR) +
                        "' --component zmxmail --prefix '" + prefix_.string() + "'");
    ASSERT_EQ(install.status, 0) << install.output;
    std::string example = ReadmeExample();
    ASSERT_FALSE(example.empty()) << "README has no C example under 'Using libzmxmail'";
    WriteFile(prefix_ / "sendone.c", example);
  }
  void TearDown() override { fs::remove_all(prefix_); }

  fs::path Lib() const { return prefix_ / "lib"; }

  // Sends one message with the built example and returns what the peer received.
  std::string SendWith(const fs::path& program, const std::string& subject) {
    // The peer lives until the function returns, so the message has to be fetched from it here.
    SmtpPeer peer("user", "password");
    EXPECT_GT(peer.Port(), 0) << "aiosmtpd did not start";
    // The library lies in a folder the loader does not search, so its path is set for this one
    // run. The arguments stand in single quotes, so a subject must not contain one.
    Outcome run = Shell("LD_LIBRARY_PATH='" + Lib().string() + "' '" + program.string() +
                    "' 127.0.0.1 " + std::to_string(peer.Port()) +
                    " 'Alarm <alarm@plant.example>' '<qa@plant.example>' '" + subject +
                    "' 'Line 4 stopped'");
    EXPECT_EQ(run.status, 0) << run.output;
    return peer.Message(1);
  }

  fs::path prefix_;
};

TEST_F(MailInstall, InstallsTheLibraryHeaderPkgConfigAndPackage) {
  for (const char* file : {"lib/libzmxmail.so.1.0.0", "lib/libzmxmail.so.1", "lib/libzmxmail.so",
                           "include/zmxmail.h", "lib/pkgconfig/zmxmail.pc",
                           "lib/cmake/zmxmail/zmxmailConfig.cmake",
                           "lib/cmake/zmxmail/zmxmailConfigVersion.cmake",
                           "lib/cmake/zmxmail/zmxmailTargets.cmake"})
    EXPECT_TRUE(fs::exists(prefix_ / file)) << file;
  // The link holds a bare file name and no path, so it stays valid when the folder is moved.
  EXPECT_EQ(fs::read_symlink(Lib() / "libzmxmail.so.1"), "libzmxmail.so.1.0.0");
  Outcome soname = Shell("readelf -d '" + (Lib() / "libzmxmail.so.1.0.0").string() + "' | grep SONAME");
  EXPECT_NE(soname.output.find("[libzmxmail.so.1]"), std::string::npos) << soname.output;
}

TEST_F(MailInstall, ReadmeExampleBuiltWithPkgConfigSendsAMessage) {
  // Exported, and not just set, so that pkg-config also sees it when it runs inside $(...) in the
  // compiler's command line.
  std::string env = "export PKG_CONFIG_PATH='" + (Lib() / "pkgconfig").string() + "'; ";
  // The file names its folders relative to itself, so the prefix can move.
  Outcome includedir = Shell(env + "pkg-config --variable=includedir zmxmail");
  Outcome libdir = Shell(env + "pkg-config --variable=libdir zmxmail");
  ASSERT_EQ(includedir.status, 0) << includedir.output;
  // pkg-config ends its output with a line end, which is cut off. The folders are compared as
  // places on disk, not as text, because the same folder can be written in several ways.
  EXPECT_TRUE(fs::equivalent(includedir.output.substr(0, includedir.output.size() - 1), prefix_ / "include"));
  EXPECT_TRUE(fs::equivalent(libdir.output.substr(0, libdir.output.size() - 1), Lib()));
  EXPECT_NE(Shell(env + "pkg-config --libs zmxmail").output.find("-lzmxmail"), std::string::npos);
  // The flags join the text as adjacent string literals, so ZMX_EXAMPLE_CFLAGS must be defined as
  // a quoted string.
  Outcome build = Shell("cd '" + prefix_.string() + "' && " + env + "cc " ZMX_EXAMPLE_CFLAGS
                    " sendone.c $(pkg-config --cflags --libs zmxmail) -o sendone");
  ASSERT_EQ(build.status, 0) << build.output;
  // The program binds the library by its soname and its exports by their version.
  Outcome needed = Shell("readelf -d '" + (prefix_ / "sendone").string() + "' | grep NEEDED");
  EXPECT_NE(needed.output.find("[libzmxmail.so.1]"), std::string::npos) << needed.output;
  Outcome versions = Shell("readelf -V '" + (prefix_ / "sendone").string() + "'");
  EXPECT_NE(versions.output.find("Name: ZMXMAIL_1"), std::string::npos) << versions.output;

  std::string message = SendWith(prefix_ / "sendone", "Bore out of control");
  EXPECT_NE(message.find("Subject: Bore out of control"), std::string::npos) << message;
  EXPECT_NE(message.find("Line 4 stopped"), std::string::npos) << message;
  EXPECT_NE(message.find("<qa@plant.example>"), std::string::npos) << message;
}

TEST_F(MailInstall, ReadmeExampleBuiltWithFindPackageSendsAMessage) {
  fs::path project = prefix_ / "project";
  fs::create_directory(project);
  fs::copy_file(prefix_ / "sendone.c", project / "sendone.c");
  // Asking for version 1 brings the installed version file into play, and the program names only
  // the imported target, which has to supply the header folder and the library.
  WriteFile(project / "CMakeLists.txt",
            "cmake_minimum_required(VERSION 3.20)\n"
            "project(sendone C)\n"
            "find_package(zmxmail 1 REQUIRED)\n"
            "add_executable(sendone sendone.c)\n"
            "target_link_libraries(sendone PRIVATE zmxmail::zmxmail)\n");
  // CMAKE_PREFIX_PATH is what leads find_package to the temporary installation.
  Outcome configure = Shell("cmake -S '" + project.string() + "' -B '" + (project / "build").string() +
                        "' -G Ninja -DCMAKE_PREFIX_PATH='" + prefix_.string() +
                        "' -DCMAKE_C_FLAGS='" ZMX_EXAMPLE_CFLAGS "'");
  ASSERT_EQ(configure.status, 0) << configure.output;
  Outcome build = Shell("cmake --build '" + (project / "build").string() + "'");
  ASSERT_EQ(build.status, 0) << build.output;

  std::string message = SendWith(project / "build" / "sendone", "Shaft in control again");
  EXPECT_NE(message.find("Subject: Shaft in control again"), std::string::npos) << message;
  EXPECT_NE(message.find("Line 4 stopped"), std::string::npos) << message;
}

}  // namespace
