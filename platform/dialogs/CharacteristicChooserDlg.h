#pragma once
// The list of a Part file's characteristics for choosing one (clone) or
// several (open, delete).
#include <QDialog>
#include <QStringList>

class QListWidget;

// What the chooser needs of a document: the Part file it names and its list
// of characteristic names (CQuorinDoc::m_PartFilePath, m_CharTableNames and
// m_NumCharTables), which OK overwrites with the chosen names.
class CharTableNameList {
public:
    virtual ~CharTableNameList() = default;
    virtual QString PartFilePath() const = 0;
    virtual QStringList CharTableNames() const = 0;
    virtual void SetCharTableNames(const QStringList& names) = 0;
};

class CCharacteristicChooserDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kListId = 108;

    explicit CCharacteristicChooserDlg(QWidget* parent = nullptr);

    // Lists m_pDoc's names and runs the dialog: IDOK or IDCANCEL.
    int DoModal();

    bool m_bClone = false;
    bool m_bMultiSelect = true;
    CharTableNameList* m_pDoc = nullptr;
    QListWidget* m_ListBox = nullptr;

protected:
    void OnInitDialog();
    void OnOK();
    void accept() override;
    void reject() override;
};
