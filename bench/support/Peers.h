#pragma once
// Figures beside their peers, or beside a ceiling, as ratios taken from one
// run: each benchmark file names its comparisons, the run ends with their
// table. With repetitions (`make bench` runs each benchmark several times,
// contenders interleaved) the medians are compared.
#include <benchmark/benchmark.h>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace benchpeers {

// `figure` against `peer` (benchmark names as the run reports them): their
// ratio, and the most it should be. `counter` names a user counter to
// compare in place of the real time.
bool Beside(const std::string& what, const std::string& figure, const std::string& peer, double most,
            const std::string& counter = {});
// `figure`'s real time against a fixed ceiling in milliseconds.
bool Ceiling(const std::string& what, const std::string& figure, double ms);

// The console report, keeping each benchmark's median (or only) figures.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The table of comparisons of this run.
    void PrintComparisons(std::ostream& out) const;

private:
    struct Figures {
        double ms = 0.0;
        std::map<std::string, double> counters;
        bool median = false;
    };
    const Figures* Find(const std::string& name) const;
    std::map<std::string, Figures> m_figures;
};

} // namespace benchpeers
