// The traceability fields a new Part file is offered, kept in the
// [Default Fields] table of GLOBAL$$.QDZ.
#include "document/AppState.h"
#include "document/GlobalFile.h"
#include "document/Quorindoc.h"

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

} // namespace

// Replaces the default fields by the first `count` lines of
// AppState::m_DefaultFieldsToSave ("name\ttype\twidth\tP\tI\tR", marks "x"
// or empty). A count of -9001 asks for the characteristic editor instead,
// which this build does not have yet: it answers FALSE and writes nothing.
bool CQuorinDoc::WriteDefaultFields(int count)
{
    if (count == -9001)
        return false;
    if (!globaldb::Open(*this))
        return false;
    ExecuteWriteSQL("Delete * from [Default Fields]");
    const QString* lines = m_pApp->m_DefaultFieldsToSave;
    for (int i = 0; i < std::min(count, 51); ++i) {
        const QString& line = lines[i];
        const QString name = line.section('\t', 0, 0);
        const QString type = line.section('\t', 1, 1);
        const QString width = line.section('\t', 2, 2);
        const QString marks = line.section('\t', 3);
        ExecuteWriteSQL("INSERT INTO [Default Fields] ([Field Name],[Type],[Format])  VALUES ('" + SqlQuoteText(name) +
                        "','" + SqlQuoteText(type) + "','" + SqlQuoteText(width + FlagsOfMarks(marks)) + "')");
    }
    ClosePartDatabase();
    return true;
}
