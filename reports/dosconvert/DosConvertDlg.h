#pragma once
// "DOS to Windows Data File Conversion" (template 173): the run of the DOS
// conversion over the selection tree, with a picture, three progress bars
// and their lines, Start, Cancel and Close. One run per opening.
#include "reports/dosfiles/DosTree.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class DosAnimation;

class CDosConvertDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAnimationId = 1157;
    static constexpr int kPartBarId = 1158;
    static constexpr int kCharacteristicBarId = 1159;
    static constexpr int kSubgroupBarId = 1160;
    static constexpr int kPartLineId = 1161;
    static constexpr int kCharacteristicLineId = 1162;
    static constexpr int kSubgroupLineId = 1163;
    static constexpr int kStartId = 1167;

    // The selection dialog's tree, header paths, destination folder (ending
    // with a separator) and total of subgroups.
    CDosConvertDlg(const DosTree& tree, const std::vector<std::string>& files, const QString& destFolder,
                   int totalSubgroups, QWidget* parent = nullptr);

    int DoModal();
    // Runs the conversion: 0 when it ended or was cancelled, -1 when a
    // failure stopped it.
    int ConvertDosFiles();

    int m_PartCount = 0;
    QString m_DestFolder;
    int m_TotalSubgroups = 0;
    DosAnimation* m_Animate = nullptr;
    // Set by Start and never cleared: from then on only Close leaves.
    bool m_Busy = false;

public slots:
    void reject() override;

protected:
    void OnInitDialog();
    void OnStart();
    // Dispatches the waiting events; true when the user pressed Cancel and
    // confirmed it.
    bool CheckCancel();

private:
    void OnCancelButton();
    void SetLine(int id, const QString& text);
    void SetBar(int id, int position);

    const DosTree& m_Tree;
    const std::vector<std::string>& m_Files;
    bool m_CancelHit = false;
};
