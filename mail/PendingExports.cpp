// Exports whose sessions are not part of the library yet answer "not attached".
#include "Driver.h"
#include "zmxmail.h"

zmx::StateFn zmx::MimeState(int) { return nullptr; }

extern "C" {

int zmxSendEmail(int, const char*, const char*, const char*, const char*, const char*, const char*) {
  return ZMX_E_NOT_ATTACHED;
}
int zmxSendHTML(int, const char*, const char*, const char*, const char*, const char*, const char*,
                const char*, const char*) {
  return ZMX_E_NOT_ATTACHED;
}

}  // extern "C"
