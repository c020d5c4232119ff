// Build-time painter of the card pictures and the program icon.
//
//   card_painter cards <program folder>  its cards/: 52 faces and back.bmp, 24-bit BMP,
//                                        and their copies at 2x and 3x in cards/@2x/, cards/@3x/
//   card_painter icon <file.png>         the program icon, 128 x 128

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cstdio>
#include <functional>
#include <string>

#include "card_art.h"
#include "core/cards.h"

namespace {

// Qt's BMP writer stores anything that is not paletted as 24-bit.
bool SaveBmp(const QImage& image, const std::string& path) {
    QImageWriter writer(QString::fromStdString(path), "bmp");
    if (writer.write(image.convertToFormat(QImage::Format_RGB888))) return true;
    std::fprintf(stderr, "card_painter: cannot write %s: %s\n", path.c_str(),
                 writer.errorString().toLocal8Bit().constData());
    return false;
}

bool MakeFolderOf(const std::string& path) {
    const QString folder = QString::fromStdString(path).section(QLatin1Char('/'), 0, -2);
    if (QDir().mkpath(folder)) return true;
    std::fprintf(stderr, "card_painter: cannot create %s\n", folder.toLocal8Bit().constData());
    return false;
}

// Each picture as the table shows it on a plain screen, and its finer copies
// for screens of a higher pixel ratio.
bool SavePicture(const std::string& path, const std::function<QImage(int scale)>& render) {
    if (!SaveBmp(render(1), path)) return false;
    for (const int scale : zolvena::kFinerPictureScales) {
        const std::string finer = zolvena::FinerPicturePath(path, scale);
        if (!MakeFolderOf(finer) || !SaveBmp(render(scale), finer)) return false;
    }
    return true;
}

int PaintCards(const QString& programFolder) {
    // The game looks the pictures up by these very paths.
    const std::string appPath = programFolder.toStdString() + "/";
    if (!MakeFolderOf(zolvena::CardBackPath(appPath))) return 1;
    zolvena::TBaseDeck deck{};
    zolvena::FillBaseDeck(deck);
    for (int slot = 1; slot <= 52; ++slot) {
        const zolvena::TCardCode code = deck[slot];
        if (!SavePicture(zolvena::CardPicturePath(appPath, code),
                         [code](int scale) { return zolvena::art::RenderFace(code, scale); }))
            return 1;
    }
    return SavePicture(zolvena::CardBackPath(appPath), zolvena::art::RenderBack) ? 0 : 1;
}

int PaintIcon(const QString& file) {
    QImageWriter writer(file, "png");
    if (writer.write(zolvena::art::RenderIcon(128))) return 0;
    std::fprintf(stderr, "card_painter: cannot write %s: %s\n", file.toLocal8Bit().constData(),
                 writer.errorString().toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Text needs a font database, which needs an application; the build has
    // no display, so always paint offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "cards") return PaintCards(QString::fromLocal8Bit(argv[2]));
    if (mode == "icon") return PaintIcon(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: card_painter cards <program folder> | icon <file.png>\n");
    return 2;
}
