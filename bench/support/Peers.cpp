/*
 * Sets benchmark results beside a peer's result or a fixed ceiling. Beside and Ceiling add entries
 * to one shared list, the reporter collects figures as runs are reported, and PrintComparisons
 * joins the two by benchmark name. It therefore has to be called after the runs.
 */
#include "bench/support/Peers.h"

#include <cstdio>
#include <ostream>

namespace benchpeers {
namespace {

struct Comparison {
    std::string what, figure, peer, counter;
    double most = 0.0;
    double ceilingMs = 0.0;  // > 0: beside this ceiling, no peer
};

// A static inside the function is built on first use, so constants in other source files can
// register before main, whatever their initialization order.
std::vector<Comparison>& Comparisons()
{
    static std::vector<Comparison> all;
    return all;
}

// The reported time is in the run's own unit, whose multiplier is units per second: 2500 us gives
// 2500 * 1e3 / 1e6 = 2.5 ms.
double Milliseconds(const benchmark::BenchmarkReporter::Run& run)
{
    return run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

std::string Format(const char* format, double a, double b = 0.0, double c = 0.0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

// The result is always true; it lets a namespace-scope constant make the call.
bool Beside(const std::string& what, const std::string& figure, const std::string& peer, double most,
            const std::string& counter)
{
    Comparisons().push_back({what, figure, peer, counter, most, 0.0});
    return true;
}

// The limit must be above 0, since that is what marks an entry as a ceiling.
bool Ceiling(const std::string& what, const std::string& figure, double ms)
{
    Comparisons().push_back({what, figure, {}, {}, 1.0, ms});
    return true;
}

void Reporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A skipped or failed run leaves no figure and is later printed as not run.
        if (run.error_occurred)
            continue;
        const bool median = run.run_type == Run::RT_Aggregate;
        if (median && run.aggregate_name != "median")
            continue;
        // Named without the iteration count or repetitions the run was given.
        const std::string& args = run.run_name.args;
        // The key is the function name plus its arguments, such as "BM_Name/8000", and registered
        // names must be spelled the same way.
        Figures& f = m_figures[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
        // Once a median is stored, single runs no longer replace it; without one, the last run
        // counts.
        if (f.median && !median)
            continue;
        f.median = median;
        f.ms = Milliseconds(run);
        for (const auto& [name, counter] : run.counters)
            f.counters[name] = counter.value;
    }
}

const Reporter::Figures* Reporter::Find(const std::string& name) const
{
    const auto found = m_figures.find(name);
    return found == m_figures.end() ? nullptr : &found->second;
}

void Reporter::PrintComparisons(std::ostream& out) const
{
    out << "\nBeside peers and ceilings (medians of this run where repeated)\n";
    for (const Comparison& c : Comparisons()) {
        const Figures* figure = Find(c.figure);
        const Figures* peer = c.ceilingMs > 0.0 ? nullptr : Find(c.peer);
        auto value = [&](const Figures& f) {
            const auto counter = f.counters.find(c.counter);
            // With no counter named, the time is compared. A missing counter counts as 0, which
            // for a peer leads to the "did not run" branch and keeps the division below from a
            // zero divisor.
            return c.counter.empty() ? f.ms : counter == f.counters.end() ? 0.0 : counter->second;
        };
        const std::string unit = c.counter.empty() ? " ms" : " " + c.counter;
        std::string line = "  " + c.what + ": ";
        if (!figure) {
            line += "not run";
        } else if (c.ceilingMs > 0.0) {
            const double ratio = figure->ms / c.ceilingMs;
            line += Format("%.3f ms beside a ceiling of %.3f ms: %.2fx", figure->ms, c.ceilingMs, ratio);
            line += ratio <= 1.0 ? "  (within)" : "  (OVER)";
        } else if (!peer || value(*peer) <= 0.0) {
            line += Format("%.3f", value(*figure)) + unit + "; the peer did not run";
        } else {
            // For example, 30 ms beside 20 ms is 1.50x, within a limit of 2.00; a ratio equal to
            // the limit still passes.
            const double ratio = value(*figure) / value(*peer);
            line += Format("%.3f", value(*figure)) + unit + " beside " + Format("%.3f", value(*peer)) + unit + ": " +
                    Format("%.2fx (at most %.2fx)", ratio, c.most);
            line += ratio <= c.most ? "  (within)" : "  (OVER)";
        }
        out << line << '\n';
    }
}

} // namespace benchpeers
