/*
 * Runs one dialog class over several generated layouts, with numbered slots as the data. The
 * constructor builds the layout for a template id, DoModal copies title, list and slots into the
 * controls, and OnOK copies the edits back before the dialog ends. Controls are found by id on
 * each access, so no pointers to them are kept. Cancel leaves the slots as they were.
 */
#include "platform/dialogs/GenericInputDlg.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"

#include <QAbstractButton>
#include <QListWidget>

#include <map>

#include "ui_dlg150.h"
#include "ui_dlg157.h"
#include "ui_dlg196.h"
#include "ui_dlg197.h"
#include "ui_dlg2003.h"
#include "ui_dlg2008.h"
#include "ui_dlg201.h"
#include "ui_dlg2010.h"
#include "ui_dlg2012.h"
#include "ui_dlg2013.h"

namespace {

using SetupFn = void (*)(QDialog*);

// The Ui object may go at the end of the call: the widgets it made belong to the dialog. The
// template gives each layout type the same plain function signature, which the map needs.
template <typename Ui>
void Setup(QDialog* dialog)
{
    Ui ui;
    ui.setupUi(dialog);
}

const std::map<int, SetupFn>& Templates()
{
    static const std::map<int, SetupFn> templates = {
        {150, Setup<Ui::dlg150>},   {157, Setup<Ui::dlg157>},   {196, Setup<Ui::dlg196>},
        {197, Setup<Ui::dlg197>},   {201, Setup<Ui::dlg201>},   {2003, Setup<Ui::dlg2003>},
        {2008, Setup<Ui::dlg2008>}, {2010, Setup<Ui::dlg2010>}, {2012, Setup<Ui::dlg2012>},
        {2013, Setup<Ui::dlg2013>},
    };
    return templates;
}

const QString kDisable = QStringLiteral("DISABLE");

} // namespace

CGenericInputDlg::CGenericInputDlg(int templateId, QWidget* parent)
    : QDialog(parent)
{
    auto found = Templates().find(templateId);
    // The assertion acts in debug builds only; otherwise an unknown id gives a dialog without
    // controls.
    Q_ASSERT_X(found != Templates().end(), "CGenericInputDlg", "no such dialog template");
    if (found != Templates().end())
        found->second(this);
    if (auto* ok = platform::Control<QAbstractButton>(this, platform::kIdOk))
        connect(ok, &QAbstractButton::clicked, this, &CGenericInputDlg::OnOK);
    if (auto* cancel = platform::Control<QAbstractButton>(this, platform::kIdCancel))
        connect(cancel, &QAbstractButton::clicked, this, &CGenericInputDlg::reject);
}

int CGenericInputDlg::DoModal()
{
    OnInitDialog();
    return platform::RunModal(*this);
}

void CGenericInputDlg::OnInitDialog()
{
    // The controls live on from one run to the next; each run starts them as
    // the template has them, as a freshly created dialog would.
    if (m_ListId != 0) {
        if (auto* list = platform::Control<QListWidget>(this, m_ListId)) {
            list->clear();
            list->addItems(m_ListItems);
        }
    }
    // Labels go first, so where a slot's label and edit name the same control, the edit's text and
    // its DISABLE state win.
    FillSlotControls(false);
    FillSlotControls(true);
    if (!m_Caption.isEmpty())
        setWindowTitle(m_Caption);
    if (!m_TitleText.isEmpty() && m_TitleId != 0)
        platform::SetControlText(platform::FindControl(this, m_TitleId), m_TitleText);
}

void CGenericInputDlg::FillSlotControls(bool edits)
{
    for (int i = 0; i < kShownSlots; ++i) {
        const GenericInputSlot& slot = m_Slots[i];
        int id = edits ? slot.EditId : slot.LabelId;
        if (id == 0)
            continue;
        QWidget* control = platform::FindControl(this, id);
        const QString& text = edits ? slot.EditText : slot.LabelText;
        platform::SetControlText(control, text);
        // Both states are set each time, so a control hidden in one run returns in the next once
        // its text is no longer DISABLE. The match is exact, including case.
        if (i == kDisableSlot && control) {
            bool disable = text == kDisable;
            control->setEnabled(!disable);
            control->setVisible(!disable);
        }
    }
}

void CGenericInputDlg::OnOK()
{
    // Goes over all 25 slots, not just the 20 that are shown, so a caller can use the last ones
    // purely to read controls.
    for (GenericInputSlot& slot : m_Slots)
        if (slot.EditId != 0)
            slot.EditText = GetEditText(slot.EditId);
    done(platform::kIdOk);
}

void CGenericInputDlg::accept() { OnOK(); }

void CGenericInputDlg::reject() { done(platform::kIdCancel); }

QString CGenericInputDlg::GetEditText(int id) const
{
    return id == 0 ? QString() : platform::ControlText(platform::FindControl(this, id));
}

// QList::value gives an empty string for an index out of range, negative ones included.
QString CGenericInputDlg::GetListItem(int index) const { return m_ListItems.value(index); }
