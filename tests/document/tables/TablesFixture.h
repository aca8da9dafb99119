#pragma once
// A fresh Part file copied from the master MR$$2000.QDZ in a temporary
// folder, the application object, scripted message boxes, and direct access
// to the file's rows.
#include "document/Quorindoc.h"
#include "shell/QuorinApp.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tables_test {

inline const QString kMasterFolder = QUORIN_BINARY_DIR "/defaults";

// Statements the write-error dialog would offer for copying.
class TestApp : public CQuorinApp {
public:
    void ShowStatementForCopy(const QString& sql) override { m_Copied << sql; }
    void SetStatusText(const QString&) override {}
    QStringList m_Copied;
};

class PartFileFixture : public ::testing::Test {
protected:
    PartFileFixture()
    {
        m_Path = m_Dir.filePath("P1.MDB");
        EXPECT_TRUE(QFile::copy(kMasterFolder + "/MR$$2000.QDZ", m_Path));
    }

    QString Connect() const { return "DSN=Quorin Part Files;DBQ=" + m_Path + ";FIL=RedISAM;"; }

    // Opens the Part file on `doc`, failing the test when it cannot.
    void Open(CQuorinDoc& doc) const { ASSERT_TRUE(doc.OpenPartDatabase(Connect())); }

    // Runs Jet statements on the file, outside any document.
    void Run(const QStringList& statements) const
    {
        platform::db::Database db;
        db.Open(m_Path.toStdString());
        for (const QString& sql : statements)
            db.Execute(sql.toStdString());
    }

    // The rows of a SELECT, each column as text.
    QList<QStringList> Rows(const QString& select) const
    {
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

    std::vector<platform::db::ColumnDef> Columns(const QString& table) const
    {
        platform::db::Database db;
        db.Open(m_Path.toStdString());
        return db.Columns(table.toStdString());
    }

    bool HasTable(const QString& table) const
    {
        platform::db::Database db;
        db.Open(m_Path.toStdString());
        return db.HasTable(table.toStdString());
    }

    // Replaces the stored field rows by `rows` of name, type, format.
    void SetFieldRows(const QList<QStringList>& rows) const
    {
        QStringList statements{"DELETE * FROM [_QDZ3_Variable Field Descriptions]"};
        for (const QStringList& r : rows)
            statements << QString("INSERT INTO [_QDZ3_Variable Field Descriptions] ([Name],[Type],[Format]) "
                                  "VALUES ('%1','%2','%3')")
                              .arg(r[0], r[1], r[2]);
        Run(statements);
    }

    TestApp m_App;
    QTemporaryDir m_Dir;
    QString m_Path;
    testing_support::ScriptedPrompts m_Prompts;
};

} // namespace tables_test
