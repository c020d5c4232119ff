#pragma once
// The sounds are played by a Qt plugin of its own, zolvena-sound.so in the
// program folder: Qt Multimedia and the audio libraries it pulls in cost the
// start a good part of its time, and the table needs them only once a sound
// is due. Any change to this file changes the plugin's shape: raise the
// version at the end of the IID.

#include <QString>
#include <QtPlugin>
#include <memory>

#include "core/services.h"

namespace zolvena::plugins {

inline constexpr const char* kSoundPluginFile = "zolvena-sound.so";

class SoundPlayerFactory {
public:
    virtual ~SoundPlayerFactory() = default;
    // A player of the sound files in `folder` (ending in a slash); nothing
    // when it could not be made.
    virtual std::unique_ptr<SoundPlayer> MakePlayer(const QString& folder) = 0;
};

}  // namespace zolvena::plugins

#define ZOLVENA_SOUND_IID "org.zolvena.SoundPlayerFactory/2"
Q_DECLARE_INTERFACE(zolvena::plugins::SoundPlayerFactory, ZOLVENA_SOUND_IID)
