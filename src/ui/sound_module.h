#pragma once
// The sounds are played by a module of their own, zolvena-sound.so in the
// program folder: Qt Multimedia and the audio libraries it pulls in cost the
// start a good part of its time, and the table needs them only once a sound
// is due. The module has one C function.

#include "core/services.h"

namespace zolvena::ui {

inline constexpr const char* kSoundModuleName = "zolvena-sound";  // QLibrary adds ".so"
inline constexpr const char* kSoundFactoryName = "zolvena_sound_player";
// Raised whenever the function or anything it is handed changes shape.
inline constexpr int kSoundModuleVersion = 1;

// A new player of the sound files in `folderUtf8` (ending in a slash), owned
// by the caller; nothing when `version` is not the module's own.
using SoundFactory = SoundPlayer* (*)(int version, const char* folderUtf8);

}  // namespace zolvena::ui
