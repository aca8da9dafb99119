/*
 * Keeps two list boxes of tab-separated field lines, one of fields on offer and one of fields the
 * Part file will have, and copies lines from the first to the second under a check for equal
 * names. DoModal fills the controls from the public members, so a caller sets the title and texts
 * before it; a title beginning with "Edit" switches the dialog to the open document's fields.
 * Focus decides which list the three flag boxes speak for. Lines stay in list form while the
 * dialog runs and become stored form in OnOK, which hands them over through the shared application
 * state.
 */
#include "setup/partdef/PartDefinitionDlg.h"

#include "document/AppState.h"
#include "document/DocumentName.h"
#include "document/FrameDocuments.h"
#include "document/GlobalFile.h"
#include "document/QuorinDoc.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameServices.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "setup/partdef/FieldLines.h"
#include "setup/userfields/TabStops.h"
#include "setup/userfields/UserFieldsDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>

#include "ui_dlg147.h"

using platform::Control;
using partdef::FieldName;

namespace {

// The traceability fields every new Part file is offered, in stored form.
const char* const kBuiltInFields[] = {
    "Shift\tText\t 3,PIR",         "Inspector\tText\t10,PIR", "Machine\tText\t10,PIR",
    "Material\tText\t10,PIR",      "Lot Control No\tText\t10,PIR", "Operator\tText\t10,PIR",
    "Corrective Action\tText\t10,IR",
};

// [Default Fields] keeps at most this many remembered lines.
constexpr int kMaxDefaultFields = 49;

constexpr int kConfirmTemplate = 197;
constexpr int kConfirmTextId = 1209;

// DoDataExchange pairs these ids by index with its array of members, so the order here must stay
// part number, description, customer code, customer name, revision.
const int kTextEditIds[] = {CPartDefinitionDlg::kPartNumberId, CPartDefinitionDlg::kPartDescriptionId,
                            CPartDefinitionDlg::kCustomerCodeId, CPartDefinitionDlg::kCustomerNameId,
                            CPartDefinitionDlg::kRevisionId};

bool IsRequiredLine(const QString& line)
{
    // Only the start of the line is compared, so a change of marks on a required line does not
    // make it removable.
    return line.startsWith(QLatin1String("Date (required)")) || line.startsWith(QLatin1String("Time (required)"));
}

QStringList Lines(const QListWidget* list)
{
    // The texts are copied out, so a caller can change the list box while it walks the result.
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

// The document of the main frame's active window: the open Part file.
CQuorinDoc* ActiveDocument()
{
    return ActiveDocumentOf(platform::Frame());
}

// The list form of one of the open document's fields: its type in the
// dialog's words, the size before the format's comma, the marks of its flags.
QString DocumentFieldLine(const QString& name, const QString& type, const QString& format)
{
    // For example name "Mass", type "number" and format "10,PR" give "Mass\tNum.\t10\tx\t\tx". A
    // type other than number or text is passed on as it is, and a format without a comma gets
    // three empty marks.
    const QString word = type == QLatin1String("number") ? QStringLiteral("Num.")
                         : type == QLatin1String("text") ? QStringLiteral("Text")
                                                         : type;
    return name + '\t' + word + '\t' + format.section(',', 0, 0) + partdef::Marks(format.section(',', 1));
}

} // namespace

const QString CPartDefinitionDlg::kRequiredDate = QStringLiteral("Date (required)\tDate\t10\t\tx\tx");
const QString CPartDefinitionDlg::kRequiredTime = QStringLiteral("Time (required)\tDate\t11\t\tx\tx");

CPartDefinitionDlg::CPartDefinitionDlg(QWidget* parent)
    : QDialog(parent)
{
    Ui::dlg147 ui;
    ui.setupUi(this);
    platform::LimitTemplateTexts(this);
    m_FieldsInFile = Control<QListWidget>(this, kFieldsInFileId);
    m_FieldsToChoose = Control<QListWidget>(this, kFieldsToChooseId);
    // The filter sees the focus enter the lists and the edits below. The flag boxes are not
    // watched, so a click on one leaves the file list's selection in place for SetFieldFlag.
    for (QWidget* watched : {static_cast<QWidget*>(m_FieldsInFile), static_cast<QWidget*>(m_FieldsToChoose)})
        watched->installEventFilter(this);
    for (int id : kTextEditIds)
        platform::FindControl(this, id)->installEventFilter(this);

    auto button = [this](int id) { return Control<QAbstractButton>(this, id); };
    connect(button(platform::kIdOk), &QAbstractButton::clicked, this, &CPartDefinitionDlg::OnOK);
    connect(button(platform::kIdCancel), &QAbstractButton::clicked, this, &CPartDefinitionDlg::reject);
    connect(button(kAddId), &QAbstractButton::clicked, this, [this] { OnAddField(true); });
    connect(button(kRemoveId), &QAbstractButton::clicked, this, &CPartDefinitionDlg::OnRemoveField);
    connect(button(kSaveAsDefaultId), &QAbstractButton::clicked, this, &CPartDefinitionDlg::OnSaveAsDefault);
    connect(button(kEditUserFieldsId), &QAbstractButton::clicked, this, &CPartDefinitionDlg::OnEditUserFields);
    connect(button(kCloneId), &QAbstractButton::clicked, this, &CPartDefinitionDlg::OnClonePartFile);
    for (int id : {kPropagateId, kInfoWindowId, kPrintOnReportsId})
        connect(button(id), &QAbstractButton::clicked, this, &CPartDefinitionDlg::SetFieldFlag);
    connect(m_FieldsToChoose, &QListWidget::itemDoubleClicked, this, [this] { OnAddField(false); });
    // In edit mode the Remove button is disabled but this list is not, because its flags can still
    // be changed; the double click therefore needs its own test.
    connect(m_FieldsInFile, &QListWidget::itemDoubleClicked, this, [this] {
        if (!EditMode())
            OnRemoveField();
    });
    for (QListWidget* list : {m_FieldsToChoose, m_FieldsInFile})
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] { ShowCaretLine(list); });
    connect(Control<QLineEdit>(this, kPartDescriptionId), &QLineEdit::textChanged, this,
            &CPartDefinitionDlg::UpdateOKButton);
}

CPartDefinitionDlg::~CPartDefinitionDlg() = default;

int CPartDefinitionDlg::DoModal()
{
    // The filling waits until here, not in the constructor, because it reads m_Title and the text
    // members that the caller sets after construction.
    OnInitDialog();
    return platform::RunModal(*this);
}

bool CPartDefinitionDlg::EditMode() const { return m_Title.startsWith(QLatin1String("Edit")); }

bool CPartDefinitionDlg::OnInitDialog()
{
    DoDataExchange(false);
    platform::FindControl(this, kCloneId)->setEnabled(true);
    if (!m_Title.isEmpty())
        setWindowTitle(m_Title);
    m_FieldsInFile->clear();
    // A new Part file starts with these two lines. In edit mode FillFromOpenDocument clears them
    // again and shows what the document holds.
    m_FieldsInFile->addItems({kRequiredDate, kRequiredTime});
    if (!FillFieldsToChoose())
        return false;
    if (EditMode()) {
        FillFromOpenDocument();
        platform::FindControl(this, kEditUserFieldsId)->setEnabled(false);
        platform::FindControl(this, kCloneId)->setEnabled(false);
    } else {
        FillFromDefaultFields();
    }
    // Comes last because the OK button depends on the number of lines in the file list, and
    // because in edit mode it also switches off the controls for adding and removing.
    UpdateOKButton();
    return true;
}

bool CPartDefinitionDlg::FillFieldsToChoose()
{
    m_FieldsToChoose->clear();
    for (QListWidget* list : {m_FieldsToChoose, m_FieldsInFile})
        list->setFont(SharedState().m_hFixedFont);
    setup::SetTabStops(m_FieldsToChoose, {76, 96, 128, 136, 144});
    setup::SetTabStops(m_FieldsInFile, {76, 96, 108, 116, 124});
    for (const char* line : kBuiltInFields)
        m_FieldsToChoose->addItem(QString::fromUtf8(line));
    if (!globaldb::ReadUserDefinedDescTable(m_FieldsToChoose, QStringLiteral("No Leading Tab"))) {
        platform::AfxMessageBox(QStringLiteral("Error reading the User Defined Fields (GLOBAL$$.QDZ)"),
                                platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    // The built-in lines and those appended by the reader are converted together, each exactly
    // once: "Machine\tText\t10,PIR" becomes "Machine\tText\t10\tx\tx\tx". ShowFieldFlags relies on
    // the five tabs this gives.
    for (int row = 0; row < m_FieldsToChoose->count(); ++row) {
        QListWidgetItem* item = m_FieldsToChoose->item(row);
        item->setText(partdef::ListLine(item->text()));
    }
    return true;
}

// The open Part file's own fields, without those every characteristic
// builds for itself (samples, attribute descriptions and counts) and the
// invalidation mark.
void CPartDefinitionDlg::FillFromOpenDocument()
{
    m_FieldsInFile->clear();
    const CQuorinDoc* doc = ActiveDocument();
    if (!doc)
        return;
    // The names set the number of rows. value(i) yields an empty text where the type or format
    // list is shorter, so uneven lists do not cause an access out of range.
    for (qsizetype i = 0; i < doc->m_FieldName.size(); ++i) {
        const QString& name = doc->m_FieldName[i];
        const QString& type = doc->m_FieldType.value(i);
        if (type == QLatin1String("sample") || name == QLatin1String("Invalidated") ||
            name.startsWith(QLatin1String("Desc_#")) || name.startsWith(QLatin1String("Count_#")))
            continue;
        m_FieldsInFile->addItem(DocumentFieldLine(name, type, doc->m_FieldFormat.value(i)));
    }
}

void CPartDefinitionDlg::FillFromDefaultFields()
{
    // A document of its own serves only to do the reading. The lines arrive in the shared state's
    // m_DefaultFields, and count says how many entries are valid.
    CQuorinDoc doc;
    int count = 0;
    if (!doc.ReadDefaultFields(&count)) {
        platform::AfxMessageBox(QStringLiteral("Reading of Traceability Fields Failed."),
                                platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    // Goes through AddToFile, so a remembered field whose name is already in the list is dropped
    // without a message.
    for (int i = 0; i < count; ++i)
        AddToFile(partdef::ListLine(SharedState().m_DefaultFields[i]));
}

// A second field of the same name would give the characteristic tables two
// columns of one name: column names are one name in any letter case, by
// the program's case folding ("MASS" is "Maß").
void CPartDefinitionDlg::AddToFile(const QString& line)
{
    // The name alone decides. A line with the same name but another type, size or flags is not
    // added, and the line already held stays unchanged.
    const QString name = FieldName(line);
    for (const QString& held : Lines(m_FieldsInFile))
        if (SameName(FieldName(held), name))
            return;
    m_FieldsInFile->addItem(line);
}

void CPartDefinitionDlg::DoDataExchange(bool save)
{
    QString* texts[] = {&m_PartNumber, &m_PartDescription, &m_CustomerCode, &m_CustomerName, &m_Revision};
    bool* flags[] = {&m_Propagate, &m_InfoWindow, &m_PrintOnReports};
    const int flagIds[] = {kPropagateId, kInfoWindowId, kPrintOnReportsId};
    // Filling the description edit fires textChanged and so runs UpdateOKButton in the middle of
    // this loop, before the later edits have their texts.
    for (int i = 0; i < 5; ++i) {
        auto* edit = Control<QLineEdit>(this, kTextEditIds[i]);
        if (save)
            *texts[i] = edit->text();
        else
            edit->setText(*texts[i]);
    }
    for (int i = 0; i < 3; ++i) {
        auto* box = Control<QCheckBox>(this, flagIds[i]);
        // setChecked does not emit clicked, so filling the boxes does not run SetFieldFlag and
        // leaves the marks of the selected lines alone.
        if (save)
            *flags[i] = box->isChecked();
        else
            box->setChecked(*flags[i]);
    }
}

void CPartDefinitionDlg::EnableFlagBoxes(bool enable)
{
    for (int id : {kPropagateId, kInfoWindowId, kPrintOnReportsId})
        platform::FindControl(this, id)->setEnabled(enable);
}

bool CPartDefinitionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_FieldsToChoose) {
            // Taking the selection from the other list keeps the flag boxes tied to one list.
            // clearSelection leaves the current item in place, which is why OnAddField also asks
            // whether that item is selected.
            m_FieldsInFile->clearSelection();
            EnableFlagBoxes(false);
        } else if (watched == m_FieldsInFile) {
            m_FieldsToChoose->clearSelection();
            EnableFlagBoxes(true);
        } else if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            EnableFlagBoxes(false);
            edit->end(false);
        }
    }
    // The event is passed on, so the widget still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void CPartDefinitionDlg::ShowCaretLine(QListWidget* list)
{
    // Follows the current item, not the whole selection: with several lines selected the boxes
    // show the flags of the one with the caret. An empty list has no current item and leaves the
    // boxes as they are.
    if (QListWidgetItem* caret = list->currentItem())
        ShowFieldFlags(caret->text());
}

void CPartDefinitionDlg::ShowFieldFlags(const QString& line)
{
    // Loads the members from the controls first, so a flag whose column is neither empty nor one
    // character long keeps the state its box shows.
    DoDataExchange(true);
    // Five tabs make the six columns name, type, size and three marks; the loop below indexes
    // columns 3 to 5 and depends on this test.
    if (line.count('\t') != 5) {
        platform::MessageBox("Invalid listbox item: '" + line + "'.", QStringLiteral("Error"),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    const QStringList columns = line.split('\t');
    bool* flags[] = {&m_Propagate, &m_InfoWindow, &m_PrintOnReports};
    // For "Shift\tText\t 3\tx\t\tx" columns 3 to 5 are "x", empty and "x", so propagate and print
    // are set and the info window is cleared.
    for (int i = 0; i < 3; ++i) {
        const QString& mark = columns[3 + i];
        if (mark.isEmpty())
            *flags[i] = false;
        else if (mark.size() == 1)
            *flags[i] = true;
    }
    Control<QCheckBox>(this, kPropagateId)->setChecked(m_Propagate);
    Control<QCheckBox>(this, kInfoWindowId)->setChecked(m_InfoWindow);
    Control<QCheckBox>(this, kPrintOnReportsId)->setChecked(m_PrintOnReports);
}

void CPartDefinitionDlg::SetFieldFlag()
{
    DoDataExchange(true);
    if (m_FieldsInFile->currentRow() < 0) {
        platform::AfxMessageBox(QStringLiteral("You must select a field before choosing this option"));
        return;
    }
    // All three boxes are written to each selected line, not just the one clicked, so lines that
    // had different flags end up alike. With the info window box cleared,
    // "Machine\tText\t10\tx\tx\tx" becomes "Machine\tText\t10\tx\t\tx".
    const QString marks =
        partdef::Marks(CUserFieldsDlg::FlagLetters(m_Propagate, m_InfoWindow, m_PrintOnReports));
    for (QListWidgetItem* item : m_FieldsInFile->selectedItems())
        item->setText(item->text().section('\t', 0, 2) + marks);
}

// Reads only the description: it runs while the edits are being filled, when
// taking them all back would empty the texts not filled yet.
void CPartDefinitionDlg::UpdateOKButton()
{
    const bool described = !Control<QLineEdit>(this, kPartDescriptionId)->text().isEmpty();
    // Both conditions can change on their own, so each method that adds or removes lines calls
    // this again, as does each edit of the description.
    platform::FindControl(this, platform::kIdOk)->setEnabled(described && m_FieldsInFile->count() >= 1);
    if (EditMode())
        for (int id : {kFieldsToChooseId, kAddId, kRemoveId})
            platform::FindControl(this, id)->setEnabled(false);
}

void CPartDefinitionDlg::OnAddField(bool fromButton)
{
    QListWidgetItem* caret = m_FieldsToChoose->currentItem();
    // A current item can remain after its selection was cleared by a change of focus; without the
    // second test the button could act on a list that shows nothing selected.
    if (!caret || !caret->isSelected())
        return;
    int lastSelected = -1;
    for (int row = 0; row < m_FieldsToChoose->count(); ++row) {
        QListWidgetItem* item = m_FieldsToChoose->item(row);
        if (!item->isSelected())
            continue;
        lastSelected = row;
        QString line = item->text();
        if (!line.contains('\t'))
            line += QStringLiteral("\tText\t10\tx\tx\tx");
        AddToFile(line);
    }
    // The button moves the selection to the row after the last one added, so pressing it
    // repeatedly walks down the list: with rows 2 and 4 selected, row 5 is next. After the last
    // row nothing is selected. A double click leaves the selection alone.
    if (fromButton) {
        m_FieldsToChoose->clearSelection();
        if (lastSelected + 1 < m_FieldsToChoose->count())
            m_FieldsToChoose->setCurrentRow(lastSelected + 1, QItemSelectionModel::ClearAndSelect);
    }
    m_FieldsToChoose->setFocus();
    UpdateOKButton();
}

void CPartDefinitionDlg::OnRemoveField()
{
    // Runs from the bottom up because deleting an item takes it out of the list and moves the rows
    // below it up by one; going down would skip the next line.
    for (int row = m_FieldsInFile->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = m_FieldsInFile->item(row);
        if (item->isSelected() && !IsRequiredLine(item->text()))
            delete item;
    }
    UpdateOKButton();
}

void CPartDefinitionDlg::OnSaveAsDefault()
{
    QStringList remembered;
    // The date and time lines are left out, with or without "(required)" in the name, because a
    // new Part file gets the required pair from OnInitDialog anyway.
    for (const QString& line : Lines(m_FieldsInFile))
        if (!line.startsWith(QLatin1String("Date\tDate\t")) && !line.startsWith(QLatin1String("Time\tDate\t")) &&
            !IsRequiredLine(line))
            remembered << line;
    AppState* app = &SharedState();
    // The cap bounds the index into m_DefaultFieldsToSave, and the same count is passed to
    // WriteDefaultFields.
    const int count = std::min<int>(int(remembered.size()), kMaxDefaultFields);
    for (int i = 0; i < count; ++i)
        app->m_DefaultFieldsToSave[i] = remembered[i];
    QString text = QStringLiteral("The following Traceability Fields will be remembered:\n\n");
    for (const QString& line : remembered)
        text += line + '\n';
    platform::AfxMessageBox(text);
    CQuorinDoc doc;
    if (!doc.WriteDefaultFields(count))
        platform::AfxMessageBox(QStringLiteral("Save Traceability Fields Failed."),
                                platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void CPartDefinitionDlg::OnEditUserFields()
{
    CUserFieldsDlg editor(this);
    const int result = editor.DoModal();
    // The list is refilled whichever way the editor was closed. This comes before the test of the
    // result, and it clears the selection in the list.
    if (!FillFieldsToChoose())
        return;
    if (result != platform::kIdOk || editor.m_FieldName.isEmpty())
        return;
    const QString letters =
        CUserFieldsDlg::FlagLetters(editor.m_Propagate, editor.m_InfoWindow, editor.m_PrintOnReports);
    // The line is put together directly in list form, the form the file list holds. A name that is
    // already there is not added twice.
    AddToFile(editor.m_FieldName + '\t' + editor.m_Type + '\t' + QString::number(editor.m_Size) +
              partdef::Marks(letters));
    UpdateOKButton();
}

// A remembered or user field stored by an earlier build may hold a control
// character: it is not made a field of the Part file. One the open Part
// file holds already stays.
bool CPartDefinitionDlg::RefuseNewControlFieldNames() const
{
    // For a new Part file doc is null and each name is tested. In edit mode a name the document
    // already holds, in exactly the same spelling, is exempt.
    const CQuorinDoc* doc = EditMode() ? ActiveDocument() : nullptr;
    for (const QString& line : Lines(m_FieldsInFile))
        if (const QString name = FieldName(line);
            !(doc && doc->m_FieldName.contains(name)) && RefuseControlCharacters(QStringLiteral("Field Name"), name))
            return true;
    return false;
}

void CPartDefinitionDlg::OnOK()
{
    DoDataExchange(true);
    // Both tests come before the confirmation, so a refused name leaves the dialog open with
    // nothing handed over.
    if (RefuseControlCharacters(QStringLiteral("Part Number"), m_PartNumber) || RefuseNewControlFieldNames())
        return;
    CGenericInputDlg confirm(kConfirmTemplate, this);
    confirm.m_Slots[0].LabelId = kConfirmTextId;
    confirm.m_Slots[0].LabelText = QStringLiteral("Are you sure you are ready to \nsave this Part Definition?");
    if (confirm.DoModal() != platform::kIdOk)
        return;
    DoDataExchange(true);
    AppState* app = &SharedState();
    // Cleared first, since the shared list may still hold lines from an earlier run; the rows then
    // go in top to bottom, in stored form.
    app->m_FieldList.clear();
    for (const QString& line : Lines(m_FieldsInFile))
        app->m_FieldList << partdef::StoredLine(line);
    if (EditMode()) {
        // The table is read back only after a successful write, so the open document's fields are
        // not reloaded after a failed one.
        if (CQuorinDoc* doc = ActiveDocument(); doc && doc->WriteVarFieldTable())
            doc->Read_VarFieldTable();
    }
    // Calls done directly because accept is overridden to call OnOK and would start the
    // confirmation again.
    done(platform::kIdOk);
}

// Enter presses OK only while OK is enabled.
void CPartDefinitionDlg::accept()
{
    if (platform::FindControl(this, platform::kIdOk)->isEnabled())
        OnOK();
}

// Ends with the platform's cancel id instead of QDialog's own result code, so Escape and the
// Cancel button give the same result.
void CPartDefinitionDlg::reject() { done(platform::kIdCancel); }
