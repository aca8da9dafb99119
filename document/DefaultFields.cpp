// The traceability fields a new Part file is offered, kept in the
// [Default Fields] table of GLOBAL$$.QDZ.
#include "document/AppState.h"
#include "document/DocumentSupport.h"
#include "document/GlobalFile.h"
#include "document/QuorinDoc.h"
#include "platform/ui/FrameServices.h"

#include <QHash>

namespace {

// The flags of a part-definition list line's three marks ("x" or empty,
// tab separated): ",PIR" unless the marks say otherwise.
QString FlagsOfMarks(const QString& marks)
{
    static const QHash<QString, QString> kFlags = {
        {"\t\t", ","},     {"x\t\t", ",P"},   {"\tx\t", ",I"},   {"\t\tx", ",R"},
        {"x\tx\t", ",PI"}, {"x\t\tx", ",PR"}, {"\tx\tx", ",IR"}, {"x\tx\tx", ",PIR"},
    };
    return kFlags.value(marks, ",PIR");
}

QString DefaultFieldInsert(const QString& line)
{
    const QString name = line.section('\t', 0, 0);
    const QString type = line.section('\t', 1, 1);
    const QString width = line.section('\t', 2, 2);
    const QString marks = line.section('\t', 3);
    return "INSERT INTO [Default Fields] ([Field Name],[Type],[Format])  VALUES ('" + CQuorinDoc::SqlQuoteText(name) +
           "','" + CQuorinDoc::SqlQuoteText(type) + "','" + CQuorinDoc::SqlQuoteText(width + FlagsOfMarks(marks)) +
           "')";
}

} // namespace

// Replaces the default fields by the first `count` lines of
// AppState::m_DefaultFieldsToSave ("name\ttype\twidth\tP\tI\tR", marks "x"
// or empty), all in one transaction: a statement that fails (reported by the
// writer) leaves the previous list and answers FALSE. A count of -9001 asks
// for the characteristic editor instead (the corner double click of a chart
// or entry window): the main frame runs it on the active window's document,
// behind its gate, and nothing is written.
bool CQuorinDoc::WriteDefaultFields(int count)
{
    if (count == kOpenCharacteristicEditor) {
        if (platform::FrameServices* frame = platform::Frame())
            frame->EditCharacteristic();
        return true;
    }
    if (!globaldb::Open(*this))
        return false;
    bool written = false;
    try {
        platform::db::Transaction transaction(m_Database);
        written = ExecuteWriteSQL("Delete * from [Default Fields]");
        const QString* lines = m_pApp->m_DefaultFieldsToSave;
        for (int i = 0; written && i < std::min(count, 51); ++i)
            written = ExecuteWriteSQL(DefaultFieldInsert(lines[i]));
        if (written)
            transaction.Commit();
    } catch (const platform::db::DbException& e) {
        written = false;
        ReportDbError(QString("An error occurred trying to save the default fields.\n\nThe error was: \n\n\t'%1'.\n")
                          .arg(docsupport::Description(e)),
                      "Error writing the default field names");
    }
    ClosePartDatabase();
    return written;
}
