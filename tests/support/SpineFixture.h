#pragma once
// The application object, a temporary folder and scripted message boxes for
// every test of the document.
#include "document/QuorinDoc.h"
#include "platform/os/PathResolver.h"
#include "tests/support/GageRecordingApp.h"
#include "tests/support/PartFiles.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

// While it lives, the database engine can allocate no memory: every engine
// call fails as out of memory.
class EngineOutOfMemory {
public:
    EngineOutOfMemory() : m_Limit(sqlite3_hard_heap_limit64(-1)) { sqlite3_hard_heap_limit64(1); }
    ~EngineOutOfMemory() { sqlite3_hard_heap_limit64(m_Limit); }
    EngineOutOfMemory(const EngineOutOfMemory&) = delete;
    EngineOutOfMemory& operator=(const EngineOutOfMemory&) = delete;

private:
    sqlite3_int64 m_Limit;
};

class SpineFixture : public ::testing::Test {
protected:
    SpineFixture() { m_StartFolder = QDir::currentPath(); }
    ~SpineFixture() override
    {
        // The station log belongs to the tests of the application object.
        m_App.m_KenoviewMode.clear();
        QDir::setCurrent(m_StartFolder);
    }

    QString Path(const QString& name) const { return m_Dir.filePath(name); }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The engine's description of the failure of opening `path` (found as
    // the document finds it).
    static QString OpenFailure(const QString& path)
    {
        try {
            platform::db::Database db;
            db.Open(platform::ResolvePath(path.toStdString()));
        } catch (const platform::db::DbException& e) {
            return QString::fromStdString(e.Description());
        }
        return {};
    }

    // The boxes are scripted for as long as the application lives.
    testing_support::ScriptedPrompts m_Prompts;
    GageRecordingApp m_App;
    QTemporaryDir m_Dir;
    QString m_StartFolder;
};
