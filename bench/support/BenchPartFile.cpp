/*
 * Builds the shared Part file on the first call and hands the same path to every later caller. The
 * file lives in a temporary folder that is removed when the program exits.
 */
#include "bench/support/BenchPartFile.h"

#include "tests/support/PartFiles.h"

#include <QStringList>
#include <QTemporaryDir>

namespace benchfiles {

const QString& BenchPartFile()
{
    // Must stay ahead of the path, whose initializer already writes into this folder.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QList<partfiles::Field> fields = {
            {"Shift", "text", "10,PIR"}, {"Operator", "text", "12,PIR"}, {"Lot", "text", "8,PIR"}};
        const QString file = dir.filePath("BENCH.MDB");
        partfiles::CreatePartFile(file, "B-1", fields);
        partfiles::Characteristic c{kKey};
        c.sgSize = 5;
        c.style = 4;  // this year: no most-recent limit
        partfiles::AddCharacteristic(file, c, fields);
        QStringList rows;
        for (int i = 0; i < 20000; ++i) {
            // Rows past 12,000 go through the months again 14 days later, so they miss the days
            // already used: row 12345 is 1/18/2004 at 04:05:00.
            const QString date = QString("%1/%2/2004").arg(1 + i / 1000 % 12).arg(1 + i / 12000 * 14 + i % 1000 / 100);
            const QString time = QString::asprintf("%02d:%02d:%02d", i % 100 / 10, i % 10, 0);
            QString row = "INSERT INTO [" + kKey + "] VALUES (#" + date + "#, #" + time + "#";
            for (int s = 0; s < 5; ++s)
                row += QString(", %1.%2").arg(10 + s).arg(i % 97);
            row += ", 'A', 'OP" + QString::number(i % 7) + "', 'L" + QString::number(i % 31) + "', 'N')";
            rows << row;
        }
        partfiles::RunSql(file, rows);
        return dir.filePath("BENCH");
    }();
    return path;
}

} // namespace benchfiles
