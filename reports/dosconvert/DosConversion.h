#pragma once
// The DOS conversion run without its window: one Part file per part number
// of the selection tree, copied from the master file, described, given the
// field list of its characteristics, then each characteristic with its
// description row and subgroup table. Progress and the user's cancel come
// and go through hooks; boxes go through the prompt service.
//
// A Part file is built under a temporary name and takes its own name when
// its part number is done; a characteristic goes in whole or not at all,
// but for the one under way when the user stops the run, which keeps the
// subgroups converted so far, and one whose data file is cut short, which
// keeps its whole records. A part number that fails, or in which no
// characteristic could be made, leaves no Part file, and the run goes on
// with the next. One box at the end tells what became of each
// characteristic's subgroups, lists what was left out and why and, after a
// stop, the characteristics and Part files the run never reached.
#include "reports/dosfiles/DosTree.h"

struct DosDataKind;

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

// The progress bars of the run, each over 0 to 1000.
enum DosProgressBar : int { kPartBar = 0, kCharacteristicBar = 1, kSubgroupBar = 2 };

struct DosConversionHooks {
    // The text line under a bar.
    std::function<void(DosProgressBar bar, const QString& text)> showLine;
    std::function<void(DosProgressBar bar, int position)> moveBar;
    // Asked between steps; true when the user chose to stop the run.
    std::function<bool()> stopRequested;
};

class DosConversion {
public:
    // `files` the header paths the tree's characteristics point into;
    // `destFolder` ends with a separator.
    DosConversion(const DosTree& tree, const std::vector<std::string>& files, const QString& destFolder,
                  DosConversionHooks hooks = {});

    // 0 when every part number was made or the user stopped the run, -1
    // when a part number failed or the user ended the run at a failed copy.
    int Run();

    // The Part files written, in order.
    QStringList m_PartFiles;
    // What was left out: "<file>: <reason>".
    QStringList m_NotConverted;
    // What became of the subgroups of each characteristic, one line each.
    QStringList m_Converted;
    // After a stop, what the run never reached: "<Part file>: <characteristic>,
    // ..." for the Part file it was making, "<Part file> (not made): ..." for
    // each later part number.
    QStringList m_NotReached;
    // The part numbers and characteristics whose control characters were
    // written as "_".
    QStringList m_Replaced;

private:
    struct Header;
    struct PartRun;
    // Failed: the part number could not be made and the run goes on;
    // Ended: the user chose to end the run there.
    enum class Outcome { Done, Skipped, Stopped, Failed, Ended };

    Outcome ConvertPart(const DosTreePart& part, int number);
    QString PartFilePath(const QString& name) const;
    bool MayReplace(const QString& path) const;
    bool CopyMaster(const QString& path, const QString& target, Outcome& outcome);
    std::vector<Header> ReadHeaders(const DosTreePart& part);
    bool DescribePart(PartRun& run, const Header& first, const QString& partNumber);
    bool WriteFieldList(PartRun& run, std::vector<Header>& headers);
    QStringList TraceLines(const Header& header) const;
    Outcome ConvertCharacteristic(PartRun& run, const Header& header);
    Outcome ConvertSubgroups(PartRun& run, const Header& header, const DosDataKind& kind, const QString& key,
                             QString& convertedLine);
    bool CheckFileNumber(const Header& header, bool stop) const;
    bool FinishPart(PartRun& run);
    void ShowLine(DosProgressBar bar, const QString& text) const;
    void MoveBar(DosProgressBar bar, int position) const;
    bool StopRequested() const;
    void NoteNotMade(const QString& partFile, const QString& why, const DosTreePart& part);
    void NoteNotReached(const QString& partFile, const QStringList& characteristics);
    void NoteControlCharacters(const QString& name, const char* what);
    void NoteLaterPartsNotReached(std::size_t stoppedPart);
    void ShowSummary() const;

    const DosTree& m_Tree;
    const std::vector<std::string>& m_Files;
    QString m_DestFolder;
    DosConversionHooks m_Hooks;
    std::string m_Options; // the special options, upper-cased
};
