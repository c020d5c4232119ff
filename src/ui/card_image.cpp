#include "card_image.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include "core/bitmap_file.h"
#include "core/card_words.h"
#include "core/cards.h"
#include "core/services.h"
#include "ui/spoken_names.h"

namespace zolvena::ui {

CardImage::CardImage(QWidget* parent, bool stretch) : QLabel(parent) {
    setScaledContents(stretch);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void CardImage::LoadFromFile(const QString& path) {
    // The plain file decides whether a showing fails, on any screen: the
    // finer copies only ever stand in for a picture that loads.
    if (!QFileInfo(path).isFile())
        throw PictureError("Cannot open file \"" + path.toStdString() + "\". No such file or directory");
    QImage image;
    if (!LoadWholeBitmap(path, image)) throw PictureError("Bitmap image is not valid");
    loadedPath_ = path;
    ShowCopyFor(image);
    SpeakCard();
}

void CardImage::SetRaised(bool raised) {
    if (raised == raised_) return;
    raised_ = raised;
    SpeakCard();
}

void CardImage::SpeakCard() {
    QString words = QString::fromStdString(PictureWords(loadedPath_.toStdString()));
    if (raised_) words += QStringLiteral(", поднята");
    SetSpokenName(this, words);
}

// Qt reads a bitmap cut short without complaint, black where bytes are
// missing: the file must first prove whole.
bool CardImage::LoadWholeBitmap(const QString& path, QImage& image) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (!IsWholeBitmap(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) return false;
    return image.loadFromData(bytes, "BMP");
}

void CardImage::ShowCopyFor(const QImage& plain) {
    const int scale = PictureScaleFor(devicePixelRatioF());
    if (scale > 1 && ShowFinerCopy(scale, plain.size())) return;
    setPixmap(QPixmap::fromImage(plain));
    shownScale_ = 1;
}

// A copy that is missing, unreadable or not exactly `scale` times the plain
// picture is not the same picture: the plain one is shown instead.
bool CardImage::ShowFinerCopy(int scale, QSize plainSize) {
    QImage finer;
    const QString path = QString::fromStdString(FinerPicturePath(loadedPath_.toStdString(), scale));
    if (!LoadWholeBitmap(path, finer) || finer.size() != plainSize * scale) return false;
    // Same size on the table; a stretching box scales it in device pixels.
    finer.setDevicePixelRatio(scale);
    setPixmap(QPixmap::fromImage(finer));
    shownScale_ = scale;
    return true;
}

// Moved to a screen of another pixel ratio: the copy for that screen, read
// afresh. This is no showing of a card, so a file that fails to read now
// leaves the picture as it was rather than raising an error.
void CardImage::ShowScreensCopy() {
    if (loadedPath_.isEmpty() || PictureScaleFor(devicePixelRatioF()) == shownScale_) return;
    QImage plain;
    if (LoadWholeBitmap(loadedPath_, plain)) ShowCopyFor(plain);
}

bool CardImage::event(QEvent* event) {
    // Qt 6.4 tells widgets of a new screen only by this event.
    if (event->type() == QEvent::ScreenChangeInternal) ShowScreensCopy();
    return QLabel::event(event);
}

void CardImage::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT pressed();
}

}  // namespace zolvena::ui
