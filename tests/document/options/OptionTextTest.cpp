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
                      NumberCase{"PAPERTALL=31500, ", kw::kReportPaperTall, 3150},
                      NumberCase{"PAPERTALL=50, ", kw::kReportPaperTall, std::nullopt},
                      NumberCase{"RAINBOWGREEN=.75", kw::kRainbowGreen, 0.75},
                      NumberCase{"FONT1=1.2, ", kw::kFont1, 1.2},
                      NumberCase{"PARETO=7,", kw::kPareto, 7},
                      NumberCase{"PARETO=X", kw::kPareto, 0},
                      NumberCase{"COMM#3", kw::kCommPort, 3},
                      NumberCase{"LINESPERPAGE=140", kw::kReportLinesPerPage, std::nullopt},
                      NumberCase{"LINESPERPAGE=140", kw::kLinesPerPage, 140},
                      NumberCase{"SGSIZE=26", kw::kSgSize, std::nullopt},
                      NumberCase{"", kw::kBlank, std::nullopt}));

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
