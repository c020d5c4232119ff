/*
 * Converts player names between UTF-8 and one-byte Windows-1251, and explains which parts of a
 * name cannot be converted. The two directions work differently: encoding goes through iconv and
 * can fail, while decoding looks each byte up in a table built at compile time and has no failure
 * case. EncodeName decides what is storable, and CanStoreName, StoredName and UnstorableCharacters
 * all rest on its answer. The state kept between calls is one iconv descriptor per thread, so the
 * functions can be called in any order.
 */
#include "names.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>


namespace zolvena {

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The encoder, opened on first use and kept. Decoding needs none: see kDecoded.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // Throwing here means the destructor does not run, so iconv_close never receives the
        // failed descriptor.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; on a byte it cannot convert, calls onInvalid and skips one input byte.
    template <class OnInvalid>
    std::string Convert(std::string_view in, OnInvalid onInvalid) {
        // The descriptor outlives each call, and an earlier conversion may have stopped midway;
        // this returns it to its initial state.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[256];
        // iconv takes a non-const pointer but does not write to the input.
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            // The buffer is full, but its bytes are already in `out` and `src` has moved past what
            // was converted, so the next round simply goes on.
            if (errno == E2BIG) continue;
            // What came before the bad byte is already in `out`, so the callback could append a
            // substitute. When it returns false the result is empty, just as for empty input, so
            // the caller must keep its own record of the failure.
            if (!onInvalid(out)) return {};
            ++src;
            --srcLeft;
        }
        return out;
    }

private:
    iconv_t cd_;
};

Converter& ToCp1251() {
    // A descriptor carries conversion state and must not be used by two threads at once, so each
    // thread opens its own.
    thread_local Converter converter("CP1251", "UTF-8");
    return converter;
}

// Windows-1251 from 0x80 to 0xBF as Unicode; 0x98 is the one byte it leaves
// undefined. From 0xC0 on it is А..я in alphabetical order, without Ё and ё.
constexpr char16_t kBytes80ToBF[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The bytes have no terminating zero; `size` says how many count. Three are enough for any single
// char16_t unit.
struct Utf8Of {
    char bytes[3];
    std::uint8_t size;
};

constexpr Utf8Of EncodeUtf8(char16_t unit) {
    if (unit < 0x80) return {{static_cast<char>(unit), 0, 0}, 1};
    // For example, 0x0451 gives 0xC0 | 0x11 and 0x80 | 0x11, the bytes D1 91.
    if (unit < 0x800)
        return {{static_cast<char>(0xC0 | unit >> 6), static_cast<char>(0x80 | (unit & 0x3F)), 0}, 2};
    // For example, 0x2116 gives E2 84 96.
    return {{static_cast<char>(0xE0 | unit >> 12), static_cast<char>(0x80 | (unit >> 6 & 0x3F)),
             static_cast<char>(0x80 | (unit & 0x3F))},
            3};
}

// Each byte's UTF-8, so that decoding a million names is a lookup a byte.
constexpr std::array<Utf8Of, 256> kDecoded = [] {
    std::array<Utf8Of, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t unit = byte < 0x80    ? static_cast<char16_t>(byte)
                              : byte < 0xC0 ? kBytes80ToBF[byte - 0x80]
                                            : static_cast<char16_t>(0x0410 + (byte - 0xC0));
        table[static_cast<std::size_t>(byte)] = EncodeUtf8(unit);
    }
    return table;
}();

// Where char is signed, a byte such as 0xC0 would be a negative index without the cast.
constexpr const Utf8Of& DecodedByte(char byte) { return kDecoded[static_cast<unsigned char>(byte)]; }

// The code point starting at `pos` and its length; nothing for a byte that
// starts no well-formed UTF-8 sequence (it then counts as one byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    length = 1;
    const unsigned char lead = byte(0);
    if (lead < 0x80) return lead;
    std::size_t size = 0;
    char32_t point = 0, least = 0;
    // C0 and C1 could only start overlong forms, and leads above F4 only values past 0x10FFFF, so
    // these ranges leave them out.
    if (lead >= 0xC2 && lead <= 0xDF) size = 2, point = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) size = 3, point = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) size = 4, point = lead & 0x07, least = 0x10000;
    else return std::nullopt;
    if (pos + size > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        point = point << 6 | (byte(i) & 0x3F);
    }
    // The lead byte alone does not rule out every bad value: E0 80 80 passes the checks above but
    // yields 0, below the least value for three bytes. `length` is still 1 here, so the caller
    // resumes at the very next byte.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    length = size;
    return point;
}

// Marks, variation selectors, skin tones and tags belong to the character before them.
bool SitsOnPrevious(char32_t point) {
    return (point >= 0x0300 && point <= 0x036F) || (point >= 0x1AB0 && point <= 0x1AFF) ||
           (point >= 0x1DC0 && point <= 0x1DFF) || (point >= 0x20D0 && point <= 0x20FF) ||
           (point >= 0xFE00 && point <= 0xFE0F) || (point >= 0xFE20 && point <= 0xFE2F) ||
           (point >= 0x1F3FB && point <= 0x1F3FF) || (point >= 0xE0020 && point <= 0xE007F) ||
           (point >= 0xE0100 && point <= 0xE01EF);
}

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool IsRegionalIndicator(char32_t point) { return point >= 0x1F1E6 && point <= 0x1F1FF; }

}  // namespace

std::optional<std::string> EncodeName(std::string_view utf8) {
    // ASCII is the same in both encodings, so such names, the empty one included, skip iconv.
    if (IsAscii(utf8)) return std::string(utf8);
    bool ok = true;
    // Returning false at the first failure abandons the conversion, so no partly encoded name gets
    // out.
    std::string out = ToCp1251().Convert(utf8, [&](std::string&) { return ok = false; });
    if (!ok) return std::nullopt;
    return out;
}

std::string DecodeName(std::string_view cp1251) {
    std::string out;
    AppendDecodedName(out, cp1251);
    return out;
}

void AppendDecodedName(std::string& out, std::string_view cp1251) {
    for (const char byte : cp1251) {
        const Utf8Of& utf8 = DecodedByte(byte);
        out.append(utf8.bytes, utf8.size);
    }
}

bool DecodesTo(std::string_view cp1251, std::string_view utf8) {
    std::size_t pos = 0;
    for (const char byte : cp1251) {
        const Utf8Of& decoded = DecodedByte(byte);
        // `pos` advances only over matched bytes, so it never passes the end of `utf8`, where
        // compare would throw. If `utf8` runs out first, the comparison fails.
        if (utf8.compare(pos, decoded.size, decoded.bytes, decoded.size) != 0) return false;
        pos += decoded.size;
    }
    // Refuses a `utf8` that merely begins with the decoded name.
    return pos == utf8.size();
}

bool CanStoreName(std::string_view utf8) { return EncodeName(utf8).has_value(); }

std::vector<std::string> UnstorableCharacters(std::string_view utf8) {
    std::vector<std::string> refused;
    const auto refuse = [&](std::string_view character) {
        if (std::find(refused.begin(), refused.end(), character) == refused.end()) refused.emplace_back(character);
    };
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // One character: a code point and whatever joins or sits on it.
        const std::size_t start = pos;
        std::size_t length = 0;
        const std::optional<char32_t> first = NextCodePoint(utf8, pos, length);
        pos += length;
        if (!first) {
            // Every malformed byte is reported by this same text, so several of them give one
            // entry.
            refuse("\xEF\xBF\xBD");  // not text at all: shown as the replacement mark
            continue;
        }
        bool joining = false;
        // Two regional indicators make one flag. This holds only until something joins, so four in
        // a row split into two flags.
        bool pairable = IsRegionalIndicator(*first);
        while (pos < utf8.size()) {
            const std::optional<char32_t> next = NextCodePoint(utf8, pos, length);
            // The malformed byte ends this character and is left for the outer loop to report.
            if (!next) break;
            const bool joins = joining || SitsOnPrevious(*next) || *next == kZeroWidthJoiner ||
                               (pairable && IsRegionalIndicator(*next));
            if (!joins) break;
            // Whatever follows a joiner belongs to the same character, even a code point that
            // would otherwise start a new one.
            joining = *next == kZeroWidthJoiner;
            pairable = false;
            pos += length;
        }
        const std::string_view character = utf8.substr(start, pos - start);
        // The character is tested whole: "e" followed by U+0301 is refused as one entry, although
        // "e" alone can be stored.
        if (!CanStoreName(character)) refuse(character);
    }
    return refused;
}

std::string StoredName(std::string_view utf8) {
    auto bytes = EncodeName(utf8);
    if (!bytes) return {};
    // Cutting the encoded form keeps whole characters, as each is one byte there: 23 Cyrillic
    // letters, 46 bytes of UTF-8, become 20 bytes and decode to 40.
    if (bytes->size() > kNameCapacity) bytes->resize(kNameCapacity);
    return DecodeName(*bytes);
}

}  // namespace zolvena
