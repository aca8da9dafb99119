#pragma once
// A fresh Part file copied from the master MR$$2000.QDZ in a temporary
// folder, with the shared document fixture around it.
#include "tests/support/DatabaseFileFixture.h"

#include <QFile>

namespace tables_test {

inline const QString kMasterFolder = QUORIN_BINARY_DIR "/defaults";

class PartFileFixture : public document_test::DatabaseFileFixture {
protected:
    PartFileFixture()
    {
        m_Path = m_Dir.filePath("P1.MDB");
        EXPECT_TRUE(QFile::copy(kMasterFolder + "/MR$$2000.QDZ", m_Path));
    }

    QString Connect() const { return "DSN=Quorin Part Files;DBQ=" + m_Path + ";FIL=RedISAM;"; }

    // Opens the Part file on `doc`, failing the test when it cannot.
    void Open(CQuorinDoc& doc) const { ASSERT_TRUE(doc.OpenPartDatabase(Connect())); }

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
};

} // namespace tables_test
