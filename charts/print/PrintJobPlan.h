#pragma once
// What a print job of a chart prints: its report kind, the lines of a page,
// how the subgroup listing of the pages after the first is cut into blocks,
// and how many pages the job has. Fixed when the job is prepared.
#include "document/options/OptionText.h"

#include <QChar>
#include <QStringList>
#include <vector>

namespace chartprint {

// The report choices of the characteristic's Chart Options; none set is the
// standard report.
struct ReportChoices {
    bool blankSheet = false;
    bool action = false;
    bool longReport = false;
};

struct JobInput {
    QChar chartLetter;          // first letter of the chart type
    bool attribute = false;
    ReportChoices choices;
    QStringList fieldNames;
    QStringList fieldFormats;   // "width,flags" of each field
    int sgSizeUsed = 0;
    int numSgs = 0;             // subgroups in memory
    int histogramMode = 0;      // 2: scatter plot
};

struct JobPlan {
    bool blankSheet = false;
    bool actionReport = false;
    bool longReport = false;
    int headerLines = 10;
    int columnsPerBlock = 10;
    int linesPerPage = 70;
    int linesPerBlock = 1;
    int blocksPerPage = 1;
    int sgPerPage = 1;
    int partsPerBand = 1;       // pages one band of the listing goes over
    int pageCount = 1;
    int previewPages = 2;
};

// The control charts and the Rainbow chart: the only charts whose printouts
// take the report choices.
bool IsProcessLetter(QChar letter);

// 70, or 50 to 130 by LINESPERPAGE=.
int LinesPerPage(const options::OptionText& options);

// A field's width: the leading number of its format "width,flags".
int FieldWidth(const QString& format);
// The flags of the format mark the field for the printed subgroup listing.
bool MarkedForReport(const QString& format);
// Lines a listed field of `width` takes: one, and one more for each of 17,
// 34, 51 and 68 characters that it exceeds.
int LinesOfWidth(int width);

// Lines one block of the listing takes for its fields (not counting the
// three of its frame).
int LinesPerBlock(const QStringList& fieldFormats, bool attribute, int sgSizeUsed,
                  const options::OptionText& options);

// The rows of a band of the listing in print order, each the lines it
// takes: every listed field (an attribute count stands on its
// description's row), then the statistics lines.
std::vector<int> BandRows(const QStringList& fieldNames, const QStringList& fieldFormats, bool attribute,
                          const options::OptionText& options);
// Where a band breaks over pages that hold `room` of its lines: the line at
// which each part starts, then the line after the last. A row is never cut.
std::vector<int> BandBreaks(const std::vector<int>& rows, int room);
// The lines of a listing page that a band's rows may take: all but the
// page's header, the band's bar row with the gap under it and the gap that
// ends the band.
int BandRoom(int linesPerPage, int headerLines);

JobPlan PlanJob(const JobInput& in, const options::OptionText& options);

// Pages carry "Page n of m" in preview and when the dialog chose a page
// above 1, never on a one-page report of its own kind.
bool ShowPageNumbers(const JobPlan& plan, bool preview, int fromPage, int toPage, int histogramMode);

} // namespace chartprint
