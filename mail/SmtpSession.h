// The SMTP side of the engine: connect, greeting, authentication, envelope,
// VRFY, raw commands and QUIT.
#pragma once

#include "Channel.h"

namespace zmx {

// No '<', '>' or '@', and every character 32-126 or 192-255.
bool CheckServerName(const char* text);
// -37 empty, -41 (traced) no '<', -43 no '>' after it, -32 a CR or LF; else 0.
// In list mode only the first entry (up to the address separator) is looked at.
int CheckAddressBrackets(ZmxChannel* ch, const char* text, bool listMode);
// The two version lines a connection starts its log with.
void LogVersionBanner(ZmxChannel* ch);
// A CR or LF, which must never reach the server inside a command.
bool HasLineBreak(const char* text);

}  // namespace zmx
