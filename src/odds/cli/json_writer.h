#pragma once
// A small writer of indented JSON for the tool's --json output: it keeps
// track of the commas, escapes strings, and writes doubles so that they
// read back to the same value.

#include <cstdint>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zolvena::odds {

class JsonWriter {
public:
    // kLine keeps a small object or array, and all inside it, on one line.
    enum class Layout { kIndented, kLine };

    // Both forms read back to the same double. Seventeen significant digits
    // (printf's %.17g) is what the Black Jack command has always written.
    enum class Doubles { kShortest, kSeventeenDigits };

    explicit JsonWriter(std::ostream& out, Doubles doubles = Doubles::kShortest) : out_(out), doubles_(doubles) {}

    JsonWriter& BeginObject(Layout layout = Layout::kIndented);
    JsonWriter& EndObject();
    JsonWriter& BeginArray(Layout layout = Layout::kIndented);
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    JsonWriter& Number(std::int64_t value);
    JsonWriter& Number(double value);
    JsonWriter& Bool(bool value);

    // Member shorthands: Field("held", 4).
    template <class T>
    JsonWriter& Field(std::string_view key, const T& value) {
        Key(key);
        return Value(value);
    }

private:
    JsonWriter& Value(std::string_view value) { return String(value); }
    JsonWriter& Value(const char* value) { return String(value); }
    JsonWriter& Value(double value) { return Number(value); }
    JsonWriter& Value(bool value) { return Bool(value); }
    template <class T>
    JsonWriter& Value(T value) requires std::is_integral_v<T> { return Number(static_cast<std::int64_t>(value)); }

    void BeforeValue();
    void Quote(std::string_view value);
    void Open(char bracket, Layout layout);
    void Close(char bracket);
    void NewLine();

    struct Level {
        bool empty = true;  // nothing written in it yet
        bool line = false;  // on one line
    };
    std::ostream& out_;
    Doubles doubles_;
    std::vector<Level> open_;
    bool afterKey_ = false;
};

}  // namespace zolvena::odds
