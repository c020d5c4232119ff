/*
 * Splits command-line words into options and values, and turns whatever bytes the user typed into
 * text that fits on one message line. TakeValue works on a word that SplitOption has split and may
 * consume the word after it. Utf8SequenceAt alone judges whether bytes are well-formed, and Quoted
 * walks a word by the lengths it returns. The functions hold no state; the caller's index is the
 * one thing moved along.
 */
#include "tool_support.h"

#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace zolvena::odds {

OptionWord SplitOption(std::string_view word) {
    const std::size_t eq = word.find('=');
    // The first '=' splits, so "--a=b=c" has the value "b=c" and "--a=" has an empty value, which
    // is not the same as none.
    if (!word.starts_with("--") || eq == std::string_view::npos) return {std::string(word), std::nullopt};
    return {std::string(word.substr(0, eq)), std::string(word.substr(eq + 1))};
}

std::optional<std::string> TakeValue(const OptionWord& word, const CommandArgs& args, std::size_t& i) {
    if (word.value) return word.value;
    // `i` must index a word of `args`. When the line ends here it stays put.
    if (i + 1 == args.size()) return std::nullopt;
    return args[++i];
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    // `at` must lie inside the text, since byte(0) is read before any length check.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // The second byte's range is what rules out overlong forms, surrogates
    // and code points past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else return 0;
    // The length test comes first so that byte(1) is not read past the end of a cut sequence.
    if (text.size() - at < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    return length;
}

namespace {

void AppendEscape(std::string& text, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    text += escape;
}

}  // namespace

std::string Quoted(std::string_view word, char mark) {
    std::string text(1, mark);
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t length = Utf8SequenceAt(word, i);
        const auto lead = static_cast<unsigned char>(word[i]);
        if (length == 0) {
            // Skipping just one byte lets a good character after a broken lead survive: E2 41
            // becomes \xe2 and then A.
            AppendEscape(text, "\\x%02x", lead);
            ++i;
            continue;
        }
        if (length == 1) {
            if (lead == '\\') text += "\\\\";
            else if (lead == '\n') text += "\\n";
            else if (lead == '\r') text += "\\r";
            else if (lead == '\t') text += "\\t";
            else if (lead < 0x20 || lead == 0x7F) AppendEscape(text, "\\x%02x", lead);
            else text += word[i];
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for E2 82 AC it is 0x0F, leaving 2, and the two
        // six-bit steps give 0x82 and then 0x20AC.
        char32_t code = lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(word[i + k]) & 0x3F);
        if (code <= 0x9F || code == 0x2028 || code == 0x2029) AppendEscape(text, "\\u%04x", code);
        else text += word.substr(i, length);
        i += length;
    }
    text += mark;
    return text;
}

int BadInput(std::ostream& err, std::string_view message) {
    err << kToolName << ": " << message << '\n';
    return kExitBadInput;
}

int BadInput(std::ostream& err, std::string_view command, std::string_view message) {
    err << kToolName << ' ' << command << ": " << message << '\n';
    return kExitBadInput;
}

bool IsTerminal(const std::ostream& stream) {
    // Buffers are compared, not stream objects, so another stream writing through cerr's buffer
    // counts too.
    return stream.rdbuf() == std::cerr.rdbuf() && ::isatty(STDERR_FILENO) == 1;
}

}  // namespace zolvena::odds
