// The Global Preferences pages' values without their windows: what each kind
// of field loads from the special options, and the text the fields rebuild.
#include "document/AppState.h"
#include "setup/prefs/GlobalPrefModel.h"

#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Parses into pages built on the spot, so no case can see a value left behind by the one before
// it.
GlobalPrefPages Loaded(const QString& options)
{
    GlobalPrefPages pages;
    LoadSpecialOptions(options, pages);
    return pages;
}

// Sends a text through the pages and back. A test that passes the same string as input and
// expected result checks the loader and the rebuilder against each other: a keyword that either
// side loses shows up as a difference.
QString Rebuilt(const QString& options) { return RebuildSpecialOptions(Loaded(options)); }

// One row of the load table: a special options text, the field to look at and the value it should
// hold. The accessor returns a QVariant so that number fields and text fields fit in the same
// table.
struct LoadCase {
    const char* options;
    std::function<QVariant(const GlobalPrefPages&)> field;
    QVariant expected;
};

// Turns a member path such as entry.m_EnterAsTab into an accessor for LoadCase. The path is pasted
// behind p., so a misspelt member fails to compile.
#define FIELD(path) [](const GlobalPrefPages& p) { return QVariant(p.path); }

// One table covers the kinds of field, grouped by how their value is found in the text. A text may
// stand in several rows, each time to check another field that it fills.
TEST(GlobalPrefModelTest, EachKindOfFieldLoads)
{
    // Keywords are matched inside the whole text, so a folder named "hotwindow" switches the flag
    // on. Where several members of a choice occur, the listed order decides and not the position:
    // "TRACEPLACES=3, TRACEPLACES=1" loads 3. An unknown ending such as TRACEPLACES=7 leaves the
    // default 2. In "FOLDER=X, SGENTER=TAB, " the comma is the second character of the value and
    // does not end it, so the folder takes the whole rest; in "C:\DATA, " the comma comes later
    // and ends it.
    const LoadCase cases[] = {
        // Flags: anywhere, any case.
        {"sgenter=tab", FIELD(entry.m_EnterAsTab), 1},
        {"", FIELD(entry.m_EnterAsTab), 0},
        {"FOLDER=/data/hotwindow/parts, ", FIELD(input.m_HotWindow), 1},
        {"OOSCOLOR=RED, PICKANDCHOOSE", FIELD(graphs.m_PickAndChoose), 1},
        // Choices: the default, then the last keyword found in the listed order.
        {"", FIELD(entry.m_TimeStamp), 0},
        {"AUTOTIME=OFF, STAMPWHENSAVED, ", FIELD(entry.m_TimeStamp), 2},
        {"STAMPWHENSAVED", FIELD(entry.m_TimeStamp), 1},
        {"", FIELD(entry.m_TimeFormat), 1},
        {"SgTime=AmPm", FIELD(entry.m_TimeFormat), 0},
        {"", FIELD(entry.m_TracePlaces), 2},
        {"TRACEPLACES=3, TRACEPLACES=1, ", FIELD(entry.m_TracePlaces), 3},
        {"TRACEPLACES=7", FIELD(entry.m_TracePlaces), 2},
        {"DATAENTRYFONT=NORMAL", FIELD(entry.m_DataEntryFont), 0},
        {"DATAENTRYFONT=XLARGE, DATAENTRYFONT=SMALL", FIELD(entry.m_DataEntryFont), 3},
        {"SGTEXTCOLORNEW=BLUE", FIELD(entry.m_NewSgColor), 0},
        {"SGTEXTCOLOREDIT=BLUE", FIELD(entry.m_EditSgColor), 2},
        {"LOCKTIMESTAMP=ALWAYS, LOCKTIMESTAMP=NEW", FIELD(entry.m_TimeStampLock), 2},
        {"MEDIAN=1, XBARS=1", FIELD(graphs.m_VariableChart), 2},
        {"MEDIAN=1", FIELD(graphs.m_VariableChart), 1},
        {"TREND=XR", FIELD(graphs.m_TrendCheck), 2},
        {"TREND=X", FIELD(graphs.m_TrendCheck), 0},
        {"ATTR=%", FIELD(graphs.m_NonConformities), 1},
        {"TITLEBAR=DEPTONLY", FIELD(graphs.m_TitleBar), 4},
        {"TITLEBAR=FILE", FIELD(graphs.m_TitleBar), 0},
        {"", FIELD(graphs.m_GraphFont), 1},
        {"FONT1=0.8", FIELD(graphs.m_GraphFont), 0},
        {"FONT1=1.3, ", FIELD(graphs.m_GraphFont), 3},
        {"FONT1=1.0", FIELD(graphs.m_GraphFont), 1},
        {"ACCESSVER=2000", FIELD(general.m_AccessVersion), 1},
        {"PROPDATE", FIELD(entry.m_DateSource), 1},
        // Path values keep their letters and end at a comma from their third
        // character on.
        {"FOLDER=C:\\DATA, LAYOUT=Shift1.la2, ", FIELD(general.m_DataFolder), "C:\\DATA"},
        {"FOLDER=C:\\DATA, LAYOUT=Shift1.la2, ", FIELD(general.m_StartLayout), "Shift1.la2"},
        {"FOLDER=/home/qa/Parts", FIELD(general.m_DataFolder), "/home/qa/Parts"},
        {"FOLDER=X, SGENTER=TAB, ", FIELD(general.m_DataFolder), "X, SGENTER=TAB, "},
        {"viewusing=/usr/bin/Viewer, ", FIELD(general.m_DrawingDriver), "/usr/bin/Viewer"},
        {"", FIELD(general.m_DataFolder), ""},
        // Text values run to the next comma, or to the end.
        {"SGSIZE=12, MEDIAN=1", FIELD(entry.m_DefaultSgSize), "12"},
        {"MEDIAN=1, SGSIZE=12", FIELD(entry.m_DefaultSgSize), "12"},
        {"SGSIZE=, MEDIAN=1", FIELD(entry.m_DefaultSgSize), ""},
        {"PARETO=12X, PARETO2=8, ", FIELD(graphs.m_ParetoSize), "12X"},
        {"PARETO=12X, PARETO2=8, ", FIELD(graphs.m_ParetoDirSize), "8"},
        {"sgflag=Lot Note, PRINTSTATS", FIELD(graphs.m_NotesFlagField), "Lot Note"},
        {"RAINBOWGREEN=.40, ", FIELD(graphs.m_RainbowGreen), ".40"},
        // Endings of a family.
        {"", FIELD(input.m_CommDelay), "0"},
        {"commdelay=ok", FIELD(input.m_CommDelay), "OK"},
        {"COMMDELAY=2", FIELD(input.m_CommDelay), "2"},
        {"CONVERTCOMM=3", FIELD(input.m_ConvertComm), "3"},
        {"CONVERTCOMM=9", FIELD(input.m_ConvertComm), ""},
        {"COMM#4", FIELD(input.m_CommOverride), "4"},
        {"COMM#7", FIELD(input.m_CommOverride), ""},
        // The log is on with either keyword.
        {"OOCLOG=mylog.txt", FIELD(general.m_OocLog), 1},
        {"OOCLOG=mylog.txt", FIELD(general.m_OocLogFile), "mylog.txt"},
        {"OOCLOG, ", FIELD(general.m_OocLog), 1},
        {"OOCLOG, ", FIELD(general.m_OocLogFile), ""},
        // The free text behind "//SS=", as typed, commas and all.
        {"MEDIAN=1, //SS=my Free, text", FIELD(input.m_ExtraOptions), "my Free, text"},
        {"MEDIAN=1, ", FIELD(input.m_ExtraOptions), ""},
    };
    // Loads afresh for each row and goes on after a mismatch, so one run reports every failing row
    // by its options text.
    for (const LoadCase& c : cases)
        EXPECT_EQ(c.field(Loaded(c.options)), c.expected) << c.options;
}

#undef FIELD

// Trace places is the one field written even at its default. Both lines must give the same text,
// so the defaults that the pages are constructed with and those the loader falls back on have to
// agree.
TEST(GlobalPrefModelTest, DefaultsRebuildToTracePlacesTwo)
{
    EXPECT_EQ(RebuildSpecialOptions(GlobalPrefPages()), "TRACEPLACES=2, ");
    EXPECT_EQ(Rebuilt(""), "TRACEPLACES=2, ");
}

// Every keyword the pages know, in page and table order: it loads and
// rebuilds as it stands.
TEST(GlobalPrefModelTest, EveryKeywordRebuildsInPageOrder)
{
    // Each choice stands here once, with a member that is written. The free text comes last
    // because it runs to the end of the string, commas included, and takes no closing ", ". A new
    // keyword belongs in this string at the place where its page writes it.
    const QString all =
        "QUERY=G, FOLDER=/srv/Parts, LAYOUT=/srv/Start.la2, VIEWUSING=/usr/bin/eog, OOCLOG=/srv/ooc.txt, "
        "ACCESSVER=2000, SGTIME=AMPM, AUTOTIME=OFF, SGENTER=TAB, PLUS=DITTO, AUTOSAVE=OFF, COPYTRACE, "
        "DELETEMANYSGS, PROPDATE, LOCKTIMESTAMP=ALWAYS, TRACEPLACES=4, SGSIZE=12, DATAENTRYFONT=XLARGE, "
        "SGTEXTCOLORNEW=RED, SGTEXTCOLOREDIT=GREEN, PAPERTALL=10000, PAPERWIDE=8000, PAPERLEFT=200, "
        "LINESPERPAGE=60, PARETO=12, PARETO2=8, RAINBOWGREEN=.40, BLANK=20, MOSTRECENT=50, SGFLAG=Notes, "
        "PRINTSTATS, OOSCOLOR=RED, NOMOVINGRANGE, EXTENDEDLINE=MEAN, MODIFIEDLINE=MEAN, PICKANDCHOOSE, "
        "CUSTOMBLANK, XBARS=1, TREND=XR, ATTR=PPM, TITLEBAR=DEPTONLY, FONT1=1.3, CONVERTCOMM=4, COMM#3, "
        "COMMDELAY=OK, HOTWINDOW, CONVERTDEBUG, LASERMIKEDEBUG, LM192, DP3, FOWLERCONT1, FOWLERCONT2, "
        "FOWLERCONT3, HOTCOM1, HOTCOM2, SHOWGAGEREC, //SS=free Text, the end";
    // Input and expectation are the same string, so a changed order, a lost keyword or a changed
    // letter in a path fails here.
    EXPECT_EQ(Rebuilt(all), all);
    // The middle members of the choices.
    const QString middle = "STAMPWHENSAVED, LOCKTIMESTAMP=NEW, TRACEPLACES=0, DATAENTRYFONT=SMALL, "
                           "SGTEXTCOLORNEW=BLACK, SGTEXTCOLOREDIT=BLACK, MEDIAN=1, TREND=R, ATTR=%, "
                           "TITLEBAR=PARTNO, FONT1=0.8, COMMDELAY=1, ";
    // Without free text the last keyword also keeps its ", ", which is why this string ends with
    // one.
    EXPECT_EQ(Rebuilt(middle), middle);
}

// A row whose input is not yet in the rebuilt form, beside the text that should come out.
struct RebuildCase {
    const char* options;
    const char* rebuilt;
};

// Shows what a load and rebuild changes in a text. In the first case "sgenter=tab" comes back in
// capitals, OOCLOG moves to the front because the first page is written first, and of the two
// TRACEPLACES the 3 is kept.
TEST(GlobalPrefModelTest, RebuiltTexts)
{
    // The flag search does not stop at "//SS=". In "//SS=SGENTER=TAB" it finds the keyword inside
    // the free text, so the rebuild writes it once for the page's box and once more with the free
    // text.
    const RebuildCase cases[] = {
        {"sgenter=tab, OOCLOG=mylog.txt, TRACEPLACES=1, TRACEPLACES=3",
         "OOCLOG=mylog.txt, SGENTER=TAB, TRACEPLACES=3, "},
        // A text value at the very end survives.
        {"SGSIZE=12", "TRACEPLACES=2, SGSIZE=12, "},
        // A keyword the pages know, typed into the free text, comes back twice.
        {"//SS=SGENTER=TAB", "SGENTER=TAB, TRACEPLACES=2, //SS=SGENTER=TAB"},
        // Keywords no page knows survive only in the free text.
        {"FASTEXIT, MEDIAN=1, //SS=QUICKTOUR", "TRACEPLACES=2, MEDIAN=1, //SS=QUICKTOUR"},
        // Default members are never written.
        {"DATAENTRYFONT=NORMAL, TITLEBAR=FILE, TREND=X, SGTEXTCOLORNEW=BLUE, FONT1=1.0", "TRACEPLACES=2, "},
        {"CONVERTCOMM=9, COMM#7, COMMDELAY=0", "TRACEPLACES=2, "},
    };
    for (const RebuildCase& c : cases)
        EXPECT_EQ(Rebuilt(c.options), c.rebuilt) << c.options;
}

// The first round may add defaults, here TRACEPLACES=2, but the second must change nothing.
// Otherwise the stored text would go on changing with each save.
TEST(GlobalPrefModelTest, FreeTextKeepsItsLettersThroughTwoRounds)
{
    const QString first = Rebuilt("MEDIAN=1, //SS=keep Me, please");
    EXPECT_EQ(first, "TRACEPLACES=2, MEDIAN=1, //SS=keep Me, please");
    EXPECT_EQ(Rebuilt(first), first);
}

// The box decides and the file name only adds to it: a ticked box without a name gives the bare
// keyword, and a name behind a cleared box is not written.
TEST(GlobalPrefModelTest, OocLogFollowsItsBox)
{
    struct Case {
        int on;
        const char* file;
        const char* rebuilt;
    };
    const Case cases[] = {
        {1, "mylog.txt", "OOCLOG=mylog.txt, TRACEPLACES=2, "},
        {1, "", "OOCLOG, TRACEPLACES=2, "},
        {0, "mylog.txt", "TRACEPLACES=2, "},
        {0, "", "TRACEPLACES=2, "},
    };
    // Starts from pages loaded with the log on, then sets both fields, so the cleared box has to
    // suppress a log that the text had switched on.
    for (const Case& c : cases) {
        GlobalPrefPages pages = Loaded("OOCLOG=mylog.txt");
        pages.general.m_OocLog = c.on;
        pages.general.m_OocLogFile = c.file;
        EXPECT_EQ(RebuildSpecialOptions(pages), c.rebuilt) << c.on << " " << c.file;
    }
}

// A choice that matches no item of its list, and values the pages refuse,
// write nothing.
TEST(GlobalPrefModelTest, ValuesWithoutAKeywordWriteNothing)
{
    // An index of -1 is what a list without a selection reports, and 4 is the empty last item of
    // the graph font list. The lower-case "ok" is not written either: the rebuild expects the
    // capitals that the input page stores. Trace places still holds its default, so its keyword is
    // all that remains.
    GlobalPrefPages pages;
    pages.entry.m_DataEntryFont = -1;
    pages.entry.m_NewSgColor = -1;
    pages.entry.m_EditSgColor = -1;
    pages.graphs.m_GraphFont = 4;
    pages.input.m_CommDelay = "ok";
    EXPECT_EQ(RebuildSpecialOptions(pages), "TRACEPLACES=2, ");
    // With trace places at 7, outside 0 to 4, even that keyword is left out and the whole text is
    // empty.
    pages.graphs.m_GraphFont = -1;
    pages.entry.m_TracePlaces = 7;
    EXPECT_EQ(RebuildSpecialOptions(pages), "");
}

// Some values live in application fields of their own, others only in the special options, and one
// call has to load both. The texts differ from each other so that two swapped fields would show.
TEST(GlobalPrefModelTest, ApplicationValuesLoad)
{
    AppState app;
    app.m_ReportTitle = "Plant 2";
    app.m_FullScreen = 1;
    app.m_BackgroundColor = 2;
    app.m_StdDevType = 1;
    app.m_ScreenFont = "Arial";
    app.m_PrinterFont = "Courier New";
    app.m_ShiftSubgroups = "7";
    app.m_TrendSubgroups = "(None)";
    // The pages hold the mode as a number: this word loads as 1, the second radio button.
    app.m_KenoviewMode = "MANAGER";
    app.m_NodeId = "Grinding Dept";
    app.m_LogLocation = "/srv/log";
    app.m_RefreshSeconds = "30";
    app.m_DriveTable = "G:=/srv";
    app.m_SmtpServer = "mail.example.com";
    app.m_MailFrom = "<qa@example.com>";
    app.m_MailTo = "<a@example.com>";
    app.m_MailCc = "<b@example.com>";
    // The chart choice has no application field in this test and comes from the text: XBARS=1
    // loads as 2.
    app.m_SpecialOptions = "XBARS=1, ";
    const GlobalPrefPages p = LoadGlobalPrefPages(app);
    EXPECT_EQ(p.general.m_ReportTitle, "Plant 2");
    EXPECT_EQ(p.general.m_FullScreen, 1);
    EXPECT_EQ(p.general.m_BackgroundShading, 2);
    EXPECT_EQ(p.general.m_StdDevMethod, 1);
    EXPECT_EQ(p.general.m_ScreenFont, "Arial");
    EXPECT_EQ(p.general.m_PrinterFont, "Courier New");
    EXPECT_EQ(p.graphs.m_ShiftSubgroups, "7");
    EXPECT_EQ(p.graphs.m_TrendSubgroups, "(None)");
    EXPECT_EQ(p.graphs.m_VariableChart, 2);
    EXPECT_EQ(p.station.m_StationMode, 1);
    // Compared as lists, so one check covers the eight texts and a failure prints them side by
    // side.
    EXPECT_EQ(QStringList({p.station.m_NodeId, p.station.m_LogLocation, p.station.m_RefreshSeconds,
                           p.station.m_DriveTable, p.station.m_SmtpServer, p.station.m_MailFrom,
                           p.station.m_MailTo, p.station.m_MailCc}),
              QStringList({"Grinding Dept", "/srv/log", "30", "G:=/srv", "mail.example.com", "<qa@example.com>",
                           "<a@example.com>", "<b@example.com>"}));
}

// The words are compared with their case, so "enabled" does not count as ENABLED. In both
// directions whatever is not recognised means disabled: the empty word gives 2 and the number 5
// gives DISABLED.
TEST(GlobalPrefModelTest, StationModeWords)
{
    const std::pair<const char*, int> words[] = {{"ENABLED", 0}, {"MANAGER", 1}, {"DISABLED", 2},
                                                 {"enabled", 2}, {"", 2}};
    for (const auto& [word, mode] : words)
        EXPECT_EQ(StationModeOf(word), mode) << word;
    EXPECT_EQ(QStringList({StationModeWord(0), StationModeWord(1), StationModeWord(2), StationModeWord(5)}),
              QStringList({"ENABLED", "MANAGER", "DISABLED", "DISABLED"}));
}

} // namespace
