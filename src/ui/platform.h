#pragma once
// The platform services the table uses, each behind a small adapter: the
// message dialogs, the application's error box, the sounds and the viewer
// for documents.

#include <QString>
#include <array>
#include <memory>

#include "core/services.h"

class QSoundEffect;
class QWidget;

namespace zolvena::ui {

// Both show nothing once the window is closing: a handler that runs on to its
// end after the close must not put up a box with no table behind it.
class QtMessageBoxes final : public MessageBoxes {
public:
    QtMessageBoxes(QWidget* parent, const bool& closing) : parent_(parent), closing_(closing) {}
    void ErrorMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;

private:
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

// Fire and forget: a missing file, an unplayable one or no audio device is silence.
class QtSoundPlayer final : public SoundPlayer {
public:
    explicit QtSoundPlayer(QString appPath);
    ~QtSoundPlayer() override;
    void Play(Sound sound) override;

private:
    QString appPath_;
    std::array<std::unique_ptr<QSoundEffect>, 3> effects_;
};

// Opens a document in the desktop's viewer and returns at once.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual void Open(const QString& path) = 0;
};

class DesktopDocumentOpener final : public DocumentOpener {
public:
    void Open(const QString& path) override;
};

}  // namespace zolvena::ui
