#include "shell/Startup.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace startup;

TEST(CommandLine, SwitchesInAnyCaseValuesAsTyped)
{
    CommandLine c = ParseCommandLine("/file=c:\\data\\pn101;diameter;stamping; /debug=init");
    EXPECT_TRUE(c.hasFile);
    EXPECT_TRUE(c.fileValid);
    EXPECT_EQ(c.documentName, "c:\\data\\pn101,diameter ---- stamping");
    EXPECT_EQ(ParseCommandLine("/FILE=/srv/Line 3, east/Sample;Surface Defects;Final Inspection;").documentName,
              "/srv/Line 3, east/Sample,Surface Defects ---- Final Inspection");
    EXPECT_TRUE(c.debugInit);
    EXPECT_FALSE(c.debugAll);

    CommandLine twoFields = ParseCommandLine("/FILE=C:\\DATA\\PN101;DIAMETER;");
    EXPECT_TRUE(twoFields.hasFile);
    EXPECT_FALSE(twoFields.fileValid);

    CommandLine all = ParseCommandLine("/Debug=All /DEBUG=DAOPATH");
    EXPECT_TRUE(all.debugAll);
    EXPECT_TRUE(all.debugInit);
    EXPECT_TRUE(all.debugDaoPath);

    const QList<QPair<QString, QString>> folders = {
        {"/FOLDER=/srv/spc /DEBUG=INIT", "/srv/spc"},  // up to the next switch
        {"/folder=ab", "ab"},
        {"/FOLDER=/data/Line 3/", "/data/Line 3/"},
    };
    for (const auto& [text, folder] : folders)
        EXPECT_EQ(ParseCommandLine(text).folder, folder) << text.toStdString();
}

TEST(DateOrder, TheLocaleFormatGivesTheStyle)
{
    const QList<std::tuple<QString, int, QString>> cases = {
        {"M/d/yy", 0, "%m/%d/%Y"}, {"dd.MM.yy", 1, "%d/%m/%Y"}, {"dd/MM/yyyy", 1, "%d/%m/%Y"},
        {"yyyy-MM-dd", 2, "%Y/%m/%d"}, {"", 0, "%m/%d/%Y"}};
    for (const auto& [format, style, strf] : cases) {
        EXPECT_EQ(DateStyleOf(format), style) << format.toStdString();
        EXPECT_EQ(DateFormatOf(style), strf);
    }
}

TEST(InitialPosition, OnlyAPlausibleRectangleIsTaken)
{
    QRect r;
    EXPECT_TRUE(ReadInitialPosition({"100", "50", "800", "600"}, &r));
    EXPECT_EQ(r, QRect(100, 50, 800, 600));
    const QList<QStringList> ignored = {
        {"100", "50", "29", "600"}, {"-1", "50", "800", "600"}, {"100", "50", "800", "600", "7"},
        {"100", "50", "800"}, {}};
    for (const QStringList& lines : ignored)
        EXPECT_FALSE(ReadInitialPosition(lines, &r)) << lines.join(",").toStdString();
}
