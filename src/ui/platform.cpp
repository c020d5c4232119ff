#include "platform.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "error_box.h"
#include "plugin_loader.h"
#include "plugins/sound_plugin.h"

namespace zolvena::ui {

void QtMessageBoxes::ErrorMessage(const std::string& text) {
    if (closing_) return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), QString::fromStdString(text), QMessageBox::Ok,
                    parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtMessageBoxes::Confirm(const std::string& text) { return Ask(text, true); }

bool QtMessageBoxes::ConfirmWarning(const std::string& text) { return Ask(text, false); }

bool QtMessageBoxes::Ask(const std::string& text, bool yesByDefault) {
    if (closing_) return false;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesByDefault ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtErrorBox::ShowError(const std::string& text) {
    if (!closing_) ShowApplicationError(parent_, QString::fromStdString(text));
}

QtSoundPlayer::QtSoundPlayer(QString appPath) : appPath_(std::move(appPath)) {}

QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::Prepare() {
    if (tried_) return module_ != nullptr;
    tried_ = true;
    // No plugin, or one of another version, is silence: nothing to tell the player.
    if (const auto loaded = LoadPlugin<plugins::SoundPlayerFactory>(appPath_, plugins::kSoundPluginFile); loaded.plugin)
        module_ = loaded.plugin->MakePlayer(appPath_);
    return module_ != nullptr;
}

void QtSoundPlayer::Play(Sound sound) {
    if (Prepare()) module_->Play(sound);
}

void DesktopDocumentOpener::Open(const QString& path) {
    if (!QFileInfo::exists(path)) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace zolvena::ui
