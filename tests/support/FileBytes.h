#pragma once
// Files as bytes: what a test writes before a run and reads after it.
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

// The file's bytes, or "<missing>" when there is no file to read.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The lines in UTF-8, each ended by CR LF as the program writes them.
inline QByteArray CrLfLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace testing_support
