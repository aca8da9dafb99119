#pragma once
// File > Directory Cpk Report (template 192): the capability of every
// characteristic of every Part file in a folder, one row each sorted by Cpk
// (or yield), with the summary of each pass, the customer groups under
// KELDOR=1 and the Pareto chart of the attribute pass. Next asks for the
// subgroups (Chart Options), the folder and the printer, then runs the
// variable pass and the attribute pass inside the dialog, which closes when
// the run ends. Cancel during the run (or Cancel in a database error box)
// stops after the current file: the rows gathered are printed, then the
// cancel line.
#include "reports/cpk/CpkPage.h"
#include "reports/dirreport/DirReportDlg.h"

#include "document/options/OptionText.h"

#include <QString>

class CQuorinDoc;

class CDirCpkReportDlg : public CDirReportDlg {
public:
    static constexpr int kAscendingId = 1102;
    static constexpr int kDescendingId = 1103;
    static constexpr int kNotSortedId = 1104;
    static constexpr int kBothId = 1292;
    static constexpr int kVariableOnlyId = 1106;
    static constexpr int kAttributeOnlyId = 1107;
    static constexpr int kIncludeEmptyId = 1037;
    static constexpr int kQueryLineId = 1101;
    static constexpr int kFolderLineId = 1198;
    static constexpr int kMessageId = 1196;
    static constexpr int kSubgroupLineId = 1197;
    static constexpr int kProgressId = 1195;
    static constexpr int kNextId = 1167;
    // Rows kept per pass; later ones are counted and left out.
    static constexpr int kMaxRows = 1000;

    explicit CDirCpkReportDlg(QWidget* parent = nullptr);
    ~CDirCpkReportDlg() override;

    // Sets the dialog up and runs it; IDCANCEL, also after a run.
    int DoModal();

    int m_PageStarted = 0;
    int m_Pass = 0;
    QString m_FontFace;
    QString m_Folder;
    QString m_QueryTitle;
    double m_AttrScale = 1.0;

protected:
    void OnInitDialog();
    void OnNext();
    int RunDirCpkReport();

private:
    enum class DataKind { Both, VariableOnly, AttributeOnly };
    // The choices and what one run gathers.
    struct Run {
        DataKind kind = DataKind::Both;
        bool includeEmpty = false;
        CpkOrder order = CpkOrder::Ascending;
        options::OptionText options;
        CpkBands bands;
        QString select;        // without a table: CharacteristicSelect names it
        int loadCount = 0;     // -N for the N most recent, 0 for all
        int fileCount = 0;
        int progressTotal = 0;
        int filesFinished = 0;
        // Of the pass in progress.
        QList<CpkReportRow> rows;
        int reported = 0;
        CpkCounters counters;
        stats::CpkPools pools;
    };

    void ReadChoices(Run& run);
    bool ChooseSubgroups(Run& run);
    bool ChooseFolder();
    // Prints the pass `m_Pass`; false when the run stops after it.
    bool RunPass(Run& run, CpkPage& page);
    void PrintPass(Run& run, CpkPage& page, CpkPass pass);
    void ReportPartFile(Run& run, const QString& name, int number);
    void ReportCharacteristic(Run& run, CQuorinDoc& doc, const QString& listed, const QString& fileName,
                              int number);
    void AddRow(Run& run, const CpkReportRow& row);
    // Cancel in the dialog or in a database error box.
    bool StopRequested() const;
    CpkPass Pass() const { return m_Pass == 1 ? CpkPass::Variable : CpkPass::Attribute; }
    bool Checked(int id) const;
};
