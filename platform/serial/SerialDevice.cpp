#include "platform/serial/SerialDevice.h"

#include <QFileInfo>
#include <QSerialPort>
#include <cerrno>

namespace platform {

QString SerialDevicePath(int port)
{
    const QString named = qEnvironmentVariable(qPrintable(QStringLiteral("QUORIN_COM%1").arg(port)));
    return named.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(port - 1) : named;
}

int ProbeSerialPort(int port)
{
    const QString path = SerialDevicePath(port);
    if (!QFileInfo::exists(path))
        return ENOENT;
    QSerialPort probe(path);
    if (probe.open(QIODevice::ReadWrite)) {
        probe.close();
        return 0;
    }
    switch (probe.error()) {
    case QSerialPort::DeviceNotFoundError: return ENOENT;
    // Qt reports a port locked by another holder as a permission error; the
    // file's own permissions are told apart by the check below.
    case QSerialPort::PermissionError:
        return QFileInfo(path).isWritable() ? EBUSY : EACCES;
    default: return EIO;
    }
}

} // namespace platform
