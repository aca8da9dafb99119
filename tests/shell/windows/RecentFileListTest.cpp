// The recent-file list: 15 names, newest first, kept in the program's ini
// file in the user's configuration folder from one run to the next.
#include "shell/RecentFileList.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString IniFile() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorin/Quorin.ini"; }

void MakeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

void Empty(RecentFileList& list)
{
    for (const QString& name : QStringList(list.Names()))
        list.Remove(name);
}

} // namespace

TEST(RecentFileList, KeepsTheNewestFifteenNamesForTheNextRun)
{
    QTemporaryDir dir;
    const auto name = [&](const QString& file, const QString& key) { return dir.filePath(file) + "," + key; };
    for (int i = 1; i <= 16; ++i)
        MakeFile(dir.filePath(QStringLiteral("PN%1.MDB").arg(i)));
    {
        RecentFileList list;
        Empty(list);
        for (int i = 1; i <= 16; ++i)
            list.Add(name(QStringLiteral("PN%1").arg(i), "WIDTH ---- PRESS"));
        // The same file in other letters, of the same key, moves to the top
        // without a second entry.
        list.Add(name("pn5", "width ---- press"));
    }
    ASSERT_TRUE(QFile::exists(IniFile()));
    EXPECT_EQ(QSettings(IniFile(), QSettings::IniFormat).value("Recent File List/File1").toString(),
              name("pn5", "width ---- press"));

    RecentFileList nextRun;
    QStringList expected{name("pn5", "width ---- press")};
    for (int i = 16; i >= 2; --i)
        if (i != 5)
            expected << name(QStringLiteral("PN%1").arg(i), "WIDTH ---- PRESS");
    EXPECT_EQ(nextRun.Names(), expected);
    EXPECT_EQ(nextRun.Names().size(), RecentFileList::kSize);
    Empty(nextRun);
}

// Two files whose names differ only in letter case are two entries.
TEST(RecentFileList, CaseTwinsKeepAnEntryEach)
{
    QTemporaryDir dir;
    for (const char* file : {"Case.MDB", "CASE.MDB"})
        MakeFile(dir.filePath(file));
    RecentFileList list;
    Empty(list);
    list.Add(dir.filePath("Case") + ",Bore ---- Lathe");
    list.Add(dir.filePath("CASE") + ",Bore ---- Lathe");
    list.Add(dir.filePath("CASE.MDB") + ",BORE ---- LATHE");
    EXPECT_EQ(list.Names(),
              (QStringList{dir.filePath("CASE.MDB") + ",BORE ---- LATHE", dir.filePath("Case") + ",Bore ---- Lathe"}));
    Empty(list);
}

TEST(RecentFileList, ARenamedNameKeepsItsPlace)
{
    RecentFileList list;
    Empty(list);
    for (const char* name : {"/data/PN1,BORE ---- LATHE", "/data/PN2,WIDTH ---- PRESS", "/data/PN1,Slot ---- Mill"})
        list.Add(name);
    list.Replace("/data/PN2,width ---- press", "/data/PN2,Gap ---- Press");
    EXPECT_EQ(list.Names(), (QStringList{"/data/PN1,Slot ---- Mill", "/data/PN2,Gap ---- Press", "/data/PN1,BORE ---- LATHE"}));
    // A rename onto a name already listed leaves one entry, in the renamed one's place.
    list.Replace("/data/PN1,Slot ---- Mill", "/data/PN1,Bore ---- Lathe");
    EXPECT_EQ(list.Names(), (QStringList{"/data/PN1,Bore ---- Lathe", "/data/PN2,Gap ---- Press"}));
    list.Replace("/data/PN9,X ---- Y", "/data/PN9,Z ---- Y");
    EXPECT_EQ(list.Names().size(), 2);
    EXPECT_EQ(RecentFileList().Names(), list.Names()) << "kept for the next run";
    Empty(list);
}
