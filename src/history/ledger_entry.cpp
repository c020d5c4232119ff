/*
 * Turns an entry's cause into its text in the file and back, through one table.
 */
#include "history/ledger_entry.h"

#include <array>
#include <utility>

namespace zolvena::history {

namespace {
// The size must match the rows: a spare slot would pair the first cause with an empty name.
constexpr std::array<std::pair<EntryCause, std::string_view>, 4> kNames = {{
    {EntryCause::Restart, "restart"},
    {EntryCause::Unrecorded, "unrecorded"},
    {EntryCause::LostRows, "lost rows"},
    {EntryCause::Voided, "voided"},
}};
}  // namespace

std::string_view CauseName(EntryCause cause) {
    for (const auto& [c, name] : kNames)
        if (c == cause) return name;
    return {};
}

std::optional<EntryCause> CauseFromName(std::string_view name) {
    for (const auto& [c, n] : kNames)
        if (n == name) return c;
    return std::nullopt;
}

}  // namespace zolvena::history
