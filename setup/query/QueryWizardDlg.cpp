/*
 * Runs the dialog in which a query condition is put together as text. The two edit boxes hold the
 * working state and m_Value and m_Condition mirror them: the handlers that change the condition
 * read the boxes with TakeValues, let the query functions alter the text, and write it back with
 * ShowValues. Typing straight into the condition box raises no handler here and is picked up by
 * the next TakeValues. The field list and the operator radios are also set from code, which must
 * not look like a user's choice. Only OK and the save button carry the condition out of the
 * dialog.
 */
#include "setup/query/QueryWizardDlg.h"

#include "document/AppState.h"
#include "document/DocumentSupport.h"
#include "document/GlobalFile.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "platform/db/DbError.h"
#include "platform/sound/Sound.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "setup/query/QueryCondition.h"
#include "setup/update/SqlDates.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ui_dlg137.h"
#include "ui_dlg139.h"

using platform::Control;
namespace kw = options::keywords;

namespace {

// The six operator radios in their order on the template.
const QStringList kOperators = {"=", ">", ">=", "<", "<=", "<>"};

// The names of a temporary document without a characteristic, before the
// user-definable fields.
const QStringList kFixedFields = {"Date",     "Shift",          "Inspector", "Machine",
                                  "Material", "Lot Control No", "Operator",  "Corrective Action"};

// The options text is parsed anew on each call, so a changed option counts from the next call on.
bool HasOption(const options::OptionKeyword& keyword)
{
    return options::OptionText(SharedState().m_SpecialOptions.toStdString()).Has(keyword);
}

void ReportSaveRefused(const QString& statement, const platform::db::DbException& e)
{
    platform::MessageBox(QString("An error occurred trying to Save the Query using the following statement:\n\n\t'%1'\n\n"
                                 "The error was: \n\n\t'%2'.\n")
                             .arg(statement, docsupport::Description(e)),
                         "Error Saving the Query", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// Writes `query` into [QUERY] of the characteristic's description row, or
// of every row; the rows changed, or -1 after a reported failure.
int StoreQuery(CQuorinDoc& doc, const QString& query, bool everyCharacteristic)
{
    // Doubling the apostrophes keeps those of the condition from ending the SQL text: [Shift]='A'
    // is stored through the literal '[Shift]=''A'''.
    const auto literal = [](QString text) { return "'" + text.replace("'", "''") + "'"; };
    // With an empty target the UPDATE has no WHERE and so reaches every description row.
    const QString target =
        everyCharacteristic
            ? QString()
            : " WHERE " + docsupport::KeyCondition(doc.m_Database, StoredTableName(doc.m_CurrentChar)) + " ";
    // The three texts go in with a single arg call, so a "%1" or "%2" inside the condition stays
    // as it is; chained calls would replace it.
    const QString statement =
        QString("%1 SET [QUERY]=%2 %3").arg("UPDATE [_QDZ2_Char Descriptions] ", literal(query), target);
    try {
        return doc.m_Database.Execute(statement.toStdString());
    } catch (const platform::db::DbException& e) {
        ReportSaveRefused(statement, e);
    } catch (const platform::db::DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on update QUERY");
    }
    // Reached only after one of the handlers above has told the user, so the caller can stop
    // without a second message. Zero is different: the statement ran but changed no row.
    return -1;
}

} // namespace

CQueryWizardDlg::CQueryWizardDlg(QWidget* parent) : QDialog(parent)
{
    Ui::dlg137 ui;
    ui.setupUi(this);
    // These lookups need the widgets that setupUi has just created.
    m_FieldListBox = Control<QListWidget>(this, kFieldListId);
    m_ValueEdit = Control<QLineEdit>(this, kValueId);
    m_ConditionEdit = Control<QLineEdit>(this, kConditionId);
    // This signal also comes when code changes the selection, which is why FillFieldList and
    // SelectField block the list's signals.
    connect(m_FieldListBox, &QListWidget::itemSelectionChanged, this, &CQueryWizardDlg::OnSelChangeFieldList);
    // The radio ids run on from kOpEqualId in the order of kOperators: index 3, "<", is control
    // 1104. A new operator has to keep both in step.
    for (int i = 0; i < kOperators.size(); ++i)
        connect(Control<QAbstractButton>(this, kOpEqualId + i), &QAbstractButton::clicked, this,
                [this, op = kOperators[i]] { BuildQueryCondition(op); });
    // textEdited is raised by the user's typing but not by setText, so ShowValues does not run
    // OnChangeValue again.
    connect(m_ValueEdit, &QLineEdit::textEdited, this, &CQueryWizardDlg::OnChangeValue);
    const std::pair<int, void (CQueryWizardDlg::*)()> buttons[] = {
        {kAndId, &CQueryWizardDlg::OnAnd},     {kOrId, &CQueryWizardDlg::OnOr},
        {kClearId, &CQueryWizardDlg::OnClear}, {kHintsId, &CQueryWizardDlg::OnHints},
        {kSaveId, &CQueryWizardDlg::OnSaveForNextStartup}, {platform::kIdOk, &CQueryWizardDlg::OnOK},
        {platform::kIdCancel, &CQueryWizardDlg::reject}};
    for (const auto& [id, handler] : buttons)
        connect(Control<QAbstractButton>(this, id), &QAbstractButton::clicked, this, handler);
}

CQueryWizardDlg::~CQueryWizardDlg() = default;

int CQueryWizardDlg::DoModal()
{
    // The setup comes first because it can refuse: without a document the dialog is never shown.
    if (!OnInitDialog())
        return platform::IDCANCEL;
    return platform::RunModal(*this);
}

bool CQueryWizardDlg::OnInitDialog()
{
    ShowValues();
    if (!m_pDoc) {
        platform::AfxMessageBox("No DOC pointer is available now.\n\nIf you want to use a Query, be sure a file is open.");
        return false;
    }
    // The list must be filled before ShowCondition, which looks for the term's field among its
    // entries.
    FillFieldList();
    const platform::FrameServices* frame = platform::Frame();
    // Without a main frame the document's own SELECT is used, even when the global option is on.
    const QString statement = HasOption(kw::kQueryGlobal) && frame ? frame->m_QuerySql : m_pDoc->m_DataSQL;
    ShowCondition(query::StartingCondition(statement, m_pDoc->m_Query));
    return true;
}

void CQueryWizardDlg::FillFieldList()
{
    const QSignalBlocker quiet(m_FieldListBox);
    m_FieldListBox->clear();
    if (m_pDoc->m_NumFields >= 1) {
        // Leaving out "Invalidated" means that a list row is not an index into m_FieldName;
        // SelectedFieldType therefore searches by name.
        for (const QString& name : m_pDoc->m_FieldName.mid(0, m_pDoc->m_NumFields))
            if (name != "Invalidated")
                m_FieldListBox->addItem(name);
        return;
    }
    // A count of -1 marks the document without a characteristic and gets the fixed names below;
    // any other count under 1 leaves the list empty.
    if (m_pDoc->m_NumFields != -1)
        return;
    m_FieldListBox->addItems(kFixedFields);
    if (!globaldb::ReadUserDefinedDescTable(m_FieldListBox, "No Tabs"))
        platform::AfxMessageBox("Error reading the User Defined Fields (GLOBAL$$.QDZ)");
}

void CQueryWizardDlg::ShowCondition(const QString& condition)
{
    QString c = condition;
    // A value at the end needs its closing blank to be found again.
    if (!c.isEmpty() && !c.endsWith('#') && !c.endsWith('\'') && !c.endsWith(' '))
        c += ' ';
    m_Condition = c;
    // The first row and "=" are defaults that stay when the last term yields no field or no
    // operator.
    SelectField(0);
    CheckOperator("=");
    const query::Term term = query::LastTerm(c);
    m_Value = term.value;
    if (!term.op.isEmpty())
        CheckOperator(term.op);
    if (!term.field.isEmpty()) {
        // Entries that begin with the term's field name match, and the first of them is taken;
        // with no match the first row stays selected.
        const QList<QListWidgetItem*> found = m_FieldListBox->findItems(term.field, Qt::MatchStartsWith);
        if (!found.isEmpty())
            SelectField(m_FieldListBox->row(found.first()));
    }
    ShowValues();
}

void CQueryWizardDlg::OnSelChangeFieldList()
{
    // A selection that has become empty names no field, so the condition is left alone.
    if (SelectedFieldName().isEmpty())
        return;
    TakeValues();
    m_Condition = query::WithField(m_Condition, SelectedFieldName());
    // The new text must be in the box before BuildQueryCondition, whose TakeValues reads it back;
    // without this call the field just added or renamed would be lost.
    ShowValues();
    // The checked operator follows the field at once: after "[Shift]='A' AND " picking Machine
    // adds "[Machine]" and then the operator between blanks.
    BuildQueryCondition(CheckedOperator());
}

void CQueryWizardDlg::BuildQueryCondition(const QString& op)
{
    TakeValues();
    m_Condition = query::WithOperator(m_Condition, op);
    ShowValues();
}

void CQueryWizardDlg::OnChangeValue()
{
    TakeValues();
    // The caret is read now because setText in ShowValues would move it to the end.
    const int caret = m_ValueEdit->cursorPosition();
    // The form follows the field selected in the list, not the field named in the last term of the
    // condition.
    const query::ValueForm form = query::ValueFormOf(SelectedFieldName(), SelectedFieldType());
    int dropped = 0;
    m_Value = query::FilterValue(m_Value, form, &dropped);
    if (dropped > 0) {
        for (int i = 0; i < dropped; ++i)
            platform::MessageBeep();
        ShowValues();
        // The caret goes back by the number of characters dropped: at 3 with one dropped it lands
        // at 2. The lower bound of 0 covers more dropped characters than stood before it.
        m_ValueEdit->setCursorPosition(std::max(0, caret - dropped));
    }
    m_Condition = query::WithValue(m_Condition, m_Value, form.delimiter);
    ShowValues();
}

void CQueryWizardDlg::OnAnd()
{
    TakeValues();
    m_Condition = query::WithConnector(m_Condition, " AND ");
    // The term to come has no value yet, so the old one must not stay in the value box.
    m_Value.clear();
    ShowValues();
}

void CQueryWizardDlg::OnOr()
{
    TakeValues();
    m_Condition = query::WithConnector(m_Condition, " OR ");
    m_Value.clear();
    ShowValues();
}

void CQueryWizardDlg::OnClear()
{
    // With no row selected, the next click on any field counts as a change and starts a new term.
    // SelectField keeps the clearing itself from raising the handler.
    SelectField(-1);
    CheckOperator("=");
    m_Value.clear();
    m_Condition.clear();
    ShowValues();
}

void CQueryWizardDlg::OnHints()
{
    QDialog hints(this);
    Ui::dlg139 ui;
    ui.setupUi(&hints);
    platform::ConnectStandardButtons(hints);
    platform::RunModal(hints);
}

void CQueryWizardDlg::OnSaveForNextStartup()
{
    // Without this option the button does nothing, and no message is shown.
    if (!HasOption(kw::kQueryInsert))
        return;
    platform::FrameServices* frame = platform::Frame();
    if (!frame || !frame->CheckFunctionAllowed(kSaveQueryFunction))
        return;
    TakeValues();
    const QString q = query::WithTightEquals(query::WithoutTrailingConnectors(m_Condition));
    const int rows = StoreQuery(*m_pDoc, q, HasOption(kw::kQueryGlobal));
    // StoreQuery has already reported this failure.
    if (rows < 0)
        return;
    if (rows == 0) {
        platform::AfxMessageBox(
            QString("The query was not saved: there is no characteristic '%1' in this Part File.").arg(m_pDoc->m_CurrentChar),
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    // The document takes over the query only once at least one row holds it, so a refused save
    // leaves m_Query as it was.
    m_pDoc->m_Query = q;
    platform::AfxMessageBox(QString("This User-Defined Query has been Saved:\n\n'%1' ").arg(q));
}

void CQueryWizardDlg::OnOK()
{
    TakeValues();
    // The work is done on a copy, so the boxes keep the text as the user left it.
    QString c = m_Condition;
    if (!c.isEmpty())
        c = RewriteSqlDates(query::WithoutTrailingConnectors(c));
    c = query::WithTightEquals(c);
    m_pDoc->m_Query = c;
    if (platform::FrameServices* frame = platform::Frame()) {
        // The query text is shared through the frame only under the global option, while the
        // SELECT below is replaced on every OK.
        if (HasOption(kw::kQueryGlobal))
            frame->m_QueryText = c;
        frame->m_QuerySql = "SELECT * FROM [" + StoredTableName(m_pDoc->m_CurrentChar) + "] WHERE " + c;
    }
    done(platform::IDOK);
}

void CQueryWizardDlg::reject()
{
    // Qt calls reject for Esc and the window's close box too, so these end with the same result as
    // the Cancel button.
    done(platform::IDCANCEL);
}

void CQueryWizardDlg::TakeValues()
{
    m_Value = m_ValueEdit->text();
    m_Condition = m_ConditionEdit->text();
}

void CQueryWizardDlg::ShowValues()
{
    // Setting an unchanged text would move the caret to the end.
    if (m_ValueEdit->text() != m_Value)
        m_ValueEdit->setText(m_Value);
    if (m_ConditionEdit->text() != m_Condition)
        m_ConditionEdit->setText(m_Condition);
}

QString CQueryWizardDlg::CheckedOperator() const
{
    for (int i = 0; i < kOperators.size(); ++i)
        if (Control<QAbstractButton>(this, kOpEqualId + i)->isChecked())
            return kOperators[i];
    return kOperators.first();
}

void CQueryWizardDlg::CheckOperator(const QString& op)
{
    for (int i = 0; i < kOperators.size(); ++i) {
        auto* radio = Control<QAbstractButton>(this, kOpEqualId + i);
        // Exclusive radios cannot all be turned off.
        radio->setAutoExclusive(false);
        // setChecked does not raise clicked, so setting a radio here does not run
        // BuildQueryCondition.
        radio->setChecked(kOperators[i] == op);
        radio->setAutoExclusive(true);
    }
}

void CQueryWizardDlg::SelectField(int row)
{
    // Unblocked, the change of row would reach OnSelChangeFieldList and rewrite the condition just
    // being shown.
    const QSignalBlocker quiet(m_FieldListBox);
    m_FieldListBox->setCurrentRow(row);
    if (row < 0)
        m_FieldListBox->clearSelection();
}

QString CQueryWizardDlg::SelectedFieldName() const
{
    const QList<QListWidgetItem*> selected = m_FieldListBox->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

QString CQueryWizardDlg::SelectedFieldType() const
{
    const QString name = SelectedFieldName();
    const qsizetype field = m_pDoc->m_FieldName.indexOf(name);
    // The bound leaves out names past m_NumFields, and a count of -1 fails it for every index.
    // value() yields an empty type when the type list is shorter than the name list.
    if (field >= 0 && field < m_pDoc->m_NumFields)
        return m_pDoc->m_FieldType.value(field);
    // The fixed list of a document without a characteristic knows only Date.
    return name == "Date" ? QStringLiteral("Date") : QString();
}
