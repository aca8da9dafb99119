// A POP3 channel against the scripted server: the server's script starts with
// the greeting and the USER/PASS login, the test adds the rest.
#pragma once

#include <string>

#include "MailTestSupport.h"
#include "ScriptServer.h"

namespace mailtest {

inline const std::string kLogin = "USER alarm\r\nPASS s3cret\r\n";

class Pop3Test : public MailChannelTest {
 protected:
  static ScriptServer& Greet(ScriptServer& server, const std::string& greeting = "+OK POP3 ready\r\n") {
    return server.Send(greeting).Reply("+OK\r\n").Reply("+OK logged in\r\n");
  }
  int Connect(ScriptServer& server, const char* password = "s3cret") {
    server.Start();
    zmxIntegerParam(0, ZMX_IP_PORT_POP3, server.Port());
    return zmxPop3Connect(0, "127.0.0.1", "alarm", password);
  }
  // What the client sent after the login.
  static std::string AfterLogin(const std::string& received) {
    return received.compare(0, kLogin.size(), kLogin) == 0 ? received.substr(kLogin.size())
                                                           : "no login in: " + received;
  }
  std::string ErrorText(int code) {
    char text[200];
    zmxErrorText(0, code, text, sizeof text);
    return text;
  }
};

}  // namespace mailtest
