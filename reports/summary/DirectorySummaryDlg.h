#pragma once
// File > Directory Summary (template 2011): a short description of every
// Part file of a folder, one line per characteristic or one line with five
// detail lines, and the totals, printed while the files are read. Next runs
// the whole report inside the dialog, which then closes; Cancel during the
// run stops it after the characteristic being read, and the pages printed so
// far end with the totals and the cancel line.
#include "reports/dirreport/DirReportDlg.h"

#include <QString>

class CQuorinDoc;
class SummaryPage;

class CDirectorySummaryDlg : public CDirReportDlg {
public:
    static constexpr int kHeadingId = 1501;
    static constexpr int kOneLineId = 1502;
    static constexpr int kSixLinesId = 1503;
    static constexpr int kFileLineId = 1504;
    static constexpr int kCharLineId = 1505;
    static constexpr int kMessageId = 1506;
    static constexpr int kProgressId = 1507;
    static constexpr int kNextId = 1508;

    explicit CDirectorySummaryDlg(QWidget* parent = nullptr);
    ~CDirectorySummaryDlg() override;

    // Sets the dialog up and runs it; IDCANCEL, also after a run.
    int DoModal();

    QString m_FontFace;
    QString m_Folder;

protected:
    void OnInitDialog();
    void OnNext();
    int RunDirectorySummary();

private:
    // Prints the Part file `name` of the folder; false when it is no Part
    // file or could not be opened (nothing printed).
    bool ReportPartFile(SummaryPage& page, const QString& name, int number, int count, bool details,
                        int* characteristics);
    // Prints the listed characteristic `listed`; false when its description
    // could not be read (the document layer said so; nothing printed).
    bool ReportCharacteristic(SummaryPage& page, CQuorinDoc& doc, const QString& listed, const QString& fileName,
                              int number, int count, bool details, bool last);
};
