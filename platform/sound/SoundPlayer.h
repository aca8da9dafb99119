#pragma once
// The entry points of the sound player module, which alone links Qt
// Multimedia: the program loads it at its first sound, so that starting
// maps none of that library's dependencies.
extern "C" {

// Starts playing the wave file at `path` (UTF-16, `length` units); false
// when the machine has no audio device.
using QuorinSoundPlay = bool (*)(const char16_t* path, int length);
// A sound started by the module still plays.
using QuorinSoundPlaying = bool (*)();
}

namespace platform {

inline constexpr const char* kSoundPlayerModule = "quorin_sound";
inline constexpr const char* kSoundPlayEntry = "quorin_sound_play";
inline constexpr const char* kSoundPlayingEntry = "quorin_sound_playing";

} // namespace platform
