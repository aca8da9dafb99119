#include "document/DocumentName.h"
#include "document/QuorinDoc.h"
#include "document/options/OptionKeywords.h"
#include "entry/alarm/OocParts.h"
#include "platform/db/DateTime.h"
#include "platform/dialogs/GenericInputDlg.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompt.h"

#include <QLineEdit>

namespace ooc {
namespace {

constexpr int kNoteTemplate = 2003;
constexpr int kNoteLabelId = 1210;
constexpr int kNoteEditId = 1211;

// The field named by OOCNOTE=[...] as typed; empty brackets or a missing
// "]" give the whole rest of the text.
QString NoteField(const QString& specialInst)
{
    const options::OptionText text(specialInst.toStdString());
    const std::string upper = text.Upper();
    const std::size_t start = upper.find(options::keywords::kOocNote.text) + options::keywords::kOocNote.text.size();
    const std::size_t end = upper.find(']', start);
    const std::string typed = specialInst.toStdString();
    if (end == std::string::npos || end == start)
        return QString::fromStdString(typed.substr(start));
    return QString::fromStdString(typed.substr(start, end - start));
}

// The width of the traceability field the note goes into, found case-blind
// as the database finds its columns; 0 when the characteristic has no such
// field.
int NoteFieldWidth(const CQuorinDoc& doc, const QString& field)
{
    for (int i = 0; i < doc.m_FieldName.size(); ++i)
        if (SameName(doc.m_FieldName[i], field))
            return doc.m_FieldFormat.value(i).section(',', 0, 0).trimmed().toInt();
    return 0;
}

QString AskForNote(const QString& field, int width)
{
    CGenericInputDlg dialog(kNoteTemplate);
    // A note longer than its field would not be stored.
    if (auto* edit = platform::Control<QLineEdit>(&dialog, kNoteEditId); edit && width > 0)
        platform::LimitText(edit, width);
    dialog.m_Caption = QStringLiteral("Out Of Control Note ...");
    dialog.m_Slots[0] = {kNoteLabelId,
                         "Please enter a Note for this out-of-control condition.\n( Cannot be Empty )\n\n"
                         "Your Note will be written into the traceability field: \n" + field,
                         kNoteEditId, QString()};
    QString note;
    while (note.isEmpty()) {
        const int answer = dialog.DoModal();
        if (answer != platform::IDOK && answer != platform::IDCANCEL)
            return QStringLiteral("(blank)");
        note = dialog.m_Slots[0].EditText.trimmed();
    }
    return note;
}

} // namespace

QString RowKeyDate(const QString& text, int dateStyle)
{
    const auto value = platform::db::ParseDateText(text.toStdString(), platform::db::DateOrder(dateStyle));
    if (!value)
        return {};
    if (value->year == 1899 && value->month == 12 && value->day == 30)
        return QString::asprintf("%02d:%02d:%02d", value->hour, value->minute, value->second);
    return QString::asprintf("%d/%d/%d", value->month, value->day, value->year);
}

QString OutOfControlNote(CQuorinDoc& doc, const entry::SavedSubgroup& saved, const QString& rowTime,
                         const QString& reason, const OocSettings& settings)
{
    const QString field = NoteField(doc.m_SpecialInst);
    platform::MessageBox("This subgroup is outside the Extended Control Limits,\n\nbecause of . . . .  " + reason,
                         "Out Of Control Notification ...", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    const QString note = AskForNote(field, NoteFieldWidth(doc, field));
    const QString date = RowKeyDate(saved.date, settings.dateStyle);
    // Into the row just inserted, beside which another at its date and time
    // may stand in a file without the key, while it is still there.
    const QString row = saved.row != 0 ? QString(" AND [rowid] = %1").arg(saved.row) : QString();
    doc.ExecuteWriteSQL("UPDATE DISTINCTROW[" + StoredTableName(doc.m_CurrentChar) + "] SET [" + field + "]='" +
                        CQuorinDoc::SqlQuoteText(note) + "'  WHERE [Date] = #" +
                        (date.isEmpty() ? saved.date : date) + "# AND [Time] = #" + rowTime + "#" + row);
    return note;
}

} // namespace ooc
