// The Date header line of an outgoing message (RFC 5322 form).
#pragma once

#include <ctime>

namespace zmx {

// "Date: Mon, 5 Jan 2004 09:05:07 -0500" from a broken-down local time and
// its offset east of UTC in seconds. Returns the length written.
int FormatDateHeader(const std::tm& local, long utcOffsetSeconds, char* buf, int size);
// The same for the present time.
int WriteDateHeader(char* buf, int size);

}  // namespace zmx
