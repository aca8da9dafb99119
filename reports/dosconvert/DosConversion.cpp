/*
 * Converts a tree of DOS part numbers into Part files. Run hands the part numbers to ConvertPart,
 * which copies the master file under a working name, reads the headers, writes the part
 * description and field list, and adds the characteristics one by one with their subgroups.
 * WriteFieldList must run before the characteristics, because it also fills the traceLines that
 * ConvertSubgroups needs. What was converted, left out, not reached or renamed gathers in lists
 * that ShowSummary shows at the end.
 */
#include "reports/dosconvert/DosConversion.h"

#include "document/AppState.h"
#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/os/CopyFileWithMessage.h"
#include "platform/os/FileUnderConstruction.h"
#include "platform/os/PathResolver.h"
#include "platform/text/LineText.h"
#include "platform/ui/Characters.h"
#include "platform/ui/Prompt.h"
#include "reports/dosconvert/DosCharSetup.h"
#include "reports/dosconvert/DosSubgroupConversion.h"
#include "reports/dosfiles/DosFileNames.h"
#include "reports/dosfiles/DosHeader.h"
#include "reports/dosfiles/DosRecord.h"
#include "reports/dosfiles/DosText.h"
#include "reports/dosfiles/FieldFile.h"
#include "reports/dosfiles/FieldFilePrompt.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace db = platform::db;
namespace kw = options::keywords;

namespace {

const QString kSummaryCaption = "DOS Conversion";
// Part files under construction are named "Converting XXXXXX.QDZ".
const QString kBuildStem = "Converting";

// A line holds a field's name, its type, and its size with flags, parted by tabs. ConvertSubgroups
// takes the text before the first tab as the column name, so a name must not hold a tab itself.
const QStringList kFixedFieldLines = {"Date (required)\tDate\t10,IR", "Time (required)\tDate\t11,IR",
                                      "Shift\tText\t10,PIR"};
const QStringList kFixedTraceLines = {"Inspector\tText\t10,PIR", "Machine\tText\t10,PIR", "Material\tText\t10,PIR",
                                      "Lot Ctrl #\tText\t10,PIR", "Operator\tText\t10,PIR"};
const QString kNotesLine = "Notes\tText\t15,IR";
const char* const kPartTable = "_QDZ1_Part Description";
const char* const kCharTable = "_QDZ2_Char Descriptions";

QString Path(const std::string& path) { return QString::fromStdString(path); }

// How a progress line ends once its step is over.
QString Ending(bool stopped) { return stopped ? "Stopped" : "Done!"; }

QStringList Names(const std::vector<DosTreeCharacteristic>& characteristics)
{
    QStringList names;
    for (const DosTreeCharacteristic& characteristic : characteristics)
        names << QString::fromStdString(characteristic.text);
    return names;
}

// A traceability name of a header as a field name: the characters a field
// name may not hold, and "|" and control characters, which would cut the
// field list's lines, become "_".
QString TraceName(const std::string& bytes)
{
    static const QString kNotInFieldNames = "`'![].:|";
    QString name = platform::text::ReplaceControlCharacters(FromDos(DosTrim(bytes)));
    for (QChar& c : name)
        if (kNotInFieldNames.contains(c))
            c = '_';
    return name.isEmpty() ? "Unknown" : name;
}

// The line of a traceability name in column `column`; a name repeated in
// the characteristic is numbered by its column.
QString LineOfName(const QString& name, int column, const QStringList& earlier)
{
    const QString line = name + "\tText\t10,PIR";
    if (!earlier.contains(line, Qt::CaseInsensitive))
        return line;
    // Eight characters, "#" and a column from 0 to 9 make 10 at most, the size given in the line.
    // A second "Heat" in column 3 becomes "Heat#3".
    return QString("%1#%2\tText\t10,PIR").arg(name.left(8)).arg(column);
}

// Cuts each text to the characters its column of `table` holds: the DOS
// program counted bytes, a byte above 127 is read as a character that takes
// more bytes here, and three header fields joined may pass a column.
void FitColumns(db::Database& file, const char* table, std::initializer_list<std::pair<QString*, const char*>> texts)
{
    std::vector<db::ColumnDef> columns;
    try {
        columns = file.Columns(table);
    } catch (const db::DbException&) {
        return; // the write that follows reports the file
    }
    for (const auto& [text, column] : texts) {
        // A column that the table does not have leaves its text uncut.
        const auto def = std::ranges::find_if(columns, [&](const db::ColumnDef& c) { return c.name == column; });
        if (def != columns.end())
            *text = platform::LeftCharacters(*text, def->size);
    }
}

// A name of the DOS files as a name here: control characters, which no name
// may hold, become "_".
QString NameFromDos(const std::string& text) { return platform::text::ReplaceControlCharacters(QString::fromStdString(text)); }

// Fields 0 to 20, each alone but 11 and 12, which are read as one.
bool ReadWholeHeader(const std::string& path, DosHeaderFields& fields)
{
    CFieldFile header(PromptMessages());
    return header.ReadDosFields(path, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1}, fields);
}

} // namespace

// A characteristic of the part number being converted, with its header
// read whole and the traceability lines of its table.
struct DosConversion::Header {
    // Points into the part number's characteristics. ConvertPart compares this address to learn
    // whether the first characteristic is among those read.
    const DosTreeCharacteristic* item = nullptr;
    std::string path;
    DosHeaderFields fields;
    QStringList traceLines;
};

// The Part file of one part number while it is built.
struct DosConversion::PartRun {
    explicit PartRun(const QString& name) : path(name), build(name, kBuildStem) {}

    QString path;                          // its own name
    platform::FileUnderConstruction build; // the file under another name until it is whole
    // Declared after build, so it is destroyed before it: the document goes first, then the object
    // that looks after its file.
    CQuorinDoc doc;
    DosPartWidths widths;
    // The keys of the characteristics committed so far. New keys are checked against them, and an
    // empty list at the end means that no Part file is made.
    QStringList keys;
};

DosConversion::DosConversion(const DosTree& tree, const std::vector<std::string>& files, const QString& destFolder,
                             DosConversionHooks hooks)
    : m_Tree(tree), m_Files(files), m_DestFolder(destFolder), m_Hooks(std::move(hooks))
{
}

int DosConversion::Run()
{
    // The options are taken once, in upper case, and the methods below read this copy, so the
    // whole run works with the same settings.
    m_Options = options::UpperCased(SharedState().m_SpecialOptions.toStdString());
    for (DosProgressBar bar : {kPartBar, kCharacteristicBar, kSubgroupBar})
        MoveBar(bar, 0);
    // A part number that fails is told in the summary and the run goes on
    // with the next; only the user ends it early.
    int result = 0;
    for (std::size_t p = 0; p < m_Tree.size(); ++p) {
        const Outcome outcome = ConvertPart(m_Tree[p], int(p) + 1);
        // Failed makes the result -1 but lets the loop go on, Stopped ends the loop and leaves the
        // result alone, and Ended does both. A skipped part number does neither.
        if (outcome == Outcome::Failed || outcome == Outcome::Ended)
            result = -1;
        if (outcome == Outcome::Stopped || outcome == Outcome::Ended) {
            NoteLaterPartsNotReached(p);
            break;
        }
    }
    ShowSummary();
    return result;
}

// Builds one Part file under a working name. Once the master is copied, an exit without a finished
// file goes through abandon, and only FinishPart, reached with at least one characteristic
// converted, gives the file its own name. A stop by the user therefore still yields a Part file
// when something was converted before it.
DosConversion::Outcome DosConversion::ConvertPart(const DosTreePart& part, int number)
{
    const int partCount = int(m_Tree.size());
    MoveBar(kCharacteristicBar, 0);
    ShowLine(kPartBar, QString("Converting Part Number: %1 (%2 of %3) ...")
                           .arg(QString::fromStdString(part.text))
                           .arg(number)
                           .arg(partCount));
    const QString name = NameFromDos(DosPartFileName(part.text));
    NoteControlCharacters(QString::fromStdString(DosPartNumber(part.text)), "the part number");
    // A file whose name differs only in case is the same Part file.
    const QString path = QString::fromStdString(platform::ResolvePath(PartFilePath(name).toStdString()));
    // This only asks. An existing file stays in place until FinishPart, so a part number given up
    // later does not cost the user the old file.
    if (!MayReplace(path)) {
        m_NotConverted << path + ": the Part file was kept";
        return Outcome::Skipped;
    }
    if (!PartFileNameFits(path)) {
        m_NotConverted << path + ": the name is too long";
        return Outcome::Skipped;
    }
    PartRun run(path);
    Outcome outcome = Outcome::Done;
    if (!CopyMaster(run.path, run.build.Path(), outcome))
        return outcome;
    // The database is closed first, because it is open on the very file that is then given up.
    const auto abandon = [&](Outcome why) {
        run.doc.ClosePartDatabase();
        run.build.Abandon();
        return why;
    };
    if (StopRequested()) {
        NoteNotReached(run.path + " (not made)", Names(part.characteristics));
        return abandon(Outcome::Stopped);
    }

    std::vector<Header> headers = ReadHeaders(part);
    // The part description is taken from the first characteristic's header. ReadHeaders leaves out
    // the unreadable ones, so the front of the list may belong to a later characteristic;
    // comparing addresses shows that. The empty test has to come first, since front() needs an
    // element.
    if (headers.empty() || headers.front().item != &part.characteristics.front()) {
        m_NotConverted << run.path + ": not made, the header of its first characteristic could not be read";
        return abandon(Outcome::Skipped);
    }
    if (!DescribePart(run, headers.front(), NameFromDos(DosPartNumber(part.text)))) {
        NoteNotMade(run.path, "its part description could not be written", part);
        return abandon(Outcome::Failed);
    }
    if (!WriteFieldList(run, headers)) {
        NoteNotMade(run.path, "its field list could not be written", part);
        return abandon(Outcome::Failed);
    }
    // A stop asked for while the field list was written keeps the loop from starting, and all
    // headers read are then listed as not reached.
    bool stopped = StopRequested();

    const int count = int(part.characteristics.size());
    int c = 0;
    for (; c < int(headers.size()) && !stopped; ++c) {
        const Header& header = headers[std::size_t(c)];
        const Outcome done = ConvertCharacteristic(run, header);
        ShowLine(kCharacteristicBar, QString("Converting Characteristic: %1 ... %2")
                                         .arg(QString::fromStdString(header.item->text), Ending(done == Outcome::Stopped)));
        // count includes characteristics whose header could not be read. With 4 in the tree and 3
        // read, the bar ends at 750 of 1000.
        MoveBar(kCharacteristicBar, (c + 1) * 1000 / count);
        stopped = done == Outcome::Stopped || StopRequested();
    }
    // A Part file without a characteristic would look like a converted one.
    const bool made = !run.keys.isEmpty();
    if (stopped) {
        QStringList names;
        // The loop's ++c runs before its test, so c is already past the characteristic in which
        // the stop came. That one has its own entry in the summary; only the untouched ones are
        // named here.
        for (auto header = headers.begin() + c; header != headers.end(); ++header)
            names << QString::fromStdString(header->item->text);
        NoteNotReached(made ? run.path : run.path + " (not made)", names);
    }
    if (!made) {
        if (!stopped)
            m_NotConverted << run.path + ": not made, none of its characteristics could be converted";
        return abandon(stopped ? Outcome::Stopped : Outcome::Skipped);
    }
    if (!FinishPart(run))
        return abandon(stopped ? Outcome::Stopped : Outcome::Skipped);
    MoveBar(kPartBar, number * 1000 / partCount);
    ShowLine(kPartBar, QString("Converting Part Number %1 of %2 ... %3").arg(number).arg(partCount).arg(Ending(stopped)));
    return stopped ? Outcome::Stopped : Outcome::Done;
}

// A Part file written earlier in this run is never replaced: the later
// part number of that name gets " (2)", " (3)", ...
QString DosConversion::PartFilePath(const QString& name) const
{
    QString path = m_DestFolder + name + ".MDB";
    // m_PartFiles holds only files that FinishPart completed, so a part number that was skipped or
    // failed leaves its name free for a later one.
    for (int n = 2; m_PartFiles.contains(path, Qt::CaseInsensitive); ++n)
        path = m_DestFolder + name + QString(" (%1).MDB").arg(n);
    return path;
}

bool DosConversion::MayReplace(const QString& path) const
{
    if (!platform::PathExists(path.toStdString()))
        return true;
    return platform::AfxMessageBox(
               QString("The Part File '%1' already exists.\n\nDo you want to replace it?").arg(path),
               platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

// Copies the master to the working name `target`; the messages speak of `path`, the name the user
// knows. `outcome` is set only on failure: Yes gives Skipped and the run goes on with the next
// part number, any other answer gives Ended.
bool DosConversion::CopyMaster(const QString& path, const QString& target, Outcome& outcome)
{
    const QString master = MasterPartFile(SharedState());
    unsigned long error = 0;
    QString errorText;
    CopyFileWithMessage(master, target, &error, &errorText);
    if (error == 0)
        return true;
    const int answer = platform::MessageBox(
        QString("The error '%1' occurred while copying the file:\n\n'%2'\n\nto:\n\n'%3'\n\nThe part file (and its "
                "characteristics) will not be copied.\n\nContinue processing additional Part Files?")
            .arg(errorText, master, path),
        "Error creating a Part File", platform::MB_YESNO);
    m_NotConverted << path + ": the master Part file could not be copied";
    outcome = answer == platform::IDYES ? Outcome::Skipped : Outcome::Ended;
    return false;
}

// The headers of the part number's characteristics; one that cannot be
// read whole has shown the reader's box and is left out.
std::vector<DosConversion::Header> DosConversion::ReadHeaders(const DosTreePart& part)
{
    std::vector<Header> headers;
    for (const DosTreeCharacteristic& item : part.characteristics) {
        // item.file is an index into m_Files; at() throws on a bad index where [] would read past
        // the end.
        Header header{&item, m_Files.at(std::size_t(item.file)), {}, {}};
        if (ReadWholeHeader(header.path, header.fields))
            headers.push_back(std::move(header));
        else
            m_NotConverted << Path(header.path) + ": the header could not be read";
    }
    return headers;
}

bool DosConversion::DescribePart(PartRun& run, const Header& first, const QString& partNumber)
{
    CQuorinDoc& doc = run.doc;
    // Opens the file under its working name; its own name may still belong to an older Part file.
    if (!doc.OpenPartDatabase(QString("DSN=Quorin Part Files;DBQ=%1;FIL=RedISAM;").arg(run.build.Path()))) {
        platform::AfxMessageBox("Error Writing PDTable in MD", platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    const auto text = [&](int field) { return FromDos(first.fields[field]); };
    doc.m_PartNumber = partNumber;
    doc.m_PartDescription = text(kDosDescription);
    doc.m_Revision = text(kDosRevision);
    doc.m_CustomerCode = text(kDosCustomerCode);
    doc.m_CustomerName = text(kDosCustomerName);
    // Must follow the opening, since the column sizes are read from the open database, and precede
    // the write, which would otherwise get texts longer than their columns.
    FitColumns(doc.m_Database, kPartTable,
               {{&doc.m_PartNumber, "Part Number"},
                {&doc.m_PartDescription, "Description"},
                {&doc.m_Revision, "Revision"},
                {&doc.m_CustomerCode, "Customer Code"},
                {&doc.m_CustomerName, "Customer Name"}});
    if (doc.WritePartDescTable())
        return true;
    platform::AfxMessageBox("Error Writing PDTable in MD", platform::MB_OK | platform::MB_ICONSTOP);
    return false;
}

// The three fixed lines, then each distinct traceability line of the
// characteristics in first-seen order.
bool DosConversion::WriteFieldList(PartRun& run, std::vector<Header>& headers)
{
    // A reference to the program's own field list, not a copy. The assignment that follows drops
    // the lines of the part number converted before.
    QStringList& list = run.doc.m_pApp->m_FieldList;
    list = kFixedFieldLines;
    for (Header& header : headers) {
        CheckFileNumber(header, false);
        header.traceLines = TraceLines(header);
        for (const QString& line : header.traceLines) {
            const bool fixed = kFixedTraceLines.contains(line) || line == kNotesLine;
            // A fixed line is held back only by an exact copy of itself, another line by a copy in
            // any letter case: after "Machine", a header's "MACHINE" adds nothing.
            if (!list.contains(line, fixed ? Qt::CaseSensitive : Qt::CaseInsensitive))
                list << line;
        }
    }
    if (run.doc.WriteVarFieldTable())
        return true;
    platform::AfxMessageBox("Error Writing VFDTable in MD", platform::MB_OK | platform::MB_ICONSTOP);
    return false;
}

// Names 6 to 10 of field 16 (or the fixed lines), then names 1 to 5 (or
// the notes line); a name repeated in the characteristic is numbered.
QStringList DosConversion::TraceLines(const Header& header) const
{
    const DosTraceNames trace = ParseDosTraceNames(header.fields[kDosTraceNames]);
    QStringList lines;
    // Names 6 to 10 are used as a block: with a count of 6 all five are taken, and blank ones
    // become "Unknown", then "Unknown#2" and so on by column.
    if (trace.count > 5)
        for (int i = 5; i < 10; ++i)
            lines << LineOfName(TraceName(trace.names[std::size_t(i)]), int(lines.size()), lines);
    else
        lines = kFixedTraceLines;
    // With this option the result has six lines, otherwise ten. ConvertSubgroups passes that
    // number on as part of the record layout, so the two must agree.
    if (options::OptionText(m_Options).Has(kw::kDosConvertNotes))
        return lines << kNotesLine;
    // These names are also compared with the five lines already there. After the fixed lines, a
    // first name "machine" repeats "Machine" and becomes "machine#5".
    for (int i = 0; i < 5; ++i)
        lines << LineOfName(TraceName(trace.names[std::size_t(i)]), int(lines.size()), lines);
    return lines;
}

// An out-of-range DOS file number is shown while the fields are collected
// and stops the run when its characteristic is set up.
bool DosConversion::CheckFileNumber(const Header& header, bool stop) const
{
    const options::OptionText opts(m_Options);
    const int number = DosFileNumber(header.path);
    const int highest = MaxDosFileNumber(opts);
    if (number >= 1 && number <= highest)
        return true;
    platform::AfxMessageBox(QString("ERROR. DOS File Number was not 1-%1.").arg(highest));
    if (stop)
        platform::AfxMessageBox(
            QString("Unable to determine Data File Name for Header: %1.").arg(Path(header.path)));
    return false;
}

// The checks come before anything is written, and each one that fails leaves a line for the
// summary and returns Skipped. run.keys, run.widths and m_Converted change only after the commit,
// so a characteristic that is refused has no effect on the ones after it.
DosConversion::Outcome DosConversion::ConvertCharacteristic(PartRun& run, const Header& header)
{
    const DosHeaderFields& f = header.fields;
    const options::OptionText opts(m_Options);
    const QString treeText = QString::fromStdString(header.item->text);
    ShowLine(kCharacteristicBar, "Starting another Characteristic ...");
    ShowLine(kSubgroupBar, "Reading the DOS Header file ...");
    MoveBar(kSubgroupBar, 0);

    const DosDataKind kind = ParseDosDataKind(f[kDosDataKind]);
    if (kind.attribute && opts.Has(kw::kDosConvertNoAttr)) {
        m_NotConverted << Path(header.path) + ": attribute data, left out by DOSCONVERT=NOATTR";
        return Outcome::Skipped;
    }
    if (kind.sizeUndefined)
        platform::AfxMessageBox(kDosUndefinedSizeWarning);
    // Asked for variable data only: a subgroup whose samples would overrun one DOS record cannot
    // be read back from it.
    if (!kind.attribute && kind.subgroupSize > DosMaxSamples(kind.sampleWidth)) {
        platform::MessageBox(QString("The subgroup size %1 of '%2' does not fit in a DOS data record.\n\nThis "
                                     "characteristic is not converted.")
                                 .arg(kind.subgroupSize)
                                 .arg(treeText),
                             kSummaryCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        m_NotConverted << Path(header.path) + QString(": the subgroup size %1 does not fit").arg(kind.subgroupSize);
        return Outcome::Skipped;
    }
    // A number out of range costs this characteristic alone; Skipped lets ConvertPart go on with
    // the next.
    if (!CheckFileNumber(header, true)) {
        m_NotConverted << Path(header.path) + ": its DOS file number is out of range";
        return Outcome::Skipped;
    }
    if (!DosDataFilePath(header.path)) {
        platform::AfxMessageBox(QString("Unable to determine Data File Name for Header: %1.").arg(Path(header.path)));
        m_NotConverted << Path(header.path) + ": the name of its data file could not be made";
        return Outcome::Skipped;
    }
    ShowLine(kCharacteristicBar, "Converting Characteristic: " + treeText + " ...");
    ShowLine(kSubgroupBar, QString("Subgroups found for this Characteristic: %1, (DOS File # %2)")
                               .arg(FromDos(f[kDosSubgroupCount]))
                               .arg(DosFileNumber(header.path)));

    CQuorinDoc& doc = run.doc;
    QString deptProcess;
    NoteControlCharacters(treeText, "the characteristic");
    const QString key = DosCharacteristicKey(DosCharacteristicName(treeText), run.keys, &deptProcess);
    DosCharPages pages;
    // Worked on as a copy, so that the limits of a characteristic refused further down do not
    // widen the digits of later ones. The copy goes back into run.widths after the commit.
    DosPartWidths widths = run.widths;
    FillDosCharPages(f, key, deptProcess, opts, widths, pages);
    if (const std::optional<int> field = DosFieldNotFinite(pages)) {
        platform::MessageBox(QString("Field %1 of the DOS header of '%2' holds a number out of range.\n\nThis "
                                     "characteristic is not converted.")
                                 .arg(*field)
                                 .arg(treeText),
                             kSummaryCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        m_NotConverted << Path(header.path) + QString(": field %1 holds a number out of range").arg(*field);
        return Outcome::Skipped;
    }
    doc.m_SgSize = pages.required.m_SubgroupSize;
    doc.m_AttributeFlag = pages.required.m_DataType;
    doc.m_CurrentChar = key;
    doc.m_DeferredTable.clear();
    // The database is normally still open from DescribePart. If it is not, the same working file
    // is opened again before the field list is read.
    if ((!doc.m_DbOpen &&
         !doc.OpenPartDatabase(QString("DSN=Quorin Part Files;DBQ=%1;FIL=RedISAM;").arg(run.build.Path()))) ||
        !doc.Read_VarFieldTable()) {
        m_NotConverted << Path(header.path) + ": the characteristic could not be written";
        return Outcome::Skipped;
    }
    FitColumns(doc.m_Database, kCharTable,
               {{&pages.optional.m_SpecialInst, "Special Inst"},
                {&pages.optional.m_InspectionInfo, "Inspection Info"},
                {&pages.gage.m_KBSamplePrefix, "KBSamplePrefix"}});
    // The characteristic goes in whole, its subgroups with it, or not at all;
    // a stop by the user keeps it with the subgroups converted so far.
    std::optional<db::Transaction> whole;
    try {
        whole.emplace(doc.m_Database);
    } catch (const db::DbException& e) {
        platform::MessageBox(QString::fromStdString(e.Description()), kSummaryCaption,
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    // A return from here on without Commit destroys the transaction unfinished, and the
    // characteristic goes out with the rows written so far.
    if (!whole || !doc.CreateCharacteristic(&pages.required, &pages.optional, &pages.gage, &pages.format, &pages.misc)) {
        m_NotConverted << Path(header.path) + ": the characteristic could not be written";
        return Outcome::Skipped;
    }
    Outcome outcome = Outcome::Done;
    QString convertedLine;
    if (!opts.Has(kw::kDosConvertNoSgs) && DosInteger(f[kDosSubgroupCount]) > 0) {
        outcome = ConvertSubgroups(run, header, kind, key, convertedLine);
        // Only Skipped leaves without a commit. Stopped goes on to it, which keeps the subgroups
        // converted before the user stopped.
        if (outcome == Outcome::Skipped)
            return outcome;
    }
    try {
        whole->Commit();
    } catch (const db::DbException& e) {
        platform::MessageBox(QString::fromStdString(e.Description()), kSummaryCaption,
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        m_NotConverted << Path(header.path) + ": the characteristic could not be written";
        return Outcome::Skipped;
    }
    // Still empty when ConvertSubgroups was not called, either because of NOSGS or because the
    // header's count is 0 or less. A negative count is shown as 0.
    if (convertedLine.isEmpty()) {
        // No subgroups to convert: the characteristic still has its line.
        convertedLine = QString("%1, %2: 0 of %3 converted")
                            .arg(QFileInfo(run.path).fileName(), key)
                            .arg(std::max(DosInteger(f[kDosSubgroupCount]), 0));
        if (opts.Has(kw::kDosConvertNoSgs))
            convertedLine += ", left out by DOSCONVERT=NOSGS";
    }
    m_Converted << convertedLine;
    // From now on the key is taken, and another characteristic of the same name gets "process 2".
    // This entry is also what makes ConvertPart keep the file.
    run.keys << key;
    run.widths = widths;
    return outcome;
}

// The subgroups of the characteristic `key` into its table: Done (a data
// file cut short keeps the whole records before the cut), Stopped by the
// user (the rows before stay), or Skipped when a row was refused (the
// characteristic is left out). `convertedLine` gets the summary's line, to
// be shown once the rows are committed.
DosConversion::Outcome DosConversion::ConvertSubgroups(PartRun& run, const Header& header, const DosDataKind& kind,
                                                       const QString& key, QString& convertedLine)
{
    DosSubgroupJob job;
    job.key = key;
    job.layout = {kind.attribute, kind.subgroupSize, kind.sampleWidth, int(header.traceLines.size())};
    // The names come from the finished lines, so a repeated name arrives in its numbered form:
    // "Heat#3\tText\t10,PIR" gives the column "Heat#3".
    for (const QString& line : header.traceLines)
        job.traceColumns << line.section('\t', 0, 0);
    // ConvertCharacteristic has already turned away a header for which no data file name can be
    // made, so the fallback is not expected to be used.
    job.dataPath = DosDataFilePath(header.path).value_or(std::string());
    job.count = DosInteger(header.fields[kDosSubgroupCount]);
    job.fileNumber = DosFileNumber(header.path);
    job.debug = options::OptionText(m_Options).Has(kw::kConvertDebug);
    DosSubgroupTally tally;
    const DosSubgroupResult result = ConvertDosSubgroups(job, run.doc.m_Database, m_Hooks, tally);
    switch (result) {
    case DosSubgroupResult::Unread:
        // The rows read before the cut are kept, so the characteristic appears twice in the
        // summary: here with the shortfall, and in its normal line below.
        m_NotConverted << Path(job.dataPath) + QString(": %1 of %2 subgroups converted, the rest could not be read")
                                                   .arg(tally.converted)
                                                   .arg(job.count);
        break;
    case DosSubgroupResult::Refused:
        m_NotConverted << Path(job.dataPath) + QString(": subgroup %1 could not be written").arg(tally.read);
        // Returns before convertedLine is set; the caller drops the whole characteristic,
        // including the rows that did go in.
        return Outcome::Skipped;
    case DosSubgroupResult::Stopped:
    case DosSubgroupResult::Done:
        break;
    }
    convertedLine = QString("%1, %2: %3 of %4 converted, %5 invalidated for unreadable values, %6 moved to a free "
                           "time, %7 not placed")
                       .arg(QFileInfo(run.path).fileName(), key)
                       .arg(tally.converted)
                       .arg(job.count)
                       .arg(tally.unreadable)
                       .arg(tally.moved)
                       .arg(tally.unplaced);
    if (tally.empty > 0)
        convertedLine += QString(", %1 without pieces").arg(tally.empty);
    return result == DosSubgroupResult::Stopped ? Outcome::Stopped : Outcome::Done;
}

// The Part file takes its own name, in place of one the user chose to
// replace.
bool DosConversion::FinishPart(PartRun& run)
{
    // The database must be closed before the file is renamed, as it is still open under the
    // working name.
    run.doc.ClosePartDatabase();
    if (!run.build.Finish()) {
        m_NotConverted << run.path + ": the Part file could not be given its name";
        return false;
    }
    // Recorded only after the rename worked. From here PartFilePath keeps later part numbers of
    // this run away from the name.
    m_PartFiles << run.path;
    return true;
}

// The hooks are optional: without one, the line or bar is simply not shown, and the conversion
// runs the same.
void DosConversion::ShowLine(DosProgressBar bar, const QString& text) const
{
    if (m_Hooks.showLine)
        m_Hooks.showLine(bar, text);
}

void DosConversion::MoveBar(DosProgressBar bar, int position) const
{
    if (m_Hooks.moveBar)
        m_Hooks.moveBar(bar, position);
}

// Without a hook the answer is false, so the run goes to its end.
bool DosConversion::StopRequested() const { return m_Hooks.stopRequested && m_Hooks.stopRequested(); }

void DosConversion::NoteNotMade(const QString& partFile, const QString& why, const DosTreePart& part)
{
    m_NotConverted << partFile + ": not made, " + why + ": " + Names(part.characteristics).join(", ");
}

void DosConversion::NoteNotReached(const QString& partFile, const QStringList& characteristics)
{
    // With no names there is nothing to report, and the Part file gets no line.
    if (!characteristics.isEmpty())
        m_NotReached << partFile + ": " + characteristics.join(", ");
}

// The part numbers after the one the user stopped in.
void DosConversion::NoteLaterPartsNotReached(std::size_t stoppedPart)
{
    for (std::size_t p = stoppedPart + 1; p < m_Tree.size(); ++p) {
        const QString name = NameFromDos(DosPartFileName(m_Tree[p].text));
        // The name is worked out against the files finished so far. Two later part numbers with
        // the same name are therefore listed under the same path, as neither has been made.
        NoteNotReached(PartFilePath(name) + " (not made)", Names(m_Tree[p].characteristics));
    }
}

void DosConversion::NoteControlCharacters(const QString& name, const char* what)
{
    // The name is shown in its replaced form too, so that no control character reaches the summary
    // box.
    if (platform::text::FirstControlCharacter(name))
        m_Replaced << QString("%1 '%2': its control characters were written as \"_\"")
                          .arg(what, platform::text::ReplaceControlCharacters(name));
}

void DosConversion::ShowSummary() const
{
    QStringList parts;
    if (!m_Converted.isEmpty())
        parts << "Subgroups converted:\n\n" + m_Converted.join('\n');
    if (!m_NotConverted.isEmpty())
        parts << "These were not converted:\n\n" + m_NotConverted.join('\n');
    if (!m_NotReached.isEmpty())
        parts << "The conversion was stopped before these:\n\n" + m_NotReached.join('\n');
    if (!m_Replaced.isEmpty())
        parts << "These names were changed:\n\n" + m_Replaced.join('\n');
    if (parts.isEmpty())
        return;
    // The information icon is kept for a run in which nothing was left out, not reached or
    // renamed; otherwise the box carries the exclamation mark.
    const bool whole = m_NotConverted.isEmpty() && m_NotReached.isEmpty() && m_Replaced.isEmpty();
    platform::ScrolledMessageBox(parts.join("\n\n"), kSummaryCaption,
                                 platform::MB_OK | (whole ? platform::MB_ICONINFORMATION : platform::MB_ICONEXCLAMATION));
}
