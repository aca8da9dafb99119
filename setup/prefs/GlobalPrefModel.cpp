/*
 * Translates between the application state and the values of the preference pages. Many settings
 * live as keywords in a single comma-separated text; OptionExchange reads or writes them through
 * the same Exchange functions, so one table serves both directions and its order is the order of
 * the saved text. LoadGlobalPrefPages copies the plain fields and then reads the keywords, while
 * RebuildSpecialOptions runs the tables on a fresh exchange and returns the text. A new keyword
 * field needs a line in the table of its page; without it the field is neither loaded nor saved.
 */
#include "setup/prefs/GlobalPrefModel.h"

#include "document/AppState.h"
#include "document/options/OptionKeywords.h"

#include <span>
#include <vector>

namespace kw = options::keywords;
using options::OptionKeyword;

namespace {

// A keyword of a choice and the value it stands for.
struct Pick {
    OptionKeyword keyword;
    int value;
};

// The members of `family` standing for first, first + 1, ...
template <std::size_t N>
std::vector<Pick> Picks(const std::array<OptionKeyword, N>& family, int first)
{
    std::vector<Pick> picks;
    for (const OptionKeyword& keyword : family)
        picks.push_back({keyword, first++});
    return picks;
}

// The members after the first, which names the default and is never written,
// standing for 1, 2, ...
template <std::size_t N>
std::vector<Pick> BeyondDefault(const std::array<OptionKeyword, N>& family)
{
    // Numbered from 0 and then cut, so the second member keeps 1; the family must have at least
    // one member.
    std::vector<Pick> picks = Picks(family, 0);
    picks.erase(picks.begin());
    return picks;
}

QString Spelling(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// What the members of a family share in front: "COMMDELAY=" of "COMMDELAY=1".
std::string_view CommonPrefix(std::span<const OptionKeyword> family)
{
    // front() needs a family that is not empty. The first member is the starting prefix, and each
    // further one can only shorten it.
    std::string_view prefix = family.front().text;
    for (const OptionKeyword& keyword : family) {
        std::size_t n = 0;
        // COMMDELAY=1 and COMMDELAY=OK agree in ten characters and part at the eleventh, so n ends
        // at 10.
        while (n < prefix.size() && n < keyword.text.size() && prefix[n] == keyword.text[n])
            ++n;
        prefix = prefix.substr(0, n);
    }
    return prefix;
}

// Moves the keyword fields between the special options and the pages, in the
// order of the pages' tables: loading reads each field from the options;
// saving appends each field's keyword to the rebuilt text.
class OptionExchange {
public:
    // Loading.
    explicit OptionExchange(const QString& specialOptions) : m_options(specialOptions.toStdString()), m_loading(true) {}
    // Saving.
    OptionExchange() = default;

    const QString& Rebuilt() const { return m_rebuilt; }

    void Flag(int& field, const OptionKeyword& keyword)
    {
        // Loading sets the field to exactly 1 or 0; saving takes any nonzero value as set, and a
        // cleared flag leaves no trace in the text.
        if (m_loading)
            field = m_options.Has(keyword) ? 1 : 0;
        else if (field)
            Append(keyword.text);
    }

    // The default, then each keyword found in the order listed, the last one winning.
    void Choice(int& field, int defaultValue, const std::vector<Pick>& picks)
    {
        if (m_loading) {
            field = defaultValue;
            for (const Pick& pick : picks)
                if (m_options.Has(pick.keyword))
                    field = pick.value;
            return;
        }
        // A value without a pick, such as an unlisted default, writes nothing and comes back as
        // the default on the next load.
        for (const Pick& pick : picks)
            if (pick.value == field) {
                Append(pick.keyword.text);
                return;
            }
    }

    // The keyword followed by the field's text; folders and files as paths,
    // other values up to the next comma.
    void Value(QString& field, const OptionKeyword& keyword)
    {
        if (m_loading) {
            // Path keywords keep their own form; the rest are read with the comma form, so a value
            // ends where Append put its separator.
            const OptionKeyword form = keyword.form == options::ValueForm::Path ? keyword : kw::ToComma(keyword.text);
            field = QString::fromStdString(m_options.Text(form).value_or(std::string()));
        } else if (!field.isEmpty()) {
            // No "=" is added here, so the keyword's text must bring its own. An empty field
            // writes nothing and loads as empty.
            Append(Spelling(keyword.text) + field);
        }
    }

    // A text of the family's endings: "OK" of COMMDELAY=OK. Saving writes the
    // member whose ending the field holds, or with `anyEnding` the family's
    // prefix and whatever the field holds.
    void Ending(QString& field, const QString& defaultValue, std::span<const OptionKeyword> family, bool anyEnding)
    {
        // The length of the shared front part, where each member's ending starts; for COMMDELAY=
        // it is 10.
        const std::size_t prefix = CommonPrefix(family).size();
        if (m_loading) {
            field = defaultValue;
            for (const OptionKeyword& keyword : family)
                if (m_options.Has(keyword))
                    field = Spelling(keyword.text.substr(prefix));
            return;
        }
        if (anyEnding && !field.isEmpty()) {
            // A field "3" behind a prefix "X=" is written as "X=3", whether or not the family
            // lists it.
            Append(Spelling(family.front().text.substr(0, prefix)) + field);
            return;
        }
        // The whole ending must match; a field that equals none of them writes nothing.
        for (const OptionKeyword& keyword : family)
            if (field == Spelling(keyword.text.substr(prefix)))
                Append(Spelling(keyword.text));
    }

    // The log is on with either keyword; an unticked box writes neither.
    void OocLog(int& on, QString& file)
    {
        if (m_loading) {
            on = m_options.Has(kw::kOocLog) ? 1 : 0;
            Value(file, kw::kOocLogName);
        } else if (on && file.isEmpty()) {
            // One keyword is written, not both: the bare one without a file, otherwise the one
            // with the name. When the box is unticked the file name is not saved either.
            Append(kw::kOocLog.text);
        } else if (on) {
            Value(file, kw::kOocLogName);
        }
    }

    // The free text goes last, with nothing behind it.
    void FreeText(QString& field)
    {
        // Saving adds no separator after this text, so a field exchanged later would run into it.
        if (m_loading)
            field = QString::fromStdString(m_options.Text(kw::kFreeText).value_or(std::string()));
        else if (!field.isEmpty())
            m_rebuilt += Spelling(kw::kFreeText.text) + "=" + field;
    }

private:
    void Append(std::string_view keyword) { Append(Spelling(keyword)); }
    void Append(const QString& text) { m_rebuilt += text + ", "; }

    options::OptionText m_options;
    // Fixed by the constructor used; it decides the direction of every exchange call.
    bool m_loading = false;
    QString m_rebuilt;
};

void ExchangeGeneral(OptionExchange& dx, GlobPrfGeneral& p)
{
    dx.Flag(p.m_RememberQueries, kw::kQueryGlobal);
    dx.Value(p.m_DataFolder, kw::kFolder);
    dx.Value(p.m_StartLayout, kw::kLayout);
    dx.Value(p.m_DrawingDriver, kw::kViewUsing);
    dx.OocLog(p.m_OocLog, p.m_OocLogFile);
    dx.Choice(p.m_AccessVersion, 0, {{kw::kAccessVer2000, 1}});
}

void ExchangeEntry(OptionExchange& dx, GlobPrfEntry& p)
{
    // The default here is 1, not 0: without the keyword the 24-hour button is set.
    dx.Choice(p.m_TimeFormat, 1, {{kw::kSgTimeAmPm, 0}});
    dx.Choice(p.m_TimeStamp, 0, {{kw::kStampWhenSaved, 1}, {kw::kAutoTimeOff, 2}});
    dx.Flag(p.m_EnterAsTab, kw::kSgEnterTab);
    dx.Flag(p.m_PlusDitto, kw::kPlusDitto);
    dx.Flag(p.m_NoAutoSave, kw::kAutoSaveOff);
    dx.Flag(p.m_CopyTrace, kw::kCopyTrace);
    dx.Flag(p.m_DeleteMany, kw::kDeleteManySgs);
    dx.Choice(p.m_DateSource, 0, {{kw::kPropDate, 1}});
    dx.Choice(p.m_TimeStampLock, 0, Picks(kw::kLockTimeStamp, 1));
    // Every digit 0 to 4 is written, the default 2 too.
    dx.Choice(p.m_TracePlaces, 2, Picks(kw::kTracePlaces, 0));
    dx.Value(p.m_DefaultSgSize, kw::kSgSize);
    dx.Choice(p.m_DataEntryFont, 0, BeyondDefault(kw::kDataEntryFont));
    dx.Choice(p.m_NewSgColor, 0, BeyondDefault(kw::kSgTextColorNew));
    dx.Choice(p.m_EditSgColor, 0, BeyondDefault(kw::kSgTextColorEdit));
}

void ExchangeGraphs(OptionExchange& dx, GlobPrfGraphs& p)
{
    dx.Value(p.m_PaperTall, kw::kPaperTall);
    dx.Value(p.m_PaperWide, kw::kPaperWide);
    dx.Value(p.m_PaperLeft, kw::kPaperLeft);
    dx.Value(p.m_LinesPerPage, kw::kLinesPerPage);
    dx.Value(p.m_ParetoSize, kw::kPareto);
    dx.Value(p.m_ParetoDirSize, kw::kPareto2);
    dx.Value(p.m_RainbowGreen, kw::kRainbowGreen);
    dx.Value(p.m_BlankSheetSize, kw::kBlank);
    dx.Value(p.m_MostRecent, kw::kMostRecent);
    dx.Value(p.m_NotesFlagField, kw::kSgFlag);
    dx.Flag(p.m_PrintStats, kw::kPrintStats);
    dx.Flag(p.m_OutOfSpecRed, kw::kOosColorRed);
    dx.Flag(p.m_NoMovingRange, kw::kNoMovingRange);
    dx.Flag(p.m_ExtendedLineMean, kw::kExtendedLineMean);
    dx.Flag(p.m_ModifiedLineMean, kw::kModifiedLineMean);
    dx.Flag(p.m_PickAndChoose, kw::kPickAndChoose);
    dx.Flag(p.m_CustomBlank, kw::kCustomBlank);
    dx.Choice(p.m_VariableChart, 0, {{kw::kMedian, 1}, {kw::kXBarS, 2}});
    dx.Choice(p.m_TrendCheck, 0, BeyondDefault(kw::kTrend));
    // This family has no member for the default, so numbering starts at 1 and 0 means no keyword.
    dx.Choice(p.m_NonConformities, 0, Picks(kw::kAttrUnit, 1));
    dx.Choice(p.m_TitleBar, 0, BeyondDefault(kw::kTitleBar));
    // Index 1 is the default and has no keyword, which is why the three choices stand for 0, 2 and
    // 3.
    dx.Choice(p.m_GraphFont, 1, {{kw::kFont1Choices[0], 0}, {kw::kFont1Choices[1], 2}, {kw::kFont1Choices[2], 3}});
}

void ExchangeInput(OptionExchange& dx, GlobPrfInput& p)
{
    // Here true writes any text behind the prefix; the delay below passes false and accepts listed
    // endings alone.
    dx.Ending(p.m_ConvertComm, QString(), kw::kConvertComm, true);
    dx.Ending(p.m_CommOverride, QString(), kw::kCommPortChoices, true);
    dx.Ending(p.m_CommDelay, QStringLiteral("0"), kw::kCommDelayChoices, false);
    dx.Flag(p.m_HotWindow, kw::kHotWindow);
    dx.Flag(p.m_ConvertDebug, kw::kConvertDebug);
    dx.Flag(p.m_LaserMikeDebug, kw::kLaserMikeDebug);
    dx.Flag(p.m_LaserMike192, kw::kLm192);
    dx.Flag(p.m_MitutoyoDp3, kw::kDp3);
    dx.Flag(p.m_FowlerCont1, kw::kFowlerCont[0]);
    dx.Flag(p.m_FowlerCont2, kw::kFowlerCont[1]);
    dx.Flag(p.m_FowlerCont3, kw::kFowlerCont[2]);
    dx.Flag(p.m_HotCom1, kw::kHotCom1);
    dx.Flag(p.m_HotCom2, kw::kHotCom2);
    dx.Flag(p.m_ShowGageRec, kw::kShowGageRec);
    // Must stay the last call of the last table, since the free text closes the rebuilt string.
    dx.FreeText(p.m_ExtraOptions);
}

void ExchangeKeywords(OptionExchange& dx, GlobalPrefPages& pages)
{
    ExchangeGeneral(dx, pages.general);
    ExchangeEntry(dx, pages.entry);
    ExchangeGraphs(dx, pages.graphs);
    ExchangeInput(dx, pages.input);
}

} // namespace

void LoadSpecialOptions(const QString& specialOptions, GlobalPrefPages& pages)
{
    OptionExchange dx(specialOptions);
    ExchangeKeywords(dx, pages);
}

QString RebuildSpecialOptions(const GlobalPrefPages& pages)
{
    // The exchange takes its fields by non-const reference for loading, so saving works on a copy,
    // which it leaves unchanged.
    GlobalPrefPages fields = pages;
    OptionExchange dx;
    ExchangeKeywords(dx, fields);
    return dx.Rebuilt();
}

GlobalPrefPages LoadGlobalPrefPages(const AppState& app)
{
    GlobalPrefPages pages;
    GlobPrfGeneral& general = pages.general;
    general.m_ReportTitle = app.m_ReportTitle;
    general.m_FullScreen = app.m_FullScreen;
    general.m_BackgroundShading = app.m_BackgroundColor;
    general.m_StdDevMethod = app.m_StdDevType;
    general.m_ScreenFont = app.m_ScreenFont;
    general.m_PrinterFont = app.m_PrinterFont;
    pages.graphs.m_ShiftSubgroups = app.m_ShiftSubgroups;
    pages.graphs.m_TrendSubgroups = app.m_TrendSubgroups;
    GlobPrfStation& station = pages.station;
    station.m_StationMode = StationModeOf(app.m_KenoviewMode);
    station.m_NodeId = app.m_NodeId;
    station.m_LogLocation = app.m_LogLocation;
    station.m_RefreshSeconds = app.m_RefreshSeconds;
    station.m_DriveTable = app.m_DriveTable;
    station.m_SmtpServer = app.m_SmtpServer;
    station.m_MailFrom = app.m_MailFrom;
    station.m_MailTo = app.m_MailTo;
    station.m_MailCc = app.m_MailCc;
    // Fills the fields that live as keywords; those copied above are not among them, so neither
    // step overwrites the other.
    LoadSpecialOptions(app.m_SpecialOptions, pages);
    return pages;
}

int StationModeOf(const QString& kenoviewMode)
{
    // The comparison is exact, case included. An unknown or empty word counts as 2, and
    // StationModeWord turns that into DISABLED on the next save.
    if (kenoviewMode == QLatin1String("ENABLED"))
        return 0;
    return kenoviewMode == QLatin1String("MANAGER") ? 1 : 2;
}

QString StationModeWord(int stationMode)
{
    // Reverses StationModeOf; any number other than 0 and 1 gives DISABLED.
    switch (stationMode) {
    case 0: return QStringLiteral("ENABLED");
    case 1: return QStringLiteral("MANAGER");
    default: return QStringLiteral("DISABLED");
    }
}
