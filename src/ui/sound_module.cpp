// zolvena-sound.so: the sound files played with Qt Multimedia.

#include <QFileInfo>
#include <QSoundEffect>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <array>
#include <exception>
#include <memory>
#include <type_traits>

#include "sound_module.h"

namespace {

// Fire and forget: a missing file, an unplayable one or no audio device is silence.
class EffectPlayer final : public zolvena::SoundPlayer {
public:
    explicit EffectPlayer(QString folder) : folder_(std::move(folder)) {}

    void Play(zolvena::Sound sound) override {
        const QString path = folder_ + QString::fromLatin1(zolvena::SoundFileName(sound));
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

extern "C" Q_DECL_EXPORT zolvena::SoundPlayer* zolvena_sound_player(int version, const char* folderUtf8) {
    // Checked against the pointer type the game casts the symbol to.
    static_assert(std::is_same_v<decltype(&zolvena_sound_player), zolvena::ui::SoundFactory>);
    if (version != zolvena::ui::kSoundModuleVersion || folderUtf8 == nullptr) return nullptr;
    try {  // an exception must not unwind into the game through a C function
        return new EffectPlayer(QString::fromUtf8(folderUtf8));
    } catch (const std::exception&) {
        return nullptr;
    }
}
