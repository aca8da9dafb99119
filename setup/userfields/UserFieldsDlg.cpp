/*
 * Runs the dialog that lists the user-defined fields, adds one and deletes others. DoModal fills
 * the list before the dialog is shown. From then on the focus decides what is possible: in the
 * list, Delete is on and the entry controls are off; New turns the entry controls on, and the name
 * edit governs OK. An event filter on the list follows the focus and remembers the selected row.
 * OnOK copies the controls to members, checks the name and inserts the field, while a delete runs
 * as soon as it is confirmed and does not wait for OK.
 */
#include "setup/userfields/UserFieldsDlg.h"

#include "document/AppState.h"
#include "document/GlobalFile.h"
#include "document/QuorinDoc.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "setup/userfields/TabStops.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

#include "ui_dlg142.h"

using platform::Control;

namespace {

// Characters a field name may not hold: they have a meaning in the
// database's SQL names.
const QString kForbidden = QStringLiteral("[]`.!");

} // namespace

CUserFieldsDlg::CUserFieldsDlg(QWidget* parent)
    : QDialog(parent)
{
    Ui::dlg142 ui;
    // Has to come first: the controls looked up by number below exist only after it.
    ui.setupUi(this);
    platform::LimitTemplateTexts(this);
    m_UserFieldList = Control<QListWidget>(this, kListId);
    // The list's focus changes reach OnListSetFocus and OnListKillFocus through eventFilter.
    m_UserFieldList->installEventFilter(this);
    connect(Control<QAbstractButton>(this, platform::kIdOk), &QAbstractButton::clicked, this, &CUserFieldsDlg::OnOK);
    connect(Control<QAbstractButton>(this, platform::kIdCancel), &QAbstractButton::clicked, this,
            &CUserFieldsDlg::reject);
    connect(Control<QAbstractButton>(this, kNewId), &QAbstractButton::clicked, this, &CUserFieldsDlg::OnNewField);
    connect(Control<QAbstractButton>(this, kDeleteId), &QAbstractButton::clicked, this,
            &CUserFieldsDlg::OnDeleteField);
    connect(Control<QComboBox>(this, kTypeId), &QComboBox::currentIndexChanged, this,
            &CUserFieldsDlg::OnSelchangeType);
    connect(Control<QLineEdit>(this, kNameId), &QLineEdit::textChanged, this, &CUserFieldsDlg::OnUpdateName);
}

CUserFieldsDlg::~CUserFieldsDlg() = default;

int CUserFieldsDlg::DoModal()
{
    // When the field list can't be read, the caller gets the same result as for Cancel and no
    // dialog appears.
    if (!OnInitDialog())
        return platform::kIdCancel;
    return platform::RunModal(*this);
}

bool CUserFieldsDlg::OnInitDialog()
{
    m_UserFieldList->setFont(SharedState().m_hFixedFont);
    EnableEntry(false);
    // Five stops for lines of six columns, the field name being the first.
    setup::SetTabStops(m_UserFieldList, {74, 94, 118, 132, 148});
    Control<QComboBox>(this, kTypeId)->setCurrentText(QStringLiteral("Text"));
    Control<QLineEdit>(this, kSizeId)->setText(QStringLiteral("10"));
    m_UserFieldList->clear();
    if (!globaldb::ReadUserDefinedDescTable(m_UserFieldList, QStringLiteral("No Leading Tab")))
        return false;
    EnableControl(platform::kIdOk, false);
    EnableControl(kDeleteId, false);
    return true;
}

void CUserFieldsDlg::EnableControl(int id, bool enable)
{
    if (QWidget* control = platform::FindControl(this, id))
        control->setEnabled(enable);
}

// OK and Delete are not among these controls; they depend on the name text and on the list's
// focus.
void CUserFieldsDlg::EnableEntry(bool enable)
{
    for (int id : {kNameLabelId, kNameId, kTypeLabelId, kTypeId, kSizeLabelId, kSizeId, kPropagateId, kInfoWindowId,
                   kPrintOnReportsId})
        EnableControl(id, enable);
}

void CUserFieldsDlg::OnNewField()
{
    // Enabling comes first because a disabled edit can't take the focus.
    EnableEntry(true);
    Control<QLineEdit>(this, kNameId)->setFocus();
}

// Only a Text field has a size to choose. For another type the size goes back to 10 and is locked,
// but OnOK still reads it and stores it.
void CUserFieldsDlg::OnSelchangeType()
{
    const bool text = Control<QComboBox>(this, kTypeId)->currentText() == QStringLiteral("Text");
    if (!text)
        Control<QLineEdit>(this, kSizeId)->setText(QStringLiteral("10"));
    EnableControl(kSizeId, text);
    EnableControl(kSizeLabelId, text);
}

// Each change of the name: a forbidden character is named and taken out,
// the first one found; taking it out changes the text again, so a pasted
// text loses them one box at a time.
void CUserFieldsDlg::OnUpdateName()
{
    auto* edit = Control<QLineEdit>(this, kNameId);
    const QString name = edit->text();
    // This runs for changes made by the program too, so clearing the name elsewhere also turns OK
    // off.
    EnableControl(platform::kIdOk, !name.isEmpty());
    if (name.isEmpty())
        return;
    const qsizetype at = std::distance(name.begin(), std::find_if(name.begin(), name.end(), [](QChar c) {
                                           return kForbidden.contains(c);
                                       }));
    // The distance equals the length when no forbidden character was found.
    if (at == name.size())
        return;
    platform::MessageBox(QStringLiteral("Sorry, you can't use the characters:   [ ] ` . !   in your field name."),
                         QStringLiteral("Illegal character entered in the field name"),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
    // Read before setText, which moves the cursor to the end. Typing "." between a and b gives
    // "a.b" with the cursor at 2, and it returns to 1 in "ab".
    const int cursor = std::max(0, edit->cursorPosition() - 1);
    // Calls this method again before it returns. A pasted "a[b]" first becomes "ab]", and the
    // nested call makes it "ab"; the text may thus be shorter than expected afterwards, hence the
    // limit on the cursor below.
    edit->setText(QString(name).remove(at, 1));
    edit->setCursorPosition(std::min<int>(cursor, int(edit->text().size())));
}

bool CUserFieldsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_UserFieldList) {
        // When FocusOut arrives, the application's focus widget is already the one gaining the
        // focus, or null if the focus leaves the program.
        if (event->type() == QEvent::FocusIn)
            OnListSetFocus();
        else if (event->type() == QEvent::FocusOut)
            OnListKillFocus(QApplication::focusWidget());
    }
    // The event is passed on so that the list still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

void CUserFieldsDlg::OnListSetFocus()
{
    EnableControl(kDeleteId, true);
    EnableControl(platform::kIdOk, true);
    // The remembered row may be -1 for none, or past the end after lines were deleted.
    if (m_LastSel >= 0 && m_LastSel < m_UserFieldList->count())
        m_UserFieldList->setCurrentRow(m_LastSel, QItemSelectionModel::ClearAndSelect);
    EnableEntry(false);
    Control<QLineEdit>(this, kNameId)->clear();
    // Clearing a name that was already empty sends no change signal, so OK has to be turned off
    // here as well.
    EnableControl(platform::kIdOk, false);
}

// Called when the list loses the focus; a null widget counts as leaving for somewhere else.
void CUserFieldsDlg::OnListKillFocus(const QWidget* gainingFocus)
{
    // Delete acts on the selected line, so the selection must survive the move to that button.
    if (gainingFocus && (gainingFocus == platform::FindControl(this, kDeleteId) ||
                         gainingFocus == platform::FindControl(this, platform::kIdOk)))
        return;
    EnableControl(kDeleteId, false);
    const QList<QListWidgetItem*> selected = m_UserFieldList->selectedItems();
    // Stored before the selection is cleared, for OnListSetFocus to restore.
    m_LastSel = selected.isEmpty() ? -1 : m_UserFieldList->row(selected.first());
    m_UserFieldList->clearSelection();
    if (Control<QLineEdit>(this, kNameId)->text().isEmpty())
        EnableControl(platform::kIdOk, false);
}

void CUserFieldsDlg::OnDeleteField()
{
    const QList<QListWidgetItem*> selected = m_UserFieldList->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem* line = selected.first();
    // The first tab-separated column is the key of the row to delete.
    const QString name = line->text().section('\t', 0, 0);
    const int answer = platform::MessageBox("The Traceability Field '" + name + "' will be deleted.  Are you sure?",
                                            QStringLiteral("Please confirm..."), platform::MB_YESNO);
    if (answer != platform::IDYES)
        return;
    // The name is quoted for SQL because it may hold an apostrophe, which kForbidden does not
    // exclude.
    const QString statement = QStringLiteral("DELETE FROM [User Definable Fields] WHERE ([Field Name]='%1')")
                                  .arg(CQuorinDoc::SqlQuoteText(name));
    if (globaldb::ExecuteGlobalSQL(statement)) {
        // Compared while the line is still in the list. Otherwise the next focus would select
        // whichever line had moved up into its place.
        if (m_LastSel == m_UserFieldList->row(line))
            m_LastSel = -1;
        // Deleting the item also takes it out of the list widget.
        delete line;
    } else {
        platform::AfxMessageBox(QStringLiteral("Back from Delete, RETCODE FAILED!"));
    }
}

// Copies the controls to the members. A refused size returns false with the name and type already
// copied, but the size and flags unchanged.
bool CUserFieldsDlg::DoDataExchange()
{
    m_FieldName = Control<QLineEdit>(this, kNameId)->text();
    m_Type = Control<QComboBox>(this, kTypeId)->currentText();
    const std::optional<int> size = platform::TakeInteger(Control<QLineEdit>(this, kSizeId), 0, 9999);
    if (!size)
        return false;
    m_Size = *size;
    m_Propagate = Control<QCheckBox>(this, kPropagateId)->isChecked();
    m_InfoWindow = Control<QCheckBox>(this, kInfoWindowId)->isChecked();
    m_PrintOnReports = Control<QCheckBox>(this, kPrintOnReportsId)->isChecked();
    return true;
}

// The letters come in the fixed order P, I, R; none set gives an empty text.
QString CUserFieldsDlg::FlagLetters(bool propagate, bool infoWindow, bool printOnReports)
{
    QString letters;
    if (propagate)
        letters += 'P';
    if (infoWindow)
        letters += 'I';
    if (printOnReports)
        letters += 'R';
    return letters;
}

QString CUserFieldsDlg::FlagText() const
{
    // The comma separates the letters from the size in the Format column: size 10 with P and R is
    // stored as "10,PR", without flags as "10".
    const QString letters = FlagLetters(m_Propagate, m_InfoWindow, m_PrintOnReports);
    return letters.isEmpty() ? letters : ',' + letters;
}

// The columns every characteristic table has or builds for itself: a user
// field of such a name, in any letter case, would give a table two columns
// of one name.
bool CUserFieldsDlg::IsProgramFieldName(const QString& name)
{
    // Anchored at both ends, so only whole names match: "sample 12" is refused, "Sample" and
    // "Sample 12a" are not.
    static const QRegularExpression kBuilt(QStringLiteral("^(Date|Time|Invalidated|Date \\(required\\)|"
                                                          "Time \\(required\\)|# of pcs|NC pcs|Sample \\d+|"
                                                          "Desc_#\\d+|Count_#\\d+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return kBuilt.match(name).hasMatch();
}

// OK is enabled only while the name edit holds text, so OK always creates a
// field; a failed insert has been reported and still hands the field over.
void CUserFieldsDlg::OnOK()
{
    if (!DoDataExchange())
        return;
    // Trimmed before the checks, or " Date " would slip past the anchored pattern.
    m_FieldName = m_FieldName.trimmed();
    if (RefuseControlCharacters(QStringLiteral("Field Name"), m_FieldName))
        return;
    if (IsProgramFieldName(m_FieldName)) {
        platform::MessageBox("Sorry, '" + m_FieldName + "' is a name that the program uses itself.\n\nPlease choose another name.",
                             QStringLiteral("Illegal field name"), platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    // A field that was not stored (the executor has said why) is not handed
    // to the caller: the dialog stays, its list as it was.
    if (!globaldb::ExecuteGlobalSQL(
            QStringLiteral("INSERT INTO [User Definable Fields] ([Field Name],[Type],[Format]) VALUES ('%1','%2','%3%4')")
                .arg(CQuorinDoc::SqlQuoteText(m_FieldName), m_Type, QString::number(m_Size), FlagText())))
        return;
    // Reached only once the row is stored; the members then describe that field.
    done(platform::kIdOk);
}

// Enter presses OK only while OK is enabled.
void CUserFieldsDlg::accept()
{
    // QDialog calls accept for its own reasons, past the button's click, so the enabled state has
    // to be checked here.
    if (platform::FindControl(this, platform::kIdOk)->isEnabled())
        OnOK();
}

// Escape and closing the window end here like the Cancel button, so they give the same result.
void CUserFieldsDlg::reject() { done(platform::kIdCancel); }
