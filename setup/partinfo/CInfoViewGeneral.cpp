/*
 * Copies the document's part, customer and characteristic data into the page once, when it opens.
 * OnInitDialog sets the name line, the subgroup line and the group title directly in their
 * controls, but puts the texts of the edit boxes into members first. FillSpecifications must run
 * before LoadValues, because LoadValues is the step that moves the members into the boxes.
 */
#include "setup/partinfo/CInfoViewGeneral.h"

#include "charts/stats/ValueFormat.h"
#include "document/QuorinDoc.h"
#include "platform/text/LineText.h"
#include "platform/ui/DialogTemplate.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "ui_dlg145.h"

using platform::Control;

namespace {

QString Formatted(const QString& format, double value)
{
    return QString::fromStdString(stats::FormatValue(format.toStdString(), value));
}

} // namespace

CInfoViewGeneral::CInfoViewGeneral(CQuorinDoc& doc, QWidget* parent)
    : platform::PropertyPage("General Info", parent), m_Doc(doc)
{
    // The ui object may go when the constructor ends: the controls belong to the page and are
    // found later by number.
    Ui::dlg145 ui;
    ui.setupUi(this);
}

void CInfoViewGeneral::OnInitDialog()
{
    FillCharacteristicList();
    Control<QLabel>(this, kNameLineId)->setText(QString("Name: '%1'").arg(m_Doc.m_CurrentChar));
    Control<QLabel>(this, kSubgroupLineId)->setText(QString("Number of Subgroups: %1").arg(m_Doc.CountSubgroups()));
    Control<QGroupBox>(this, kPartGroupId)->setTitle(QString(" Information on Part Number: %1 ").arg(m_Doc.m_PartNumber));
    const auto& d = m_Doc.m_CreationDate;
    // The first element is printed third: d = {5, 3, 14, 9, 7, 2} gives "3/14/05 9:07:02".
    m_CreationDate = QString::asprintf("%d/%d/%02d %d:%02d:%02d", d[1], d[2], d[0], d[3], d[4], d[5]);
    m_CustomerCode = m_Doc.m_CustomerCode;
    m_CustomerName = m_Doc.m_CustomerName;
    m_Description = m_Doc.m_PartDescription;
    m_FileName = m_Doc.m_PartFilePath;
    m_Revision = m_Doc.m_Revision;
    FillSpecifications();
    LoadValues();
}

// A Part file whose tables cannot be listed leaves the list empty; the
// document has said why.
void CInfoViewGeneral::FillCharacteristicList()
{
    if (!m_Doc.ListCharTables())
        return;
    auto* list = Control<QListWidget>(this, kCharListId);
    // One line each: a key stored with a line break by an earlier build
    // would read as two characteristics.
    for (int i = 0; i < m_Doc.m_NumCharTables; ++i)
        list->addItem(platform::text::OneLine(m_Doc.m_CharTableNames.value(i)));
}

void CInfoViewGeneral::FillSpecifications()
{
    // The limits are formatted in full first; with m_Unilateral 1 the lower one is then replaced,
    // with 2 the upper.
    m_USL = Formatted(m_Doc.m_FmtSpecs, m_Doc.m_USL);
    m_Target = Formatted(m_Doc.m_FmtSpecs, m_Doc.m_Target);
    m_LSL = Formatted(m_Doc.m_FmtSpecs, m_Doc.m_LSL);
    // An upper specification only, or a lower one only.
    if (m_Doc.m_Unilateral == 1)
        m_LSL = "Unilateral";
    else if (m_Doc.m_Unilateral == 2)
        m_USL = "Unilateral";
}

void CInfoViewGeneral::LoadValues()
{
    const std::pair<int, const QString*> boxes[] = {
        {kCreationDateId, &m_CreationDate}, {kCustomerCodeId, &m_CustomerCode}, {kCustomerNameId, &m_CustomerName},
        {kDescriptionId, &m_Description},   {kFileNameId, &m_FileName},         {kRevisionId, &m_Revision},
        {kUslId, &m_USL},                   {kTargetId, &m_Target},             {kLslId, &m_LSL}};
    for (const auto& [id, text] : boxes) {
        auto* box = Control<QLineEdit>(this, id);
        box->setText(*text);
        // A text longer than its box shows its start, not its end.
        box->setCursorPosition(0);
        platform::WidenToShowText(box);
    }
}
