#pragma once
// "Choose an existing User Definable field, or click  New  to create a new
// one:" (template 142): lists the user-definable traceability fields of
// GLOBAL$$.QDZ, deletes one on request and creates a new one. After OK the
// caller reads the new field from m_FieldName, m_Type, m_Size and the flags.
#include <QDialog>
#include <QString>

class QListWidget;

class CUserFieldsDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids of template 142.
    static constexpr int kListGroupId = 1290;
    static constexpr int kListId = 1292;
    static constexpr int kNameLabelId = 1293;
    static constexpr int kNameId = 1294;
    static constexpr int kTypeLabelId = 1295;
    static constexpr int kTypeId = 1296;
    static constexpr int kSizeLabelId = 1297;
    static constexpr int kSizeId = 1298;
    static constexpr int kPropagateId = 1300;
    static constexpr int kInfoWindowId = 1301;
    static constexpr int kPrintOnReportsId = 1302;
    static constexpr int kNewId = 1303;
    static constexpr int kDeleteId = 1304;

    explicit CUserFieldsDlg(QWidget* parent = nullptr);
    ~CUserFieldsDlg() override;

    // Fills the list and runs the dialog: IDOK or IDCANCEL.
    int DoModal();

    // The flag letters of a field: P, I and R for the flags set, in that order.
    static QString FlagLetters(bool propagate, bool infoWindow, bool printOnReports);
    // Whether `name` is, in any letter case, one of the names the program
    // gives columns itself ("Date", "Sample 3", "Count_#2", ...).
    static bool IsProgramFieldName(const QString& name);

    QListWidget* m_UserFieldList = nullptr;
    QString m_FieldName;
    QString m_Type = QStringLiteral("Text");
    int m_Size = 10;
    bool m_Propagate = false;
    bool m_InfoWindow = false;
    bool m_PrintOnReports = false;
    // The list line selected when the list last lost the focus; -1 none.
    int m_LastSel = -1;

protected:
    // False when the list could not be read: the dialog then ends at once.
    bool OnInitDialog();
    void OnOK();
    void OnNewField();
    void OnDeleteField();
    void OnSelchangeType();
    void OnUpdateName();
    void OnListSetFocus();
    void OnListKillFocus(const QWidget* gainingFocus);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void accept() override;
    void reject() override;

private:
    // Moves the controls into the members; false after the framework's
    // message (the dialog stays).
    bool DoDataExchange();
    void EnableEntry(bool enable);
    void EnableControl(int id, bool enable);
    QString FlagText() const;
};
