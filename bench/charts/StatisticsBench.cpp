// One repaint's statistics over a full load of subgroups (8000, the most a
// chart holds), for every kind of chart.
#include "bench/support/Peers.h"
#include "charts/stats/ChartStatistics.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSubgroups = 8000;

// A variable characteristic with `samples` samples per subgroup, normal data.
struct VariableLoad {
    // Each benchmark keeps its load as a local until Run returns, so what Input assigned from
    // these members stays in place through the timed loop.
    std::vector<stats::StatsField> fields;
    std::vector<double> values;
    std::vector<char> text;
    int samples;

    explicit VariableLoad(int n) : samples(n)
    {
        fields.push_back({"Date", "Date", "10,PR"});
        fields.push_back({"Time", "Date", "8,PR"});
        for (int k = 1; k <= n; ++k)
            fields.push_back({"Sample " + std::to_string(k), "sample", "7,"});
        fields.push_back({"Invalidated", "text", "1,"});
        // The fixed seed gives the same values in each run, so times can be compared between runs.
        std::mt19937 random(42);
        std::normal_distribution<double> normal(10.0, 0.2);
        // One row of n values per subgroup: 48,000 values for six samples, 8,000 for one.
        values.resize(static_cast<std::size_t>(kSubgroups) * n);
        for (double& v : values)
            v = normal(random);
        // The record length follows from the text formats, each width plus one byte: 11 for the
        // date, 9 for the time and 2 for the flag make 22. Input repeats the number as
        // m_TextRecLen, so the two must change together.
        text.assign(static_cast<std::size_t>(kSubgroups) * 22, '\0');
    }

    stats::StatisticsInput Input() const
    {
        stats::StatisticsInput in;
        in.m_NumSgs = kSubgroups;
        in.m_Fields = fields;
        in.m_SgValues = values;
        in.m_NumSamples = samples;
        in.m_SgText = text;
        in.m_TextRecLen = 22;
        in.m_SgSize = samples;
        // The limits lie 0.8 either side of the mean of 10, four of the generator's standard
        // deviations of 0.2.
        in.m_USL = 10.8;
        in.m_LSL = 9.2;
        return in;
    }
};

void Run(benchmark::State& state, const stats::StatisticsInput& in)
{
    // The block the chart view keeps between its repaints.
    stats::StatisticsBlock block;
    // The input is built before this loop, so only the computing is timed.
    for (auto _ : state) {
        stats::ComputeStatistics(in, block);
        // Using a result keeps the compiler from dropping the computation.
        benchmark::DoNotOptimize(block.m_Cpk);
    }
    state.SetItemsProcessed(state.iterations() * in.m_NumSgs);
}

void BM_StatisticsXbarR(benchmark::State& state)
{
    VariableLoad load(6);
    Run(state, load.Input());
}
BENCHMARK(BM_StatisticsXbarR)->Unit(benchmark::kMillisecond);

void BM_StatisticsXbarS(benchmark::State& state)
{
    VariableLoad load(6);
    stats::StatisticsInput in = load.Input();
    // The load is the one of the X-bar/R pass, seed included, so the two times differ by the
    // option and the flag alone.
    in.m_SpecialOptions = "XBARS=1";
    in.m_SdRms = true;
    Run(state, in);
}
BENCHMARK(BM_StatisticsXbarS)->Unit(benchmark::kMillisecond);

void BM_StatisticsMedian(benchmark::State& state)
{
    VariableLoad load(6);
    stats::StatisticsInput in = load.Input();
    in.m_MedianMode = true;
    Run(state, in);
}
BENCHMARK(BM_StatisticsMedian)->Unit(benchmark::kMillisecond);

void BM_StatisticsMovingAverage(benchmark::State& state)
{
    // One sample per subgroup, the same data as in the individuals pass.
    VariableLoad load(1);
    stats::StatisticsInput in = load.Input();
    in.m_MAWS = 5;  // a window of 6
    Run(state, in);
}
BENCHMARK(BM_StatisticsMovingAverage)->Unit(benchmark::kMillisecond);

void BM_StatisticsIndividuals(benchmark::State& state)
{
    VariableLoad load(1);
    // No option is set: only the single sample per subgroup sets this input apart from the X-bar/R
    // one.
    Run(state, load.Input());
}
BENCHMARK(BM_StatisticsIndividuals)->Unit(benchmark::kMillisecond);

void BM_StatisticsRainbow(benchmark::State& state)
{
    VariableLoad load(6);
    stats::StatisticsInput in = load.Input();
    in.m_ChartType = "R";
    Run(state, in);
}
BENCHMARK(BM_StatisticsRainbow)->Unit(benchmark::kMillisecond);

// An attribute characteristic: pieces, non-conforming pieces and two
// defect categories per subgroup.
struct AttributeLoad {
    // Date, two descriptions and the Invalidated flag, each its format width plus one byte: 55 in
    // all. The descriptions therefore start at bytes 11 and 32, the offsets the constructor writes
    // to.
    static constexpr int kRecLen = 11 + 21 + 21 + 2;
    std::vector<stats::StatsField> fields{{"Date", "Date", "10,"}, {"# of pcs", "sample", "7,"},
        {"NC pcs", "sample", "7,"}, {"Desc_#1", "text", "20,"}, {"Count_#1", "sample", "7,"},
        {"Desc_#2", "text", "20,"}, {"Count_#2", "sample", "7,"}, {"Invalidated", "text", "1,"}};
    std::vector<double> values;
    // The zero fill also ends the names, which are copied in without a terminator.
    std::vector<char> text = std::vector<char>(static_cast<std::size_t>(kSubgroups) * kRecLen, '\0');

    AttributeLoad()
    {
        std::mt19937 random(7);
        // The range serves both as a count and as an index into the six names, so it must not go
        // beyond 5 unless names grows too.
        std::uniform_int_distribution<int> count(0, 5);
        const char* names[] = {"Scratch", "Dent", "Crack", "Burr", "Stain", "Chip"};
        for (int i = 0; i < kSubgroups; ++i) {
            // The order is that of the sample fields: pieces, NC pieces, then the two category
            // counts. The draws are independent, so the category counts need not add up to the NC
            // pieces.
            values.insert(values.end(), {50.0, double(count(random)), double(count(random)), double(count(random))});
            std::string a = names[count(random)], b = names[count(random)];
            // For subgroup 2 the first name starts at 2 * 55 + 11 = 121. Both names may be the
            // same, as they are drawn separately.
            std::copy(a.begin(), a.end(), text.begin() + i * kRecLen + 11);
            std::copy(b.begin(), b.end(), text.begin() + i * kRecLen + 32);
        }
    }

    stats::StatisticsInput Input(const char* chartType) const
    {
        stats::StatisticsInput in;
        in.m_NumSgs = kSubgroups;
        in.m_Fields = fields;
        in.m_SgValues = values;
        // Counts the sample fields per row, both piece fields and both category counts; it must
        // match the four values inserted for each subgroup.
        in.m_NumSamples = 4;
        in.m_SgText = text;
        in.m_TextRecLen = kRecLen;
        in.m_SgSize = 2;
        in.m_AttributeFlag = 1;
        in.m_ChartType = chartType;
        return in;
    }
};

void BM_StatisticsAttribute(benchmark::State& state, const char* chartType)
{
    AttributeLoad load;
    Run(state, load.Input(chartType));
}
// The second argument becomes part of the benchmark's name, as in BM_StatisticsAttribute/PChart.
// The ceilings below look for that exact name, so rename both together.
BENCHMARK_CAPTURE(BM_StatisticsAttribute, PChart, "P")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StatisticsAttribute, NPChart, "N")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StatisticsAttribute, UChart, "U")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StatisticsAttribute, CChart, "C")->Unit(benchmark::kMillisecond);

// The passes of the variable charts take at most a millisecond, those of
// the attribute charts a quarter of one.
const bool kCeilings = benchpeers::Ceiling("X-bar/R pass", "BM_StatisticsXbarR", 1.0)
                       && benchpeers::Ceiling("X-bar/S pass", "BM_StatisticsXbarS", 1.0)
                       && benchpeers::Ceiling("median pass", "BM_StatisticsMedian", 1.0)
                       && benchpeers::Ceiling("moving average pass", "BM_StatisticsMovingAverage", 1.0)
                       && benchpeers::Ceiling("individuals pass", "BM_StatisticsIndividuals", 1.0)
                       && benchpeers::Ceiling("Rainbow pass", "BM_StatisticsRainbow", 1.0)
                       && benchpeers::Ceiling("P pass", "BM_StatisticsAttribute/PChart", 0.25)
                       && benchpeers::Ceiling("NP pass", "BM_StatisticsAttribute/NPChart", 0.25)
                       && benchpeers::Ceiling("U pass", "BM_StatisticsAttribute/UChart", 0.25)
                       && benchpeers::Ceiling("C pass", "BM_StatisticsAttribute/CChart", 0.25);

} // namespace
