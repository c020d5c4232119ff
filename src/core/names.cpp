#include "names.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "player_file.h"

namespace zolvena {

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One converter per direction, opened on first use and kept: opening one per
// name would dominate reading a large file.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; on a byte it cannot convert, calls onInvalid and skips one input byte.
    template <class OnInvalid>
    std::string Convert(std::string_view in, OnInvalid onInvalid) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[256];
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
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
    thread_local Converter converter("CP1251", "UTF-8");
    return converter;
}

Converter& FromCp1251() {
    thread_local Converter converter("UTF-8", "CP1251");
    return converter;
}

}  // namespace

std::optional<std::string> EncodeName(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    bool ok = true;
    std::string out = ToCp1251().Convert(utf8, [&](std::string&) { return ok = false; });
    if (!ok) return std::nullopt;
    return out;
}

std::string DecodeName(std::string_view cp1251) {
    if (IsAscii(cp1251)) return std::string(cp1251);
    return FromCp1251().Convert(cp1251, [](std::string& out) {
        out += "\xEF\xBF\xBD";
        return true;
    });
}

bool CanStoreName(std::string_view utf8) { return EncodeName(utf8).has_value(); }

std::string StoredName(std::string_view utf8) {
    auto bytes = EncodeName(utf8);
    if (!bytes) return {};
    if (bytes->size() > kNameCapacity) bytes->resize(kNameCapacity);
    return DecodeName(*bytes);
}

}  // namespace zolvena
