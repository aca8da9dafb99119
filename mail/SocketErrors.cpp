/*
 * Turns POSIX failures into the Windows Sockets numbers used for errors here. WinsockCode searches
 * a table from the top, and ResolverCode switches on the getaddrinfo result, going through
 * WinsockCode for system errors. The numbers come out positive, so callers negate them.
 */
#include "SocketErrors.h"

#include <cerrno>
#include <netdb.h>

namespace zmx {

namespace {

struct ErrnoRow {
  int err;
  int code;
};

const ErrnoRow kErrnoTable[] = {
    {EINTR, 10004},        {EBADF, 10009},           {EACCES, 10013},
    {EPERM, 10013},        {EFAULT, 10014},          {EINVAL, 10022},
    {EMFILE, 10024},       {ENFILE, 10024},          {EAGAIN, 10035},
    {EINPROGRESS, 10035},  {EALREADY, 10037},        {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},   {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},       {ENETUNREACH, 10051},
    {ENETRESET, 10052},    {ECONNABORTED, 10053},    {ECONNRESET, 10054},
    {EPIPE, 10058},        {ENOBUFS, 10055},         {EISCONN, 10056},
    {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061}, {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},
};

constexpr int kNetworkError = 10050;

}  // namespace

int WinsockCode(int err) {
  for (const auto& row : kErrnoTable)
    if (row.err == err) return row.code;
  // An errno outside the table is reported as 10050, the same number ENETDOWN gives.
  return kNetworkError;
}

int ResolverCode(int eai) {
  switch (eai) {
    case EAI_NONAME:
      return 11001;
    case EAI_AGAIN:
      return 11002;
#ifdef EAI_NODATA
    case EAI_NODATA:
      return 11004;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
      return 11004;
#endif
    case EAI_SYSTEM:
      // EAI_SYSTEM leaves the real cause in errno, so no other call may come between getaddrinfo
      // and this read.
      return WinsockCode(errno);
    default:
      return 11003;
  }
}

}  // namespace zmx
