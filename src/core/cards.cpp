/*
 * Builds picture paths by joining strings, without touching the disk; appPath must already end in
 * a slash, as none is added.
 */
#include "cards.h"

namespace zolvena {

std::string CardPicturePath(const std::string& appPath, TCardCode code) {
    return appPath + "cards/" + std::to_string(static_cast<int>(code)) + ".bmp";
}

std::string CardBackPath(const std::string& appPath) { return appPath + "cards/back.bmp"; }

// With scale 2, "cards/7.bmp" becomes "cards/@2x/7.bmp".
std::string FinerPicturePath(const std::string& picturePath, int scale) {
    const std::size_t name = picturePath.rfind('/') + 1;  // npos + 1: no folder at all
    return picturePath.substr(0, name) + "@" + std::to_string(scale) + "x/" + picturePath.substr(name);
}

}  // namespace zolvena
