/*
 * Checks that IsWholeBitmap accepts complete bitmap files and refuses damaged or contradictory
 * ones. Each case describes a picture as a Shape, from which Bitmap lays out a well-formed file in
 * memory. An optional spoil step then cuts the bytes or overwrites a header field before the check
 * runs. A refused case therefore differs from a good file in one respect only.
 */
#include "core/bitmap_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zolvena {
namespace {

// Bitmap fields are stored with the low byte first, whatever the byte order of the machine running
// the test.
void Put16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// The field order matters, as the cases fill it by position: {5, 4, 8, 40, 0, 16} is 5 by 4 at 8
// bits with 16 palette entries.
struct Shape {
    int width = 3;
    int height = 2;  // negative: rows stored top down
    int bits = 24;
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    std::uint32_t colours = 0;  // palette entries written, 0: as many as the bits allow
};

// A bitmap as a careful writer lays it out: headers, palette, then the rows padded to four bytes.
std::string Bitmap(const Shape& shape) {
    const bool core = shape.headerSize == 12;
    // With a 40-byte header the three colour masks of 4 bytes each follow the header; the longer
    // headers have room for them inside.
    std::uint32_t extras = shape.compression == 3 && shape.headerSize == 40 ? 12 : 0;
    // Palette entries take 3 bytes with the 12-byte header and 4 otherwise. At 8 bits a count of 0
    // means 256 entries, or 1024 bytes, while 16 entries take 64.
    if (shape.bits <= 8) extras += (shape.colours ? shape.colours : 1u << shape.bits) * (core ? 3 : 4);
    const std::uint32_t pixelsAt = 14 + shape.headerSize + extras;
    // Rounds a row up to whole groups of 32 bits: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
    // = 3 groups, so 12 bytes of which 9 hold pixels.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(shape.width * shape.bits) + 31) / 32 * 4;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(std::abs(shape.height));
    // Masks, palette and pixels keep this filler, since the check is about sizes and header
    // fields, not about colours.
    std::string bytes(pixelsAt + pixelBytes, '\x5a');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32(bytes, 6, 0);
    Put32(bytes, 10, pixelsAt);
    Put32(bytes, 14, shape.headerSize);
    // The 12-byte header has 16-bit sizes and ends after the bit count, so the fields further down
    // must not be written.
    if (core) {
        Put16(bytes, 18, static_cast<std::uint32_t>(shape.width));
        Put16(bytes, 20, static_cast<std::uint32_t>(shape.height));
        Put16(bytes, 22, 1);
        Put16(bytes, 24, static_cast<std::uint32_t>(shape.bits));
        return bytes;
    }
    Put32(bytes, 18, static_cast<std::uint32_t>(shape.width));
    // A negative height goes in as two's complement, so -2 is stored as 0xFFFFFFFE.
    Put32(bytes, 22, static_cast<std::uint32_t>(shape.height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, static_cast<std::uint32_t>(shape.bits));
    Put32(bytes, 30, shape.compression);
    Put32(bytes, 34, pixelBytes);
    Put32(bytes, 38, 3780);
    Put32(bytes, 42, 3780);
    Put32(bytes, 46, shape.colours);
    Put32(bytes, 50, 0);
    return bytes;
}

struct Case {
    const char* name;
    Shape shape;
    std::function<void(std::string&)> spoil;  // nothing: the bitmap as written
    bool whole;
};

// The plain 3 by 2 picture takes 14 + 40 + 2 * 12 = 78 bytes: with 77 it is refused, with four
// extra it still passes. The card-sized one needs 54 + 123 * 240 = 29574 bytes, so a thousand
// cover the headers but not the rows. A pixel start of 20 falls inside the 54 header bytes, and
// 300 colours exceed the 256 that 8 bits can number.
const Case kCases[] = {
    {"card_sized_24_bit", {80, 123, 24}, nullptr, true},
    {"odd_width_rows_padded", {3, 2, 24}, nullptr, true},
    {"top_down_rows", {3, -2, 24}, nullptr, true},
    {"paletted_8_bit", {5, 4, 8}, nullptr, true},
    {"short_palette_of_16_used", {5, 4, 8, 40, 0, 16}, nullptr, true},
    {"one_bit", {9, 3, 1}, nullptr, true},
    {"oldest_header", {4, 4, 24, 12}, nullptr, true},
    {"version_5_header", {4, 4, 32, 124}, nullptr, true},
    {"bit_fields_with_masks", {4, 4, 32, 40, 3}, nullptr, true},
    {"trailing_bytes_are_harmless", {3, 2, 24}, [](std::string& b) { b += "tail"; }, true},
    {"cut_to_a_thousand_bytes", {80, 123, 24}, [](std::string& b) { b.resize(1000); }, false},
    {"one_pixel_byte_short", {3, 2, 24}, [](std::string& b) { b.pop_back(); }, false},
    {"cut_inside_the_header", {3, 2, 24}, [](std::string& b) { b.resize(30); }, false},
    {"empty_file", {3, 2, 24}, [](std::string& b) { b.clear(); }, false},
    {"not_bm", {3, 2, 24}, [](std::string& b) { b[1] = 'A'; }, false},
    {"unknown_header_size", {3, 2, 24}, [](std::string& b) { Put32(b, 14, 41); }, false},
    {"zero_width", {3, 2, 24}, [](std::string& b) { Put32(b, 18, 0); }, false},
    {"zero_height", {3, 2, 24}, [](std::string& b) { Put32(b, 22, 0); }, false},
    {"huge_height", {3, 2, 24}, [](std::string& b) { Put32(b, 22, 0x7FFFFFFF); }, false},
    {"two_planes", {3, 2, 24}, [](std::string& b) { Put16(b, 26, 2); }, false},
    {"seven_bits_a_pixel", {3, 2, 24}, [](std::string& b) { Put16(b, 28, 7); }, false},
    {"unknown_compression", {3, 2, 24}, [](std::string& b) { Put32(b, 30, 9); }, false},
    {"pixels_said_to_start_past_the_end", {3, 2, 24}, [](std::string& b) { Put32(b, 10, 1000); }, false},
    {"pixels_said_to_start_inside_the_header", {3, 2, 24}, [](std::string& b) { Put32(b, 10, 20); }, false},
    {"more_colours_than_eight_bits_hold", {5, 4, 8}, [](std::string& b) { Put32(b, 46, 300); }, false},
    {"palette_cut_short", {5, 4, 8}, [](std::string& b) { b.resize(14 + 40 + 100); }, false},
    {"run_length_without_its_size", {5, 4, 8, 40, 1}, [](std::string& b) { Put32(b, 34, 0); }, false},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class WholeBitmap : public ::testing::TestWithParam<Case> {};

TEST_P(WholeBitmap, HeaderSaneAndEveryDeclaredByteThere) {
    const Case& c = GetParam();
    std::string bytes = Bitmap(c.shape);
    // Calling an empty std::function throws, so the cases without a spoil step are skipped here.
    if (c.spoil) c.spoil(bytes);
    EXPECT_EQ(IsWholeBitmap(bytes), c.whole);
}

INSTANTIATE_TEST_SUITE_P(Files, WholeBitmap, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolvena
