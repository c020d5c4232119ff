#include "platform.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QSoundEffect>
#include <QUrl>

#include "error_box.h"

namespace zolvena::ui {

void QtMessageBoxes::ErrorMessage(const std::string& text) {
    if (closing_) return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), QString::fromStdString(text), QMessageBox::Ok,
                    parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtMessageBoxes::Confirm(const std::string& text) {
    if (closing_) return false;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtErrorBox::ShowError(const std::string& text) {
    if (!closing_) ShowApplicationError(parent_, QString::fromStdString(text));
}

QtSoundPlayer::QtSoundPlayer(QString appPath) : appPath_(std::move(appPath)) {}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::Play(Sound sound) {
    const QString path = appPath_ + QString::fromLatin1(SoundFileName(sound));
    if (!QFileInfo::exists(path)) return;
    auto& effect = effects_[static_cast<std::size_t>(sound)];
    if (!effect) {  // one instance per sound, so two sounds can overlap
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}

void DesktopDocumentOpener::Open(const QString& path) {
    if (!QFileInfo::exists(path)) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace zolvena::ui
