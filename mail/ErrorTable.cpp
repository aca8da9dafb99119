/*
 * Maps the library's result codes to English texts and hands them to the caller, for some errors
 * together with the server's own words. Two of the texts carry a file name: the code that fails to
 * open or create a file sets the name first, and a later lookup of the code finds it in place.
 * Those two texts are shared by all channels, so they name the file that was set last.
 */
#include "ErrorTable.h"

#include <cstring>

#include "Frame.h"
#include "TextRoutines.h"
#include "zmxmail.h"

namespace zmx {

namespace {

// The longer prefix has 19 characters, so a name cut to 50 ends at 69, inside the 80 bytes of a
// slot.
constexpr int kFileNameRoom = 50;

struct FileErrorText {
  char text[80];
};

// Not const, because SetFileName overwrites the part behind the prefix. The table rows point at
// these arrays, so a new name shows up without any change to the table.
FileErrorText g_openError = {"Cannot open file XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"};
FileErrorText g_createError = {"Cannot create file XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"};

struct ZmxErrorRow {
  int code;
  const char* text;
};

// Searched from the top by code, so the order of the rows does not matter but a code should appear
// once. The rows from -10004 down are the Winsock error numbers with their sign changed.
const ZmxErrorRow kZmxErrorTable[] = {
    {0, "Cannot comply"},
    {-1, "tarn has been closed."},
    {-4, "WINSOCK is currently blocking."},
    {-5, "Bad status flag passed to zmxStatus."},
    {-7, "Invalid socket."},
    {-8, "tarn timed out."},
    {-9, "No available sockaddr structures."},
    {-12, "No host name."},
    {-18, "Cannot create socket."},
    {-31, "Response buffer has overflowed."},
    {-32, "Bad character in email address."},
    {-34, "Cannot access WINSOCK"},
    {-35, g_openError.text},
    {-36, "Error attempting to connect."},
    {-37, "EMPTY email address."},
    {-38, "FromPtr is NULL."},
    {-39, "Missing '@' character in email address."},
    {-40, "Missing FROM email address."},
    {-41, "Missing '<' delimiter in email address."},
    {-43, "Missing '>' terminating email address."},
    {-44, "Not connected to server"},
    {-45, "Must have at least one recipient."},
    {-46, "Cannot find SMTP/POP3 server."},
    {-47, "Unexpected NULL pointer."},
    {-48, "ToPtr is NULL."},
    {-49, "SMTP returned error."},
    {-50, "SMTP/POP3 server not specified."},
    {-51, "tarn read error."},
    {-52, "tarn write error."},
    {-53, "Too many '@' symbols in email address."},
    {-54, "Found unexpected '>' character in email address."},
    {-55, "Cannot allocate memory."},
    {-56, "Illegal chars in server name."},
    {-57, "APOP timestamp missing."},
    {-58, "SMTP function ONLY."},
    {-59, "POP3 function ONLY."},
    {-61, "USER name not specified."},
    {-62, "PASSWORD not specified."},
    {-63, "POP3 returned error."},
    {-64, "No such message number."},
    {-65, "Missing filename."},
    {-66, "Missing email path."},
    {-67, g_createError.text},
    {-68, "Buffer is NULL."},
    {-69, "Buffer size < 128."},
    {-70, "Missing path for attachments."},
    {-71, "Must call zmxAttach first."},
    {-72, "Already attached."},
    {-73, "Channel out of range."},
    {-10004, "Interrupted system call."},
    {-10009, "Bad file number."},
    {-10013, "Access denied."},
    {-10014, "Bad address."},
    {-10022, "Invalid argument."},
    {-10024, "Too many open files."},
    {-10035, "Would block socket in non-blocking mode."},
    {-10036, "Blocking call already in progress."},
    {-10037, "Operation already completed."},
    {-10038, "Not a valid socket"},
    {-10039, "Destination address required."},
    {-10040, "Message too big for buffer."},
    {-10041, "Protocol mismatch."},
    {-10042, "Protocol option invalid."},
    {-10043, "Protocol not supported."},
    {-10044, "tarn type not supported."},
    {-10045, "tarn operation not supported."},
    {-10047, "tarn address family not supported."},
    {-10048, "tarn address already in use."},
    {-10049, "tarn address not available."},
    {-10050, "Network error."},
    {-10051, "Cannot reach network."},
    {-10052, "Connection dropped."},
    {-10053, "Connection timed-out or aborted."},
    {-10054, "Connection reset by remote host."},
    {-10055, "Out of buffer space."},
    {-10056, "tarn already connected."},
    {-10057, "tarn not connected."},
    {-10058, "tarn functionality shut down."},
    {-10060, "Timed-out attempting to connect."},
    {-10061, "Connection refused by remote host."},
    {-10064, "Host is down"},
    {-10065, "No route to host"},
    {-10091, "Network not yet ready."},
    {-10092, "WINSOCK doesn't support requested version."},
    {-10093, "tarns not initialized. Call WSAStartup."},
    {-11001, "Host does not exist."},
    {-11002, "Host not found. Try again."},
    {-11003, "Non-recoverable error has occurred."},
    {-11004, "No data is available."},
};
// Stops the build when a row is added or lost by accident; change the number together with the
// table.
static_assert(sizeof kZmxErrorTable / sizeof kZmxErrorTable[0] == 89);

// Drops one leading marker, so with '@' the name "@list.txt" is shown as "list.txt". A null name
// leaves the prefix alone.
void SetFileName(FileErrorText* slot, const char* prefix, const char* name, char marker) {
  if (name && *name == marker) ++name;
  // The prefix is only measured here, not copied. It must therefore match the start of the slot's
  // initial text exactly, or the name lands in the wrong place.
  int at = TextLength(prefix);
  CopyText(slot->text + at, name ? name : "", kFileNameRoom);
}

}  // namespace

// Returns null for a code without a row. The texts of -35 and -67 are the shared slots, so what
// the pointer shows changes with the next name set.
const char* ErrorTextOf(int code) {
  for (const auto& row : kZmxErrorTable)
    if (row.code == code) return row.text;
  return nullptr;
}

void SetOpenErrorName(const char* name) {
  SetFileName(&g_openError, "Cannot open file ", name, Params().FileMarker);
}

void SetCreateErrorName(const char* name) {
  SetFileName(&g_createError, "Cannot create file ", name, Params().FileMarker);
}

}  // namespace zmx

using namespace zmx;

// The channel is checked before anything else, so even a code with a fixed text needs a valid
// channel. The buffer is tested next, because an unknown code still writes an empty string into
// it.
extern "C" int zmxErrorText(int chan, int code, char* buf, int bufLen) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  if (!buf || bufLen < 1) return 0;
  const char* text = ErrorTextOf(code);
  if (!text) {
    buf[0] = '\0';
    return 0;
  }
  int n = CopyText(buf, text, bufLen - 1);
  // These three errors get the channel's reply text appended. zmxDriver empties ReplyBuf at the
  // start of each step, so the text has to be fetched before the channel is driven again.
  if (code == ZMX_E_SMTP_ERROR || code == ZMX_E_POP3_ERROR || code == ZMX_E_CONNECT) {
    // Past this test at least one character is free before the NUL, so the blank fits and the
    // limit below cannot go negative.
    if (n >= bufLen - 1) return 0;  // the library text alone fills the buffer
    buf[n++] = ' ';
    // For -49 and a bufLen of 64, the 20 characters of the library text and the blank leave 63 -
    // 21 = 42 for the reply.
    n += CopyText(buf + n, ch->ReplyBuf, bufLen - 1 - n);
  }
  return n;
}
