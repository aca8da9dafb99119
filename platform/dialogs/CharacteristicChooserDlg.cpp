#include "platform/dialogs/CharacteristicChooserDlg.h"

#include "platform/text/LineText.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"

#include <QAbstractButton>
#include <QCollator>
#include <QLayout>
#include <QListWidget>

#include <algorithm>

#include "ui_dlg144.h"

namespace {

constexpr int kHeadingId = 1136;
constexpr int kNoteId = 1137;
constexpr int kPlaceholderId = 1188;

// A sorted list box orders its lines as the user reads them: case-blind,
// by the rules of the user's language.
QStringList Sorted(QStringList names)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), collator);
    return names;
}

} // namespace

CCharacteristicChooserDlg::CCharacteristicChooserDlg(QWidget* parent)
    : QDialog(parent)
{
    Ui::dlg144 ui;
    ui.setupUi(this);
    if (auto* ok = platform::Control<QAbstractButton>(this, platform::kIdOk))
        connect(ok, &QAbstractButton::clicked, this, &CCharacteristicChooserDlg::OnOK);
    if (auto* cancel = platform::Control<QAbstractButton>(this, platform::kIdCancel))
        connect(cancel, &QAbstractButton::clicked, this, &CCharacteristicChooserDlg::reject);
}

int CCharacteristicChooserDlg::DoModal()
{
    OnInitDialog();
    return platform::RunModal(*this);
}

void CCharacteristicChooserDlg::OnInitDialog()
{
    if (m_pDoc)
        setWindowTitle(m_pDoc->PartFilePath());
    if (m_bClone) {
        platform::SetControlText(platform::FindControl(this, platform::kIdOk), QStringLiteral("Clone"));
        platform::SetControlText(platform::FindControl(this, kNoteId),
                              QStringLiteral("          Clone which Characteristic?"));
        if (QWidget* heading = platform::FindControl(this, kHeadingId))
            heading->hide();
    }

    // The list takes the placeholder's place in the layout.
    if (!m_ListBox) {
        m_ListBox = new QListWidget(this);
        m_ListBox->setObjectName(platform::ControlName(kListId));
        if (QWidget* placeholder = platform::FindControl(this, kPlaceholderId)) {
            m_ListBox->setMinimumSize(placeholder->minimumSize());
            // The layout hands back the placeholder's item for us to free.
            delete layout()->replaceWidget(placeholder, m_ListBox);
            placeholder->hide();
        }
    }
    m_ListBox->clear();
    m_ListBox->setSelectionMode(m_bMultiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
    // A key an earlier build stored with a line break shows as one line;
    // the item keeps the key as stored.
    if (m_pDoc)
        for (const QString& name : Sorted(m_pDoc->CharTableNames()))
            (new QListWidgetItem(platform::text::OneLine(name), m_ListBox))->setData(Qt::UserRole, name);
    // The keyboard starts on the list, its first line chosen: Enter opens
    // it, the arrows choose another, Shift with them a run of lines.
    if (m_ListBox->count() > 0)
        m_ListBox->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    if (auto* ok = platform::FindControl(this, platform::kIdOk))
        setTabOrder(m_ListBox, ok);
    m_ListBox->setFocus();
}

void CCharacteristicChooserDlg::OnOK()
{
    done(platform::kIdOk);
    QStringList chosen;
    for (int row = 0; row < m_ListBox->count(); ++row)
        if (m_ListBox->item(row)->isSelected())
            chosen << m_ListBox->item(row)->data(Qt::UserRole).toString();
    if (m_pDoc)
        m_pDoc->SetCharTableNames(chosen);
}

void CCharacteristicChooserDlg::accept() { OnOK(); }

void CCharacteristicChooserDlg::reject() { done(platform::kIdCancel); }
