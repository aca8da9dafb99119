/*
 * Checks the rules of start-up that need no running program: plain values go in and the results
 * are compared, with no main window made. The command line is split into its switches, a date
 * format or locale is reduced to one of three date orders, and the lines of a stored window
 * position become a rectangle. That rectangle is judged in two stages: reading refuses implausible
 * numbers, and placing then fits a rectangle to the screens present.
 */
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
    // Spaces and a comma inside the path do not end the value; the semicolons part its three
    // fields.
    EXPECT_EQ(ParseCommandLine("/FILE=/srv/Line 3, east/Sample;Surface Defects;Final Inspection;").documentName,
              "/srv/Line 3, east/Sample,Surface Defects ---- Final Inspection");
    EXPECT_TRUE(c.debugInit);
    EXPECT_FALSE(c.debugAll);

    // With the third field missing, the switch still counts as given but not as valid, so the two
    // flags tell a bad /FILE= from none at all.
    CommandLine twoFields = ParseCommandLine("/FILE=C:\\DATA\\PN101;DIAMETER;");
    EXPECT_TRUE(twoFields.hasFile);
    EXPECT_FALSE(twoFields.fileValid);

    // Repeated /DEBUG= switches add up, and debugInit is set here though INIT is never named.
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
    // Style 0 is month first, 1 day first and 2 year first. The output has slashes and a
    // four-digit year whatever the locale uses, so dd.MM.yy gives %d/%m/%Y. An empty format falls
    // back to 0.
    const QList<std::tuple<QString, int, QString>> cases = {
        {"M/d/yy", 0, "%m/%d/%Y"}, {"dd.MM.yy", 1, "%d/%m/%Y"}, {"dd/MM/yyyy", 1, "%d/%m/%Y"},
        {"yyyy-MM-dd", 2, "%Y/%m/%d"}, {"", 0, "%m/%d/%Y"}};
    for (const auto& [format, style, strf] : cases) {
        EXPECT_EQ(DateStyleOf(format), style) << format.toStdString();
        EXPECT_EQ(DateFormatOf(style), strf);
    }
}

// Without a locale of the user's the date is month first; a locale's own
// order stands.
TEST(DateOrder, NoLocaleIsMonthFirst)
{
    const QList<std::pair<QLocale, int>> cases = {{QLocale::c(), 0},
                                                  {QLocale("C"), 0},
                                                  {QLocale("POSIX"), 0},
                                                  {QLocale("C.UTF-8"), 0},
                                                  {QLocale(QLocale::German, QLocale::Germany), 1},
                                                  {QLocale(QLocale::English, QLocale::UnitedStates), 0},
                                                  {QLocale(QLocale::Japanese, QLocale::Japan), 2}};
    for (const auto& [locale, style] : cases)
        EXPECT_EQ(DateStyleOf(locale), style) << locale.name().toStdString();
}

TEST(InitialPosition, OnlyAPlausibleRectangleIsTaken)
{
    QRect r;
    EXPECT_TRUE(ReadInitialPosition({"100", "50", "800", "600"}, &r));
    EXPECT_EQ(r, QRect(100, 50, 800, 600));
    // Exactly four lines are needed, none negative. A width of 29 is just too small and 1048577
    // just too far.
    const QList<QStringList> ignored = {
        {"100", "50", "29", "600"}, {"-1", "50", "800", "600"}, {"100", "50", "800", "600", "7"},
        {"100", "50", "800"}, {},
        // Beyond any screen's coordinates (and the sum that would overflow).
        {"100", "100", "2147483647", "500"}, {"2147483647", "100", "800", "500"},
        {"100", "100", "800", "2147483647"}, {"100", "1048577", "800", "600"}};
    for (const QStringList& lines : ignored)
        EXPECT_FALSE(ReadInitialPosition(lines, &r)) << lines.join(",").toStdString();
    // The limits themselves are accepted: 1048576 for position and width, and 30 for height. Left
    // plus width is then 2097152, well inside an int.
    EXPECT_TRUE(ReadInitialPosition({"1048576", "0", "1048576", "30"}, &r));
    EXPECT_EQ(r, QRect(1048576, 0, 1048576, 30));
}

TEST(InitialPosition, AWindowNoScreenShowsComesOntoTheFirstScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    // Starts at x = 1280, the first column after the left screen's last, 1279.
    const QRect right(1280, 0, 1920, 1080);
    const struct {
        const char* name;
        QRect target;
        QList<QRect> screens;
        // An unseen window is moved just far enough to fit: left 1280 - 800 = 480, top 1024 - 600
        // = 424. An axis that already fits stays, so the window below the screen keeps x = 100. A
        // visible piece of 80 x 24 at (1200, 1000) is enough to leave a window alone.
        QRect placed;
    } cases[] = {
        {"on the screen", {100, 100, 800, 600}, {screen}, {100, 100, 800, 600}},
        {"title strip partly shown", {1200, 1000, 800, 600}, {screen}, {1200, 1000, 800, 600}},
        {"off every screen", {5000, 5000, 800, 600}, {screen}, {480, 424, 800, 600}},
        {"below the screen", {100, 1100, 800, 600}, {screen}, {100, 424, 800, 600}},
        {"larger than the screen", {5000, 5000, 2000, 1500}, {screen}, {0, 0, 1280, 1024}},
        {"on the second screen", {2000, 100, 800, 600}, {screen, right}, {2000, 100, 800, 600}},
        {"off both, onto the first", {5000, 5000, 800, 600}, {screen, right}, {480, 424, 800, 600}},
        {"no screen known", {5000, 5000, 800, 600}, {}, {5000, 5000, 800, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnScreen(c.target, c.screens), c.placed) << c.name;
}
