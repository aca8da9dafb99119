#include "platform/os/FolderFiles.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Files by their bytes: a Latin-1 name is listed as its text, unless that
// text is another file's name; a name beginning with "." is listed too
// (a Part file may be named so); folders are not.
TEST(FolderFilesTest, EveryFileIsListedWhateverTheBytesOfItsName)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    for (const char* name : {"a.MDB", "lat\xe9n.MDB", "s\xe9mi.MDB", "s\u00e9mi.MDB", ".hidden.MDB"})
        std::ofstream(root / name) << "x";
    fs::create_directories(root / "folder.MDB");
    QStringList names = platform::FileNamesIn(dir.path());
    names.sort();
    EXPECT_EQ(names, (QStringList{".hidden.MDB", "a.MDB", "lat\u00e9n.MDB", "s\u00e9mi.MDB", "s\uFFFDmi.MDB"}));
    fs::remove_all(root); // Qt would leave the names it cannot read
}
