#pragma once
// A working folder as `make run` prepares it: the default files the build
// makes, copied into a folder of its own where the sound service looks for
// its sounds.
#include "platform/sound/Sound.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testing_support {

class DefaultWorkingFolder {
public:
    DefaultWorkingFolder()
    {
        const QDir defaults(QUORIN_BINARY_DIR "/defaults");
        for (const QString& name : defaults.entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(defaults.filePath(name), m_Dir.filePath(name))) << name.toStdString();
        platform::SetSoundFolder(m_Dir.path());
    }
    ~DefaultWorkingFolder() { platform::SetSoundFolder({}); }
    DefaultWorkingFolder(const DefaultWorkingFolder&) = delete;
    DefaultWorkingFolder& operator=(const DefaultWorkingFolder&) = delete;

    QString Path() const { return m_Dir.path(); }

    // The sounds asked for so far whose files the folder lacks.
    QStringList MissingSounds() const
    {
        QStringList missing;
        for (const QString& request : platform::SoundRequests()) {
            const QString name = request.section(' ', 0, 0);
            if (request != "beep" && !QFile::exists(m_Dir.filePath(name)))
                missing << name;
        }
        return missing;
    }

private:
    QTemporaryDir m_Dir;
};

} // namespace testing_support
