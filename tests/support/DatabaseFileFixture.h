#pragma once
// The application object, scripted message boxes, a temporary folder and
// direct access to the rows of one database file in it (m_Path, laid out by
// the fixture deriving from this one).
#include "document/QuorinDoc.h"
#include "tests/support/GageRecordingApp.h"
#include "tests/support/PartFiles.h"
#include "tests/support/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace document_test {

class DatabaseFileFixture : public ::testing::Test {
protected:
    // Runs Jet statements on the file, outside any document.
    void Run(const QStringList& statements) const
    {
        platform::db::Database db;
        db.Open(m_Path.toStdString());
        for (const QString& sql : statements)
            db.Execute(sql.toStdString());
    }

    // The rows of a SELECT, each column as text.
    QList<QStringList> Rows(const QString& select) const { return partfiles::Rows(m_Path, select); }

    GageRecordingApp m_App;
    QTemporaryDir m_Dir;
    QString m_Path;
    testing_support::ScriptedPrompts m_Prompts;
};

} // namespace document_test
