// The gage text file taken line by line while a writer appends to it.
#include "entry/gage/FileDataReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileDataReading : public ::testing::Test {
public:
    void SetUp() override
    {
        std::random_device seed;
        m_Dir = fs::temp_directory_path() / ("filedata-" + std::to_string(seed()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string File() const { return (m_Dir / "FILEDATA.TXT").string(); }
    std::string Taking() const { return (m_Dir / "FILEDATA.TAKING").string(); }

    void Append(const std::string& bytes) const
    {
        std::ofstream(File(), std::ios::binary | std::ios::app) << bytes;
    }
    void Rewrite(const std::string& bytes) const
    {
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    }

    // One tick taking every ready line.
    std::vector<std::string> Tick(bool deleteWhenDone = false)
    {
        m_Reader.BeginTick(File(), Taking(), deleteWhenDone);
        std::vector<std::string> lines;
        while (std::optional<std::string> line = m_Reader.NextLine())
            lines.push_back(*line);
        return lines;
    }

    using Lines = std::vector<std::string>;
    fs::path m_Dir;
    gage::FileDataReader m_Reader;
};

TEST_F(FileDataReading, ThreeLinesAreTakenInOneTickAndAppendedLinesOnce)
{
    Append("G1 1.5\r\n\r\n  G1 2.5\r\nG1 3.5\n");
    EXPECT_EQ(Tick(), (Lines{"G1 1.5", "G1 2.5", "G1 3.5"}));
    EXPECT_EQ(Tick(), Lines{});
    Append("G1 4.5\r\nG1 5.5\r\n");
    EXPECT_EQ(Tick(), (Lines{"G1 4.5", "G1 5.5"}));
    EXPECT_EQ(m_Reader.LinesTaken(), 5);
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(FileDataReading, ALineIsTakenOneAtATimeAndWhatIsLeftWaitsForTheNextTick)
{
    Append("A\r\nB\r\nC\r\n");
    m_Reader.BeginTick(File(), Taking(), false);
    EXPECT_EQ(m_Reader.NextLine(), "A");
    // The record handling stops after a line no form took.
    EXPECT_EQ(Tick(), (Lines{"B", "C"}));
}

TEST_F(FileDataReading, TwentyThousandLinesAreAllTaken)
{
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "G1 " + std::to_string(i) + "\r\n";
    Append(bytes);
    const Lines lines = Tick();
    ASSERT_EQ(lines.size(), 20000u);
    EXPECT_EQ(lines.front(), "G1 0");
    EXPECT_EQ(lines.back(), "G1 19999");
}

TEST_F(FileDataReading, AHalfLineWaitsUntilTheFileStaysUnchangedForATick)
{
    Append("G1 1.5\r\nG1 2.");
    EXPECT_EQ(Tick(), Lines{"G1 1.5"});
    Append("5");
    EXPECT_EQ(Tick(), Lines{}); // still being written
    Append("\r\nG1 3.5");
    EXPECT_EQ(Tick(), Lines{"G1 2.5"});
    EXPECT_EQ(Tick(), Lines{"G1 3.5"}); // unchanged since the last tick
    EXPECT_EQ(Tick(), Lines{});
}

TEST_F(FileDataReading, AShrunkReplacedOrRewrittenFileIsReadFromItsStart)
{
    struct Case {
        const char* name;
        void (*change)(const FileDataReading&);
        Lines expected;
    };
    const Case cases[] = {
        {"shrunk", [](const FileDataReading& t) { t.Rewrite("X1\r\n"); }, {"X1"}},
        {"replaced", [](const FileDataReading& t) {
             fs::remove(t.File());
             t.Append("Y1\r\nY2\r\nY3\r\nY4\r\n");
         }, {"Y1", "Y2", "Y3", "Y4"}},
        {"rewritten in place", [](const FileDataReading& t) { t.Rewrite("Z1\r\nZ2\r\nZ3\r\n"); }, {"Z1", "Z2", "Z3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rewrite("A1\r\nA2\r\n");
        m_Reader.Reset();
        ASSERT_EQ(Tick(), (Lines{"A1", "A2"}));
        c.change(*this);
        EXPECT_EQ(Tick(), c.expected);
    }
}

TEST_F(FileDataReading, ResetStartsAtTheFirstLineAgain)
{
    Append("A1\r\nA2\r\n");
    ASSERT_EQ(Tick().size(), 2u);
    m_Reader.Reset();
    EXPECT_EQ(Tick(), (Lines{"A1", "A2"}));
}

TEST_F(FileDataReading, DeletingWhenDoneRenamesFirstSoALineAppendedMeanwhileComesLater)
{
    Append("G1 1.5\r\nG1 2.5\r\n");
    m_Reader.BeginTick(File(), Taking(), true);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(m_Reader.NextLine(), "G1 1.5");
    Append("G1 3.5\r\n"); // the writer makes a new file
    EXPECT_EQ(m_Reader.NextLine(), "G1 2.5");
    EXPECT_EQ(m_Reader.NextLine(), std::nullopt);
    EXPECT_FALSE(fs::exists(Taking()));
    EXPECT_EQ(Tick(true), Lines{"G1 3.5"});
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(Taking()));
}

TEST_F(FileDataReading, ARenamedFileLeftByAnEarlierRunIsTakenFirst)
{
    std::ofstream(Taking(), std::ios::binary) << "OLD 1\r\n";
    Append("NEW 1\r\n");
    EXPECT_EQ(Tick(true), Lines{"OLD 1"});
    EXPECT_EQ(Tick(true), Lines{"NEW 1"});
    EXPECT_FALSE(fs::exists(File()));
}

} // namespace
