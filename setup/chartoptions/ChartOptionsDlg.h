#pragma once
// "Chart Options" (template 136): which subgroups of a characteristic are
// charted, how its control limits and standard deviation are found, which
// report prints, and how many subgroups the chart spans. The dialog works on
// its own copy of the subgroup choice and the user's query: typing a count
// or defining a query changes the copy, and only OK applies it to the
// document, composes the SELECT and loads the subgroups again.
#include <QDialog>
#include <QString>

class CQuorinDoc;
class QAbstractButton;
class QLineEdit;

class CChartOptionsDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids of template 136. The twelve subgroup radios in the order
    // of SubgroupChoice.
    static constexpr int kMostRecentId = 1000;
    static constexpr int kMostRecentCountId = 1001;
    static constexpr int kTodayId = 1002;
    static constexpr int kYesterdayTodayId = 1003;
    static constexpr int kWeekOfId = 1004;
    static constexpr int kWeekTextId = 1005;
    static constexpr int kThisYearId = 1006;
    static constexpr int kThisQuarterId = 1007;
    static constexpr int kThisMonthId = 1008;
    static constexpr int kThisWeekId = 1009;
    static constexpr int kYearsId = 1010;
    static constexpr int kQuarterId = 1011;
    static constexpr int kMonthId = 1012;
    static constexpr int kYearsTextId = 1013;
    static constexpr int kQuarterListId = 1014;
    static constexpr int kMonthListId = 1015;
    static constexpr int kUserQueryId = 1016;
    static constexpr int kDefineQueryId = 1017;
    static constexpr int kQueryLabelId = 1018;
    static constexpr int kChartWidthId = 1019;
    static constexpr int kComputedId = 1020;
    static constexpr int kModifiedId = 1021;
    static constexpr int kExtendedId = 1022;
    static constexpr int kSdRd2Id = 1023;
    static constexpr int kSdRmsId = 1024;
    static constexpr int kPickSampleId = 1025;
    static constexpr int kPickSampleLabelId = 1026;
    static constexpr int kStandardReportId = 1027;
    static constexpr int kActionReportId = 1028;
    static constexpr int kLongReportId = 1029;
    static constexpr int kBlankSheetId = 1030;
    static constexpr int kBlankSheetRoomId = 1031;
    static constexpr int kRoomLabelId = 1032;

    enum class SubgroupChoice {
        MostRecent, Today, YesterdayToday, WeekOf, ThisYear, ThisQuarter, ThisMonth, ThisWeek, Years, Quarter, Month, UserQuery
    };

    explicit CChartOptionsDlg(QWidget* parent = nullptr);
    ~CChartOptionsDlg() override;

    // IDOK or IDCANCEL.
    int DoModal();

    // Checks the radio of `choice` and no other.
    void SelectSubgroupChoice(SubgroupChoice choice);

    // Set by the caller before DoModal; not owned.
    CQuorinDoc* m_pDoc = nullptr;

protected:
    void OnInitDialog();
    void OnChangeMostRecentCount();
    void OnDefineQuery();
    void OnOK();
    void reject() override;

private:
    struct Taken;
    // The data exchange towards the controls, and back: nothing when a value
    // is refused (the user was told, the focus is in its box).
    void ShowValues();
    bool TakeValues(Taken* taken);
    // The Year(s) and Week of texts the selected choice needs: false, with
    // the user told, when they cannot be read.
    bool CheckDateTexts();
    void Apply(const Taken& taken);
    void LoadSubgroups(const QString& select, int loadCount);
    void ShowPickSampleInvalid();
    void EnableControls(bool selectionOnly, const QString& options);
    QAbstractButton* Radio(int id) const;
    QLineEdit* Edit(int id) const;

    // The copy of the document's user query that "define ..." changes.
    QString m_Query;
};
