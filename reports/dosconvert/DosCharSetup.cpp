/*
 * Turns the text fields of a DOS header into the page records of one new characteristic.
 * DosCharacteristicName and DosCharacteristicKey make its name and a key not yet in the Part file;
 * FillDosCharPages then fills all pages but the startup page, which keeps its defaults.
 * DosFieldNotFinite is meant to run on the filled pages before they are written. The caller
 * carries DosPartWidths from one characteristic to the next, so the digits shown can grow within a
 * Part file but not shrink.
 */
#include "reports/dosconvert/DosCharSetup.h"

#include "document/DocumentName.h"
#include "document/options/OptionKeywords.h"
#include "platform/text/LineText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Characters.h"
#include "reports/dosfiles/DosText.h"

#include <algorithm>
#include <climits>
#include <cmath>

QString FromDos(std::string_view bytes) { return QString::fromStdString(DosText(bytes)); }

namespace {

QString Upper(const std::string& bytes) { return FromDos(bytes).toUpper(); }

double Number(const QString& text) { return platform::ReadNumber(text.toStdString()); }

// The gage port: 0, or the highest of CONVERTCOMM=1 to =4.
int CommPort(const options::OptionText& specialOptions)
{
    return specialOptions.LastOf(options::keywords::kConvertComm) + 1;
}

// Field 20 holds the sigmas "2" to "6"; the page keeps their index, held
// within 0..4. An empty or unreadable field gives "3"; a number beyond the
// range of an int is no count at all and gives the first choice, "2".
int HistogramSigmas(const std::string& field20)
{
    const std::optional<double> sigmas = platform::ReadStrictNumber(DosTrim(field20));
    if (!sigmas)
        return 1;
    // Written as a negated range test so that a NaN, which fails both comparisons, also ends here
    // and does not reach the cast.
    if (!(*sigmas >= double(INT_MIN) && *sigmas <= double(INT_MAX)))
        return 0;
    // "4" gives index 2 and "9" is held at 4. The subtraction is done in long long because INT_MIN
    // - 2 would overflow an int.
    return int(std::clamp(static_cast<long long>(*sigmas) - 2, 0LL, 4LL));
}

// "12.375" asks for 3 decimals and 2 integer places; in "-1.5" the sign counts as a place. A limit
// without a point, such as "1500", widens nothing.
void Widen(const QString& limit, DosPartWidths& widths)
{
    const qsizetype dot = limit.indexOf('.');
    if (dot < 0)
        return;
    widths.decimals = std::max(widths.decimals, int(limit.size() - dot - 1));
    widths.integers = std::max(widths.integers, int(dot));
}

// Variable data shows at least 3 decimals, and calculated values one more: limits with 4 decimals
// give 4 and 5. Attribute data has fixed decimals, but its integer places still follow the widths
// gathered so far.
void FillFormats(bool attribute, const DosPartWidths& widths, CNewCharFormat& f)
{
    const int left = std::max(2, widths.integers);
    f.m_FMTscale_Left = f.m_FMTspecs_Left = f.m_FMTcalcs_Left = f.m_FMTsamps_Left = left;
    if (attribute) {
        f.m_FMTscale_Right = 1;
        f.m_FMTspecs_Right = 2;
        f.m_FMTcalcs_Right = 2;
        f.m_FMTsamps_Right = 0;
        return;
    }
    const int d = std::max(3, widths.decimals);
    f.m_FMTscale_Right = f.m_FMTspecs_Right = f.m_FMTsamps_Right = d;
    f.m_FMTcalcs_Right = d + 1;
}

void FillRequired(const DosHeaderFields& fields, const DosDataKind& kind, DosCharPages& pages,
                  QString upper, QString target, QString lower)
{
    CNewCharRequired& r = pages.required;
    // This points into the same DosCharPages. A copy of the record would still point at the format
    // page of the old one, so the pages have to stay where they were filled.
    r.m_pFormatPage = &pages.format;
    r.m_DataType = kind.attribute ? 1 : 0;
    r.m_SubgroupSize = kind.subgroupSize;
    // The lower limit is asked first, so 1 wins when both fields are unilateral.
    r.m_Unilateral = IsDosUnilateral(fields[kDosLowerSpec]) ? 1 : IsDosUnilateral(fields[kDosUpperSpec]) ? 2 : 0;
    r.m_USL = Number(upper);
    r.m_Target = Number(target);
    r.m_LSL = Number(lower);
    r.m_StartupView = kind.attribute ? "P" : "X";
    r.m_AttFile = "example.att";
}

void FillOptional(const DosHeaderFields& fields, const DosOptions& opts, CNewCharOptional& o)
{
    o.m_SpecialInst = FromDos(opts.text);
    // The three fields are joined with nothing between them, and the result may be longer than its
    // column; it is not cut here.
    o.m_InspectionInfo =
        FromDos(fields[kDosInspectionInfo1]) + FromDos(fields[kDosInspectionInfo2]) + FromDos(fields[kDosInspectionInfo3]);
    const DosModifiedLimits limits = ParseDosModifiedLimits(fields[kDosModifiedLimits]);
    o.m_UCLx = limits.upperX;
    o.m_LCLx = limits.lowerX;
    o.m_UCLr = limits.upperR;
    o.m_LCLr = limits.lowerR;
    o.m_VSXL = opts.chartLow;
    o.m_VSXI = opts.chartInterval;
    o.m_VSRI = opts.rangeInterval;
    o.m_VSHL = opts.histogramLow;
    o.m_VSHI = opts.histogramInterval;
    o.m_HistogramSigmas = HistogramSigmas(fields[kDosHistogramSigmas]);
}

} // namespace

QString DosCharacteristicName(const QString& treeText)
{
    // "|" is among them: the text-quoting rule would make it "/" in the
    // description row's key and leave the table's name unlike it. A control
    // character, which no name may hold, becomes "_".
    static const QString kNotInNames = "`'![].:|";
    QString name = platform::text::ReplaceControlCharacters(treeText);
    const auto isDigit = [&](qsizetype i) { return i >= 0 && i < treeText.size() && treeText[i].isDigit(); };
    // One index serves both texts, which relies on the replacement keeping the length. "DIA 1.5"
    // becomes "DIA 1_5", while "NO.A" becomes "NO A".
    for (qsizetype i = 0; i < name.size(); ++i)
        if (kNotInNames.contains(treeText[i]))
            name[i] = isDigit(i - 1) || isDigit(i + 1) ? '_' : ' ';
    name = name.trimmed();
    return name.isEmpty() ? "Unknown" : name;
}

QString DosCharacteristicKey(const QString& name, const QStringList& keys, QString* deptProcess)
{
    // The key column holds 64 characters: a longer name is cut to leave
    // room for its dept/process.
    constexpr int kKeyCharacters = 64;
    QString dept = "process";
    // Captures dept by reference, so each call builds the key from its present value. " ----
    // process" takes 13 characters and leaves 51 for the name; with "process 2" there are 49.
    const auto key = [&] {
        const QString tail = " ---- " + dept;
        return platform::LeftCharacters(name, kKeyCharacters - int(tail.size())).trimmed() + tail;
    };
    for (int n = 2; std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return SameName(k, key()); }); ++n)
        dept = "process " + QString::number(n);
    *deptProcess = dept;
    return key();
}

void FillDosCharPages(const DosHeaderFields& fields, const QString& key, const QString& deptProcess,
                      const options::OptionText& specialOptions, DosPartWidths& widths, DosCharPages& pages)
{
    const DosDataKind kind = ParseDosDataKind(fields[kDosDataKind]);
    const QString upper = Upper(fields[kDosUpperSpec]), lower = Upper(fields[kDosLowerSpec]);
    QString target = Upper(fields[kDosTarget]);
    // The text is already in upper case, so the word is found however the header spells it.
    if (target.startsWith("UNILAT"))
        target = "0.0";
    FillRequired(fields, kind, pages, upper, target, lower);
    pages.required.m_CharName = key;
    pages.required.m_DeptProcess = deptProcess;

    const DosOptions opts = ParseDosOptions(fields[kDosOptions], kind.attribute);
    FillOptional(fields, opts, pages.optional);

    CNewCharGage& g = pages.gage;
    g.m_KBSamplePrefix = FromDos(opts.keyboardPrefix);
    g.m_CommPort = CommPort(specialOptions);
    g.m_CommHandshaking = 2;
    g.m_CommParms = "9600,N,8,1";

    // Has to come before FillFormats, so that this characteristic's own limits count towards its
    // digits.
    if (!kind.attribute)
        for (const QString& limit : {upper, lower, target})
            Widen(limit, widths);
    FillFormats(kind.attribute, widths, pages.format);
}

std::optional<int> DosFieldNotFinite(const DosCharPages& pages)
{
    const CNewCharRequired& r = pages.required;
    const CNewCharOptional& o = pages.optional;
    const auto finite = [](std::initializer_list<double> values) {
        return std::ranges::all_of(values, [](double v) { return std::isfinite(v); });
    };
    if (!finite({r.m_USL}))
        return kDosUpperSpec;
    if (!finite({r.m_Target}))
        return kDosTarget;
    if (!finite({r.m_LSL}))
        return kDosLowerSpec;
    if (!finite({o.m_VSXL, o.m_VSXI, o.m_VSRI, o.m_VSHL, o.m_VSHI}))
        return kDosOptions;
    // A modified limit that is absent stands as 0 here and passes.
    if (!finite({o.m_UCLx.value_or(0.0), o.m_LCLx.value_or(0.0), o.m_UCLr.value_or(0.0), o.m_LCLr.value_or(0.0)}))
        return kDosModifiedLimits;
    return std::nullopt;
}
