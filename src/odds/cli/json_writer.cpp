/*
 * Streams JSON to the output as the calls arrive, holding no document: the state is a stack of
 * open objects and arrays and a flag for a key that awaits its value. Keys and values alike go
 * through BeforeValue, which writes the comma, space or line break owed before them. Callers must
 * nest the calls properly, with a key before each member's value and one End for each Begin.
 */
#include "json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "odds/cli/tool_support.h"

namespace zolvena::odds {

void JsonWriter::NewLine() {
    out_ << '\n';
    for (std::size_t i = 0; i < open_.size(); ++i) out_ << "  ";
}

void JsonWriter::BeforeValue() {
    // The key has already written the comma, the break and the ": " and marked the level as used,
    // so its value adds nothing before itself.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) return;
    Level& level = open_.back();
    if (!level.empty) out_ << ',';
    if (!level.line) NewLine();
    else if (!level.empty) out_ << ' ';
    level.empty = false;
}

void JsonWriter::Open(char bracket, Layout layout) {
    BeforeValue();
    out_ << bracket;
    // A level inside a one-line level is one-line too, even when opened as kIndented.
    const bool line = layout == Layout::kLine || (!open_.empty() && open_.back().line);
    open_.push_back({true, line});
}

void JsonWriter::Close(char bracket) {
    // Needs an open level. It is popped before NewLine so that the bracket is indented like its
    // parent; an empty level closes at once, as {} or [].
    const Level level = open_.back();
    open_.pop_back();
    if (!level.empty && !level.line) NewLine();
    out_ << bracket;
    if (open_.empty()) out_ << '\n';
}

JsonWriter& JsonWriter::BeginObject(Layout layout) { Open('{', layout); return *this; }
JsonWriter& JsonWriter::EndObject() { Close('}'); return *this; }
JsonWriter& JsonWriter::BeginArray(Layout layout) { Open('[', layout); return *this; }
JsonWriter& JsonWriter::EndArray() { Close(']'); return *this; }

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    Quote(key);
    out_ << ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    Quote(value);
    return *this;
}

void JsonWriter::Quote(std::string_view value) {
    out_ << '"';
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i];
        const auto u = static_cast<unsigned char>(c);
        const std::size_t length = Utf8SequenceAt(value, i);
        // JSON text is UTF-8 and has no way to carry a stray byte.
        if (length == 0) out_ << "\\ufffd";
        else if (length > 1) out_ << value.substr(i, length);
        else if (c == '"' || c == '\\') out_ << '\\' << c;
        else if (c == '\n') out_ << "\\n";
        else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out_ << escaped;
        } else out_ << c;
        // A stray byte has length 0 but must still move the loop on by one.
        i += std::max<std::size_t>(length, 1);
    }
    out_ << '"';
}

JsonWriter& JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    out_ << value;
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        out_ << "null";  // JSON has no infinities; our figures never are
        return *this;
    }
    char text[32];
    if (doubles_ == Doubles::kSeventeenDigits) {
        std::snprintf(text, sizeof text, "%.17g", value);
        out_ << text;
    } else {
        // to_chars writes no terminating zero, so the length comes from result.ptr.
        const auto result = std::to_chars(text, text + sizeof text, value);
        out_.write(text, result.ptr - text);
    }
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ << (value ? "true" : "false");
    return *this;
}

}  // namespace zolvena::odds
