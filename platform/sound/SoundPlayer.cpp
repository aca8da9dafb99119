// The sound player module (see SoundPlayer.h).
#include "platform/sound/SoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#include <memory>

namespace {

std::unique_ptr<QSoundEffect>& Effect()
{
    static std::unique_ptr<QSoundEffect> effect;
    return effect;
}

} // namespace

extern "C" Q_DECL_EXPORT bool quorin_sound_play(const char16_t* path, int length)
{
    // Without an audio device a sound would report itself playing for ever:
    // a synchronous one would hold the program and "no stop" ones would all
    // be skipped.
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    auto& effect = Effect();
    effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(QString(reinterpret_cast<const QChar*>(path), length)));
    effect->play();
    return true;
}

extern "C" Q_DECL_EXPORT bool quorin_sound_playing()
{
    return Effect() && Effect()->isPlaying();
}
