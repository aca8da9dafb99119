// The part identification (one row of [_QDZ1_Part Description]) and the
// traceability field list ([_QDZ3_Variable Field Descriptions]) of a Part
// file, and the field list of the current characteristic built from it.
#include "document/QuorinDoc.h"

#include "document/AppState.h"
#include "document/DocumentHost.h"
#include "document/DocumentSupport.h"
#include "platform/os/Clock.h"
#include "platform/ui/Prompt.h"

#include <QListWidget>

using platform::db::DbException;
using platform::db::DbMemoryException;
namespace db = platform::db;
using docsupport::Description;
using docsupport::Text;
using docsupport::Padded;

namespace {

// Loads and stores two tables of a Part file: the single identification row and the list of
// traceability fields. Readers run their SELECT through the document's recordset and copy the rows
// into members; writers replace the rows of a table inside one transaction. The field list passes
// through AppState::m_FieldList as tab-separated lines, which Read_VarFieldTable fills and
// WriteVarFieldTable turns back into rows. Reading it also derives the field counts and the text
// record length, and puts the fields that depend on the subgroup size between the stored ones.
const QString kIntegrityCaption = "Error during File Integrity Check";
const QString kRepairAdvice = "You may be able to repair the file using Microsoft Access.\n\n"
                              "Contact Halvern if you need additional help.";

// The number a format such as "10,PIR" starts with.
int FormatWidth(const QString& format)
{
    // Only the leading digits are converted, so "17,PIR" gives 17. A format that starts with no
    // digit leaves an empty string, for which toInt returns 0.
    const QString trimmed = format.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed[digits].isDigit())
        ++digits;
    return trimmed.left(digits).toInt();
}

void ShowIntegrityError(const QString& text)
{
    platform::MessageBox(text, kIntegrityCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace

// A document that has no Part file open yet opens the one the main frame
// names as current.
static bool OpenFramePartFile(CQuorinDoc& doc, const char* failText)
{
    // An open document keeps its own file, even when the main frame names another one.
    if (doc.m_DbOpen)
        return true;
    // The host can be null. The path is then empty and the open is still tried, so a failure takes
    // the same message and false result as a bad path.
    const DocumentHost* host = TheDocumentHost();
    const QString path = host ? host->FramePartFilePath() : QString();
    if (doc.OpenPartDatabase(QString("DSN=Quorin Part Files;DBQ=%1;FIL=RedISAM;").arg(path)))
        return true;
    platform::AfxMessageBox(failText, platform::MB_OK | platform::MB_ICONSTOP);
    return false;
}

bool CQuorinDoc::ReadPartDescTable()
{
    if (!OpenDocRecordset("SELECT * FROM [_QDZ1_Part Description]")) {
        platform::AfxMessageBox("Error Doing Part Description Select", platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    // An empty table is not treated as a failure: the members get placeholder texts and the result
    // is true, so the caller can go on and the user can enter the part info again.
    if (m_Recordset.IsEOF()) {
        platform::AfxMessageBox("SYSTEM ERROR: \n\nNo records found in the Part Description Table (QDZ1)."
                                "\n\nPlease repair as soon as possible using 'Edit the Current Part Info'.");
        m_PartNumber = m_PartDescription = m_CustomerName = m_CustomerCode = m_Revision = "Needs Repair";
        // The placeholder year is not zero, so WritePartDescTable keeps this date instead of
        // stamping the current time when the document already has its file open.
        m_CreationDate = {2002, 1, 1, 8, 0, 0};
        return true;
    }
    try {
        // Columns are read by position, so indexes 0 to 5 depend on the column order of the table
        // itself. The INSERT in WritePartDescTable names its columns and does not have this
        // dependency.
        m_PartNumber = Text(m_Recordset, 0);
        m_PartDescription = Text(m_Recordset, 1);
        m_CustomerName = Text(m_Recordset, 2);
        m_CustomerCode = Text(m_Recordset, 3);
        m_Revision = Text(m_Recordset, 4);
        const db::DateTime created = m_Recordset.GetDateTime(5);
        // The array order is year, month, day, hour, minute, second. WritePartDescTable picks its
        // elements by these indexes, so both places must change together.
        m_CreationDate = {std::int16_t(created.year), std::int16_t(created.month), std::int16_t(created.day),
                          std::int16_t(created.hour), std::int16_t(created.minute), std::int16_t(created.second)};
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to read the Part Description.\n\nThe error was: \n\n\t'%1'.\n")
                          .arg(Description(e)),
                      "Error reading the Part Description");
        return false;
    }
    return true;
}

// The old row goes only when the new one is in: both happen in one
// transaction, so a refused row leaves the file as it was.
bool CQuorinDoc::WritePartDescTable()
{
    // Taken before OpenFramePartFile, which may open the database and so change the flag. It tells
    // a document that was already working on its file from one opened just for this write.
    const bool openedHere = !m_DbOpen;
    if (!OpenFramePartFile(*this, "Error Doing WritePartDescTable Open"))
        return false;
    // A document that never read its row has no creation date to keep.
    if (openedHere || m_CreationDate[0] == 0) {
        const platform::LocalTime now = platform::Clock::Instance().Now();
        // A year below 1995 is taken as a century too early and moved up by 100, so 1905 is stored
        // as 2005.
        const int year = now.year < 1995 ? now.year + 100 : now.year;
        m_CreationDate = {std::int16_t(year), std::int16_t(now.month), std::int16_t(now.day),
                          std::int16_t(now.hour), std::int16_t(now.minute), std::int16_t(now.second)};
    }
    // A #m/d/y# literal is read month first whatever the application's date
    // order; a quoted text would follow it.
    const auto& d = m_CreationDate;
    // With {2002, 1, 1, 8, 0, 0} this gives #1/1/2002 8:00:00#. The value goes into the INSERT
    // without quotes, because the # signs already delimit it.
    const QString date = QString::asprintf("#%d/%d/%d %d:%02d:%02d#", d[1], d[2], d[0], d[3], d[4], d[5]);
    const QString insert =
        QString("INSERT INTO [_QDZ1_Part Description] ([Part Number], [Description], [Customer Name], "
                "[Customer Code], [Revision], [Creation Date]) VALUES ('%1','%2','%3','%4','%5',%6)")
            .arg(Padded(m_PartNumber), Padded(m_PartDescription), Padded(m_CustomerName), Padded(m_CustomerCode),
                 Padded(m_Revision), date);
    bool written = false;
    try {
        db::Transaction transaction(m_Database);
        m_Database.Execute("DELETE * FROM [_QDZ1_Part Description] WHERE [Part Number] <> 'Impossible'");
        m_Database.Execute(insert.toStdString());
        transaction.Commit();
        // Set after Commit has returned, so an exception from the DELETE, the INSERT or the commit
        // itself leaves the result false.
        written = true;
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to write the Part Description using the following statement:\n\n%1\n\nThe error was: \n\n\t'%2'.\n")
                          .arg(docsupport::DisplayStatement(insert), Description(e)),
                      "Error Writing the Part Description");
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
    }
    return written;
}

// Counts the stored rows of the field table with a table-type recordset;
// -1 after a reported error.
static int CountFieldRows(CQuorinDoc& doc)
{
    // A local recordset does the counting, which leaves the document's m_Recordset free for the
    // SELECT that follows in Read_VarFieldTable.
    db::Recordset table(doc.m_Database);
    try {
        table.OpenTable("[_QDZ3_Variable Field Descriptions]");
        int rows = 0;
        // An empty table skips the moves and returns 0, which the caller can tell from the -1 of
        // an error. Otherwise the recordset is run to its last row before the count is asked for.
        if (!table.IsEOF()) {
            table.MoveFirst();
            table.MoveLast();
            rows = table.GetRecordCount();
        }
        return rows;
    } catch (const DbException& e) {
        table.Close();
        doc.m_DaoErrorText = QString("An error occurred trying to count the number of fields in:\n\n\t'%1'\n\nThe error was: \n\n\t'%2'.\n")
                                 .arg(doc.m_CurrentChar, Description(e));
        platform::MessageBox(doc.m_DaoErrorText, "Error counting the number of records",
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on field count");
    }
    return -1;
}

// Rebuilds the field arrays, their totals and the shared display list in one pass. The stored rows
// are counted first, then read in order, with the built fields inserted ahead of the third stored
// row. With 4 stored rows, none of them an old sample field, and m_SgSize 5 without attribute
// data, the result is 2 stored, 5 built and 2 stored fields, 9 in all. Integrity problems are
// shown to the user but do not make the result false.
bool CQuorinDoc::Read_VarFieldTable()
{
    if (!OpenFramePartFile(*this, "Error Doing Read_VarFieldTable Open"))
        return false;
    const int stored = CountFieldRows(*this);
    if (stored < 0)
        return false;
    if (stored < 3)
        ShowIntegrityError("Error: Too few records in Variable Field Description Table.\n\n" + kRepairAdvice);

    // The number of fields addBuiltFields creates, used here for the integrity message. With
    // m_SgSize 3, attribute data gives 2 * 3 + 2 = 8: two piece counts and three pairs of
    // description and count. Keep it in step with that lambda.
    const int built = m_AttributeFlag ? 2 * m_SgSize + 2 : m_SgSize;
    m_FieldName.clear();
    m_FieldType.clear();
    m_FieldFormat.clear();
    // Set before the first field is added, so FreeDataArrays also clears the arrays when reading
    // stops halfway.
    m_FieldArraysAllocated = true;
    m_NumTextFields = m_NumSamples = m_TextRecLen = 0;
    // A reference to the application's list, not a copy: a call replaces what an earlier read or
    // edit left there.
    QStringList& fieldList = m_pApp->m_FieldList;
    fieldList.clear();

    // Every field goes through here, stored or built, which keeps the three arrays and the display
    // list at the same length and in the same order.
    auto add = [&](const QString& name, const QString& type, const QString& format) {
        m_FieldName.append(name);
        m_FieldType.append(type);
        m_FieldFormat.append(format);
        fieldList.append(name + '\t' + type + '\t' + format);
        // The comparison is case-sensitive: "text" and "Date" count as text fields, while a type
        // outside the four names tested here is kept but enters no total. Each text field adds its
        // width plus one to the record length, so "17,PIR" adds 18.
        if (type == "text" || type == "Date") {
            ++m_NumTextFields;
            m_TextRecLen += FormatWidth(format) + 1;
        } else if (type == "number" || type == "sample") {
            ++m_NumSamples;
        }
    };
    auto addBuiltFields = [&] {
        if (!m_AttributeFlag) {
            for (int k = 1; k <= m_SgSize; ++k)
                add(QString("Sample %1").arg(k), "sample", "10,IR");
            return;
        }
        // For m_SgSize 2 the order is # of pcs, NC pcs, Desc_#1, Count_#1, Desc_#2, Count_#2. That
        // adds 2 text fields, 4 samples and 36 to the text record length.
        add("# of pcs", "sample", "10,IR");
        add("NC pcs", "sample", "10,IR");
        for (int k = 1; k <= m_SgSize; ++k) {
            add(QString("Desc_#%1").arg(k), "text", "17,PIR");
            add(QString("Count_#%1").arg(k), "sample", "10,IR");
        }
    };

    if (!OpenDocRecordset("SELECT * FROM [_QDZ3_Variable Field Descriptions]"))
        return false;
    // Declared outside the loop because the check after it needs the name of the last row read.
    QString lastName;
    try {
        // Stops at the earlier of the counted rows and the end of the recordset. The step in the
        // loop header also runs on continue, so a skipped row still moves both forward.
        for (int row = 0; row < stored && !m_Recordset.IsEOF(); ++row, m_Recordset.MoveNext()) {
            // The test is on the stored row number, not on the fields added so far, so skipped
            // rows do not shift it. The built fields appear only if a third row is reached.
            if (row == 2)
                addBuiltFields();
            lastName = Text(m_Recordset, "Name");
            const QString type = Text(m_Recordset, "Type");
            // Such a field would stand beside the one addBuiltFields creates for the current
            // subgroup size. Both name and type must match, so a text field called "Sample Room"
            // is kept.
            if (lastName.startsWith("Sample ") && type.startsWith("sample"))
                continue; // a sample field stored by an old version
            add(lastName, type, Text(m_Recordset, "Format"));
        }
    } catch (const DbException& e) {
        m_Recordset.Close();
        ReportDbError(QString("An error occurred trying to select the field names. The error was: \n\n\t'%1'.\n")
                          .arg(Description(e)),
                      "Error selecting the field names");
        return false;
    }
    // Includes the closing "Invalidated" entry, which is added like any other row.
    m_NumFields = int(m_FieldName.size());
    // One flag byte per field, all starting at zero, so the flags can be indexed like the field
    // arrays.
    m_FieldFlags = QByteArray(m_NumFields, '\0');
    // WriteVarFieldTable stores "Invalidated" last, so another name here means the end of the list
    // is missing or the rows came back in another order. The fields read so far stay in use.
    if (lastName != "Invalidated")
        ShowIntegrityError(QString("Integrity Error in VariableFieldTable.\n\nLast entry not called 'Invalidated'\n\n"
                                   "It was: %1.\n  NoRecsThatCountFound=%2 \n SampTypeFlds = %3 \n\n")
                               .arg(lastName, QString::number(stored), QString::number(built)) +
                           kRepairAdvice);
    return true;
}

// The lines of AppState::m_FieldList ("name\ttype\tformat", the part
// definition's display words allowed) become the stored rows, Invalidated
// last. The old rows go only when every new one is in.
bool CQuorinDoc::WriteVarFieldTable()
{
    QStringList& lines = m_pApp->m_FieldList;
    // The whole list is checked before the database is touched. Exactly two tabs guarantee three
    // parts after the split, which makes parts[2] below a valid index.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype tabs = lines[i].count('\t');
        if (tabs != 2) {
            platform::AfxMessageBox(QString("Error in the Traceability List! \nAt position %1, the list entry was:\n '%2' (%3 tab characters found)")
                                        .arg(QString::number(i), lines[i], QString::number(tabs)));
            return false;
        }
    }
    lines.append("Invalidated\ttext\t1,IR");
    // Kept outside the try block so that the error message can quote the statement that was being
    // run. It is still empty if the DELETE is what failed.
    QString insert;
    try {
        // Works on m_Database as it stands: unlike WritePartDescTable, this method does not open a
        // file, so the caller needs an open Part file.
        db::Transaction transaction(m_Database);
        m_Database.Execute("DELETE * FROM [_QDZ3_Variable Field Descriptions] WHERE [Name] <> 'Impossible'");
        for (const QString& line : lines) {
            const QStringList parts = line.split('\t');
            // The display words are turned into the type names that Read_VarFieldTable compares
            // exactly. "Num." becomes "number" and so counts as a sample there; a type already in
            // stored form passes unchanged.
            QString name = parts[0], type = parts[1];
            if (type == "Text")
                type = "text";
            else if (type == "Num.")
                type = "number";
            if (name == "Date (required)")
                name = "Date";
            else if (name == "Time (required)")
                name = "Time";
            // Each part is quoted on its own, so an apostrophe in a field name cannot end its
            // literal early.
            insert = "INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name],[Type],[Format]) "
                     " VALUES ('" + SqlQuoteText(name) + "','" + SqlQuoteText(type) + "','" +
                     SqlQuoteText(parts[2]) + "')";
            m_Database.Execute(insert.toStdString());
        }
        transaction.Commit();
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to write the Field Descriptions using the following statement:\n\n%1\n\nThe error was: \n\n\t'%2'.\n")
                          .arg(docsupport::DisplayStatement(insert), Description(e)),
                      "Error Writing the Field Descriptions");
        return false;
    } catch (const DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
        return false;
    }
    return true;
}

// One list line per row of the document's recordset: the first three columns
// as "\tA\tB\tC", or "A\tB\tC" ("No Leading Tab"), or "A" ("No Tabs").
bool CQuorinDoc::FillListFromRecordset(QListWidget* list, const QString& style)
{
    try {
        // Starts at the recordset's current row and leaves it at the end, so a second call needs a
        // newly opened recordset. A closed one adds no lines.
        for (; m_Recordset.IsOpen() && !m_Recordset.IsEOF(); m_Recordset.MoveNext()) {
            const QString a = Text(m_Recordset, 0);
            // Reads column 0 and nothing else, so this style also suits a query that returns a
            // single column.
            if (style == "No Tabs") {
                list->addItem(a);
                continue;
            }
            const QString line = a + '\t' + Text(m_Recordset, 1) + '\t' + Text(m_Recordset, 2);
            // Any style other than the two named ones gets the leading tab.
            list->addItem(style == "No Leading Tab" ? line : '\t' + line);
        }
    } catch (const DbException& e) {
        ReportDbError(QString("An error occurred trying to read the list entries. The error was: \n\n\t'%1'.\n")
                          .arg(Description(e)),
                      "Error reading the list entries");
    }
    return true;
}
