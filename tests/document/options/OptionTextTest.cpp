// The shared reader of option texts with the vocabulary's keywords.
#include "document/options/OptionKeywords.h"

#include <gtest/gtest.h>

namespace {

using options::OptionText;
namespace kw = options::keywords;

TEST(OptionTextTest, KeywordsIgnoreCaseAndStandAnywhere)
{
    EXPECT_TRUE(OptionText("sgenter=tab, ").Has(kw::kSgEnterTab));
    // Inside a folder path, a value of another keyword or the free text.
    EXPECT_TRUE(OptionText("FOLDER=/data/hotwindow/parts, ").Has(kw::kHotWindow));
    EXPECT_TRUE(OptionText("PROPDATE, //SS=nomovingrange please").Has(kw::kNoMovingRange));
    EXPECT_FALSE(OptionText("HOTCOM1, ").Has(kw::kHotWindow));
    EXPECT_FALSE(OptionText("").Has(kw::kFastExit));
}

TEST(OptionTextTest, OocLogNameSwitchesTheLogOn)
{
    const OptionText text("OOCLOG=MYLOG.TXT");
    EXPECT_TRUE(text.Has(kw::kOocLog));
    EXPECT_EQ(text.Text(kw::kOocLogName), "MYLOG.TXT");
    EXPECT_FALSE(OptionText("OOCLOG, ").Text(kw::kOocLogName).has_value());
}

TEST(OptionTextTest, FamilyMemberTestedLastWins)
{
    EXPECT_EQ(OptionText("TRACEPLACES=3, TRACEPLACES=1, ").LastOf(kw::kTracePlaces), 3);
    EXPECT_EQ(OptionText("TRACEPLACES=1").LastOf(kw::kTracePlaces), 1);
    EXPECT_EQ(OptionText("").LastOf(kw::kTracePlaces), -1);
    // TREND=X also stands inside TREND=XR.
    EXPECT_EQ(OptionText("TREND=XR, ").LastOf(kw::kTrend), 2);
    // The lowest TREE number counts.
    EXPECT_EQ(kw::kTreeStop[OptionText("TREE3 TREE2").LastOf(kw::kTreeStop)].text, "TREE2");
}

struct NumberCase {
    const char* text;
    options::OptionKeyword keyword;
    std::optional<double> value;
};

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, ReadsItsCharactersWithinItsRange)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(OptionText(c.text).Number(c.keyword), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTest,
    ::testing::Values(NumberCase{"MOSTRECENT=300", kw::kMostRecent, std::nullopt},
                      NumberCase{"MOSTRECENT=50, ", kw::kMostRecent, 50},
                      NumberCase{"MOSTRECENT=4", kw::kMostRecent, std::nullopt},
                      NumberCase{"MOSTRECENT=5", kw::kMostRecent, 5},
                      NumberCase{"PAPERTALL=31500, ", kw::kPaperTall, 31500},
                      NumberCase{"LINESPERPAGE=049", kw::kReportLinesPerPage, std::nullopt},
                      NumberCase{"LINESPERPAGE=050", kw::kReportLinesPerPage, 50},
                      NumberCase{"RAINBOWGREEN=.75", kw::kRainbowGreen, 0.75},
                      NumberCase{"FONT1=1.2, ", kw::kFont1, 1.2},
                      NumberCase{"PARETO=7,", kw::kPareto, 7},
                      NumberCase{"PARETO=X", kw::kPareto, 0},
                      NumberCase{"COMM#3", kw::kCommPort, 3},
                      NumberCase{"LINESPERPAGE=140", kw::kReportLinesPerPage, std::nullopt},
                      NumberCase{"LINESPERPAGE=140", kw::kLinesPerPage, 140},
                      NumberCase{"SGSIZE=26", kw::kSgSize, std::nullopt},
                      NumberCase{"", kw::kBlank, std::nullopt}));

// PAPERTALL= and PAPERWIDE= take a whole number above 100 and below 32000
// from five characters; anything else keeps the paper as it is.
TEST(OptionTextTest, PaperOptionsTakeWholeNumbersAbove100AndBelow32000)
{
    const struct {
        const char* text;
        int tall;
    } cases[] = {{"PAPERTALL=12000, ", 12000}, {"PAPERTALL=6300", 6300},   {"PAPERTALL=0100", 3150},
                 {"PAPERTALL=0101", 101},      {"PAPERTALL=32000", 3150}, {"PAPERTALL=31999", 31999},
                 {"PAPERTALL=X", 3150},        {"", 3150}};
    for (const auto& c : cases)
        EXPECT_EQ(options::PaperOption(OptionText(c.text), kw::kPaperTall, 3150), c.tall) << c.text;
    EXPECT_EQ(options::PaperOption(OptionText("paperwide=4800,"), kw::kPaperWide, 2400), 4800);
}

// Keywords are found in any case; values come back as typed: they name
// files, notes and fields.
TEST(OptionTextTest, TextValues)
{
    const OptionText text("FOLDER=/srv/Parts, LAYOUT=shift1.la2");
    EXPECT_EQ(text.Text(kw::kFolder), "/srv/Parts");
    EXPECT_EQ(text.Text(kw::kLayout), "shift1.la2");
    EXPECT_EQ(OptionText("OOCLOG=/tmp/x/Line3.log").Text(kw::kOocLogName), "/tmp/x/Line3.log");
    EXPECT_EQ(OptionText("propdate, ooclog=/tmp/x/Line3.log, hotwindow").Text(kw::kOocLogName), "/tmp/x/Line3.log");
    EXPECT_EQ(OptionText("oocnote=[Operator Note], AUTOQUERY=[[Lot]='A,B']").Text(kw::kOocNote), "Operator Note");
    EXPECT_EQ(OptionText("AUTOQUERY=[[LOT]='A,B'").Text(kw::kAutoQuery), "[LOT");
    EXPECT_EQ(OptionText("SAMPLE1=Width").Text(kw::kSample1), "Width");
    EXPECT_FALSE(OptionText("SAMPLE1").Text(kw::kSample1).has_value());
}

// Folders and files end at a comma only from the value's third character
// on: a comma at its first or second character is part of the path, and so
// is everything behind it.
TEST(OptionTextTest, PathValues)
{
    const std::pair<const char*, const char*> cases[] = {
        {"FOLDER=C:\\DATA, LAYOUT=A.LA2, ", "C:\\DATA"},
        {"FOLDER=/home/qa/Parts", "/home/qa/Parts"},
        {"FOLDER=X, SGENTER=TAB, ", "X, SGENTER=TAB, "},
        {"FOLDER=,X,Y", ",X,Y"},
        {"FOLDER=XY,Z", "XY"},
        {"FOLDER=, ", ", "},
        {"sgenter=tab, folder=/Srv/Lot 4,b", "/Srv/Lot 4"},
    };
    for (const auto& [options, value] : cases)
        EXPECT_EQ(OptionText(options).Text(kw::kFolder), value) << options;
    EXPECT_EQ(OptionText("LAYOUT=1,2").Text(kw::kLayout), "1,2");
    EXPECT_EQ(OptionText("TRACE=1,LAYOUT=MORNING").Text(kw::kLayout), "MORNING");
    EXPECT_EQ(OptionText("trace=1, folder=/home/qc/Line3, ").Text(kw::kFolder), "/home/qc/Line3");
    EXPECT_EQ(OptionText("VIEWUSING=/usr/bin/Viewer, ").Text(kw::kViewUsing), "/usr/bin/Viewer");
    EXPECT_FALSE(OptionText("SGENTER=TAB").Text(kw::kFolder).has_value());
}

// The free text after "//SS=" runs to the end, commas and all, as typed.
TEST(OptionTextTest, FreeTextRunsToTheEnd)
{
    EXPECT_EQ(OptionText("MEDIAN=1, //SS=fastexit, Hello").Text(kw::kFreeText), "fastexit, Hello");
    EXPECT_EQ(OptionText("//ss=x").Text(kw::kFreeText), "x");
    EXPECT_EQ(OptionText("//SS=").Text(kw::kFreeText), "");
    EXPECT_EQ(OptionText("//SS").Text(kw::kFreeText), "");
    EXPECT_FALSE(OptionText("MEDIAN=1, ").Text(kw::kFreeText).has_value());
}

// Port settings are four fields, whatever their width: a longer baud rate
// keeps its stop bits, and the next keyword is not taken in.
TEST(OptionTextTest, CommParmsTakesFourFields)
{
    const std::pair<const char*, const char*> cases[] = {
        {"COMMPARMS=4800,E,7,1", "4800,E,7,1"},
        {"FASTEXIT, COMMPARMS=19200,N,8,1, MEDIAN=1", "19200,N,8,1"},
        {"commparms=115200,e,7,2", "115200,e,7,2"},
        {"COMMPARMS=1200,E,7,2 ,X", "1200,E,7,2"},
        {"COMMPARMS= 9600, N, 8, 1.5, HOTWINDOW", "9600, N, 8, 1.5"},
        {"COMMPARMS=9600,N", "9600,N"},
    };
    for (const auto& [options, value] : cases)
        EXPECT_EQ(OptionText(options).Text(kw::kCommParms), value) << options;
    EXPECT_FALSE(OptionText("COMM#2").Text(kw::kCommParms).has_value());
}

} // namespace
