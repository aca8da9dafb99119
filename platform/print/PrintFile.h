#pragma once
// The file a print job writes: built under a hidden name beside the name the
// user gave and renamed to it only when every byte reached the disk, so that
// a job that runs out of room leaves no part of a document behind (and an
// older file of that name as it was). The first failure of the system is
// kept to tell the user why.
#include <QIODevice>
#include <QString>

namespace platform {

// Whether the file at `path` holds a database (a Part file, GLOBAL$$.QDZ):
// it begins with the database engine's header, or it is such a database's
// journal. A print never takes its name.
bool HoldsDatabase(const QString& path);

class PrintFile : public QIODevice {
public:
    explicit PrintFile(const QString& path);
    ~PrintFile() override;
    PrintFile(const PrintFile&) = delete;
    PrintFile& operator=(const PrintFile&) = delete;

    // Creates the file beside its name; false (Error() set) when it cannot.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Writes what is held, closes and takes the name; false, with the file
    // removed, when anything failed on the way.
    bool Commit();
    // The errno of the first failure, 0 while there is none.
    int Error() const { return m_Error; }
    // Whether the name is refused because its file holds a database.
    bool OverDatabase() const { return m_OverDatabase; }
    const QString& Path() const { return m_Path; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool Flush();
    void Discard();

    QString m_Path;
    QString m_BuildPath;
    int m_Fd = -1;
    int m_Error = 0;
    bool m_OverDatabase = false;
    QByteArray m_Held;
};

} // namespace platform
