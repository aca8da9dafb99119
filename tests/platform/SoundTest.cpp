#include "platform/sound/Sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(Sound, EveryRequestIsRecordedAndLoggedEvenWithoutAFile)
{
    QTemporaryDir dir;
    SetSoundFolder(dir.path());
    QString log = dir.filePath("sounds.txt");
    qputenv("QUORIN_SOUND_LOG", log.toUtf8());
    ClearSoundRequests();

    EXPECT_FALSE(PlaySound("ooc.wav", SND_ASYNC));               // no file: silent
    EXPECT_FALSE(PlaySound("gagesamp.wav", SND_ASYNC | SND_NOSTOP));

    qunsetenv("QUORIN_SOUND_LOG");
    EXPECT_EQ(SoundRequests(), (QStringList{"ooc.wav ASYNC", "gagesamp.wav ASYNC|NOSTOP"}));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "ooc.wav ASYNC\ngagesamp.wav ASYNC|NOSTOP\n");
    SetSoundFolder({});
}

TEST(Sound, AFileIsFoundWhateverTheCaseOfItsName)
{
    QTemporaryDir dir;
    SetSoundFolder(dir.path());
    QFile::copy(QUORIN_SOURCE_DIR "/resources/sounds/ooc.wav", dir.filePath("OOC.WAV"));
    ASSERT_TRUE(QFile::exists(dir.filePath("OOC.WAV")));
    EXPECT_TRUE(PlaySound("ooc.wav", SND_ASYNC));
    SetSoundFolder({});
}
