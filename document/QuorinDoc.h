#pragma once
// The document of one Part file and one characteristic, and the program's
// one way into its databases. Shown in chart, entry and overview windows, it
// holds the part and characteristic descriptions, the field list, the
// subgroups loaded into memory and the chart options; built on the stack or
// with new and never shown, it is the temporary database object through
// which any Part file or GLOBAL$$.QDZ is read and written.
//
// Every operation reports its own failures in a message box and returns
// false (or -1 for counts); no database exception leaves the document.
#include "document/DocumentBase.h"
#include "document/LoadedSubgroup.h"
#include "document/SubgroupTexts.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <memory>
#include <optional>
#include <vector>

namespace options {
struct OptionKeyword;
}

struct AppState;
class CNewCharRequired;
class CNewCharOptional;
class CNewCharGage;
class CNewCharFormat;
class CNewCharStartup;
class QListWidget;
namespace platform::db { class RowStream; }

// A saved window placement: left, top, right, bottom.
struct DocRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class CQuorinDoc : public CDocument {
public:
    // A missing sample or number in the loaded subgroups.
    static constexpr double kMissingValue = -987654321.0;
    // Caps of one load.
    static constexpr int kMaxSubgroups = 8000;
    static constexpr int kMaxValues = 48000;
    // Room of the characteristic list filled by ListCharTables.
    static constexpr int kMaxCharTables = 400;
    static constexpr int kMaxCharTableName = 51;

    CQuorinDoc();
    ~CQuorinDoc() override;

    // --- Lifecycle (QuorinDoc.cpp) ---
    // Closes the recordset and the database, signs out of the gage manager,
    // frees the arrays and carries out a pending rename of the table.
    void ClosePartDatabase();
    void FreeDataArrays();
    bool OnNewDocument() override;

    // --- Opening a characteristic (OpenDocument.cpp) ---
    // `name` is the Part file path, a comma and the characteristic key.
    bool OnOpenDocument(const QString& name) override;
    // The characteristic was renamed to `key` in its Part file: the document's
    // key, its subgroup selection, its name and its station line follow, so
    // that later reads and writes go to the renamed table.
    void FollowRenamedCharacteristic(const QString& key);

    // --- Part-file database access (PartDatabase.cpp) ---
    // `connect` is "DSN=...;DBQ=<path>;FIL=...;"; an empty one is refused.
    bool OpenPartDatabase(const QString& connect);
    bool ListCharTables();
    // False, after the one box that says so, when the open database holds
    // none of the tables of a Part file.
    bool IsPartFile();
    bool OpenDocRecordset(const QString& sql);
    // The rows of `sql` as they come, for a reader that takes them all at
    // once; null after the same message as OpenDocRecordset.
    // `told`, when given, is the statement a failure names in place of `sql`.
    std::unique_ptr<platform::db::RowStream> OpenDocRows(const QString& sql, const QString& told = {});
    int CountSubgroups();
    bool ExecuteWriteSQL(const QString& sql);
    // "|" becomes "/" and every apostrophe is doubled.
    static QString SqlQuoteText(const QString& text);

    // --- Subgroup loading and deletion (DataTable.cpp) ---
    // `sql` a SELECT on the current characteristic's table or "GetAll";
    // `count` 0 for all rows, -N for the N most recent; `startingRec` 1.
    // Once the subgroups in memory changed, whether the read succeeded or
    // not, the views are told (SubgroupsChanged).
    bool Read_DataTable(const QString& sql, int count, int startingRec);
    // After this document stored one new subgroup: when the selection is
    // the newest subgroups of the whole table, nothing else changed the
    // file since the load, and the new one is the newest, it joins the
    // arrays (the oldest dropped past the caps of `count`, as in
    // Read_DataTable). False when the selection must be read again.
    bool TakeNewSubgroup(int count);
    // `date` month/day/year; `mode` 0 one subgroup, 1 a day, 2 a month,
    // 3 a year. `date1` and `date2` are not read.
    bool DeleteSubgroups(const QString& date, const QString& time, const QString& date1,
                         const QString& date2, int mode);

    // --- Writes into one loaded subgroup (StoredSubgroup.cpp) ---
    // Loaded subgroup `sg` with its row, texts and values.
    LoadedSubgroup LoadedRecord(int sg) const;
    // Runs `statements`, each keyed by the date and time of `shown` (`date`
    // month/day/year, `time` "%H:%M:%S"), in one transaction, only while the
    // table holds one row there and it still reads as `shown`; each must
    // change that one row, or nothing is written. A write refused for
    // several rows leaves their number in m_StoredRows. `movedTo`, the
    // condition of the date and time the statements move the row to, must
    // hold no other row.
    StoredWrite WriteStoredSubgroup(const LoadedSubgroup& shown, const QString& date, const QString& time,
                                    const QStringList& statements, const QString& movedTo = {});
    // Deletes the one row of `shown` under the same check.
    StoredWrite DeleteStoredSubgroup(const LoadedSubgroup& shown, const QString& date, const QString& time);
    // The condition of one subgroup's date and time in its table's statements.
    static QString SubgroupCondition(const QString& date, const QString& time);

    // Text slot `slot` (0-based among the text and date fields) and numeric
    // value `slot` (among the number and sample fields) of subgroup `sg`
    // (0 the oldest loaded).
    QString SgText(int sg, int slot) const { return m_SgTexts.Text(sg, slot); }
    double SgValue(int sg, int slot) const { return m_SgValues[std::size_t(sg) * m_NumSamples + slot]; }
    void SetSgText(int sg, int slot, const QString& text) { m_SgTexts.Set(sg, slot, text); }
    // --- Subgroup identity and the table behind it (SubgroupKeys.cpp) ---
    // The identity of loaded subgroup `sg`: its date and time, canonical
    // when they read as such; empty when there is no such subgroup.
    QString SgKey(int sg) const;
    // The identity of the subgroup whose Date and Time texts are these, as
    // typed or as loaded, and of table row `row` when it is known.
    QString KeyOf(const QString& date, const QString& time, std::int64_t row = 0) const;
    // The index of the loaded subgroup whose identity is `key`: the one read
    // from its row when the key names a row that is loaded, wherever its
    // date and time went; else the one at its date and time; -1 for none.
    int FindSubgroup(const QString& key) const;
    // Some extended limit holds a number other than 0.
    bool AnyExtendedLimit() const;
    // The table row of loaded subgroup `sg`, which tells subgroups of one
    // date and time apart; 0 when the selection did not give it.
    std::int64_t SgRow(int sg) const;
    // The index of the loaded subgroup read from table row `row`; -1 for none.
    int FindRow(std::int64_t row) const;
    // What became of the characteristic's table in the Part file: still
    // there with the columns of the field list, gone, or with other columns
    // where the field list has its fields (rows read by position would put
    // values under other fields' names).
    enum class TableState { Usable, Gone, ColumnsChanged };
    TableState CheckCharTable();
    // The words of a box about a table that is not usable.
    QString TableStateText(TableState state) const;

    // Room for `count` subgroups with empty texts, one slot for each text
    // and date field of the field list, as wide as its format says.
    void ResetSgTexts(int count);

    // --- Part and field description tables ---
    bool ReadPartDescTable();
    bool WritePartDescTable();
    bool Read_VarFieldTable();
    bool WriteVarFieldTable();
    bool FillListFromRecordset(QListWidget* list, const QString& style);

    // --- Characteristic descriptions ---
    bool ReadCharDescTable(bool setLimitCache);
    bool WriteCharDescTable(CNewCharRequired* required, CNewCharOptional* optional,
                            CNewCharGage* gage, CNewCharFormat* format, CNewCharStartup* misc);
    bool CreateCharTable();
    // A new characteristic: its subgroup table (CreateCharTable) and its
    // description row (WriteCharDescTable) in one transaction, so that a
    // refused row leaves no table behind.
    bool CreateCharacteristic(CNewCharRequired* required, CNewCharOptional* optional, CNewCharGage* gage,
                              CNewCharFormat* format, CNewCharStartup* misc);
    bool DeleteCharacteristic(const QString& dropStatement);

    // --- Global database ---
    bool ReadGlobalPreferences();
    void WriteGlobalPreferences();
    // The count that opens the characteristic editor instead of writing.
    static constexpr int kOpenCharacteristicEditor = -9001;
    bool WriteDefaultFields(int count);
    bool ReadDefaultFields(int* count);
    bool ReadGlobalPasswords();
    bool WriteGlobalPasswords(const QString& statement);

    // --- Station log ---
    // Brings this station's line of the shared station log up to date with
    // `stationState` ("Running", "Manager", "OffLine", "DeleteMe"), with the
    // station settings of the shared state.
    int UpdateKenoviewLOG(const QString& stationState);

    // ---------------------------------------------------------------
    // Bookkeeping.
    AppState* m_pApp = nullptr;
    int m_NumSgsRead = 0;
    // Counts the changes of the subgroups in memory (a load, a failed one
    // included, a selection that leaves none, a subgroup taken in), so that
    // views tell one load from another.
    int m_LoadCount = 0;
    // The hint of UpdateAllViews that the subgroups in memory changed: a
    // view takes its window, scroll bar and current subgroup from the
    // subgroups the document now holds.
    static constexpr long kSubgroupsChanged = 1;
    // The hint sent before the subgroups in memory change: a view notes the
    // identity (SgKey) of each subgroup it holds chosen, to find it again
    // once kSubgroupsChanged follows.
    static constexpr long kSubgroupsChanging = 2;
    bool m_DbOpen = false;
    bool m_CommSignedUp = false;
    bool m_DataArraysAllocated = false;
    bool m_TableNamesAllocated = false;
    bool m_FieldArraysAllocated = false;
    int m_NumCharTables = 0;
    QString m_PartFilePath;
    int m_NumSgs = 0;
    int m_TotalSgs = 0;
    // The subgroups the last load was cut to by the caps of the arrays (the
    // newest of the selection); 0 when it holds every subgroup selected.
    int m_LoadLimit = 0;
    // One shot: the next failing OpenDocRecordset shows nothing.
    bool m_SuppressDaoError = false;

    // Subgroup-entry working values (the entry view and the gage input).
    int m_EntryCount = 0;
    double m_EntrySum = 0.0;
    double m_EntryMin = 0.0;
    double m_EntryMax = 0.0;
    double m_CapturedItem[2] = {};
    double m_D2 = 0.0;
    int m_GageRecordToggle = 0;

    // Subgroup selection and chart options.
    bool m_SelMostRecent = false;
    bool m_SelToday = false;
    bool m_SelYesterdayToday = false;
    bool m_SelYears = false;
    bool m_SelThisYear = false;
    bool m_SelThisQuarter = false;
    bool m_SelThisMonth = false;
    bool m_SelThisWeek = false;
    bool m_SelQuarter = false;
    bool m_SelMonth = false;
    bool m_SelWeekOf = false;
    bool m_SelUserQuery = false;
    bool m_LimitsComputed = false;
    bool m_LimitsExtended = false;
    bool m_LimitsModified = false;
    bool m_SdRd2 = false;
    bool m_SdRms = false;
    bool m_ReportStandard = false;
    bool m_ReportAction = false;
    bool m_ReportBlankSheet = false;
    bool m_ReportLong = false;
    int m_MostRecentCount = 0;
    int m_ChartWidth = 0;
    int m_PickSample = 0;
    QString m_YearsText;
    QString m_MonthText;
    int m_MonthIndex = 0;
    QString m_QuarterText;
    int m_QuarterIndex = 0;
    QString m_WeekText;
    bool m_BlankSheetReport = false;
    int m_BlankSheetRoom = 0;
    bool m_ActionReport = false;
    bool m_LongReport = false;
    QString m_SelectionTitle;
    QString m_Query;
    QString m_DataSQL;
    double m_LastLimitsSum = 0.0;
    int m_LastModifiedLimits = 0;
    bool m_NewSgAdded = true;
    bool m_SgUpdated = false;
    bool m_JustOpened = false;
    QString m_LastSampleText;
    QString m_LayoutName;

    // Loaded data. The field list (parallel, one entry per field in field
    // order) is filled by Read_VarFieldTable; Read_DataTable loads the
    // subgroups oldest first: m_NumTextFields texts and m_NumSamples values
    // per subgroup, one record more than loaded (left empty).
    int m_NumFields = 0;
    int m_NumTextFields = 0;
    int m_NumSamples = 0;
    int m_TextRecLen = 0;
    SubgroupTexts m_SgTexts;
    std::vector<double> m_SgValues;
    std::vector<std::int64_t> m_SgRows; // by subgroup, as SgRow gives them
    QStringList m_FieldName;   // at most 18 characters each
    QStringList m_FieldType;   // "Date", "text", "number" or "sample"
    QStringList m_FieldFormat; // width, a comma, flag letters P, I, R
    QByteArray m_FieldFlags;   // one byte per field
    QStringList m_CharTableNames; // display form ("." not the middle dot)

    // Views.
    int m_ChartDefaults[4] = {27, 11, 500, 27};
    bool m_EntryRectValid = false;
    DocRect m_EntryRect;
    bool m_AutoDateTime = true;

    // File identity.
    QString m_Connect;
    QString m_FileName;
    QString m_Folder;
    QString m_DbPath;

    // Part description.
    QString m_PartNumber;
    QString m_PartDescription;
    QString m_Revision;
    QString m_CustomerCode;
    QString m_CustomerName;
    // Year, month, day, hour, minute, second.
    std::array<std::int16_t, 6> m_CreationDate = {};

    // Histogram-report notes.
    QString m_AuditDate;
    QString m_Inspector;
    QString m_Container;
    QString m_LabelCheck;

    // Characteristic.
    QString m_CurrentChar; // key "name ---- dept/process", always with "."
    QString m_DeptProcess;
    int m_AttributeFlag = 0;
    QString m_DataTypeText;
    int m_Unilateral = 0;
    int m_SgSize = 0;
    double m_USL = 0.0;
    double m_Target = 0.0;
    double m_LSL = 0.0;
    QString m_StartupViewType;
    int m_SdType = 0;
    QString m_SpecialInst;
    QString m_InspectionInfo;
    QString m_CadFilename;
    int m_AutoSave = 0;
    int m_ModifiedLimits = 0;
    double m_AutoMod = 0.0;
    int m_MaxSGs = 0;
    // The extended limits; empty where none was entered.
    std::optional<double> m_UCLx;
    std::optional<double> m_LCLx;
    std::optional<double> m_UCLr;
    std::optional<double> m_LCLr;
    double m_VSXL = 0.0;
    double m_VSXI = 0.0;
    double m_VSRI = 0.0;
    double m_VSHL = 0.0;
    double m_VSHI = 0.0;
    int m_HistogramSigmas = 0;
    int m_MAWS = 0;
    int m_CommPort = 0;
    int m_CommPortStored = 0;
    int m_CommHandshaking = 0;
    QString m_CommParms;
    QString m_GageID;
    int m_GageIDPos = 0;
    int m_GageSPos = 0;
    int m_GageSBytes = 0;
    int m_MinGageRecLen = 0;
    int m_MaxGageRecLen = 0;
    QString m_MathFormula;
    int m_ApplyToGage = 0;
    int m_ApplyToKeyboard = 0;
    QString m_KBSamplePrefix;
    QString m_SetupOptions;
    QString m_GageOptions;
    QString m_SecondaryID;
    QString m_SpecialFunctions;
    QString m_FmtScale;
    QString m_FmtSpecs;
    QString m_FmtCalcs;
    QString m_FmtSamps;
    int m_FmtScaleLeft = 0;
    int m_FmtSpecsLeft = 0;
    int m_FmtCalcsLeft = 0;
    int m_FmtSampsLeft = 0;
    int m_FmtScaleRight = 0;
    int m_FmtSpecsRight = 0;
    int m_FmtCalcsRight = 0;
    int m_FmtSampsRight = 0;
    int m_Spare2Mode = 0;
    int m_ShowFlags[14] = {};
    QString m_Version;
    QString m_Spare1;
    QString m_Spare2;

    // The stored key (middle dot for ".") of the characteristic whose
    // description row the next write replaces; empty for a new one.
    QString m_DeferredTable;

    // The time a duplicate-key INSERT was finally sent with ("%02d:%02d:%02d"),
    // empty when the statement went in unchanged.
    QString m_InsertedTime;
    // Rows the last statement of ExecuteWriteSQL or DeleteSubgroups changed
    // (0 when it failed).
    int m_RowsWritten = 0;
    // Rows the last write into one loaded subgroup found at its date and time.
    int m_StoredRows = 0;

    // Database.
    platform::db::Database m_Database;
    platform::db::Recordset m_Recordset;
    QString m_DaoErrorText;

private:
    // The text slots of the Date and Time fields; -1 where there is none.
    struct KeySlots {
        int date = -1, time = -1;
    };
    KeySlots KeyFields() const;
    QString KeyAt(int sg, const KeySlots& keys) const;

    // What the last load found of the file: whether its selection was the
    // newest subgroups of the whole table, the file's data version and the
    // rows this document's connection had changed.
    struct LoadedFile {
        bool newestFirst = false;
        std::int64_t version = 0;
        std::int64_t changes = 0;
    };
    // The file's state now; nothing when it cannot be read.
    std::optional<LoadedFile> FileState();
    bool UnchangedSince(const std::optional<LoadedFile>& before);

    LoadedFile m_LoadedFile;

    // The number of columns of a table of GLOBAL$$.QDZ, or -1 after the
    // message with the file closed.
    int GlobalTableColumns(const char* table);
    void ReadPasswordRows(AppState& app, int rows);
    void ReportDbError(const QString& text, const QString& caption);
    bool ReadSubgroups(const QString& sql, int count, int startingRec);
    // The one place that tells the views the subgroups in memory changed:
    // at the end of a read that changed them and after a subgroup taken in.
    void SubgroupsChanged();
    bool ShowSelectionWarning(const QString& text);
    // `numbered`: the rows end with their row number (WithRowNumbers).
    bool LoadRows(platform::db::RowStream& rows, int want, int startingRec, bool numbered);
    // The statement with each row's number after its fields, when it
    // selects whole rows of one table; else as it is.
    static QString WithRowNumbers(const QString& statement);
    // The current row read as a loaded subgroup (fields and row number).
    LoadedSubgroup ReadRecord(const platform::db::RowStream& rows);
    // The rows at `date` and `time` and whether the one there reads as
    // `shown`, and no other row at `movedTo` when it is given: Written when
    // so; Failed, with *state, when the table
    // is gone or has other columns. Shows nothing; throws DbException.
    StoredWrite CheckStoredSubgroup(const LoadedSubgroup& shown, const QString& date, const QString& time,
                                    const QString& movedTo, TableState* state);
    // `write` inside one transaction after CheckStoredSubgroup; a database
    // failure leaves the engine's description in *failure, untold.
    template <typename Write>
    StoredWrite InStoredSubgroup(const LoadedSubgroup& shown, const QString& date, const QString& time,
                                 const QString& movedTo, Write write, QString* failure);
    // Runs one statement of such a write, shown in the status bar under
    // option `shownBy`; the rows it changed. Throws DbException.
    int ExecuteInStoredSubgroup(const QString& statement, const options::OptionKeyword& shownBy);
    QString DeleteStatement(const QString& date, const QString& time, int mode) const;
    // The message of a SELECT that failed; false.
    bool ReportSelectError(const QString& sql, const platform::db::DbException& e);
    bool RetryWrite(const QString& statement, const QString& description);
    // The box after a first failed write, before it is tried again; false,
    // with no box, where a second try could only fail the same way.
    bool TellFirstWriteFailed(const QString& description);
    void ReportWriteFailure(const QString& statement, const QString& description);
    void ReportDeleteFailure(const QString& statement, const QString& description);
};

// The middle dot that stands for "." in the stored names of characteristic
// tables, and the conversions both ways.
inline constexpr char16_t kStoredDot = u'\u00B7';
QString StoredTableName(const QString& key);
QString DisplayTableName(const QString& stored);

// Refuses, in a box naming `what` ("Part Number") and the character, a
// name or key holding a control character (platform::text::IsControlCharacter):
// it could not be seen or typed again, and would split the lines of the
// station files and layouts it is written to. True when refused.
bool RefuseControlCharacters(const QString& what, const QString& text);

// Refuses, in a box naming `what` ("Characteristic", "Dept / Process"), a
// text that cannot stand in a characteristic's table name and its
// description row's key alike: one holding a control character (the box of
// RefuseControlCharacters), ` ' ! : [ ], four dashes in a row, or "|",
// which the text-quoting rule turns into "/" in the key only. True when
// refused.
bool RefuseInvalidNameCharacters(const QString& what, const QString& text);
