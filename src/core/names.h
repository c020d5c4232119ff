#pragma once
// Player names: UTF-8 in the program, Windows-1251 bytes in users.pin.
// The only place that converts between the two.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolvena {

// The bytes a record of users.pin has for a name.
inline constexpr std::size_t kNameCapacity = 20;

// The Windows-1251 bytes of a UTF-8 name, or nothing when a character has no place there.
std::optional<std::string> EncodeName(std::string_view utf8);
// A byte that Windows-1251 leaves undefined becomes U+FFFD.
std::string DecodeName(std::string_view cp1251);
// DecodeName, appended to `out`.
void AppendDecodedName(std::string& out, std::string_view cp1251);
// Whether the Windows-1251 bytes decode to exactly `utf8`, without a copy.
bool DecodesTo(std::string_view cp1251, std::string_view utf8);
// Whether the name can be stored in users.pin at all.
bool CanStoreName(std::string_view utf8);
// The characters of a UTF-8 name that cannot be stored, each once, in the
// order they first appear; a character is a letter with the marks that sit
// on it, or an emoji with its modifiers. Empty exactly when CanStoreName.
std::vector<std::string> UnstorableCharacters(std::string_view utf8);
// The name as it will be stored: its first 20 characters. Empty if it cannot be stored.
std::string StoredName(std::string_view utf8);

}  // namespace zolvena
