#pragma once
// A picture control: shows a bitmap file, stretched to its size or at its own
// size from the top-left corner, and reports mouse presses of any button.

#include <QLabel>
#include <QString>

namespace zolvena::ui {

class CardImage : public QLabel {
    Q_OBJECT
public:
    CardImage(QWidget* parent, bool stretch);

    // Reads the file now; throws PictureError when it is missing or no bitmap.
    void LoadFromFile(const QString& path);
    QString LoadedPath() const { return loadedPath_; }

Q_SIGNALS:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString loadedPath_;
};

}  // namespace zolvena::ui
