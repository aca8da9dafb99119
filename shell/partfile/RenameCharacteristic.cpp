/*
 * Renames a characteristic by asking for a new name and dept/process and changing the file under
 * the resulting key. RenameCharacteristic splits the old key, loops in AskNewKey until CheckedKey
 * accepts the entries or the user cancels, and opens the file only if the stored name really
 * differs. RenameInFile then changes the table and its description row in one transaction.
 * Failures are shown in boxes where they occur, and the caller learns of them only through an
 * empty result.
 */
#include "shell/partfile/RenameCharacteristic.h"

#include "document/DocumentName.h"
#include "document/DocumentSupport.h"
#include "document/QuorinDoc.h"
#include "platform/db/Database.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/Characters.h"
#include "platform/ui/Prompt.h"
#include "shell/QuorinApp.h"

using platform::MB_ICONEXCLAMATION;
namespace db = platform::db;

namespace partfile {

namespace {

constexpr int kRenameTemplate = 2008;
constexpr int kCharacteristicLabel = 1290;
constexpr int kCharacteristicEdit = 1289;
constexpr int kDeptLabel = 1291;
constexpr int kDeptEdit = 1288;

const QString kFailureText = QStringLiteral(
    "An error occurred trying to %1 the following Data File:\n\n\t'%2'\n\nPlease check that the file exists and "
    "isn't corrupted and try again. The error was: \n\n'%3'.\n");
const QString kRepairText = QStringLiteral("Database Repair using Microsoft Access may be necessary.");

// Only warns: the caller goes on, and the limit on the whole key decides. A characteristic of 30
// characters brings up this box, yet with a dept/process of 15 it makes 30 + 6 + 15 = 51 and
// passes that limit.
void WarnIfTooLong(const QString& what, const QString& text, int maximum)
{
    const int characters = platform::CharacterCount(text);
    if (characters > maximum)
        platform::MessageBox(QStringLiteral("%1 is too long at %2 characters.\n\nMaximum = %3.")
                                 .arg(what)
                                 .arg(characters)
                                 .arg(maximum),
                             QStringLiteral("Entry Too Long"), MB_ICONEXCLAMATION);
}

// The new key from the entries, or an empty text after the boxes that say
// why the entries cannot stand.
QString CheckedKey(const QString& characteristic, const QString& deptProcess)
{
    WarnIfTooLong(QStringLiteral("Characteristic"), characteristic, kMaxCharacteristic);
    WarnIfTooLong(QStringLiteral("Dept/Process"), deptProcess, kMaxDeptProcess);
    // Both results are fetched before the test, so that a bad characteristic does not keep the
    // dept/process from being checked in the same round.
    const bool invalidCharacteristic = RefuseInvalidNameCharacters(QStringLiteral("Characteristic"), characteristic);
    const bool invalidDept = RefuseInvalidNameCharacters(QStringLiteral("Dept / Process"), deptProcess);
    if (invalidCharacteristic || invalidDept)
        return {};
    QString key = characteristic + QStringLiteral(" ---- ") + deptProcess;
    // A table name may not end in ".".
    if (key.endsWith(u'.'))
        key += u'_';
    // Counted after the "_" is added. Entries of 25 and 20 characters make exactly 51 with the six
    // of the separator, but if such a key ends in "." it grows to 52 and is refused.
    if (platform::CharacterCount(key) > kMaxKey) {
        platform::MessageBox(QStringLiteral("Table Name is too long at %1 characters.\n\nMaximum = %2.")
                                 .arg(platform::CharacterCount(key))
                                 .arg(kMaxKey),
                             QStringLiteral("New Name is Too Long"));
        return {};
    }
    return key;
}

// The new key the user settles on, or an empty text when the user cancels.
QString AskNewKey(const QString& characteristic, const QString& deptProcess, QWidget* parent)
{
    QString newCharacteristic = characteristic;
    QString newDept = deptProcess;
    for (;;) {
        // Each round builds a new dialog. The labels keep showing the old names, while the edits
        // start from the last entries, so the user can correct a refused name instead of typing it
        // again.
        CGenericInputDlg dlg(kRenameTemplate, parent);
        dlg.m_Slots[0] = {kCharacteristicLabel, characteristic, kCharacteristicEdit, newCharacteristic};
        dlg.m_Slots[1] = {kDeptLabel, deptProcess, kDeptEdit, newDept};
        if (dlg.DoModal() != platform::IDOK)
            return {};
        newCharacteristic = dlg.m_Slots[0].EditText;
        newDept = dlg.m_Slots[1].EditText;
        const QString key = CheckedKey(newCharacteristic, newDept);
        if (!key.isEmpty())
            return key;
    }
}

void ReportFailure(const QString& action, const QString& caption, const QString& partPath,
                   const db::DbException& e)
{
    // The three-argument arg() fills all places in one pass, so a "%1" or "%3" inside the path is
    // not taken for a place to fill.
    platform::MessageBox(kFailureText.arg(action, partPath, QString::fromStdString(e.Description())), caption,
                         MB_ICONEXCLAMATION);
    platform::MessageBox(kRepairText, caption, MB_ICONEXCLAMATION);
}

// The table and its description row move to the new key together, or
// neither does.
bool RenameInFile(db::Database& file, const QString& partPath, const QString& oldStored, const QString& newStored)
{
    // Only the Commit at the end makes the changes last. Both failure paths return before it takes
    // effect, so a table already renamed goes back to its old name when the row cannot be updated.
    db::Transaction transaction(file);
    try {
        file.RenameTable(oldStored.toStdString(), newStored.toStdString());
    } catch (const db::DbException& e) {
        platform::AfxMessageBox(QString::fromStdString(e.Description()), MB_ICONEXCLAMATION);
        return false;
    }
    // The old key is bound, not quoted: a key that holds "|" is matched as
    // it is, as is the "/" that older files stored for it.
    try {
        // A key the case folding joins to another key leaves the other's row as it is.
        const QString match = docsupport::KeyMatch(file, oldStored, QStringLiteral("?"));
        // The match text appears twice, so the statement has three markers in this order: the new
        // key, the old key, and the old key with "/" for "|". For the old key "A|B ---- X" the row
        // is found under that text or under "A/B ---- X". Changing the order of the clauses means
        // changing the Bind indexes too.
        db::BoundStatement update = file.Prepare(("UPDATE [_QDZ2_Char Descriptions] SET [Characteristic ---- "
                                                  "Dept/Process] = ? WHERE " + match + " OR " + match).toStdString());
        update.Bind(0, db::FieldValue::Text(newStored.toStdString()));
        update.Bind(1, db::FieldValue::Text(oldStored.toStdString()));
        update.Bind(2, db::FieldValue::Text(QString(oldStored).replace(u'|', u'/').toStdString()));
        update.Execute();
        transaction.Commit();
    } catch (const db::DbException& e) {
        ReportFailure(QStringLiteral("update"), QStringLiteral("Error Updating the Part File"), partPath, e);
        return false;
    }
    return true;
}

// A check of the engine kept for support: with TEST:ALTERTABLE in the
// special options a column is added to the renamed table.
void AlterTableCheck(db::Database& file, const QString& partPath, const QString& newStored)
{
    const CQuorinApp* app = QuorinApp();
    // The option text is upper-cased first, so it may be written in any case.
    if (!app || !app->m_SpecialOptions.toUpper().contains(QLatin1String("TEST:ALTERTABLE")))
        return;
    try {
        file.Execute(
            QStringLiteral("ALTER TABLE [%1] ADD COLUMN xxx Text(25) AFTER TIME").arg(newStored).toStdString());
    } catch (const db::DbException& e) {
        // The rename is already committed here, so a failure is reported but does not undo it.
        ReportFailure(QStringLiteral("ALTERTABLE"), QStringLiteral("Error ALTERTABLE the Part File"), partPath, e);
    }
}

} // namespace

bool SplitKey(const QString& key, QString* characteristic, QString* deptProcess)
{
    // The search starts at index 1, so a key that begins with the dashes has no characteristic and
    // is refused. In "WIDTH ---- STAMPING" the match is at 5: the first part is the 5 characters
    // before it, the second starts at 11. A key that ends right after the dashes gives an empty
    // dept/process. Without a match the outputs stay untouched.
    const qsizetype dashes = key.indexOf(QLatin1String(" ----"), 1);
    if (dashes < 0)
        return false;
    *characteristic = key.left(dashes);
    *deptProcess = key.mid(dashes + 6);
    return true;
}

QString RenameCharacteristic(const QString& partPath, const QString& oldKey, QWidget* parent)
{
    QString characteristic, deptProcess;
    if (!SplitKey(oldKey, &characteristic, &deptProcess)) {
        platform::AfxMessageBox(QStringLiteral("ERROR! Invalid format. Dashes '----' not found."));
        return {};
    }
    const QString newKey = AskNewKey(characteristic, deptProcess, parent);
    if (newKey.isEmpty())
        return {};
    const QString oldStored = StoredTableName(oldKey);
    const QString newStored = StoredTableName(newKey);
    // The stored forms are compared, not the entries, so a new key that is stored under the same
    // name counts as no change and the file is not opened.
    if (newStored == oldStored)
        return {};

    db::Database file;
    try {
        file.Open(platform::ResolvePath(WithPartExtension(partPath).toStdString()));
    } catch (const db::DbException& e) {
        platform::MessageBox(kFailureText.arg(QStringLiteral("open"), partPath, QString::fromStdString(e.Description())),
                             QStringLiteral("Error Opening the Part File"), MB_ICONEXCLAMATION);
        return {};
    } catch (const db::DbMemoryException&) {
        platform::AfxMessageBox(QStringLiteral("dao mem catch on open"));
        return {};
    }
    // Kept outside the try block: if memory runs out in AlterTableCheck, the flag is already true
    // and the new key is still returned, matching what the file holds by then. If it runs out
    // during the rename itself, the flag stays false.
    bool renamed = false;
    try {
        renamed = RenameInFile(file, partPath, oldStored, newStored);
        if (renamed)
            AlterTableCheck(file, partPath, newStored);
    } catch (const db::DbMemoryException&) {
        platform::AfxMessageBox(QStringLiteral("dao mem catch on open"));
    }
    // Returns the key as the user entered it, not its stored form.
    return renamed ? newKey : QString();
}

} // namespace partfile
