#pragma once
// The platform services the table uses, each behind a small adapter: the
// message dialogs, the application's error box, the sounds and the viewer
// for documents.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/services.h"

class QUrl;
class QWidget;

namespace zolvena::ui {

// Both show nothing once the window is closing: a handler that runs on to its
// end after the close must not put up a box with no table behind it.
class QtMessageBoxes final : public MessageBoxes {
public:
    QtMessageBoxes(QWidget* parent, const bool& closing) : parent_(parent), closing_(closing) {}
    void ErrorMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmWarning(const std::string& text) override;

private:
    bool Ask(const std::string& text, bool yesByDefault);

    QWidget* parent_;
    const bool& closing_;
};

class QtErrorBox final : public ErrorSink {
public:
    QtErrorBox(QWidget* parent, const bool& closing) : parent_(parent), closing_(closing) {}
    void ShowError(const std::string& text) override;

private:
    QWidget* parent_;
    const bool& closing_;
};

// Fire and forget: a missing file, an unplayable one, no audio device, no
// sound plugin (plugins/sound_plugin.h) or one of another version is
// silence. The plugin is loaded from the program folder `appPath` by Prepare
// or the first Play, once.
class QtSoundPlayer final : public SoundPlayer {
public:
    explicit QtSoundPlayer(QString appPath);
    ~QtSoundPlayer() override;
    void Play(Sound sound) override;
    // Loads the module now, so that the first sound does not wait for it.
    // True when there is a module to play with.
    bool Prepare();

private:
    QString appPath_;
    bool tried_ = false;
    std::unique_ptr<SoundPlayer> module_;
};

// Opens a document in the desktop's viewer and returns at once.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual void Open(const QString& path) = 0;
    // The table is closing: whatever it showed itself goes with it.
    virtual void CloseAll() {}
};

// A desktop with no viewer for the file (nothing registered for plain text)
// gets it in a window of the program's own, read only, rather than nothing.
class DesktopDocumentOpener final : public DocumentOpener {
public:
    using Launch = std::function<bool(const QUrl&)>;
    explicit DesktopDocumentOpener(Launch launch = {});
    ~DesktopDocumentOpener() override;
    void Open(const QString& path) override;
    void CloseAll() override;
    // The windows of its own open now, for tests.
    std::vector<QWidget*> Shown() const;

private:
    Launch launch_;
    std::vector<QPointer<QWidget>> shown_;
};

}  // namespace zolvena::ui
