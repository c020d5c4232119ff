// zolvena-sound.so: the sound files played with Qt Multimedia.

#include <QFileInfo>
#include <QObject>
#include <QSoundEffect>
#include <QString>
#include <QUrl>
#include <array>
#include <memory>

#include "plugins/sound_plugin.h"

namespace zolvena::plugins {

namespace {

// Fire and forget: a missing file, an unplayable one or no audio device is silence.
class EffectPlayer final : public SoundPlayer {
public:
    explicit EffectPlayer(QString folder) : folder_(std::move(folder)) {}

    void Play(Sound sound) override {
        const QString path = folder_ + QString::fromLatin1(SoundFileName(sound));
        if (!QFileInfo::exists(path)) return;
        auto& effect = effects_[static_cast<std::size_t>(sound)];
        if (!effect) {  // one instance per sound, so two sounds can overlap
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(path));
        }
        effect->play();
    }

private:
    QString folder_;
    std::array<std::unique_ptr<QSoundEffect>, 3> effects_;
};

}  // namespace

class SoundPlugin final : public QObject, public SoundPlayerFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZOLVENA_SOUND_IID)
    Q_INTERFACES(zolvena::plugins::SoundPlayerFactory)
public:
    std::unique_ptr<SoundPlayer> MakePlayer(const QString& folder) override {
        return std::make_unique<EffectPlayer>(folder);
    }
};

}  // namespace zolvena::plugins

#include "sound_module.moc"
