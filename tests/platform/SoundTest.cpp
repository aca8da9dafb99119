/*
 * Checks what PlaySound returns, records and logs when its file is there, missing or named in
 * another case. The sound folder and the list of requests are shared by the whole process, so the
 * tests use a temporary folder, reset it at the end, and clear the list before comparing it.
 */
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"

#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using platform::Clock;

TEST(Sound, EveryRequestIsRecordedAndLoggedEvenWithoutAFile)
{
    QTemporaryDir dir;
    SetSoundFolder(dir.path());
    QString log = dir.filePath("sounds.txt");
    // Set before the requests, since each one is to add a line, and unset before the checks so
    // that later tests do not write to it.
    qputenv("QUORIN_SOUND_LOG", log.toUtf8());
    ClearSoundRequests();

    EXPECT_FALSE(PlaySound("ooc.wav", SND_ASYNC)); // no file: the desktop's beep
    EXPECT_FALSE(PlaySound("gagesamp.wav", SND_SYNC | SND_NODEFAULT | SND_NOSTOP)); // no file: silent

    qunsetenv("QUORIN_SOUND_LOG");
    EXPECT_EQ(SoundRequests(), (QStringList{"ooc.wav ASYNC", "gagesamp.wav SYNC|NODEFAULT|NOSTOP"}));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "ooc.wav ASYNC\ngagesamp.wav SYNC|NODEFAULT|NOSTOP\n");
    SetSoundFolder({});
}

TEST(Sound, AFileIsFoundWhateverTheCaseOfItsName)
{
    QTemporaryDir dir;
    SetSoundFolder(dir.path());
    // Where file names are case-sensitive, only a search that ignores case finds this copy.
    QFile::copy(QUORIN_SOURCE_DIR "/resources/sounds/ooc.wav", dir.filePath("OOC.WAV"));
    ASSERT_TRUE(QFile::exists(dir.filePath("OOC.WAV")));
    EXPECT_TRUE(PlaySound("ooc.wav", SND_ASYNC));
    SetSoundFolder({});
}

TEST(Sound, WithoutAnAudioDeviceSoundsNeitherHoldTheProgramNorBlockEachOther)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio device";
    QTemporaryDir dir;
    SetSoundFolder(dir.path());
    ASSERT_TRUE(QFile::copy(QUORIN_SOURCE_DIR "/resources/sounds/ooc.wav", dir.filePath("ooc.wav")));
    // With manual time, a synchronous sound that waited on the clock would show up as ticks.
    platform::ScopedManualClock clock;
    EXPECT_TRUE(PlaySound("ooc.wav", SND_SYNC));
    EXPECT_EQ(Clock::Instance().TickMs(), 0);                 // returned at once
    EXPECT_TRUE(PlaySound("ooc.wav", SND_ASYNC | SND_NOSTOP));  // nothing plays to wait for
    SetSoundFolder({});
}
