#pragma once
// Another program run to its end for a benchmark, with what the kernel
// counted of it.
#include <benchmark/benchmark.h>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace benchchild {

// Runs `program` in `folder` to its end, its output thrown away, started
// through quorin_peak_memory: its peak resident memory in KiB, or -1 when it
// did not end with status 0.
long RunChild(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
              const QString& folder);

// The sqlite3 shell, the peer of the database benchmarks; empty, with `state`
// skipped, on a machine without it.
QString Sqlite3Shell(benchmark::State& state);

} // namespace benchchild
