#pragma once
// The Part file the opening benchmarks share: one characteristic whose table
// holds 20,000 subgroups of 5 samples and 3 text fields, of which a window
// loads the 8,000 newest.
#include <QString>

namespace benchfiles {

// The characteristic's key.
inline const QString kKey = "Bench ---- Load";

// The Part file's path without its extension, made once per run.
const QString& BenchPartFile();

} // namespace benchfiles
