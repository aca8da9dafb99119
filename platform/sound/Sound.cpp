#include "platform/sound/Sound.h"

#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTextStream>
#include <QUrl>
#include <memory>

namespace platform {
namespace {

struct SoundState {
    QString folder;
    QStringList requests;
    std::unique_ptr<QSoundEffect> effect;
};

SoundState& State()
{
    static SoundState state;
    return state;
}

QString Describe(const QString& name, unsigned flags)
{
    QString words = (flags & SND_ASYNC) ? "ASYNC" : "SYNC";
    if (flags & SND_NODEFAULT)
        words += "|NODEFAULT";
    if (flags & SND_NOSTOP)
        words += "|NOSTOP";
    return name + " " + words;
}

void Record(const QString& line)
{
    State().requests << line;
    QString path = qEnvironmentVariable("QUORIN_SOUND_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&file) << line << "\n";
}

// A synchronous play waits at most the length of a short alarm, in case the
// device never reports the end.
constexpr int kSyncWaitMs = 3000;

} // namespace

bool PlaySound(const QString& fileName, unsigned flags)
{
    SoundState& state = State();
    Record(Describe(fileName, flags));
    if ((flags & SND_NOSTOP) && state.effect && state.effect->isPlaying())
        return false;

    QString folder = state.folder.isEmpty() ? QDir::currentPath() : state.folder;
    QString path = QString::fromStdString(ResolvePath((folder + "/" + fileName).toStdString()));
    if (!QFile::exists(path)) {
        // The fallback is not a request of its own: the request's line
        // already says whether it may beep.
        if (!(flags & SND_NODEFAULT))
            QApplication::beep();
        return false;
    }
    // Without an audio device a sound would report itself playing for ever:
    // a synchronous one would hold the program and "no stop" ones would all
    // be skipped.
    if (QMediaDevices::audioOutputs().isEmpty())
        return true;

    state.effect = std::make_unique<QSoundEffect>();
    state.effect->setSource(QUrl::fromLocalFile(path));
    state.effect->play();
    if (!(flags & SND_ASYNC)) {
        Clock& clock = Clock::Instance();
        std::int64_t end = clock.TickMs() + kSyncWaitMs;
        while (state.effect->isPlaying() && clock.TickMs() < end)
            clock.Sleep(20);
    }
    return true;
}

void MessageBeep()
{
    Record(QStringLiteral("beep"));
    QApplication::beep();
}

void SetSoundFolder(const QString& folder) { State().folder = folder; }

QStringList SoundRequests() { return State().requests; }

void ClearSoundRequests() { State().requests.clear(); }

} // namespace platform
