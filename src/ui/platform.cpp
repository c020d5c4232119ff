#include "platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QUrl>

#include "error_box.h"
#include "sound_module.h"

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

bool QtSoundPlayer::Prepare() {
    if (tried_) return module_ != nullptr;
    tried_ = true;
    QLibrary library(QDir(appPath_).filePath(QString::fromLatin1(kSoundModuleName)));
    // The player's code lives in the module: it stays for the program's life.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) return false;
    if (auto factory = reinterpret_cast<SoundFactory>(library.resolve(kSoundFactoryName)))
        module_.reset(factory(kSoundModuleVersion, appPath_.toUtf8().constData()));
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
