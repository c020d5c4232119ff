/*
 * Parses a JSON text by recursive descent into a tree of Json values, which tests then read by
 * key, index and type. JsonReader::Parse is the way in: it reads one value, with ReadValue
 * choosing the reader by the first character, and refuses anything left over but blanks. The
 * readers share one position, at_, that moves forward through the text, and each leaves it just
 * behind what it has read. Strings and numbers are copied out, so the finished tree does not
 * depend on the input text.
 */
#pragma once
// Reads JSON strictly enough to prove the tool's output well formed and to
// look its fields up: any fault throws std::runtime_error.

#include <cctype>
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zolvena::testing {

struct Json {
    using Array = std::vector<Json>;
    using Object = std::map<std::string, Json>;
    // a number keeps its text, so integers beyond a double's reach stay exact
    struct Number {
        std::string text;
    };
    // Arrays and objects sit behind shared_ptr because Json is still incomplete inside its own
    // definition. Copying a Json therefore shares its children instead of cloning them.
    std::variant<std::nullptr_t, bool, Number, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> value;

    // Looks the key up with find, since a const map has no operator[] and a missing field should
    // fail the test with its name. On a value that is no object std::get throws
    // std::bad_variant_access. The reference lives as long as the object does.
    const Json& operator[](const std::string& key) const {
        const auto& object = *std::get<std::shared_ptr<Object>>(value);
        const auto found = object.find(key);
        if (found == object.end()) throw std::runtime_error("no member " + key);
        return found->second;
    }
    const Json& operator[](std::size_t index) const { return AsArray().at(index); }
    const Array& AsArray() const { return *std::get<std::shared_ptr<Array>>(value); }
    const Object& AsObject() const { return *std::get<std::shared_ptr<Object>>(value); }
    const std::string& AsString() const { return std::get<std::string>(value); }
    double AsDouble() const { return std::stod(std::get<Number>(value).text); }
    long long AsInt() const {
        const std::string& text = std::get<Number>(value).text;
        std::size_t used = 0;
        const long long result = std::stoll(text, &used);
        // stoll stops at the first character it cannot use: for 1.5 it reads 1 and used is 1 of 3,
        // so the number is refused instead of cut short. 1e3 is refused likewise.
        if (used != text.size()) throw std::runtime_error("not an integer: " + text);
        return result;
    }
};

class JsonReader {
public:
    static Json Parse(std::string_view text) {
        JsonReader reader(text);
        Json result = reader.ReadValue();
        reader.SkipSpace();
        // For the text "1 2" the value ends at 1, the blank is skipped and at_ is 2 of 3, so the
        // leftover is reported.
        if (reader.at_ != text.size()) reader.Fail("text after the value");
        return result;
    }

private:
    explicit JsonReader(std::string_view text) : text_(text) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at " + std::to_string(at_));
    }
    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r')) ++at_;
    }
    // Skips blanks and moves at_ to the character it returns without taking it. After it returns,
    // text_[at_] is valid, which ReadNumber relies on.
    char Peek() {
        SkipSpace();
        if (at_ == text_.size()) Fail("unexpected end");
        return text_[at_];
    }
    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected ") + c);
        ++at_;
    }
    // Moves at_ only on a match, so ReadValue can try one word after another from the same place.
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    Json ReadValue() {
        const char c = Peek();
        if (c == '{') return ReadObject();
        if (c == '[') return ReadArray();
        if (c == '"') return Json{ReadString()};
        if (Word("true")) return Json{true};
        if (Word("false")) return Json{false};
        if (Word("null")) return Json{nullptr};
        // Whatever matched nothing above ends here, so a stray character is reported as a missing
        // digit.
        return ReadNumber();
    }
    Json ReadObject() {
        Expect('{');
        auto object = std::make_shared<Json::Object>();
        if (Peek() == '}') {
            ++at_;
            return Json{object};
        }
        while (true) {
            // Also reached after a comma, so a trailing comma as in {"a":1,} fails here on the
            // closing brace.
            if (Peek() != '"') Fail("expected a key");
            std::string key = ReadString();
            Expect(':');
            // The key is copied into the map, so it is still whole for the message when emplace
            // finds it already there.
            if (!object->emplace(key, ReadValue()).second) Fail("key twice: " + key);
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            Expect('}');
            return Json{object};
        }
    }
    Json ReadArray() {
        Expect('[');
        auto array = std::make_shared<Json::Array>();
        // The empty array needs its own test because the loop starts by reading a value. For the
        // same reason [1,] fails: ReadValue meets the bracket.
        if (Peek() == ']') {
            ++at_;
            return Json{array};
        }
        while (true) {
            array->push_back(ReadValue());
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            Expect(']');
            return Json{array};
        }
    }
    std::string ReadString() {
        Expect('"');
        std::string result;
        while (true) {
            if (at_ == text_.size()) Fail("open string");
            const char c = text_[at_++];
            if (c == '"') return result;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                result += c;
                continue;
            }
            if (at_ == text_.size()) Fail("open escape");
            const char e = text_[at_++];
            switch (e) {
                case '"': case '\\': case '/': result += e; break;
                case 'n': result += '\n'; break;
                case 't': result += '\t'; break;
                case 'r': result += '\r'; break;
                case 'b': result += '\b'; break;
                case 'f': result += '\f'; break;
                case 'u': {
                    if (at_ + 4 > text_.size()) Fail("short \\u");
                    const int code = std::stoi(std::string(text_.substr(at_, 4)), nullptr, 16);
                    at_ += 4;
                    if (code >= 0xD800 && code <= 0xDFFF) Fail("surrogate pairs are not needed here");
                    if (code < 0x80) {
                        result += static_cast<char>(code);
                    } else if (code < 0x800) {
                        result += static_cast<char>(0xC0 | code >> 6);
                        result += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        result += static_cast<char>(0xE0 | code >> 12);
                        result += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                        result += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default: Fail("bad escape");
            }
        }
    }
    Json ReadNumber() {
        const std::size_t start = at_;
        // Demands at least one digit, which refuses a lone minus, "1." and "1e".
        auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
            if (at_ == from) Fail("expected a digit");
        };
        if (text_[at_] == '-') ++at_;
        // A leading zero stands alone: in 012 the number ends after the 0, and the caller then
        // fails on the 1.
        if (at_ < text_.size() && text_[at_] == '0') ++at_;
        else digits();
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            digits();
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            digits();
        }
        return Json{Json::Number{std::string(text_.substr(start, at_ - start))}};
    }

    // A view of the caller's text, which must last until Parse returns.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace zolvena::testing
