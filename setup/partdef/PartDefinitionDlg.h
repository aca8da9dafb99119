#pragma once
// "Create New Part Number" (template 147): describes a Part file by its
// identification and its traceability fields. The New Part File command
// runs it before it creates the file; Edit Part Info runs it in edit mode
// (a title beginning with "Edit") on the Part file of the active window.
// After OK the five texts hold the entries and AppState::m_FieldList the
// field lines; in edit mode the open document's field table has been
// rewritten already.
#include <QDialog>
#include <QString>

class QListWidget;

class CPartDefinitionDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids of template 147.
    static constexpr int kFieldsToChooseId = 1310;
    static constexpr int kFieldsInFileId = 1312;
    static constexpr int kPartNumberId = 1315;
    static constexpr int kPartDescriptionId = 1317;
    static constexpr int kCustomerCodeId = 1320;
    static constexpr int kCustomerNameId = 1322;
    static constexpr int kRevisionId = 1324;
    static constexpr int kPropagateId = 1326;
    static constexpr int kInfoWindowId = 1327;
    static constexpr int kPrintOnReportsId = 1328;
    static constexpr int kAddId = 1329;
    static constexpr int kRemoveId = 1330;
    static constexpr int kSaveAsDefaultId = 1331;
    static constexpr int kEditUserFieldsId = 1333;
    static constexpr int kCloneId = 1334;

    // The lines every Part file has.
    static const QString kRequiredDate;
    static const QString kRequiredTime;

    explicit CPartDefinitionDlg(QWidget* parent = nullptr);
    ~CPartDefinitionDlg() override;

    // Fills the dialog and runs it: IDOK or IDCANCEL.
    int DoModal();

    QString m_Title;
    QListWidget* m_FieldsInFile = nullptr;
    QListWidget* m_FieldsToChoose = nullptr;
    QString m_PartDescription;
    QString m_CustomerCode;
    QString m_CustomerName;
    QString m_PartNumber;
    QString m_Revision;
    bool m_Propagate = false;
    bool m_InfoWindow = false;
    bool m_PrintOnReports = false;

    void ShowFieldFlags(const QString& line);
    void UpdateOKButton();

protected:
    bool OnInitDialog();
    void OnOK();
    void OnAddField(bool fromButton);
    void OnRemoveField();
    void SetFieldFlag();
    void OnSaveAsDefault();
    void OnEditUserFields();
    // "Clone from existing Part Number...": the new Part file becomes a copy
    // of a chosen one without its subgroups; success ends the dialog with
    // Cancel, so that nothing more is made.
    void OnClonePartFile();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void accept() override;
    void reject() override;

private:
    bool EditMode() const;
    // True after the box when a field to be made holds a control character.
    bool RefuseNewControlFieldNames() const;
    // Steps of the set-up that the user fields editor repeats: the fields to
    // choose, built-in and user-defined, as list lines; false after the
    // message when GLOBAL$$.QDZ could not be read.
    bool FillFieldsToChoose();
    void FillFromOpenDocument();
    void FillFromDefaultFields();
    // Adds a line unless the file list has a field of that name already.
    void AddToFile(const QString& line);
    void EnableFlagBoxes(bool enable);
    // Moves members to controls (save false) or back (save true).
    void DoDataExchange(bool save);
    void ShowCaretLine(QListWidget* list);
};
