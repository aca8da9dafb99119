/*
 * Looks at the built library from outside, through the output of nm, readelf and objdump, to pin
 * down what programs linked with it rely on: its exported names and their version, its soname and
 * the libraries it needs. The tests need those tools on the path and the file named by
 * ZMX_LIBRARY_FILE.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// Each defined dynamic symbol with its version ("zmxAbort" -> "@@ZMXMAIL_1");
// the version's own definition symbol is not an export and is left out.
std::map<std::string, std::string> DefinedDynamicSymbols(const std::string& library) {
  std::string command = "nm -D --defined-only '" + library + "'";
  std::map<std::string, std::string> symbols;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty map does not hide the failure, since the caller compares the names with a full set.
  if (!pipe) return symbols;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, type, name;
    fields >> address >> type >> name;
    if (type == "A") continue;
    // nm prints a versioned name as "zmxAbort@@ZMXMAIL_1". The part from the first '@' on is the
    // version; without an '@' the whole name is kept and the version is empty.
    size_t at = name.find('@');
    symbols[name.substr(0, at)] = at == std::string::npos ? "" : name.substr(at);
  }
  EXPECT_EQ(pclose(pipe), 0);
  return symbols;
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
  // A set drops duplicates, so a name entered twice in place of another would show up here.
  ASSERT_EQ(expected.size(), 31u);
  std::set<std::string> names;
  for (const auto& [name, version] : DefinedDynamicSymbols(ZMX_LIBRARY_FILE)) {
    names.insert(name);
    // The double '@' marks the default version, the one a newly linked program binds to.
    EXPECT_EQ(version, "@@ZMXMAIL_1") << name;
  }
  EXPECT_EQ(names, expected);
}

TEST(MailExports, SonameCarriesTheMajorVersion) {
  std::string command = std::string("readelf -d '") + ZMX_LIBRARY_FILE + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string dynamic;
  char line[512];
  while (fgets(line, sizeof line, pipe)) dynamic += line;
  pclose(pipe);
  EXPECT_NE(dynamic.find("Library soname: [libzmxmail.so.1]"), std::string::npos) << dynamic;
}

TEST(MailExports, LibraryNeedsNoQt) {
  std::string command = std::string("objdump -p '") + ZMX_LIBRARY_FILE + "' | grep NEEDED";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string needed;
  char line[512];
  while (fgets(line, sizeof line, pipe)) needed += line;
  pclose(pipe);
  // This also proves that objdump and grep delivered something. With empty output the two checks
  // below would pass without having looked at anything.
  EXPECT_NE(needed.find("libc.so"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("Qt"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("sqlite"), std::string::npos) << needed;
}

}  // namespace
