#pragma once
// Everything of a printed chart page that is not a chart: the report title,
// the heading block of customer, part and characteristic, the horizontal
// rules, the page border and the page number. The statistics summary box of
// the first page and the subgroup table of the later pages are drawn by the
// parts handed in, at their places in the order of drawing.
#include "charts/print/PrintLayout.h"
#include "charts/print/PrintTrace.h"
#include "platform/draw/DeviceContext.h"

#include <QString>
#include <functional>

namespace chartprint {

struct OutlineInput {
    const PrintLayout* layout = nullptr;
    int page = 1;
    int pageCount = 1;
    bool showPageNumbers = false;
    QString font;
    QString reportTitle;
    QString today;              // the date of the report, formatted
    QString todayShort;         // the same with a two-digit year
    QString customerName, customerCode, partNumber, partDescription, revision;
    QString currentChar;        // characteristic key
    QString inspectionInfo;
    QString specialInst;
    int maxSGs = 0;             // 999: no border
    bool process = true;        // a control chart or the Rainbow chart
    bool scatter = false;       // the histogram page as a scatter plot
    QString xCharKey;           // key of the scatter plot's X characteristic
    bool blankSheet = false;
    bool longReport = false;
    int penBase = 1001;         // pen code of the border, less one
    // Page 1: the statistics summary box. Pages 2 on, not a long report:
    // the subgroups of the page.
    std::function<void(platform::DeviceContext*)> statisticsBox;
    std::function<void(platform::DeviceContext*)> subgroupTable;
};

void DrawPageOutline(const OutlineInput& in, const PrintTrace& trace, platform::DeviceContext* dc);

// The characteristic name and the dept/process of a key; the whole key
// stands for both when " ---- " is absent or first.
QString CharacteristicOf(const QString& key);
QString DeptProcessOf(const QString& key);

// The three inspection lines: the first cut at a word, never below 10
// characters; each line shortened while it would run past `right`.
struct InspectionLines {
    QString line[3];
};
InspectionLines BreakInspectionInfo(const QString& info, int x, int right,
                                    const std::function<int(const QString&)>& width);

} // namespace chartprint
