#pragma once
// The vocabulary of the special options (the [Special Options] text of the
// global preferences) and of a characteristic's [Special Inst] text: each
// keyword with the form of its value. Readers test these through OptionText,
// so that a keyword's spelling, value width and range live in one place.
// Switches are on by their mere presence; the effects belong to the readers.
#include "document/options/OptionText.h"

#include <array>

namespace options::keywords {

constexpr OptionKeyword Switch(std::string_view text) { return {text, ValueForm::None}; }
constexpr OptionKeyword Chars(std::string_view text, std::size_t chars, double low = 0, double high = 0)
{
    return {text, ValueForm::Chars, chars, low, high};
}
constexpr OptionKeyword ToComma(std::string_view text) { return {text, ValueForm::ToComma}; }
constexpr OptionKeyword Fields(std::string_view text, std::size_t count)
{
    return {text, ValueForm::Fields, count};
}
constexpr OptionKeyword Bracketed(std::string_view text) { return {text, ValueForm::Bracketed}; }
constexpr OptionKeyword Path(std::string_view text) { return {text, ValueForm::Path}; }
constexpr OptionKeyword Rest(std::string_view text, std::size_t skip) { return {text, ValueForm::Rest, skip}; }

// The user's free text behind "//SS=" (the marker and one character more),
// which the Global Preferences editor writes last.
inline constexpr OptionKeyword kFreeText = Rest("//SS", 1);

// --- Start-up, files and the main window ---
inline constexpr OptionKeyword kFolder = Path("FOLDER=");
inline constexpr OptionKeyword kLayout = Path("LAYOUT=");
inline constexpr OptionKeyword kViewUsing = Path("VIEWUSING=");
inline constexpr OptionKeyword kAccessVer2000 = Switch("ACCESSVER=2000");
inline constexpr OptionKeyword kQuickTour = Switch("QUICKTOUR");
inline constexpr OptionKeyword kFastExit = Switch("FASTEXIT");
inline constexpr OptionKeyword kMedian = Switch("MEDIAN=1");
inline constexpr OptionKeyword kLayoutKeys = Switch("LAYOUTKEYS=1");
inline constexpr OptionKeyword kFileTimer = Switch("FILETIMER=ON");
inline constexpr OptionKeyword kStickyCheck = Switch("STICKYCHECK");
// Title bar of chart and entry frames; FILE is the default.
inline constexpr std::array kTitleBar = {Switch("TITLEBAR=FILE"), Switch("TITLEBAR=PARTNO"),
                                         Switch("TITLEBAR=CHARDEPT"), Switch("TITLEBAR=CHARONLY"),
                                         Switch("TITLEBAR=DEPTONLY")};
inline constexpr OptionKeyword kShowVideo = Switch("SHOWVIDEO");
inline constexpr OptionKeyword kVideoImp = Switch("VIDEOIMP");

// --- Queries and subgroup selection ---
inline constexpr OptionKeyword kQueryGlobal = Switch("QUERY=G");
inline constexpr OptionKeyword kQueryInsert = Switch("QUERYINSERT=YES");
// Most recent subgroups charted and chart width; outside 5..200 ignored.
inline constexpr OptionKeyword kMostRecent = Chars("MOSTRECENT=", 3, 5, 200);
inline constexpr OptionKeyword kPickAndChoose = Switch("PICKANDCHOOSE");
inline constexpr OptionKeyword kLongReport = Switch("LONGREPORT=YES");

// --- Data entry ---
inline constexpr OptionKeyword kSgTimeAmPm = Switch("SGTIME=AMPM");
inline constexpr OptionKeyword kStampWhenSaved = Switch("STAMPWHENSAVED");
inline constexpr OptionKeyword kAutoTimeOff = Switch("AUTOTIME=OFF");
inline constexpr OptionKeyword kPropDate = Switch("PROPDATE");
inline constexpr std::array kLockTimeStamp = {Switch("LOCKTIMESTAMP=NEW"), Switch("LOCKTIMESTAMP=ALWAYS")};
inline constexpr OptionKeyword kSgEnterTab = Switch("SGENTER=TAB");
inline constexpr OptionKeyword kPlusDitto = Switch("PLUS=DITTO");
inline constexpr OptionKeyword kAutoSaveOff = Switch("AUTOSAVE=OFF");
inline constexpr OptionKeyword kKbAutoSaveAll = Switch("KBAUTOSAVE=ALL");
inline constexpr OptionKeyword kCopyTrace = Switch("COPYTRACE");
inline constexpr OptionKeyword kDeleteManySgs = Switch("DELETEMANYSGS");
// Decimals of traceability numbers: the index is the number of decimals.
inline constexpr std::array kTracePlaces = {Switch("TRACEPLACES=0"), Switch("TRACEPLACES=1"),
                                            Switch("TRACEPLACES=2"), Switch("TRACEPLACES=3"),
                                            Switch("TRACEPLACES=4")};
inline constexpr OptionKeyword kSgSize = Chars("SGSIZE=", 2, 1, 25);
inline constexpr std::array kDataEntryFont = {Switch("DATAENTRYFONT=NORMAL"), Switch("DATAENTRYFONT=SMALL"),
                                              Switch("DATAENTRYFONT=LARGE"), Switch("DATAENTRYFONT=XLARGE")};
inline constexpr std::array kSgTextColorNew = {Switch("SGTEXTCOLORNEW=BLUE"), Switch("SGTEXTCOLORNEW=BLACK"),
                                               Switch("SGTEXTCOLORNEW=GREEN"), Switch("SGTEXTCOLORNEW=RED")};
inline constexpr std::array kSgTextColorEdit = {Switch("SGTEXTCOLOREDIT=RED"), Switch("SGTEXTCOLOREDIT=BLACK"),
                                                Switch("SGTEXTCOLOREDIT=BLUE"), Switch("SGTEXTCOLOREDIT=GREEN")};
inline constexpr OptionKeyword kGrayAttr = Switch("GRAYATTR=1");
inline constexpr OptionKeyword kTab5Inhibit = Switch("TAB5INHIBIT");
inline constexpr OptionKeyword kOnSetFocusQuit = Switch("ONSETFOCUS=QUIT");
inline constexpr OptionKeyword kOnKillFocusQuit = Switch("ONKILLFOCUS=QUIT");
inline constexpr OptionKeyword kKillCount = Switch("KILLCOUNT=1");
inline constexpr std::array kDebugAccum = {Switch("DEBUGACCUM=1"), Switch("DEBUGACCUM=2")};
// The out-of-control log is on with either; OOCLOG= also names it.
inline constexpr OptionKeyword kOocLog = Switch("OOCLOG");
inline constexpr OptionKeyword kOocLogName = Path("OOCLOG=");

// --- Gage input ---
inline constexpr OptionKeyword kCommPort = Chars("COMM#", 1);
// The ports the "Input and Conversion" page offers; the index is the port.
inline constexpr std::array kCommPortChoices = {Switch("COMM#0"), Switch("COMM#1"), Switch("COMM#2"),
                                                Switch("COMM#3"), Switch("COMM#4")};
// Baud rate, parity, data bits and stop bits: "COMMPARMS=19200,N,8,1".
inline constexpr OptionKeyword kCommParms = Fields("COMMPARMS=", 4);
inline constexpr std::array kCommDelay = {Switch("COMMDELAY=2"), Switch("COMMDELAY=OK")};
// The delays the "Input and Conversion" page offers (1 has no effect).
inline constexpr std::array kCommDelayChoices = {Switch("COMMDELAY=1"), Switch("COMMDELAY=2"), Switch("COMMDELAY=OK")};
inline constexpr OptionKeyword kHotWindow = Switch("HOTWINDOW");
inline constexpr OptionKeyword kHotCom1 = Switch("HOTCOM1");
inline constexpr OptionKeyword kHotCom2 = Switch("HOTCOM2");
inline constexpr std::array kFowlerCont = {Switch("FOWLERCONT1"), Switch("FOWLERCONT2"), Switch("FOWLERCONT3")};
inline constexpr OptionKeyword kDp3 = Switch("DP3");
inline constexpr OptionKeyword kLm192 = Switch("LM192");
inline constexpr OptionKeyword kLaserMikeDebug = Switch("LASERMIKEDEBUG");
inline constexpr OptionKeyword kSetupFileDelay = Chars("SETUPFILEDELAY=", 3);
inline constexpr OptionKeyword kShowGageRec = Switch("SHOWGAGEREC");
inline constexpr OptionKeyword kTermSemicolons = Switch("[TERM]=[3B3B]");
inline constexpr OptionKeyword kFileDataDoneDelete = Switch("FILEDATADONE=DELETE");
inline constexpr OptionKeyword kFileDataDate = Chars("FILEDATADATE=", 3);
inline constexpr OptionKeyword kFileDataDate8 = Chars("FILEDATADATE8=", 3);
inline constexpr OptionKeyword kFileDataTime = Chars("FILEDATATIME=", 3);
inline constexpr OptionKeyword kKeldorDownload = Switch("KELDOR=2");

// --- Charts and printing ---
inline constexpr OptionKeyword kXBarS = Switch("XBARS=1");
inline constexpr OptionKeyword kNoMovingRange = Switch("NOMOVINGRANGE");
// Shift and trend tests; TREND=X (the default) is also found in TREND=XR.
inline constexpr std::array kTrend = {Switch("TREND=X"), Switch("TREND=R"), Switch("TREND=XR")};
inline constexpr std::array kAttrUnit = {Switch("ATTR=%"), Switch("ATTR=PPM")};
inline constexpr OptionKeyword kPredPpm = Switch("PRED=PPM");
inline constexpr OptionKeyword kExtendedLineMean = Switch("EXTENDEDLINE=MEAN");
inline constexpr OptionKeyword kModifiedLineMean = Switch("MODIFIEDLINE=MEAN");
inline constexpr OptionKeyword kRainbowGreen = Chars("RAINBOWGREEN=", 3);
inline constexpr OptionKeyword kPareto = Chars("PARETO=", 3);
inline constexpr OptionKeyword kSgFlag = ToComma("SGFLAG=");
inline constexpr OptionKeyword kBlank = Chars("BLANK=", 3);
inline constexpr OptionKeyword kFont1 = Chars("FONT1=", 3);
// The scales the "Graphs and Layouts" page offers besides 1.0.
inline constexpr std::array kFont1Choices = {Switch("FONT1=0.8"), Switch("FONT1=1.2"), Switch("FONT1=1.3")};
inline constexpr OptionKeyword kBoxColorCpk = Switch("BOXCOLOR=CPK");
inline constexpr OptionKeyword kOosBlack = Switch("OOS=BLACK");
inline constexpr OptionKeyword kOosColorRed = Switch("OOSCOLOR=RED");
inline constexpr OptionKeyword kPrintStats = Switch("PRINTSTATS");
inline constexpr OptionKeyword kCustomBlank = Switch("CUSTOMBLANK");
// Five characters, read by PaperOption (OptionText.h) for the chart pages
// and the directory reports alike.
inline constexpr OptionKeyword kPaperTall = Chars("PAPERTALL=", 5);
inline constexpr OptionKeyword kPaperWide = Chars("PAPERWIDE=", 5);
inline constexpr OptionKeyword kPaperLeft = Chars("PAPERLEFT=", 4);
inline constexpr OptionKeyword kLinesPerPage = Chars("LINESPERPAGE=", 3);
inline constexpr OptionKeyword kReportLinesPerPage = Chars("LINESPERPAGE=", 3, 50, 130);
inline constexpr OptionKeyword kPrintDelay = Chars("PRINTDELAY=", 4);
inline constexpr std::array kPrintDelayMode = {Switch("PRINTDELAY=SHOW"), Switch("PRINTDELAY=NONE"),
                                               Switch("PRINTDELAY=SIZE")};
inline constexpr OptionKeyword kPrintFpClear = Switch("PRINTFP=CLEAR");
inline constexpr OptionKeyword kRightClickRedraw = Switch("RIGHTCLICKREDRAW");

// --- Reports and data-file conversion ---
inline constexpr OptionKeyword kPareto2 = Chars("PARETO2=", 3);
inline constexpr OptionKeyword kCpkGroups = ToComma("CPKGROUPS=");
inline constexpr OptionKeyword kDirCpkSurplus = Switch("DIRCPK=SURPLUS");
inline constexpr OptionKeyword kDirectoryVar = Switch("DIRECTORYVAR");
inline constexpr OptionKeyword kKeldorGroups = Switch("KELDOR=1");
inline constexpr OptionKeyword kKeldorTolerance = Switch("KELDOR=3");
// Ports 1 to 4, in order: the highest present counts. The "Input and
// Conversion" page of the preferences offers the same four.
inline constexpr std::array kConvertComm = {Switch("CONVERTCOMM=1"), Switch("CONVERTCOMM=2"), Switch("CONVERTCOMM=3"),
                                           Switch("CONVERTCOMM=4")};
inline constexpr OptionKeyword kConvertDebug = Switch("CONVERTDEBUG");
inline constexpr OptionKeyword kDosConvertNoSgs = Switch("DOSCONVERT=NOSGS");
inline constexpr OptionKeyword kDosConvertNoAttr = Switch("DOSCONVERT=NOATTR");
inline constexpr OptionKeyword kDosConvertNotes = Switch("DOSCONVERT=NOTES");
inline constexpr OptionKeyword kDosConvert9999 = Switch("DOSCONVERT=9999");

// --- Debug and trace ---
inline constexpr OptionKeyword kNoClear87 = Switch("NOCLEAR87");
inline constexpr OptionKeyword kFpDebug = Switch("FPDEBUG");
inline constexpr OptionKeyword kShowSqlRead = Switch("SHOWSQLREADDATATABLE");
inline constexpr OptionKeyword kShowSqlWrite = Switch("SHOWSQLWRITEDATATABLE");
inline constexpr OptionKeyword kShowSqlDelete = Switch("SHOWSQLDELETESG");
inline constexpr OptionKeyword kTestAlterTable = Switch("TEST:ALTERTABLE");
inline constexpr OptionKeyword kPrtDrvTest = Switch("PRTDRVTEST");
inline constexpr OptionKeyword kFontDump = Switch("FONTDUMP");
inline constexpr OptionKeyword kDumpD2 = Switch("DUMPD2");
inline constexpr std::array kKenoviewTrace = {Switch("KENOVIEWTRACE=ON"), Switch("KENOVIEWTRACE=ONSKIP"),
                                              Switch("KENOVIEWTRACE=NOBG"), Switch("KENOVIEWTRACE=BITBLTASYOUGO")};
inline constexpr OptionKeyword kKvRascTest = Switch("KVRASCTEST");
// The selection tree stops before the stage of the lowest number present:
// test them from the highest down, so that the lowest wins.
inline constexpr std::array kTreeStop = {Switch("TREE4"), Switch("TREE3"), Switch("TREE2"), Switch("TREE1")};

// --- Keywords of a characteristic's [Special Inst] text ---
inline constexpr OptionKeyword kOocNote = Bracketed("OOCNOTE=[");
inline constexpr OptionKeyword kAutoQuery = Bracketed("AUTOQUERY=[");
inline constexpr OptionKeyword kBlankNc = Switch("BLANKNC");
inline constexpr OptionKeyword kDisplayMultiply = Chars("DISPLAYMULTIPLY=", 5);
inline constexpr OptionKeyword kDisplayAdd = Chars("DISPLAYADD=", 5);
inline constexpr OptionKeyword kDisplayMetric = Switch("DISPLAYMETRIC");
inline constexpr OptionKeyword kMaxAttr = Chars("MAXATTR=", 3, 21, 500);
inline constexpr OptionKeyword kSample1 = ToComma("SAMPLE1=");
inline constexpr OptionKeyword kPaperSize = Switch("PAPER SIZE");
inline constexpr std::array kTestLoop = {Switch("TESTLOOP=25"), Switch("TESTLOOP=50"), Switch("TESTLOOP=100")};
inline constexpr OptionKeyword kSetupFile = ToComma("SETUPFILE=");
inline constexpr OptionKeyword kTolX = Chars("TOLX=", 5);

} // namespace options::keywords
