#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::string command = "nm -D --defined-only '" + library + "'";
  std::set<std::string> names;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, type, name;
    fields >> address >> type >> name;
    if (name.empty()) name = type;  // absolute symbols may come without an address
    names.insert(name.substr(0, name.find('@')));
  }
  EXPECT_EQ(pclose(pipe), 0);
  return names;
}

TEST(MailExports, LibraryExportsExactlyTheThirtyOneNames) {
  const std::set<std::string> expected = {
      "zmxAbort",        "zmxAttach",       "zmxClose",          "zmxCommand",
      "zmxDebug",        "zmxDecodeBuffer", "zmxDecodeUTF8",     "zmxDecodeUU",
      "zmxDeleteEmail",  "zmxDriver",       "zmxEncodeBuffer",   "zmxEncodeUTF8",
      "zmxErrorText",    "zmxExtractLine",  "zmxExtractText",    "zmxGetEmailCount",
      "zmxGetEmailFile", "zmxGetEmailLines", "zmxGetEmailSize",  "zmxGetEmailUID",
      "zmxIntegerParam", "zmxPop3Connect",  "zmxQuoteBuffer",    "zmxRelease",
      "zmxSendEmail",    "zmxSendHTML",     "zmxSmtpConnect",    "zmxStatistics",
      "zmxStringParam",  "zmxVerifyFormat", "zmxVerifyUser"};
  ASSERT_EQ(expected.size(), 31u);
  EXPECT_EQ(DefinedDynamicSymbols(ZMX_LIBRARY_FILE), expected);
}

TEST(MailExports, LibraryNeedsNoQt) {
  std::string command = std::string("objdump -p '") + ZMX_LIBRARY_FILE + "' | grep NEEDED";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string needed;
  char line[512];
  while (fgets(line, sizeof line, pipe)) needed += line;
  pclose(pipe);
  EXPECT_NE(needed.find("libc.so"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("Qt"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("sqlite"), std::string::npos) << needed;
}

}  // namespace
