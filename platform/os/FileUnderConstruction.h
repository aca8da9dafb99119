#pragma once
// A database file built under a name of its own beside its final name: no
// list of Part files shows it and no report reads it (its name does not end
// in .MDB), and nothing stands under the final name until the file is whole.
// While it is built, a lock file beside it says so; what a killed build left
// is removed by the next build of the same kind in that folder.
#include "platform/os/LockFile.h"

#include <QString>

#include <memory>

namespace platform {

class FileUnderConstruction {
public:
    // Removes what killed builds of `stem` left in the folder of `finalPath`,
    // then reserves "<stem> XXXXXX.QDZ" there.
    FileUnderConstruction(const QString& finalPath, const QString& stem);
    // Removes what was built unless it took its final name.
    ~FileUnderConstruction();
    FileUnderConstruction(const FileUnderConstruction&) = delete;
    FileUnderConstruction& operator=(const FileUnderConstruction&) = delete;

    // Where the file is built (a name in a folder that cannot be written
    // when no name could be reserved: the first write there tells why).
    const QString& Path() const { return m_Path; }
    // The built file takes its final name, replacing a file of that name, in
    // one rename: whole or not at all.
    bool Finish();
    // Removes the built file and its journal.
    void Abandon();

private:
    QString m_FinalPath;
    QString m_Path;
    std::unique_ptr<LockFile> m_Lock;
    bool m_Done = false;
};

} // namespace platform
