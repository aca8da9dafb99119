// The characteristics of a Part file: their description rows in
// [_QDZ2_Char Descriptions] and their subgroup tables.
#include "document/DocumentName.h"
#include "document/QuorinDoc.h"

#include "document/AppState.h"
#include "document/CharPages.h"
#include "document/DocumentHost.h"
#include "document/DocumentSupport.h"
#include "document/options/OptionKeywords.h"
#include "platform/db/DateTime.h"
#include "platform/os/Clock.h"
#include "platform/text/LineText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Prompt.h"

#include <QDir>

#include <charconv>
#include <cmath>

using platform::db::DbException;
using platform::db::DbMemoryException;
namespace db = platform::db;
using docsupport::Description;
using docsupport::Text;
namespace kw = options::keywords;

namespace {

constexpr int kDescriptionColumns = 58;
const char* const kDescTable = "_QDZ2_Char Descriptions";

// The stored key that a line-based file (a layout, a station file) wrote as
// `key`: one made before control characters were refused holds a line break
// that the file holds as a blank. Empty when no stored key was written so.
QString KeyWrittenAs(db::Database& database, const QString& key)
{
    try {
        db::Recordset keys(database);
        keys.Open(std::string("SELECT [Characteristic ---- Dept/Process] FROM [") + kDescTable + "]");
        for (; !keys.IsEOF(); keys.MoveNext()) {
            const QString stored = QString::fromStdString(keys.GetText(0));
            if (platform::text::OneLine(stored) != stored && SameName(platform::text::OneLine(stored), key))
                return stored;
        }
    } catch (const DbException&) {
        // The select of the row has told the table's fault, or tells it next.
    }
    return {};
}

// An extended limit as stored: Null where none was entered.
std::optional<double> StoredLimit(const db::Recordset& rs, int index)
{
    return rs.IsNull(index) ? std::nullopt : std::optional(rs.GetDouble(index));
}

// Yes/No columns and check boxes stored as -1 read as 1.
int Flag(const db::Recordset& rs, int index)
{
    const int value = rs.GetShort(index);
    return value == -1 ? 1 : value;
}

// A number of the special options; nothing when the keyword is absent or
// the number lies outside the keyword's range.
std::optional<int> OptionNumber(const ::options::OptionText& options, const ::options::OptionKeyword& keyword)
{
    const std::optional<double> value = options.Number(keyword);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

QString WithoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// "%w.rf" for `left` digits before the point and `right` after it.
QString NumberFormat(int left, int right)
{
    return QString::asprintf("%%%d.%df", left + right + 1, right);
}

// A relative attribute file is taken from the current folder.
QString AttributeFilePath(const QString& name)
{
    if (name.isEmpty())
        return name;
    const bool absolute = name.startsWith('/') || name.startsWith("\\\\") || (name.size() > 1 && name[1] == u':');
    if (absolute)
        return name;
    const QString folder = QDir::currentPath();
    if (folder.isEmpty())
        return {};
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString Quoted(const QString& text)
{
    return '\'' + CQuorinDoc::SqlQuoteText(text) + '\'';
}

// A finite number as the literal that reads back as the same double: the
// shortest round-trip digits, never rounded to six places.
QString Number(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text);
}

} // namespace

// Columns 1 to 58 of the selected row into the document.
static void ReadDescriptionRow(CQuorinDoc& d, const options::OptionText& options)
{
    const db::Recordset& rs = d.m_Recordset;
    const QString kind = Text(rs, 1).toUpper();
    d.m_AttributeFlag = 0;
    if (kind == "A")
        d.m_AttributeFlag = 1;
    else if (kind != "V")
        platform::AfxMessageBox("Error, Illegal value for Variable/Attribute Flag detected in QuorinDoc ~ 2010");

    // The chart kind "?" makes the next toolbar switch redraw the toolbar.
    if (DocumentHost* host = TheDocumentHost())
        host->ForgetFrameChartKind();

    d.m_Unilateral = rs.GetShort(2);
    d.m_SgSize = rs.GetShort(3);
    d.m_USL = rs.GetDouble(4);
    d.m_Target = rs.GetDouble(5);
    d.m_LSL = rs.GetDouble(6);
    d.m_StartupViewType = Text(rs, 7);
    const QString views = d.m_AttributeFlag ? "PUNCE" : "XRHE";
    if (d.m_StartupViewType.isEmpty() || !views.contains(d.m_StartupViewType[0]))
        d.m_StartupViewType = d.m_AttributeFlag ? "P" : "X";

    d.m_SpecialInst = Text(rs, 8);
    d.m_InspectionInfo = Text(rs, 9);
    d.m_CadFilename = Text(rs, 10);
    d.m_AutoSave = Flag(rs, 11);
    d.m_ModifiedLimits = rs.GetShort(12);
    d.m_AutoMod = rs.GetDouble(13);
    d.m_MaxSGs = rs.GetShort(14);
    d.m_UCLx = StoredLimit(rs, 15);
    d.m_LCLx = StoredLimit(rs, 16);
    d.m_UCLr = StoredLimit(rs, 17);
    d.m_LCLr = StoredLimit(rs, 18);
    // A stored UCLr of 0 is no limit (no range lies below it): files that
    // knew no empty field hold 0 for one.
    if (d.m_UCLr == 0.0)
        d.m_UCLr.reset();
    d.m_VSXL = rs.GetDouble(19);
    d.m_VSXI = rs.GetDouble(20);
    d.m_VSRI = rs.GetDouble(21);
    d.m_VSHL = rs.GetDouble(22);
    d.m_VSHI = rs.GetDouble(23);
    d.m_HistogramSigmas = rs.GetShort(24);
    d.m_MAWS = rs.GetShort(25);
    d.m_GageID = Text(rs, 26);
    d.m_GageIDPos = rs.GetShort(27);
    d.m_GageSPos = rs.GetShort(28);
    d.m_GageSBytes = rs.GetShort(29);
    d.m_MinGageRecLen = rs.GetShort(30);
    d.m_MaxGageRecLen = rs.GetShort(31);
    d.m_GageOptions = Text(rs, 32);

    // COMM#n in the options moves a characteristic with a gage port to port n
    // on this station; the stored port stays as it is.
    d.m_CommPort = d.m_CommPortStored = rs.GetShort(33);
    if (const auto port = OptionNumber(options, kw::kCommPort); port && d.m_CommPort > 0)
        d.m_CommPort = *port;

    d.m_CommHandshaking = rs.GetShort(34);
    d.m_CommParms = Text(rs, 35);
    d.m_ApplyToGage = Flag(rs, 36);
    d.m_ApplyToKeyboard = Flag(rs, 37);
    d.m_MathFormula = Text(rs, 38);
    d.m_KBSamplePrefix = WithoutTrailingBlanks(Text(rs, 39));
    d.m_SetupOptions = Text(rs, 40);
    d.m_SecondaryID = Text(rs, 41);
    d.m_SpecialFunctions = Text(rs, 42);
    d.m_FmtScaleLeft = rs.GetShort(43);
    d.m_FmtScaleRight = rs.GetShort(44);
    d.m_FmtSpecsLeft = rs.GetShort(45);
    d.m_FmtSpecsRight = rs.GetShort(46);
    d.m_FmtCalcsLeft = rs.GetShort(47);
    d.m_FmtCalcsRight = rs.GetShort(48);
    d.m_FmtSampsLeft = rs.GetShort(49);
    d.m_FmtSampsRight = rs.GetShort(50);
    d.m_Version = Text(rs, 51);

    int style = rs.GetShort(52);
    d.m_SelectionTitle = "xxx";
    if (rs.GetFieldCount() > kDescriptionColumns) {
        const QString query = WithoutTrailingBlanks(Text(rs, kDescriptionColumns));
        if (!query.isEmpty()) {
            d.m_Query = query;
            d.m_SelectionTitle = "User Query";
            style = 8;
        }
    }
    bool* const selections[] = {&d.m_SelMostRecent, &d.m_SelToday,      &d.m_SelYesterdayToday, &d.m_SelThisYear,
                                &d.m_SelThisQuarter, &d.m_SelThisMonth, &d.m_SelThisWeek,       &d.m_SelUserQuery};
    for (bool* selection : selections)
        *selection = false;
    if (style >= 1 && style <= 8)
        *selections[style - 1] = true;

    d.m_MostRecentCount = rs.GetShort(53);
    d.m_ChartWidth = rs.GetShort(54);
    if (const auto recent = OptionNumber(options, kw::kMostRecent))
        d.m_MostRecentCount = d.m_ChartWidth = *recent;

    const QString sd = Text(rs, 55).toUpper();
    d.m_SdType = sd == "R/D2" ? 0 : sd == "RMS" ? 1 : 2;
    const bool rd2 = d.m_SdType == 0 || (d.m_SdType == 2 && d.m_pApp->m_StdDevType == 0);
    d.m_SdRd2 = rd2;
    d.m_SdRms = !rd2;

    d.m_Spare1 = Text(rs, 56);
    if (d.m_Spare1 == "Spare1")
        d.m_Spare1 = "example.att";
    d.m_Spare1 = AttributeFilePath(d.m_Spare1);
    d.m_Spare2 = Text(rs, 57);
}

// What follows from the row just read: integrity, display flags, number
// formats, the selection defaults, the limit mode and the report kind.
static void DeriveCharSettings(CQuorinDoc& d, const options::OptionText& options, bool setLimitCache)
{
    // A read for an open (setLimitCache) leaves the size to the open, which
    // judges it once against the subgroup table.
    if (!setLimitCache && d.m_SgSize <= 0)
        docsupport::ReportInvalidSgSize();

    const platform::LocalTime now = platform::Clock::Instance().Now();
    const db::DateTime today{now.year, now.month, now.day, 0, 0, 0};
    d.m_AuditDate = QString::fromStdString(db::FormatDateTime(today, d.m_pApp->m_DateFormat.toStdString()));
    d.m_Inspector.clear();
    d.m_Container.clear();
    d.m_LabelCheck.clear();

    d.m_Spare2Mode = 0;
    std::fill(std::begin(d.m_ShowFlags), std::end(d.m_ShowFlags), 0);
    if (d.m_Spare2.size() >= 21 && d.m_Spare2.startsWith('*')) {
        if (d.m_Spare2[1] == u'1')
            d.m_Spare2Mode = 1;
        else if (d.m_Spare2[1] == u'2')
            d.m_Spare2Mode = 2;
        for (int i = 0; i < 13; ++i)
            d.m_ShowFlags[i] = d.m_Spare2[2 + i] == u'1' ? 1 : 0;
    }

    d.m_FmtScale = NumberFormat(d.m_FmtScaleLeft, d.m_FmtScaleRight);
    d.m_FmtSpecs = NumberFormat(d.m_FmtSpecsLeft, d.m_FmtSpecsRight);
    d.m_FmtCalcs = NumberFormat(d.m_FmtCalcsLeft, d.m_FmtCalcsRight);
    d.m_FmtSamps = NumberFormat(d.m_FmtSampsLeft, d.m_FmtSampsRight);

    d.m_SelQuarter = d.m_SelMonth = d.m_SelWeekOf = d.m_SelYears = false;
    d.m_MonthIndex = 1;
    d.m_QuarterIndex = 1;
    d.m_YearsText = QString::number(now.year);
    d.m_WeekText = "01-01-" + d.m_YearsText;

    double sum = 0.0;
    for (const std::optional<double>& limit : {d.m_UCLx, d.m_LCLx, d.m_UCLr, d.m_LCLr})
        sum += limit.value_or(0.0) * limit.value_or(0.0);
    d.m_LimitsComputed = true;
    d.m_LimitsExtended = d.m_LimitsModified = false;
    if (d.m_ModifiedLimits == 1) {
        d.m_LimitsModified = true;
        d.m_LimitsComputed = false;
    } else if (sum != 0.0) {
        d.m_LimitsExtended = true;
        d.m_LimitsComputed = false;
    }
    if (setLimitCache) {
        d.m_LastLimitsSum = sum;
        d.m_LastModifiedLimits = d.m_LimitsModified ? 1 : 0;
    }

    d.m_ReportStandard = true;
    d.m_ReportAction = d.m_ReportBlankSheet = d.m_ReportLong = false;
    d.m_ActionReport = d.m_BlankSheetReport = d.m_LongReport = false;
    d.m_BlankSheetRoom = OptionNumber(options, kw::kBlank).value_or(16);
    d.m_PickSample = 0;
    d.m_GageRecordToggle = 0;
    d.m_LayoutName = d.m_pApp->m_OpeningLayout;
}

// Loads the description row of m_CurrentChar and derives from it, with the
// special options, what the charts and the entry view work with.
namespace {

void ReportTableAndKeyDiffer(const QString& key, const QString& partPath)
{
    platform::MessageBox(
        QStringLiteral("The table of the Characteristic:\n\n%1\n\nin Part File:\n\n%2\n\nholds \"|\", and the key of its "
                       "description does not match it (older Part Files stored \"/\" there, or \"|\"), so it "
                       "cannot be opened.\n\nUse Change Identification to give it a name without \"|\": the table "
                       "and its key are renamed together.")
            .arg(key, partPath),
        QStringLiteral("Characteristic table and key differ"), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace

bool CQuorinDoc::ReadCharDescTable(bool setLimitCache)
{
    const options::OptionText options = docsupport::Options(m_pApp);
    if (m_CurrentChar.isEmpty()) {
        platform::AfxMessageBox("Doing ReadCharDescTable, No Characteristic was specified",
                                platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    QString key = StoredTableName(m_CurrentChar);
    QString select = "SELECT * FROM [_QDZ2_Char Descriptions] WHERE " + docsupport::KeyCondition(m_Database, key);
    auto selectRow = [&] {
        if (OpenDocRecordset(select))
            return true;
        platform::AfxMessageBox("Error Doing Char Description Select", platform::MB_OK | platform::MB_ICONSTOP);
        ClosePartDatabase();
        return false;
    };
    if (!selectRow())
        return false;
    if (m_Recordset.IsEOF())
        if (const QString stored = KeyWrittenAs(m_Database, key); !stored.isEmpty()) {
            key = stored;
            select = "SELECT * FROM [_QDZ2_Char Descriptions] WHERE " + docsupport::KeyCondition(m_Database, key);
            if (!selectRow())
                return false;
        }

    if (options.Has(kw::kQueryInsert) && m_Recordset.GetFieldCount() == kDescriptionColumns) {
        m_Recordset.Close();
        try {
            m_Database.AddColumn(kDescTable, db::ColumnDef{"QUERY", db::JetType::Text, 255, false, std::nullopt});
        } catch (const DbException& e) {
            ReportDbError(QString("An error occurred trying to Add the QUERY field to the\nCharacteristic table (%1)\n\n\tThe error was: \n\n\t'%2'.\n")
                              .arg(key, Description(e)),
                          "Error Adding QUERY field");
            ClosePartDatabase();
            return false;
        } catch (const DbMemoryException&) {
            platform::AfxMessageBox("dao mem catch on insert QUERY field");
            ClosePartDatabase();
            return false;
        }
        platform::AfxMessageBox("A new field named [QUERY] has been added to this Part File.");
        if (!selectRow())
            return false;
    }

    // Older files hold a table whose name has "|" under a key with "/" in
    // its place, or "|" in both; the key is looked up with "/" alone.
    const bool keyDiffers = key.contains(u'|')
                            && (m_Recordset.IsEOF() || !SameName(Text(m_Recordset, 0), key));
    if (keyDiffers) {
        ReportTableAndKeyDiffer(m_CurrentChar, m_PartFilePath);
        return false;
    }
    if (m_Recordset.IsEOF()) {
        ReportDbError(QString("An error occurred trying to Open the Characteristic table:\n%1 \n in Part File:\n%2")
                          .arg(m_CurrentChar, m_PartFilePath),
                      "Characteristic Not Found");
        return false;
    }
    try {
        // The key was matched case-blind: the document goes on with the
        // key as stored, which names its table and its row.
        m_CurrentChar = DisplayTableName(Text(m_Recordset, 0));
        ReadDescriptionRow(*this, options);
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to read the Characteristic Description of:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                          .arg(m_CurrentChar, Description(e)),
                      "Error reading the Characteristic Description");
        return false;
    }
    DeriveCharSettings(*this, options, setLimitCache);
    return true;
}

namespace {

// [ChOpt SD Type] from the page's choice; SD= keywords in the special
// instructions override it, the last rule that applies winning.
QString SigmaText(const CNewCharRequired& required, const CNewCharOptional& optional)
{
    const QString instructions = optional.m_SpecialInst.toUpper();
    QString sigma = "GLOBAL";
    if (instructions.contains("SD=R/D2") || required.m_SDType == 0)
        sigma = "R/d2";
    if (instructions.contains("SD=RMS") || required.m_SDType == 1)
        sigma = "RMS";
    if (instructions.contains("SD=GLOBAL") || required.m_SDType == 2)
        sigma = "GLOBAL";
    return sigma;
}

const char* const kDescInsert =
    "INSERT INTO [_QDZ2_Char Descriptions] ([Characteristic ---- Dept/Process], [Attribute/Variable], "
    "[Unilateral], [SG Size], [USL], [Target], [LSL], [StartupViewType], [Special Inst], [Inspection Info], "
    "[Cad Filename],[AutoSave],[Modified Limits],[AutoMod],[Max SGs],[UCLx],[LCLx],[UCLr],[LCLr],[VSXL],"
    "[VSXI],[VSRI],[VSHL],[VSHI],[Histogram Sigmas],[MAWS],[Gage-ID],[Gage-IDPos],[Gage-SPos],[Gage-SBytes],"
    "[Min Gage Rec Len],[Max Gage Rec Len],[Gage Options],[Comm Port],[Comm Handshaking],[Comm Parms],"
    "[ApplyToGage],[ApplyToKeyboard],[Math Formula],[KBSamplePrefix],[Setup Options],[Secondary ID],"
    "[Special Functions],[FMTscale_Left],[FMTscale_Right],[FMTspecs_Left],[FMTspecs_Right],[FMTcalcs_Left],"
    "[FMTcalcs_Right],[FMTsamps_Left],[FMTsamps_Right],[Version],[ChOpt Style],[ChOpt Most Recent],"
    "[ChOpt Chart Width],[ChOpt SD Type],[Spare1],[Spare2]) VALUES (";

// The column of the first number of the pages that no column can hold
// (infinite or not a number); nothing when every one is finite.
std::optional<QString> ColumnNotFinite(const CNewCharRequired& r, const CNewCharOptional& o)
{
    const std::pair<const char*, double> numbers[] = {
        {"USL", r.m_USL},   {"Target", r.m_Target}, {"LSL", r.m_LSL},   {"AutoMod", o.m_AutoMod},
        {"UCLx", o.m_UCLx.value_or(0.0)}, {"LCLx", o.m_LCLx.value_or(0.0)},
        {"UCLr", o.m_UCLr.value_or(0.0)}, {"LCLr", o.m_LCLr.value_or(0.0)},
        {"VSXL", o.m_VSXL}, {"VSXI", o.m_VSXI},     {"VSRI", o.m_VSRI}, {"VSHL", o.m_VSHL},
        {"VSHI", o.m_VSHI}};
    for (const auto& [column, value] : numbers)
        if (!std::isfinite(value))
            return QString(column);
    return std::nullopt;
}

// An extended limit for the INSERT: Null where the field was left empty.
QString Limit(const std::optional<double>& value)
{
    return value ? Number(*value) : QStringLiteral("Null");
}

} // namespace

// The VALUES of the description row, key first, each ready for the INSERT.
static QStringList DescriptionValues(const CQuorinDoc& d, const QString& key, const CNewCharRequired& r,
                                     const CNewCharOptional& o, const CNewCharGage& g,
                                     const CNewCharFormat& f, const CNewCharStartup& m)
{
    auto n = [](int value) { return QString::number(value); };
    return {Quoted(key), Quoted(d.m_DataTypeText), n(r.m_Unilateral), n(r.m_SubgroupSize), Number(r.m_USL),
            Number(r.m_Target), Number(r.m_LSL), Quoted(r.m_StartupView), Quoted(o.m_SpecialInst),
            Quoted(o.m_InspectionInfo), Quoted(o.m_CadFilename), n(o.m_AutoSave ? 1 : 0),
            n(o.m_ModifiedLimits ? 1 : 0), Number(o.m_AutoMod), n(o.m_MaxSGs), Limit(o.m_UCLx),
            Limit(o.m_LCLx), Limit(o.m_UCLr), Limit(o.m_LCLr), Number(o.m_VSXL), Number(o.m_VSXI),
            Number(o.m_VSRI), Number(o.m_VSHL), Number(o.m_VSHI), n(o.m_HistogramSigmas), n(o.m_MAWS),
            Quoted(g.m_GageID), n(g.m_GageIDPos), n(g.m_GageSPos), n(g.m_GageSBytes), n(g.m_MinGageRecLen),
            n(g.m_MaxGageRecLen), Quoted(d.m_GageOptions), n(g.m_CommPort), n(g.m_CommHandshaking),
            Quoted(g.m_CommParms), n(g.m_ApplyToGage), n(g.m_ApplyToKeyboard), Quoted(g.m_MathFormula),
            Quoted(g.m_KBSamplePrefix), Quoted(d.m_SetupOptions), Quoted(d.m_SecondaryID),
            Quoted(d.m_SpecialFunctions), n(f.m_FMTscale_Left), n(f.m_FMTscale_Right), n(f.m_FMTspecs_Left),
            n(f.m_FMTspecs_Right), n(f.m_FMTcalcs_Left), n(f.m_FMTcalcs_Right), n(f.m_FMTsamps_Left),
            n(f.m_FMTsamps_Right), Quoted("7/2/96"), n(1), n(25), n(25), Quoted(SigmaText(r, o)),
            Quoted(r.m_AttFile), Quoted(m.Spare2Text())};
}

// A description row or a table already holds `key` (stored form).
static bool CharacteristicExists(CQuorinDoc& d, const QString& key)
{
    if (d.m_Database.HasTable(key.toStdString()))
        return true;
    db::Recordset rows(d.m_Database);
    rows.Open(("SELECT [Characteristic ---- Dept/Process] FROM [_QDZ2_Char Descriptions] WHERE StrComp("
               "[Characteristic ---- Dept/Process], '" + CQuorinDoc::SqlQuoteText(key) + "', 1) = 0").toStdString());
    return !rows.IsEOF();
}

// Replaces the description row of the characteristic being edited (the key
// in m_DeferredTable, empty for a new one) by the row of the five pages. A
// changed key renames the subgroup table with it. Everything happens in one
// transaction: a refused row or rename leaves the file as it was.
bool CQuorinDoc::WriteCharDescTable(CNewCharRequired* required, CNewCharOptional* optional, CNewCharGage* gage,
                                    CNewCharFormat* format, CNewCharStartup* misc)
{
    const QString key = StoredTableName(required->m_CharName);
    m_DeferredTable = StoredTableName(m_DeferredTable);
    const QString previous = m_DeferredTable.isEmpty() ? key : m_DeferredTable;
    // Table names compare case-blind: a change of letter case alone keeps the table.
    const bool renamed = !SameName(previous, key);
    m_DataTypeText = required->m_DataType == 0 ? "V" : "A";
    if (gage->m_ApplyToGage == 1)
        gage->m_ApplyToGage = -1;
    if (gage->m_ApplyToKeyboard == 1)
        gage->m_ApplyToKeyboard = -1;

    if (const std::optional<QString> column = ColumnNotFinite(*required, *optional)) {
        platform::MessageBox(QString("The [%1] value of the characteristic '%2' is out of range.\n\n"
                                     "The Characteristic Description was not written.")
                                 .arg(*column, DisplayTableName(key)),
                             "Error Writing the Characteristic Description",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    QStringList values = DescriptionValues(*this, key, *required, *optional, *gage, *format, *misc);
    const QString statement = kDescInsert + values.join(',') + ')';
    values[0] = "'~" + values[0].mid(2); // the probe row: the key's first character "~"
    const QString probe = kDescInsert + values.join(',') + ')';
    const QString probeKey = values[0].mid(1, values[0].size() - 2);
    const QString deleteRow =
        "DELETE * FROM [_QDZ2_Char Descriptions] WHERE StrComp([Characteristic ---- Dept/Process], '%1', 0) = 0";

    QString current;
    try {
        if (renamed && CharacteristicExists(*this, key)) {
            platform::MessageBox(QString("The characteristic '%1' already exists in this Part File.\n\n"
                                         "'%2' keeps its name.")
                                     .arg(DisplayTableName(key), DisplayTableName(previous)),
                                 "Characteristic Not Renamed", platform::MB_OK | platform::MB_ICONEXCLAMATION);
            return false;
        }
        db::Transaction transaction(m_Database);
        for (const QString& sql : {QString(deleteRow).arg(probeKey), probe,
                                   "DELETE * FROM [_QDZ2_Char Descriptions] WHERE " + docsupport::KeyCondition(m_Database, previous),
                                   QString(deleteRow).arg(probeKey), statement}) {
            current = sql;
            m_Database.Execute(sql.toStdString());
        }
        if (renamed && m_Database.HasTable(previous.toStdString())) {
            current = "rename of [" + previous + "] to [" + key + "]";
            m_Database.RenameTable(previous.toStdString(), key.toStdString());
        }
        transaction.Commit();
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to write the Characteristic Description using the following statement:\n\n%1\n\nThe error was: \n\n\t'%2'.\n")
                          .arg(docsupport::DisplayStatement(current), Description(e)),
                      "Error Writing the Characteristic Description");
        return false;
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
        return false;
    }
    m_DeferredTable = key;
    return true;
}

// The subgroup table of m_CurrentChar with one column per field of the field
// list and the primary key on Date and Time.
bool CQuorinDoc::CreateCharTable()
{
    QString statement = "CREATE TABLE [" + StoredTableName(m_CurrentChar) + "] (";
    for (int i = 0; i < m_NumFields; ++i) {
        const QString& type = m_FieldType[i];
        statement += "[" + m_FieldName[i] + "]";
        if (type == "Date")
            statement += " DATETIME, ";
        else if (type == "number" || type == "sample")
            statement += " NUMBER, ";
        else if (type == "text")
            statement += " TEXT(" + m_FieldFormat[i].trimmed().section(',', 0, 0) + "), ";
    }
    statement += "CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]));";
    try {
        m_Database.Execute(statement.toStdString());
        return true;
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to Create a New Char Table.\n\n\tThe error was: \n\n\t'%1'.\n")
                          .arg(Description(e)),
                      "Error Creating New Char Table");
        ReportDbError(QString("The SQL statement was: \n\n%1").arg(statement), "Error Creating New Char Table");
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on Creating New Char Table");
    }
    ClosePartDatabase();
    return false;
}

bool CQuorinDoc::CreateCharacteristic(CNewCharRequired* required, CNewCharOptional* optional, CNewCharGage* gage,
                                      CNewCharFormat* format, CNewCharStartup* misc)
{
    try {
        db::Transaction transaction(m_Database);
        if (!CreateCharTable() || !WriteCharDescTable(required, optional, gage, format, misc))
            return false;
        transaction.Commit();
        return true;
    } catch (const DbException& e) {
        platform::MessageBox(Description(e), "Error Creating New Char Table",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
}

// Drops a characteristic table ("DROP TABLE [name];") and then its
// description row, keyed by the name between the brackets.
bool CQuorinDoc::DeleteCharacteristic(const QString& dropStatement)
{
    try {
        m_Database.Execute(dropStatement.toStdString());
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to Delete a Char Table using the following statement:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                          .arg(docsupport::DisplayStatement(dropStatement), Description(e)),
                      "Error Deleting a Char Table");
        return false;
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on char table delete");
        return false;
    }
    const qsizetype open = dropStatement.indexOf('[');
    const qsizetype close = dropStatement.indexOf(']');
    if (open <= 0 || close <= open)
        return true;
    const QString key = dropStatement.mid(open + 1, close - open - 1);
    try {
        m_Database.Execute(("Delete * from [_QDZ2_Char Descriptions] WHERE " + docsupport::KeyCondition(m_Database, key))
                               .toStdString());
    } catch (const DbException&) {
        platform::AfxMessageBox("Non-fatal error:\n\nChar entry could not be deleted from Char Table.");
        return false;
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on char table delete (part 2)");
        return false;
    }
    return true;
}
