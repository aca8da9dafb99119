// The message states after DATA are not part of the library yet.
#include "Driver.h"

zmx::StateFn zmx::MimeState(int) { return nullptr; }
