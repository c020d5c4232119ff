/*
 * Judges from the raw bytes alone, without decoding a pixel, whether a bitmap is complete. The
 * header fields are read first and held to narrow ranges, and only then used to work out where the
 * palette ends and how many bytes the pixels take. The two readers do no bounds checking, so each
 * size test must stay ahead of the reads it covers.
 */
#include "bitmap_file.h"

#include <cstdint>
#include <cstdlib>

namespace zolvena {

namespace {

constexpr std::uint64_t kFileHeader = 14;
constexpr std::uint64_t kCoreHeader = 12;  // the oldest header: 16-bit sizes, 3-byte palette entries
constexpr std::int64_t kLargestSide = 1 << 16;

enum Compression : std::uint32_t { kPlain = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

std::uint32_t Read16(std::string_view bytes, std::size_t at) {
    // The casts through uint8_t matter where char is signed: a byte of 0xFF would otherwise widen
    // to 0xFFFFFFFF and swamp the other byte.
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
}

std::uint32_t Read32(std::string_view bytes, std::size_t at) { return Read16(bytes, at) | Read16(bytes, at + 2) << 16; }

}  // namespace

bool IsWholeBitmap(std::string_view bytes) {
    const std::uint64_t size = bytes.size();
    if (size < kFileHeader + kCoreHeader || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::uint64_t pixelsAt = Read32(bytes, 10);
    const std::uint64_t headerSize = Read32(bytes, 14);
    switch (headerSize) {
        case kCoreHeader: case 40: case 52: case 56: case 64: case 108: case 124: break;
        default: return false;
    }
    // Covers the reads below: the furthest field, coloursUsed, ends at byte 50, and the shortest
    // header that has it ends at 54.
    if (kFileHeader + headerSize > size) return false;

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kPlain;
    std::uint64_t declaredImageSize = 0;
    std::uint64_t coloursUsed = 0;
    if (headerSize == kCoreHeader) {
        width = Read16(bytes, 18);
        height = Read16(bytes, 20);
        planes = Read16(bytes, 22);
        bits = Read16(bytes, 24);
    } else {
        width = static_cast<std::int32_t>(Read32(bytes, 18));
        height = static_cast<std::int32_t>(Read32(bytes, 22));
        planes = Read16(bytes, 26);
        bits = Read16(bytes, 28);
        compression = Read32(bytes, 30);
        declaredImageSize = Read32(bytes, 34);
        coloursUsed = Read32(bytes, 46);
    }
    const bool topDown = height < 0;
    // Taken in 64 bits, so even the lowest 32-bit height has a positive counterpart, which the
    // side limit then refuses.
    height = std::llabs(height);
    if (planes != 1 || width <= 0 || height == 0 || width > kLargestSide || height > kLargestSide) return false;
    switch (bits) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return false;
    }

    // The header's own extras: the three masks that follow a version-1 header.
    std::uint64_t afterHeader = kFileHeader + headerSize;
    switch (compression) {
        case kPlain: break;
        case kRle8:
        case kRle4:
            if (topDown || bits != (compression == kRle8 ? 8u : 4u)) return false;
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (bits != 16 && bits != 32) return false;
            if (headerSize == 40) afterHeader += compression == kBitFields ? 12 : 16;
            break;
        default: return false;
    }
    if (bits <= 8) {
        const std::uint64_t most = std::uint64_t{1} << bits;
        if (coloursUsed > most) return false;
        // A count of 0 means a full palette: 8 bits a pixel gives 256 entries, 1024 bytes at 4
        // each.
        const std::uint64_t entries = coloursUsed != 0 ? coloursUsed : most;
        afterHeader += entries * (headerSize == kCoreHeader ? 3 : 4);
    }
    // A gap before the pixels is allowed, an overlap is not. Refusing pixelsAt beyond size also
    // keeps the final subtraction from wrapping.
    if (afterHeader > pixelsAt || pixelsAt > size) return false;

    std::uint64_t pixelBytes = 0;
    if (compression == kRle8 || compression == kRle4) {
        pixelBytes = declaredImageSize;  // a coded size cannot be worked out from the header
        if (pixelBytes == 0) return false;
    } else {
        // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 * 4 = 12
        // bytes.
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
        pixelBytes = rowBytes * static_cast<std::uint64_t>(height);
    }
    return pixelBytes <= size - pixelsAt;
}

}  // namespace zolvena
