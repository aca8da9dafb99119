#pragma once
// A working folder with a GLOBAL$$.QDZ: the default one the build makes, or
// one the test lays out itself.
#include "tests/support/DatabaseFileFixture.h"

#include <QFile>

namespace global_test {

class GlobalFixture : public document_test::DatabaseFileFixture {
protected:
    GlobalFixture()
    {
        m_App.m_WorkingFolder = m_Dir.path();
        m_Path = m_Dir.filePath("GLOBAL$$.QDZ");
    }

    void CopyDefaultGlobal() const
    {
        ASSERT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", m_Path));
    }

    // A new GLOBAL$$.QDZ made of `statements`.
    void CreateGlobal(const QStringList& statements) const
    {
        platform::db::Database db;
        db.Create(m_Path.toStdString());
        for (const QString& sql : statements)
            db.Execute(sql.toStdString());
    }

    QStringList ColumnNames(const QString& table) const
    {
        platform::db::Database db;
        db.Open(m_Path.toStdString());
        QStringList names;
        for (const auto& column : db.Columns(table.toStdString()))
            names << QString::fromStdString(column.name);
        return names;
    }
};

} // namespace global_test
