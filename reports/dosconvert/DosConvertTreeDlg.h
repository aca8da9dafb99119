#pragma once
// "The following Part #/Characteristics will be converted" (template 168):
// the header files of a folder of the older DOS program as a tree of part
// numbers, each with its characteristics beneath it, the details of the
// highlighted header, and "Convert All Files ..." over everything listed.
#include "reports/dosfiles/DosTree.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class CDosConvertTreeDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids of template 168.
    static constexpr int kTreeId = 1139;
    static constexpr int kConvertAllId = 1140;
    static constexpr int kExpandAllId = 1141;
    static constexpr int kCollapseAllId = 1142;
    static constexpr int kCustomerNameId = 1144;
    static constexpr int kCustomerCodeId = 1145;
    static constexpr int kDescriptionId = 1146;
    static constexpr int kRevisionId = 1147;
    static constexpr int kUpperLimitId = 1148;
    static constexpr int kTargetId = 1149;
    static constexpr int kLowerLimitId = 1150;
    static constexpr int kSubgroupsId = 1151;
    static constexpr int kDataKindId = 1152;
    static constexpr int kPathId = 1154;
    static constexpr int kFolderId = 1155;
    // The message line of the scan's window (template 178).
    static constexpr int kScanMessageId = 1168;
    // Item data of a characteristic: the position of its header in m_Files.
    static constexpr int kFileRole = Qt::UserRole;

    explicit CDosConvertTreeDlg(QWidget* parent = nullptr);
    ~CDosConvertTreeDlg() override;

    // Scans m_Folder, fills the tree and runs the dialog; IDCANCEL when
    // the user leaves it.
    int DoModal();

    // The folder to scan, set by the caller; from the scan on it ends with
    // a separator.
    QString m_Folder;
    // The paths of the header files read, in scan order.
    std::vector<std::string> m_Files;
    // The arranged tree, as shown.
    DosTree m_List;
    int m_SubgroupTotal = 0;
    QTreeWidget* m_Tree = nullptr;

protected:
    void OnInitDialog();
    void OnSelChanged(QTreeWidgetItem* item);
    void OnItemExpanded(QTreeWidgetItem* item);
    void OnItemCollapsed(QTreeWidgetItem* item);
    void OnExpandAll();
    void OnCollapseAll();
    void OnConvertAllFiles();

private:
    // Reads the headers into m_Files and m_List; false when there is none.
    bool ScanFolder();
    void FillTree();
    void ShowPartDetails();
    void ShowCharacteristicDetails(int file);
    void SetLine(int id, const QString& text);
    void ExpandAll(bool expand);
};
