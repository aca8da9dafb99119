#pragma once
// A database file built under a name of its own beside its final name: no
// list of Part files shows it and no report reads it (its name does not end
// in .MDB), and nothing stands under the final name until the file is whole.
#include <QString>

namespace platform {

class FileUnderConstruction {
public:
    // Reserves "<stem> XXXXXX.QDZ" in the folder of `finalPath`.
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

    // Removes the files `stem` left in `folder` under construction by a run
    // that was killed.
    static void RemoveLeftovers(const QString& folder, const QString& stem);

private:
    QString m_FinalPath;
    QString m_Path;
    bool m_Done = false;
};

} // namespace platform
