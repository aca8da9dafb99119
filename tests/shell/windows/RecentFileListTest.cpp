// The recent-file list: 15 names, newest first, kept in the program's ini
// file in the user's configuration folder from one run to the next.
#include "shell/RecentFileList.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

QString IniFile() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorin/Quorin.ini"; }

void Empty(RecentFileList& list)
{
    for (const QString& name : QStringList(list.Names()))
        list.Remove(name);
}

} // namespace

TEST(RecentFileList, KeepsTheNewestFifteenNamesForTheNextRun)
{
    {
        RecentFileList list;
        Empty(list);
        for (int i = 1; i <= 16; ++i)
            list.Add(QStringLiteral("/data/PN%1,WIDTH ---- PRESS").arg(i));
        // The same name in other letters moves to the top without a second entry.
        list.Add("/DATA/PN5,width ---- press");
    }
    ASSERT_TRUE(QFile::exists(IniFile()));
    EXPECT_EQ(QSettings(IniFile(), QSettings::IniFormat).value("Recent File List/File1").toString(),
              "/DATA/PN5,width ---- press");

    RecentFileList nextRun;
    QStringList expected{"/DATA/PN5,width ---- press"};
    for (int i = 16; i >= 2; --i)
        if (i != 5)
            expected << QStringLiteral("/data/PN%1,WIDTH ---- PRESS").arg(i);
    EXPECT_EQ(nextRun.Names(), expected);
    EXPECT_EQ(nextRun.Names().size(), RecentFileList::kSize);
    Empty(nextRun);
}

TEST(RecentFileList, ARenamedNameKeepsItsPlace)
{
    RecentFileList list;
    Empty(list);
    for (const char* name : {"/data/PN1,BORE ---- LATHE", "/data/PN2,WIDTH ---- PRESS", "/data/PN1,Slot ---- Mill"})
        list.Add(name);
    list.Replace("/data/pn2,width ---- press", "/data/PN2,Gap ---- Press");
    EXPECT_EQ(list.Names(), (QStringList{"/data/PN1,Slot ---- Mill", "/data/PN2,Gap ---- Press", "/data/PN1,BORE ---- LATHE"}));
    // A rename onto a name already listed leaves one entry, in the renamed one's place.
    list.Replace("/data/PN1,Slot ---- Mill", "/data/PN1,Bore ---- Lathe");
    EXPECT_EQ(list.Names(), (QStringList{"/data/PN1,Bore ---- Lathe", "/data/PN2,Gap ---- Press"}));
    list.Replace("/data/PN9,X ---- Y", "/data/PN9,Z ---- Y");
    EXPECT_EQ(list.Names().size(), 2);
    EXPECT_EQ(RecentFileList().Names(), list.Names()) << "kept for the next run";
    Empty(list);
}
