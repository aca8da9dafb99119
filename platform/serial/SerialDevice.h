#pragma once
// Serial port n of the stored settings is a device: /dev/ttyS<n-1>, unless
// the environment variable QUORIN_COM<n> names another (a USB adapter such as
// /dev/ttyUSB0, a pseudo-terminal in tests).
#include <QString>

namespace platform {

QString SerialDevicePath(int port);

// Whether port `port` could be opened now for reading and writing by this
// program alone: 0 when it could (nothing stays open), otherwise the reason
// as an errno value (ENOENT no such device, EBUSY held by a program,
// this one included, EACCES not permitted, EIO any other failure).
int ProbeSerialPort(int port);

} // namespace platform
