#include "card_image.h"

#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include "core/services.h"

namespace zolvena::ui {

CardImage::CardImage(QWidget* parent, bool stretch) : QLabel(parent) {
    setScaledContents(stretch);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void CardImage::LoadFromFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw PictureError("Cannot open file \"" + path.toStdString() + "\". No such file or directory");
    QImage image;
    if (!image.load(path, "BMP")) throw PictureError("Bitmap image is not valid");
    setPixmap(QPixmap::fromImage(image));
    loadedPath_ = path;
}

void CardImage::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT pressed();
}

}  // namespace zolvena::ui
