/*
 * Formats the present local time and its zone offset as a Date header without a line end.
 */
#include "DateHeader.h"

#include <cstdio>

namespace zmx {

int FormatDateHeader(const std::tm& local, long utcOffsetSeconds, char* buf, int size) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (!buf || size < 1) return 0;
  // The sign is split off first so that both digit pairs print as positive numbers: 19800 seconds
  // are 330 minutes and give +0530.
  long minutes = utcOffsetSeconds / 60;
  char sign = minutes < 0 ? '-' : '+';
  if (minutes < 0) minutes = -minutes;
  int n = std::snprintf(buf, size_t(size), "Date: %s, %d %s %d %02d:%02d:%02d %c%02ld%02ld",
                        kDays[local.tm_wday % 7], local.tm_mday, kMonths[local.tm_mon % 12],
                        local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, sign,
                        minutes / 60, minutes % 60);
  // snprintf returns the length the whole text would have had, so a cut line is reported as the
  // size - 1 characters that fit.
  return n < size ? n : size - 1;
}

int WriteDateHeader(char* buf, int size) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FormatDateHeader(local, local.tm_gmtoff, buf, size);
}

}  // namespace zmx
