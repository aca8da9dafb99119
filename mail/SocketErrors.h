// The library reports socket failures as Windows Sockets error numbers, which
// its error texts are keyed on; POSIX errno and resolver errors map to them here.
#pragma once

namespace zmx {

// errno to its Windows Sockets number (ECONNREFUSED -> 10061, ...).
int WinsockCode(int err);
// getaddrinfo's EAI_ code to its Windows Sockets number (11001 to 11004).
int ResolverCode(int eai);

}  // namespace zmx
