#pragma once
// "Query Wizard - Enter your query and click OK" (template 137): builds the
// condition that selects a characteristic's subgroups, term by term from a
// field, an operator and a value, joined by AND and OR, and editable as
// text. OK leaves the condition in the document's m_Query and its SELECT in
// the main frame; "Save for next Start-up" stores it in the characteristic's
// description row. Nothing is loaded here.
#include <QDialog>
#include <QString>

class CQuorinDoc;
class QLineEdit;
class QListWidget;

class CQueryWizardDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids of template 137.
    static constexpr int kFieldListId = 1100;
    static constexpr int kOpEqualId = 1101;        // then >, >=, <, <=, <> up to 1106
    static constexpr int kValueId = 1107;
    static constexpr int kAndId = 1108;
    static constexpr int kOrId = 1109;
    static constexpr int kClearId = 1110;
    static constexpr int kHintsId = 1111;
    static constexpr int kSaveId = 1112;
    static constexpr int kConditionId = 1113;
    // The protected function "Save Query".
    static constexpr int kSaveQueryFunction = 11;

    explicit CQueryWizardDlg(QWidget* parent = nullptr);
    ~CQueryWizardDlg() override;

    // IDOK or IDCANCEL; without a document the user is told and it is IDCANCEL.
    int DoModal();

    // Puts `condition` into the condition box and presets the field, the
    // operator and the value from its last term.
    void ShowCondition(const QString& condition);

    // Set by the caller before DoModal; not owned.
    CQuorinDoc* m_pDoc = nullptr;
    QListWidget* m_FieldListBox = nullptr;
    QString m_Value;
    QString m_Condition;

protected:
    bool OnInitDialog();
    void OnSelChangeFieldList();
    // An operator radio was clicked: `op` is its operator.
    void BuildQueryCondition(const QString& op);
    void OnChangeValue();
    void OnAnd();
    void OnOr();
    void OnClear();
    void OnHints();
    void OnSaveForNextStartup();
    void OnOK();
    void reject() override;

private:
    // The data exchange: controls to members, members to controls.
    void TakeValues();
    void ShowValues();
    void FillFieldList();
    // The operator of the radio that is on; "=" when none is.
    QString CheckedOperator() const;
    // Turns on the radio of `op` and the others off; none for an unknown one.
    void CheckOperator(const QString& op);
    void SelectField(int row);
    // Name and type of the field selected in the list.
    QString SelectedFieldName() const;
    QString SelectedFieldType() const;

    QLineEdit* m_ValueEdit = nullptr;
    QLineEdit* m_ConditionEdit = nullptr;
};
