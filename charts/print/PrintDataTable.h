#pragma once
// The subgroup listing of a printed chart's pages after the first: the
// subgroups of the page run across in bands of ten columns (five for
// attribute data), each field marked for the report runs down as a row with
// its label, and on request the plotted statistics follow. Samples out of
// specification are underlined, in red with OOSCOLOR=RED.
#include "charts/print/PrintLayout.h"
#include "document/options/OptionText.h"
#include "platform/draw/DeviceContext.h"

#include <QString>

class CQuorinDoc;
struct AppState;
namespace stats { struct StatisticsBlock; }

namespace chartprint {

struct SubgroupTableInput {
    const PrintLayout* layout = nullptr;
    QString font;
    int page = 2;              // from 2 on
    int sgPerPage = 1;
    int firstRow = 10;         // grid row of the first band
    int numSgs = 0;            // subgroups in memory
    QChar chartLetter;
    const CQuorinDoc* doc = nullptr;
    const stats::StatisticsBlock* stats = nullptr;
    const AppState* app = nullptr;  // date style, median mode, time form
    options::OptionText options;
};

void DrawSubgroupTable(const SubgroupTableInput& in, platform::DeviceContext* dc);

// Of `numSgs` subgroups, those whose texts and values the document holds.
int SubgroupsHeld(const CQuorinDoc& doc, int numSgs);

// The y of grid row k, also below the rows a short page computes.
int GridRowY(const PrintLayout& l, int k);

} // namespace chartprint
