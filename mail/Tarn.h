// The library's socket layer ("tarn"): 64 slots over POSIX TCP sockets, with a
// 256-byte receive ring per slot, bounded waits by poll, and a trace of all
// data sent and received into the channel's debug log.
//
// Results: 1000 done; a slot number or a byte count where one is given;
// -1 the connection is gone; -1002 to -1010 the layer's own failures; any
// other negative value a Windows Sockets error number, negated.
#pragma once

namespace zmx {

constexpr int kTarnDone = 1000;
constexpr int kTarnGone = -1;
constexpr int kTarnNoFreeSlot = -1002;
constexpr int kTarnBadSlot = -1003;
constexpr int kTarnBadKind = -1004;
constexpr int kTarnNoSocket = -1005;
constexpr int kTarnBadOption = -1006;
constexpr int kTarnNotOpen = -1007;
constexpr int kTarnHostTooLong = -1008;
constexpr int kTarnNotResolved = -1009;
constexpr int kTarnBadLength = -1010;
// A send that found no room within its wait (WSAETIMEDOUT).
constexpr int kTarnSendStalled = -10060;

constexpr int kTarnSlots = 64;
constexpr int kTarnOptTrace = 1001;
// How long a send waits for room before it fails with kTarnSendStalled.
constexpr int kTarnOptSendWait = 1002;
constexpr int kTarnOptVersion = 1100;
constexpr int kTarnOptBuild = 1101;
constexpr int kTarnOptOpen = 1102;

enum TarnKind { kTarnReadable = 1, kTarnWritable = 2, kTarnError = 3 };

// Waits poll the sockets directly, so the slots need no poll delay.
int TarnInit(int count);
int TarnTerm();
int TarnCreate();
int TarnSetHost(int slot, const char* host);
int TarnResolve(int slot);
int TarnConnect(int slot, const char* host, int port);
int TarnClose(int slot);
int TarnSelect(int slot, int kind);
// The pending error of the socket (a failed connect), negated; 0 none.
int TarnSocketError(int slot);
int TarnWaitWritable(int slot, int ms);
int TarnWaitReadable(int slot, int ms);
int TarnRead(int slot, char* buf, int len);
int TarnPeek(int slot, char* buf, int len);
// Looks at the next line without taking it: waits up to ms until the bytes
// received hold a LF or len of them (at most 255), or the peer closes.
// Returns the bytes of the line up to its LF (or those there), or kTarnGone
// when the peer closed before any.
int TarnPeekLine(int slot, char* buf, int len, int ms);
int TarnRecvLine(int slot, char* buf, int size);
int TarnRecvLines(int slot, char* buf, int size, int firstWait, int nextWait);
int TarnSend(int slot, const char* buf, int len);
int TarnSendText(int slot, const char* text);
int TarnSendLine(int slot, const char* text);
int TarnLocalAddress(int slot, char* buf, int len);
int TarnRemoteAddress(int slot, char* buf, int len);
// Option 1001 sets the trace file descriptor (-1 none), 1002 the send wait in ms.
int TarnSetOption(int slot, int option, int value);
int TarnGetOption(int slot, int option);
int TarnDrain(int slot);
int RingReset(int slot);

}  // namespace zmx
