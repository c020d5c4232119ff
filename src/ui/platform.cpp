/*
 * Implements the table's dialogs, sounds and document viewing on Qt. The dialog classes hold a
 * reference to the closing flag and look at it at each call, so a change to it takes effect at
 * once. The sound player loads its plugin on first need, and the document opener keeps track of
 * the viewer windows it creates itself, so that CloseAll can remove them.
 */
#include "platform.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QUrl>
#include <utility>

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

// While closing, the answer is false, the same as No. Any result but Yes counts as No too. The two
// callers differ only in which button Enter presses at first.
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
    // tried_ is set before loading, so a failed attempt is not repeated with every sound.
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

DesktopDocumentOpener::DesktopDocumentOpener(Launch launch) : launch_(std::move(launch)) {
    // An empty function selects the desktop's own service. Its result decides in Open whether a
    // viewer window is needed.
    if (!launch_) launch_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

DesktopDocumentOpener::~DesktopDocumentOpener() { CloseAll(); }

void DesktopDocumentOpener::Open(const QString& path) {
    if (!QFileInfo::exists(path)) return;
    if (launch_(QUrl::fromLocalFile(path))) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    auto* viewer = new QPlainTextEdit;
    // The viewer has no parent and deletes itself when closed; its QPointer in shown_ then turns
    // null.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setObjectName(QStringLiteral("documentViewer"));
    viewer->setWindowTitle(QFileInfo(path).fileName());
    viewer->setReadOnly(true);
    viewer->setPlainText(QString::fromUtf8(file.readAll()));
    viewer->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewer->setAccessibleName(QFileInfo(path).fileName());
    // Wide enough for 82 characters, measured after the fixed-width font is set.
    viewer->resize(viewer->fontMetrics().horizontalAdvance(QString(82, QLatin1Char('x'))), 560);
    std::erase_if(shown_, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
    shown_.emplace_back(viewer);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

void DesktopDocumentOpener::CloseAll() {
    // The list is emptied before the deletes, so a second call, such as the destructor's, finds
    // nothing left. Deleting a null pointer does nothing.
    for (const QPointer<QWidget>& viewer : std::exchange(shown_, {})) delete viewer.data();
}

std::vector<QWidget*> DesktopDocumentOpener::Shown() const {
    std::vector<QWidget*> shown;
    for (const QPointer<QWidget>& viewer : shown_)
        if (viewer) shown.push_back(viewer.data());
    return shown;
}

}  // namespace zolvena::ui
