#pragma once
// A data-driven dialog: any template's statics and edits are filled from
// numbered slots, and on OK the edits are read back into their slots. Used
// for prompts, confirmations, password entry, lists and small forms.
#include <QDialog>
#include <QStringList>

#include <array>

// One slot: a static (or any control) and an edit, each named by its
// control id; an id of 0 means no control.
struct GenericInputSlot {
    int LabelId = 0;
    QString LabelText;
    int EditId = 0;
    QString EditText;
};

class CGenericInputDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSlotCount = 25;
    // Slots from this index on are never shown; OK still reads their edits.
    static constexpr int kShownSlots = 20;
    // Slot 4's label or edit text that disables and hides that control.
    static constexpr int kDisableSlot = 4;

    // The templates this dialog can be built on: 150, 157, 196, 197, 201,
    // 2003, 2008, 2010, 2012, 2013.
    explicit CGenericInputDlg(int templateId, QWidget* parent = nullptr);

    // Fills the controls and runs the dialog: IDOK or IDCANCEL.
    int DoModal();

    // The current text of control `id`; empty for id 0.
    QString GetEditText(int id) const;
    // A copy of line `index` of m_ListItems; empty when there is none.
    QString GetListItem(int index) const;

    int m_TitleId = 0;
    QString m_Caption;
    QString m_TitleText;
    std::array<GenericInputSlot, kSlotCount> m_Slots;
    int m_ListId = 0;
    QStringList m_ListItems;

protected:
    void OnInitDialog();
    void OnOK();
    // Enter reads the edits back as OK does; Escape and the window's close
    // button end the dialog as Cancel does.
    void accept() override;
    void reject() override;

private:
    void FillSlotControls(bool edits);
};
