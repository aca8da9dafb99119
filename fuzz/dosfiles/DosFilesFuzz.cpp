// libFuzzer target: any bytes as a DOS header or data file, read field by
// field at widths the input's first bytes choose, and as the name of a
// header file. The reader must never fail, nor give a value longer than its
// field, with a NUL, or (beyond one character) with trailing white space;
// every record position must come out at its full width; the summary count
// must stay within 0..9000. Run with -dict=fuzz/dosfiles/dos.dict.
#include "reports/dosfiles/DosFileNames.h"
#include "reports/dosfiles/DosHeader.h"
#include "reports/dosfiles/DosRecord.h"
#include "reports/dosfiles/DosText.h"
#include "reports/dosfiles/FieldFile.h"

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
