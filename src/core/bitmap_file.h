#pragma once
// A card picture must be a whole Windows bitmap. Image readers are lenient:
// a file cut short loads, black where its pixels are missing. This check is
// not: the header must be sane and the file must hold every byte of palette
// and pixels that the header declares.

#include <string_view>

namespace zolvena {

// Whether `bytes`, a whole file, are such a bitmap (any of the usual header
// versions, 1 to 32 bits a pixel, plain, bit-field or run-length coded).
bool IsWholeBitmap(std::string_view bytes);

}  // namespace zolvena
