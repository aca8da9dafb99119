// libFuzzer target: any bytes as a DOS header or data file, read field by
// field at widths the input's first bytes choose, and as the name of a
// header file. The reader must never fail, nor give a value longer than its
// field, with a NUL, or (beyond one character) with trailing white space;
// every record position must come out at its full width; the summary count
// must stay within 0..9000; every number of a row must be finite. The
// header's fields also go through the conversion's characteristic set-up,
// whose pages must hold a histogram choice of 0..4 and digits within a
// limit text's width, and name the field of any number that is not finite. Run
// with -dict=fuzz/dosfiles/dos.dict.
#include "document/options/OptionText.h"
#include "platform/ui/Characters.h"
#include "reports/dosconvert/DosCharSetup.h"
#include "reports/dosfiles/DosFileNames.h"
#include "reports/dosfiles/DosHeader.h"
#include "reports/dosfiles/DosRecord.h"
#include "reports/dosfiles/DosSubgroup.h"
#include "reports/dosfiles/DosText.h"
#include "reports/dosfiles/FieldFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

class Silent : public FieldFileMessages {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The file of the input, in memory: its path names the open descriptor.
std::string InputFile(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("dosfile", MFD_CLOEXEC);
    Check(fd >= 0 && ftruncate(fd, 0) == 0);
    Check(pwrite(fd, data, size, 0) == ssize_t(size));
    return "/proc/self/fd/" + std::to_string(fd);
}

void CheckRecord(const std::string& value)
{
    const DosRecord r(value);
    Check(r.DateText().size() == 5 && r.ShiftText().size() == 3 && r.TimeText().size() == 5);
    Check(r.YearText().size() == 3 && r.PiecesText().size() == (r.WideAttributeLayout() ? 5u : 3u));
    for (int k = 0; k < DosMaxSamples(6) + 2; ++k)
        Check(r.Sample(k, 6).size() == 6 && r.Sample(k, 8).size() == 8);
    for (int k = 0; k < kDosAttributeItems; ++k)
        Check(r.AttributeDescription(k).size() == 10);
    Check(r.TraceValues(6).size() == 6 && r.TraceValues(6)[5].size() == 15 && r.TraceValues(12).size() == 10);
    r.ShiftMarksInvalid();
    r.OwnMarkInvalid();
    r.HasOwnYear();
    // As a row, read twice by one reader so that the second must move: a
    // real date and time, one value per sample or item, placed or counted.
    for (const DosSubgroupLayout layout : {DosSubgroupLayout{false, 25, 6, 10}, DosSubgroupLayout{true, 10, 6, 6}}) {
        DosSubgroupReader reader(layout);
        for (int pass = 0; pass < 2; ++pass) {
            const DosSubgroupRow row = reader.Read(r);
            Check(row.month >= 1 && row.month <= 12 && row.day >= 1 && row.day <= 31);
            Check(row.hour >= 0 && row.hour <= 23 && row.minute >= 0 && row.minute <= 59 && row.second >= 0 &&
                  row.second <= 59);
            Check(row.samples.size() == (layout.attribute ? 0u : 25u) &&
                  row.items.size() == (layout.attribute ? 10u : 0u));
            Check(!row.unreadable || row.invalidated);
            for (const std::optional<double>& sample : row.samples)
                Check(!sample || std::isfinite(*sample));
            for (const DosAttributeItem& item : row.items)
                Check(!item.count || std::isfinite(*item.count));
            Check((!row.pieces || std::isfinite(*row.pieces)) && (!row.nonconforming || std::isfinite(*row.nonconforming)));
            Check(row.trace.size() == std::size_t(layout.traceColumns));
            Check(pass == 0 || row.empty || row.moved || row.unplaced);
        }
    }
}

void CheckValue(const std::string& value, unsigned width)
{
    Check(value.size() <= width && value.find('\0') == std::string::npos);
    if (value.size() > 1) {
        const char last = value.back();
        Check(last != ' ' && last != '\t' && last != '\r' && last != '\n');
    }
    const std::string text = DosText(value);
    Check(DosText(text) == text);
    ParseDosDataKind(value);
    ParseDosTraceNames(value);
    ParseDosOptions(value, value.size() % 2);
    ParseDosModifiedLimits(value);
    IsDosUnilateral(value);
    DosInteger(value);
}

bool Finite(std::initializer_list<double> values)
{
    return std::ranges::all_of(values, [](double v) { return std::isfinite(v); });
}

void CheckCharSetup(const DosHeaderFields& fields, bool comm)
{
    const options::OptionText options(comm ? "CONVERTCOMM=1, CONVERTCOMM=2, " : "");
    DosPartWidths widths;
    DosCharPages pages;
    FillDosCharPages(fields, "Key ---- process", "process", options, widths, pages);
    const CNewCharRequired& r = pages.required;
    const CNewCharOptional& o = pages.optional;
    const CNewCharFormat& f = pages.format;
    Check(o.m_HistogramSigmas >= 0 && o.m_HistogramSigmas <= 4);
    Check(pages.gage.m_CommPort == (comm ? 2 : 0));
    // Upper-casing may lengthen a limit's text up to threefold ("ß" gives "SS").
    constexpr int kWidest = 3 * int(kDosFieldBytes);
    for (const int left : {f.m_FMTscale_Left, f.m_FMTspecs_Left, f.m_FMTcalcs_Left, f.m_FMTsamps_Left})
        Check(left >= 2 && left < kWidest);
    for (const int right : {f.m_FMTscale_Right, f.m_FMTspecs_Right, f.m_FMTcalcs_Right, f.m_FMTsamps_Right})
        Check(right >= 0 && right <= kWidest);
    const bool finite = Finite({r.m_USL, r.m_Target, r.m_LSL, o.m_VSXL, o.m_VSXI, o.m_VSRI, o.m_VSHL, o.m_VSHI,
                                o.m_UCLx.value_or(0), o.m_LCLx.value_or(0), o.m_UCLr.value_or(0), o.m_LCLr.value_or(0)});
    const std::optional<int> refused = DosFieldNotFinite(pages);
    Check(refused.has_value() != finite);
    Check(!refused || *refused == kDosUpperSpec || *refused == kDosTarget || *refused == kDosLowerSpec ||
          *refused == kDosOptions || *refused == kDosModifiedLimits);

    const QString name = DosCharacteristicName(FromDos(fields[kDosCharacteristic]));
    Check(!name.isEmpty() && name == name.trimmed());
    QString deptProcess;
    const QString first = DosCharacteristicKey(name, {}, &deptProcess);
    const QString tail = " ---- process";
    Check(deptProcess == "process" && first.endsWith(tail) && platform::CharacterCount(first) <= 64 &&
          name.startsWith(first.chopped(tail.size())));
    const QString key = DosCharacteristicKey(name, {first}, &deptProcess);
    Check(deptProcess == "process 2" && key.endsWith(" ---- process 2") && platform::CharacterCount(key) <= 64);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr unsigned kWidths[] = {1, 999, kDosFieldBytes, kDosRecordBytes, 3 * kDosFieldBytes, 0, 2, 5};
    Silent silent;
    const std::string path = InputFile(data, size);

    CFieldFile header(silent);
    DosHeaderSummary summary;
    if (header.ReadDosHeader(path, summary))
        Check(summary.subgroupCount >= 0 && summary.subgroupCount <= kDosMaxListedSubgroups
              && (summary.kind == "A" || summary.kind == "V"));
    Check(!header.IsOpen());
    DosHeaderFields fields;
    if (header.ReadDosFields(path, {1, 1, 1, 1, 1, 4, 1, 1, 2, 1, 1, 1, 3, 1, 1}, fields))
        for (const std::string& field : fields.value)
            CheckValue(field, kDosFieldBytes);
    Check(!header.IsOpen());
    // As the conversion reads a header: fields 11 and 12 as one block.
    if (header.ReadDosFields(path, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1}, fields))
        CheckCharSetup(fields, size % 2);
    Check(!header.IsOpen());

    CFieldFile file(silent);
    Check(file.OpenWithMessage(path));
    std::string value;
    for (std::size_t i = 0; i < 64 && i < size; ++i) {
        const unsigned width = kWidths[data[i] % std::size(kWidths)];
        if (!file.ReadField(value, width))
            break;
        if (width == CFieldFile::kOneByte || width == CFieldFile::kRestOfFile)
            Check(!value.empty() && value.size() <= width);
        else
            CheckValue(value, width);
        if (width == kDosRecordBytes)
            CheckRecord(value);
    }

    const std::string name(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
    IsDosHeaderName(name);
    DosFileNumber(name);
    if (const auto dataPath = DosDataFilePath(name))
        Check(dataPath->find("DATA") != std::string::npos);
    const std::string partName = DosPartFileName(name);
    Check(!partName.empty() && partName.find_first_of("*?/\\><\",:;|") == std::string::npos);
    return 0;
}
