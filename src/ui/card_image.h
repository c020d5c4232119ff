#pragma once
// A picture control: shows a bitmap file, stretched to its size or at its own
// size from the top-left corner, and reports mouse presses of any button.
// On a screen of a higher pixel ratio it shows the file's finer copy in its
// place, at the same size on the table. A screen reader hears the card in
// words, and whether it is raised.

#include <QLabel>
#include <QString>

class QImage;

namespace zolvena::ui {

class CardImage : public QLabel {
    Q_OBJECT
public:
    CardImage(QWidget* parent, bool stretch);

    // Reads the file now; throws PictureError when it is missing or no bitmap,
    // whatever copy the screen then shows.
    void LoadFromFile(const QString& path);
    // The plain picture's path, whichever copy is shown.
    QString LoadedPath() const { return loadedPath_; }

    // A poker card raised to be changed, or back in the row.
    void SetRaised(bool raised);

Q_SIGNALS:
    void pressed();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static bool LoadWholeBitmap(const QString& path, QImage& image);
    void ShowCopyFor(const QImage& plain);
    bool ShowFinerCopy(int scale, QSize plainSize);
    void ShowScreensCopy();
    void SpeakCard();

    QString loadedPath_;
    int shownScale_ = 1;
    bool raised_ = false;
};

}  // namespace zolvena::ui
