/*
 * Copies a document's characteristic into the editor's page records, signs the document up on a
 * gage port again, and re-reads its description without losing what the window chose. Filling goes
 * one way, from document to pages, with one helper for each record. The re-read rests on three
 * lists of member pointers: the same list drives the copy taken before the read and the restore
 * after it, so a value finds its member by its place in the list.
 */
#include "setup/charsheet/CharacteristicEditing.h"

#include "charts/view/ChartInput.h"
#include "document/AppState.h"
#include "document/CharPages.h"
#include "document/GageGuestList.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "setup/charsheet/CharacteristicPages.h"

#include <vector>

namespace chareditor {

namespace {

const QString kKeySeparator = " ---- ";

void FillRequired(const CQuorinDoc& doc, CNewCharRequired& page)
{
    const QString& key = doc.m_CurrentChar;
    // The first separator splits the key: "Bore ---- Lathe 2" gives the name "Bore" and the
    // dept/process "Lathe 2", and a second separator would stay in the dept/process. A key without
    // one is all name, and the dept/process then comes from the document's own field.
    const qsizetype cut = key.indexOf(kKeySeparator);
    page.m_CharName = cut < 0 ? key : key.left(cut);
    page.m_DeptProcess = cut < 0 ? doc.m_DeptProcess : key.mid(cut + kKeySeparator.size());
    page.m_DataType = doc.m_AttributeFlag;
    page.m_Unilateral = doc.m_Unilateral;
    page.m_USL = doc.m_USL;
    page.m_Target = doc.m_Target;
    page.m_LSL = doc.m_LSL;
    page.m_SDType = doc.m_SdType;
    page.m_StartupView = doc.m_StartupViewType;
    page.m_AttFile = doc.m_Spare1;
    // The sign carries the mark, so a size of 5 is held as -5 in the record. Code that reads the
    // record as a size has to allow for the negative value.
    page.m_SubgroupSize = -doc.m_SgSize;
}

void FillOptional(const CQuorinDoc& doc, CNewCharOptional& page)
{
    page.m_SpecialInst = doc.m_SpecialInst;
    page.m_InspectionInfo = doc.m_InspectionInfo;
    page.m_CadFilename = doc.m_CadFilename;
    page.m_AutoSave = doc.m_AutoSave != 0;
    page.m_ModifiedLimits = doc.m_ModifiedLimits != 0;
    page.m_AutoMod = doc.m_AutoMod;
    page.m_MaxSGs = doc.m_MaxSGs;
    page.m_UCLx = doc.m_UCLx;
    page.m_LCLx = doc.m_LCLx;
    page.m_UCLr = doc.m_UCLr;
    page.m_LCLr = doc.m_LCLr;
    page.m_VSXL = doc.m_VSXL;
    page.m_VSXI = doc.m_VSXI;
    page.m_VSRI = doc.m_VSRI;
    page.m_VSHL = doc.m_VSHL;
    page.m_VSHI = doc.m_VSHI;
    page.m_HistogramSigmas = doc.m_HistogramSigmas;
    page.m_MAWS = doc.m_MAWS;
}

void FillGage(const CQuorinDoc& doc, CNewCharGage& page)
{
    page.m_GageID = doc.m_GageID;
    page.m_GageIDPos = doc.m_GageIDPos;
    page.m_GageSPos = doc.m_GageSPos;
    page.m_GageSBytes = doc.m_GageSBytes;
    page.m_MinGageRecLen = doc.m_MinGageRecLen;
    page.m_MaxGageRecLen = doc.m_MaxGageRecLen;
    page.m_MathFormula = doc.m_MathFormula;
    page.m_ApplyToGage = doc.m_ApplyToGage;
    page.m_ApplyToKeyboard = doc.m_ApplyToKeyboard;
    page.m_KBSamplePrefix = doc.m_KBSamplePrefix;
    // The stored port goes to the page because m_CommPort may hold a station's COMM# port, which
    // RenewGageSignup puts there and which should not appear as the characteristic's own setting.
    page.m_CommPort = doc.m_CommPortStored;
    page.m_CommHandshaking = doc.m_CommHandshaking;
    page.m_CommParms = doc.m_CommParms;
}

void FillFormat(const CQuorinDoc& doc, CNewCharFormat& page)
{
    page.m_FMTscale_Left = doc.m_FmtScaleLeft;
    page.m_FMTscale_Right = doc.m_FmtScaleRight;
    page.m_FMTspecs_Left = doc.m_FmtSpecsLeft;
    page.m_FMTspecs_Right = doc.m_FmtSpecsRight;
    page.m_FMTcalcs_Left = doc.m_FmtCalcsLeft;
    page.m_FMTcalcs_Right = doc.m_FmtCalcsRight;
    page.m_FMTsamps_Left = doc.m_FmtSampsLeft;
    page.m_FMTsamps_Right = doc.m_FmtSampsRight;
}

void FillMisc(CQuorinDoc& doc, CNewCharStartup& page)
{
    // The record keeps the address of the document, which is why this helper takes it non-const;
    // the document has to outlive the record's use of it.
    page.m_pDoc = &doc;
    // The order here must match m_ShowFlags: even indexes are the show switches and odd ones the
    // pop-ups, so flag 4 sets m_ShowAverage and flag 5 m_PopupAverage. The loop's 14 is the length
    // of this array, and the two change together.
    bool* const switches[] = {&page.m_ShowMin,     &page.m_PopupMin,     &page.m_ShowMax,    &page.m_PopupMax,
                              &page.m_ShowAverage, &page.m_PopupAverage, &page.m_ShowMedian, &page.m_PopupMedian,
                              &page.m_ShowRange,   &page.m_PopupRange,   &page.m_ShowStdDev, &page.m_PopupStdDev,
                              &page.m_ShowInspInfo, &page.m_PopupInspInfo};
    for (int i = 0; i < 14; ++i)
        *switches[i] = doc.m_ShowFlags[i] != 0;
}

// The choices a window made for its chart, which the description row does
// not hold.
constexpr bool CQuorinDoc::*kKeptSwitches[] = {
    &CQuorinDoc::m_SelMostRecent,  &CQuorinDoc::m_SelToday,       &CQuorinDoc::m_SelYesterdayToday,
    &CQuorinDoc::m_SelYears,       &CQuorinDoc::m_SelThisYear,    &CQuorinDoc::m_SelThisQuarter,
    &CQuorinDoc::m_SelThisMonth,   &CQuorinDoc::m_SelThisWeek,    &CQuorinDoc::m_SelQuarter,
    &CQuorinDoc::m_SelMonth,       &CQuorinDoc::m_SelWeekOf,      &CQuorinDoc::m_SelUserQuery,
    &CQuorinDoc::m_LimitsComputed, &CQuorinDoc::m_LimitsExtended, &CQuorinDoc::m_LimitsModified,
    &CQuorinDoc::m_SdRd2,          &CQuorinDoc::m_SdRms,          &CQuorinDoc::m_ReportStandard,
    &CQuorinDoc::m_ReportAction,   &CQuorinDoc::m_ReportBlankSheet, &CQuorinDoc::m_ReportLong,
    &CQuorinDoc::m_BlankSheetReport, &CQuorinDoc::m_ActionReport, &CQuorinDoc::m_LongReport};
// A list holds members of one type, since the helpers below deduce a single T from it. A further
// field to keep goes into the list of its type, and both the copy and the restore then include it.
constexpr int CQuorinDoc::*kKeptNumbers[] = {&CQuorinDoc::m_MostRecentCount, &CQuorinDoc::m_ChartWidth,
                                             &CQuorinDoc::m_MonthIndex,      &CQuorinDoc::m_QuarterIndex,
                                             &CQuorinDoc::m_PickSample,      &CQuorinDoc::m_BlankSheetRoom};
constexpr QString CQuorinDoc::*kKeptTexts[] = {&CQuorinDoc::m_SelectionTitle, &CQuorinDoc::m_YearsText,
                                               &CQuorinDoc::m_WeekText};

// Taking the array by reference keeps its length N as part of the type. The values come out in
// list order, which Restore counts on.
template <typename T, std::size_t N>
std::vector<T> Copied(const CQuorinDoc& doc, T CQuorinDoc::* const (&members)[N])
{
    std::vector<T> values;
    for (T CQuorinDoc::*member : members)
        values.push_back(doc.*member);
    return values;
}

// `values` must come from Copied with the same list: it is indexed up to N without a check, and
// another list of the same type would put values into the wrong members.
template <typename T, std::size_t N>
void Restore(CQuorinDoc& doc, T CQuorinDoc::* const (&members)[N], const std::vector<T>& values)
{
    for (std::size_t i = 0; i < N; ++i)
        doc.*members[i] = values[i];
}

} // namespace

QString EditCaption(const CQuorinDoc& doc)
{
    return QString("Edit characteristic: '%1'").arg(doc.m_CurrentChar);
}

void FillPages(CQuorinDoc& doc, CharacteristicPages& pages)
{
    FillRequired(doc, pages.required);
    FillOptional(doc, pages.optional);
    FillGage(doc, pages.gage);
    FillFormat(doc, pages.format);
    FillMisc(doc, pages.misc);
}

void RenewGageSignup(CQuorinDoc& doc, const CNewCharGage& gage, const QString& specialOptions,
                     GageGuestList& guests)
{
    // An initial port still at -1 means the Input Options page was never shown, so the sign-up in
    // force is left alone.
    if (gage.m_InitialCommPort == -1)
        return;
    // The old port is known only from m_CommPort, so the sign-out has to come before that field is
    // overwritten below. A port of 0 or less has nothing to sign out of.
    if (doc.m_CommPort > 0)
        guests.CommSignout(&doc, doc.m_CommPort);
    int port = gage.m_CommPort;
    const options::OptionText options(specialOptions.toStdString());
    // With COMM#3 among the options, a page port of 1 becomes 3, while a page port of 0 stays 0:
    // the option redirects a port in use but does not turn one on.
    if (const auto station = options.Number(options::keywords::kCommPort); station && port > 0)
        port = int(*station);
    guests.CommSignup(&doc, port, gage.m_CommParms, gage.m_CommHandshaking, gage.m_GageID, gage.m_GageIDPos,
                      int(gage.m_GageID.size()), gage.m_GageSPos, gage.m_GageSBytes, gage.m_MinGageRecLen,
                      gage.m_MaxGageRecLen, gage.m_MathFormula);
    // Closing the document signs it out of the port it is signed up on now,
    // also when the description is not written.
    doc.m_CommPort = port;
    doc.m_CommSignedUp = true;
}

bool RereadKeepingChartChoices(CQuorinDoc& doc)
{
    // The copies are taken first because the read overwrites these members. When it fails, the
    // function returns before anything is put back.
    const std::vector<bool> switches = Copied(doc, kKeptSwitches);
    const std::vector<int> numbers = Copied(doc, kKeptNumbers);
    const std::vector<QString> texts = Copied(doc, kKeptTexts);
    if (!doc.ReadCharDescTable(false))
        return false;
    Restore(doc, kKeptSwitches, switches);
    Restore(doc, kKeptNumbers, numbers);
    Restore(doc, kKeptTexts, texts);
    // This follows the restore so that it works on the kept choices rather than on those the read
    // left. Without an application state, median mode counts as off.
    chartview::FollowEnteredLimits(doc, doc.m_pApp && doc.m_pApp->m_MedianMode);
    // The kept switch may ask for extended limits that the new description no longer has. Extended
    // then goes off and computed comes on, so a limit choice remains; if modified limits were
    // chosen instead, computed is not touched.
    if (!doc.AnyExtendedLimit()) {
        if (doc.m_LimitsExtended)
            doc.m_LimitsComputed = true;
        doc.m_LimitsExtended = false;
    }
    return true;
}

} // namespace chareditor
