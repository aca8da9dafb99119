#pragma once
// Sounds by bare file name ("ooc.wav"), found in the working folder.
// A missing file gives the desktop's beep unless SND_NODEFAULT is given;
// silent where there is no audio device.
#include <QString>
#include <QStringList>

namespace platform {

enum SoundFlags : unsigned {
    SND_SYNC = 0x0,
    SND_ASYNC = 0x1,
    SND_NODEFAULT = 0x2, // a missing file plays nothing
    SND_NOSTOP = 0x10,  // skip the request while another sound plays
};

// Plays `fileName`; returns false when it was skipped or not found.
bool PlaySound(const QString& fileName, unsigned flags = SND_ASYNC);

// The default message beep; recorded as "beep".
void MessageBeep();

// The folder sounds are looked up in: the current folder until the program
// sets its working folder at start-up.
void SetSoundFolder(const QString& folder);

// Every request so far, as "<name> <flags>" ("ooc.wav ASYNC",
// "gagesamp.wav SYNC|NODEFAULT|NOSTOP"); for tests.
// QUORIN_SOUND_LOG=file appends the same lines to that file.
QStringList SoundRequests();
void ClearSoundRequests();

} // namespace platform
