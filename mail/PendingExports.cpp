// Exports whose sessions are not part of the library yet answer "not attached".
#include "zmxmail.h"

extern "C" {

int zmxAbort(int) { return ZMX_E_NOT_ATTACHED; }
int zmxClose(int) { return ZMX_E_NOT_ATTACHED; }
int zmxCommand(int, const char*) { return ZMX_E_NOT_ATTACHED; }
int zmxDeleteEmail(int, int) { return ZMX_E_NOT_ATTACHED; }
int zmxDriver(int) { return ZMX_E_NOT_ATTACHED; }
int zmxGetEmailCount(int) { return ZMX_E_NOT_ATTACHED; }
int zmxGetEmailFile(int, int, const char*, const char*, const char*) { return ZMX_E_NOT_ATTACHED; }
int zmxGetEmailLines(int, int, int, char*, int) { return ZMX_E_NOT_ATTACHED; }
int zmxGetEmailSize(int, int) { return ZMX_E_NOT_ATTACHED; }
int zmxGetEmailUID(int, int, char*, int) { return ZMX_E_NOT_ATTACHED; }
int zmxPop3Connect(int, const char*, const char*, const char*) { return ZMX_E_NOT_ATTACHED; }
int zmxSendEmail(int, const char*, const char*, const char*, const char*, const char*, const char*) {
  return ZMX_E_NOT_ATTACHED;
}
int zmxSendHTML(int, const char*, const char*, const char*, const char*, const char*, const char*,
                const char*, const char*) {
  return ZMX_E_NOT_ATTACHED;
}
int zmxSmtpConnect(int, const char*, const char*, const char*) { return ZMX_E_NOT_ATTACHED; }
int zmxVerifyFormat(const char*) { return ZMX_E_NOT_ATTACHED; }
int zmxVerifyUser(int, const char*) { return ZMX_E_NOT_ATTACHED; }

}  // extern "C"
