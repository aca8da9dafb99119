// zmx_send: sends one HTML e-mail through libzmxmail with exactly the calls the
// program makes for its out-of-control e-mail, so the library can be tried end
// to end on its own.
//
//   zmx_send SERVER FROM TO CC SUBJECT HTMLFILE [PORT]
//
// The debug log goes to LogFile.txt in the working folder. PORT (default 25)
// is the one call the program does not make. Exit status 0 when the message
// was accepted; otherwise the library's error text is printed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "zmxmail.h"

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: zmx_send SERVER FROM TO CC SUBJECT HTMLFILE [PORT]\n");
    return 2;
  }
  std::ifstream file(argv[6], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "zmx_send: cannot read %s\n", argv[6]);
    return 2;
  }
  std::stringstream html;
  html << file.rdbuf();

  char errorText[80] = "";
  zmxAttach(1);
  zmxStringParam(0, ZMX_SP_LOG_FILE, "LogFile.txt");
  zmxIntegerParam(0, ZMX_IP_BODY_TYPE, ZMX_BODY_HTML);
  zmxIntegerParam(0, ZMX_IP_HTML_CHARSET, ZMX_CHARSET_US_ASCII);
  if (argc > 7) zmxIntegerParam(0, ZMX_IP_PORT_SMTP, std::atoi(argv[7]));
  int r = zmxSmtpConnect(0, argv[1], argv[2], "");
  if (r < 0) {
    zmxErrorText(0, r, errorText, sizeof errorText);
    zmxRelease();
    std::fprintf(stderr, "zmx_send: connect failed (%d): %s\n", r, errorText);
    return 1;
  }
  r = zmxSendHTML(0, argv[3], argv[4], "", argv[5], html.str().c_str(), "", "", "");
  zmxErrorText(0, r, errorText, sizeof errorText);  // the program asks whatever the result
  zmxClose(0);
  zmxRelease();
  if (r < 0) {
    std::fprintf(stderr, "zmx_send: send failed (%d): %s\n", r, errorText);
    return 1;
  }
  return 0;
}
