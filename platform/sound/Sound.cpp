#include "platform/sound/Sound.h"

#include "platform/os/Clock.h"
#include "platform/os/PathResolver.h"
#include "platform/os/RegularFile.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/text/LineText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

namespace platform {
namespace {

// The player module, loaded at the first sound there is a file for; no
// sound plays where it cannot be loaded.
struct Player {
    QuorinSoundPlay play = nullptr;
    QuorinSoundPlaying playing = nullptr;
};

struct SoundState {
    QString folder;
    QStringList requests;
    bool loaded = false;
    Player player;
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
    platform::AppendToFile(path.toStdString(), (platform::text::OneLine(line) + "\n").toStdString());
}

// A synchronous play waits at most the length of a short alarm, in case the
// device never reports the end.
constexpr int kSyncWaitMs = 3000;

const Player& LoadedPlayer()
{
    SoundState& state = State();
    if (!state.loaded) {
        state.loaded = true;
        QLibrary module(QCoreApplication::applicationDirPath() + "/" + kSoundPlayerModule);
        state.player.play = reinterpret_cast<QuorinSoundPlay>(module.resolve(kSoundPlayEntry));
        state.player.playing = reinterpret_cast<QuorinSoundPlaying>(module.resolve(kSoundPlayingEntry));
        if (!state.player.play || !state.player.playing)
            state.player = {};
    }
    return state.player;
}

bool Playing()
{
    const SoundState& state = State();
    return state.player.playing && state.player.playing();
}

} // namespace

bool PlaySound(const QString& fileName, unsigned flags)
{
    SoundState& state = State();
    Record(Describe(fileName, flags));
    if ((flags & SND_NOSTOP) && Playing())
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
    const Player& player = LoadedPlayer();
    if (!player.play || !player.play(reinterpret_cast<const char16_t*>(path.utf16()), int(path.size())))
        return true;
    if (!(flags & SND_ASYNC)) {
        Clock& clock = Clock::Instance();
        std::int64_t end = clock.TickMs() + kSyncWaitMs;
        while (Playing() && clock.TickMs() < end)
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
