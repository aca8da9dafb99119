#pragma once
// The blank data sheet: a grid to be filled in by hand, one column for each
// of the next subgroups (numbered after those stored) and one row for each
// value to write down, from a built-in layout or from the customer's own
// file; and for attribute data the non-conformity tally that takes the
// place of the Pareto chart.
#include "charts/print/PrintLayout.h"
#include "platform/draw/DeviceContext.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace chartprint {

// The labels of a custom form are used down to this many lines.
inline constexpr int kCustomFormLines = 17;

struct FormRow {
    QString label;
    bool rule = true;        // a rule under the row
    bool plotNote = false;   // " Plot on Chart" right of the grid
};

struct BlankFormInput {
    const PrintLayout* layout = nullptr;
    QString font;
    int columns = 2;         // room for this many subgroups
    int stored = 0;          // subgroups stored; the first column is the next
    bool attribute = false;
    QString chartType;       // the chart's type letter
    int sgSizeUsed = 1;
    bool medianMode = false;
    // With CUSTOMBLANK: the lines of the customer's form file.
    std::optional<QStringList> customLines;
};

// The rows of the built-in layouts, top to bottom.
std::vector<FormRow> BuiltInFormRows(const BlankFormInput& in, const options::OptionText& options);

// The rows of a custom form: its first lines; a trailing "_" becomes a
// blank and takes away the row's rule.
std::vector<FormRow> CustomFormRows(const QStringList& lines);

// customblank-V.txt or customblank-A.txt of `folder`; no lines (after the
// reader's own message) when it cannot be read.
QStringList ReadCustomBlankForm(const QString& folder, bool attribute);

// Draws the form; returns the number of form rows the charts make room
// for (none for the built-in attribute layout).
int DrawBlankForm(const BlankFormInput& in, const options::OptionText& options, platform::DeviceContext* dc);

// The tally of non-conformities under the chart: a row for each of the
// first ten categories, largest total first; eleven rows in all.
void DrawNonConformityTally(const PrintLayout& layout, const QString& font, int columns,
                            const std::vector<QString>& categories, platform::DeviceContext* dc);

} // namespace chartprint
