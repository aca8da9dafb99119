/*
 * Gives each test its own temporary folder and points the application's working folder at it, so
 * the code under test finds the test's GLOBAL$$.QDZ there. A test first puts a file at m_Path, by
 * copying or by creating it, or leaves it out to test a missing file. It then runs the code under
 * test and looks at the file through a separate database object, at m_App, and at the messages in
 * m_Prompts.
 */
#pragma once
// A working folder with a GLOBAL$$.QDZ: the default one the build makes, or
// one the test lays out itself.
#include "document/Quorindoc.h"
#include "shell/QuorinApp.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace global_test {

class TestApp : public CQuorinApp {
public:
    void ShowStatementForCopy(const QString& sql) override { m_Copied << sql; }
    void SetStatusText(const QString&) override {}
    QStringList m_Copied;
};

class GlobalFixture : public ::testing::Test {
protected:
    GlobalFixture()
    {
        m_App.m_WorkingFolder = m_Dir.path();
        m_Path = m_Dir.filePath("GLOBAL$$.QDZ");
    }

    void CopyDefaultGlobal() const
    {
        // QFile::copy does not overwrite, so this fails if a file is already at m_Path.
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

    void Run(const QStringList& statements) const
    {
        platform::db::Database db;
        db.Open(m_Path.toStdString());
        for (const QString& sql : statements)
            db.Execute(sql.toStdString());
    }

    QList<QStringList> Rows(const QString& select) const
    {
        // A separate connection reads what is stored in the file, not what a document holds in
        // memory.
        platform::db::Database db;
        db.Open(m_Path.toStdString());
        platform::db::Recordset rs(db);
        rs.Open(select.toStdString());
        QList<QStringList> rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.GetFieldCount(); ++i)
                row << QString::fromStdString(rs.GetText(i));
            rows << row;
        }
        return rows;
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

    // Members are destroyed in reverse order, so the folder is removed while the application
    // object still exists.
    TestApp m_App;
    QTemporaryDir m_Dir;
    QString m_Path;
    testing_support::ScriptedPrompts m_Prompts;
};

} // namespace global_test
