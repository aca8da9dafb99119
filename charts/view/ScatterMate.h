#pragma once
// The scatter plot's second characteristic: a formula holding "#SW" and a
// three-character tag plots against the open chart whose formula holds "#P"
// and the same tag.
#include <QString>
#include <optional>

namespace chartview {

// The tag after "#SW" in the upper-cased formula; none without "#SW".
std::optional<QString> ScatterTag(const QString& formula);

// Whether `formula`, compared as stored, holds "#P" followed by `tag`.
bool NamesScatterTag(const QString& formula, const QString& tag);

// The caption of the scatter plot: `across` is the characteristic plotted
// horizontally, `up` the one plotted vertically.
QString ScatterSubtitle(const QString& up, const QString& across);

} // namespace chartview
