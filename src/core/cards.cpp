#include "cards.h"

namespace zolvena {

std::string CardPicturePath(const std::string& appPath, TCardCode code) {
    return appPath + "cards/" + std::to_string(static_cast<int>(code)) + ".bmp";
}

std::string CardBackPath(const std::string& appPath) { return appPath + "cards/back.bmp"; }

}  // namespace zolvena
