// Writes into one subgroup the windows loaded: an edit or a delete goes
// into the row it was read from only while that row still holds what was
// loaded, checked and written in one transaction so that no other station
// can step in between. Nothing is written into a row the user did not see,
// nor into several rows standing at one date and time.
#include "document/QuorinDoc.h"

#include "document/DocumentSupport.h"
#include "document/options/OptionKeywords.h"
#include "platform/db/RowStream.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Prompt.h"

namespace db = platform::db;
using docsupport::Description;

QString CQuorinDoc::SubgroupCondition(const QString& date, const QString& time)
{
    return "(([Date] LIKE #" + date + "#) AND ([Time] LIKE #" + time + "#))";
}

LoadedSubgroup CQuorinDoc::LoadedRecord(int sg) const
{
    LoadedSubgroup record;
    record.row = sg < int(m_SgRows.size()) ? m_SgRows[std::size_t(sg)] : 0;
    for (int slot = 0; slot < m_SgTexts.Slots(); ++slot)
        record.texts << SgText(sg, slot);
    const std::size_t first = std::size_t(sg) * m_NumSamples;
    if (first + m_NumSamples <= m_SgValues.size())
        record.values.assign(m_SgValues.begin() + std::ptrdiff_t(first),
                             m_SgValues.begin() + std::ptrdiff_t(first + m_NumSamples));
    return record;
}

StoredWrite CQuorinDoc::CheckStoredSubgroup(const LoadedSubgroup& shown, const QString& date, const QString& time,
                                            const QString& movedTo, TableState* state)
{
    // Its rows are read by position: only while the columns are the fields.
    *state = CheckCharTable();
    if (*state != TableState::Usable)
        return StoredWrite::Failed;
    const QString from = "SELECT * FROM [" + StoredTableName(m_CurrentChar) + "] WHERE ";
    db::RowStream rows(m_Database, WithRowNumbers(from + SubgroupCondition(date, time)).toStdString());
    m_StoredRows = 0;
    LoadedSubgroup stored;
    for (; !rows.IsEOF(); rows.MoveNext())
        if (++m_StoredRows == 1)
            stored = ReadRecord(rows);
    if (m_StoredRows > 1)
        return StoredWrite::Several;
    if (m_StoredRows == 0 || !stored.SameFields(shown))
        return StoredWrite::Changed;
    // One subgroup to a date and time, as the key keeps it where there is one.
    if (movedTo.isEmpty())
        return StoredWrite::Written;
    db::RowStream there(m_Database, WithRowNumbers(from + movedTo).toStdString());
    for (; !there.IsEOF(); there.MoveNext())
        if (ReadRecord(there).row != stored.row)
            return StoredWrite::Taken;
    return StoredWrite::Written;
}

// Nothing is shown while the transaction holds the file's write lock: a
// box would let another window of this document write through the same
// connection into the transaction, and a rollback would take that with it.
// Failures are told, and a write tried again, once the transaction is gone.
template <typename Write>
StoredWrite CQuorinDoc::InStoredSubgroup(const LoadedSubgroup& shown, const QString& date, const QString& time,
                                         const QString& movedTo, Write write, QString* failure)
{
    m_StoredRows = 0;
    TableState state = TableState::Usable;
    try {
        // The transaction takes the file's write lock first: what is
        // checked stays so until the write is committed.
        db::Transaction transaction(m_Database);
        StoredWrite result = CheckStoredSubgroup(shown, date, time, movedTo, &state);
        if (result == StoredWrite::Written)
            result = write();
        if (result == StoredWrite::Written)
            transaction.Commit();
        if (state == TableState::Usable)
            return result;
    } catch (const db::DbException& e) {
        *failure = Description(e);
        return StoredWrite::Failed;
    } catch (const db::DbMemoryException&) {
        platform::AfxMessageBox("dao mem catch on insert");
        return StoredWrite::Failed;
    }
    platform::AfxMessageBox(TableStateText(state), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return StoredWrite::Failed;
}

int CQuorinDoc::ExecuteInStoredSubgroup(const QString& statement, const options::OptionKeyword& shownBy)
{
    if (docsupport::HasOption(m_pApp, shownBy))
        platform::SetStatusText(docsupport::StatusSql(statement));
    docsupport::ClearFloatStatus(m_pApp);
    return m_RowsWritten = m_Database.Execute(statement.toStdString());
}

// Each statement must change the one row checked: none means that row is
// no longer where the statement looks, more that the key it moves to is
// shared. A failed write is tried once more, checked again, after the
// user has seen why.
StoredWrite CQuorinDoc::WriteStoredSubgroup(const LoadedSubgroup& shown, const QString& date,
                                                        const QString& time, const QStringList& statements,
                                                        const QString& movedTo)
{
    QString running; // the statement a failure names
    auto write = [&] {
        for (const QString& statement : statements) {
            running = statement;
            if (ExecuteInStoredSubgroup(statement, options::keywords::kShowSqlWrite) != 1) {
                m_StoredRows = std::max(m_RowsWritten, m_StoredRows);
                return m_RowsWritten == 0 ? StoredWrite::Changed : StoredWrite::Several;
            }
        }
        return StoredWrite::Written;
    };
    QString failure;
    StoredWrite result = InStoredSubgroup(shown, date, time, movedTo, write, &failure);
    if (failure.isEmpty())
        return result;
    if (!TellFirstWriteFailed(failure)) {
        ReportWriteFailure(running.isEmpty() ? statements.value(0) : running, failure);
        return result;
    }
    failure.clear();
    running.clear();
    result = InStoredSubgroup(shown, date, time, movedTo, write, &failure);
    if (!failure.isEmpty())
        ReportWriteFailure(running.isEmpty() ? statements.value(0) : running, failure);
    return result;
}

StoredWrite CQuorinDoc::DeleteStoredSubgroup(const LoadedSubgroup& shown, const QString& date,
                                                         const QString& time)
{
    const QString statement = DeleteStatement(date, time, 0);
    QString failure;
    const StoredWrite result = InStoredSubgroup(
        shown, date, time, QString(),
        [&] {
            return ExecuteInStoredSubgroup(statement, options::keywords::kShowSqlDelete) == 1 ? StoredWrite::Written
                                                                                             : StoredWrite::Changed;
        },
        &failure);
    if (!failure.isEmpty())
        ReportDeleteFailure(statement, failure);
    return result;
}
